// The word search: the words, the counting, the result table and the sort that
// orders it (and the page-index list on a header click).
#include "help/page_index.h"

#include "help_pages.h"

#include <QDir>
#include <QFile>
#include <random>

using namespace help;
using help_test::HelpPages;

namespace {

PageWork Quiet()
{
    PageWork work;
    work.yield = [] {};
    return work;
}

// Words are split at spaces only and lower-cased; leading, trailing and repeated spaces make no
// empty words, so an empty or all-space text gives an empty list.
TEST(HelpSearch, WordsAreCutAtBlanksAndLowerCased)
{
    EXPECT_EQ(SplitSearchWords("  Disk  READ "), (core::TextList { "disk", "read" }));
    EXPECT_EQ(SplitSearchWords("one"), (core::TextList { "one" }));
    EXPECT_TRUE(SplitSearchWords("").isEmpty());
    EXPECT_TRUE(SplitSearchWords("    ").isEmpty());
    // Only blanks separate words.
    EXPECT_EQ(SplitSearchWords(QString("a\tb")), (core::TextList { QString("a\tb") }));
}

// Each case is traced by hand. "aaaa" holds "aa" at offsets 0, 1 and 2, so the count is 3. "read
// the disk, read it" gives 2 for "read" and 1 for "disk", which adds up to 3. In the last mixed
// case, "&amp;" counts as "and" (1), "R&D" as "&&" (1), "spe=\r\ned" as "speed" (1), and "grö" is
// found in both "Größe" and "GRÖSSE" once they are lower-cased (2), which makes 5.
TEST(HelpSearch, CountsEveryOccurrenceOfEveryWord)
{
    const struct {
        const char* name;
        QString page;
        core::TextList words;
        qint64 score;
    } cases[] = {
        { "overlapping", "aaaa", { "aa" }, 3 },
        { "case_ignored", "Disk DISK disk", { "disk" }, 3 },
        { "several_words_add_up", "read the disk, read it", { "read", "disk" }, 3 },
        { "same_word_twice_counts_twice", "cd", { "cd", "cd" }, 2 },
        { "entity_counts_as_and", "Save &amp; load", { "and" }, 1 },
        { "ampersand_is_doubled", "R&D", { "&&" }, 1 },
        { "soft_line_break_joins", QString("spe=\r\ned"), { "speed" }, 1 },
        { "non_ascii_page_alike", QString::fromUtf8("Größe &amp; R&D spe=\r\ned GRÖSSE"),
            { "and", "&&", "speed", QString::fromUtf8("grö") }, 5 },
        { "no_hit", "nothing here", { "disk" }, 0 },
        { "no_word", "anything", {}, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScorePageText(c.page, c.words, Quiet()), c.score) << c.name;
}

// A count of 40000 is above 32767, so a 16-bit count could not hold it. "aa" overlaps 39999 times
// in 40000 letters, and adding the 40000 single "a" hits gives 79999.
TEST(HelpSearch, LargeCountsStayWhole)
{
    const QString page(40000, QLatin1Char('a'));
    EXPECT_EQ(ScorePageText(page, { "a" }, Quiet()), 40000);
    EXPECT_EQ(ScorePageText(page, { "aa", "a" }, Quiet()), 79999);
}

// The yield callback runs once per search word, so three words give three calls.
TEST(HelpSearch, YieldsAfterEachWord)
{
    int yields = 0;
    PageWork work;
    work.yield = [&] { ++yields; };
    ScorePageText("abc", { "a", "b", "c" }, work);
    EXPECT_EQ(yields, 3);
}

// Four pages are written: one at the top and two in "sub". The page index is built once per test,
// and the test stops at once if FillPageIndex reports failure.
class HelpSearchPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.Page("index.html", "Start", "welcome");
        pages.Page("disk.html", "Disk", "disk disk disk");
        pages.Page("sub/cd.html", "Cd", "disk of a cd");
        pages.Page("sub/net.html", "Net", "network disk disk disk");
        ASSERT_TRUE(FillPageIndex(pages.Folder(), tables.PageIndex, Quiet()));
    }

    // Collects the title column, top row first, so a whole result order can be compared at once.
    QStringList Titles(const core::TextTable& table) const
    {
        QStringList titles;
        for (int r = 0; r < table.Rows(); ++r)
            titles << table.Cell(TitleColumn, r);
        return titles;
    }

    HelpPages pages;
    HelpIndexTables tables;
};

// Each score is the page body's hits plus the subject's hits. "Disk" scores 3 + 1 = 4, "Net"
// scores 3 + 0 = 3 and "Cd" scores 1 + 0 = 1. "Start" scores 0 and is left out. Titles come back
// lower-cased.
TEST_F(HelpSearchPages, ResultsRunBestFirstWithTitleScoreAndPath)
{
    const SearchOutcome outcome = SearchHelpPages("  DISK  ", "No page", tables, Quiet());
    EXPECT_EQ(tables.SearchWords, (core::TextList { "disk" }));
    ASSERT_EQ(outcome.resultCount, 3);
    EXPECT_TRUE(outcome.Found());
    const core::TextTable& results = ResultListTable(tables);
    EXPECT_EQ(&results, &tables.SearchResults);
    ASSERT_EQ(results.Rows(), 3);
    // The subject counts too: "disk" is in its title once more.
    EXPECT_EQ(Titles(results), (QStringList { "disk", "net", "cd" }));
    EXPECT_EQ(results.Cell(ScoreColumn, 0), "4");
    EXPECT_EQ(results.Cell(ScoreColumn, 1), "3");
    EXPECT_EQ(results.Cell(TitleColumn, 2), "cd");
    EXPECT_EQ(results.Cell(ScoreColumn, 2), "1");
    EXPECT_EQ(results.Cell(PathColumn, 2), pages.Path("sub/cd.html"));
    EXPECT_EQ(CountCaption("Found:", outcome.resultCount), "Found: 3");
}

// The empty text, the all-space text and a missing word all give the same outcome. The result
// table keeps a single empty row, and the list shows the separate table whose first cell holds the
// message and whose second cell is empty.
TEST_F(HelpSearchPages, NoHitShowsTheNoResultRow)
{
    for (const QString& text : { QString("zebra"), QString("   "), QString() }) {
        const SearchOutcome outcome = SearchHelpPages(text, "No page holds it.", tables, Quiet());
        EXPECT_FALSE(outcome.Found());
        EXPECT_EQ(outcome.resultCount, 0);
        EXPECT_EQ(tables.SearchResults.Rows(), 1);
        EXPECT_TRUE(tables.SearchResults.Cell(0, 0).isEmpty());
        const core::TextTable& shown = ResultListTable(tables);
        EXPECT_EQ(&shown, &tables.NoResultRow);
        EXPECT_EQ(shown.Cell(0, 0), "No page holds it.");
        EXPECT_TRUE(shown.Cell(1, 0).isEmpty());
    }
}

// The second search holds only its own hits. "welcome" is in the body of the "Start" page alone,
// and nothing from the "disk" search is left.
TEST_F(HelpSearchPages, EverySearchReplacesTheResults)
{
    SearchHelpPages("disk", "none", tables, Quiet());
    SearchHelpPages("welcome", "none", tables, Quiet());
    EXPECT_EQ(Titles(tables.SearchResults), (QStringList { "start" }));
}

// A page missing at search time is skipped and is not counted. Its two neighbours are still found
// in score order.
TEST_F(HelpSearchPages, PageRemovedAfterIndexingFindsNothing)
{
    ASSERT_TRUE(QFile::remove(pages.Path("disk.html")));
    const SearchOutcome outcome = SearchHelpPages("disk", "none", tables, Quiet());
    EXPECT_EQ(outcome.resultCount, 2);
    EXPECT_EQ(Titles(tables.SearchResults), (QStringList { "net", "cd" }));
}

// The pages are read folder by folder; rows that jump between folders, and a
// folder gone since the index was built, read as well.
TEST_F(HelpSearchPages, PagesAreFoundWhateverTheFolderOrderOfTheRows)
{
    // Splits the index rows by folder, then writes them back alternating top, sub, top, sub. This
    // makes the search change folder on every row.
    core::TextTable& index = tables.PageIndex;
    std::vector<int> top, sub;
    for (int r = 0; r < index.Rows(); ++r)
        (index.Cell(PathColumn, r).contains("/sub/") ? sub : top).push_back(r);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(sub.size(), 2u);
    const int order[] = { top[0], sub[0], top[1], sub[1] };
    core::TextTable mixed(3, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            mixed.Cell(c, r) = index.Cell(c, order[r]);
    index = mixed;
    SearchHelpPages("disk", "none", tables, Quiet());
    EXPECT_EQ(Titles(tables.SearchResults), (QStringList { "disk", "net", "cd" }));

    // Once "sub" is gone, its rows still stand in the index but match nothing. Only the top-level
    // "Disk" page remains.
    ASSERT_TRUE(QDir(pages.Path("sub")).removeRecursively());
    SearchHelpPages("disk", "none", tables, Quiet());
    EXPECT_EQ(Titles(tables.SearchResults), (QStringList { "disk" }));
}

// Rows of (title, score); the sort runs on the named column.
core::TextTable Table(const std::vector<std::pair<QString, QString>>& rows)
{
    // Column 2 is built from the title, so "a" gives "/help/a.html". This lets a test check that a
    // whole row moved together, not just one cell.
    core::TextTable table(3, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        table.Cell(0, r) = rows[size_t(r)].first;
        table.Cell(1, r) = rows[size_t(r)].second;
        table.Cell(2, r) = "/help/" + rows[size_t(r)].first + ".html";
    }
    return table;
}

QStringList Column(const core::TextTable& table, int column)
{
    QStringList cells;
    for (int r = 0; r < table.Rows(); ++r)
        cells << table.Cell(column, r);
    return cells;
}

// Score text is compared as numbers, highest first: 100, 12, 9 gives c, b, a. Titles run A to Z
// whatever their case, keep their order when they are equal, and compare embedded numbers by
// value, so "test 2" comes before "Test 10". A column whose first cell is digits sorts as numbers,
// highest first, with "x" after them.
TEST(HelpSort, OrdersByColumnKind)
{
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
        int column;
        QStringList titles;
    } cases[] = {
        { "scores_as_numbers", { { "a", "9" }, { "b", "12" }, { "c", "100" } }, 1, { "c", "b", "a" } },
        { "titles_a_to_z_any_case", { { "gamma", "1" }, { "Beta", "2" }, { "alpha", "3" } }, 0,
            { "alpha", "Beta", "gamma" } },
        { "equal_texts_stay", { { "same", "1" }, { "Same", "2" }, { "SAME", "3" } }, 0,
            { "same", "Same", "SAME" } },
        { "numbers_in_titles_by_value",
            { { "Test 10", "1" }, { "test 2", "2" }, { "test 1 disk", "3" }, { "test 10 disk", "4" },
                { "test 1", "5" } },
            0, { "test 1", "test 1 disk", "test 2", "Test 10", "test 10 disk" } },
        { "digit_titles_sort_as_numbers", { { "9", "1" }, { "10", "2" }, { "x", "3" } }, 0,
            { "10", "9", "x" } },
        // The first cell decides: "ver9" is not digits enough, so the rest is text too.
        { "mostly_text_first_cell", { { "ver9", "1" }, { "10", "2" }, { "a", "3" } }, 0,
            { "10", "a", "ver9" } },
    };
    for (const auto& c : cases) {
        core::TextTable table = Table(c.rows);
        SortResultRows(table, c.column);
        EXPECT_EQ(Column(table, 0), c.titles) << c.name;
    }
}

// The expected orders are traced through those passes. a2, b2, c1 ends as b, a, c. Four or two
// equal rows return to their first order.
TEST(HelpSort, EqualScoresEndWhereThePassesLeaveThem)
{
    // Every comparison of equal values swaps, and there are as many passes as rows.
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
        QStringList titles;
    } cases[] = {
        { "tie_first_is_reversed", { { "a", "2" }, { "b", "2" }, { "c", "1" } }, { "b", "a", "c" } },
        { "tie_after_lower_keeps_order", { { "a", "1" }, { "b", "2" }, { "c", "2" } }, { "b", "c", "a" } },
        { "all_equal_come_back_round", { { "a", "5" }, { "b", "5" }, { "c", "5" }, { "d", "5" } },
            { "a", "b", "c", "d" } },
        { "two_equal", { { "a", "5" }, { "b", "5" } }, { "a", "b" } },
    };
    for (const auto& c : cases) {
        core::TextTable table = Table(c.rows);
        SortResultRows(table, 1);
        EXPECT_EQ(Column(table, 0), c.titles) << c.name;
    }
}

TEST(HelpSort, SwapsWholeRowsAndLeavesAnEmptyLowerCellInPlace)
{
    core::TextTable table = Table({ { "low", "1" }, { "high", "7" } });
    // The empty third row stays last after the sort. Column 2 of row 0 shows that the path moved
    // with its title.
    table.ResizeRows(3); // an empty last row, as a table being filled has
    SortResultRows(table, 1);
    EXPECT_EQ(Column(table, 0), (QStringList { "high", "low", "" }));
    EXPECT_EQ(table.Cell(2, 0), "/help/high.html");

    core::TextTable single = Table({ { "only", "1" } });
    SortResultRows(single, 1);
    // With one row, or a column index past the table, the table stays as it was.
    SortResultRows(single, 5); // no such column: nothing happens
    EXPECT_EQ(Column(single, 0), (QStringList { "only" }));
}

// Random tables of few distinct cells (so that ties, empty cells and both kinds
// of column abound), sorted once and by the passes: the same rows in the same order.
TEST(HelpSort, GivesThePassesOrderOnRandomTables)
{
    const struct {
        const char* name;
        QStringList cells; // row 0 takes the first, so it decides the kind
        int maxRows;
    } kinds[] = {
        { "scores", { "3", "1", "2", "12", "3", "7" }, 60 },
        { "scores_and_empty_cells", { "2", "", "0", "1", "2", "5" }, 60 },
        { "signed_decimal_and_spaced_numbers", { "1", "-1", "0.5", "-0", "0", " 1 ", "1e1", "x" }, 60 },
        { "signed_numbers_and_empty_cells", { "1", "-2", "", "0", "3", "-2" }, 40 },
        { "titles", { "beta", "Alpha", "alpha", "", "gamma", "\u00e9t\u00e9", "Beta", "b" }, 60 },
        { "titles_with_numbers", { "test 1", "test 10", "Test 2", "", "test 02", "test 1 disk", "test", "x9" }, 60 },
    };
    // The fixed seed gives the same tables on every run, so a failing trial can be run again
    // exactly.
    std::mt19937 random(20261215);
    for (const auto& kind : kinds) {
        for (int trial = 0; trial < 300; ++trial) {
            // random() % (maxRows - 1) is 0 to maxRows - 2, so a table has 2 to maxRows rows. For
            // maxRows 60 that is 2 to 60.
            const int rows = 2 + int(random() % uint32_t(kind.maxRows - 1));
            core::TextTable table(3, rows);
            for (int r = 0; r < rows; ++r) {
                // Column 0 holds each row's first position. Comparing column 0 after both sorts
                // therefore compares the two final row orders.
                table.Cell(0, r) = QString::number(r);
                // Row 0 always takes the list's first cell, which fixes whether the column sorts
                // as numbers or as text. The other rows draw cells at random, so repeats and ties
                // are common.
                table.Cell(1, r) = r == 0 ? kind.cells.first() : kind.cells[int(random() % uint32_t(kind.cells.size()))];
            }
            // An exact copy, so both sorts start from the same rows.
            core::TextTable byPasses = table;
            SortResultRows(table, 1);
            SortResultRowsByPasses(byPasses, 1);
            // ASSERT ends the test at the first differing trial and names its kind and number.
            ASSERT_EQ(Column(table, 0), Column(byPasses, 0)) << kind.name << " trial " << trial;
        }
    }
}

} // namespace
