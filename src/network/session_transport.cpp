// The session's transport: routing and holding messages, the listener, accepting,
// cutting received data, closing slots, kicks, socket errors and the deadlines.
#include "network/peer_session.h"

#include "network/chat_log.h"
#include "network/session_texts.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>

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
        [this](int slot, qint64) { ReceiveNetData(slot); });
    connect(&sockets, &platform::sockets::SocketArray::SendComplete, this, &PeerSession::FlushHeldMessages);
    connect(&sockets, &platform::sockets::SocketArray::Closed, this, &PeerSession::PeerClosed);
    connect(&sockets, &platform::sockets::SocketArray::Error, this, &PeerSession::NetError);
    // A failed listener ends the session as an error on the host's own slot does.
    connect(&sockets, &platform::sockets::SocketArray::ListenerError, this,
        [this](int number, const QString& description) { NetError(0, number, description); });

    releaseTimer.setSingleShot(true);
    connect(&releaseTimer, &QTimer::timeout, this, &PeerSession::ReleaseHeldToHost);
    drainTimer.setSingleShot(true);
    connect(&drainTimer, &QTimer::timeout, this, [this] {
        for (int slot = 1; slot < SlotCount; ++slot)
            DrainDelayed(slot);
        ArmDrain();
    });
    releaseBudget = limits.releaseBurst;

    if (limits.sweepIntervalMs > 0) {
        connect(&sweepTimer, &QTimer::timeout, this, &PeerSession::Sweep);
        sweepTimer.start(limits.sweepIntervalMs);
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
    Route(text, target, excluded);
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
            if (tables.peerBusy[size_t(target)] && !text.startsWith(QLatin1String("ring")))
                return HoldMessage(text, excluded, target);
            SendOn(target, text);
            return true;
        }
        // Encoded once: a list sent to 255 members is the same bytes 255 times.
        QByteArray bytes;
        for (int slot = 1; slot < SlotCount; ++slot) {
            if (slot == excluded || !connections[size_t(slot)].admitted
                || sockets.State(slot) != SlotState::Connected)
                continue;
            if (tables.peerBusy[size_t(slot)]) {
                HoldMessage(text, excluded, slot);
                continue;
            }
            if (bytes.isEmpty())
                bytes = EncodeNetMessage(text);
            SendBytesOn(slot, bytes);
        }
        return true;
    }
    // A probe speaks only its own question, sent by the login.
    if (!roles.Joined() || roles.Probing())
        return false;
    // Lines still held go first: a new one waits behind them.
    const bool heldBefore = std::any_of(held.begin(), held.end(), [](const HeldMessage& m) { return m.target == 0; });
    if (sockets.State(0) == SlotState::Connected && !tables.peerBusy[0] && !heldBefore) {
        SendOn(0, text);
        return true;
    }
    return HoldMessage(text, excluded, 0);
}

void PeerSession::SendOn(int slot, const QString& text)
{
    SendBytesOn(slot, EncodeNetMessage(text));
}

void PeerSession::SendBytesOn(int slot, const QByteArray& bytes)
{
    if (sockets.SendData(slot, bytes))
        return;
    if (sockets.State(slot) != SlotState::Connected)
        return;
    // The peer does not read what it is sent: it goes, after the current work.
    const uint32_t serial = sockets.Serial(slot);
    QMetaObject::invokeMethod(
        this,
        [this, slot, serial] {
            if (sockets.Serial(slot) == serial && sockets.State(slot) == SlotState::Connected)
                PeerClosed(slot);
        },
        Qt::QueuedConnection);
}

bool PeerSession::HoldMessage(const QString& text, int excluded, int target)
{
    if (target < 0 || target >= SlotCount)
        return false;
    Connection& connection = connections[size_t(target)];
    if (connection.heldCount >= limits.heldPerSlot) {
        if (target == 0)
            return false; // a member's own lines beyond the bound are refused; the caller says so
        const uint32_t serial = sockets.Serial(target);
        QMetaObject::invokeMethod(
            this,
            [this, target, serial] {
                if (sockets.Serial(target) == serial && sockets.State(target) == SlotState::Connected)
                    PeerClosed(target);
            },
            Qt::QueuedConnection);
        return false;
    }
    ++connection.heldCount;
    held.push_back({ text, excluded, target });
    return true;
}

void PeerSession::FlushHeldMessages(int slot)
{
    if (held.empty() || slot < 0 || slot >= SlotCount || tables.peerBusy[size_t(slot)])
        return;
    if (slot == 0 && !roles.Hosting()) {
        ReleaseHeldToHost();
        return;
    }
    std::vector<HeldMessage> due;
    auto keep = std::stable_partition(held.begin(), held.end(), [slot](const HeldMessage& m) {
        return m.target != slot;
    });
    due.assign(keep, held.end());
    held.erase(keep, held.end());
    connections[size_t(slot)].heldCount = 0;
    for (const HeldMessage& message : due)
        Route(message.text, message.target, message.excluded);
}

// A member's held lines go to its host no faster than the host's budget takes
// them, so none is dropped there; the rest follow as the pace allows.
void PeerSession::ReleaseHeldToHost()
{
    releaseTimer.stop();
    if (!roles.Joined() || roles.Probing() || sockets.State(0) != SlotState::Connected || tables.peerBusy[0])
        return;
    const qint64 now = clock.Milliseconds();
    releaseBudget = std::min(limits.releaseBurst,
        releaseBudget + double(now - releaseAt) * limits.releasePerSecond / 1000.0);
    releaseAt = now;
    Connection& connection = connections[0];
    while (!held.empty() && releaseBudget >= 1.0) {
        const HeldMessage message = held.front();
        held.erase(held.begin());
        connection.heldCount = std::max(0, connection.heldCount - 1);
        releaseBudget -= 1.0;
        SendOn(0, message.text);
        if (sockets.State(0) != SlotState::Connected)
            return;
    }
    if (!held.empty())
        releaseTimer.start(int(std::ceil(1000.0 / std::max(1.0, limits.releasePerSecond))));
}

void PeerSession::PurgeHeld(int slot)
{
    held.erase(std::remove_if(held.begin(), held.end(), [slot](const HeldMessage& m) { return m.target == slot; }),
        held.end());
    connections[size_t(slot)].heldCount = 0;
}

void PeerSession::SetBusy(int slot, bool busy)
{
    tables.peerBusy[size_t(slot)] = busy;
    connections[size_t(slot)].busySince = busy ? clock.Milliseconds() : -1;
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
    connection.budget = limits.messageBurst;
    connection.budgetAt = connection.acceptedAt;
    connection.address = sockets.PeerAddress(slot);
    tables.peerBusy[size_t(slot)] = false;
    // Listen again at once, so a newcomer that never logs in cannot shut others out.
    OpenListener();
}

// --- Receiving --------------------------------------------------------------------

void PeerSession::ReceiveNetData(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const uint32_t serial = sockets.Serial(slot);
    const std::vector<QString> messages = connection.cutter.Append(sockets.ReadAll(slot));
    // What waited for the budget goes before what just came.
    if (roles.Hosting() && slot >= 1 && !connection.delayed.empty()) {
        DrainDelayed(slot);
        ArmDrain();
    }
    for (const QString& text : messages) {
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
    if (connection.cutter.Overflowed() && sockets.Serial(slot) == serial && sockets.State(slot) == SlotState::Connected)
        PeerClosed(slot);
}

// --- Closing ----------------------------------------------------------------------

void PeerSession::PeerClosed(int slot)
{
    if (roles.Hosting() && slot >= 1) {
        const QString name = tables.userTable.Cell(0, slot);
        if (connections[size_t(slot)].admitted && !name.isEmpty())
            AddChatLine(QStringLiteral(" "), SystemLine(name + QLatin1Char(' ') + Lang(158)));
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
    for (const HeldMessage& message : held)
        if (message.target == 0
            && (message.text.startsWith(QLatin1String("syal")) || message.text.startsWith(QLatin1String("syto"))))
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
        for (int s = 0; s < SlotCount; ++s)
            ClosePeer(s);
    } else if (slot >= 0 && slot < SlotCount) {
        ClosePeer(slot);
    }
    window.ConnectionsChanged();
    SendUserLists();
}

void PeerSession::ClosePeer(int slot)
{
    sockets.Close(slot);
    Connection& connection = connections[size_t(slot)];
    const bool wasBusy = tables.peerBusy[size_t(slot)];
    connection.cutter.Clear();
    connection.admitted = false;
    connection.guidSeen = false;
    connection.passwordTries = 0;
    connection.passwordAskedAt = -1;
    connection.busySince = -1;
    connection.delayed = {}; // its memory too, not only its messages
    PurgeHeld(slot);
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
    window.ShowMessage(description, title, 0);
    window.SetStatusCell(1, title);
    DisconnectAll();
}

bool PeerSession::TakeBudget(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const qint64 now = clock.Milliseconds();
    connection.budget = std::min(limits.messageBurst,
        connection.budget + double(now - connection.budgetAt) * limits.messagesPerSecond / 1000.0);
    connection.budgetAt = now;
    if (connection.budget < 1.0)
        return false;
    connection.budget -= 1.0;
    return true;
}

// What an admitted member sent past its budget is handled, in order, as the
// budget refills.
void PeerSession::DrainDelayed(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const uint32_t serial = sockets.Serial(slot);
    while (!connection.delayed.empty() && roles.Hosting() && TakeBudget(slot)) {
        const NetMessage message = connection.delayed.front();
        connection.delayed.pop_front();
        emit MessageReceived(slot, message.tag, true);
        Dispatch(slot, message);
        if (sockets.Serial(slot) != serial || sockets.State(slot) != SlotState::Connected)
            return;
    }
}

void PeerSession::ArmDrain()
{
    for (const Connection& connection : connections)
        if (!connection.delayed.empty()) {
            if (!drainTimer.isActive())
                drainTimer.start(int(std::ceil(1000.0 / std::max(1.0, limits.messagesPerSecond))));
            return;
        }
    drainTimer.stop();
}

void PeerSession::Sweep()
{
    const qint64 now = clock.Milliseconds();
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
