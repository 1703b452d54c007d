// String tables: the list, 2-D and 3-D grids of text cells that hold nearly all
// program data, the operations that grow, shrink, shift and sort them, and
// their text form (TableText: every cell followed by NUL).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// A list is a QStringList that always holds at least one element once sized.
using TextList = QStringList;

// A 2-D table: cell (column, row). The last index is the row; rows are added and
// removed at the end only.
class TextTable {
public:
    TextTable() = default;
    TextTable(int columns, int rows) { Reset(columns, rows); }

    int Columns() const { return columnCount; }
    int Rows() const { return columnCount > 0 ? int(cells.size() / size_t(columnCount)) : 0; }
    int LastRow() const { return Rows() - 1; }
    bool IsSized() const { return columnCount > 0 && !cells.empty(); }

    QString& Cell(int column, int row) { return cells[size_t(row) * size_t(columnCount) + size_t(column)]; }
    const QString& Cell(int column, int row) const
    {
        return cells[size_t(row) * size_t(columnCount) + size_t(column)];
    }
    // Cell text, or the empty text when the index lies outside the table.
    QString CellOr(int column, int row) const;

    // Empties the table and gives it the new shape.
    void Reset(int columns, int rows);
    // Changes the row count, keeping the contents of the remaining rows.
    void ResizeRows(int rows);
    // Takes room for this many rows at once, so that adding them one by one
    // moves no row; the row count stays.
    void ReserveRows(int rows) { cells.reserve(size_t(columnCount) * size_t(std::max(rows, 0))); }
    void SwapRows(int a, int b);
    // Removes rows first .. first + count - 1 in one pass; later rows move up.
    void EraseRows(int first, int count);
    bool operator==(const TextTable& other) const = default;

private:
    int columnCount = 0;
    std::vector<QString> cells; // row-major
};

// A 3-D table: cell (group, column, row); ScoreTable is (test, field, row).
class TextTable3D {
public:
    TextTable3D() = default;
    TextTable3D(int groups, int columns, int rows) { Reset(groups, columns, rows); }

    int Groups() const { return groupCount; }
    int Columns() const { return columnCount; }
    int Rows() const { return rowCount; }
    int LastRow() const { return rowCount - 1; }
    bool IsSized() const { return groupCount > 0 && columnCount > 0 && rowCount > 0; }

    // The cells take memory group by group, and in a group only up to the
    // last row written: a score table sized at start holds none until a result
    // comes, and a test with a few results holds a few rows, not the whole
    // history. A reference to a cell stays valid until Reset, ResizeRows or an
    // assignment of the whole table, as in a table sized once.
    QString& Cell(int group, int column, int row)
    {
        std::vector<QString>& cells = groups[size_t(group)].cells;
        const size_t at = size_t(row) * size_t(columnCount) + size_t(column);
        if (at >= cells.size())
            HoldRows(cells, row + 1);
        return cells[at];
    }
    // The empty text for a cell outside the rows held.
    const QString& Cell(int group, int column, int row) const
    {
        if (group < 0 || size_t(group) >= groups.size())
            return NoText();
        const std::vector<QString>& cells = groups[size_t(group)].cells;
        const size_t at = size_t(row) * size_t(columnCount) + size_t(column);
        return at < cells.size() ? cells[at] : NoText();
    }
    // The rows of a group that may hold text: every later row is empty.
    int HeldRows(int group) const;

    void Reset(int groups, int columns, int rows);
    // Changes the row count, keeping what fits.
    void ResizeRows(int rows);
    void SwapRows(int group, int a, int b);
    bool operator==(const TextTable3D& other) const;

private:
    // One group's cells, row-major, its rows 0 .. held - 1. Once written it has
    // room for all the table's rows, so that growing it moves no cell; a copy
    // keeps that room.
    struct Group {
        Group() = default;
        Group(const Group& other);
        Group(Group&&) noexcept = default;
        Group& operator=(const Group& other);
        Group& operator=(Group&&) noexcept = default;
        std::vector<QString> cells;
    };
    static const QString& NoText();
    void HoldRows(std::vector<QString>& cells, int rows);
    int groupCount = 0;
    int columnCount = 0;
    int rowCount = 0;
    std::vector<Group> groups;
};

// Rows created by one SplitTable/SplitList at most; a text asking for more is malformed.
inline constexpr int SplitRowLimit = 100000;

void AddRow(TextTable& table);
void AddSlot(TextList& list);
void DeleteRow(TextTable& table, int row);
void ShiftHistory(TextTable3D& table, int group);

bool IsFirstSlotEmpty(const TextList& list);
bool IsFirstSlotEmpty(const TextTable& table);
bool IsFirstSlotEmpty(const TextTable3D& table);

void SortTable(TextTable& table, int column);
void SortTable(TextTable3D& table, int group, int column);

QString JoinList(const TextList& list);
QString JoinTable(const TextTable& table);
QString JoinTableCapped(const TextTable& table);
QString JoinTable3D(const TextTable3D& table, int group);

// Readers consume the text. They return false for a malformed text (an empty or
// non-digit header, a cell without its NUL, a row cut short, too many rows); the
// table then keeps the whole records read before the fault.
bool SplitList(QString& text, TextList& list, int maxRows = SplitRowLimit);
bool SplitTable(QString& text, TextTable& table, int maxRows = SplitRowLimit);
// The same for a text that is not consumed.
bool SplitTable(QStringView text, TextTable& table, int maxRows = SplitRowLimit);

} // namespace core
