// The report text, section by section.
#include "bench/report.h"

#include "bench/result_charts.h"
#include "core/text_helpers.h"

#include <array>

namespace bench {

namespace {

// Report lines end with a bare carriage return, not CR LF.
const QChar Cr = QChar('\r');
constexpr int ReportFields = ReportFieldCount;

// Field 0, ":", then fields 1 to 5 each after the field gap.
void AppendFieldLine(QString& text, const std::array<const QString*, ReportFields>& fields)
{
    // Fields "Ann", "12", … give "Ann:", then the field gap before each of fields 1 to 5, then CR.
    text += *fields[0];
    text += QLatin1Char(':');
    for (int field = 1; field < ReportFields; ++field) {
        text += core::ReportFieldGap;
        text += *fields[size_t(field)];
    }
    text += Cr;
}

// The captions of a section's columns as one line, laid out as its lines are;
// no line without captions.
void AppendColumnCaptions(QString& text, const ColumnCaptions& captions)
{
    // A caption line is written only when at least one of the six captions is non-empty.
    bool any = false;
    for (const QString& caption : captions)
        any = any || !caption.isEmpty();
    if (!any)
        return;
    std::array<const QString*, ReportFields> fields {};
    for (int field = 0; field < ReportFields; ++field)
        fields[size_t(field)] = &captions[size_t(field)];
    AppendFieldLine(text, fields);
}

void AppendChat(QString& text, const core::TextTable& chat)
{
    // The chat section always opens with the line break, even when the table has too few columns
    // for any rows.
    text += core::ReportLineBreak;
    if (chat.Columns() < 2)
        return;
    for (int row = 0; row < chat.Rows(); ++row) {
        const QString& speaker = chat.Cell(0, row);
        const QString& line = chat.Cell(1, row);
        if (speaker.isEmpty() && line.isEmpty())
            continue; // the unused row of an empty log
        // A speaker of exactly one space marks a line printed without the "speaker: " prefix.
        if (speaker != QLatin1String(" ")) {
            text += speaker;
            text += QLatin1String(": ");
        }
        text += line;
        text += Cr;
    }
}

void AppendScores(QString& text, const core::TextTable3D& scores, const appearance::TextTables& texts,
    const ColumnCaptions& captions)
{
    // A score table with fewer than six columns adds nothing to the text, not even a break.
    if (scores.Columns() < ReportFields)
        return;
    // Groups beyond TestCount are never visited, and a test is skipped unless its row 0 holds a
    // user name.
    for (int test = 0; test < std::min(scores.Groups(), int(appearance::TestCount)); ++test) {
        if (!TestHasResults(scores, test))
            continue;
        // Each test's block is CR, heading, CR, the caption line if any, then one line for each
        // row that has a user name.
        text += Cr;
        text += ScoreHeading(texts, test);
        text += Cr;
        AppendColumnCaptions(text, captions);
        for (int row = 0; row < scores.Rows(); ++row) {
            if (scores.Cell(test, 0, row).isEmpty())
                continue;
            std::array<const QString*, ReportFields> fields {};
            for (int field = 0; field < ReportFields; ++field)
                fields[size_t(field)] = &scores.Cell(test, field, row);
            AppendFieldLine(text, fields);
        }
    }
}

void AppendHardware(QString& text, const core::TextTable& hardware, const ColumnCaptions& captions)
{
    text += core::ReportLineBreak;
    if (hardware.Columns() < ReportFields)
        return;
    // headed puts the captions once, just before the first named row, and leaves them out when no
    // row has a name.
    bool headed = false;
    for (int row = 0; row < hardware.Rows(); ++row) {
        if (hardware.Cell(0, row).isEmpty())
            continue;
        if (!headed)
            AppendColumnCaptions(text, captions);
        headed = true;
        std::array<const QString*, ReportFields> fields {};
        for (int field = 0; field < ReportFields; ++field)
            fields[size_t(field)] = &hardware.Cell(field, row);
        AppendFieldLine(text, fields);
    }
}

} // namespace

// The second descriptive word comes before the first: name, word 242, test text 2, word 243, test
// text 1.
QString ScoreHeading(const appearance::TextTables& texts, int test)
{
    const QChar blank(' ');
    return texts.TestName(test) + blank + texts.LanguageText(ReportHeadingFirstWord) + blank
        + texts.TestText(2, test).toLower() + blank + texts.LanguageText(ReportHeadingSecondWord) + blank
        + texts.TestText(1, test).toLower();
}

QString BuildReportText(const ReportSource& source, const ReportSections& sections)
{
    QString text;
    if (sections.chat)
        AppendChat(text, source.chatTable);
    if (sections.scores)
        AppendScores(text, source.scoreTable, source.texts, source.scoreCaptions);
    if (sections.hardware)
        AppendHardware(text, source.hardwareTable, source.hardwareCaptions);
    // The "&&" replacement runs once over the joined text of every section.
    text.replace(QLatin1String("&&"), QLatin1String("&"));
    return text;
}

std::vector<int> ReportChartTests(const ReportSource& source, const ReportSections& sections)
{
    std::vector<int> tests;
    if (!sections.graphs)
        return tests;
    // The same test range and results rule as AppendScores, so the charts follow the tests the
    // score section would list.
    for (int test = 0; test < std::min(source.scoreTable.Groups(), int(appearance::TestCount)); ++test) {
        if (TestHasResults(source.scoreTable, test))
            tests.push_back(test);
    }
    return tests;
}

} // namespace bench
