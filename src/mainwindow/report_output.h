// The report of the results: printed, or saved as an RTF file.
#pragma once

#include <QString>

namespace mainwindow {

class Manager;

// Builds the report from the sections ticked in the print dialog frame and prints it.
void PrintReport(Manager& window);
// Builds the full report and saves it as RTF at path; false (reported) when that failed.
bool SaveReport(Manager& window, const QString& path);

} // namespace mainwindow
