// The report: its sections by the ticked options, its text lines, and its RTF
// form read back by an independent reader (unrtf), hostile peer text included.
#include "bench/report.h"

#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "support/file_size_limit.h"
#include "platform/richtext/rich_document.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace bench;

namespace {

// Expected texts are built from the same separator the report code uses, so the tests don't depend
// on its width.
const QString Gap = core::ReportFieldGap;

// ReportWorld holds the four inputs of a report: chat as speaker and line columns, scores indexed
// by test, column and row, hardware as six fields per machine row, and the language texts.
struct ReportWorld {
    core::TextTable chat { 2, 1 };
    core::TextTable3D scores { 24, 6, 5 };
    core::TextTable hardware { 6, 4 };
    appearance::TextTables texts;

    ReportWorld()
    {
        texts.SetLanguageText(ReportHeadingFirstWord, QStringLiteral("measures"));
        texts.SetLanguageText(ReportHeadingSecondWord, QStringLiteral("with"));
        // Each test gets its own name but shares the words "Memory" and "Speed". Together with the
        // two heading words, test 2's heading reads "Test2 measures speed with memory", with the
        // speed and memory words lowered in case.
        for (int t = 0; t < 24; ++t) {
            texts.testTexts[size_t(t)] = QStringLiteral("Test%1").arg(t);
            texts.testTexts[size_t(24 + t)] = QStringLiteral("Memory");
            texts.testTexts[size_t(48 + t)] = QStringLiteral("Speed");
        }
    }
    // This bundles the tables into the ReportSource that both BuildReportText and ReportChartTests
    // read.
    ReportSource Source() const { return ReportSource { chat, scores, hardware, texts }; }
    void AddChat(const QString& speaker, const QString& line)
    {
        core::AddRow(chat);
        chat.Cell(0, chat.LastRow()) = speaker;
        chat.Cell(1, chat.LastRow()) = line;
    }
    void SetScore(int test, int row, const QString& user, const QString& score)
    {
        scores.Cell(test, 0, row) = user;
        scores.Cell(test, 1, row) = score;
        // The last three score columns are fixed, so expected score lines vary only in user and
        // score.
        scores.Cell(test, 2, row) = QStringLiteral("99.00%");
        scores.Cell(test, 3, row) = QStringLiteral("40% of 512MB");
        scores.Cell(test, 4, row) = QStringLiteral("3 (9 windows)");
    }
    void SetMachine(int row, const QString& user, const QString& comment)
    {
        // The fields are printed in this order after "user:", joined by Gap, as the first test
        // shows.
        const QStringList fields { user, "Linux 6", "CPU X", "3000 MHz", "8192 MB", comment };
        for (int field = 0; field < 6; ++field)
            hardware.Cell(field, row) = fields[field];
    }
    // The default sections tick everything; the "All" case relies on this.
    QString Text(const ReportSections& sections = {}) const { return BuildReportText(Source(), sections); }
};

// The RTF file read back as plain text by unrtf; the lines of its body.
struct UnrtfResult {
    QStringList lines;
    // A file counts as a picture only if QImage can load it; see ReadBack.
    int pictures = 0; // pictures unrtf found and wrote as readable PNG files
};

QString UnrtfProgram()
{
    // This is empty when unrtf is not on the search path, which is what REQUIRE_UNRTF tests.
    return QStandardPaths::findExecutable(QStringLiteral("unrtf"));
}

// ReadBack saves the document's RTF in a fresh temporary directory, runs unrtf in text mode on it,
// keeps only the body lines of its output and counts the PNG files it extracted.
UnrtfResult ReadBack(const platform::richtext::RichDocument& document)
{
    UnrtfResult result;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.rtf"));
    EXPECT_TRUE(core::SaveBytes(path, platform::richtext::ToRtf(document)));
    QProcess unrtf;
    // Extracted pictures land in the working directory, which is where the count below looks for
    // them.
    unrtf.setWorkingDirectory(dir.path()); // where it writes the pictures it finds
    unrtf.start(UnrtfProgram(), { QStringLiteral("--text"), path });
    EXPECT_TRUE(unrtf.waitForFinished(60000));
    const QString out = QString::fromUtf8(unrtf.readAllStandardOutput());
    bool body = false;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // Lines starting with "###" are unrtf's own notes and are dropped anywhere. Everything up
        // to the first "-----" line is header, and that separator line is dropped too.
        if (line.startsWith(QLatin1String("###")))
            continue;
        if (!body) {
            body = line.startsWith(QLatin1String("-----"));
            continue;
        }
        result.lines.append(line);
    }
    for (const QString& name : QDir(dir.path()).entryList({ QStringLiteral("pict*.png") })) {
        if (!QImage(dir.filePath(name)).isNull())
            ++result.pictures;
    }
    return result;
}

// Under CI, where scripts/install-deps has run, a missing unrtf is a failure.
#define REQUIRE_UNRTF()                                                                                      \
    if (UnrtfProgram().isEmpty()) {                                                                          \
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI")) << "unrtf is not installed: scripts/install-deps installs it"; \
        GTEST_SKIP() << "unrtf is not installed: scripts/install-deps installs it; the RTF read-back is skipped"; \
    }

TEST(Report, SavedReportWithNothingHoldsTheSectionOpeners)
{
    ReportWorld world;
    world.SetMachine(0, "Me", "my box");
    // With all sections ticked but only one machine row, the empty chat and score sections still
    // leave "\r\n\r\n" before the machine line. That line ends in "\r" right after its last field,
    // with no trailing Gap.
    EXPECT_EQ(world.Text(),
        QStringLiteral("\r\n\r\nMe:") + Gap + "Linux 6" + Gap + "CPU X" + Gap + "3000 MHz" + Gap + "8192 MB"
            + Gap + "my box\r");
    // No score row exists, so there is nothing to chart.
    EXPECT_TRUE(ReportChartTests(world.Source(), {}).empty());
}

TEST(Report, ChatLinesBannerAndEmptySpeaker)
{
    ReportWorld world;
    // A speaker of one blank marks a banner, printed without "speaker: ". An empty speaker still
    // gets the ": " prefix.
    world.AddChat(" ", "Welcome banner");
    world.AddChat("Ann", "hello");
    world.AddChat("", "who am I");
    EXPECT_EQ(world.Text({ true, false, false, false }),
        QStringLiteral("\r\nWelcome banner\rAnn: hello\r: who am I\r"));
}

TEST(Report, ScoreSectionPerTestWithResults)
{
    ReportWorld world;
    world.SetScore(2, 0, "Ann", "120 it/s");
    world.SetScore(2, 2, "Bob", "90 it/s"); // an empty row between is left out
    world.SetScore(5, 1, "Old", "1 it/s"); // no newest row: no section
    // Each score field is preceded by Gap, and one more Gap ends the row before "\r". The heading
    // comes after a lone "\r".
    const QString expected = QStringLiteral("\rTest2 measures speed with memory\r") + "Ann:" + Gap
        + "120 it/s" + Gap + "99.00%" + Gap + "40% of 512MB" + Gap + "3 (9 windows)" + Gap + "\r" + "Bob:"
        + Gap + "90 it/s" + Gap + "99.00%" + Gap + "40% of 512MB" + Gap + "3 (9 windows)" + Gap + "\r";
    EXPECT_EQ(world.Text({ false, true, false, false }), expected);
    // Only test 2 is charted. Test 5 has a row but no newest row, so charts follow the same rule
    // as score sections.
    EXPECT_EQ(ReportChartTests(world.Source(), {}), std::vector<int> { 2 });
}

struct SectionCase {
    const char* name;
    ReportSections sections;
    // The expectations are in text order (chat, scores, hardware, charts), which is not the order
    // of the ReportSections flags.
    bool chat, scores, hardware, charts;
};

class Sections : public testing::TestWithParam<SectionCase> { };

TEST_P(Sections, OnlyTickedSectionsArePrinted)
{
    const SectionCase& c = GetParam();
    ReportWorld world;
    world.AddChat("Ann", "chat line");
    world.SetScore(0, 0, "Ann", "5 it/s");
    world.SetMachine(0, "Box owner", "fast");
    const QString text = world.Text(c.sections);
    EXPECT_EQ(text.contains("chat line"), c.chat);
    EXPECT_EQ(text.contains("Test0 measures"), c.scores);
    EXPECT_EQ(text.contains("Box owner:"), c.hardware);
    // Charts are checked through ReportChartTests because they never appear in the text.
    EXPECT_EQ(!ReportChartTests(world.Source(), c.sections).empty(), c.charts);
}

// The third ReportSections flag ticks charts ("GraphsOnly") and the fourth ticks hardware lines
// ("HardwareOnly").
INSTANTIATE_TEST_SUITE_P(Report, Sections,
    testing::Values(SectionCase { "AllOff", { false, false, false, false }, false, false, false, false },
        SectionCase { "ChatOnly", { true, false, false, false }, true, false, false, false },
        SectionCase { "ScoresOnly", { false, true, false, false }, false, true, false, false },
        SectionCase { "GraphsOnly", { false, false, true, false }, false, false, false, true },
        SectionCase { "HardwareOnly", { false, false, false, true }, false, false, true, false },
        SectionCase { "All", {}, true, true, true, true }),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(Report, AllSectionsOffIsAnEmptyText)
{
    ReportWorld world;
    world.AddChat("Ann", "x");
    // With nothing ticked, not even the section openers are written, unlike the all-ticked report
    // over empty tables.
    EXPECT_EQ(world.Text({ false, false, false, false }), QString());
}

TEST(Report, DoubledAmpersandsBecomeSingle)
{
    ReportWorld world;
    world.AddChat("Tom && Jerry", "salt &&&& pepper");
    // Each "&&" collapses to one "&", so four in a row give two.
    EXPECT_EQ(world.Text({ true, false, false, false }), QStringLiteral("\r\nTom & Jerry: salt && pepper\r"));
}

TEST(RtfText, EscapesAndEncodes)
{
    const std::vector<std::pair<QString, QByteArray>> cases {
        { "plain", "plain" },
        { "a\\b{c}d", "a\\\\b\\{c\\}d" },
        { "x\r\ny\rz\n", "x\\par\ny\\par\nz\\par\n" },
        { QStringLiteral("caf\u00e9"), "caf\\u233?" },
        { QStringLiteral("\u4e2d"), "\\u20013?" },
        { QStringLiteral("\U0001F600"), "\\u-10179?\\u-8704?" }, // both UTF-16 units, signed
        { QStringLiteral("bell\u0007nul") + QChar(0) + "end", "bellnulend" },
        { "a\tb", "a\\tab b" },
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(platform::richtext::RtfText(text), rtf) << text.toStdString();
}

TEST(Report, RtfReadsBackAsTheReportText)
{
    REQUIRE_UNRTF();
    ReportWorld world;
    world.AddChat(" ", "Banner line");
    world.AddChat("Ann", "hello there");
    world.SetScore(1, 0, "Ann", "77 it/s");
    world.SetMachine(0, "Ann", "quiet");
    platform::richtext::RichDocument document;
    document.SetText(world.Text());
    const UnrtfResult back = ReadBack(document);
    const QString body = back.lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(back.lines.contains("Banner line")) << body.toStdString();
    EXPECT_TRUE(back.lines.contains("Ann: hello there")) << body.toStdString();
    EXPECT_TRUE(back.lines.contains("Test1 measures speed with memory")) << body.toStdString();
    // unrtf shows a run of blanks as one; the file keeps the field gaps whole.
    EXPECT_TRUE(back.lines.contains("Ann: 77 it/s 99.00% 40% of 512MB 3 (9 windows) ")) << body.toStdString();
    EXPECT_TRUE(back.lines.contains("Ann: Linux 6 CPU X 3000 MHz 8192 MB quiet")) << body.toStdString();
    EXPECT_TRUE(platform::richtext::ToRtf(document).contains(("Ann:" + Gap + "77 it/s").toLatin1()));
    // The document holds only text, so unrtf must extract no picture.
    EXPECT_EQ(back.pictures, 0);
}

// Names, comments and chat come from peers: whatever they hold stays text.
TEST(Report, HostilePeerTextStaysText)
{
    REQUIRE_UNRTF();
    ReportWorld world;
    const QString name = QStringLiteral("}{\\rtf1 \\par evil");
    // Written raw, these strings would close the document's group, start a new one, or open a
    // field or a picture.
    const QString line = QStringLiteral("{\\field{\\*\\fldinst HYPERLINK x}}\\pict}");
    const QString comment = QStringLiteral("\\\\server\\share {}");
    world.AddChat(name, line);
    world.SetMachine(0, "Peer", comment);
    platform::richtext::RichDocument document;
    document.SetText(world.Text());
    const QByteArray rtf = platform::richtext::ToRtf(document);
    // One group from start to end: no brace of the peers' text opens or closes one.
    int depth = 0;
    int minDepthInside = 1;
    // The byte after each backslash is skipped, so "\{", "\}" and "\\" are not counted.
    // minDepthInside drops to 0 if the outer group closes with two or more bytes still after it,
    // which means text or a second group outside the document. One trailing byte, such as a line
    // end, is allowed.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth == 0 && i + 2 < rtf.size())
            minDepthInside = 0;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(minDepthInside, 1);

    const UnrtfResult back = ReadBack(document);
    const QString body = back.lines.join(QLatin1Char('\n'));
    // The name and line come back word for word, joined by ": ", so every control word was written
    // as escaped text.
    EXPECT_TRUE(back.lines.contains(name + ": " + line)) << body.toStdString();
    EXPECT_TRUE(body.contains(comment)) << body.toStdString();
}

TEST(Report, NonAsciiTextKeepsItsPlace)
{
    REQUIRE_UNRTF();
    // unrtf's plain-text output shows each character beyond ASCII by the writer's stand-in "?".
    platform::richtext::RichDocument document;
    document.SetText(QStringLiteral("J\u00fcrgen: gr\u00fc\u00df dich \u4e2d\r"));
    const UnrtfResult back = ReadBack(document);
    EXPECT_TRUE(back.lines.contains("J?rgen: gr?? dich ?")) << back.lines.join('\n').toStdString();
}

TEST(Report, PicturesAreInTheRtf)
{
    REQUIRE_UNRTF();
    platform::richtext::RichDocument document;
    document.SetText(QStringLiteral("\r\nbefore"));
    for (int n = 0; n < 3; ++n) {
        // Widths of 40, 41 and 42 and different colours make three distinct pictures.
        QImage picture(40 + n, 30, QImage::Format_RGB32);
        picture.fill(QColor(20 * n, 100, 200));
        document.AppendPicture(picture);
    }
    // Each picture is written as one \pngblip, so three appear in the RTF and three loadable PNG
    // files come back.
    EXPECT_EQ(platform::richtext::ToRtf(document).count("\\pngblip"), 3);
    const UnrtfResult back = ReadBack(document);
    EXPECT_EQ(back.pictures, 3);
    EXPECT_TRUE(back.lines.contains("before"));
}

TEST(Report, RtfThatCannotBeWrittenIsAFailure)
{
    platform::richtext::RichDocument document;
    document.SetText(QStringLiteral("x\r"));
    QTemporaryDir dir;
    // The parent directory doesn't exist, so SaveBytes must report failure and leave no file.
    EXPECT_FALSE(core::SaveBytes(dir.filePath("missing/report.rtf"), platform::richtext::ToRtf(document)));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/report.rtf")));
}

// A disk that takes no more bytes (the file-size limit, in a child process of its
// own) at sizes below and above the writer's 16 KiB buffer: the report is not
// written and the report that was there stays whole.
TEST(Report, RtfOnADiskThatTakesNoMoreKeepsTheOldReport)
{
    // Death-test statements run in a child process, so the zero file-size limit and the ignored
    // signal never reach this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString path = dir.filePath("report.rtf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("{\\rtf1 old}");
    }
    for (const int size : { 100, 40000 }) {
        platform::richtext::RichDocument document;
        document.SetText(QString(size, QLatin1Char('x')) + QStringLiteral("\r"));
        // With SIGXFSZ ignored, going past the zero limit makes the write fail instead of killing
        // the child. The child exits 0 only if the save reported failure and the file still holds
        // exactly the old bytes.
        EXPECT_EXIT(
            {
                std::signal(SIGXFSZ, SIG_IGN);
                testsupport::LimitFileSize(0);
                const bool saved = core::SaveBytes(path, platform::richtext::ToRtf(document));
                QFile file(path);
                const bool intact = file.open(QIODevice::ReadOnly) && file.readAll() == "{\\rtf1 old}";
                std::exit(!saved && intact ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << size;
    }
    // After both attempts the directory holds only report.rtf, hidden files included, so nothing
    // else was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "report.rtf" });
}

} // namespace
