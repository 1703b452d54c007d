// The result pages of the main window: a test's list and chart fed from
// ScoreTable, the users-per-graph box and the chart options shared by all charts.
#include "bench/result_charts.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/result_views.h"

#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

class ResultViews : public testing::Test {
protected:
    ManagerWorld world;
    mainwindow::Manager& m = world.M();

    void SetUp() override
    {
        world.state.tables.userTable.Reset(2, 1);
        world.state.tables.userTable.Cell(0, 0) = QStringLiteral("Me");
        world.state.texts.SetLanguageText(bench::ChartRowWordText, QStringLiteral("Run"));
        controls::ColumnSpec columns(2, 2); // (column, 0 caption / 1 weight)
        columns.Cell(0, 0) = QStringLiteral("User");
        columns.Cell(0, 1) = QStringLiteral("1");
        columns.Cell(1, 0) = QStringLiteral("Score");
        columns.Cell(1, 1) = QStringLiteral("1");
        m.resultSectionTexts.columns = columns;
    }
    void Row(int test, int row, const QString& user, const QString& score)
    {
        world.state.tables.scoreTable.Cell(test, 0, row) = user;
        world.state.tables.scoreTable.Cell(test, 1, row) = score;
    }
    void SetGraphUsers(const QString& text) { m.WriteBox[mainwindow::GraphUsersField]->SetText(text); }
    QStringList Series(int test)
    {
        QStringList names;
        if (!m.GraphBox[size_t(test)])
            return QStringList { "no chart" };
        const auto& data = m.GraphBox[size_t(test)]->GrBChart.Data();
        for (int u = 0; u < data.SeriesCount(); ++u)
            names.append(data.SeriesLabel(u));
        return names;
    }
};

TEST_F(ResultViews, ShowTestResultsRefreshesListAndChart)
{
    Row(6, 0, "Ann", "300 it/s");
    Row(6, 1, "Me", "250 it/s");
    SetGraphUsers("9");
    mainwindow::ShowTestResults(m, 6);

    EXPECT_EQ(m.ComplexList[6]->CxLColText[0]->Caption(), QStringLiteral("Ann\rMe"));
    EXPECT_EQ(Series(6), (QStringList { "Me", "Ann" }));
    const auto& data = m.GraphBox[6]->GrBChart.Data();
    EXPECT_EQ(data.CategoryLabel(0), QStringLiteral("Run 1"));
    EXPECT_EQ(data.SeriesValue(1, 0), 300.0);
    // A test without a result gets no section.
    mainwindow::ShowTestResults(m, 5);
    EXPECT_EQ(m.ComplexList[5], nullptr);
    EXPECT_EQ(m.GraphBox[5], nullptr);

    // A later result shows after the next refresh.
    Row(6, 2, "Bob", "100 it/s");
    mainwindow::ShowTestResults(m, 6);
    EXPECT_EQ(m.ComplexList[6]->CxLColText[0]->Caption(), QStringLiteral("Ann\rMe\rBob"));
    EXPECT_EQ(Series(6), (QStringList { "Me", "Ann", "Bob" }));
}

// Scores from a session land in ScoreTable at once; the views follow at the
// window's pace, each only once it is on screen, and the report sees them all.
TEST_F(ResultViews, SessionScoresShowAtThePaceOfTheTimerAndOnlyOnScreen)
{
    SetGraphUsers("9");
    const auto names = [this](int test) {
        return m.ComplexList[size_t(test)] ? m.ComplexList[size_t(test)]->CxLColText[0]->Caption() : QStringLiteral("-");
    };
    m.ShowPage(0); // the chat page
    Row(0, 0, "Ann", "1");
    m.ScoresArrived(0);
    Row(6, 0, "Bo", "2");
    m.ScoresArrived(6);
    Row(6, 1, "Cy", "3");
    m.ScoresArrived(6);
    EXPECT_TRUE(m.ResultTimer().Running());
    EXPECT_EQ(names(6), "-");
    EXPECT_FALSE(world.state.window.CommandEnabled[72]);

    // The tick: the commands follow; the chat page shows no result view.
    m.ResultTimer().Fire();
    EXPECT_FALSE(m.ResultTimer().Running());
    EXPECT_TRUE(world.state.window.CommandEnabled[72]);
    EXPECT_EQ(names(6), "-");

    // Looked at, the lists show the table; the charts wait for their page.
    m.ShowPage(1);
    EXPECT_EQ(names(0), "Ann");
    EXPECT_EQ(names(6), "Bo\rCy");
    EXPECT_EQ(Series(0), QStringList {});
    m.ShowPage(2);
    EXPECT_EQ(Series(0), QStringList { "Ann" });

    // On the list page a list below the view waits until it is scrolled into it.
    m.ShowPage(1);
    ASSERT_LT(world.InWindow(*m.ComplexList[0]).top(), world.InWindow(*m.ComplexList[6]).top());
    Row(0, 1, "Di", "4");
    m.ScoresArrived(0);
    Row(6, 2, "Ed", "5");
    m.ScoresArrived(6);
    m.ResultTimer().Fire();
    EXPECT_EQ(names(0), "Ann\rDi");
    EXPECT_EQ(names(6), "Bo\rCy");
    m.VScrollButton[1]->Submit_New_Coord(100000);
    EXPECT_EQ(names(6), "Bo\rCy\rEd");

    // A chart behind its scores catches up for the report, seen or not.
    Row(9, 0, "Fay", "6");
    m.ScoresArrived(9);
    m.CatchUpResults();
    EXPECT_EQ(Series(9), QStringList { "Fay" });
    EXPECT_EQ(Series(6), (QStringList { "Bo", "Cy", "Ed" }));
    EXPECT_EQ(Series(0), (QStringList { "Ann", "Di" }));
}

TEST_F(ResultViews, ChartHoldsOneUserMoreThanTheBoxSays)
{
    Row(0, 0, "A", "1");
    Row(0, 1, "B", "2");
    Row(0, 2, "C", "3");
    SetGraphUsers("1");
    mainwindow::ShowTestResults(m, 0);
    EXPECT_EQ(Series(0), (QStringList { "A", "B" }));
    SetGraphUsers("");
    mainwindow::BuildTestGraph(m, 0);
    EXPECT_EQ(Series(0), (QStringList { "A" }));
}

TEST_F(ResultViews, TestsOutsideTheArraysAreIgnored)
{
    Row(0, 0, "Ann", "1");
    Row(23, 0, "Bo", "2");
    SetGraphUsers("9");
    mainwindow::ShowTestResults(m, 0);
    mainwindow::ShowTestResults(m, 23);
    auto views = [this] {
        QStringList shown;
        for (int test = 0; test < 24; ++test)
            shown << (m.ComplexList[size_t(test)] ? m.ComplexList[size_t(test)]->CxLColText[0]->Caption() : "-") + "|"
                    + Series(test).join(',');
        return shown;
    };
    const QStringList before = views();
    ASSERT_EQ(before.first(), "Ann|Ann");
    ASSERT_EQ(before.last(), "Bo|Bo");
    mainwindow::ShowTestResults(m, -1);
    mainwindow::ShowTestResults(m, 24);
    mainwindow::BuildTestGraph(m, 99);
    mainwindow::BuildTestGraph(m, -1);
    EXPECT_EQ(views(), before);
}

struct OptionCase {
    const char* name;
    bool threeD, line, legend;
    platform::chart::ChartType type;
};

class SyncOptions : public ResultViews, public testing::WithParamInterface<OptionCase> { };

TEST_P(SyncOptions, EveryChartTakesTheSharedOptions)
{
    const OptionCase& c = GetParam();
    // Start the charts from the opposite of what they should become.
    for (int test = 0; test < 24; ++test)
        m.BuildResultSection(test);
    for (controls::GraphBox* chart : m.GraphBox) {
        chart->SetThreeD(!c.threeD);
        chart->SetLineGraph(!c.line);
        chart->SetShowLedgend(!c.legend);
    }
    m.graphOptions = { c.threeD, c.line, c.legend };
    m.SyncGraphOptions();
    for (size_t n = 0; n < m.GraphBox.size(); ++n) {
        const controls::GraphBox& chart = *m.GraphBox[n];
        EXPECT_EQ(chart.ThreeD(), c.threeD) << n;
        EXPECT_EQ(chart.LineGraph(), c.line) << n;
        EXPECT_EQ(chart.ShowLedgend(), c.legend) << n;
        // The chart itself is restyled, not only the flags.
        EXPECT_EQ(chart.GrBChart.Type(), c.type) << n;
        EXPECT_EQ(chart.GrBChart.ShowLegend(), c.legend) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(ResultViews, SyncOptions,
    testing::Values(OptionCase { "FlatBars", false, false, false, platform::chart::ChartType::Bars2D },
        OptionCase { "DeepBarsWithLegend", true, false, true, platform::chart::ChartType::Bars3D },
        OptionCase { "FlatLines", false, true, false, platform::chart::ChartType::Lines2D },
        OptionCase { "DeepLinesWithLegend", true, true, true, platform::chart::ChartType::Lines3D }),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

} // namespace
