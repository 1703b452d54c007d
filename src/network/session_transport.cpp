// The session's transport: routing and holding messages, the listener, accepting,
// cutting received data, closing slots, kicks, socket errors and the deadlines.
#include "network/peer_session.h"

#include "appearance/module_texts.h"
#include "network/chat_log.h"
#include "network/field_bounds.h"
#include "network/session_texts.h"
#include "platform/netmodule/network_module.h"
#include "platform/sysinfo/sysinfo.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace network {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

namespace {

// Answers a host gives a newcomer before admitting it.
bool IsLoginAnswer(const QString& text)
{
    static const QStringList tags { QStringLiteral("renm"), QStringLiteral("gpss"), QStringLiteral("uban"),
        QStringLiteral("urin"), QStringLiteral("menm") };
    return tags.contains(text.left(TagLength));
}

// A timer tick may come a little before the monotonic clock reaches its deadline.
constexpr qint64 TickSlack = 100;

} // namespace

PeerSession::PeerSession(SessionContext context, SessionWindow& window, QObject* parent)
    : QObject(parent)
    , tables(context.tables)
    , settings(context.settings)
    , versionText(context.versionText)
    , addresses(context.addresses)
    , clock(context.clock)
    , limits(context.limits)
    , allowSystemPort(context.allowSystemPort)
    , defaultScanPort(context.scanPort)
    , window(window)
{
    EnsureTablesSized();

    sockets.SetListenAddress(context.listenAddress);
    sockets.SetWriteLimit(limits.writeLimit);
    connect(&sockets, &platform::sockets::SocketArray::ConnectionRequest, this, &PeerSession::AcceptPeer);
    connect(&sockets, &platform::sockets::SocketArray::Connected, this, [this](int slot) {
        if (slot != 0)
            return;
        dialStartedAt = -1;
        SendLogin();
    });
    connect(&sockets, &platform::sockets::SocketArray::DataArrival, this,
        [this](int slot, qint64) { DataArrived(slot); });
    connect(&sockets, &platform::sockets::SocketArray::SendComplete, this, &PeerSession::SendCompleted);
    connect(&sockets, &platform::sockets::SocketArray::Closed, this, &PeerSession::PeerClosed);
    connect(&sockets, &platform::sockets::SocketArray::Error, this, &PeerSession::NetError);
    // A failed listener ends the session as an error on the host's own slot does.
    connect(&sockets, &platform::sockets::SocketArray::ListenerError, this,
        [this](int number, const QString& description) { NetError(0, number, description); });

    releaseTimer.setSingleShot(true);
    connect(&releaseTimer, &QTimer::timeout, this, &PeerSession::ReleaseHeldToHost);
    drainTimer.setSingleShot(true);
    connect(&drainTimer, &QTimer::timeout, this, [this] {
        // Each member in turn, from where the last turn's time ran out.
        for (int n = 1; n < SlotCount && TurnLeft(); ++n) {
            DrainDelayed(drainNext);
            drainNext = drainNext % (SlotCount - 1) + 1;
        }
        ArmDrain();
    });
    releaseBudget = limits.releaseBurst;
    // A zero-length timer runs once the event loop has come round to it: the turn ends there.
    turnClock.start();
    turnTimer.setSingleShot(true);
    turnTimer.setInterval(0);
    connect(&turnTimer, &QTimer::timeout, this, &PeerSession::NextTurn);
    turnEndTimer.setSingleShot(true);
    turnEndTimer.setInterval(0);
    connect(&turnEndTimer, &QTimer::timeout, this, &PeerSession::EndTurn);
    // What members that left, or the messages held for runs, took up goes back to
    // the system once members stop leaving and ending runs, and what was still
    // leaving for them is gone (at most 5 s).
    trimTimer.setSingleShot(true);
    trimTimer.setInterval(6000);
    connect(&trimTimer, &QTimer::timeout, this, [] { platform::sysinfo::ReturnFreedMemory(); });

    if (limits.sweepIntervalMs > 0) {
        connect(&sweepTimer, &QTimer::timeout, this, &PeerSession::Sweep);
        sweepTimer.start(limits.sweepIntervalMs);
        // The beat runs only while hosting (SetRole): nothing is charged otherwise.
        if (limits.beatIntervalMs > 0) {
            beatTimer.setInterval(limits.beatIntervalMs);
            connect(&beatTimer, &QTimer::timeout, this, &PeerSession::Beat);
        }
    }
}

PeerSession::~PeerSession() = default;

void PeerSession::EnsureTablesSized()
{
    // The program's full reset may run after the session is built: every role start checks again.
    if (!tables.userTable.IsSized())
        core::ResetSharedTables(tables, core::FullReset);
    if (tables.userTable.Rows() < SlotCount)
        tables.userTable.ResizeRows(SlotCount);
    if (tables.hardwareTable.Rows() < SlotCount)
        tables.hardwareTable.ResizeRows(SlotCount);
    if (tables.peerBusy.size() < size_t(SlotCount))
        tables.peerBusy.resize(SlotCount, false);
    if (tables.voteTally.size() < size_t(SlotCount))
        tables.voteTally.resize(SlotCount, 0);
    while (tables.pendingKicks.size() < SlotCount)
        tables.pendingKicks.append(QString());
}

bool PeerSession::PeerAdmitted(int slot) const
{
    return slot >= 0 && slot < SlotCount && connections[size_t(slot)].admitted;
}

// --- Sending ---------------------------------------------------------------------

void PeerSession::SendNetMessage(const QString& text, int target, int excluded)
{
    // Fields longer than a member takes are cut here, where they are sent.
    Route(BoundMessageText(text), target, excluded);
}

// False when the message was neither sent nor held.
bool PeerSession::Route(const QString& text, int target, int excluded)
{
    if (roles.Hosting()) {
        if (target >= 0) {
            if (target < 1 || target >= SlotCount || target == excluded
                || sockets.State(target) != SlotState::Connected)
                return false;
            if (!connections[size_t(target)].admitted && !IsLoginAnswer(text))
                return false;
            // What waits for a member goes in order, but a round trip's answer passes.
            const QByteArray bytes = EncodeNetMessage(text);
            if (text.startsWith(QLatin1String("ring"))) {
                SendBytesOn(target, bytes);
                return true;
            }
            if (heldLog.Holding(target) || !SendToMember(target, bytes, HeldKind(text)))
                HoldForMembers(bytes, target, excluded, HeldKind(text));
            return true;
        }
        // Encoded once: a list sent to 255 members is the same bytes 255 times, and
        // held once for all the members that run tests.
        const QByteArray bytes = EncodeNetMessage(text);
        const HeldLog::Kind kind = HeldKind(text);
        bool hold = false;
        for (int slot = 1; slot < SlotCount; ++slot) {
            if (slot == excluded || !connections[size_t(slot)].admitted
                || sockets.State(slot) != SlotState::Connected)
                continue;
            if (heldLog.Holding(slot) || !SendToMember(slot, bytes, kind))
                hold = true;
        }
        if (hold)
            HoldForMembers(bytes, -1, excluded, kind);
        KeepUnsentBound();
        return true;
    }
    // A probe speaks only its own question, sent by the login.
    if (!roles.Joined() || roles.Probing())
        return false;
    // Lines still held go first: a new one waits behind them. Until the host has
    // let this member in, what it types waits too.
    if (sockets.State(0) == SlotState::Connected && !tables.peerBusy[0] && memberAdmitted && heldForHost.empty()) {
        SendOn(0, text);
        return true;
    }
    return HoldForHost(text);
}

void PeerSession::SendOn(int slot, const QString& text)
{
    SendBytesOn(slot, EncodeNetMessage(text));
}

// False when the bytes were not written: the slot is not connected, or they would
// pass its write bound. A member past it that takes nothing goes, after the
// current work; one that takes what it is sent stays.
bool PeerSession::SendBytesOn(int slot, const QByteArray& bytes)
{
    const bool member = roles.Hosting() && slot >= 1;
    if (member && connections[size_t(slot)].listsOwed)
        WriteOwedLists(slot);
    if (sockets.SendData(slot, bytes)) {
        connections[size_t(slot)].written += bytes.size();
        return true;
    }
    if (sockets.State(slot) == SlotState::Connected && (!member || TakesNothing(slot)))
        DropMember(slot, NotReadingText);
    return false;
}

bool PeerSession::SendToMember(int slot, const QByteArray& bytes, HeldLog::Kind kind)
{
    Connection& connection = connections[size_t(slot)];
    qint64 unsent = sockets.UnsentBytes(slot);
    // A reader behind misses the lines of members that send as fast as their
    // budget lets them well before anyone else's. Behind is what the system does
    // not take for it: what waits only because the host has not yet come round
    // to writing is the host's own backlog, written now, not the reader's.
    const bool flooding = chargeTo >= 1 && BudgetLeft(chargeTo) < double(limits.budgetBurstBytes) / 2;
    const qint64 slowAt = flooding ? limits.slowReaderChatBytes / 2 : limits.slowReaderChatBytes;
    if (kind == HeldLog::Kind::Chat && unsent > slowAt) {
        sockets.Flush(slot);
        unsent = sockets.UnsentBytes(slot);
    }
    if (kind == HeldLog::Kind::Chat && unsent > slowAt) {
        ++connection.slowLeftOut;
        return true;
    }
    // Written as far ahead as it may be: the rest waits for it in the held log,
    // shared with every other member behind, and goes as it takes what it owes.
    if ((kind != HeldLog::Kind::Chat && unsent > 0 && unsent + bytes.size() > WriteAhead())
        || !SendBytesOn(slot, bytes)) {
        if (sockets.State(slot) != SlotState::Connected || connection.closing)
            return true;
        heldLog.Start(slot);
        return false;
    }
    return true;
}

// Each member's share of the bound of all, so the members together stay within it
// however many there are; never less than what one flush writes.
qint64 PeerSession::WriteAhead() const
{
    return std::max(limits.flushChunk, std::min(limits.writeAheadBytes, limits.totalWriteLimit / std::max(1, admittedCount)));
}

// Whether a member takes what it is sent is judged on the sweeps: between two of
// them the event loop has run and written to every member that reads, so a member
// that took nothing over two sweeps takes nothing, however busy the host was.
void PeerSession::SampleTaking(qint64 now)
{
    for (int slot = 1; slot < SlotCount; ++slot) {
        Connection& connection = connections[size_t(slot)];
        if (sockets.State(slot) != SlotState::Connected)
            continue;
        const qint64 unsent = sockets.UnsentBytes(slot);
        const qint64 taken = connection.written - unsent;
        if (unsent == 0 || taken != connection.takenAtSweep) {
            connection.takenAtSweep = taken;
            connection.tookAt = now;
            connection.sweepsTakingNothing = 0;
        } else {
            ++connection.sweepsTakingNothing;
        }
    }
}

bool PeerSession::TakesNothing(int slot) const
{
    const Connection& connection = connections[size_t(slot)];
    return sockets.UnsentBytes(slot) > 0 && connection.sweepsTakingNothing >= 2
        && clock.Milliseconds() - connection.tookAt >= limits.slowReaderMs;
}

void PeerSession::DropMember(int slot, int reasonText)
{
    if (sockets.State(slot) != SlotState::Connected)
        return;
    // One that does not read would never get the reason: what it owes goes with it.
    const bool cut = reasonText == NotReadingText;
    if (roles.Hosting() && slot >= 1) {
        if (connections[size_t(slot)].closing)
            return;
        connections[size_t(slot)].closing = true;
        heldLog.Forget(slot);
        if (connections[size_t(slot)].admitted && !cut)
            sockets.SendData(slot, EncodeNetMessage(QStringLiteral("sybl") + OwnId() + SystemLine(Lang(reasonText))));
    }
    const uint32_t serial = sockets.Serial(slot);
    QMetaObject::invokeMethod(
        this,
        [this, slot, serial, cut] {
            if (sockets.Serial(slot) != serial || sockets.State(slot) != SlotState::Connected)
                return;
            if (cut)
                sockets.Abort(slot);
            PeerClosed(slot);
        },
        Qt::QueuedConnection);
}

// The unsent bytes of all members together stay within their bound: the members
// that take nothing and owe the most go until the rest is within it. One that
// takes what it is sent is never closed for it, however much a burst left it owing.
void PeerSession::KeepUnsentBound()
{
    const auto owes = [this](int slot) { return connections[size_t(slot)].closing ? 0 : sockets.UnsentBytes(slot); };
    qint64 total = 0;
    for (int slot = 1; slot < SlotCount; ++slot)
        total += owes(slot);
    if (total <= limits.totalWriteLimit)
        return;
    std::vector<std::pair<qint64, int>> owed;
    for (int slot = 1; slot < SlotCount; ++slot)
        if (const qint64 unsent = owes(slot); unsent > 0)
            owed.emplace_back(unsent, slot);
    std::sort(owed.begin(), owed.end(), std::greater<>());
    for (const auto& [unsent, slot] : owed) {
        if (total <= limits.totalWriteLimit)
            break;
        if (!TakesNothing(slot))
            continue;
        DropMember(slot, NotReadingText);
        total -= unsent;
    }
}

HeldLog::Kind PeerSession::HeldKind(const QString& text)
{
    static const QStringList chat { QStringLiteral("syal"), QStringLiteral("syt2"), QStringLiteral("sybl"),
        QStringLiteral("ctvt") };
    const QString tag = text.left(TagLength);
    if (chat.contains(tag))
        return HeldLog::Kind::Chat;
    if (tag == QLatin1String("upul"))
        return HeldLog::Kind::UserList;
    if (tag == QLatin1String("ptul"))
        return HeldLog::Kind::PlatformList;
    return HeldLog::Kind::Kept;
}

void PeerSession::HoldForMembers(const QByteArray& bytes, int target, int excluded, HeldLog::Kind kind)
{
    // The user and platform lists are the host's own, whoever's join, leave or
    // rename sent them: a newcomer does not pay for the size of the group it
    // joins, nor a member for another's rename.
    const bool list = kind == HeldLog::Kind::UserList || kind == HeldLog::Kind::PlatformList;
    heldLog.Hold(bytes, target, excluded, kind, list ? 0 : chargeTo);
    KeepHeldBound();
}

// What is held past its bound is paid for by who caused it, never by the members
// it waits for: first what members that left sent (nobody there is charged for
// it), then a member behind that takes nothing (what waits for it would never
// leave), then the host's own older lists, then the member whose messages weigh
// most in it, whose messages go. A member that runs tests is never closed for
// it: its messages go and it is told; one that reads keeps its place.
void PeerSession::KeepHeldBound()
{
    if (!heldLog.OverKeptBound())
        return;
    heldLog.DropDeparted();
    for (int slot = 1; slot < SlotCount && heldLog.OverKeptBound(); ++slot)
        if (heldLog.Holding(slot) && !tables.peerBusy[size_t(slot)] && TakesNothing(slot))
            DropMember(slot, NotReadingText);
    if (heldLog.OverKeptBound())
        heldLog.DropOlderLists();
    while (heldLog.OverKeptBound()) {
        const int heaviest = heldLog.HeaviestSender();
        if (heaviest < 1)
            break;
        heldLog.DropFrom(heaviest);
        if (tables.peerBusy[size_t(heaviest)])
            SendNetMessage(QStringLiteral("sybl") + OwnId() + SystemLine(Lang(HeldMessagesDroppedText)), heaviest, -1);
        else
            DropMember(heaviest, FilledHeldText);
    }
}

// A member's own lines for its host, up to a bound.
bool PeerSession::HoldForHost(const QString& text)
{
    if (int(heldForHost.size()) >= limits.heldPerSlot)
        return false; // the caller says so
    heldForHost.push_back(text);
    return true;
}

void PeerSession::FlushHeldMessages(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    if (tables.peerBusy[size_t(slot)])
        return;
    if (slot == 0 && !roles.Hosting()) {
        ReleaseHeldToHost();
        return;
    }
    if (!roles.Hosting() || slot < 1 || sockets.State(slot) != SlotState::Connected)
        return;
    Connection& connection = connections[size_t(slot)];
    if (connection.listsOwed)
        WriteOwedLists(slot);
    if (connection.slowLeftOut > 0 && sockets.UnsentBytes(slot) == 0)
        SendOn(slot, QStringLiteral("sybl") + OwnId()
                + SystemLine(Lang(SlowLinesLeftOutText) + QLatin1Char(' ')
                    + QString::number(std::exchange(connection.slowLeftOut, 0))));
    if (!heldLog.Holding(slot))
        return;
    // Whether it ran tests or only took what it was sent more slowly than it came.
    if (const int leftOut = heldLog.TakeLeftOut(slot); leftOut > 0)
        SendOn(slot, QStringLiteral("sybl") + OwnId()
                + SystemLine(Lang(connection.ranTests ? LinesLeftOutText : SlowLinesLeftOutText) + QLatin1Char(' ')
                    + QString::number(leftOut)));
    // A chunk at a time: the rest follows as the member takes it.
    const uint32_t serial = sockets.Serial(slot);
    while (sockets.UnsentBytes(slot) < limits.flushChunk) {
        const QByteArray bytes = heldLog.Next(slot);
        if (bytes.isEmpty() || !SendBytesOn(slot, bytes) || sockets.Serial(slot) != serial)
            break;
    }
    // What a run held for this member has been handed on: once members stop
    // ending their runs, that memory goes back as it does after members leave.
    if (!heldLog.Holding(slot)) {
        connection.ranTests = false;
        trimTimer.start();
    }
    KeepUnsentBound();
}

// Lists go to a member once its earlier bytes have left; one that still owes
// some gets only the newest lists, before anything else it is sent.
void PeerSession::SendLists(const QString& users, const QString& platforms)
{
    const QByteArray userBytes = EncodeNetMessage(users);
    const QByteArray platformBytes = EncodeNetMessage(platforms);
    owedLists = userBytes + platformBytes;
    bool hold = false;
    for (int slot = 1; slot < SlotCount; ++slot) {
        Connection& connection = connections[size_t(slot)];
        if (!connection.admitted || sockets.State(slot) != SlotState::Connected)
            continue;
        if (heldLog.Holding(slot)) {
            hold = true;
        } else if (sockets.UnsentBytes(slot) == 0) {
            connection.listsOwed = false;
            SendBytesOn(slot, owedLists);
        } else {
            connection.listsOwed = true;
        }
    }
    if (hold) {
        HoldForMembers(userBytes, -1, -1, HeldLog::Kind::UserList);
        HoldForMembers(platformBytes, -1, -1, HeldLog::Kind::PlatformList);
    }
    KeepUnsentBound();
}

void PeerSession::WriteOwedLists(int slot)
{
    connections[size_t(slot)].listsOwed = false;
    SendBytesOn(slot, owedLists);
}

// A member's held lines go to its host no faster than the host's budget takes
// them, so none waits long there; the rest follow as the pace allows.
void PeerSession::ReleaseHeldToHost()
{
    releaseTimer.stop();
    if (!roles.Joined() || roles.Probing() || !memberAdmitted || sockets.State(0) != SlotState::Connected
        || tables.peerBusy[0])
        return;
    const qint64 now = clock.Milliseconds();
    releaseBudget = std::min(limits.releaseBurst,
        releaseBudget + double(now - releaseAt) * limits.releasePerSecond / 1000.0);
    releaseAt = now;
    while (!heldForHost.empty() && releaseBudget >= 1.0) {
        const QString text = heldForHost.front();
        heldForHost.pop_front();
        releaseBudget -= 1.0;
        SendOn(0, text);
        if (sockets.State(0) != SlotState::Connected)
            return;
    }
    if (!heldForHost.empty())
        releaseTimer.start(int(std::ceil(1000.0 / std::max(1.0, limits.releasePerSecond))));
}

void PeerSession::EmptyHeld()
{
    heldLog.Clear();
    heldForHost = {};
}

void PeerSession::SetBusy(int slot, bool busy)
{
    tables.peerBusy[size_t(slot)] = busy;
    connections[size_t(slot)].busySince = busy ? clock.Milliseconds() : -1;
    if (busy && roles.Hosting() && slot >= 1) {
        // The lists it owes go now; what comes after waits for the end of its run.
        if (connections[size_t(slot)].listsOwed)
            WriteOwedLists(slot);
        heldLog.Start(slot);
        connections[size_t(slot)].ranTests = true;
    }
    UpdateBusyState();
}

void PeerSession::UpdateBusyState()
{
    anyPeerBusy = std::any_of(tables.peerBusy.begin(), tables.peerBusy.end(), [](bool busy) { return busy; });
}

// --- Listening and accepting ------------------------------------------------------

bool PeerSession::OpenListener()
{
    bool listening = true;
    const int current = sockets.ListeningSlot();
    if (current < 1) {
        int free = -1;
        for (int slot = 1; slot < SlotCount; ++slot) {
            if (sockets.State(slot) == SlotState::Closed) {
                free = slot;
                break;
            }
        }
        if (free < 0) {
            // A newcomer is told at once that the session is full, rather than left
            // waiting outside every slot and every bound.
            sockets.RefuseNewcomers(EncodeNetMessage(QStringLiteral("full") + OwnId()));
            window.SetStatusCell(0, Lang(149));
        } else if (sockets.Listen(free, values.ConnectPort)) {
            values.ConnectPort = sockets.ListenPort();
            lastSessionPort = values.ConnectPort;
        } else {
            listening = false;
        }
    }
    if (listening && roles.Hosting())
        ShowMembersStatus();
    window.ConnectionsChanged();
    return listening;
}

void PeerSession::ShowMembersStatus()
{
    int members = 0;
    for (int slot = 1; slot < SlotCount; ++slot)
        if (connections[size_t(slot)].admitted)
            ++members;
    // "Waiting for users to join" only while nobody has; then the users, the host among them.
    window.SetStatusCell(1,
        members == 0 ? Lang(148) : Lang(MembersConnectedText) + QLatin1Char(' ') + QString::number(members + 1));
}

void PeerSession::AcceptPeer(int slot)
{
    if (!roles.Hosting() || slot < 1 || !sockets.Accept(slot))
        return;
    Connection& connection = connections[size_t(slot)];
    connection = Connection {};
    connection.serial = sockets.Serial(slot);
    connection.acceptedAt = clock.Milliseconds();
    connection.tookAt = connection.acceptedAt;
    // A member's message longer than any it may send is refused as it comes, never
    // held; one that goes on for as much again as the longest any peer may send
    // after it was refused closes the connection.
    connection.cutter
        = MessageCutter(MaxMemberMessageBytes, MessageCutter::TooLong::Refuse, MaxMemberMessageBytes + MaxMessageBytes);
    connection.address = sockets.PeerAddress(slot);
    connection.open = true;
    // A small budget it earns, less what the connections from its address that
    // went before it still owed: coming back at once is no way to a fresh one.
    connection.budget = double(std::min(limits.newcomerBudgetBytes, limits.budgetBurstBytes)) - TakeOwed(connection.address);
    connection.budgetAt = double(connection.acceptedAt);
    connection.readAt = connection.acceptedAt;
    tables.peerBusy[size_t(slot)] = false;
    // Listen again at once, so a newcomer that never logs in cannot shut others out.
    OpenListener();
}

// --- Receiving --------------------------------------------------------------------

void PeerSession::DataArrived(int slot)
{
    if (roles.Hosting() && slot >= 1 && (connections[size_t(slot)].readWaits || !TurnLeft())) {
        WaitForTurn(slot, true);
        return;
    }
    ReceiveNetData(slot);
}

void PeerSession::SendCompleted(int slot)
{
    if (roles.Hosting() && slot >= 1 && (connections[size_t(slot)].flushWaits || !TurnLeft())) {
        WaitForTurn(slot, false);
        return;
    }
    FlushHeldMessages(slot);
}

// A turn opens with the first work for members after the loop came round, and
// ends when it comes round again (the turn timer) or its time is spent. Real
// time, not the session's clock: it is the event loop's own time that is shared.
bool PeerSession::TurnLeft()
{
    if (limits.turnMs <= 0)
        return true;
    const qint64 now = turnClock.nsecsElapsed();
    if (turnOpenedNs < 0) {
        turnOpenedNs = now;
        turnTimer.start();
        return true;
    }
    return now - turnOpenedNs < qint64(limits.turnMs) * 1'000'000;
}

void PeerSession::WaitForTurn(int slot, bool read)
{
    Connection& connection = connections[size_t(slot)];
    if (!connection.readWaits && !connection.flushWaits)
        turnQueue.push_back(slot);
    if (read && !connection.readWaits) {
        connection.readWaits = true;
        // What it sent came while the host was busy: it is charged as it came.
        connection.readFrom = double(std::min(clock.Milliseconds(), std::max(connection.readAt, loopFreeAt)));
    }
    if (!read)
        connection.flushWaits = true;
    if (!turnTimer.isActive())
        turnTimer.start();
}

void PeerSession::NextTurn()
{
    turnOpenedNs = -1;
    while (!turnQueue.empty() && roles.Hosting() && TurnLeft()) {
        // The member read least of late goes first: when the host cannot read all
        // that comes, those that send most wait, and one that sends little never
        // waits behind them. Among equals, the first to come.
        const auto next = std::min_element(turnQueue.begin(), turnQueue.end(),
            [this](int a, int b) { return RecentlyRead(a) < RecentlyRead(b); });
        const int slot = *next;
        turnQueue.erase(next);
        Connection& connection = connections[size_t(slot)];
        const bool read = std::exchange(connection.readWaits, false);
        const bool flush = std::exchange(connection.flushWaits, false);
        if (read)
            ReceiveNetData(slot);
        if (flush)
            FlushHeldMessages(slot);
    }
    if (!roles.Hosting())
        turnQueue.clear();
}

// Bytes read from the member of late: each read counts, less and less over the
// seconds after it.
double PeerSession::RecentlyRead(int slot) const
{
    const Connection& connection = connections[size_t(slot)];
    const double seconds = double(turnClock.nsecsElapsed() - connection.recentAtNs) / 1e9;
    return connection.recentRead * std::exp(-std::max(0.0, seconds));
}

bool PeerSession::StillReading(int slot, uint32_t serial) const
{
    const Connection& connection = connections[size_t(slot)];
    return sockets.Serial(slot) == serial && !connection.closing
        && (sockets.State(slot) == SlotState::Connected || (connection.readAfterEnd && sockets.Attached(slot)));
}

void PeerSession::ReceiveNetData(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const uint32_t serial = sockets.Serial(slot);
    const bool member = roles.Hosting() && slot >= 1;
    if (member && !connection.readAfterEnd && BudgetLeft(slot) < 0) {
        // What it sends past what its budget paid for is not read: it waits in the
        // system, which slows the member down, until the budget has paid.
        connection.readParked = true;
        ArmDrain();
        return;
    }
    const bool share = member && !connection.readAfterEnd && limits.readShareBytes > 0;
    const QByteArray data = share ? sockets.Read(slot, limits.readShareBytes) : sockets.ReadAll(slot);
    connection.bytesRead += data.size();
    connection.recentRead = RecentlyRead(slot) + double(data.size());
    connection.recentAtNs = turnClock.nsecsElapsed();
    if (member) {
        ReceiveMemberBytes(slot, data);
    } else {
        for (const QString& text : connection.cutter.Append(data)) {
            // A handler may have closed the slot; what is left belonged to that connection.
            if (sockets.Serial(slot) != serial || sockets.State(slot) != SlotState::Connected)
                return;
            const std::optional<NetMessage> message = SplitNetMessage(text);
            if (!message) {
                emit MessageReceived(slot, text.left(TagLength), false);
                continue;
            }
            HandleNetMessage(slot, *message);
        }
    }
    if (sockets.Serial(slot) != serial || sockets.State(slot) != SlotState::Connected)
        return;
    if (connection.notPassed > 0 && !connection.closing) {
        const int notPassed = std::exchange(connection.notPassed, 0);
        SendNetMessage(QStringLiteral("sybl") + OwnId()
                + SystemLine(Lang(LinesNotPassedText) + QLatin1Char(' ') + QString::number(notPassed)),
            slot, -1);
    }
    TellWhatWasCut(slot);
    if (connection.cutter.Overflowed()) {
        // A member that goes on with a message it was told is refused has the
        // connection closed, told why; any other peer's is given up.
        if (member)
            DropMember(slot, EndlessMessageText);
        else
            PeerClosed(slot);
        return;
    }
    // One share of what came at a time: the rest is read after what the others sent.
    if (share && !connection.closing && sockets.Available(slot) > 0)
        WaitForTurn(slot, true);
}

// Each message is weighed, charged and cut on its bytes before anything decodes
// it, and chat that cannot wait is dropped before it is even copied; a member
// that sends more than its budget costs the host the reading and pays for every
// byte read, the bytes of messages too long to take too. What was read came
// after the host last read this member and after its event loop was last free,
// so a host busy with its own work charges each message about when it came, not
// when the host got to it.
void PeerSession::ReceiveMemberBytes(int slot, const QByteArray& data)
{
    Connection& connection = connections[size_t(slot)];
    const uint32_t serial = sockets.Serial(slot);
    const qint64 now = clock.Milliseconds();
    const double from = connection.readFrom >= 0 ? std::exchange(connection.readFrom, -1.0)
                                                 : double(std::min(now, std::max(connection.readAt, loopFreeAt)));
    connection.readAt = now;
    // What waited and is paid for goes before what just came.
    DrainDelayed(slot);
    if (!StillReading(slot, serial))
        return;
    connection.pingFree = true;
    // What becomes of each message kept, decided as it is cut: handled now, or
    // waiting until due; chat that cannot wait is dropped uncopied.
    struct Taken {
        double due;
        bool now;
        bool chat;
    };
    std::vector<Taken> taken;
    std::vector<bool> droppedSyal; // the tags of the lines dropped: syal or syto
    bool queued = !connection.delayed.empty();
    qint64 chatWaiting = connection.delayedChatBytes;
    const qint64 readBytes = data.size();
    const FrameKeep keep = [&](QByteArrayView frame, qsizetype end) {
        // A round-trip test runs inside a member's run, which it announced, and
        // sends its next ping only once the answer came, so each of its pings is
        // the first of a read: that one is answered at once and the test measures
        // the network, not this budget. Any other ping, and more pings in one
        // read, pay like any other message.
        if (frame.startsWith("ping") && !queued && connection.busySince >= 0
            && std::exchange(connection.pingFree, false)) {
            taken.push_back({ double(now), true, false });
            return true;
        }
        const double arrival
            = readBytes > 0 ? from + double(now - from) * double(std::min<qint64>(end, readBytes)) / double(readBytes) : double(now);
        const double due = Charge(slot, std::max<qint64>(frame.size() + 1, limits.smallMessageBytes), arrival);
        const bool chat = frame.startsWith("syal") || frame.startsWith("syto");
        if (!queued && due <= double(now)) {
            taken.push_back({ due, true, chat });
            return true;
        }
        // Chat past what may wait, in bytes or in time, is dropped, still paid
        // for, and the sender told.
        if (chat) {
            const qint64 size = CutReceivedSize(frame) + DelayedOverhead;
            if (chatWaiting + size > limits.delayedChatBytes || due - double(now) > double(limits.delayedChatMs)) {
                ++connection.notPassed;
                droppedSyal.push_back(frame.startsWith("syal"));
                return false;
            }
            chatWaiting += size;
        }
        queued = true;
        taken.push_back({ due, false, chat });
        return true;
    };
    const std::vector<Frame> frames = connection.cutter.AppendFrames(data, &CutReceivedBytes, keep);
    connection.refused += connection.cutter.TakeRefused();
    // The bytes of a message too long to take are paid for as they are read.
    if (const qsizetype discarded = connection.cutter.TakeDiscarded(); discarded > 0)
        Charge(slot, discarded, double(now));
    for (const bool syal : droppedSyal)
        emit MessageReceived(slot, syal ? QStringLiteral("syal") : QStringLiteral("syto"), false);
    for (size_t n = 0; n < frames.size(); ++n) {
        if (!StillReading(slot, serial))
            return;
        const QByteArray& bytes = frames[n].bytes; // cut to what its fields' bounds leave of use
        const Taken& how = taken[n];
        if (how.now) {
            HandleFrame(slot, bytes);
            continue;
        }
        // What changes the session's state is never dropped: a member that sends
        // more of it than can wait is closed.
        const qint64 size = DelayedSize(bytes);
        if (!how.chat && connection.delayedOtherBytes + size > limits.delayedBytes) {
            emit MessageReceived(slot, QString::fromUtf8(bytes.left(TagLength)), false);
            DropMember(slot, TooManyMessagesText);
            return;
        }
        (how.chat ? connection.delayedChatBytes : connection.delayedOtherBytes) += size;
        connection.delayed.push_back({ bytes, how.due, how.chat });
    }
    ArmDrain();
}

void PeerSession::HandleFrame(int slot, const QByteArray& bytes)
{
    const QString text = DecodeNetMessage(bytes);
    const std::optional<NetMessage> message = SplitNetMessage(text);
    if (!message) {
        emit MessageReceived(slot, text.left(TagLength), false);
        return;
    }
    HandleNetMessage(slot, *message);
}

// --- Closing ----------------------------------------------------------------------

void PeerSession::PeerClosed(int slot)
{
    if (roles.Hosting() && slot >= 1
        && (std::exchange(connections[size_t(slot)].readWaits, false)
            | std::exchange(connections[size_t(slot)].readParked, false))) {
        // What it sent before it went is handled first, in order.
        const uint32_t serial = sockets.Serial(slot);
        connections[size_t(slot)].readAfterEnd = true;
        ReceiveNetData(slot);
        connections[size_t(slot)].readAfterEnd = false;
        if (sockets.Serial(slot) != serial || !sockets.Attached(slot))
            return; // closed while it was read
    }
    if (roles.Hosting() && slot >= 1) {
        // Told at the end of the turn, with everyone else that left in it, so
        // members coming and going cannot push the users' lines out of the chat.
        const QString name = tables.userTable.Cell(0, slot);
        if (connections[size_t(slot)].listed && !name.isEmpty()) {
            departedNames.append(name);
            ArmTurnEnd();
        }
    } else if (roles.Joined() && slot == 0) {
        if (!roles.Probing()) {
            HostConnectionEnded();
            return;
        }
        AddChatLine(QStringLiteral(" "), SystemLine(Lang(157)));
    }
    ClosePeers(slot);
    CancelKick(slot);
    if (roles.Hosting())
        OpenListener();
}

// The host closed the connection or went away: there is no session to wait for.
// A member that was in goes on offline with its chat; one that was not yet let in
// is told so. Lines held for the host are not kept for a host that is gone.
void PeerSession::HostConnectionEnded()
{
    const bool wasAdmitted = memberAdmitted;
    const int notLetIn = wasAdmitted ? 0 : NotLetInReason();
    int notSent = 0;
    for (const QString& text : heldForHost)
        if (text.startsWith(QLatin1String("syal")) || text.startsWith(QLatin1String("syto")))
            ++notSent;
    if (wasAdmitted)
        AddChatLine(QStringLiteral(" "), SystemLine(Lang(157)));
    if (notSent > 0)
        AddChatLine(QStringLiteral(" "), SystemLine(Lang(LinesNotSentText) + QLatin1Char(' ') + QString::number(notSent)));
    DropSession();
    if (wasAdmitted) {
        window.SetStatusCell(1, Lang(SessionEndedText));
    } else {
        window.ShowMessage(Lang(notLetIn), Lang(NotLetInTitle), 0);
    }
}

// Why a host closed before letting this member in, as far as the member can tell
// from the answers it sent and when: read before slot 0 is closed.
int PeerSession::NotLetInReason() const
{
    // The host counts from sending its request; this member from receiving it.
    constexpr qint64 RequestTravelMs = 5000;
    const Connection& host = connections[0];
    if (!promptOpen && host.passwordTries >= limits.passwordTries)
        return WrongPasswordThriceText;
    if (promptOpen && host.passwordAskedAt >= 0
        && clock.Milliseconds() - host.passwordAskedAt >= limits.passwordAnswerMs - RequestTravelMs)
        return NoPasswordAnswerText;
    return NotLetInText;
}

void PeerSession::ClosePeers(int slot)
{
    if (slot == -1) {
        // The session's end: who left before it is told first, and the lists go at once.
        GatheredNotices();
        for (int s = 0; s < SlotCount; ++s)
            ClosePeer(s);
        window.ConnectionsChanged();
        SendUserLists();
        return;
    }
    if (slot < 0 || slot >= SlotCount)
        return;
    // Only a member in the lists changes them; a newcomer that goes before it
    // appeared in them changes nothing anyone is sent.
    const bool listed = slot >= 1 && connections[size_t(slot)].listed;
    ClosePeer(slot);
    window.ConnectionsChanged();
    if (!roles.Hosting())
        SendUserLists();
    else if (listed)
        ListsChanged();
}

void PeerSession::ClosePeer(int slot)
{
    if (slot >= 1 && connections[size_t(slot)].serial != 0)
        trimTimer.start();
    Connection& connection = connections[size_t(slot)];
    if (slot >= 1 && std::exchange(connection.open, false) && roles.Hosting()) {
        // Its departure sends everyone the lists and tells the host's user: paid
        // from what its budget holds. The next connection from its address starts
        // with what is left, if that is less than a newcomer's: it owes the rest.
        const double cost = connection.listed ? double(owedLists.size() + limits.smallMessageBytes) : 0.0;
        AddOwed(connection.address,
            double(std::min(limits.newcomerBudgetBytes, limits.budgetBurstBytes)) + cost - BudgetLeft(slot));
    }
    sockets.Close(slot);
    const bool wasBusy = tables.peerBusy[size_t(slot)];
    connection.cutter.Clear();
    if (connection.admitted && slot >= 1)
        --admittedCount;
    connection.admitted = false;
    connection.listed = false;
    connection.guidSeen = false;
    connection.passwordTries = 0;
    connection.passwordAskedAt = -1;
    connection.busySince = -1;
    connection.delayed = {}; // its memory too, not only its messages
    connection.delayedChatBytes = 0;
    connection.delayedOtherBytes = 0;
    connection.notPassed = 0;
    connection.fieldsCut = 0;
    connection.refused = 0;
    connection.listsOwed = false;
    connection.slowLeftOut = 0;
    connection.closing = false;
    connection.readWaits = connection.flushWaits = connection.readAfterEnd = connection.readParked = false;
    connection.readFrom = -1;
    if (slot == 0) {
        heldForHost = {};
    } else {
        heldLog.Forget(slot);
        heldLog.Disown(slot);
    }
    tables.peerBusy[size_t(slot)] = false;
    if (wasBusy)
        UpdateBusyState();
    if (slot == 0) {
        dialStartedAt = -1;
        releaseTimer.stop();
        if (!roles.Hosting()) {
            memberAdmitted = false;
            tables.hostBenchmarking = false;
        }
        if (promptOpen) {
            promptOpen = false;
            window.ClosePasswordPrompt(promptSerial);
        }
        return;
    }
    tables.voteTally[size_t(slot)] = 0;
    for (int field = 0; field < tables.userTable.Columns(); ++field)
        tables.userTable.Cell(field, slot).clear();
    for (int field = 0; field < tables.hardwareTable.Columns(); ++field)
        tables.hardwareTable.Cell(field, slot).clear();
}

// --- Lists, leave notices and debts of members that came and went ------------------

void PeerSession::ListsChanged()
{
    BuildUserLists();
    listsDue = true;
    ArmTurnEnd();
}

void PeerSession::ArmTurnEnd()
{
    // A zero-length timer runs once the event loop has come round: what came and
    // went meanwhile is sent and told once.
    if (!turnEndTimer.isActive())
        turnEndTimer.start();
}

void PeerSession::EndTurn()
{
    GatheredNotices();
    if (listsDue && roles.Hosting())
        SendUserLists();
    listsDue = false;
}

void PeerSession::GatheredNotices()
{
    if (departedNames.isEmpty())
        return;
    const QStringList names = std::exchange(departedNames, {});
    AddChatLine(QStringLiteral(" "),
        SystemLine(names.size() == 1 ? ShownName(names.front()) + QLatin1Char(' ') + Lang(158)
                                     : Lang(MembersLeftText) + QLatin1Char(' ') + QString::number(names.size())));
}

double PeerSession::OwedNow(double bytes, qint64 at) const
{
    return std::max(0.0, bytes - double(clock.Milliseconds() - at) * double(limits.budgetBytesPerSecond) / 1000.0);
}

double PeerSession::OwedBy(const QString& address) const
{
    const auto it = owedByAddress.constFind(address);
    return it == owedByAddress.cend() ? 0.0 : OwedNow(it->bytes, it->at);
}

double PeerSession::TakeOwed(const QString& address)
{
    const double owed = OwedBy(address);
    owedByAddress.remove(address);
    return owed;
}

void PeerSession::AddOwed(const QString& address, double bytes)
{
    if (bytes <= 0 || address.isEmpty())
        return;
    // Never more than a returning connection can pay well within its time to be let in.
    const double most = double(limits.budgetBytesPerSecond) * double(limits.admissionMs) / 2000.0;
    const qint64 now = clock.Milliseconds();
    Owed& owed = owedByAddress[address];
    owed.bytes = std::min(most, OwedNow(owed.bytes, owed.at) + bytes);
    owed.at = now;
    if (owedByAddress.size() <= limits.owedAddresses)
        return;
    // Many addresses: those paid up go, then those that owe least.
    for (auto it = owedByAddress.begin(); it != owedByAddress.end();)
        it = OwedNow(it->bytes, it->at) <= 0 ? owedByAddress.erase(it) : std::next(it);
    while (owedByAddress.size() > limits.owedAddresses) {
        auto least = owedByAddress.begin();
        for (auto it = owedByAddress.begin(); it != owedByAddress.end(); ++it)
            if (OwedNow(it->bytes, it->at) < OwedNow(least->bytes, least->at))
                least = it;
        owedByAddress.erase(least);
    }
}

// --- Kicks ------------------------------------------------------------------------

void PeerSession::ScheduleKick(int slot)
{
    if (slot < 1 || slot >= SlotCount)
        return;
    // A kick already due for this connection keeps its deadline: asking again never postpones it.
    if (kicks[size_t(slot)].due >= 0 && kicks[size_t(slot)].serial == sockets.Serial(slot))
        return;
    kicks[size_t(slot)] = { sockets.Serial(slot), clock.Milliseconds() + limits.kickDelayMs,
        tables.userTable.Cell(1, slot) };
    tables.pendingKicks[slot] = tables.userTable.Cell(1, slot);
    ArmKickTimer();
}

void PeerSession::CancelKick(int slot)
{
    if (slot < 0 || slot >= SlotCount || kicks[size_t(slot)].due < 0)
        return;
    kicks[size_t(slot)] = PendingKick {};
    tables.pendingKicks[slot].clear();
    ArmKickTimer();
}

void PeerSession::ArmKickTimer()
{
    qint64 next = -1;
    for (const PendingKick& kick : kicks)
        if (kick.due >= 0 && (next < 0 || kick.due < next))
            next = kick.due;
    window.SetTimerInterval(KickTimer, next < 0 ? 0 : int(std::max<qint64>(1, next - clock.Milliseconds())));
}

void PeerSession::RunPendingKicks()
{
    window.SetTimerInterval(KickTimer, 0);
    const qint64 now = clock.Milliseconds();
    for (int slot = 0; slot < SlotCount; ++slot) {
        PendingKick& kick = kicks[size_t(slot)];
        if (kick.due < 0 || kick.due > now + TickSlack)
            continue;
        const bool same = sockets.Serial(slot) == kick.serial && sockets.State(slot) == SlotState::Connected;
        kick = PendingKick {};
        tables.pendingKicks[slot].clear();
        if (same) {
            ClosePeers(slot);
            if (roles.Hosting())
                OpenListener();
        }
    }
    ArmKickTimer();
}

// --- Errors, budgets and deadlines ------------------------------------------------------

void PeerSession::NetError(int slot, int number, const QString& description)
{
    if (roles.Probing())
        return;
    // A member's broken connection costs that member only; the listener's or slot 0's ends the session.
    if (roles.Hosting() && slot >= 1) {
        PeerClosed(slot);
        return;
    }
    if (!roles.Hosting() && !roles.Joined())
        return;
    const QString title = Lang(156) + QLatin1Char(' ') + QString::number(number);
    window.EnableMainWindow(true);
    window.ShowMessage(number == platform::sockets::NetworkMissingError
            ? appearance::MissingModuleNotice(window, appearance::NetworkModuleName,
                  platform::netmodule::BackendModulePath())
            : description,
        title, 0);
    window.SetStatusCell(1, title);
    DisconnectAll();
}

double PeerSession::BudgetLeft(int slot) const
{
    const Connection& connection = connections[size_t(slot)];
    const double refill = (double(clock.Milliseconds()) - connection.budgetAt) * double(limits.budgetBytesPerSecond) / 1000.0;
    return std::min(double(limits.budgetBurstBytes), connection.budget + std::max(0.0, refill));
}

double PeerSession::Charge(int slot, qint64 cost, double arrival)
{
    Connection& connection = connections[size_t(slot)];
    const double rate = double(limits.budgetBytesPerSecond) / 1000.0;
    const double at = std::max(arrival, connection.budgetAt);
    connection.budget = std::min(double(limits.budgetBurstBytes), connection.budget + (at - connection.budgetAt) * rate);
    connection.budgetAt = at;
    connection.budget -= double(cost);
    return connection.budget >= 0 ? at : at - connection.budget / rate;
}

// What a member sent past its budget is handled, in order, once its budget has
// paid for it; the same gates as on arrival apply then, to the state of then.
void PeerSession::DrainDelayed(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const uint32_t serial = sockets.Serial(slot);
    const double now = double(clock.Milliseconds());
    // It appears in the lists before anything it sent that waited is handled.
    if (connection.admitted && !connection.listed)
        ListOncePaid(slot);
    bool handled = false;
    while (!connection.delayed.empty() && roles.Hosting() && connection.delayed.front().due <= now) {
        const Waiting waiting = connection.delayed.takeFirst();
        (waiting.chat ? connection.delayedChatBytes : connection.delayedOtherBytes) -= DelayedSize(waiting.bytes);
        HandleFrame(slot, waiting.bytes);
        if (!StillReading(slot, serial))
            return;
        handled = true;
    }
    // What of them was cut is told now: the member may send nothing more for a while.
    if (handled)
        TellWhatWasCut(slot);
    // Once its budget has paid for what was read, what it sent since is read, in
    // its turn; it came no earlier than now.
    if (connection.readParked && BudgetLeft(slot) >= 0 && sockets.Serial(slot) == serial) {
        connection.readParked = false;
        connection.readAt = clock.Milliseconds();
        WaitForTurn(slot, true);
    }
}

void PeerSession::ArmDrain()
{
    const double rate = double(limits.budgetBytesPerSecond) / 1000.0;
    double next = -1;
    for (const Connection& connection : connections) {
        const bool waitsForBudget = connection.readParked || (connection.admitted && !connection.listed);
        const double due = !connection.delayed.empty() ? connection.delayed.front().due
            : waitsForBudget                           ? connection.budgetAt - std::min(0.0, connection.budget) / rate
                                                       : -1.0;
        if (due >= 0 && (next < 0 || due < next))
            next = due;
    }
    if (next < 0) {
        drainTimer.stop();
        return;
    }
    const qint64 wait = std::clamp<qint64>(qint64(std::ceil(next)) - clock.Milliseconds(), 5, 250);
    if (!drainTimer.isActive() || drainTimer.remainingTime() > wait)
        drainTimer.start(int(wait));
}

// The loop was free at the beat before this one; a beat that comes late shows
// it was busy since then, and the members' bytes read now (before or after this
// beat in the same turn) may have come any time since that earlier beat.
void PeerSession::Beat()
{
    loopFreeAt = lastBeat;
    lastBeat = clock.Milliseconds();
}

void PeerSession::Sweep()
{
    const qint64 now = clock.Milliseconds();
    // Without beats the sweeps (run by the owner) say when the loop is free.
    if (!beatTimer.isActive())
        loopFreeAt = now;
    if (roles.Hosting()) {
        for (int slot = 1; slot < SlotCount; ++slot) {
            const Connection& connection = connections[size_t(slot)];
            if (sockets.State(slot) != SlotState::Connected || connection.admitted)
                continue;
            // A newcomer asked for the password has its user's time to answer.
            const bool late = connection.passwordAskedAt >= 0
                ? now - connection.passwordAskedAt >= limits.passwordAnswerMs
                : now - connection.acceptedAt >= limits.admissionMs;
            if (late)
                PeerClosed(slot);
        }
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        const Connection& connection = connections[size_t(slot)];
        if (tables.peerBusy[size_t(slot)] && connection.busySince >= 0 && now - connection.busySince >= limits.busyMs) {
            SetBusy(slot, false);
            FlushHeldMessages(slot);
        }
    }
    if (roles.Hosting()) {
        for (int slot = 1; slot < SlotCount; ++slot)
            DrainDelayed(slot);
        ArmDrain();
        SampleTaking(now);
        KeepUnsentBound();
        KeepHeldBound();
    } else {
        ReleaseHeldToHost();
    }
    if (dialStartedAt >= 0 && roles.Joined() && !roles.Probing() && now - dialStartedAt >= limits.connectWaitMs
        && sockets.State(0) != SlotState::Connected) {
        dialStartedAt = -1;
        ClosePeer(0);
        window.ShowMessage(Lang(155), Lang(156) + QStringLiteral(" 10055"), 0);
        DisconnectAll();
    }
}

} // namespace network
