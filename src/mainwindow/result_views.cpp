// Feeding the result lists and charts from ScoreTable, and the charts' shared options.
#include "mainwindow/result_views.h"

#include "bench/result_charts.h"
#include "mainwindow/manager.h"
#include "platform/forms/units.h"

namespace mainwindow {

namespace {
// How often, at most, scores that arrived are shown: a few times a second.
constexpr int ResultShowInterval = 250; // ms
// Values of CurrentPage on which result lists (1) or charts (2) are shown. Only on these two pages
// does a timer tick lay out new sections or push waiting results into controls.
constexpr int ListPage = 1;
constexpr int ChartPage = 2;
}

// Both waiting flags are cleared first, so a later CatchUpResults or ShowResultsInView does not
// redo this test. The list and chart are then filled however far out of view they are.
void ShowTestResults(Manager& window, int test)
{
    window.ResultsShown(test);
    // A section never built has nothing to clear.
    if (HasResult(window.State().tables.scoreTable, test))
        window.BuildResultSection(test);
    // A test whose list does not exist yet is skipped. Its chart still goes through
    // BuildTestGraph, which checks for its own control.
    if (controls::ComplexList* list = Element(window.ComplexList, test))
        list->Submit_Data_Array(window.State().tables.scoreTable, test, ResultListColumns);
    BuildTestGraph(window, test);
}

// The chart data comes from the whole ScoreTable, filtered by test inside BuildChartData. The user
// limit is taken from the settings field's text; when that field is absent, maxGraphUsers keeps
// ChartFeed's own value.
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

// Copies window.graphOptions onto every chart slot that holds a control; empty slots are skipped.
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

// Marks the test's list and chart as waiting. A test without a list yet also flags that sections
// must be laid out. Out-of-range tests are ignored because the bitsets hold counts::Tests bits.
void Manager::ScoresArrived(int test)
{
    if (test < 0 || test >= counts::Tests)
        return;
    waitingLists.set(size_t(test));
    waitingCharts.set(size_t(test));
    if (!ComplexList[size_t(test)])
        waitingSections = true;
    // A timer that is already running is left alone, so every arrival within one 250 ms interval
    // shares a single tick.
    if (!resultTimer->Running())
        resultTimer->SetInterval(ResultShowInterval);
}

void Manager::ResultsShown(int test)
{
    if (test < 0 || test >= counts::Tests)
        return;
    waitingLists.reset(size_t(test));
    waitingCharts.reset(size_t(test));
}

void Manager::CatchUpResults()
{
    if (waitingLists.none() && waitingCharts.none())
        return;
    for (int test = 0; test < counts::Tests; ++test)
        if (waitingLists.test(size_t(test)) || waitingCharts.test(size_t(test)))
            ShowTestResults(*this, test);
}

// Setting the interval to 0 pairs with ScoresArrived, which sets it again only when the timer is
// not running.
void Manager::ResultTimerTick()
{
    resultTimer->SetInterval(0);
    UpdateCommandStates();
    const int page = state.window.CurrentPage;
    // A new section changes the page: the layout places it and shows what is in view.
    if (waitingSections && (page == ListPage || page == ChartPage))
        LayoutCurrentPage();
    else
        ShowResultsInView();
}

// Only tests whose control overlaps the content area, converted from twips to pixels, are
// refreshed and unmarked. Others stay waiting for a later tick, a scroll or CatchUpResults. On the
// list page only the list bit is cleared, so the chart stays waiting.
void Manager::ShowResultsInView()
{
    const int page = state.window.CurrentPage;
    std::bitset<counts::Tests>& waiting = page == ListPage ? waitingLists : waitingCharts;
    if ((page != ListPage && page != ChartPage) || waiting.none())
        return;
    const ContentArea& area = state.window.contentArea;
    const QRect view = platform::forms::TwipsRectToPixels(
        QRectF(area.ContentLeft, area.ContentTop, area.ContentWidth, area.ContentHeight), Tpp());
    for (int test = 0; test < counts::Tests; ++test) {
        if (!waiting.test(size_t(test)))
            continue;
        // The static_cast gives both branches of the conditional the common type QWidget*.
        QWidget* shown = page == ListPage ? static_cast<QWidget*>(ComplexList[size_t(test)]) : GraphBox[size_t(test)];
        if (!shown || !shown->isVisibleTo(this) || !QRect(shown->mapTo(this, QPoint(0, 0)), shown->size()).intersects(view))
            continue;
        waiting.reset(size_t(test));
        if (page == ListPage)
            ComplexList[size_t(test)]->Submit_Data_Array(state.tables.scoreTable, test, ResultListColumns);
        else
            BuildTestGraph(*this, test);
    }
}

void Manager::SyncGraphOptions()
{
    mainwindow::SyncGraphOptions(*this);
}

} // namespace mainwindow
