// The session role of this installation: no session, offline, hosting, joined or
// scanning, and the only moves between them. Each move keeps the invariants (at
// most one of hosting, joined and offline; probing only while joined).
#pragma once

namespace network {

enum class SessionRole {
    NoSession,
    Offline,
    Hosting,
    Joined,
    Scanning,
};

class SessionRoles {
public:
    SessionRole Role() const;
    bool Hosting() const { return hosting; }
    bool Joined() const { return joined; }
    bool Probing() const { return probing; }
    bool OfflineSession() const { return offline; }
    bool SessionOpen() const { return hosting || joined || offline; }

    void OpenOffline(); // any -> offline
    void StartHosting(); // any -> hosting
    void StartJoining(); // any -> joined
    void StartScanning(); // any -> scanning
    void EndScan(); // scanning -> no session; other roles unchanged
    void Drop(); // hosting, joined or scanning -> offline; others unchanged
    void Disconnect(); // any -> no session

private:
    void Set(bool hosting, bool joined, bool probing, bool offline);

    bool hosting = false;
    bool joined = false;
    bool probing = false;
    bool offline = false;
};

} // namespace network
