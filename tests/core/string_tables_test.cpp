// String tables: growing, shifting, sorting and the TableText round trip.
#include "core/string_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace core;

namespace {

const QChar N = QChar(0);

TextTable MakeTable(int columns, const QList<QStringList>& rows)
{
    TextTable table(columns, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            table.Cell(c, r) = rows[r].value(c);
    return table;
}

QStringList Column(const TextTable& table, int column)
{
    QStringList values;
    for (int r = 0; r < table.Rows(); ++r)
        values << table.Cell(column, r);
    return values;
}

TEST(StringTables, AddRowAndAddSlotReuseAnUnusedLastRow)
{
    TextTable table = MakeTable(2, {{"a", "1"}, {"", "left"}});
    AddRow(table);
    EXPECT_EQ(table.Rows(), 2);
    table.Cell(0, 1) = "b";
    AddRow(table);
    EXPECT_EQ(table.Rows(), 3);
    EXPECT_EQ(table.Cell(1, 0), "1");

    TextList list{"", "x"};
    AddSlot(list);
    EXPECT_EQ(list.size(), 2); // element 0 decides, so x is overwritten next
    TextList used{"a"};
    AddSlot(used);
    EXPECT_EQ(used, (TextList{"a", ""}));
}

TEST(StringTables, DeleteRow)
{
    TextTable table = MakeTable(2, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    DeleteRow(table, 1);
    EXPECT_EQ(Column(table, 0), (QStringList{"a", "c"}));
    EXPECT_EQ(Column(table, 1), (QStringList{"1", "3"}));

    TextTable single = MakeTable(2, {{"a", "1"}});
    DeleteRow(single, 0);
    EXPECT_EQ(single.Rows(), 1);
    EXPECT_TRUE(single.Cell(0, 0).isEmpty() && single.Cell(1, 0).isEmpty());

    DeleteRow(single, 5); // out of range: nothing happens
    EXPECT_EQ(single.Rows(), 1);
}

TEST(StringTables, ShiftHistoryMovesRowsDownOneGroupOnly)
{
    TextTable3D scores(2, 2, 50);
    for (int r = 0; r < 50; ++r) {
        scores.Cell(0, 0, r) = QString::number(r);
        scores.Cell(1, 0, r) = "other" + QString::number(r);
    }
    ShiftHistory(scores, 0);
    EXPECT_EQ(scores.Cell(0, 0, 49), "48");
    EXPECT_EQ(scores.Cell(0, 0, 1), "0");
    EXPECT_EQ(scores.Cell(0, 0, 0), "0");
    EXPECT_EQ(scores.Cell(1, 0, 49), "other49");

    TextTable3D one(1, 1, 1);
    one.Cell(0, 0, 0) = "x";
    ShiftHistory(one, 0);
    EXPECT_EQ(one.Cell(0, 0, 0), "x");
}

TEST(StringTables, UnwrittenScoreTableReadsEmptyThroughEveryOperation)
{
    // A table nothing was written to holds no cells; each operation treats it as
    // all empty, and it equals the same table with empty cells written.
    TextTable3D unwritten(3, 2, 4);
    const TextTable3D& read = unwritten;
    EXPECT_TRUE(read.Cell(2, 1, 3).isEmpty());
    SortTable(unwritten, 1, 0);
    unwritten.SwapRows(0, 0, 3);
    ShiftHistory(unwritten, 1);
    unwritten.ResizeRows(6);
    EXPECT_EQ(unwritten.Rows(), 6);
    EXPECT_TRUE(read.Cell(2, 1, 5).isEmpty());

    TextTable3D written(3, 2, 6);
    written.Cell(0, 0, 0) = QString();
    EXPECT_EQ(unwritten, written);
    EXPECT_EQ(written, unwritten);
    written.Cell(1, 1, 2) = "9";
    EXPECT_NE(unwritten, written);
    EXPECT_NE(unwritten, TextTable3D(3, 2, 5));

    // Written after a resize, the cells are where the rows say.
    unwritten.Cell(2, 1, 5) = "last";
    unwritten.ResizeRows(7);
    EXPECT_EQ(read.Cell(2, 1, 5), "last");
    EXPECT_TRUE(read.Cell(2, 1, 6).isEmpty());
}

// A score table holds a group's cells only up to the last row written; every
// operation must read and change it as the full table it stands for.
TEST(StringTables, ScoreTableHeldInPartEqualsTheFullTable)
{
    TextTable3D lazy(3, 2, 8);
    TextTable3D full(3, 2, 8);
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 8; ++r)
                full.Cell(g, c, r) = QString();
    for (TextTable3D* table : {&lazy, &full}) {
        table->Cell(1, 0, 0) = "a";
        table->Cell(1, 1, 2) = "b";
    }
    EXPECT_EQ(lazy.HeldRows(1), 3);
    EXPECT_EQ(lazy.HeldRows(0), 0);
    EXPECT_EQ(lazy, full);
    EXPECT_EQ(full, lazy);

    // A text in a row only one of the two holds tells them apart, either way round.
    full.Cell(1, 0, 6) = "late";
    EXPECT_NE(lazy, full);
    EXPECT_NE(full, lazy);
    full.Cell(1, 0, 6).clear();
    full.Cell(2, 1, 7) = "other group";
    EXPECT_NE(lazy, full);
    EXPECT_NE(full, lazy);
}

struct HeldGroupCase {
    const char* name;
    std::function<void(TextTable3D&)> change;
    int heldAfter; // the rows of group 1 the changed partial table holds at most
};

void PrintTo(const HeldGroupCase& c, std::ostream* os) { *os << c.name; }

class PartlyHeldGroup : public ::testing::TestWithParam<HeldGroupCase> { };

// Group 1 holds its first four rows of five (keys in field 1, labels in field 0);
// the same change on a table with every cell written gives the same table, and
// reading does not make the partial table hold every row.
TEST_P(PartlyHeldGroup, ChangesAsTheFullTable)
{
    const HeldGroupCase& c = GetParam();
    const QStringList keys{"5", "12", "12", "3"};
    TextTable3D lazy(2, 2, 5);
    TextTable3D full(2, 2, 5);
    for (int g = 0; g < 2; ++g)
        for (int f = 0; f < 2; ++f)
            for (int r = 0; r < 5; ++r)
                full.Cell(g, f, r) = QString();
    for (TextTable3D* table : {&lazy, &full}) {
        for (int r = 0; r < keys.size(); ++r) {
            table->Cell(1, 0, r) = QString(QChar('A' + r));
            table->Cell(1, 1, r) = keys[r];
        }
        c.change(*table);
    }
    EXPECT_EQ(lazy, full);
    EXPECT_LE(lazy.HeldRows(1), c.heldAfter);
    EXPECT_EQ(lazy.HeldRows(0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartlyHeldGroup,
    ::testing::Values(
        // Five passes over four keyed rows: the two rows with 12 end where an odd
        // number of exchanges puts them.
        HeldGroupCase{"sort_numbers", [](TextTable3D& t) { SortTable(t, 1, 1); }, 4},
        HeldGroupCase{"sort_labels", [](TextTable3D& t) { SortTable(t, 1, 0); }, 4},
        HeldGroupCase{"shift_history", [](TextTable3D& t) { ShiftHistory(t, 1); }, 5},
        HeldGroupCase{"shift_history_twice",
                      [](TextTable3D& t) {
                          ShiftHistory(t, 1);
                          ShiftHistory(t, 1);
                      },
                      5},
        HeldGroupCase{"swap_held_with_unheld", [](TextTable3D& t) { t.SwapRows(1, 1, 4); }, 5},
        HeldGroupCase{"swap_two_unheld", [](TextTable3D& t) { t.SwapRows(1, 4, 4); t.SwapRows(0, 2, 3); }, 4},
        HeldGroupCase{"shrink", [](TextTable3D& t) { t.ResizeRows(2); }, 2},
        HeldGroupCase{"shrink_and_grow", [](TextTable3D& t) { t.ResizeRows(2); t.ResizeRows(5); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringTables, ScoreRowsShrinkingAndGrowingKeepTheirTexts)
{
    TextTable3D table(2, 2, 10);
    const TextTable3D& read = table;
    for (int r = 0; r < 10; ++r)
        table.Cell(0, 1, r) = QString::number(r);
    table.ResizeRows(4);
    EXPECT_EQ(read.Cell(0, 1, 3), "3");
    EXPECT_LE(table.HeldRows(0), 4);
    // Rows dropped by shrinking come back empty, not with their old texts.
    table.ResizeRows(10);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(read.Cell(0, 1, r), QString::number(r));
    for (int r = 4; r < 10; ++r)
        EXPECT_TRUE(read.Cell(0, 1, r).isEmpty()) << r;
    table.Cell(0, 1, 9) = "new last";
    EXPECT_EQ(read.Cell(0, 1, 9), "new last");
    EXPECT_TRUE(read.Cell(0, 1, 8).isEmpty());
    EXPECT_EQ(read.Cell(0, 1, 3), "3");
}

TEST(StringTables, CellReferenceOutlivesWritesToLaterRows)
{
    // As in a table sized once, writing a later row does not move the cells a
    // caller holds: in the table, in a copy, after an assignment, after growing.
    auto holdsThrough = [](TextTable3D& table) {
        QString& first = table.Cell(0, 0, 0);
        for (int r = 1; r < table.Rows(); ++r)
            table.Cell(0, 1, r) = "row";
        first = "written through";
        return std::as_const(table).Cell(0, 0, 0) == "written through";
    };
    TextTable3D table(1, 2, 300);
    table.Cell(0, 0, 0) = "first";
    EXPECT_TRUE(holdsThrough(table));

    TextTable3D small(1, 2, 300);
    small.Cell(0, 0, 0) = "first";
    TextTable3D copy(small);
    EXPECT_TRUE(holdsThrough(copy));
    TextTable3D assigned(1, 2, 1);
    assigned.Cell(0, 0, 0) = "before";
    assigned = small;
    EXPECT_TRUE(holdsThrough(assigned));
    small.ResizeRows(600);
    EXPECT_TRUE(holdsThrough(small));
}

TEST(StringTables, IsFirstSlotEmpty)
{
    EXPECT_TRUE(IsFirstSlotEmpty(TextTable()));
    EXPECT_TRUE(IsFirstSlotEmpty(TextList()));
    EXPECT_TRUE(IsFirstSlotEmpty(TextTable3D()));
    EXPECT_TRUE(IsFirstSlotEmpty(TextList{"", "x"}));
    EXPECT_FALSE(IsFirstSlotEmpty(MakeTable(1, {{"a"}})));
}

struct SortCase {
    const char* name;
    QStringList keys;
    QStringList expected;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortTableTest : public ::testing::TestWithParam<SortCase> { };

TEST_P(SortTableTest, OrdersRowsAndKeepsThemWhole)
{
    const SortCase& c = GetParam();
    QList<QStringList> rows;
    for (int i = 0; i < c.keys.size(); ++i)
        rows << QStringList{QString(QChar('A' + i)), c.keys[i]};
    TextTable table = MakeTable(2, rows);
    SortTable(table, 1);
    EXPECT_EQ(Column(table, 0), c.expected);

    // The same on one group of a 3-D table.
    TextTable3D cube(2, 2, int(c.keys.size()));
    for (int i = 0; i < c.keys.size(); ++i) {
        cube.Cell(1, 0, i) = QString(QChar('A' + i));
        cube.Cell(1, 1, i) = c.keys[i];
    }
    SortTable(cube, 1, 1);
    QStringList labels;
    for (int i = 0; i < c.keys.size(); ++i)
        labels << cube.Cell(1, 0, i);
    EXPECT_EQ(labels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortTableTest,
    ::testing::Values(
        // Four passes; the two rows with 12 exchange places in every pass.
        SortCase{"numeric_descending_equal_values_swap", {"5", "12", "12", "3"}, {"C", "B", "A", "D"}},
        SortCase{"textual_ignores_case", {"beta", "Alpha", "gamma"}, {"B", "A", "C"}},
        SortCase{"textual_equal_keys_keep_their_order", {"b", "B", "a", "b"}, {"C", "A", "B", "D"}},
        SortCase{"empty_first_key_sorts_as_text", {"", "b", "a"}, {"A", "C", "B"}},
        SortCase{"scores_with_units", {"1200 ops", "35 ops", "9800 ops"}, {"C", "A", "B"}},
        SortCase{"long_label_sorts_as_text", {"Machine 10", "Alpha 2"}, {"B", "A"}},
        SortCase{"empty_key_sinks_in_numbers", {"5", "", "7"}, {"C", "A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableText, WritersFollowTheCharacterLayout)
{
    EXPECT_EQ(JoinList(TextList{"a", "b"}), QString("a") + N + "b" + N);
    EXPECT_EQ(JoinList(TextList{""}), QString(N));
    EXPECT_EQ(JoinTable(MakeTable(2, {{"a", "b"}, {"c", ""}})), QString("1") + N + "a" + N + "b" + N + "c" + N + N);

    QList<QStringList> many;
    for (int r = 0; r < 120; ++r)
        many << QStringList{QString::number(r)};
    QString capped = JoinTableCapped(MakeTable(1, many));
    EXPECT_EQ(capped.count(N), 1 + 50);
    EXPECT_TRUE(capped.endsWith(QString("49") + N));
    const TextTable small = MakeTable(1, {{"x"}, {"y"}, {"z"}});
    EXPECT_EQ(JoinTableCapped(small), JoinTable(small));
}

TEST(TableText, TablesSurviveTheRoundTrip)
{
    const TextTable table = MakeTable(6, {{"ann", "1200 ops", "1.5 %", "512 MB", "3", "/"},
                                          {"bob", "", "x", "", "", ""},
                                          {"", "last", "", "", "", ""}});
    QString text = JoinTable(table);
    TextTable viewed;
    EXPECT_TRUE(SplitTable(QStringView(text), viewed));
    EXPECT_EQ(viewed, table);
    TextTable back;
    EXPECT_TRUE(SplitTable(text, back));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(back, table);

    TextTable3D cube(3, 2, 2);
    cube.Cell(2, 0, 0) = "g2";
    cube.Cell(2, 1, 1) = "tail";
    cube.Cell(2, 0, 1) = "r1";
    QString groupText = JoinTable3D(cube, 2);
    ASSERT_TRUE(SplitTable(groupText, back));
    EXPECT_EQ(back, MakeTable(2, {{"g2", ""}, {"r1", "tail"}}));

    TextList list{"a", "", "c"};
    QString listText = JoinList(list);
    TextList listBack;
    EXPECT_TRUE(SplitList(listText, listBack));
    EXPECT_EQ(listBack, list);
}

TEST(TableText, ReaderQuirksThatFilesRelyOn)
{
    // A row with an empty column 0 is overwritten by the row after it.
    QString text = QString("1") + N + "" + N + "lost" + N + "b" + N + "kept" + N;
    TextTable table;
    EXPECT_TRUE(SplitTable(text, table));
    EXPECT_EQ(table, MakeTable(2, {{"b", "kept"}}));

    // Only the header's first digit counts.
    text = QString("12") + N + "a" + N + "b" + N;
    EXPECT_TRUE(SplitTable(text, table));
    EXPECT_EQ(table.Columns(), 2);

    // Empty leading list cells are overwritten by the first non-empty one.
    text = QString(N) + "b" + N;
    TextList list;
    EXPECT_TRUE(SplitList(text, list));
    EXPECT_EQ(list, TextList{"b"});

    text = QString(N);
    EXPECT_TRUE(SplitList(text, list));
    EXPECT_EQ(list, TextList{""});
    text.clear();
    EXPECT_TRUE(SplitList(text, list));
    EXPECT_EQ(list, TextList{""});
}

struct MalformedCase {
    const char* name;
    QString text;
    TextTable expected; // the whole rows read before the fault
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedTableTextTest : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedTableTextTest, StopsAndKeepsWholeRows)
{
    QString text = GetParam().text;
    TextTable table = MakeTable(1, {{"old"}});
    EXPECT_FALSE(SplitTable(text, table));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(table, GetParam().expected);

    // Reading from a view gives the same and leaves the text alone.
    const QString kept = GetParam().text;
    TextTable viewed = MakeTable(1, {{"old"}});
    EXPECT_FALSE(SplitTable(QStringView(kept), viewed));
    EXPECT_EQ(kept, GetParam().text);
    EXPECT_EQ(viewed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTableTextTest,
    ::testing::Values(MalformedCase{"empty", "", TextTable(1, 1)},
                      MalformedCase{"header_not_a_digit", QString("x") + N + "a" + N, TextTable(1, 1)},
                      MalformedCase{"header_without_nul", "1", TextTable(2, 1)},
                      MalformedCase{"last_cell_without_nul", QString("1") + N + "a" + N + "b" + N + "c" + N + "d",
                                    MakeTable(2, {{"a", "b"}, {"", ""}})},
                      MalformedCase{"row_cut_short", QString("2") + N + "a" + N + "b" + N,
                                    TextTable(3, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableText, RowLimitStopsTheReader)
{
    QString text = QString("0") + N;
    for (int i = 0; i < 20; ++i)
        text += "r" + QString::number(i) + N;
    TextTable table;
    EXPECT_FALSE(SplitTable(text, table, 10));
    EXPECT_EQ(table.Rows(), 10);

    QString listText;
    for (int i = 0; i < 20; ++i)
        listText += "e" + QString::number(i) + N;
    TextList list;
    EXPECT_FALSE(SplitList(listText, list, 10));
    EXPECT_EQ(list.size(), 10);

    QString open = "a";
    EXPECT_FALSE(SplitList(open, list));
    EXPECT_EQ(list, TextList{""});
}

} // namespace
