// The peer session: hosting, joining, the LAN scan and leaving; the transport over
// the 256 sockets with its hold queue and kicks; the tagged message protocol with
// its gates (role, admission, identity, budgets); chat, chat commands and votes.
// It writes the shared tables it is given and reaches the window only through
// SessionWindow. Everything runs on the user-interface thread and nothing here
// waits in a nested event loop: the password prompt is answered later through
// AnswerPasswordPrompt, and the deadlines are checked by Sweep.
#pragma once

#include "bench/run_session.h"
#include "core/settings.h"
#include "core/shared_tables.h"
#include "network/framing.h"
#include "network/held_log.h"
#include "network/local_addresses.h"
#include "network/session_clock.h"
#include "network/session_roles.h"
#include "network/session_window.h"
#include "network/user_names.h"
#include "platform/sockets/socket_array.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QList>
#include <QTimer>
#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace network {

inline constexpr quint16 DefaultSessionPort = 27960;
// Status text of a host with members: this text and the number of users, the host included.
inline constexpr int MembersConnectedText = 370;

// The member chosen for private chat: kept by identity, so a departure cannot
// hand the line to whoever takes the departed member's place in the list.
struct ChatTarget {
    QString id; // empty: nobody chosen
    QString name; // as the list showed it when chosen
};

// The session's parameters and this machine's addresses.
struct SessionValues {
    QString ConnectHost;
    quint16 ConnectPort = DefaultSessionPort;
    bool ConnectFlag = false; // an Internet session rather than a LAN one
    bool DedicatedServer = false;
    QString HostedServerName;
    bool ScanWait = false;
    QString OwnHostName;
    QString LanAddress;
    QString DialUpAddress;
};

// Bounds that keep one connection from costing the host without end.
struct SessionLimits {
    qint64 admissionMs = 15000; // a newcomer not admitted by then is closed
    qint64 passwordAnswerMs = 60000; // from each password request: a person types the answer
    qint64 kickDelayMs = 5000;
    qint64 voteMs = 15000;
    int passwordTries = 3; // wrong passwords per connection (the login's own included) before it is closed
    int heldPerSlot = 1024; // a member's own lines held for its host; one more is refused and told
    // For members that run tests or are behind: chat held for them all together,
    // past which the oldest lines are left out (each member is told how many of
    // its lines went), and everything else held (scores, run notices, lists), each
    // message charged to the member that sent it. Past that bound a member behind
    // that takes nothing goes first, then the member whose messages fill the most
    // of it, told why. Each message is held once.
    qint64 heldChatBytes = qint64(256) * 1024;
    qint64 heldKeptBytes = qint64(8) * 1024 * 1024;
    // Held messages written to a member at once; the rest follow as it reads them.
    qint64 flushChunk = qint64(64) * 1024;
    qint64 busyMs = qint64(60) * 60 * 1000; // a run notice without its end expires
    qint64 connectWaitMs = 10000; // dialling the host, and one scan step at most
    // A member's budget, in bytes of what it sends: each message costs its length
    // on the wire, and at least smallMessageBytes, charged as it came (a message
    // read late because the host was busy is charged at the time it arrived).
    // The budget fills at budgetBytesPerSecond up to budgetBurstBytes; a message
    // it cannot pay waits until it can. So a member may send 64 short messages at
    // once and 32 a second, or a 60,000-byte line about twice a second.
    qint64 budgetBurstBytes = qint64(256) * 1024;
    qint64 budgetBytesPerSecond = qint64(128) * 1024;
    qint64 smallMessageBytes = qint64(4) * 1024;
    // A new connection starts with this much and earns the rest: its login's
    // eight messages and as many again. The user and platform lists that its
    // admission and its departure send everyone are charged to it, each at their
    // size, and the leave notice as a small message; it appears in the lists once
    // its budget has paid for its admission's. The next connection from its
    // address starts with what its budget held when it went, after those charges,
    // where that is less than a newcomer's, refilled since at the rate (it owes at
    // most half the admission time's worth).
    qint64 newcomerBudgetBytes = qint64(64) * 1024;
    int owedAddresses = 1024; // addresses whose debts are kept; past it the least owed go
    // A member's messages waiting for its budget, as they will be read (a field
    // cut to its bound first): chat up to this many bytes (what cannot wait is
    // dropped unread and the sender told), the others up to as many bytes again,
    // past which the member is closed and told why.
    qint64 delayedChatBytes = qint64(64) * 1024;
    qint64 delayedBytes = qint64(64) * 1024;
    // Chat is for now: a line its sender's budget pays for only more than this
    // many milliseconds ahead is dropped as one past delayedChatBytes is, however
    // small. A member keeping its connection full of tiny lines has no more of
    // them waiting than its budget pays for in that time.
    qint64 delayedChatMs = 5000;
    // How often the host notes that its event loop is free; what a member sent
    // while the loop was not is charged as it came. 0: only Sweep notes it.
    int beatIntervalMs = 50;
    // Names asked for again in a row because the one sent was taken; at the next
    // the connection is closed and told why.
    int renameTries = 16;
    double releaseBurst = 32; // held lines a member sends its host at once
    double releasePerSecond = 16; // and then per second: well within the host's budget
    int sweepIntervalMs = 1000; // 0: the owner calls Sweep itself
    qint64 writeLimit = platform::sockets::DefaultWriteLimit;
    // Unsent bytes of all slots together; past it the members that take nothing
    // and owe the most are closed and what they owe dropped. Each member is written
    // at most its share of it ahead (and never more than writeAheadBytes); what
    // else it is sent waits in the held log and goes as it takes what it owes.
    qint64 totalWriteLimit = qint64(48) * 1024 * 1024;
    qint64 writeAheadBytes = qint64(1024) * 1024;
    // A member that owes this much gets no chat until it has caught up (it is then
    // told how many lines it missed): far more than a burst of long lines leaves.
    qint64 slowReaderChatBytes = qint64(128) * 1024;
    // A member takes nothing once, over two sweeps at least this far apart, none
    // of what it owes has left; only such members are closed for the bounds of all.
    qint64 slowReaderMs = 1000;
    // A host works on its members' data in turns of the event loop: once this
    // many milliseconds of it were done in one turn, what members' sockets report
    // next waits for the next turn, in the order it came, so the window and what
    // its user types never wait long behind a busy group. 0: no turns.
    int turnMs = 20;
    // A host reads at most this much of one member at a time; what else it sent
    // is read after what the others sent, so a member that sends little is never
    // behind one that sends much. 0: all that came at once.
    qint64 readShareBytes = qint64(16) * 1024;
};

// What the session is built on: the program's shared tables and settings, its
// version text for the chat banner, and the seams tests replace.
struct SessionContext {
    core::SharedTables& tables;
    const core::Settings& settings;
    QString versionText;
    AddressSource& addresses;
    SessionClock& clock;
    SessionLimits limits {};
    // The numeric address of the interface the host listens on (empty: every interface).
    QString listenAddress {};
    // Hosting on port 0 takes a port the system chooses (tests and tools); otherwise
    // a port outside 1..65535 is refused.
    bool allowSystemPort = false;
    // The port every LAN scan probes; the last port hosted or joined on is probed too.
    quint16 scanPort = DefaultSessionPort;
};

class PeerSession : public QObject, public bench::RunSession {
    Q_OBJECT
public:
    PeerSession(SessionContext context, SessionWindow& window, QObject* parent = nullptr);
    ~PeerSession() override;

    // --- Role and values ------------------------------------------------------------
    const SessionRoles& Roles() const { return roles; }
    bool Hosting() const { return roles.Hosting(); }
    bool Joined() const { return roles.Joined(); }
    bool Probing() const { return roles.Probing(); }
    bool OfflineSession() const { return roles.OfflineSession(); }
    bool SessionOpen() const { return roles.SessionOpen(); }
    bool DedicatedServer() const { return values.DedicatedServer; }
    const SessionValues& Values() const { return values; }
    // A member among strangers: joined from the directory or the public list, with the
    // Internet option, or at an address outside loopback and the private networks.
    // A member of a LAN session may reach this machine's and the LAN's pages.
    bool InternetMember() const;
    // The port the host listens on (the system's choice when hosting on port 0).
    quint16 ListenPort() const { return sockets.ListenPort(); }
    // The sockets, for tools and tests that watch the slots.
    const platform::sockets::SocketArray& Sockets() const { return sockets; }

    // --- Hosting, joining, searching, leaving --------------------------------------------
    // Opens an offline session: chat and results stay on this machine.
    void ResetSession();
    // Hosts with the hosting dialog's fields. False when hosting was refused (no
    // dial-up address for an Internet server, a port outside 1..65535, a port that
    // cannot be opened).
    bool HostServer();
    // source: -1 the typed address, 0 the found server chosen, 1 the directory
    // server chosen, -2 the connect target as set by SetConnectTarget.
    void JoinServer(int source);
    void SetConnectTarget(const QString& host, int port, bool internet);
    // The found-servers dialog's search: the LAN scan or a directory search.
    void SearchServers();
    // Ends every connection and the session (no session).
    void DisconnectAll();
    // Ends the connections; a hosted or joined session goes on offline.
    void DropSession();
    void FindLocalAddresses();

    // --- Messages -------------------------------------------------------------------
    // One message text (tag, identity, payload) to slot target, or -1 to every
    // admitted member (a member sends to its host); excluded -1 leaves nobody out.
    void SendNetMessage(const QString& text, int target, int excluded) override;
    // Rebuilds the user and platform lists from the peer tables, shows and sends them.
    void SendUserLists();
    // What a connection arriving from address now would owe from the ones before it.
    double OwedBy(const QString& address) const;
    // The shared links to one slot, or to everyone with -1.
    void SendLinkList(int slot);
    bool PeerAdmitted(int slot) const;

    // --- Chat -----------------------------------------------------------------------
    // The Send button: text from the chat field, private mode, the member chosen in
    // the user list. The caller empties the chat field.
    void SendChat(const QString& text, bool privateMode, const ChatTarget& target);
    // The same with the chosen row of the user list (-1 none).
    void SendChat(const QString& text, bool privateMode, int selectedUserRow);
    // 0: not a command (show it as chat); -1: a command line, handled here or, on
    // a member or offline, to be sent or dropped by the caller.
    int RunChatCommand(const QString& text, int requesterSlot);
    void AddChatLine(const QString& speaker, const QString& text);
    void AddChatLines(const core::TextTable& rows);
    // Kind 0: the score table emptied and the chat back to its banner lines.
    void ResetChatLog(int kind);
    QString VoteCommand() const { return voteCommand; }
    QString NameFromId(const QString& peerId) const;
    int SlotFromName(const QString& name) const;
    int SlotFromPeerId(const QString& peerId) const;
    // No user but the one on slot holds a name the same as this one (by its key),
    // and it is a name that shows something.
    bool NameFree(const QString& name, int slot) const;
    // The first free name of the asked one with a number, within the names' bound.
    QString FreeNameFrom(const QString& asked, int slot) const;

    // --- Timer ticks and answers -----------------------------------------------------
    void LanScanStep(); // ScanStepTimer
    void RunPendingKicks(); // KickTimer
    void EndVote(); // VoteTimer
    // Closes connections past their deadlines (admission, busy, dialling); runs
    // every sweepIntervalMs on its own, and tests call it after moving the clock.
    void Sweep();
    // The password prompt's answer; none when the user cancelled. An answer whose
    // serial is no longer current (the connection changed) is ignored.
    void AnswerPasswordPrompt(int serial, const std::optional<QString>& answer);

    // --- The benchmark run ----------------------------------------------------------
    bool IsHosting() const override { return Hosting(); }
    bool IsJoined() const override { return Joined(); }
    bool HostBenchmarking() const override { return tables.hostBenchmarking; }
    bool AnyPeerBusy() const override { return anyPeerBusy; }
    QString PeerId() const override;
    bool PingPending() const override { return pingPending; }
    void SetPingPending(bool pending) override { pingPending = pending; }
    // A member: the host has let this installation in.
    bool Admitted() const { return memberAdmitted; }

    // What a host keeps on its members' behalf, in bytes: written to members and
    // not yet taken, held for members that run tests or are behind, members'
    // messages waiting for their budget, and unfinished messages being received.
    struct KeptBytes {
        qint64 unsent = 0;
        qint64 held = 0;
        qint64 waiting = 0;
        qint64 receiving = 0;
        qint64 Total() const { return unsent + held + waiting + receiving; }
    };
    KeptBytes HostKeptBytes() const;
    // Messages of the member on slot waiting for its budget.
    int WaitingMessages(int slot) const;
    // Whether what the member on slot sent waits unread until its budget has paid.
    bool ReadWaitsForBudget(int slot) const;
    // Bytes read from the connection on slot so far.
    qint64 BytesRead(int slot) const;

signals:
    // Every message cut from a slot's data, and whether its gates let it through.
    void MessageReceived(int slot, const QString& tag, bool handled);
    // The session's role changed.
    void RoleChanged();

private:
    // A member's message that waits for its budget: its bytes as they will be read.
    struct Waiting {
        QByteArray bytes;
        double due = 0;
        bool chat = false;
    };
    struct Connection {
        uint32_t serial = 0;
        MessageCutter cutter;
        bool admitted = false;
        // In the lists everyone is sent: from when its budget has paid for the
        // lists its admission sends, so one that goes before that sends nobody anything.
        bool listed = false;
        bool guidSeen = false;
        int passwordTries = 0; // on a member's slot 0: the answers it sent
        bool passwordAsked = false;
        qint64 acceptedAt = 0;
        qint64 busySince = -1;
        // The budget in bytes and when it was last charged (on the session's clock).
        double budget = 0;
        double budgetAt = 0;
        qint64 readAt = 0; // when its bytes were last read
        qint64 bytesRead = 0;
        // Bytes read of late (see RecentlyRead), as of recentAtNs on the turn clock.
        double recentRead = 0;
        qint64 recentAtNs = 0;
        bool pingFree = false; // this read's first round trip has not come yet
        int renames = 0; // taken names asked for in a row
        int nameNotice = 0; // what it is to be told of its name (0: nothing)
        bool ranTests = false; // it ran tests while the host held messages for it
        QString address;
        bool open = false; // accepted and not yet closed: its going is a departure
        qint64 passwordAskedAt = -1; // on a member's slot 0: when the open prompt opened
        // Messages that came past its budget, in order, each with the time its
        // budget pays for it. A list takes no memory until a message waits; a
        // deque would take a block for each of the 256 slots as the session is built.
        QList<Waiting> delayed;
        qint64 delayedChatBytes = 0;
        qint64 delayedOtherBytes = 0;
        int notPassed = 0; // chat lines that could not wait, not yet told to the sender
        int fieldsCut = 0; // fields cut to their bounds, not yet told to the sender
        int refused = 0; // messages too long to take, not yet told to the sender
        bool listsOwed = false; // the latest user and platform lists go before anything else
        int slowLeftOut = 0; // chat lines it missed while it owed too much
        // What it was sent and has taken: bytes written to it in all, what had left
        // at the last sweep, when some last left, and sweeps since then.
        qint64 written = 0;
        qint64 takenAtSweep = 0;
        qint64 tookAt = 0;
        int sweepsTakingNothing = 0;
        bool closing = false; // closed for a bound once the current work is done
        // Its data, or its room to write, came once the turn's time was spent and
        // waits for a later turn; the data may have come from readFrom on.
        bool readWaits = false;
        bool flushWaits = false;
        double readFrom = -1;
        bool readAfterEnd = false; // its last data is read after it closed its end
        bool readParked = false; // its data waits unread until its budget has paid for what was read
    };
    struct PendingKick {
        uint32_t serial = 0;
        qint64 due = -1; // -1: none
        QString peerId;
    };

    // Transport.
    void EnsureTablesSized();
    // The lists changed (a member came or went): shown now, sent to the members
    // once at the end of this turn of the event loop, however many came and went.
    void ListsChanged();
    // The end of the turn: the lists and the gathered leave notices go out.
    void EndTurn();
    void ArmTurnEnd();
    void GatheredNotices();
    // What a connection from address owes from the ones before it (taken: the
    // next one owes nothing more), and a departing one's shortfall added to it.
    double TakeOwed(const QString& address);
    void AddOwed(const QString& address, double bytes);
    double OwedNow(double bytes, qint64 at) const;
    bool Route(const QString& text, int target, int excluded);
    void SendOn(int slot, const QString& text);
    bool SendBytesOn(int slot, const QByteArray& bytes);
    // Sends to a member, unless it is chat and the member owes too much already.
    // False when the member is written as far ahead as it may be: the caller holds
    // the message for it.
    bool SendToMember(int slot, const QByteArray& bytes, HeldLog::Kind kind);
    qint64 WriteAhead() const;
    // The member has taken none of what it owes for a while (sampled by Sweep).
    bool TakesNothing(int slot) const;
    void SampleTaking(qint64 now);
    bool HoldForHost(const QString& text);
    static HeldLog::Kind HeldKind(const QString& text);
    void HoldForMembers(const QByteArray& bytes, int target, int excluded, HeldLog::Kind kind);
    void KeepHeldBound();
    // Closes a member for a bound after telling it why (reasonText), once the
    // current work is done.
    void DropMember(int slot, int reasonText);
    void KeepUnsentBound();
    void WriteOwedLists(int slot);
    void FlushHeldMessages(int slot);
    void ReleaseHeldToHost();
    void HostConnectionEnded();
    // Nothing held any more, for members or for a host (hosting, joining, a LAN search).
    void EmptyHeld();
    int NotLetInReason() const;
    void SetBusy(int slot, bool busy);
    void UpdateBusyState();
    bool OpenListener();
    // Status cell 1 of a host: waiting for users, or how many members are in.
    void ShowMembersStatus();
    void AcceptPeer(int slot);
    // A slot's data came, or it took all it was sent: handled now, or on a host
    // whose turn is spent, in a later turn.
    void DataArrived(int slot);
    void SendCompleted(int slot);
    // Whether this turn of the event loop has time left for members' work; the
    // first work of a turn opens it.
    bool TurnLeft();
    void WaitForTurn(int slot, bool read);
    // The loop came round: a new turn for what waits.
    void NextTurn();
    // The member's data is still to be read: its connection is the one read and
    // this host has not closed it.
    bool StillReading(int slot, uint32_t serial) const;
    double RecentlyRead(int slot) const;
    void ReceiveNetData(int slot);
    void PeerClosed(int slot);
    void ClosePeers(int slot);
    void ClosePeer(int slot);
    void CloseHostile(int slot);
    void ScheduleKick(int slot);
    void CancelKick(int slot);
    void ArmKickTimer();
    void NetError(int slot, int number, const QString& description);
    static qint64 DelayedSize(const QByteArray& bytes) { return bytes.size() + DelayedOverhead; }
    // What a waiting message costs beside its text: its place in the queue and its strings' headers.
    static constexpr qint64 DelayedOverhead = 64;
    // Cuts a received message's fields to their bounds, counting what was cut for its sender.
    void BoundReceived(int slot, NetMessage& message);
    // Tells a member what of its own was cut or refused.
    void TellWhatWasCut(int slot);
    void SendLists(const QString& users, const QString& platforms);
    // Charges a member's budget for cost bytes that came at arrival; the time
    // the budget has paid for them (at arrival or later).
    double Charge(int slot, qint64 cost, double arrival);
    // What a member's budget holds now.
    double BudgetLeft(int slot) const;
    // A host's member's received messages: weighed, charged and cut on their
    // bytes, then handled or left waiting.
    void ReceiveMemberBytes(int slot, const QByteArray& data);
    // Decodes a member's message and hands it to the gates.
    void HandleFrame(int slot, const QByteArray& bytes);
    // Dispatches a member's message with what it causes to be held charged to it.
    void DispatchFrom(int slot, const NetMessage& message);
    void DrainDelayed(int slot);
    void ArmDrain();
    // The host's event loop is free now (see beatIntervalMs).
    void Beat();

    // Protocol.
    void HandleNetMessage(int slot, const NetMessage& message);
    // The sender's state and the message's form, checked as the message is handled.
    bool Gates(int slot, const NetMessage& message);
    void Dispatch(int slot, const NetMessage& message);
    void HandleHostMessage(int slot, const NetMessage& message);
    void HandleClientMessage(int slot, const NetMessage& message);
    void HandleLoginField(int slot, const NetMessage& message);
    void HandleNameAsked(int slot, const QString& asked);
    // Tells a member of the name it goes on with, when a name it asked for was taken.
    void TellName(int slot);
    void Admit(int slot, const QString& answer);
    void HandleScore(int slot, const NetMessage& message);
    void HandleReceivedChat(int slot, const NetMessage& message);
    void SendLogin();
    void SendChatCatchup(int slot);
    // The user and platform lists rebuilt from the peer tables and shown.
    void BuildUserLists();
    // A newcomer let in appears in the lists once its budget has paid for them.
    void ListOncePaid(int slot);
    void PasswordAsked();
    void TakeListedName();
    void KeepOwnNameUnique();
    void FoundServer(const QString& name);
    QString OwnId() const;
    QString OwnName() const;
    QString Lang(int number) const { return window.LanguageText(number); }
    void RefreshCommandStates();

    // Roles and scan.
    void SessionTablesReset();
    void ClearVote();
    void SetRole(void (SessionRoles::*move)());
    void ReadHostSettings(const SessionFields& fields);
    struct JoinTarget {
        QString host;
        quint16 port = 0;
        bool internet = false;
        QString label; // remembered under it; empty: not remembered
    };
    std::optional<JoinTarget> ChooseServer(int source, const SessionFields& fields);
    std::optional<quint16> PortFromText(const QString& text, bool allowZero) const;
    void RefusePort();
    // Hosting could not listen on the port typed: the message names it.
    void RefuseHostPort(const QString& portText);
    void OpenServerConnection();
    void StartLanSearch();
    void ScanLanForServers();
    void EndLanScan();
    void EndScanState();

    // Chat rows every member could read (the catch-up's), kept in step with the chat table.
    void AddLine(const QString& speaker, const QString& text, bool everyone);

    // Chat commands and votes.
    void StartVote(const QString& command, const QString& word, int targetSlot, int requesterSlot,
        const QString& argument);
    void SendNotice(int slot);
    void AddToBanList(int slot);
    void KickSlot(int slot, bool ban);
    bool IsBanned(int slot) const;

    core::SharedTables& tables;
    const core::Settings& settings;
    QString versionText;
    AddressSource& addresses;
    SessionClock& clock;
    SessionLimits limits;
    bool allowSystemPort;
    quint16 defaultScanPort;
    SessionWindow& window;

    platform::sockets::SocketArray sockets { this };
    SessionRoles roles;
    SessionValues values;
    QString sessionPassword;
    std::array<Connection, platform::sockets::SlotCount> connections {};
    std::array<PendingKick, platform::sockets::SlotCount> kicks {};
    // A host's messages for members that run tests; a member's own lines for its host.
    HeldLog heldLog { limits.heldChatBytes, limits.heldKeptBytes };
    // The member whose message is being handled: what it causes to be held is charged to it (0: the host's own).
    int chargeTo = 0;
    int admittedCount = 0;
    std::deque<QString> heldForHost;
    // The latest user and platform lists, for the members that owe them.
    QByteArray owedLists;
    // Built and shown, not yet sent: they go at the end of the turn.
    bool listsDue = false;
    // Names of the members that left this turn, told in one notice at its end.
    QStringList departedNames;
    QTimer turnEndTimer;
    // What connections that went still owed, by address, as of when it was last changed.
    struct Owed {
        double bytes = 0;
        qint64 at = 0;
    };
    QHash<QString, Owed> owedByAddress;
    QTimer trimTimer;
    bool anyPeerBusy = false;
    bool pingPending = false;
    bool memberAdmitted = false;
    // A member's pace for held lines going to its host.
    double releaseBudget = 0;
    qint64 releaseAt = 0;
    QTimer releaseTimer;
    QTimer drainTimer;
    int drainNext = 1; // the member whose waiting messages the drain looks at next
    bool refreshQueued = false;
    std::vector<bool> everyoneRows; // per chat row: readable by every member
    QString ownListedName; // a host's own name as its lists last showed it
    // The key of each user's name, with the name it was worked out from.
    struct KeptNameKey {
        QString name;
        NameKey key;
    };
    mutable std::array<KeptNameKey, platform::sockets::SlotCount> rowNameKeys {};
    const NameKey& RowNameKey(int row) const;

    // The one password prompt that may be open: its serial and the connection it belongs to.
    int promptSerial = 0;
    uint32_t promptConnection = 0;
    bool promptOpen = false;
    int nextPromptSerial = 0;

    // Dialling slot 0: when it started (-1: not dialling).
    qint64 dialStartedAt = -1;
    // LAN scan.
    QString scanPrefix;
    int scanHost = 0;
    // The ports probed on each host, in order, and the one being probed.
    std::array<quint16, 2> scanPorts {};
    int scanPortCount = 0;
    int scanPortIndex = 0;
    // The last port this machine hosted or joined on (0: none yet).
    quint16 lastSessionPort = 0;
    bool scanAnswerWait = false;
    uint32_t scanProbeSerial = 0; // the probe connection that may still answer "menm"
    bool scanProbeAnswered = false;

    // Votes and bans.
    QString voteCommand;
    uint32_t voteTargetSerial = 0;
    int voteTargetSlot = -1;
    bool voteIsBan = false;
    QSet<QString> bannedIds;
    QSet<QString> bannedAddresses;

    QTimer sweepTimer;
    // The host's event loop: when it was last seen free, and the last beat.
    QTimer beatTimer;
    qint64 loopFreeAt = 0;
    qint64 lastBeat = 0;
    // Turns, on real time: the members waiting for one, in order, and when the
    // current turn opened (-1: none open).
    QElapsedTimer turnClock;
    qint64 turnOpenedNs = -1;
    QTimer turnTimer;
    std::deque<int> turnQueue;
};

} // namespace network
