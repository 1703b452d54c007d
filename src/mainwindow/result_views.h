// The result lists and charts of the twenty-four tests.
#pragma once

namespace mainwindow {

class Manager;

// Columns of ScoreTable that a result list shows.
inline constexpr int ResultListColumns = 5;
// The results-settings field that holds the number of users per chart.
inline constexpr int GraphUsersField = 24;

// Test t's result list gets the test's rows of ScoreTable again and its chart is rebuilt.
void ShowTestResults(Manager& window, int test);
// Rebuilds test t's chart from ScoreTable.
void BuildTestGraph(Manager& window, int test);
// Every chart takes chart 0's 3-D, line and legend options.
void SyncGraphOptions(Manager& window);

} // namespace mainwindow
