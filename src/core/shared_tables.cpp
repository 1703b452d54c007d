// Resets of the shared tables, the score-history size and PeerId generation.
#include "core/shared_tables.h"

#include "core/settings.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// The chat log keeps this many banner rows at its top; DocumentChat looks only within them for the
// rows whose speaker is a single space.
constexpr int ChatBannerRows = 3;

// Gives size empty texts; a size of 0 or less gives an empty list.
TextList BlankList(int size)
{
    TextList list;
    for (int i = 0; i < size; ++i)
        list.append(QString());
    return list;
}

} // namespace

void ResetSharedTables(SharedTables& tables, int kind, int socketCount)
{
    // At least one entry, so peerBusy is never empty even when the count given is 0 or negative.
    socketCount = std::max(socketCount, 1);
    // Only kind 0 clears the long-lived tables; SessionReset (-1) and any other value skip
    // straight to the per-session lists below.
    if (kind == FullReset) {
        // Two columns (name, PeerId) and one empty row per slot, so row 0 has no PeerId until
        // EnsurePeerId gives it one.
        tables.userTable.Reset(2, SessionSlots);
        tables.pendingKicks = BlankList(SessionSlots);
        // Sized 24 x 6 x 100 but holding no cells: a test's rows take memory only once a result is
        // written.
        tables.scoreTable.Reset(ScoreTests, ScoreFields, StartScoreRows);
        tables.hardwareTable.Reset(6, SessionSlots);
        tables.chatTable.Reset(2, 1);
        tables.fileChat = FileChatLines();
        tables.peerBusy.assign(size_t(socketCount), false);
        tables.voteTally.assign(SessionSlots, 0);
        tables.foundServers.Reset(4, 1);
        tables.publicServers.Reset(6, 1);
        tables.badWordList = BlankList(1);
        tables.banList.clear();
    }
    // Each per-session list restarts as a single empty row, which AddRow fills before it appends.
    tables.userList.Reset(2, 1);
    tables.platformList.Reset(6, 1);
    tables.linkList.Reset(2, 1);
    tables.scratchTable.Reset(2, 1);
    tables.resultRow = BlankList(ScoreFields);
    tables.hostBenchmarking = false;
    tables.documentPassword.clear();
    tables.documentFileName.clear();
    tables.documentStamp = FileStamp();
}

TextTable DocumentChat(const TextTable& chat, const FileChatLines& fileChat)
{
    const int earlier = fileChat.Earlier();
    // Nothing has left the log, or the log lacks a text column, so the log already is the
    // document's chat.
    if (earlier <= 0 || chat.Columns() < 2)
        return chat;
    // Before the file's lines still shown; when none is, after the banner, as
    // every older line has left the log as well.
    int at = 0;
    if (fileChat.shown > 0) {
        // Clamped so that a stale first cannot point past the log.
        at = std::clamp(fileChat.first, 0, chat.Rows());
    } else {
        // Stops at the first row whose speaker is not a single space, and looks at no more than
        // the three banner rows.
        while (at < std::min(chat.Rows(), ChatBannerRows) && chat.Cell(0, at) == QLatin1String(" "))
            ++at;
    }
    // Room for exactly every log row plus the earlier file rows; copy advances into, so the three
    // loops fill the table in order. For example, 5 file lines with shown 2 and first 10 give log
    // rows 0-9, then file rows 0-2, then log rows 10 onwards.
    TextTable whole(2, chat.Rows() + earlier);
    int into = 0;
    auto copy = [&whole, &into](const TextTable& from, int row) {
        whole.Cell(0, into) = from.Cell(0, row);
        whole.Cell(1, into) = from.Cell(1, row);
        ++into;
    };
    for (int row = 0; row < at; ++row)
        copy(chat, row);
    for (int row = 0; row < earlier; ++row)
        copy(fileChat.rows, row);
    for (int row = at; row < chat.Rows(); ++row)
        copy(chat, row);
    return whole;
}

void RebuildUserLists(SharedTables& tables)
{
    // Both lists restart as one empty row. Each name copied is non-empty, so AddRow fills that row
    // first and then appends one row per further name; with no names the single empty row stays.
    tables.userList.Reset(2, 1);
    for (int row = 0; row < tables.userTable.Rows(); ++row) {
        if (tables.userTable.Cell(0, row).isEmpty())
            continue;
        AddRow(tables.userList);
        tables.userList.Cell(0, tables.userList.LastRow()) = tables.userTable.Cell(0, row);
        // CellOr gives the empty text when the source table lacks that column.
        tables.userList.Cell(1, tables.userList.LastRow()) = tables.userTable.CellOr(1, row);
    }
    tables.platformList.Reset(6, 1);
    for (int row = 0; row < tables.hardwareTable.Rows(); ++row) {
        if (tables.hardwareTable.Cell(0, row).isEmpty())
            continue;
        AddRow(tables.platformList);
        for (int field = 0; field < 6; ++field)
            tables.platformList.Cell(field, tables.platformList.LastRow()) = tables.hardwareTable.CellOr(field, row);
    }
}

void ResizeScoreTable(SharedTables& tables, int keep, const QString& maxScoreLinesText)
{
    const int rows = ScoreRowsFromText(maxScoreLinesText);
    // Row 0 is the newest, so ResizeRows, which cuts from the end, keeps the newest results. For
    // example, 100 rows and "40" drop rows 40-99 of every test.
    if (keep == -1 && tables.scoreTable.IsSized())
        tables.scoreTable.ResizeRows(rows);
    else
        tables.scoreTable.Reset(ScoreTests, ScoreFields, rows);
}

QString NewPeerId(RandomSource& random)
{
    QString id;
    id.reserve(PeerIdLength);
    for (int i = 0; i < PeerIdLength; ++i) {
        // Two draws per character: the first picks digit or letter, the second picks which one.
        const bool digit = random.NextUnit() >= 0.5;
        // A source that strays to 1.0 or beyond (or gives NaN) must still give a character in range.
        const double draw = random.NextUnit();
        // The clamp keeps pick below 1, so int(9 * pick) is at most 8 and int(25 * pick) at most
        // 24. For example, pick 0.5 gives '0' + 4 + 1 = '5', or 'A' + 12 = 'M'.
        const double pick = std::isnan(draw) ? 0.0 : std::clamp(draw, 0.0, std::nextafter(1.0, 0.0));
        if (digit)
            id.append(QChar('0' + int(9 * pick) + 1));
        else
            id.append(QChar('A' + int(25 * pick)));
    }
    return id;
}

bool IsPeerIdShaped(const QString& id)
{
    // The same set of characters NewPeerId draws from: ten characters, each 1-9 or A-Y.
    return id.size() == PeerIdLength && std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= QChar('1') && c <= QChar('9')) || (c >= QChar('A') && c <= QChar('Y'));
    });
}

void EnsurePeerId(SharedTables& tables, RandomSource& random)
{
    // An unsized table has no row 0 to hold the id.
    if (!tables.userTable.IsSized())
        return;
    QString& id = tables.userTable.Cell(1, 0);
    // Only the length is checked, so a ten-character id made of any characters stays as it is.
    if (id.size() != PeerIdLength)
        id = NewPeerId(random);
}

} // namespace core
