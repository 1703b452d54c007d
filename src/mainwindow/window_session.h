// The peer session as the main window has it: the session object of the network
// library, answering the window's session requests (host, join, search, leave,
// chat, the run's notices) and shown by the window through the library's window
// interface (fields, chat, lists, scores, messages, the password prompt, the
// window lock, status texts and timers).
#pragma once

#include "mainwindow/session_services.h"
#include "network/local_addresses.h"
#include "network/peer_session.h"
#include "network/session_clock.h"
#include "network/session_window.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>

namespace mainwindow {

struct BrontalState;
class Manager;

// Where the session finds its addresses and listens. The program takes the
// system's; the tools and tests that must stay on the loopback range set their own.
struct SessionPlaces {
    std::shared_ptr<network::AddressSource> addresses; // none: the system's interfaces
    QString listenAddress; // a numeric address; empty: every interface
    // The clock of the session's deadlines; none: the steady clock.
    std::shared_ptr<network::SessionClock> clock;
    quint16 scanPort = network::DefaultSessionPort; // the port every LAN scan probes
};

// A LAN address of its own, with a /24 mask, and a dial-up (point-to-point)
// address when one is given.
std::shared_ptr<network::AddressSource> FixedLanAddress(const QString& address, const QString& dialUp = QString());

class WindowSession : public SessionServices, public network::SessionWindow {
public:
    explicit WindowSession(BrontalState& state, SessionPlaces places = {});
    ~WindowSession() override;

    // The window the session shows itself in; until then it shows nothing.
    void AttachWindow(Manager& shownIn) override;
    network::PeerSession& Peer() { return *peer; }
    // Whether the user lists changed and are laid out at the end of this turn.
    bool UserListsWaiting() const { return usersPending; }

    // SessionServices
    bool SessionOpen() const override { return peer->SessionOpen(); }
    bool Hosting() const override { return peer->Hosting(); }
    bool Joined() const override { return peer->Joined(); }
    bool OfflineSession() const override { return peer->OfflineSession(); }
    bool DedicatedServer() const override { return peer->DedicatedServer(); }
    bool InternetMember() const override { return peer->InternetMember(); }
    void HostServer() override;
    void JoinServer(int source) override { peer->JoinServer(source); }
    void SearchServers() override { peer->SearchServers(); }
    void SendNetMessage(const QString& text, int target, int excluded) override
    {
        peer->SendNetMessage(text, target, excluded);
    }
    void SendLinkList(int slot) override { peer->SendLinkList(slot); }
    void DisconnectAll() override { peer->DisconnectAll(); }
    void ResetChatLog(int kind) override { peer->ResetChatLog(kind); }
    void SetConnectTarget(const QString& host, int port, bool internet) override
    {
        peer->SetConnectTarget(host, port, internet);
    }
    void EnableSearchControls(int kind, bool on) override;
    void ResetSession() override { peer->ResetSession(); }
    void SendUserLists() override { peer->SendUserLists(); }
    // The private line goes to the member chosen in the list, followed by identity.
    void SendChat(const QString& text, bool privateMode, int selectedUserRow) override;
    void LanScanStep() override { peer->LanScanStep(); }
    void RunPendingKicks() override { peer->RunPendingKicks(); }
    void EndVote() override { peer->EndVote(); }
    bench::RunSession& RunSession() override { return *peer; }
    core::TextTable RecentServers() const override { return recentServers; }
    int SlotState(int slot) const override;

    // network::SessionWindow
    QString LanguageText(int number) const override;
    network::SessionFields Fields() const override;
    void ShowChat(const core::TextTable& chatTable) override;
    void ShowUserLists(const core::TextTable& userList, const core::TextTable& platformList) override;
    void ShowFoundServers(const core::TextTable& rows) override;
    void ScoreReceived(int test) override;
    void ShowMessage(const QString& text, const QString& title, int kind) override;
    bool AskYesNo(const QString& text, const QString& title) override;
    void PromptForPassword(int serial, const QString& note) override;
    void ClosePasswordPrompt(int serial) override;
    void EnableMainWindow(bool enabled) override;
    void SetStatusCell(int cell, const QString& text) override;
    void ShowPage(int page) override;
    void HideFrame(int frame) override;
    void UpdateCommandStates() override;
    void UpdateListButtons() override;
    void SetRunStateIdle() override;
    void DescribeOwnSystem() override;
    void SetTimerInterval(int timer, int milliseconds) override;
    void ConnectionsChanged() override;
    void UnlistServer() override;
    void ListServerPublicly() override;
    void RememberServer(const QString& label, const QString& host, int port, bool internet) override;
    void LoadServerList(int kind) override;
    void BeginSharedLinks() override;
    void AddSharedLink(const QString& address) override;
    void CheckSharedLinks() override;
    void AddLinkFromChat(const QString& address) override;
    void RemoveSharedLink(int row) override;
    void ShowSharedLinks() override;

private:
    BrontalState& state;
    QPointer<Manager> window;
    std::shared_ptr<network::AddressSource> addresses;
    std::shared_ptr<network::SessionClock> clock;
    std::unique_ptr<network::PeerSession> peer;
    // The user list as the window shows it, and the member chosen in it: the
    // selection follows that member when the list changes.
    core::TextTable shownUsers;
    int chosenIndex = 0;
    network::ChatTarget chosen;
    // The window locks the session took and has not given back.
    int sessionLocks = 0;
    // What the session shows is laid out once per turn of the event queue, with
    // what it is by then: a burst of lines, or a group that leaves at once, is one
    // change on screen. pending is set while the layout waits.
    void OncePerTurn(bool& pending, std::function<void()> layOut);
    // The transcript waiting to be laid out in the chatter box.
    const core::TextTable* shownChat = nullptr;
    bool chatPending = false;
    // The user and platform lists waiting to be laid out, and the connections' status.
    const core::TextTable* pendingUsers = nullptr;
    const core::TextTable* pendingPlatforms = nullptr;
    bool usersPending = false;
    bool netStatusPending = false;
    void LayOutUserLists(const core::TextTable& userList, const core::TextTable& platformList);
    QObject queue; // what the session queued for later goes with it
    // The password prompt open in the window; -1 none.
    int promptSerial = -1;
    // The prompt's own words while a note stands before them; none while none does.
    std::optional<QString> promptWords;
    void RestorePromptWords();
    // The servers joined in this run, newest first; they are not kept past it.
    core::TextTable recentServers { RecentServerFields, RecentServerCount };
};

} // namespace mainwindow
