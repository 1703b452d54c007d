// Chart series from a test's score rows: the grouping by user with this
// installation's user first, the users cap, row labels, values and empty tables.
#include "bench/result_charts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace bench;
using platform::chart::ChartData;

// Gives gtest a printer for QString, so a failed comparison of series names or cell texts shows
// both strings in quotes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Index of the test whose rows Scores fills; the table holds 24 tests, so index 24 in the
// empty-table test is one past the last.
constexpr int Probe = 3;
const QString Own = QStringLiteral("Me");

// Test 3's rows from the given user names (newest first); row k scores 10 * (k + 1).
core::TextTable3D Scores(const QStringList& users, int rows = 30)
{
    // Only field 0 (user) and field 1 (score text) of test Probe are filled; rows past
    // users.size() stay empty.
    core::TextTable3D scores(24, 6, rows);
    for (int k = 0; k < users.size(); ++k) {
        scores.Cell(Probe, 0, k) = users[k];
        // Row k = 3 gets "40 it/s", which ScoreValue reads back as 40, so each expected value
        // names the row it came from.
        scores.Cell(Probe, 1, k) = QStringLiteral("%1 it/s").arg(10 * (k + 1));
    }
    return scores;
}

ChartFeed Feed(int maxGraphUsers)
{
    // Fields in order: the users cap, this installation's user, and the prefix that row labels
    // number, giving "Result 1", "Result 2".
    return ChartFeed { maxGraphUsers, Own, QStringLiteral("Result") };
}

QStringList SeriesNames(const ChartData& data)
{
    QStringList names;
    for (int u = 0; u < data.SeriesCount(); ++u)
        names.append(data.SeriesLabel(u));
    return names;
}

// Column of user `name`, its values top down (nullopt printed as -1).
std::vector<double> Values(const ChartData& data, const QString& name)
{
    std::vector<double> values;
    // Appends the cells of every series with that label; an empty cell shows as -1 so expected
    // vectors can hold it.
    for (int u = 0; u < data.SeriesCount(); ++u) {
        if (data.SeriesLabel(u) != name)
            continue;
        for (int r = 0; r < data.CategoryCount(); ++r)
            values.push_back(data.SeriesValue(u, r).value_or(-1));
    }
    return values;
}

struct GroupingCase {
    const char* name;
    QStringList users;
    int maxGraphUsers;
    QStringList series;
    int rows;
};

class Grouping : public testing::TestWithParam<GroupingCase> { };

TEST_P(Grouping, SeriesInSlotOrder)
{
    const GroupingCase& c = GetParam();
    const ChartData data = BuildChartData(Scores(c.users), Probe, Feed(c.maxGraphUsers));
    EXPECT_EQ(SeriesNames(data), c.series);
    EXPECT_EQ(data.CategoryCount(), c.rows);
}

// The cases show maxGraphUsers + 1 series at most 17: caps 0, 1 and 2 give one, two and three
// series, 99 gives 17. Every case expects as many categories as the most rows any charted user
// has.
INSTANTIATE_TEST_SUITE_P(ResultCharts, Grouping,
    testing::Values(
        // Two slots fill with A and B before this installation's row comes: it is left out.
        GroupingCase { "OwnUserFindsNoSlot", { "A", "B", "A", "Me", "B" }, 1, { "A", "B" }, 2 },
        // A third slot is free: this installation takes the first and A moves to the free one.
        GroupingCase { "OwnUserTakesFirstSlot", { "A", "B", "A", "Me", "B" }, 2, { "Me", "B", "A" }, 2 },
        GroupingCase { "OnlyOwnRows", { "Me", "Me" }, 9, { "Me" }, 2 },
        GroupingCase { "OneUserPerGraph", { "A", "B", "C" }, 0, { "A" }, 1 },
        GroupingCase { "EmptyNamesTakeNoSlot", { "", "A", "", "B" }, 4, { "A", "B" }, 1 },
        // The box never offers more than 16; a larger number holds 17 users.
        GroupingCase { "CapAtSeventeen",
            { "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9", "u10", "u11", "u12", "u13", "u14", "u15",
                "u16", "u17", "u18", "u19" },
            99,
            { "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9", "u10", "u11", "u12", "u13", "u14", "u15",
                "u16", "u17" },
            1 }),
    [](const testing::TestParamInfo<GroupingCase>& info) { return std::string(info.param.name); });

TEST(ResultCharts, ValuesPerUserNewestFirst)
{
    // Rows newest first are A 10, B 20, A 30, Me 40, B 50; each user's n-th row lands in category
    // n, so Me, with one row, has an empty second cell.
    const ChartData data = BuildChartData(Scores({ "A", "B", "A", "Me", "B" }), Probe, Feed(2));
    EXPECT_EQ(Values(data, Own), (std::vector<double> { 40, -1 }));
    EXPECT_EQ(Values(data, "A"), (std::vector<double> { 10, 30 }));
    EXPECT_EQ(Values(data, "B"), (std::vector<double> { 20, 50 }));
}

TEST(ResultCharts, ThreeRowsAmongSingleRowsLeaveEmptyCells)
{
    // A's three rows set three categories; B and C have one row each, so their last two cells are
    // empty.
    const ChartData data = BuildChartData(Scores({ "A", "B", "A", "C", "A" }), Probe, Feed(5));
    EXPECT_EQ(data.CategoryCount(), 3);
    EXPECT_EQ(Values(data, "A"), (std::vector<double> { 10, 30, 50 }));
    EXPECT_EQ(Values(data, "B"), (std::vector<double> { 20, -1, -1 }));
    EXPECT_EQ(Values(data, "C"), (std::vector<double> { 40, -1, -1 }));
}

TEST(ResultCharts, RowAndSeriesLabels)
{
    const ChartData data = BuildChartData(Scores({ "A", "A" }), Probe, Feed(3));
    // Text(row, column) keeps the header in row 0 and row labels in column 0: the corner is empty
    // and category r is labelled with the feed's prefix and r.
    EXPECT_EQ(data.Text(0, 0), QString());
    EXPECT_EQ(data.Text(0, 1), QStringLiteral("A"));
    EXPECT_EQ(data.Text(1, 0), QStringLiteral("Result 1"));
    EXPECT_EQ(data.Text(2, 0), QStringLiteral("Result 2"));
}

TEST(ResultCharts, TestWithoutRowsIsTheOneEmptyCell)
{
    // No filled rows, a test index past the table and a table with no tests all give a default
    // ChartData.
    EXPECT_EQ(BuildChartData(Scores({}), Probe, Feed(9)), ChartData());
    EXPECT_EQ(BuildChartData(Scores({ "A" }), 24, Feed(9)), ChartData());
    EXPECT_EQ(BuildChartData(core::TextTable3D(), 0, Feed(9)), ChartData());
}

TEST(ResultCharts, ScoreValueReadsTheLeadingNumber)
{
    // A full stop is the decimal point, leading spaces are skipped, a comma ends the number, and
    // text with no leading number gives 0.
    const std::vector<std::pair<QString, double>> cases {
        { "123.45 it/s", 123.45 },
        { "200 U", 200 },
        { "7.", 7 },
        { "1,5 MB/s", 1 },
        { "fast", 0 },
        { "", 0 },
        { " 42 x", 42 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ScoreValue(text), value) << text.toStdString();
}

TEST(ResultCharts, GraphUsersFromTheBoxText)
{
    EXPECT_EQ(GraphUsersFromText("10"), 10);
    EXPECT_EQ(GraphUsersFromText(""), 0);
    EXPECT_EQ(GraphUsersFromText("x"), 0);
}

TEST(ResultCharts, HasResultsFollowsNewestRows)
{
    core::TextTable3D scores(24, 6, 5);
    EXPECT_FALSE(HasResults(scores));
    // Only row 0, the newest, decides whether results exist.
    scores.Cell(23, 0, 1) = QStringLiteral("A"); // an older row alone does not count
    EXPECT_FALSE(HasResults(scores));
    scores.Cell(23, 0, 0) = QStringLiteral("A");
    EXPECT_TRUE(HasResults(scores));
    EXPECT_TRUE(TestHasResults(scores, 23));
    EXPECT_FALSE(TestHasResults(scores, 22));
    EXPECT_FALSE(HasResults(core::TextTable3D()));
}

} // namespace
