// The report from the main window: the print sections from the print dialog
// frame, chart pictures drawn without the clipboard, printing to a PDF file,
// failing printers and paths, and saving the RTF file.
#include "bench/report.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/report_output.h"
#include "mainwindow/result_views.h"
#include "platform/printing/printing.h"
#include "support/staged_modules.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

// A print dialog that the user answers at once: print to a PDF file, or cancel.
class PdfDialog : public platform::printing::PrintDialog {
public:
    explicit PdfDialog(QString path, bool accept = true)
        : path(std::move(path))
        , accept(accept)
    {
    }
    bool Choose(QPrinter& printer) override
    {
        ++shown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return accept;
    }
    QString path;
    bool accept;
    int shown = 0;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pages of a PDF file: its page objects ("/Type /Page", not "/Type /Pages").
int PdfPages(const QByteArray& pdf)
{
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

// What a poppler tool (scripts/install-deps installs them) writes for a PDF file;
// the test fails when the tool cannot run.
QString PopplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    const bool ran = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    EXPECT_TRUE(ran) << tool.toStdString() << " did not run: " << process.errorString().toStdString();
    return ran ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

// The text of each page of a PDF file, read back by pdftotext (pages end with a form feed).
QStringList PdfPageTexts(const QString& path)
{
    QStringList pages = PopplerOutput(QStringLiteral("pdftotext"), { path, QStringLiteral("-") })
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page (from 1) of each picture of a PDF file, in the file's order, from pdfimages.
std::vector<int> PdfPicturePages(const QString& path)
{
    std::vector<int> pages;
    const QStringList lines = PopplerOutput(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path })
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines of column heads, then one line per picture that starts with its page.
    for (qsizetype i = 2; i < lines.size(); ++i)
        pages.push_back(lines[i].simplified().section(QLatin1Char(' '), 0, 0).toInt());
    return pages;
}

class ReportOutput : public testing::Test {
protected:
    ReportOutput()
    {
        QString error;
        EXPECT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    }

    ManagerWorld world;
    mainwindow::Manager& m = world.M();
    QTemporaryDir dir;

    void SetUp() override
    {
        auto& texts = world.state.texts;
        texts.SetLanguageText(156, QStringLiteral("Error"));
        texts.SetLanguageText(161, QStringLiteral("The report could not be saved."));
        auto& tables = world.state.tables;
        tables.chatTable.Reset(2, 1);
        tables.hardwareTable.Reset(6, 2);
        tables.hardwareTable.Cell(0, 0) = QStringLiteral("Me");
        tables.hardwareTable.Cell(5, 0) = QStringLiteral("my comment");
        world.state.tables.userTable.Reset(2, 1);
        world.state.tables.userTable.Cell(0, 0) = QStringLiteral("Me");
    }
    void AddChat(const QString& speaker, const QString& line)
    {
        auto& chat = world.state.tables.chatTable;
        core::AddRow(chat);
        chat.Cell(0, chat.LastRow()) = speaker;
        chat.Cell(1, chat.LastRow()) = line;
    }
    void GiveResult(int test, const QString& user, const QString& score)
    {
        world.state.tables.scoreTable.Cell(test, 0, 0) = user;
        world.state.tables.scoreTable.Cell(test, 1, 0) = score;
        mainwindow::ShowTestResults(m, test);
    }
    void Tick(bool chat, bool scores, bool graphs, bool hardware)
    {
        m.OptionBox[mainwindow::PrintChatOption]->SetValue(chat);
        m.OptionBox[mainwindow::PrintScoresOption]->SetValue(scores);
        m.OptionBox[mainwindow::PrintGraphsOption]->SetValue(graphs);
        m.OptionBox[mainwindow::PrintHardwareOption]->SetValue(hardware);
    }
    bool MessageShown(const QString& text, const QString& title)
    {
        // The label holds the text wrapped to the box's width.
        return !m.ControllerBox[13]->isHidden()
            && m.FrameLabel[25]->Caption().simplified() == text.simplified()
            && m.ControllerBox[13]->Caption() == title;
    }
    bool AnyMessage() { return !m.ControllerBox[13]->isHidden(); }
    int Pictures(const platform::richtext::RichDocument& document)
    {
        int pictures = 0;
        for (const auto& block : document.Blocks())
            pictures += block.picture.isNull() ? 0 : 1;
        return pictures;
    }
};

TEST_F(ReportOutput, PrintSectionsFollowTheOptionBoxes)
{
    AddChat("Ann", "chat words");
    GiveResult(3, "Ann", "10 it/s");
    Tick(false, false, true, false);
    platform::richtext::RichDocument printed = mainwindow::BuildReport(m, false);
    EXPECT_EQ(Pictures(printed), 1);
    // No section's text, only the chart under its test's heading.
    ASSERT_EQ(printed.Blocks().size(), 3u);
    EXPECT_EQ(printed.Blocks()[0].text, QStringLiteral("\r"));
    EXPECT_EQ(printed.Blocks()[1].text, bench::ScoreHeading(world.state.texts, 3));
    EXPECT_TRUE(printed.Blocks()[1].heading);
    EXPECT_FALSE(printed.Blocks()[2].picture.isNull());

    Tick(true, false, false, false);
    printed = mainwindow::BuildReport(m, false);
    ASSERT_EQ(printed.Blocks().size(), 1u);
    EXPECT_EQ(printed.Blocks()[0].text, QStringLiteral("\r\nAnn: chat words\r"));

    // A saved report holds everything, whatever is ticked.
    const platform::richtext::RichDocument saved = mainwindow::BuildReport(m, true);
    EXPECT_EQ(Pictures(saved), 1);
    EXPECT_TRUE(saved.Blocks()[0].text.contains("my comment"));
}

TEST_F(ReportOutput, ChartPicturesBypassTheClipboard)
{
    GiveResult(0, "Ann", "10 it/s");
    GiveResult(7, "Me", "20.5 MB/s");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("the user's own text"));
    const platform::richtext::RichDocument document = mainwindow::BuildReport(m, true);
    EXPECT_EQ(Pictures(document), 2);
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own text"));
    EXPECT_FALSE(clipboard->mimeData()->hasImage());

    const QImage chart = mainwindow::ReportChartPicture(m, 7);
    ASSERT_FALSE(chart.isNull());
    EXPECT_EQ(chart.size(), m.GraphBox[7]->GrBChart.size());
    EXPECT_TRUE(mainwindow::ReportChartPicture(m, 24).isNull());
}

TEST_F(ReportOutput, SavedRtfHoldsTextAndOneChartPerTest)
{
    AddChat("Ann", "hello {there}");
    GiveResult(1, "Ann", "10 it/s");
    GiveResult(2, "Ann", "11 it/s");
    GiveResult(9, "Me", "12 it/s");
    const QString path = dir.filePath(QStringLiteral("report.rtf"));
    EXPECT_TRUE(mainwindow::SaveReport(m, path));
    const QByteArray rtf = ReadFile(path);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(rtf.count("\\pngblip"), 3);
    EXPECT_TRUE(rtf.contains("Ann: hello \\{there\\}"));
    EXPECT_FALSE(AnyMessage());
}

// The widths and heights of the pictures of a text document, in its order.
std::vector<QSizeF> ImageSizes(const QTextDocument& text)
{
    std::vector<QSizeF> sizes;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                sizes.emplace_back(format.toImageFormat().width(), format.toImageFormat().height());
        }
    return sizes;
}

TEST_F(ReportOutput, ChartsFitThePageWidthUnderTheirTestsHeading)
{
    world.Resize(1920, 1080);
    auto& texts = world.state.texts;
    texts.testTexts[7] = QStringLiteral("Disk Write");
    GiveResult(7, "Me", "20.5 MB/s");
    m.ShowPage(2);
    QApplication::processEvents();
    const QImage chart = mainwindow::ReportChartPicture(m, 7);
    ASSERT_GT(chart.width(), 600) << "the chart must be wider than a page to show the fit";

    const QString path = dir.filePath(QStringLiteral("wide.rtf"));
    ASSERT_TRUE(mainwindow::SaveReport(m, path));
    const QByteArray rtf = ReadFile(path);
    const qsizetype picture = rtf.indexOf("\\pict");
    ASSERT_GE(picture, 0);
    // The heading of the test, as the score section writes it, right before its chart.
    const QByteArray heading = platform::richtext::RtfText(bench::ScoreHeading(texts, 7));
    const qsizetype named = rtf.lastIndexOf(heading, picture);
    EXPECT_GE(named, 0);
    EXPECT_LT(rtf.mid(named, picture - named).count("\\par"), 3);
    // Its paragraph keeps with the next, the chart's, and the chart's does not.
    EXPECT_TRUE(rtf.mid(0, named).endsWith("\\pard\\keepn "));
    EXPECT_EQ(rtf.count("\\keepn"), 1);
    EXPECT_TRUE(rtf.mid(named, picture - named).contains("\\pard\n"));
    // Shown at most 8300 twips (5.76 in) wide, in the chart's own shape.
    const QRegularExpression goal(QStringLiteral("\\\\picwgoal(\\d+)\\\\pichgoal(\\d+)"));
    const QRegularExpressionMatch match = goal.match(QString::fromLatin1(rtf));
    ASSERT_TRUE(match.hasMatch());
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    EXPECT_LE(width, 8300);
    EXPECT_NEAR(width / height, double(chart.width()) / chart.height(), 0.01);

    // Printed, the chart is fitted into the printable width the same way.
    const platform::richtext::RichDocument document = mainwindow::BuildReport(m, true);
    const auto text = platform::richtext::ToTextDocument(document, 400);
    const std::vector<QSizeF> sizes = ImageSizes(*text);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_LE(sizes[0].width(), 400.0);
    EXPECT_NEAR(sizes[0].width() / sizes[0].height(), double(chart.width()) / chart.height(), 0.01);
}

struct BadPathCase {
    const char* name;
    QString path; // "@" stands for the test's folder
};

class SaveRefused : public ReportOutput, public testing::WithParamInterface<BadPathCase> { };

TEST_P(SaveRefused, ReportsTheFailureAndWritesNothing)
{
    QString path = GetParam().path;
    path.replace(QLatin1Char('@'), dir.path());
    EXPECT_FALSE(mainwindow::SaveReport(m, path));
    EXPECT_TRUE(
        MessageShown(QStringLiteral("The report could not be saved."), QStringLiteral("Error 102032")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/report-from-a-missing-folder.rtf")));
}

INSTANTIATE_TEST_SUITE_P(ReportOutput, SaveRefused,
    testing::Values(BadPathCase { "MissingFolder", "@/no-such-folder/report.rtf" },
        // A folder that could not be found, joined to the name, must not land in the root.
        BadPathCase { "RootFromEmptyFolder", "/report-from-a-missing-folder.rtf" },
        BadPathCase { "RelativePath", "report.rtf" }, BadPathCase { "EmptyPath", "" },
        BadPathCase { "PathIsAFolder", "@" },
        // The folder exists but takes no files.
        BadPathCase { "UnwritableFolder", "/proc/report.rtf" }),
    [](const testing::TestParamInfo<BadPathCase>& info) { return std::string(info.param.name); });

TEST_F(ReportOutput, PrintsToPdf)
{
    for (int n = 0; n < 150; ++n)
        AddChat("Ann", QStringLiteral("line %1 of a long evening").arg(n));
    GiveResult(4, "Ann", "10 it/s");
    Tick(true, true, true, true);
    PdfDialog dialog(dir.filePath(QStringLiteral("report.pdf")));
    EXPECT_TRUE(mainwindow::PrintReport(m, &dialog));
    EXPECT_EQ(dialog.shown, 1);
    const QByteArray pdf = ReadFile(dialog.path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GE(PdfPages(pdf), 2); // 150 chat lines do not fit one page
    EXPECT_TRUE(pdf.contains("/Subtype /Image")); // the chart
    EXPECT_FALSE(AnyMessage());
}

// The lines of each test and of the machines stand under their columns' captions,
// the lists' own, in the report the program writes and prints with its shipped
// language, read and applied as the program does at start-up (the language step
// ends with the short texts emptied).
TEST_F(ReportOutput, TheWrittenAndPrintedReportsHeadTheirColumns)
{
    world.state.core.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
    world.state.CurrentLanguageName = QStringLiteral("English/");
    m.LoadAndApplyLanguage();
    const appearance::TextTables& texts = world.state.texts;
    ASSERT_FALSE(texts.TestName(4).isEmpty());
    ASSERT_EQ(texts.ShortText(15), QString()); // gone with the language step
    GiveResult(4, "Ann", "10 it/s");
    const QString gap(8, QLatin1Char(' '));
    const QStringList scoreCaptions { "User", "Score", "Consistency", "Memory", "Windows", "Drive" };
    const QStringList machineCaptions { "User", "Operating System", "Processor", "Speed", "Memory", "Comment" };
    const QString scoreLine = scoreCaptions[0] + ":" + gap + QStringList(scoreCaptions.mid(1)).join(gap);
    const QString machineLine = machineCaptions[0] + ":" + gap + QStringList(machineCaptions.mid(1)).join(gap);

    // The RTF file as written: its paragraphs.
    const QString rtfPath = dir.filePath(QStringLiteral("report.rtf"));
    ASSERT_TRUE(mainwindow::SaveReport(m, rtfPath));
    const QStringList lines = QString::fromLatin1(ReadFile(rtfPath)).split(QStringLiteral("\\par\n"));
    const qsizetype scores = lines.indexOf(scoreLine);
    const qsizetype machines = lines.indexOf(machineLine);
    ASSERT_GE(scores, 1) << lines.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(machines, 0) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[scores - 1], bench::ScoreHeading(texts, 4));
    ASSERT_LT(scores + 1, lines.size());
    EXPECT_TRUE(lines[scores + 1].startsWith(QStringLiteral("Ann:") + gap + QStringLiteral("10 it/s")));
    ASSERT_LT(machines + 1, lines.size());
    EXPECT_TRUE(lines[machines + 1].startsWith(QStringLiteral("Me:")));

    // And so they are printed, each caption line above its lines (read back as laid out on the page).
    Tick(false, true, false, true);
    PdfDialog dialog(dir.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(mainwindow::PrintReport(m, &dialog));
    QStringList printed;
    const QString pdfText
        = PopplerOutput(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), dialog.path, QStringLiteral("-") });
    for (const QString& line : pdfText.split(QRegularExpression(QStringLiteral("[\n\f]"))))
        if (!line.simplified().isEmpty())
            printed << line.simplified();
    const qsizetype printedScores = printed.indexOf(scoreLine.simplified());
    const qsizetype printedMachines = printed.indexOf(machineLine.simplified());
    ASSERT_GE(printedScores, 0) << printed.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(printedMachines, 0) << printed.join(QLatin1Char('|')).toStdString();
    ASSERT_LT(printedScores + 1, printed.size());
    EXPECT_TRUE(printed[printedScores + 1].startsWith(QStringLiteral("Ann: 10 it/s")));
    ASSERT_LT(printedMachines + 1, printed.size());
    EXPECT_TRUE(printed[printedMachines + 1].startsWith(QStringLiteral("Me:")));
}

// Printed, every chart's heading stands on the page of its chart, wherever the
// chat before them ends.
TEST_F(ReportOutput, EachHeadingIsPrintedOnThePageOfItsChart)
{
    const QStringList names { "Alphaheading", "Bravoheading", "Charlieheading", "Deltaheading", "Echoheading",
        "Foxtrotheading", "Golfheading", "Hotelheading" };
    for (int t = 0; t < int(names.size()); ++t) {
        world.state.texts.testTexts[size_t(t)] = names[t];
        // Charts of their own: the PDF writer keeps one copy of pictures that are alike.
        GiveResult(t, "Ann", QStringLiteral("%1 it/s").arg(10 * (t + 1)));
    }
    Tick(true, false, true, false);
    int chatLines = 0;
    for (const int more : { 0, 6, 6, 6, 6, 6, 6, 6, 6 }) {
        chatLines += more;
        for (int n = 0; n < more; ++n)
            AddChat("Ann", QStringLiteral("line %1 of a long evening").arg(n));
        SCOPED_TRACE(chatLines);
        PdfDialog dialog(dir.filePath(QStringLiteral("report-%1.pdf").arg(chatLines)));
        ASSERT_TRUE(mainwindow::PrintReport(m, &dialog));
        const QStringList pages = PdfPageTexts(dialog.path);
        const std::vector<int> chartPages = PdfPicturePages(dialog.path);
        ASSERT_EQ(chartPages.size(), size_t(names.size()));
        ASSERT_GE(pages.size(), 3);
        for (int t = 0; t < int(names.size()); ++t) {
            int headingPage = 0;
            for (int page = 0; page < pages.size(); ++page)
                if (pages[page].contains(names[t]))
                    headingPage = page + 1;
            EXPECT_EQ(headingPage, chartPages[size_t(t)]) << names[t].toStdString();
        }
    }
}

TEST_F(ReportOutput, NothingTickedPrintsAnEmptyPage)
{
    AddChat("Ann", "x");
    Tick(false, false, false, false);
    PdfDialog dialog(dir.filePath(QStringLiteral("empty.pdf")));
    EXPECT_TRUE(mainwindow::PrintReport(m, &dialog));
    const QByteArray pdf = ReadFile(dialog.path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(ReportOutput, CancelledPrintShowsNothing)
{
    PdfDialog dialog(dir.filePath(QStringLiteral("never.pdf")), false);
    EXPECT_FALSE(mainwindow::PrintReport(m, &dialog));
    EXPECT_FALSE(QFile::exists(dialog.path));
    EXPECT_FALSE(AnyMessage());
}

TEST_F(ReportOutput, FailingPrintPathIsReported)
{
    PdfDialog dialog(dir.filePath(QStringLiteral("no-such-folder/report.pdf")));
    EXPECT_FALSE(mainwindow::PrintReport(m, &dialog));
    EXPECT_TRUE(MessageShown(bench::PrintFailedText, bench::PrintFailedTitle));

    // The language's own words when it has them.
    world.state.texts.SetLanguageText(bench::PrintFailedTitleNumber, QStringLiteral("Not printed"));
    world.state.texts.SetLanguageText(bench::PrintFailedTextNumber, QStringLiteral("Printer trouble."));
    EXPECT_FALSE(mainwindow::PrintReport(m, &dialog));
    EXPECT_TRUE(MessageShown(QStringLiteral("Printer trouble."), QStringLiteral("Not printed")));
}

// An installation that lacks the printing module says the report was not printed,
// naming the module rather than blaming the printer.
TEST_F(ReportOutput, PrintingThatCannotBeLoadedIsReported)
{
    platform::printing::UseBackend(nullptr);
    world.state.texts.SetLanguageText(414, QStringLiteral("Missing:"));
    world.state.texts.SetLanguageText(416, QStringLiteral("the printing part"));
    PdfDialog dialog(dir.filePath(QStringLiteral("report.pdf")));
    EXPECT_FALSE(mainwindow::PrintReport(m, &dialog));
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(MessageShown(
        "Missing: the printing part (" + platform::printing::BackendModulePath() + ")", bench::PrintFailedTitle))
        << m.FrameLabel[25]->Caption().toStdString();
}

} // namespace
