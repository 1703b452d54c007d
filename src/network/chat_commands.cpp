// Chat: the transcript operations, the Send button, chat commands, votes, bans and
// the lookups by name and identity.
#include "network/peer_session.h"

#include "core/settings.h"
#include "core/text_helpers.h"
#include "network/chat_command_words.h"
#include "network/chat_log.h"
#include "network/field_bounds.h"
#include "network/session_texts.h"
#include "network/user_names.h"

namespace network {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

// --- The transcript -----------------------------------------------------------------

namespace {

// Gathers the line limit, the bad-word list and filter switch, and the file-chat record that every
// transcript append needs.
ChatLogRules Rules(const core::Settings& settings, core::SharedTables& tables)
{
    return ChatLogRules { core::ChatLinesFromText(settings.maxChatLines), &tables.badWordList,
        settings.badWordFilter, &tables.fileChat };
}

} // namespace

void PeerSession::AddChatLine(const QString& speaker, const QString& text)
{
    AddLine(speaker, text, true);
}

// everyoneRows holds one flag per chat-table row and must stay in step with it. When the lengths
// differ, every flag is rebuilt as true. Local-only notices pass false.
void PeerSession::AddLine(const QString& speaker, const QString& text, bool everyone)
{
    core::TextTable& chat = tables.chatTable;
    const ChatLogRules rules = Rules(settings, tables);
    if (everyoneRows.size() != size_t(std::max(chat.Rows(), 0)))
        everyoneRows.assign(size_t(std::max(chat.Rows(), 0)), true);
    // A full log moves every line after the banner up one place; the marks move with them.
    const bool shifts = chat.Columns() >= 2 && chat.LastRow() > rules.maxLines && everyoneRows.size() > 3;
    AppendChatLine(chat, speaker, text, rules);
    if (shifts) {
        everyoneRows.erase(everyoneRows.begin() + 3);
        everyoneRows.push_back(everyone);
    } else {
        // Otherwise a row was added, or the last row was overwritten, so only the last flag is
        // set.
        everyoneRows.resize(size_t(chat.Rows()), true);
        everyoneRows[size_t(chat.LastRow())] = everyone;
    }
    window.ShowChat(chat);
}

void PeerSession::AddChatLines(const core::TextTable& rows)
{
    // Lines whose speaker is a single blank are skipped by the append, and the new rows are only
    // padded with true.
    AppendChatLines(tables.chatTable, rows, Rules(settings, tables));
    // Lines from elsewhere (a catch-up, a results file) count as read by everyone.
    everyoneRows.resize(size_t(std::max(tables.chatTable.Rows(), 0)), true);
    window.ShowChat(tables.chatTable);
}

void PeerSession::ResetChatLog(int kind)
{
    // Only kind 0 resets. It rebuilds the three banner rows, empties the score table to 0 rows and
    // marks every row as true.
    if (kind != 0)
        return;
    core::ResizeScoreTable(tables, 0, settings.maxScoreLines);
    ResetChatTable(tables.chatTable, ProductLine(versionText, Lang(253)), QStringLiteral(" "), Rules(settings, tables));
    everyoneRows.assign(size_t(tables.chatTable.Rows()), true);
    window.ShowChat(tables.chatTable);
}

// --- Send ---------------------------------------------------------------------------

void PeerSession::SendChat(const QString& text, bool privateMode, int selectedUserRow)
{
    ChatTarget target;
    // Column 1 of the user list is the id and column 0 the name. An out-of-range row leaves the
    // target empty, so a private line goes nowhere.
    if (selectedUserRow >= 0 && selectedUserRow < tables.userList.Rows()) {
        target.id = tables.userList.Cell(1, selectedUserRow);
        target.name = tables.userList.Cell(0, selectedUserRow);
    }
    SendChat(text, privateMode, target);
}

void PeerSession::SendChat(const QString& text, bool privateMode, const ChatTarget& target)
{
    if (text.isEmpty())
        return;
    const QString id = OwnId();
    const QString& selectedId = target.id;
    const auto notToSelf = [this] { AddLine(QStringLiteral(" "), SystemLine(Lang(272)), false); };
    const auto recipientLeft = [this, &target] {
        AddLine(QStringLiteral(" "), SystemLine(ShownName(target.name) + QLatin1Char(' ') + Lang(RecipientLeftText)), false);
    };
    // Offline, RunChatCommand returns -1 for any line starting with "/", so such lines are
    // swallowed. Other lines are only shown locally.
    if (roles.OfflineSession()) {
        if (RunChatCommand(text, 0) == 0)
            AddChatLine(OwnName(), text);
        return;
    }
    // A joined peer runs no command itself, because RunChatCommand returns -1 whenever it is
    // joined. A public line is shown only if it is not a command and is sent to the host either
    // way. A private command goes out as a public "syal" message so the host can act on it.
    if (roles.Joined() && !roles.Probing()) {
        const auto toHost = [this](const QString& message) {
            if (!Route(message, -1, -1))
                AddLine(QStringLiteral(" "), SystemLine(Lang(LineNotKeptText)), false);
        };
        if (!privateMode) {
            if (RunChatCommand(text, 0) == 0)
                AddChatLine(OwnName(), text);
            toHost(QStringLiteral("syal") + id + text);
            return;
        }
        if (RunChatCommand(text, 0) != 0) {
            toHost(QStringLiteral("syal") + id + text);
            return;
        }
        // Private with nobody chosen goes nowhere.
        if (selectedId.isEmpty())
            return;
        if (selectedId == id) {
            notToSelf();
            return;
        }
        // Only membership by id counts; the last-known name is used just for the notice.
        bool listed = false;
        for (int row = 0; row < tables.userList.Rows(); ++row)
            listed = listed || tables.userList.Cell(1, row) == selectedId;
        if (!listed) {
            recipientLeft();
            return;
        }
        toHost(QStringLiteral("syto") + selectedId + text);
        return;
    }
    if (roles.Hosting()) {
        // The hosting user's commands run with requester slot 0 and act directly. Nothing about
        // them is sent.
        if (RunChatCommand(text, 0) != 0)
            return;
        if (!privateMode) {
            AddChatLine(OwnName(), text);
            SendNetMessage(QStringLiteral("syal") + id + text, -1, -1);
            return;
        }
        if (selectedId.isEmpty())
            return;
        if (selectedId == id) {
            notToSelf();
            return;
        }
        const int slot = SlotFromPeerId(selectedId);
        // Only an admitted connection in a slot above 0 receives the private line. An id with no
        // slot gives -1 and shows the "left" notice.
        if (slot > 0 && connections[size_t(slot)].admitted)
            SendNetMessage(QStringLiteral("syt2") + id + text, slot, -1);
        else
            recipientLeft();
    }
}

// --- Commands -----------------------------------------------------------------------

int PeerSession::RunChatCommand(const QString& text, int requesterSlot)
{
    // Returns 0 only for lines not starting with "/". Every "/" line returns -1, even an unknown
    // word, and only the hosting side acts. Example: "/Kick  Bob " gives the word "kick" and the
    // argument "Bob".
    const QString line = text.trimmed();
    if (!line.startsWith(QLatin1Char('/')))
        return 0;
    if (roles.Joined() || roles.OfflineSession() || !roles.Hosting())
        return -1;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString word = (blank < 0 ? line.mid(1) : line.mid(1, blank - 1)).toLower();
    const QString argument = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    auto is = [&](int number) {
        // The command words are language texts compared in lower case. An empty text never
        // matches.
        const QString command = Lang(number).toLower();
        return !command.isEmpty() && word == command;
    };

    if (is(AddLinkWord)) {
        if (argument.isEmpty())
            return -1;
        // Slot 0 is the hosting user, who acts at once. Anyone else only starts a vote.
        if (requesterSlot != 0)
            StartVote(line, word, -1, requesterSlot, argument);
        else
            window.AddLinkFromChat(argument);
        return -1;
    }
    if (is(RemoveLinkWord)) {
        if (argument.isEmpty())
            return -1;
        const QString needle = argument.toLower();
        // A remote request starts a vote only if some address contains the text, compared in lower
        // case. The hosting user removes every match.
        if (requesterSlot != 0) {
            for (int row = 0; row < tables.linkList.Rows(); ++row) {
                const QString address = tables.linkList.Cell(0, row);
                if (!address.isEmpty() && address.toLower().contains(needle)) {
                    StartVote(line, word, -1, requesterSlot, argument);
                    break;
                }
            }
            return -1;
        }
        int row = 0;
        while (row < tables.linkList.Rows()) {
            const QString address = tables.linkList.Cell(0, row);
            if (address.isEmpty() || !address.toLower().contains(needle)) {
                ++row;
                continue;
            }
            // After a removal, the same row index is checked again, because the next row has moved
            // into it. If the table did not change, the row is skipped so the loop cannot repeat
            // forever.
            const int rowsBefore = tables.linkList.Rows();
            window.RemoveSharedLink(row);
            // The row that moved into the freed place is looked at next.
            if (tables.linkList.Rows() == rowsBefore && tables.linkList.CellOr(0, row) == address)
                ++row;
        }
        return -1;
    }
    if (is(VoteYesWord) || is(VoteNoWord)) {
        // A vote counts only while one is open and from a slot in range. A later vote replaces an
        // earlier one: 1 means yes, 2 means no.
        if (voteCommand.isEmpty() || requesterSlot < 0 || requesterSlot >= SlotCount)
            return -1;
        tables.voteTally[size_t(requesterSlot)] = is(VoteYesWord) ? 1 : 2;
        SendNotice(requesterSlot);
        return -1;
    }
    if (is(KickWord) || is(BanWord)) {
        const int target = argument.isEmpty() ? -1 : SlotFromName(argument);
        if (target < 0)
            return -1;
        // Slot 0, the hosting user, cannot be kicked; the requester is told so.
        if (target == 0) {
            SendNetMessage(QStringLiteral("sybl") + OwnId() + SystemLine(Lang(269)), requesterSlot, -1);
            return -1;
        }
        if (requesterSlot != 0)
            StartVote(line, word, target, requesterSlot, argument);
        else
            KickSlot(target, is(BanWord));
        return -1;
    }
    return -1;
}

void PeerSession::KickSlot(int slot, bool ban)
{
    // The ban is recorded before the kick, while the slot's id and address are still present.
    if (ban)
        AddToBanList(slot);
    SendNetMessage(QStringLiteral("ukck") + OwnId(), slot, -1);
    ScheduleKick(slot);
}

// --- Votes --------------------------------------------------------------------------

void PeerSession::StartVote(const QString& command, const QString& word, int targetSlot, int requesterSlot,
    const QString& argument)
{
    // Only one vote runs at a time; a second request is answered with "ctvt".
    if (!voteCommand.isEmpty()) {
        SendNetMessage(QStringLiteral("ctvt") + OwnId(), requesterSlot, -1);
        return;
    }
    std::fill(tables.voteTally.begin(), tables.voteTally.end(), int16_t(0));
    // The tally is cleared and the requester counts as yes. The target's serial is kept so EndVote
    // can recognise the same connection.
    tables.voteTally[size_t(requesterSlot)] = 1;
    voteCommand = command;
    voteTargetSlot = targetSlot;
    voteTargetSerial = targetSlot > 0 ? sockets.Serial(targetSlot) : 0;
    voteIsBan = word == Lang(BanWord).toLower();
    // The argument is shown as typed, but as a name is: it may be one.
    const QString notice = SystemLine(ShownName(tables.userTable.Cell(0, requesterSlot)) + QLatin1Char(' ')
        + Lang(262) + QLatin1Char(' ') + core::ProperCase(word) + QLatin1Char(' ') + ShownName(argument));
    AddChatLine(QStringLiteral(" "), notice);
    SendNetMessage(QStringLiteral("sybl") + OwnId() + notice, -1, -1);
    // When the vote timer fires, WindowTimers calls EndVote.
    window.SetTimerInterval(VoteTimer, int(limits.voteMs));
}

void PeerSession::EndVote()
{
    // The timer is stopped first, so a vote ended early does not end again later.
    window.SetTimerInterval(VoteTimer, 0);
    if (voteCommand.isEmpty())
        return;
    // The users are the hosting user and the admitted members.
    int yes = 0;
    int no = 0;
    int none = 0;
    int electorate = 0;
    int yesOfElectorate = 0;
    // Only slot 0 and admitted slots with a non-empty id vote. The target is counted in the
    // announced totals but not in the electorate. Example: five users including the target gives
    // an electorate of 4; 2 yes fails and 3 yes passes.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slot > 0 && !connections[size_t(slot)].admitted)
            continue;
        if (tables.userTable.Cell(1, slot).isEmpty())
            continue;
        const int vote = tables.voteTally[size_t(slot)];
        yes += vote == 1;
        no += vote == 2;
        none += vote == 0;
        if (slot != voteTargetSlot) {
            ++electorate;
            yesOfElectorate += vote == 1;
        }
    }
    const QString notice = SystemLine(Lang(263) + QLatin1Char(' ') + QString::number(yes) + QLatin1Char(' ')
        + Lang(264) + QLatin1Char(' ') + QString::number(no) + QLatin1Char(' ') + Lang(265) + QLatin1Char(' ')
        + QString::number(none) + QLatin1Char(' ') + Lang(266));
    AddChatLine(QStringLiteral(" "), notice);
    SendNetMessage(QStringLiteral("sybl") + OwnId() + notice, -1, -1);

    // The state is copied before ClearVote, so the kick or command that follows sees no open vote.
    const QString command = voteCommand;
    const int target = voteTargetSlot;
    const uint32_t targetSerial = voteTargetSerial;
    const bool ban = voteIsBan;
    ClearVote();
    // A majority of the users other than the target; a tie does not pass.
    if (2 * yesOfElectorate <= electorate)
        return;
    if (target > 0) {
        // The vote was about one connection: a newcomer who took the name meanwhile is not meant.
        if (sockets.Serial(target) == targetSerial && sockets.State(target) == SlotState::Connected
            && connections[size_t(target)].admitted)
            KickSlot(target, ban);
        return;
    }
    // A vote with no target reruns the command as slot 0, which acts directly instead of starting
    // another vote.
    RunChatCommand(command, 0);
}

void PeerSession::SendNotice(int slot)
{
    const QString notice = SystemLine(Lang(267));
    // Slot 0 is the local user, so the notice is only added locally.
    if (slot == 0)
        AddLine(QStringLiteral(" "), notice, false);
    else
        SendNetMessage(QStringLiteral("sybl") + OwnId() + notice, slot, -1);
}

// --- Bans ---------------------------------------------------------------------------

void PeerSession::AddToBanList(int slot)
{
    // The id goes into both the set and the ban-list text. An empty id or address is not stored,
    // so an empty address never matches.
    const QString id = tables.userTable.Cell(1, slot);
    if (!id.isEmpty()) {
        bannedIds.insert(id);
        tables.banList += id;
    }
    const QString address = connections[size_t(slot)].address;
    if (!address.isEmpty())
        bannedAddresses.insert(address);
}

bool PeerSession::IsBanned(int slot) const
{
    const QString id = tables.userTable.Cell(1, slot);
    return (!id.isEmpty() && bannedIds.contains(id)) || bannedAddresses.contains(connections[size_t(slot)].address);
}

// --- Lookups ------------------------------------------------------------------------

QString PeerSession::NameFromId(const QString& peerId) const
{
    // The last row with this id and a non-empty name wins; otherwise the language default is
    // returned.
    QString name = Lang(0);
    // A row without a name is not shown, and a line is never said by nobody.
    for (int row = 0; row < tables.userList.Rows(); ++row)
        if (tables.userList.Cell(1, row) == peerId && !tables.userList.Cell(0, row).isEmpty())
            name = tables.userList.Cell(0, row);
    return name;
}

// Each name as the lists show it (the hosting user's is cut as it is sent), and
// its key, worked out again only when the name changed.
const NameKey& PeerSession::RowNameKey(int row) const
{
    // The name is cut to NameLength before keying. The cached key is recomputed only when the cut
    // name differs from the one stored.
    QString held = tables.userTable.Cell(0, row);
    CutField(held, NameLength);
    KeptNameKey& kept = rowNameKeys[size_t(row)];
    if (kept.name != held) {
        kept.key = KeyOfName(held);
        kept.name = held;
    }
    return kept.key;
}

// The slot's own row is skipped, so keeping one's own name counts as free.
bool PeerSession::NameFree(const QString& name, int slot) const
{
    // A name that shows nothing would read as the speaker of system lines.
    const NameKey wanted = KeyOfName(name);
    if (wanted.folded.isEmpty() && wanted.shaped.isEmpty())
        return false;
    for (int row = 0; row < tables.userTable.Rows() && row < SlotCount; ++row)
        if (row != slot && RowNameKey(row).SameAs(wanted))
            return false;
    return true;
}

QString PeerSession::FreeNameFrom(const QString& asked, int slot) const
{
    // The numbers start at 2, and the base is cut so that base and suffix fit NameLength.
    const QString base = DrawsNothing(asked) ? QString() : CleanName(asked);
    // Fewer names are held than numbers are tried, so one of them is free.
    for (int number = 2;; ++number) {
        const QString suffix = QString::number(number);
        QString name = base;
        CutField(name, NameLength - int(suffix.size()));
        name += suffix;
        if (NameFree(name, slot))
            return name;
    }
}

// Users are named by their keys, so every user can be named whatever its name
// holds, and a look-alike of a name names its holder. Two names that are not the
// same are told apart by their letters folded first, then as they stand.
int PeerSession::SlotFromName(const QString& name) const
{
    // A match on the folded key beats a match on the shaped key. Within each kind, the last
    // matching row wins.
    const NameKey wanted = KeyOfName(name);
    if (wanted.folded.isEmpty() && wanted.shaped.isEmpty())
        return -1;
    int folded = -1;
    int shaped = -1;
    for (int row = 0; row < tables.userTable.Rows() && row < SlotCount; ++row) {
        // Only the users the session shows can be named.
        if (row > 0 && !connections[size_t(row)].admitted)
            continue;
        const NameKey& held = RowNameKey(row);
        if (!held.folded.isEmpty() && held.folded == wanted.folded)
            folded = row;
        else if (!held.shaped.isEmpty() && held.shaped == wanted.shaped)
            shaped = row;
    }
    return folded >= 0 ? folded : shaped;
}

int PeerSession::SlotFromPeerId(const QString& peerId) const
{
    // The last row with this id wins. Admission is not checked here.
    if (peerId.isEmpty())
        return -1;
    int found = -1;
    for (int row = 0; row < tables.userTable.Rows(); ++row)
        if (tables.userTable.Cell(1, row) == peerId)
            found = row;
    return found;
}

} // namespace network
