// Feeding the result lists and charts from ScoreTable, and the charts' shared options.
#include "mainwindow/result_views.h"

#include "bench/result_charts.h"
#include "mainwindow/manager.h"

namespace mainwindow {

void ShowTestResults(Manager& window, int test)
{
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
    const controls::GraphBox* first = Element(window.GraphBox, 0);
    if (!first)
        return;
    for (size_t n = 1; n < window.GraphBox.size(); ++n) {
        controls::GraphBox* chart = window.GraphBox[n];
        if (!chart)
            continue;
        chart->SetThreeD(first->ThreeD());
        chart->SetLineGraph(first->LineGraph());
        chart->SetShowLedgend(first->ShowLedgend());
    }
}

void Manager::SyncGraphOptions()
{
    mainwindow::SyncGraphOptions(*this);
}

} // namespace mainwindow
