// The peer message protocol: the gates every received message passes (role,
// admission, identity, budget), one handler per tag, the login and admission, the
// user and platform lists, chat catch-up, the link list and scores.
#include "network/peer_session.h"

#include "network/chat_log.h"
#include "network/field_bounds.h"
#include "network/session_texts.h"
#include "network/user_names.h"

#include <QRandomGenerator>

namespace network {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

namespace {

const QStringList HostTags { "guid", "name", "opsy", "cput", "cpus", "memi", "come", "amin", "whou", "syal",
    "syto", "busy", "imdn", "ping" };
const QStringList LoginTags { "guid", "name", "opsy", "cput", "cpus", "memi", "come", "amin", "whou" };
// "menm" answers a probe: it is taken only while scanning.
const QStringList ClientTags { "renm", "urin", "gpss", "uban", "full", "upul", "ptul", "catc", "urlc", "urla",
    "urlk", "syal", "syt2", "sybl", "ctvt", "ukck", "busy", "imdn", "nonw", "canw", "ring" };

constexpr int UserListColumns = 2;
constexpr int PlatformColumns = 6;
constexpr int ListRowCap = 256;
constexpr int CatchupRows = 50;

bool IsScoreTag(const QString& tag)
{
    return tag.startsWith(QLatin1String("bmu"));
}

// Codes 0, 30 and 31 would shift cells once the text sits in a table.
QString CleanField(QString text)
{
    text.remove(QChar(0));
    text.remove(QChar(30));
    text.remove(QChar(31));
    return text;
}

void CleanCells(core::TextTable& table)
{
    for (int row = 0; row < table.Rows(); ++row)
        for (int column = 0; column < table.Columns(); ++column)
            table.Cell(column, row) = CleanField(table.Cell(column, row));
}

// A received table with exactly columns columns and at most maxRows rows.
bool ReadTable(const QString& payload, int columns, int maxRows, core::TextTable& table)
{
    if (!core::SplitTable(QStringView(payload), table, maxRows + 1) || table.Columns() != columns
        || table.Rows() > maxRows)
        return false;
    CleanCells(table);
    return true;
}

// The names of a received list cleaned as a host cleans them, so a host that did
// not clean them shows no name that breaks a row or turns the text around it;
// a name that shows nothing leaves its row out.
void CleanNames(core::TextTable& table)
{
    for (int row = 0; row < table.Rows(); ++row) {
        QString& name = table.Cell(0, row);
        name = CleanName(name);
        if (DrawsNothing(name))
            name.clear();
    }
}

} // namespace

QString PeerSession::OwnId() const { return tables.userTable.CellOr(1, 0); }
QString PeerSession::OwnName() const { return tables.userTable.CellOr(0, 0); }
QString PeerSession::PeerId() const { return OwnId(); }

// --- Gates and dispatch -------------------------------------------------------------

bool PeerSession::Gates(int slot, const NetMessage& message)
{
    const QString& tag = message.tag;
    if (roles.Hosting()) {
        if (slot < 1)
            return false;
        const Connection& connection = connections[size_t(slot)];
        if (!HostTags.contains(tag) && !IsScoreTag(tag))
            return false;
        if (!connection.admitted && !LoginTags.contains(tag))
            return false;
        // Admission and identity are settled once per connection.
        if (connection.admitted && (tag == QLatin1String("amin") || tag == QLatin1String("guid")
                || tag == QLatin1String("whou")))
            return false;
        // The sender is the connection: a line or score must carry its own identity.
        return !((tag == QLatin1String("syal") || IsScoreTag(tag)) && message.identity != tables.userTable.Cell(1, slot));
    }
    if (roles.Joined()) {
        if (slot != 0)
            return false;
        if (roles.Probing())
            return tag == QLatin1String("menm") && !scanProbeAnswered && sockets.Serial(0) == scanProbeSerial;
        return ClientTags.contains(tag) || IsScoreTag(tag);
    }
    return false;
}

// Every message, also one that waited for its sender's budget, passes the gates
// as it is handled.
void PeerSession::HandleNetMessage(int slot, const NetMessage& received)
{
    const bool handled = Gates(slot, received);
    NetMessage message = received;
    if (handled && roles.Hosting())
        BoundReceived(slot, message);
    emit MessageReceived(slot, message.tag, handled);
    if (handled)
        DispatchFrom(slot, message);
}

void PeerSession::DispatchFrom(int slot, const NetMessage& message)
{
    const int previous = std::exchange(chargeTo, roles.Hosting() ? slot : 0);
    Dispatch(slot, message);
    chargeTo = previous;
}

// Every field a member sends is cut to its bound as it arrives, before it waits,
// is stored or passed on: nobody else ever pays for its length. Payloads nothing
// reads (a round trip's test text, run notices) are not kept at all.
void PeerSession::BoundReceived(int slot, NetMessage& message)
{
    Connection& connection = connections[size_t(slot)];
    const QString& tag = message.tag;
    if (IsScoreTag(tag)) {
        connection.fieldsCut += CutScoreCells(message.payload);
    } else if (tag == QLatin1String("ping") || tag == QLatin1String("busy") || tag == QLatin1String("imdn")
        || tag == QLatin1String("whou")) {
        message.payload = QString();
    } else if (const int length = PayloadLength(tag); length > 0 && CutField(message.payload, length)) {
        // A password that long is only wrong; the rest the member is told of.
        if (tag != QLatin1String("amin"))
            ++connection.fieldsCut;
    }
}

void PeerSession::TellWhatWasCut(int slot)
{
    Connection& connection = connections[size_t(slot)];
    if (!roles.Hosting() || slot < 1 || !connection.admitted || connection.closing)
        return;
    const auto tell = [&](int text, int count) {
        if (count > 0)
            SendNetMessage(QStringLiteral("sybl") + OwnId()
                    + SystemLine(Lang(text) + QLatin1Char(' ') + QString::number(count)),
                slot, -1);
    };
    tell(FieldsCutText, std::exchange(connection.fieldsCut, 0));
    tell(MessagesRefusedText, std::exchange(connection.refused, 0));
}

int PeerSession::WaitingMessages(int slot) const
{
    return slot >= 0 && slot < SlotCount ? int(connections[size_t(slot)].delayed.size()) : 0;
}

bool PeerSession::ReadWaitsForBudget(int slot) const
{
    return slot >= 0 && slot < SlotCount && connections[size_t(slot)].readParked;
}

qint64 PeerSession::BytesRead(int slot) const
{
    return slot >= 0 && slot < SlotCount ? connections[size_t(slot)].bytesRead : 0;
}

PeerSession::KeptBytes PeerSession::HostKeptBytes() const
{
    KeptBytes kept;
    kept.unsent = sockets.TotalUnsent();
    kept.held = heldLog.KeptBytes() + heldLog.ChatBytes();
    for (const Connection& connection : connections) {
        kept.waiting += connection.delayedChatBytes + connection.delayedOtherBytes;
        kept.receiving += connection.cutter.Pending();
    }
    return kept;
}

void PeerSession::Dispatch(int slot, const NetMessage& message)
{
    if (IsScoreTag(message.tag)) {
        HandleScore(slot, message);
        return;
    }
    if (roles.Hosting())
        HandleHostMessage(slot, message);
    else
        HandleClientMessage(slot, message);
}

// --- The host's side ------------------------------------------------------------------

void PeerSession::HandleHostMessage(int slot, const NetMessage& message)
{
    const QString& tag = message.tag;
    const QString payload = CleanField(message.payload);
    if (LoginTags.contains(tag) && tag != QLatin1String("amin") && tag != QLatin1String("whou")) {
        HandleLoginField(slot, { tag, message.identity, payload });
    } else if (tag == QLatin1String("amin")) {
        Admit(slot, payload);
    } else if (tag == QLatin1String("whou")) {
        SendNetMessage(QStringLiteral("menm") + OwnId() + values.HostedServerName, slot, -1);
        // The answer still leaves: closing keeps the queued bytes going.
        ClosePeers(slot);
        OpenListener();
    } else if (tag == QLatin1String("syal") || tag == QLatin1String("syto")) {
        HandleReceivedChat(slot, { tag, message.identity, payload });
    } else if (tag == QLatin1String("busy")) {
        SetBusy(slot, true);
    } else if (tag == QLatin1String("imdn")) {
        SetBusy(slot, false);
        FlushHeldMessages(slot);
    } else if (tag == QLatin1String("ping")) {
        SendNetMessage(QStringLiteral("ring") + OwnId(), slot, -1);
    }
}

void PeerSession::HandleLoginField(int slot, const NetMessage& message)
{
    const QString& tag = message.tag;
    const QString& payload = message.payload;
    Connection& connection = connections[size_t(slot)];
    if (tag == QLatin1String("guid")) {
        const int holder = SlotFromPeerId(payload);
        if (connection.guidSeen || !core::IsPeerIdShaped(payload) || (holder >= 0 && holder != slot)) {
            PeerClosed(slot);
            return;
        }
        connection.guidSeen = true;
        tables.userTable.Cell(1, slot) = payload;
        return;
    }
    if (tag == QLatin1String("name")) {
        HandleNameAsked(slot, payload);
        return;
    }
    static const QStringList fields { "", "opsy", "cput", "cpus", "memi", "come" };
    const int field = int(fields.indexOf(tag));
    if (field > 0)
        tables.hardwareTable.Cell(field, slot) = payload;
}

// Names are unique in a session, compared by their keys as the lists are
// searched, so no two users look alike. A member that asks for a name someone
// else holds, or one that shows nothing, keeps the one it has; a newcomer gets a
// free one made from what it asked for. Either way it is told.
void PeerSession::HandleNameAsked(int slot, const QString& payload)
{
    Connection& connection = connections[size_t(slot)];
    QString& name = tables.userTable.Cell(0, slot);
    const QString asked = CleanName(payload);
    const bool shown = !DrawsNothing(asked);
    if (shown && NameFree(asked, slot)) {
        connection.renames = 0;
        connection.nameNotice = 0;
        name = asked;
        tables.hardwareTable.Cell(0, slot) = asked;
        if (connection.admitted) {
            SendUserLists();
            // The lists a rename sends go to everyone: the member that renamed
            // pays for them from its budget, so renaming is no cheap way to make
            // the host write.
            connection.budget -= double(owedLists.size());
        }
        return;
    }
    // A member that keeps asking for names that are taken is closed in the end.
    if (++connection.renames > limits.renameTries) {
        if (!connection.admitted)
            SendOn(slot, QStringLiteral("sybl") + OwnId() + SystemLine(Lang(NameStillTakenText)));
        DropMember(slot, NameStillTakenText);
        return;
    }
    if (name.isEmpty()) {
        name = FreeNameFrom(asked, slot);
        tables.hardwareTable.Cell(0, slot) = name;
        connection.nameNotice = shown ? NameMadeText : BlankNameMadeText;
    } else {
        connection.nameNotice = shown ? NameKeptText : BlankNameKeptText;
    }
    // A newcomer hears it once it is in; a member at once, with the list that
    // shows the name it goes on with.
    if (connection.admitted)
        TellName(slot);
}

void PeerSession::TellName(int slot)
{
    Connection& connection = connections[size_t(slot)];
    const int text = std::exchange(connection.nameNotice, 0);
    if (text == 0)
        return;
    const QString name = tables.userTable.Cell(0, slot);
    SendNetMessage(QStringLiteral("sybl") + OwnId() + SystemLine(Lang(text) + QLatin1Char(' ') + ShownName(name)), slot, -1);
    if (text == NameKeptText || text == BlankNameKeptText)
        SendNetMessage(QStringLiteral("upul") + OwnId() + core::JoinTable(tables.userList), slot, -1);
}

void PeerSession::Admit(int slot, const QString& answer)
{
    Connection& connection = connections[size_t(slot)];
    if (!connection.guidSeen) {
        PeerClosed(slot);
        return;
    }
    if (sessionPassword != answer.trimmed().toLower()) {
        // The login's own empty answer asks for the password; every answer that
        // carries one counts, the login's included.
        if ((connection.passwordAsked || !answer.isEmpty()) && ++connection.passwordTries >= limits.passwordTries) {
            PeerClosed(slot);
            return;
        }
        connection.passwordAsked = true;
        connection.passwordAskedAt = clock.Milliseconds();
        SendNetMessage(QStringLiteral("gpss") + OwnId(), slot, -1);
        OpenListener();
        return;
    }
    if (IsBanned(slot)) {
        SendNetMessage(QStringLiteral("uban") + OwnId(), slot, -1);
        ScheduleKick(slot);
        return;
    }
    connection.admitted = true;
    ++admittedCount;
    SendNetMessage(QStringLiteral("urin") + OwnId(), slot, -1);
    OpenListener();
    // The lists its arrival sends everyone are its own to pay for, at the size
    // they went at last: it cannot come and go on the host's account.
    connection.budget -= double(owedLists.size());
    ListOncePaid(slot);
    SendChatCatchup(slot);
    SendLinkList(slot);
    TellName(slot);
}

void PeerSession::HandleReceivedChat(int slot, const NetMessage& message)
{
    const QString& text = message.payload; // cut to its bound as it came
    if (RunChatCommand(text, slot) != 0)
        return;
    const QString senderId = tables.userTable.Cell(1, slot);
    if (message.tag == QLatin1String("syal")) {
        AddChatLine(NameFromId(senderId), text);
        SendNetMessage(QStringLiteral("syal") + senderId + text, -1, slot);
        return;
    }
    // A private line: to the hosting user, or passed on to the recipient's slot.
    const QString& recipient = message.identity;
    if (recipient == OwnId()) {
        AddLine(tables.userTable.Cell(0, slot) + QStringLiteral("\u00BB"), text, false);
        return;
    }
    const int target = SlotFromPeerId(recipient);
    if (target > 0 && connections[size_t(target)].admitted)
        SendNetMessage(QStringLiteral("syt2") + senderId + text, target, -1);
    else
        SendNetMessage(QStringLiteral("sybl") + OwnId() + SystemLine(Lang(NotDeliveredText)), slot, -1);
}

// --- The member's side --------------------------------------------------------------

void PeerSession::HandleClientMessage(int slot, const NetMessage& message)
{
    (void)slot;
    const QString& tag = message.tag;
    if (tag == QLatin1String("menm")) {
        FoundServer(CleanField(message.payload));
    } else if (tag == QLatin1String("renm")) {
        // The digit must survive the name's bound, or the name would come back unchanged.
        QString name = OwnName();
        CutField(name, NameLength - 1);
        name += QString::number(QRandomGenerator::global()->bounded(1, 10));
        tables.userTable.Cell(0, 0) = name;
        // Part of the login: it goes ahead of any line still held.
        SendOn(0, BoundMessageText(QStringLiteral("name") + OwnId() + name));
    } else if (tag == QLatin1String("urin")) {
        memberAdmitted = true;
        window.SetStatusCell(1, Lang(150));
        window.ConnectionsChanged();
        window.ShowPage(0);
        RefreshCommandStates();
        ReleaseHeldToHost();
    } else if (tag == QLatin1String("gpss")) {
        PasswordAsked();
    } else if (tag == QLatin1String("full")) {
        // The host had no place left: its connection ends with this word.
        if (memberAdmitted)
            return;
        DropSession();
        window.ShowMessage(Lang(SessionFullText), Lang(NotLetInTitle), 0);
    } else if (tag == QLatin1String("uban")) {
        DisconnectAll();
        window.ShowMessage(Lang(273), Lang(260), 0);
        window.SetStatusCell(1, Lang(260));
    } else if (tag == QLatin1String("upul") || tag == QLatin1String("ptul")) {
        const bool users = tag == QLatin1String("upul");
        core::TextTable table;
        if (!ReadTable(message.payload, users ? UserListColumns : PlatformColumns, ListRowCap, table))
            return;
        CleanNames(table);
        (users ? tables.userList : tables.platformList) = table;
        if (users)
            TakeListedName();
        window.ShowUserLists(tables.userList, tables.platformList);
    } else if (tag == QLatin1String("catc")) {
        core::TextTable table;
        if (!ReadTable(message.payload, 2, CatchupRows, table))
            return;
        for (int row = 0; row < table.Rows(); ++row) {
            CutField(table.Cell(1, row), ChatLineLength);
            // A speaker is a name; the system's own lines (speaker " ") are not copied.
            QString& speaker = table.Cell(0, row);
            if (speaker != QLatin1String(" ")) {
                speaker = CleanName(speaker);
                if (DrawsNothing(speaker))
                    speaker = Lang(0);
            }
        }
        tables.scratchTable = table;
        AddChatLines(table);
    } else if (tag == QLatin1String("urlc")) {
        tables.linkList.Reset(2, 1);
        window.BeginSharedLinks();
    } else if (tag == QLatin1String("urla")) {
        window.AddSharedLink(CleanField(message.payload));
    } else if (tag == QLatin1String("urlk")) {
        window.CheckSharedLinks();
    } else if (tag == QLatin1String("syal")) {
        QString text = CleanField(message.payload);
        CutField(text, ChatLineLength);
        if (RunChatCommand(text, 0) == 0)
            AddChatLine(NameFromId(message.identity), text);
    } else if (tag == QLatin1String("syt2")) {
        QString text = CleanField(message.payload);
        CutField(text, ChatLineLength);
        AddLine(NameFromId(message.identity) + QStringLiteral("\u00BB"), text, false);
    } else if (tag == QLatin1String("sybl")) {
        QString text = CleanField(message.payload);
        CutField(text, ChatLineLength);
        AddChatLine(QStringLiteral(" "), text);
    } else if (tag == QLatin1String("ctvt")) {
        AddChatLine(QStringLiteral(" "), SystemLine(Lang(261)));
    } else if (tag == QLatin1String("ukck")) {
        DropSession();
        AddChatLine(QStringLiteral(" "), SystemLine(Lang(268)));
    } else if (tag == QLatin1String("busy")) {
        SetBusy(0, true);
    } else if (tag == QLatin1String("imdn")) {
        SetBusy(0, false);
        FlushHeldMessages(0);
    } else if (tag == QLatin1String("nonw")) {
        tables.hostBenchmarking = true;
    } else if (tag == QLatin1String("canw")) {
        tables.hostBenchmarking = false;
    } else if (tag == QLatin1String("ring")) {
        pingPending = false;
    }
}

// The host keeps names unique: this installation goes by the name the host lists
// for it, also where a name it asked for was taken.
void PeerSession::TakeListedName()
{
    const QString id = OwnId();
    for (int row = 0; row < tables.userList.Rows(); ++row) {
        QString listed = tables.userList.Cell(1, row) == id ? tables.userList.Cell(0, row) : QString();
        // A name that shows nothing would make this user's own lines read as system lines.
        if (!DrawsNothing(listed)) {
            CutField(listed, NameLength);
            tables.userTable.Cell(0, 0) = listed;
            return;
        }
    }
}

void PeerSession::PasswordAsked()
{
    // One prompt at a time: a second request while it is open changes nothing.
    if (promptOpen)
        return;
    promptOpen = true;
    promptSerial = ++nextPromptSerial;
    promptConnection = sockets.Serial(0);
    // On a member, slot 0's count is of the answers it sent, and the time is when this prompt opened.
    Connection& host = connections[0];
    host.passwordAskedAt = clock.Milliseconds();
    const QString note = host.passwordTries > 0
        ? Lang(WrongPasswordText) + QLatin1Char(' ')
            + QString::number(std::max(0, limits.passwordTries - host.passwordTries)) + QLatin1Char('.')
        : QString();
    window.PromptForPassword(promptSerial, note);
    RefreshCommandStates();
}

void PeerSession::AnswerPasswordPrompt(int serial, const std::optional<QString>& answer)
{
    if (!promptOpen || serial != promptSerial)
        return;
    promptOpen = false;
    if (!roles.Joined() || sockets.Serial(0) != promptConnection || sockets.State(0) != SlotState::Connected)
        return;
    if (!answer) {
        DisconnectAll();
        return;
    }
    ++connections[0].passwordTries;
    connections[0].passwordAskedAt = -1;
    // Part of the login: it goes ahead of any line still held.
    SendOn(0, BoundMessageText(QStringLiteral("amin") + OwnId() + *answer));
}

void PeerSession::FoundServer(const QString& name)
{
    scanProbeAnswered = true;
    core::TextTable& found = tables.foundServers;
    if (found.Columns() != 4)
        found.Reset(4, 1);
    core::AddRow(found);
    const int row = found.LastRow();
    found.Cell(0, row) = name;
    found.Cell(1, row) = Lang(151);
    found.Cell(2, row) = scanPrefix + QString::number(scanHost);
    found.Cell(3, row) = QString::number(values.ConnectPort);
    int count = 0;
    for (int r = 0; r < found.Rows(); ++r)
        if (!found.Cell(0, r).isEmpty())
            ++count;
    window.SetStatusCell(1, Lang(152) + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') + Lang(153));
    window.ShowFoundServers(found);
}

// --- Login, lists, catch-up, links ----------------------------------------------------

void PeerSession::SendLogin()
{
    if (roles.Probing()) {
        scanProbeSerial = sockets.Serial(0);
        scanProbeAnswered = false;
        SendOn(0, QStringLiteral("whou") + OwnId());
        return;
    }
    if (!roles.Joined())
        return;
    window.SetStatusCell(1, Lang(239));
    // The login goes first, ahead of lines typed while the connection opened.
    const QString id = OwnId();
    SendOn(0, QStringLiteral("guid") + id + id);
    SendOn(0, BoundMessageText(QStringLiteral("name") + id + OwnName()));
    static const QStringList fields { "opsy", "cput", "cpus", "memi", "come" };
    for (int field = 1; field <= 5; ++field)
        SendOn(0, BoundMessageText(fields[field - 1] + id + tables.hardwareTable.CellOr(field, 0)));
    SendOn(0, QStringLiteral("amin") + id);
}

// The hosting user's name is cleaned as the members' are and is unique too: a
// new one (from the user details dialog) that a member holds, or one that shows
// nothing, is not taken; the user keeps the name listed so far, or, with none
// listed yet, is given a free one, and is told.
void PeerSession::KeepOwnNameUnique()
{
    QString& name = tables.userTable.Cell(0, 0);
    const bool named = !name.isEmpty();
    if (const QString clean = CleanName(name); clean != name) {
        name = clean;
        tables.hardwareTable.Cell(0, 0) = clean;
    }
    const bool shown = !DrawsNothing(name);
    int notice = 0;
    if (!ownListedName.isEmpty() && name != ownListedName && (!shown || !NameFree(name, 0))) {
        name = ownListedName;
        notice = shown ? NameKeptText : BlankNameKeptText;
    } else if (!shown && named) {
        // A hosting user with no name at all is not listed.
        name = FreeNameFrom(name, 0);
        notice = BlankNameMadeText;
    }
    if (notice != 0) {
        tables.hardwareTable.Cell(0, 0) = name;
        AddLine(QStringLiteral(" "), SystemLine(Lang(notice) + QLatin1Char(' ') + ShownName(name)), false);
    }
    ownListedName = name;
}

void PeerSession::SendUserLists()
{
    BuildUserLists();
    listsDue = false;
    if (!roles.Hosting())
        return;
    SendLists(QStringLiteral("upul") + OwnId() + core::JoinTable(tables.userList),
        QStringLiteral("ptul") + OwnId() + core::JoinTable(tables.platformList));
}

void PeerSession::BuildUserLists()
{
    if (roles.Hosting())
        KeepOwnNameUnique();
    tables.userList.Reset(UserListColumns, 1);
    tables.platformList.Reset(PlatformColumns, 1);
    const bool hosting = roles.Hosting();
    // Each platform field is cut to the bound of the message it came in.
    static const std::array<int, PlatformColumns> platformBounds = [] {
        static const QStringList tags { "name", "opsy", "cput", "cpus", "memi", "come" };
        std::array<int, PlatformColumns> bounds {};
        for (int field = 0; field < PlatformColumns; ++field)
            bounds[size_t(field)] = PayloadLength(tags[field]);
        return bounds;
    }();
    for (int row = 0; row < tables.userTable.Rows() && row < SlotCount; ++row) {
        // Newcomers appear once admitted and paid for.
        if (row > 0 && (!hosting || !connections[size_t(row)].listed))
            continue;
        if (!tables.userTable.Cell(0, row).isEmpty()) {
            core::AddRow(tables.userList);
            const int last = tables.userList.LastRow();
            tables.userList.Cell(0, last) = tables.userTable.Cell(0, row);
            tables.userList.Cell(1, last) = tables.userTable.Cell(1, row);
            // The members' own rows came cut to their bounds; this one is cut as it is sent.
            CutField(tables.userList.Cell(0, last), NameLength);
        }
        if (!tables.hardwareTable.CellOr(0, row).isEmpty()) {
            core::AddRow(tables.platformList);
            const int last = tables.platformList.LastRow();
            for (int field = 0; field < PlatformColumns; ++field) {
                tables.platformList.Cell(field, last) = tables.hardwareTable.CellOr(field, row);
                CutField(tables.platformList.Cell(field, last), platformBounds[size_t(field)]);
            }
        }
    }
    window.ShowUserLists(tables.userList, tables.platformList);
}

void PeerSession::ListOncePaid(int slot)
{
    Connection& connection = connections[size_t(slot)];
    if (!roles.Hosting() || !connection.admitted || connection.listed)
        return;
    if (BudgetLeft(slot) < 0) {
        ArmDrain();
        return;
    }
    connection.listed = true;
    ListsChanged();
}

void PeerSession::SendChatCatchup(int slot)
{
    if (!settings.chatCatchup)
        return;
    // Only what every member could read: a private line stays with its two ends.
    const core::TextTable& chat = tables.chatTable;
    std::vector<int> shared;
    for (int row = 0; row < chat.Rows() && int(shared.size()) < CatchupRows; ++row)
        if (row >= int(everyoneRows.size()) || everyoneRows[size_t(row)])
            shared.push_back(row);
    core::TextTable rows(2, std::max<int>(1, int(shared.size())));
    for (int i = 0; i < int(shared.size()); ++i) {
        rows.Cell(0, i) = chat.CellOr(0, shared[size_t(i)]);
        rows.Cell(1, i) = chat.CellOr(1, shared[size_t(i)]);
    }
    SendNetMessage(QStringLiteral("catc") + OwnId() + core::JoinTableCapped(rows), slot, -1);
}

void PeerSession::SendLinkList(int slot)
{
    if (!roles.Hosting())
        return;
    const QString id = OwnId();
    SendNetMessage(QStringLiteral("urlc") + id, slot, -1);
    const int rows = std::max(tables.linkList.Rows(), 1);
    for (int row = 0; row < rows; ++row)
        SendNetMessage(QStringLiteral("urla") + id + tables.linkList.CellOr(0, row), slot, -1);
    SendNetMessage(QStringLiteral("urlk") + id, slot, -1);
}

// --- Scores -----------------------------------------------------------------------

void PeerSession::HandleScore(int slot, const NetMessage& message)
{
    if (message.tag.size() != TagLength)
        return;
    const int test = message.tag.at(3).unicode() - 'a';
    if (test < 0 || test >= core::ScoreTests)
        return;
    QString payload = message.payload;
    core::TextList fields;
    core::SplitList(payload, fields, core::ScoreFields);
    if (fields.size() < core::ScoreFields)
        return;
    fields = fields.mid(0, core::ScoreFields);
    for (QString& field : fields)
        field = CleanField(field);
    if (roles.Hosting()) {
        // The row is the sender's, whatever name it carries.
        fields[0] = tables.userTable.Cell(0, slot);
        SendNetMessage(message.tag + message.identity + core::JoinList(fields), -1, slot);
    }
    tables.resultRow = fields;
    if (tables.scoreTable.Groups() != core::ScoreTests || tables.scoreTable.Columns() < core::ScoreFields
        || tables.scoreTable.Rows() < 1)
        return;
    core::ShiftHistory(tables.scoreTable, test);
    for (int field = 0; field < core::ScoreFields; ++field)
        tables.scoreTable.Cell(test, field, 0) = fields[field];
    window.ScoreReceived(test);
}

} // namespace network
