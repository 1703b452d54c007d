// What the main window asks of the peer network. Until the network is part of the
// program, NoSession answers: offline, no session open.
#pragma once

#include "core/string_tables.h"

#include <QString>

namespace mainwindow {

// Records of the recent servers, as rows of (label, host, port, Internet flag).
inline constexpr int RecentServerCount = 8;
inline constexpr int RecentServerFields = 4;

class SessionServices {
public:
    virtual ~SessionServices() = default;
    // A session is hosted, joined or open offline.
    virtual bool SessionOpen() const = 0;

    // The session roles. DedicatedServer is the hosting dialog's choice, taken over
    // when the session is hosted.
    virtual bool Hosting() const { return false; }
    virtual bool Joined() const { return false; }
    virtual bool OfflineSession() const { return false; }
    virtual bool DedicatedServer() const { return false; }

    // Hosts a session with the hosting dialog's values.
    virtual void HostServer() { }
    // Joins a session: 0 the found server chosen in its list, -1 the typed address,
    // 1 the directory server chosen in its list, -2 the connect target as set.
    virtual void JoinServer(int source) { (void)source; }
    // Searches for servers from the source chosen in the found-servers dialog.
    virtual void SearchServers() { }
    // One peer message (tag, identity and payload) to slot target, -1 to every
    // member (on a member: the host); excluded -1 leaves nobody out.
    virtual void SendNetMessage(const QString& text, int target, int excluded)
    {
        (void)text;
        (void)target;
        (void)excluded;
    }
    // The shared-link list to one slot, or to everyone with -1.
    virtual void SendLinkList(int slot) { (void)slot; }

    // Ends every connection and the session; the empty page shows.
    virtual void DisconnectAll() { }
    // Kind 0: the score table emptied and the chat back to its banner lines.
    virtual void ResetChatLog(int kind) { (void)kind; }
    // The connect target for a join from the recent servers (source -2).
    virtual void SetConnectTarget(const QString& host, int port, bool internet)
    {
        (void)host;
        (void)port;
        (void)internet;
    }
    // Kind 0 the found-servers dialog, 1 the server directory: its list and buttons on or off.
    virtual void EnableSearchControls(int kind, bool on)
    {
        (void)kind;
        (void)on;
    }
    // RecentServerCount rows of RecentServerFields; a row whose port is empty is unused.
    virtual core::TextTable RecentServers() const { return core::TextTable(RecentServerFields, RecentServerCount); }
};

class NoSession : public SessionServices {
public:
    bool SessionOpen() const override { return false; }
};

// The session side while the program has no network: only the offline session,
// which keeps chat and results on this machine. The offline network opens it
// (ResetSession); closing or disconnecting ends it.
class LocalSession : public SessionServices {
public:
    bool SessionOpen() const override { return offline; }
    bool OfflineSession() const override { return offline; }
    void OpenOffline() { offline = true; }
    void DisconnectAll() override { offline = false; }

private:
    bool offline = false;
};

} // namespace mainwindow
