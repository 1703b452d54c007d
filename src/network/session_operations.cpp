// Moving between session roles: the offline session, hosting, joining, the LAN
// scan and its steps, leaving; and this machine's addresses.
#include "network/peer_session.h"

#include "network/chat_log.h"
#include "network/server_directory.h"
#include "network/session_texts.h"
#include "platform/netif/ip_address.h"

namespace network {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

namespace {

// The search-source and region tag that stands for the local network; a country tag equal to it
// makes hosting LAN-only even with the internet box checked.
const QString LanTag = QStringLiteral("lan");
// Probes run over host numbers 1 through this value on the local prefix, since the first step
// moves scanHost from 0 to 1.
constexpr int ScanLastHost = 254;

} // namespace

// HostServer refuses internet hosting when no dial-up address is found here, and the LAN scan and
// search need the LAN address it fills in.
void PeerSession::FindLocalAddresses()
{
    values.OwnHostName = addresses.HostName();
    const LocalAddresses found = ClassifyLocalAddresses(addresses.Table(), addresses.FallbackAddress());
    values.LanAddress = found.lanAddress;
    values.DialUpAddress = found.dialUpAddress;
}

void PeerSession::SessionTablesReset()
{
    // The document name and password go too: what the session holds from now on
    // is not the file that was open, so a save asks where to write it.
    core::ResetSharedTables(tables, core::SessionReset);
    window.ShowSharedLinks();
    // With no name listed so far, the next list build has no earlier name to fall back to and
    // takes the user's name as it stands.
    ownListedName.clear();
}

// SetRole calls this on every real role change, and DropSession calls it again for the case where
// the role stayed the same. An interval of 0 stops the vote timer.
void PeerSession::ClearVote()
{
    voteCommand.clear();
    voteTargetSlot = -1;
    voteTargetSerial = 0;
    voteIsBan = false;
    std::fill(tables.voteTally.begin(), tables.voteTally.end(), int16_t(0));
    window.SetTimerInterval(VoteTimer, 0);
}

void PeerSession::SetRole(void (SessionRoles::*move)())
{
    // The role is compared before and after the move: a move that leaves it unchanged does not
    // clear the vote, emit RoleChanged or touch the beat timer.
    const SessionRole before = roles.Role();
    (roles.*move)();
    if (roles.Role() == before)
        return;
    // Members' messages are charged by when they came only on a host: an idle
    // program wakes for no beat.
    if (roles.Hosting() && limits.sweepIntervalMs > 0 && limits.beatIntervalMs > 0) {
        if (!beatTimer.isActive()) {
            // Both marks start at the same moment, so the first beat measures from when hosting
            // began and not from an older value.
            lastBeat = loopFreeAt = clock.Milliseconds();
            beatTimer.start();
        }
    } else
        beatTimer.stop();
    ClearVote();
    emit RoleChanged();
    RefreshCommandStates();
}

// The commands follow the role once the move that changed it is complete.
void PeerSession::RefreshCommandStates()
{
    // Several calls in one event-loop pass queue a single update, which runs after the current
    // handler returns and the role has settled.
    if (refreshQueued)
        return;
    refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued = false;
            window.UpdateCommandStates();
        },
        Qt::QueuedConnection);
}

std::optional<quint16> PeerSession::PortFromText(const QString& text, bool allowZero) const
{
    bool ok = false;
    // The text is read as a number and then truncated, so " 8080 " gives 8080 and "80.9" gives 80,
    // while "-1" and "65536" are refused. "0.4" becomes port 0, which passes only when allowZero
    // is set.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 0 || value > 65535)
        return std::nullopt;
    const int port = int(value);
    if (port == 0 && !allowZero)
        return std::nullopt;
    return quint16(port);
}

void PeerSession::RefusePort()
{
    window.ShowMessage(Lang(155), Lang(156) + QStringLiteral(" 10055"), 0);
}

void PeerSession::RefuseHostPort(const QString& portText)
{
    const QString port = portText.trimmed();
    // Empty port text gets the missing-port text; otherwise the refused text is followed by the
    // trimmed port, so "99999" shows the refused text, a space and 99999.
    const QString text
        = port.isEmpty() ? Lang(HostPortMissingText) : Lang(HostPortRefusedText) + QLatin1Char(' ') + port;
    window.ShowMessage(text, Lang(156) + QStringLiteral(" 10055"), 0);
}

// --- The offline session ------------------------------------------------------------

void PeerSession::ResetSession()
{
    EnsureTablesSized();
    // EndScanState does anything only while the role is still probing, so it must run before
    // SetRole; otherwise the scan timer would keep running and the main window would stay
    // disabled.
    EndScanState();
    window.DescribeOwnSystem();
    SetRole(&SessionRoles::OpenOffline);
    values.ConnectFlag = false;
    window.UnlistServer();
    SessionTablesReset();
    SendUserLists();
    ClosePeers(-1);
    sockets.StopListening();
    ResetChatLog(0);
}

// --- Hosting ------------------------------------------------------------------------

bool PeerSession::HostServer()
{
    EnsureTablesSized();
    const SessionFields fields = window.Fields();
    window.DescribeOwnSystem();
    FindLocalAddresses();
    window.UnlistServer();
    // All checks that can refuse come before any role or table changes, so a refused attempt
    // leaves the current session in place.
    const bool internet = fields.countryTag != LanTag && fields.internetServer;
    if (internet && values.DialUpAddress.isEmpty()) {
        window.ShowMessage(Lang(165), Lang(166), 0);
        return false;
    }
    // Port 0 gets through only when allowSystemPort is set. ReadHostSettings parses the same text
    // again, so the same rule holds there.
    if (!PortFromText(fields.hostPort, allowSystemPort)) {
        RefuseHostPort(fields.hostPort);
        return false;
    }
    EndScanState();
    SetRole(&SessionRoles::StartHosting);
    values.ScanWait = false;
    SessionTablesReset();
    window.HideFrame(20);
    EmptyHeld();
    ReadHostSettings(fields);
    // A listener that fails to open gets the same message as a bad port, and DisconnectAll undoes
    // the hosting role that was already set.
    if (!OpenListener()) {
        RefuseHostPort(fields.hostPort);
        DisconnectAll();
        return false;
    }
    // The server goes into the directory only after its listener is open.
    if (internet)
        window.ListServerPublicly();
    window.SetStatusCell(0, Lang(167));
    SendUserLists();
    ResetChatLog(0);
    return true;
}

void PeerSession::ReadHostSettings(const SessionFields& fields)
{
    values.HostedServerName = CleanServerName(fields.serverName);
    values.ConnectPort = PortFromText(fields.hostPort, allowSystemPort).value_or(DefaultSessionPort);
    // Admit trims and lower-cases the answer in the same way, so the password ignores case and
    // surrounding blanks.
    sessionPassword = fields.password.trimmed().toLower();
    values.ConnectFlag = fields.internetServer;
    values.DedicatedServer = fields.dedicatedServer;
    ClosePeers(-1);
    // A new port (or a new session on the same one) starts from a fresh listener.
    sockets.StopListening();
}

// --- Joining ------------------------------------------------------------------------

std::optional<PeerSession::JoinTarget> PeerSession::ChooseServer(int source, const SessionFields& fields)
{
    JoinTarget target;
    QString portText;
    // Source -1 is the typed host, 0 the scanned or directory list, 1 the public list file, and
    // any other value the last connect target. A bad row returns nothing without a message; only a
    // bad port shows one.
    if (source == -1) {
        target.host = fields.joinHost.trimmed();
        portText = fields.joinPort;
        target.internet = fields.joinInternet;
        target.label = target.host + Lang(11);
    } else if (source == 0) {
        const core::TextTable& found = tables.foundServers;
        const int row = fields.foundServerIndex;
        if (row < 0 || row >= found.Rows() || found.CellOr(2, row).isEmpty())
            return std::nullopt;
        target.host = found.CellOr(2, row);
        // The found-servers table keeps the address in column 2 and the port in column 3. The
        // public table below has them the other way round.
        portText = found.CellOr(3, row);
        target.internet = fields.searchSourceTag != LanTag;
        target.label = found.CellOr(0, row);
    } else if (source == 1) {
        const core::TextTable& servers = tables.publicServers;
        const int row = fields.publicServerIndex;
        if (row < 0 || row >= servers.Rows() || servers.CellOr(3, row).isEmpty())
            return std::nullopt;
        target.host = servers.CellOr(3, row);
        portText = servers.CellOr(2, row);
        target.internet = true;
        target.label = servers.CellOr(0, row);
    } else {
        target.host = values.ConnectHost;
        target.port = values.ConnectPort;
        target.internet = values.ConnectFlag;
        // SetConnectTarget stores 0 for an out-of-range port, so a stored target with port 0 is
        // refused here.
        if (target.port == 0) {
            RefusePort();
            return std::nullopt;
        }
        return target;
    }
    const std::optional<quint16> port = PortFromText(portText, false);
    if (!port) {
        RefusePort();
        return std::nullopt;
    }
    target.port = *port;
    return target;
}

bool PeerSession::InternetMember() const
{
    if (!Joined() || Probing())
        return false;
    if (values.ConnectFlag)
        return true;
    // A name is not looked up here: only an address known to be local makes a LAN session.
    const std::optional<platform::netif::IpAddress> address = platform::netif::ParseIpAddress(values.ConnectHost);
    // A value that does not parse as an address, such as a host name, counts as internet. Only a
    // parsed non-public address makes a LAN session.
    return !address || !platform::netif::IsNonPublicAddress(*address);
}

void PeerSession::SetConnectTarget(const QString& host, int port, bool internet)
{
    values.ConnectHost = host;
    values.ConnectPort = port >= 1 && port <= 65535 ? quint16(port) : 0;
    values.ConnectFlag = internet;
}

void PeerSession::JoinServer(int source)
{
    const SessionFields fields = window.Fields();
    // The target is chosen before any state changes, so a missing selection or bad port leaves the
    // current session untouched.
    const std::optional<JoinTarget> target = ChooseServer(source, fields);
    if (!target)
        return;
    EnsureTablesSized();
    window.DescribeOwnSystem();
    EndScanState();
    SetRole(&SessionRoles::StartJoining);
    values.ScanWait = false;
    window.UnlistServer();
    window.HideFrame(20);
    SessionTablesReset();
    EmptyHeld();
    memberAdmitted = false;
    // The member's release budget starts full at the burst size, measured from now.
    releaseBudget = limits.releaseBurst;
    releaseAt = clock.Milliseconds();
    ResetChatLog(0);
    // A session this machine hosted ends before it joins another.
    ClosePeers(-1);
    sockets.StopListening();

    window.SetStatusCell(1, Lang(169));
    values.ConnectHost = target->host;
    values.ConnectPort = target->port;
    values.ConnectFlag = target->internet;
    // A later LAN scan also probes this port when it differs from the default one.
    lastSessionPort = target->port;
    // Source -2 reconnects to the stored target and does not add it to the recent servers again.
    if (!target->label.isEmpty() && source != -2)
        window.RememberServer(target->label, target->host, target->port, target->internet);
    // The hosting password does not carry over: the host asks for one with its own message, and
    // the answer is sent from the prompt.
    sessionPassword.clear();
    OpenServerConnection();
}

void PeerSession::OpenServerConnection()
{
    // The dial time is recorded before Connect, on slot 0, the member's connection to the host.
    dialStartedAt = clock.Milliseconds();
    sockets.Connect(0, values.ConnectHost, values.ConnectPort);
}

// --- Searching and the LAN scan ---------------------------------------------------------

void PeerSession::SearchServers()
{
    const SessionFields fields = window.Fields();
    FindLocalAddresses();
    // Any source other than the LAN loads the directory list, with the search controls disabled
    // while it loads.
    if (fields.searchSourceTag != LanTag) {
        window.EnableSearchControls(0, false);
        window.LoadServerList(0);
        return;
    }
    if (values.LanAddress.isEmpty()) {
        window.ShowMessage(Lang(249), Lang(156) + QStringLiteral(" 100003"), 0);
        return;
    }
    // An open session ends only after the user agrees; answering no leaves everything as it was.
    if (roles.SessionOpen() && !window.AskYesNo(Lang(168), Lang(166)))
        return;
    EnsureTablesSized();
    window.UnlistServer();
    DisconnectAll();
    window.EnableSearchControls(0, false);
    values.ScanWait = true;
    EmptyHeld();
    StartLanSearch();
}

void PeerSession::StartLanSearch()
{
    window.SetStatusCell(1, Lang(170));
    SetRole(&SessionRoles::StartScanning);
    scanAnswerWait = false;
    values.ConnectFlag = false;
    ScanLanForServers();
}

void PeerSession::ScanLanForServers()
{
    FindLocalAddresses();
    scanHost = 0;
    // Hosts on the usual port are found whatever was typed in the join form; a
    // session on another port is found again on that port.
    scanPorts = { defaultScanPort, lastSessionPort };
    // When lastSessionPort is 0 or equal to the default, only scanPorts[0] is probed; otherwise
    // each host is probed on both ports.
    scanPortCount = lastSessionPort != 0 && lastSessionPort != defaultScanPort ? 2 : 1;
    // Starting at the count makes the first step wrap the index to 0 and move scanHost to 1, so
    // the first probe is prefix plus "1" on the default port.
    scanPortIndex = scanPortCount;
    scanPrefix = values.LanAddress;
    tables.foundServers.Reset(4, 1);
    window.ShowFoundServers(tables.foundServers); // the last search's servers go
    window.EnableMainWindow(false);
    const int dot = int(scanPrefix.lastIndexOf(QLatin1Char('.')));
    scanPrefix = dot >= 0 ? scanPrefix.left(dot + 1) : QString();
    LanScanStep();
}

void PeerSession::LanScanStep()
{
    if (!roles.Probing()) {
        window.SetTimerInterval(ScanStepTimer, 0);
        return;
    }
    // A connected host that has not answered gets exactly one extra interval; on the step after
    // that, the scan moves on whether or not it answered.
    if (scanAnswerWait) {
        scanAnswerWait = false;
    } else if (sockets.State(0) == SlotState::Connected && !scanProbeAnswered) {
        // A host that took the probe gets one more interval to answer.
        scanAnswerWait = true;
        return;
    }
    window.SetTimerInterval(ScanStepTimer, 0);
    ClosePeer(0);
    // Ports change fastest: with two ports the order is host 1 on the first port, host 1 on the
    // second, then host 2 on the first, and so on.
    if (++scanPortIndex >= scanPortCount) {
        scanPortIndex = 0;
        ++scanHost;
    }
    if (scanHost > ScanLastHost || scanPrefix.isEmpty()) {
        EndLanScan();
        return;
    }
    const SessionFields fields = window.Fields();
    values.ConnectHost = scanPrefix + QString::number(scanHost);
    values.ConnectPort = scanPorts[size_t(scanPortIndex)];
    OpenServerConnection();
    // The timer is re-armed only while the role is still probing after the dial, with an interval
    // of at least 1 even when the field holds 0 or less.
    if (roles.Probing())
        window.SetTimerInterval(ScanStepTimer, std::max(1, fields.scanInterval));
}

void PeerSession::EndScanState()
{
    // This only stops the scan's timer and re-enables the window; the role change is left to the
    // caller.
    if (!roles.Probing())
        return;
    window.SetTimerInterval(ScanStepTimer, 0);
    window.EnableMainWindow(true);
}

void PeerSession::EndLanScan()
{
    window.SetTimerInterval(ScanStepTimer, 0);
    ClosePeer(0);
    SetRole(&SessionRoles::EndScan);
    // When row 0 has no name, a two-column table with the none-found text is shown, and
    // foundServers itself is not changed.
    if (!tables.foundServers.CellOr(0, 0).isEmpty()) {
        window.ShowFoundServers(tables.foundServers);
    } else {
        tables.scratchTable.Reset(2, 1);
        tables.scratchTable.Cell(0, 0) = Lang(159);
        window.ShowFoundServers(tables.scratchTable);
    }
    window.UpdateListButtons();
    window.EnableSearchControls(0, true);
    window.EnableMainWindow(true);
    window.SetStatusCell(1, Lang(160));
}

// --- Leaving ------------------------------------------------------------------------

void PeerSession::DisconnectAll()
{
    EndScanState();
    window.UnlistServer();
    DropSession();
    SetRole(&SessionRoles::Disconnect);
    SessionTablesReset();
    // The command states are updated here at once, besides the queued refresh that SetRole
    // requests.
    window.ShowPage(5);
    window.UpdateCommandStates();
}

void PeerSession::DropSession()
{
    EndScanState();
    // Drop runs before the window goes idle and the peers are closed. The status text then tells
    // the user the session has ended.
    SetRole(&SessionRoles::Drop);
    window.SetRunStateIdle();
    window.HideFrame(9);
    ClosePeers(-1);
    sockets.StopListening();
    window.SetStatusCell(1, Lang(39));
    ClearVote();
}

} // namespace network
