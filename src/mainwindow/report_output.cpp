#include "mainwindow/report_output.h"

namespace mainwindow {

void PrintReport(Manager&) { }
bool SaveReport(Manager&, const QString&) { return false; }

} // namespace mainwindow
