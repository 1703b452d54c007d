// The report of a session: its chat, every test's results and every user's
// machine as text lines, followed by one chart per test with results. A printout
// holds the sections the user ticked; a saved report holds them all.
#pragma once

#include "appearance/text_tables.h"
#include "core/string_tables.h"

#include <QString>
#include <array>
#include <vector>

namespace bench {

// Language texts of the report.
inline constexpr int ReportHeadingFirstWord = 242;
inline constexpr int ReportHeadingSecondWord = 243;
// Fields of a score or hardware line.
inline constexpr int ReportFieldCount = 6;
using ColumnCaptions = std::array<QString, ReportFieldCount>;
inline constexpr int ErrorTitleText = 156;
inline constexpr int ReportNotSavedText = 161;
inline const QString ReportErrorNumber = QStringLiteral("102032");
// A printout that failed. The English texts stand in when the language lacks them.
inline constexpr int PrintFailedTitleNumber = 310;
inline constexpr int PrintFailedTextNumber = 311;
inline const QString PrintFailedTitle = QStringLiteral("Report not printed");
inline const QString PrintFailedText = QStringLiteral(
    "The report could not be printed. Check the printer, or the folder and name of the file to print to.");

struct ReportSections {
    bool chat = true;
    bool scores = true;
    bool graphs = true;
    bool hardware = true;
};

// What the report is made of.
struct ReportSource {
    const core::TextTable& chatTable; // (speaker, text)
    const core::TextTable3D& scoreTable; // (test, field, row)
    const core::TextTable& hardwareTable; // (name, system, CPU, speed, memory, comment) x user
    const appearance::TextTables& texts;
    // The captions of the score and platform lists' columns, which head the
    // columns of the report's score and hardware lines; none, no caption line.
    ColumnCaptions scoreCaptions {};
    ColumnCaptions hardwareCaptions {};
};

// The text of the chat, score and hardware sections that apply, in that order.
// Lines end with CR; a chat or hardware section opens with CR LF; every "&&"
// becomes "&". The lines of each test and the hardware lines are headed by their
// columns' captions, laid out as the lines are.
QString BuildReportText(const ReportSource& source, const ReportSections& sections);
// The tests whose charts the report shows, in test order: none unless the graphs
// section applies, else every test whose newest row has a user name.
std::vector<int> ReportChartTests(const ReportSource& source, const ReportSections& sections);
// A test's score heading: name, first joining word, second descriptive word,
// second joining word, first descriptive word (the words in lower case).
QString ScoreHeading(const appearance::TextTables& texts, int test);

} // namespace bench
