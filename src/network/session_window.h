// What the peer session asks of the main window: the dialog fields it reads, the
// chat, lists and scores it shows, messages, the password prompt, the window lock,
// status texts, the timers and the online side. The main window implements it;
// tests use a recording fake. The session never waits inside these calls: the
// password prompt answers later through PeerSession::AnswerPasswordPrompt.
#pragma once

#include "core/string_tables.h"

#include <QString>

namespace network {

// The window's timers that drive the session; their ticks call
// PeerSession::LanScanStep, RunPendingKicks and EndVote.
enum SessionTimer : int {
    ScanStepTimer = 2,
    KickTimer = 3,
    VoteTimer = 4,
};

// The dialog fields the session operations read, as they stand when asked.
struct SessionFields {
    // Hosting dialog (frame 3).
    QString serverName; // WriteBox(1)
    QString hostPort; // WriteBox(2)
    QString password; // WriteBox(3)
    QString countryTag; // WriteBox(21)'s ClickTag; "lan" for the LAN entry
    bool internetServer = false; // OptionBox(4)
    bool dedicatedServer = false; // OptionBox(5)
    // Found-servers dialog (frame 4).
    QString searchSourceTag; // WriteBox(4)'s ClickTag; "lan" scans the LAN
    int foundServerIndex = -1; // FrameList(0)'s ListIndex
    // Join by address (frame 7).
    QString joinHost; // WriteBox(8)
    QString joinPort; // WriteBox(9)
    bool joinInternet = false; // OptionBox(13)
    // Server directory (frame 23).
    int publicServerIndex = -1; // FrameList(6)'s ListIndex
    // The scan step's interval in ms (WriteBox(16)'s ClickTag: 20, 50 or 100).
    int scanInterval = 20;
};

class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    virtual QString LanguageText(int number) const = 0;
    virtual SessionFields Fields() const = 0;

    // ChatterBox(0) gets the whole chat table.
    virtual void ShowChat(const core::TextTable& chatTable) = 0;
    // FrameList(1) (names) and the platform list (six columns).
    virtual void ShowUserLists(const core::TextTable& userList, const core::TextTable& platformList) = 0;
    // FrameList(0): the found servers, or the one row that says none was found.
    virtual void ShowFoundServers(const core::TextTable& rows) = 0;
    // A score of test (0-23) arrived in the score table: its list and chart,
    // command availability and the page layout follow.
    virtual void ScoreReceived(int test) = 0;

    // The in-window message box (kind 0 error, 1 information); returns at once.
    virtual void ShowMessage(const QString& text, const QString& title, int kind) = 0;
    // The question box, asked only on the local user's own command.
    virtual bool AskYesNo(const QString& text, const QString& title) = 0;
    // Opens the text prompt for the session password without waiting; the answer
    // (or its cancel) goes to PeerSession::AnswerPasswordPrompt with serial. A
    // repeated prompt has a note (the last answer was wrong, the tries left) to
    // show before the prompt's own words; the first has none.
    virtual void PromptForPassword(int serial, const QString& note) = 0;
    // The prompt of serial lost its reason (the connection ended): close it.
    virtual void ClosePasswordPrompt(int serial) = 0;

    // The window lock of a LAN scan.
    virtual void EnableMainWindow(bool enabled) = 0;
    // Status cell 0 or 1 shows text and the status bar is refreshed.
    virtual void SetStatusCell(int cell, const QString& text) = 0;
    virtual void ShowPage(int page) = 0;
    virtual void HideFrame(int frame) = 0;
    virtual void UpdateCommandStates() = 0;
    // Kind 0 the found-servers dialog, 1 the server directory.
    virtual void EnableSearchControls(int kind, bool on) = 0;
    virtual void UpdateListButtons() = 0;
    // The run display back to idle (SetRunState 0), no notice sent.
    virtual void SetRunStateIdle() = 0;
    // Row 0 of the user and hardware tables described anew.
    virtual void DescribeOwnSystem() = 0;
    // 0 stops the timer.
    virtual void SetTimerInterval(int timer, int milliseconds) = 0;

    // The online side (connection status, public listing, remembered servers,
    // directory search and shared links).
    virtual void ConnectionsChanged() { }
    virtual void UnlistServer() { }
    virtual void ListServerPublicly() { }
    virtual void RememberServer(const QString& label, const QString& host, int port, bool internet)
    {
        (void)label;
        (void)host;
        (void)port;
        (void)internet;
    }
    // Kind 0 a country's servers from the directory (its controls on again after).
    virtual void LoadServerList(int kind) { (void)kind; }
    // The host started a new shared-link list: WebBusy, LinkList one blank row, view emptied.
    virtual void BeginSharedLinks() { }
    virtual void AddSharedLink(const QString& address) { (void)address; }
    virtual void CheckSharedLinks() { }
    // The host's own link commands: add the address as a shared link, or delete
    // LinkList's row; each sends the list to the members and checks the links.
    virtual void AddLinkFromChat(const QString& address) { (void)address; }
    virtual void RemoveSharedLink(int row) { (void)row; }
    // LinkList was emptied with the session's lists: the view shows it as it is,
    // and the link buttons follow.
    virtual void ShowSharedLinks() { }
};

} // namespace network
