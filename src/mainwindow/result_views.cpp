// Feeding the result lists and charts from ScoreTable, and the charts' shared options.
#include "mainwindow/result_views.h"

#include "bench/result_charts.h"
#include "mainwindow/manager.h"

namespace mainwindow {

void ShowTestResults(Manager& window, int test)
{
    // A section never built has nothing to clear.
    if (HasResult(window.State().tables.scoreTable, test))
        window.BuildResultSection(test);
    if (controls::ComplexList* list = Element(window.ComplexList, test))
        list->Submit_Data_Array(window.State().tables.scoreTable, test, ResultListColumns);
    BuildTestGraph(window, test);
}

void BuildTestGraph(Manager& window, int test)
{
    controls::GraphBox* chart = Element(window.GraphBox, test);
    if (!chart)
        return;
    const BrontalState& state = window.State();
    bench::ChartFeed feed;
    if (const controls::WriteBox* users = Element(window.WriteBox, GraphUsersField))
        feed.maxGraphUsers = bench::GraphUsersFromText(users->Text());
    feed.ownUserName = state.tables.userTable.CellOr(0, 0);
    feed.rowWord = state.texts.LanguageText(bench::ChartRowWordText);
    chart->Submit_Data_Array(bench::BuildChartData(state.tables.scoreTable, test, feed));
}

void SyncGraphOptions(Manager& window)
{
    const Manager::GraphOptions& options = window.graphOptions;
    for (controls::GraphBox* chart : window.GraphBox) {
        if (!chart)
            continue;
        chart->SetThreeD(options.threeD);
        chart->SetLineGraph(options.line);
        chart->SetShowLedgend(options.legend);
    }
}

void Manager::SyncGraphOptions()
{
    mainwindow::SyncGraphOptions(*this);
}

} // namespace mainwindow
