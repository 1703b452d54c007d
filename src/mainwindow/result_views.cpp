#include "mainwindow/result_views.h"

namespace mainwindow {

void ShowTestResults(Manager&, int) { }
void BuildTestGraph(Manager&, int) { }

} // namespace mainwindow
