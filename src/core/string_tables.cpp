// String tables, their grow/shift/sort operations and TableText.
#include "core/string_tables.h"

#include "core/text_helpers.h"

#include <algorithm>

namespace core {

namespace {
// Ends every joined cell; the splitters look for it to find where a cell ends.
const QChar Nul = QChar(0);
}

QString TextTable::CellOr(int column, int row) const
{
    // Both indices are checked, so a table with fewer columns than asked yields empty text rather
    // than a read past a row.
    if (column < 0 || row < 0 || column >= columnCount || row >= Rows())
        return QString();
    return Cell(column, row);
}

void TextTable::Reset(int columns, int rows)
{
    // Negative sizes become 0; a table with no columns reports no rows whatever its cells hold.
    columnCount = std::max(columns, 0);
    cells.assign(size_t(columnCount) * size_t(std::max(rows, 0)), QString());
}

void TextTable::ResizeRows(int rows)
{
    // Growing appends empty rows and shrinking drops the last rows; rows are row-major, so the
    // kept cells do not move.
    cells.resize(size_t(columnCount) * size_t(std::max(rows, 0)));
}

void TextTable::SwapRows(int a, int b)
{
    for (int c = 0; c < columnCount; ++c)
        std::swap(Cell(c, a), Cell(c, b));
}

void TextTable::EraseRows(int first, int count)
{
    // Both values are clamped, so an overlong range erases only the tail. For example, with 10
    // rows, first 8 and count 5 remove rows 8 and 9.
    first = std::clamp(first, 0, Rows());
    count = std::clamp(count, 0, Rows() - first);
    const auto begin = cells.begin() + ptrdiff_t(first) * columnCount;
    cells.erase(begin, begin + ptrdiff_t(count) * columnCount);
}

TextTable3D::Group::Group(const Group& other)
{
    // Reserving first makes the copy keep the source's spare room for all rows; a plain vector
    // copy does not promise that room.
    cells.reserve(other.cells.capacity());
    cells.assign(other.cells.begin(), other.cells.end());
}

TextTable3D::Group& TextTable3D::Group::operator=(const Group& other)
{
    if (this != &other) {
        // The cells are reallocated only when this group has less room than the source, so the
        // copy keeps at least as much room.
        if (cells.capacity() < other.cells.capacity()) {
            cells.clear();
            cells.reserve(other.cells.capacity());
        }
        cells.assign(other.cells.begin(), other.cells.end());
    }
    return *this;
}

int TextTable3D::HeldRows(int group) const
{
    if (group < 0 || size_t(group) >= groups.size() || columnCount <= 0)
        return 0;
    // Counts whole rows in the cells vector; a group index out of range or a table with no columns
    // holds none.
    return int(groups[size_t(group)].cells.size() / size_t(columnCount));
}

void TextTable3D::HoldRows(std::vector<QString>& cells, int rows)
{
    const size_t size = size_t(rows) * size_t(columnCount);
    if (cells.capacity() < size)
        cells.reserve(std::max(size, size_t(rowCount) * size_t(columnCount)));
    cells.resize(size);
}

void TextTable3D::Reset(int groups, int columns, int rows)
{
    groupCount = std::max(groups, 0);
    columnCount = std::max(columns, 0);
    rowCount = std::max(rows, 0);
    // Every group restarts empty, so no cell is held until it is written.
    this->groups = std::vector<Group>(size_t(groupCount));
}

void TextTable3D::ResizeRows(int rows)
{
    rowCount = std::max(rows, 0);
    const size_t full = size_t(rowCount) * size_t(columnCount);
    for (Group& group : groups) {
        std::vector<QString>& cells = group.cells;
        if (cells.empty()) {
            // Assigning a fresh vector gives back any room an unwritten group had reserved.
            cells = std::vector<QString>();
        } else if (cells.capacity() != full) {
            // A written group keeps room for exactly the new row count: the
            // dropped rows give theirs back, and added rows can be written
            // without moving the cells.
            std::vector<QString> kept;
            kept.reserve(full);
            const size_t keep = std::min(cells.size(), full);
            const auto first = std::make_move_iterator(cells.begin());
            // The kept cells are moved, not copied. For example, a group holding 30 rows of 6 with
            // 20 new rows keeps cells 0-119 and has room for exactly 120.
            kept.assign(first, first + ptrdiff_t(keep));
            cells = std::move(kept);
        }
    }
}

void TextTable3D::SwapRows(int group, int a, int b)
{
    const int held = HeldRows(group);
    // Swapping two unheld rows changes nothing, and the non-const Cell would otherwise make the
    // group hold rows for them.
    if (a >= held && b >= held)
        return; // two empty rows
    for (int c = 0; c < columnCount; ++c)
        std::swap(Cell(group, c, a), Cell(group, c, b));
}

bool TextTable3D::operator==(const TextTable3D& other) const
{
    if (groupCount != other.groupCount || columnCount != other.columnCount || rowCount != other.rowCount)
        return false;
    auto empty = [](const QString& cell) { return cell.isEmpty(); };
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<QString>& mine = groups[g].cells;
        const std::vector<QString>& theirs = other.groups[g].cells;
        // Groups holding different row counts are compared as if every unheld row were empty, so a
        // group that held blank rows equals one that never held them.
        const std::vector<QString>& shorter = mine.size() <= theirs.size() ? mine : theirs;
        const std::vector<QString>& longer = mine.size() <= theirs.size() ? theirs : mine;
        // The rows only one of the two holds must be empty in it.
        if (!std::equal(shorter.begin(), shorter.end(), longer.begin())
            || !std::all_of(longer.begin() + ptrdiff_t(shorter.size()), longer.end(), empty))
            return false;
    }
    return true;
}

const QString& TextTable3D::NoText()
{
    // A static empty text gives the const Cell a reference to return for cells outside the rows
    // held.
    static const QString none;
    return none;
}

void AddRow(TextTable& table)
{
    if (!table.IsSized()) {
        // An unsized table gets one empty row and at least one column.
        table.Reset(std::max(table.Columns(), 1), 1);
        return;
    }
    // A new row is appended only when column 0 of the last row holds text; an empty last row is
    // reused, and the caller then writes into LastRow.
    if (!table.Cell(0, table.LastRow()).isEmpty())
        table.ResizeRows(table.Rows() + 1);
}

void AddSlot(TextList& list)
{
    if (list.isEmpty()) {
        list.append(QString());
        return;
    }
    // The list grows only once its first element holds text; until then the single empty element
    // is the slot to fill.
    if (!list.first().isEmpty())
        list.append(QString());
}

void DeleteRow(TextTable& table, int row)
{
    if (!table.IsSized() || row < 0 || row > table.LastRow())
        return;
    // A table with one row keeps that row with its cells emptied rather than losing its last row.
    if (table.Rows() == 1) {
        for (int c = 0; c < table.Columns(); ++c)
            table.Cell(c, 0).clear();
        return;
    }
    // The doomed row is swapped down to the end, so the later rows move up one in order before the
    // last row is dropped.
    for (int r = row; r < table.LastRow(); ++r)
        table.SwapRows(r, r + 1);
    table.ResizeRows(table.Rows() - 1);
}

void ShiftHistory(TextTable3D& table, int group)
{
    if (!table.IsSized() || group < 0 || group >= table.Groups())
        return;
    // The rows past those held are empty: only the first of them takes a text.
    const TextTable3D& read = table;
    // Starts at the first empty row, or at the last row once the group is full, so the oldest text
    // falls off. Row 0 keeps its old text for the caller to overwrite. For example, with 3 rows
    // held, rows 0-2 are copied to rows 1-3.
    for (int r = std::min(table.HeldRows(group), table.LastRow()); r >= 1; --r)
        for (int c = 0; c < table.Columns(); ++c)
            table.Cell(group, c, r) = read.Cell(group, c, r - 1);
}

bool IsFirstSlotEmpty(const TextList& list)
{
    return list.isEmpty() || list.first().isEmpty();
}

bool IsFirstSlotEmpty(const TextTable& table)
{
    // An unsized table counts as empty.
    return !table.IsSized() || table.Cell(0, 0).isEmpty();
}

bool IsFirstSlotEmpty(const TextTable3D& table)
{
    return !table.IsSized() || table.Cell(0, 0, 0).isEmpty();
}

namespace {

// Bubble sort as the result lists expect it: as many passes as rows, no early
// exit; numbers descending (equal values swap on every comparison), text
// ascending ignoring case (stable). A pair whose lower key is empty stays.
// Rows from `keyed` on have empty keys, so no pass exchanges them and the
// passes compare only the rows before; the number of passes stays the same.
template <typename KeyOf, typename Swap>
void BubbleSort(int rows, int keyed, KeyOf keyOf, Swap swapRows)
{
    if (rows < 2)
        return;
    const QString first = keyOf(0);
    // Whether keys compare as numbers is chosen from row 0's key alone: its length must be under
    // three times the length of DigitsOnly's result for it.
    const bool numeric = first.size() < 3 * DigitsOnly(first).size();
    // Only pairs inside the first keyed rows are compared. For example, rows 100 and keyed 3
    // compare pairs (0,1) and (1,2), still for 100 passes.
    const int compared = std::min(keyed, rows) - 1;
    for (int pass = 0; pass < rows; ++pass) {
        for (int j = 0; j < compared; ++j) {
            const QString lower = keyOf(j + 1);
            if (lower.isEmpty())
                continue;
            const QString upper = keyOf(j);
            bool exchange;
            if (numeric)
                exchange = LeadingNumber(upper) <= LeadingNumber(lower);
            else
                exchange = QString::localeAwareCompare(upper.toLower(), lower.toLower()) > 0;
            if (exchange)
                swapRows(j, j + 1);
        }
    }
}

} // namespace

void SortTable(TextTable& table, int column)
{
    if (!table.IsSized() || column < 0 || column >= table.Columns())
        return;
    BubbleSort(
        table.Rows(), table.Rows(), [&](int r) { return table.Cell(column, r); },
        [&](int a, int b) { table.SwapRows(a, b); });
}

void SortTable(TextTable3D& table, int group, int column)
{
    if (!table.IsSized() || group < 0 || group >= table.Groups() || column < 0 || column >= table.Columns())
        return;
    const TextTable3D& read = table;
    // Only the rows held can hold keys; reading through the const view makes the group hold no new
    // rows.
    BubbleSort(
        table.Rows(), table.HeldRows(group), [&](int r) { return read.Cell(group, column, r); },
        [&](int a, int b) { table.SwapRows(group, a, b); });
}

QString JoinList(const TextList& list)
{
    QString text;
    for (const QString& element : list) {
        text += element;
        text += Nul;
    }
    // An empty list gives one NUL, the same text as a list holding one empty element. For example,
    // {"a", "b"} gives "a", NUL, "b", NUL.
    if (list.isEmpty())
        text += Nul;
    return text;
}

namespace {

QString JoinRows(const TextTable& table, int rows)
{
    // The header is the column count minus one in decimal; SplitTable reads only its first
    // character, so only tables of 1 to 10 columns read back with their shape. For example, one
    // row ("x", "y") gives "1", NUL, "x", NUL, "y", NUL.
    QString text = QString::number(std::max(table.Columns() - 1, 0));
    text += Nul;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < table.Columns(); ++c) {
            text += table.Cell(c, r);
            text += Nul;
        }
    }
    return text;
}

} // namespace

QString JoinTable(const TextTable& table)
{
    return JoinRows(table, table.Rows());
}

QString JoinTableCapped(const TextTable& table)
{
    // At most the first 50 rows are written.
    return JoinRows(table, std::min(table.Rows(), 50));
}

QString JoinTable3D(const TextTable3D& table, int group)
{
    QString text = QString::number(std::max(table.Columns() - 1, 0));
    text += Nul;
    // A group out of range gives only the header.
    if (group < 0 || group >= table.Groups())
        return text;
    // Every row up to Rows() is written, the rows not held as empty cells, through the const Cell,
    // which makes the group hold no rows.
    for (int r = 0; r < table.Rows(); ++r) {
        for (int c = 0; c < table.Columns(); ++c) {
            text += table.Cell(group, c, r);
            text += Nul;
        }
    }
    return text;
}

bool SplitList(QString& text, TextList& list, int maxRows)
{
    // The list restarts as one empty element, and the text is cleared at the end whether or not
    // the read succeeded.
    list = TextList{QString()};
    qsizetype pos = 0;
    bool ok = true;
    while (pos < text.size()) {
        const qsizetype end = text.indexOf(Nul, pos);
        if (end < 0) {
            ok = false; // a last element without its NUL
            break;
        }
        // The limit stops the read only when the list would really grow, that is, once its first
        // element holds text.
        if (list.size() >= maxRows && !list.first().isEmpty()) {
            ok = false;
            break;
        }
        AddSlot(list);
        list.last() = text.mid(pos, end - pos);
        pos = end + 1;
    }
    text.clear();
    return ok;
}

bool SplitTable(QString& text, TextTable& table, int maxRows)
{
    const bool ok = SplitTable(QStringView(text), table, maxRows);
    text.clear();
    return ok;
}

bool SplitTable(QStringView text, TextTable& table, int maxRows)
{
    // isDigit alone would accept other Unicode digits, which would give a wrong column count; a
    // bad header leaves one empty 1 x 1 table.
    if (text.isEmpty() || !text.at(0).isDigit() || text.at(0).unicode() > '9') {
        table.Reset(1, 1);
        return false;
    }
    // A single digit gives 1 to 10 columns; any characters between it and the first NUL are
    // skipped.
    const int columns = text.at(0).unicode() - '0' + 1;
    table.Reset(columns, 1);
    // Cells are short: a plain scan for their ends beats a library search per cell.
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* at = std::find(begin, end, u'\0');
    if (at == end)
        return false;
    ++at;
    bool ok = true;
    while (at < end) {
        // As in SplitList, the limit applies only when AddRow would append a row rather than fill
        // an empty last one.
        if (table.Rows() >= maxRows && !table.Cell(0, table.LastRow()).isEmpty()) {
            ok = false;
            break;
        }
        // The table starts with one empty row, so the first record fills row 0.
        AddRow(table);
        const int row = table.LastRow();
        for (int c = 0; c < columns; ++c) {
            const char16_t* cellEnd = at;
            while (cellEnd < end && *cellEnd != u'\0')
                ++cellEnd;
            if (cellEnd == end) {
                // A row cut short: drop what was read of it.
                for (int k = 0; k < columns; ++k)
                    table.Cell(k, row).clear();
                ok = false;
                at = end;
                break;
            }
            QString& cell = table.Cell(c, row);
            // An empty cell is cleared rather than built from zero characters.
            if (cellEnd > at)
                cell = QString(reinterpret_cast<const QChar*>(at), cellEnd - at);
            else
                cell.clear();
            at = cellEnd + 1;
        }
    }
    return ok;
}

} // namespace core
