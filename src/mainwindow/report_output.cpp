// Building the report from the window's tables and charts, printing it and saving it.
#include "mainwindow/report_output.h"

#include "appearance/module_texts.h"
#include "core/file_helpers.h"
#include "mainwindow/manager.h"
#include "platform/chart/chart_painter.h"
#include "platform/printing/printing.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

namespace {

// The chart's design size in pixels, for a chart that has not been laid out.
const QSize DesignChartSize(5715 / 15, 5235 / 15);

bool Ticked(Manager& window, int option)
{
    const controls::OptionBox* box = Element(window.OptionBox, option);
    return box && box->Value();
}

// Row 0 of a list's column table: the captions the list shows.
bench::ColumnCaptions Captions(const controls::ColumnSpec& columns)
{
    bench::ColumnCaptions captions;
    for (int column = 0; column < bench::ReportFieldCount; ++column)
        captions[size_t(column)] = columns.CellOr(column, 0);
    return captions;
}

bench::ReportSource Source(Manager& window)
{
    const BrontalState& state = window.State();
    // The lines stand under the captions of the lists that show them.
    return bench::ReportSource { state.tables.chatTable, state.tables.scoreTable, state.tables.hardwareTable,
        state.texts, Captions(window.resultSectionTexts.columns),
        Captions(window.resultSectionTexts.platformColumns) };
}

QString Text(Manager& window, int number, const QString& fallback)
{
    const QString text = window.State().texts.LanguageText(number);
    return text.isEmpty() ? fallback : text;
}

void ReportNotSaved(Manager& window)
{
    const appearance::TextTables& texts = window.State().texts;
    window.Messages().ShowMessage(texts.LanguageText(bench::ReportNotSavedText),
        texts.LanguageText(bench::ErrorTitleText) + QLatin1Char(' ') + bench::ReportErrorNumber, 0);
}

// A report goes into an existing folder below the root: a path made from a folder
// that could not be found ("" + "/" + name) is refused, not written to "/".
bool UsableReportPath(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isAbsolute() || file.fileName().isEmpty() || file.isDir())
        return false;
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && !QDir(folder.absoluteFilePath()).isRoot();
}

} // namespace

bench::ReportSections PrintSections(Manager& window)
{
    bench::ReportSections sections;
    sections.chat = Ticked(window, PrintChatOption);
    sections.scores = Ticked(window, PrintScoresOption);
    sections.graphs = Ticked(window, PrintGraphsOption);
    sections.hardware = Ticked(window, PrintHardwareOption);
    return sections;
}

QImage ReportChartPicture(Manager& window, int test)
{
    const controls::GraphBox* box = Element(window.GraphBox, test);
    if (!box)
        return QImage();
    const platform::chart::ChartView& chart = box->GrBChart;
    const QSize size = chart.width() > 1 && chart.height() > 1 ? chart.size() : DesignChartSize;
    return platform::chart::RenderChartImage(chart.Data(), chart.Options(), size);
}

platform::richtext::RichDocument BuildReport(Manager& window, bool full)
{
    // The charts are pictured as they stand: those behind the session's scores catch up.
    window.CatchUpResults();
    const bench::ReportSections sections = full ? bench::ReportSections {} : PrintSections(window);
    const bench::ReportSource source = Source(window);
    platform::richtext::RichDocument document;
    document.SetText(bench::BuildReportText(source, sections));
    // Each chart under its test's heading, as the score section names the test,
    // the heading on the chart's page.
    for (const int test : bench::ReportChartTests(source, sections)) {
        const QString heading = bench::ScoreHeading(source.texts, test).replace(QLatin1String("&&"), QLatin1String("&"));
        document.AppendText(QStringLiteral("\r"));
        document.AppendHeading(heading);
        document.AppendPicture(ReportChartPicture(window, test));
    }
    return document;
}

bool PrintReport(Manager& window, platform::printing::PrintDialog* dialog)
{
    const platform::richtext::RichDocument document = BuildReport(window, false);
    using platform::printing::PrintOutcome;
    platform::printing::PrintingBackend* printing = platform::printing::Backend();
    if (!printing) {
        // Not the printer's fault: the program's own printing part is not there.
        window.Messages().ShowMessage(appearance::MissingModuleNotice(window.State().texts,
                                          appearance::PrintingModuleName, platform::printing::BackendModulePath()),
            Text(window, bench::PrintFailedTitleNumber, bench::PrintFailedTitle), 0);
        return false;
    }
    const PrintOutcome outcome = printing->Print(QStringLiteral("Brontal"), dialog, &window,
        [&document](QPagedPaintDevice& printer) { return platform::richtext::PrintDocument(document, printer); });
    if (outcome == PrintOutcome::Cancelled)
        return false;
    if (outcome == PrintOutcome::Printed)
        return true;
    window.Messages().ShowMessage(Text(window, bench::PrintFailedTextNumber, bench::PrintFailedText),
        Text(window, bench::PrintFailedTitleNumber, bench::PrintFailedTitle), 0);
    return false;
}

bool SaveReport(Manager& window, const QString& path)
{
    if (!UsableReportPath(path)) {
        ReportNotSaved(window);
        return false;
    }
    const platform::richtext::RichDocument document = BuildReport(window, true);
    // Replaces the old report only once the new one is whole on the disk.
    if (!core::SaveBytes(path, platform::richtext::ToRtf(document))) {
        ReportNotSaved(window);
        return false;
    }
    return true;
}

} // namespace mainwindow
