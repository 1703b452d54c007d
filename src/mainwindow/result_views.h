// The result lists and charts of the twenty-four tests.
#pragma once

namespace mainwindow {

class Manager;

// Test t's result list gets the test's rows of ScoreTable again and its chart is rebuilt.
void ShowTestResults(Manager& window, int test);
// Rebuilds test t's chart from ScoreTable.
void BuildTestGraph(Manager& window, int test);

} // namespace mainwindow
