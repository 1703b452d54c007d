// What the main window asks of the peer network. The program answers with its
// peer session (window_session.h); NoSession stands in where there is none:
// no session open, nothing happens.
#pragma once

#include "bench/run_session.h"
#include "core/string_tables.h"
#include "network/server_directory.h"

#include <QString>

namespace mainwindow {

class Manager;

// Records of the recent servers, as rows of (label, host, port, Internet flag).
using network::RecentServerCount;
using network::RecentServerFields;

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
    // A member that joined from the directory or the public list, with the Internet
    // option, or at a public address: its session's members are strangers.
    virtual bool InternetMember() const { return false; }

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
    // A socket slot of the session as the connection-status list shows it: 0 closed
    // (or still dialling), 1 connected, 2 listening.
    virtual int SlotState(int slot) const
    {
        (void)slot;
        return 0;
    }

    // The window the session shows itself in; the window hands itself over when it is made.
    virtual void AttachWindow(Manager& window) { (void)window; }
    // Opens an offline session: chat and results stay on this machine.
    virtual void ResetSession() { }
    // The user and platform lists rebuilt, shown and sent to the members.
    virtual void SendUserLists() { }
    // The Send button: the chat field's text, private mode, the user list's selected row.
    virtual void SendChat(const QString& text, bool privateMode, int selectedUserRow)
    {
        (void)text;
        (void)privateMode;
        (void)selectedUserRow;
    }
    // The ticks of the window's scan, kick and vote timers.
    virtual void LanScanStep() { }
    virtual void RunPendingKicks() { }
    virtual void EndVote() { }
    // What a benchmark run sends and reads of the session.
    virtual bench::RunSession& RunSession()
    {
        static bench::NoRunSession none;
        return none;
    }
};

class NoSession : public SessionServices {
public:
    bool SessionOpen() const override { return false; }
};

} // namespace mainwindow
