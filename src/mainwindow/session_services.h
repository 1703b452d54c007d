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

    // The role flags of the session; none is set until a session starts.
    virtual bool Hosting() const { return false; }
    virtual bool Joined() const { return false; }
    virtual bool OfflineSession() const { return false; }
    virtual bool DedicatedServer() const { return false; }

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
    // Source -1 typed address, 0 found servers, 1 public list, -2 the connect target as set.
    virtual void JoinServer(int source) { (void)source; }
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

} // namespace mainwindow
