// The report of the results: printed, or saved as an RTF file.
#pragma once

#include "bench/report.h"
#include "platform/richtext/rich_document.h"

#include <QImage>
#include <QString>

namespace platform::printing {
class PrintDialog;
}

namespace mainwindow {

class Manager;

// The print dialog frame's section boxes: chat, scores, graphs, hardware.
inline constexpr int PrintChatOption = 8;
inline constexpr int PrintScoresOption = 9;
inline constexpr int PrintGraphsOption = 10;
inline constexpr int PrintHardwareOption = 11;

// The sections ticked in the print dialog frame.
bench::ReportSections PrintSections(Manager& window);
// Test t's chart as a picture, drawn straight from its chart (the clipboard is not used).
QImage ReportChartPicture(Manager& window, int test);
// The report document: every section when full, else the ticked ones.
platform::richtext::RichDocument BuildReport(Manager& window, bool full);

// Builds the report from the sections ticked in the print dialog frame and prints
// it on the printer chosen in dialog (the system's print dialog when null). True
// when it was printed; a cancelled dialog shows nothing, a printer or file that
// fails is reported.
bool PrintReport(Manager& window, platform::printing::PrintDialog* dialog = nullptr);
// Builds the full report and saves it as RTF at path; false (reported) when that failed.
// A path whose folder does not exist, or that is not absolute, is refused.
bool SaveReport(Manager& window, const QString& path);

} // namespace mainwindow
