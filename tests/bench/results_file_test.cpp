// Saving and opening results files: round trips, passwords, damaged and
// oversized files, and cells that hold the record or cell separator.
#include "bench/results_file.h"

#include "bench/document_password.h"
#include "bench/fake_document_ui.h"
#include "core/compressed_buffers.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <bzlib.h>
#include <gtest/gtest.h>

using namespace bench;
using benchtest::FakeDocumentUi;

namespace {

const QChar Nul(0);
const QChar Sep(31);

QByteArray Compressed(const QString& text, int blockSize = 9)
{
    QByteArray bytes;
    core::TextToBytes(text, bytes);
    EXPECT_EQ(core::CompressBuffer(bytes, blockSize), BZ_OK);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decompressed text of a file on disk.
QString FileText(const QString& path)
{
    return DecodeResultsBytes(ReadFile(path)).text;
}

// The stand-in text of language text n in the test's tables.
QString Numbered(int n)
{
    return QStringLiteral("L%1").arg(n);
}

QStringList RecordTags(const QString& text)
{
    QStringList tags;
    for (const QString& record : text.split(Sep, Qt::SkipEmptyParts))
        tags << record.left(4);
    return tags;
}

// A row of a score section as its six text cells.
QString RowText(const QStringList& fields)
{
    QString text;
    for (const QString& field : fields)
        text += field + Nul;
    return text;
}

class ResultsFile : public ::testing::Test {
protected:
    ResultsFileContext Context(int blockSize = 9)
    {
        return ResultsFileContext{scores, chat, fileName, password, lastSavePath, texts, version, blockSize, ui};
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    void FillRows(int test, int count)
    {
        for (int row = 0; row < count; ++row) {
            const QString n = QString::number(row);
            const QStringList fields{"User " + n, "12" + n + " U", "9" + n + ".50% (normal)", "40% of 16384MiB",
                                     "3 (12 windows)", test >= 7 && test <= 12 ? "/mnt/data (DATA)" : ""};
            for (int field = 0; field < 6; ++field)
                scores.Cell(test, field, row) = fields[field];
        }
    }
    void AddChat(const QString& speaker, const QString& line)
    {
        core::AddRow(chat);
        chat.Cell(0, chat.LastRow()) = speaker;
        chat.Cell(1, chat.LastRow()) = line;
    }
    // The state a caller leaves before opening: an empty score table, no name.
    void ResetForOpen()
    {
        scores = core::TextTable3D(24, 6, 50);
        fileName.clear();
        password.clear();
        lastSavePath = "/start/";
        ui = FakeDocumentUi();
    }

    QTemporaryDir dir;
    core::TextTable3D scores{24, 6, 50};
    core::TextTable chat{2, 1};
    QString fileName = "/before/name.bnt";
    QString password;
    QString lastSavePath = "/before/";
    appearance::TextTables texts = benchtest::NumberedTexts();
    QString version = "1.0.0";
    FakeDocumentUi ui;
};

class RoundTrip : public ResultsFile, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, ChatAndThreeFilledRowsOfFiftyComeBackAsTheyWere)
{
    const int blockSize = GetParam();
    AddChat(" ", "Banner line");
    AddChat("Alice", "Hello </b> Grüße, 你好");
    AddChat("Bob", "");
    AddChat("Carol", "last");
    for (int test : {0, 7, 23})
        FillRows(test, 3);
    const core::TextTable3D saved = scores;
    const QString path = Path("run.bnt");

    auto context = Context(blockSize);
    ASSERT_TRUE(SaveResultsFile(path, context));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.statusKinds, (QList<int>{1, 2}));
    EXPECT_TRUE(ui.windowEnabled);
    EXPECT_EQ(fileName, path);
    EXPECT_EQ(lastSavePath, dir.path() + "/");
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("BZh" + QByteArray::number(blockSize)));
    EXPECT_EQ(RecordTags(FileText(path)), (QStringList{"verz", "chat", "sc00", "sc07", "sc23"}));

    ResetForOpen();
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(scores, saved); // the 3 rows in their order, then empty rows
    EXPECT_EQ(ui.refreshed, (QList<int>{0, 7, 23}));
    ASSERT_EQ(ui.chat.Rows(), 3); // the banner row stays with the chat log
    EXPECT_EQ(ui.chat.Cell(1, 0), "Hello </b> Grüße, 你好");
    EXPECT_EQ(ui.chat.Cell(0, 1), "Bob");
    EXPECT_EQ(ui.chat.Cell(1, 2), "last");
    EXPECT_EQ(fileName, path);
    EXPECT_EQ(lastSavePath, dir.path() + "/");
    EXPECT_EQ(password, "");
    EXPECT_EQ(ui.statusKinds, (QList<int>{3, 2}));
    EXPECT_EQ(ui.layouts, 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.windowEnabled);
}

INSTANTIATE_TEST_SUITE_P(ResultsFile, RoundTrip, ::testing::Values(1, 9),
                         [](const auto& info) { return "BlockSize" + std::to_string(info.param); });

// The file's tests replace the open document's whole: rows past the file's,
// and tests the file lacks, are emptied, and only the tests that change are
// refreshed. Tests without text in either take no rows.
TEST_F(ResultsFile, FileOpenedOverALongerDocumentEmptiesTheRowsItLacks)
{
    FillRows(3, 5);
    FillRows(9, 2);
    const core::TextTable3D saved = scores;
    const QString path = Path("short.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));

    ResetForOpen();
    FillRows(3, 40); // its first five rows as in the file
    FillRows(5, 10);
    for (int field = 0; field < 6; ++field)
        scores.Cell(12, field, 4).clear(); // holds rows, but no text
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(scores, saved);
    EXPECT_TRUE(std::as_const(scores).Cell(3, 0, 39).isEmpty());
    EXPECT_EQ(ui.refreshed, (QList<int>{3, 5, 9}));
    EXPECT_EQ(scores.HeldRows(9), 2);
    EXPECT_EQ(scores.HeldRows(0), 0);

    // A caller whose start of a new document gives the table another row count
    // gets the file's rows that fit it.
    ResetForOpen();
    FillRows(3, 40);
    auto again = Context();
    EXPECT_EQ(OpenResultsFile(path, again, [this] { scores.Reset(24, 6, 4); }), OpenOutcome::Opened);
    EXPECT_EQ(scores.Rows(), 4);
    EXPECT_EQ(std::as_const(scores).Cell(3, 0, 3), "User 3");
    EXPECT_EQ(std::as_const(scores).Cell(9, 0, 1), "User 1");
    EXPECT_EQ(scores.HeldRows(3), 4);
}

// The setting keeps the chosen entry of the box; the file gets that entry's block size.
TEST(ResultsFileCompression, SettingEntryGivesItsBlockSize)
{
    const std::vector<std::pair<int, int>> entries{{0, 9}, {1, 7}, {2, 4}, {3, 1}, {-1, 9}, {4, 9}};
    for (const auto& [entry, blockSize] : entries)
        EXPECT_EQ(CompressionBlockSize(entry), blockSize) << "entry " << entry;
}

TEST_F(ResultsFile, DocumentWithoutResultsHoldsVersionAndChatOnly)
{
    AddChat("Alice", "hi");
    const QString text = BuildResultsText(Context());
    EXPECT_EQ(text, QString("verz100") + Sep + "chat1" + Nul + "Alice" + Nul + "hi" + Nul + Sep);

    const QString path = Path("empty.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));
    ResetForOpen();
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(ui.chat.Cell(1, 0), "hi");
    EXPECT_TRUE(ui.refreshed.isEmpty());
    EXPECT_EQ(scores, core::TextTable3D(24, 6, 50));
}

TEST_F(ResultsFile, PasswordIsStoredAsSaltedDigestAndAskedInAnyCase)
{
    FillRows(3, 2);
    const core::TextTable3D saved = scores;
    password = "secret pass";
    const QString path = Path("guarded.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));
    const QString text = FileText(path);
    EXPECT_EQ(RecordTags(text), (QStringList{"verz", "pass", "chat", "sc03"}));
    EXPECT_FALSE(text.contains("secret"));
    EXPECT_TRUE(text.contains("pass" + PasswordDigestMark));

    // Two saves of one password differ: each gets its own salt.
    const QString again = BuildResultsText(Context());
    EXPECT_NE(again.section(Sep, 1, 1), text.section(Sep, 1, 1));

    ResetForOpen();
    ui.answers = {QString("wrong"), QString("SeCrEt PaSs")};
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(ui.prompts, 2);
    EXPECT_EQ(password, "secret pass");
    EXPECT_EQ(scores, saved);
    EXPECT_EQ(fileName, path);
}

TEST_F(ResultsFile, CancelledPasswordLoadsNothingAndKeepsTheDocumentState)
{
    FillRows(3, 2);
    AddChat("Alice", "private");
    password = "secret";
    const QString path = Path("guarded.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));

    ResetForOpen();
    fileName = "/caller/left.bnt";
    ui.answers = {QString("wrong"), std::nullopt};
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Cancelled);
    EXPECT_EQ(ui.prompts, 2);
    EXPECT_EQ(scores, core::TextTable3D(24, 6, 50));
    EXPECT_TRUE(core::IsFirstSlotEmpty(ui.chat));
    EXPECT_TRUE(ui.refreshed.isEmpty());
    EXPECT_EQ(fileName, "/caller/left.bnt");
    EXPECT_EQ(password, "");
    EXPECT_EQ(lastSavePath, "/start/");
    EXPECT_TRUE(ui.windowEnabled);
}

// A crafted file that puts scores before its password record gets none of them in.
TEST_F(ResultsFile, RecordsBeforeThePasswordRecordWaitForIt)
{
    const QString text = QString("verz100") + Sep + "sc05" + "5" + Nul + RowText({"Eve", "1 U", "1.00%", "m", "w", ""})
        + Sep + "chat1" + Nul + "Eve" + Nul + "hello" + Nul + Sep + "passsecret" + Sep;
    const QString path = Path("front-loaded.bnt");
    WriteFile(path, Compressed(text));

    ResetForOpen();
    ui.answers = {std::nullopt};
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Cancelled);
    EXPECT_EQ(scores, core::TextTable3D(24, 6, 50));
    EXPECT_TRUE(core::IsFirstSlotEmpty(ui.chat));

    ui.answers = {QString("SECRET")};
    auto again = Context();
    EXPECT_EQ(OpenResultsFile(path, again), OpenOutcome::Opened);
    EXPECT_EQ(scores.Cell(5, 0, 0), "Eve");
}

// A cancel is told apart from any typed text, the old cancel marker included.
TEST_F(ResultsFile, OldCancelMarkerIsAnOrdinaryPassword)
{
    password = QString::fromUtf8("¡");
    const QString path = Path("marker.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));
    ResetForOpen();
    ui.answers = {QString::fromUtf8("¡")};
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(password, QString::fromUtf8("¡"));
}

TEST_F(ResultsFile, OlderClearPasswordOpensAndIsSavedAgainAsDigest)
{
    const QString text = QString("verz100") + Sep + "passold secret" + Sep + "chat1" + Nul + Nul + Nul + Sep + "sc05"
        + "5" + Nul + RowText({"Dora", "77 U", "99.00%", "m", "w", ""}) + Sep;
    const QString path = Path("old.bnt");
    WriteFile(path, Compressed(text));

    ResetForOpen();
    ui.answers = {QString("OLD Secret")};
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(password, "old secret");
    EXPECT_EQ(scores.Cell(5, 0, 0), "Dora");

    ASSERT_TRUE(SaveResultsFile(path, openContext));
    const QString saved = FileText(path);
    EXPECT_FALSE(saved.contains("old secret"));
    const QString payload = saved.section(Sep, 1, 1).mid(4);
    EXPECT_TRUE(IsDigestPasswordForm(payload));
    EXPECT_TRUE(PasswordMatches(payload, "Old Secret"));
    EXPECT_FALSE(PasswordMatches(payload, "old secret!"));
}

TEST_F(ResultsFile, EmptyClearPasswordAsksNothing)
{
    const QString path = Path("open.bnt");
    WriteFile(path, Compressed(QString("verz100") + Sep + "pass" + Sep));
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Opened);
    EXPECT_EQ(ui.prompts, 0);
}

TEST_F(ResultsFile, DigestPayloadsThatWeNeverWroteMatchNothing)
{
    const QString good = StoredPasswordForm("pw", QByteArray(16, 's'), 1000);
    EXPECT_TRUE(PasswordMatches(good, "PW"));
    const QStringList bad{
        PasswordDigestMark + "1000$c2FsdA==", // a part missing
        PasswordDigestMark + "0$" + good.section('$', 2),
        PasswordDigestMark + "99999999$" + good.section('$', 2), // more work than we ever ask
        PasswordDigestMark + "1000$!!$" + good.section('$', 3),
        PasswordDigestMark + "1000$" + good.section('$', 2, 2) + "$c2hvcnQ=",
    };
    for (const QString& payload : bad)
        EXPECT_FALSE(PasswordMatches(payload, "pw")) << payload.toStdString();
}

struct BadFile {
    const char* name;
    std::function<QByteArray(const QByteArray& good)> bytes; // empty = no file at all
    OpenOutcome outcome;
};

class BadFiles : public ResultsFile, public ::testing::WithParamInterface<BadFile> {};

// A file that is not a readable results file is reported and changes nothing:
// not the scores, not the document's name, so the next save cannot overwrite it.
TEST_P(BadFiles, AreReportedAndLoseNothing)
{
    FillRows(0, 2);
    FillRows(1, 1);
    const QString goodPath = Path("good.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(goodPath, context));
    const QByteArray good = ReadFile(goodPath);

    const QString path = Path("bad.bnt");
    const QByteArray bad = GetParam().bytes(good);
    if (!bad.isNull())
        WriteFile(path, bad);
    FillRows(2, 1); // the tables as they stand before the open
    const core::TextTable3D before = scores;
    fileName = "/before/name.bnt";
    lastSavePath = "/before/";
    ui = FakeDocumentUi();

    EXPECT_EQ(OpenResultsFile(path, context), GetParam().outcome);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].iconKind, ErrorIcon);
    EXPECT_EQ(fileName, "/before/name.bnt");
    EXPECT_TRUE(ui.windowEnabled);
    if (GetParam().outcome == OpenOutcome::Failed) {
        EXPECT_EQ(ui.messages[0].text, Numbered(OpenFailedTextNumber));
        EXPECT_EQ(scores, before);
        EXPECT_EQ(lastSavePath, "/before/");
        EXPECT_TRUE(ui.refreshed.isEmpty());
    }
    EXPECT_EQ(ReadFile(path), bad); // the file itself is left alone
}

QByteArray FlipMiddleByte(const QByteArray& good)
{
    QByteArray bytes = good;
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(ResultsFile, BadFiles,
    ::testing::Values(
        BadFile{"Missing", [](const QByteArray&) { return QByteArray(); }, OpenOutcome::Failed},
        BadFile{"Empty", [](const QByteArray&) { return QByteArray(""); }, OpenOutcome::Failed},
        BadFile{"NotBzip2", [](const QByteArray&) { return QByteArray("verz100\x1f" "chat1\0\0\0\x1f", 17); },
                OpenOutcome::Failed},
        BadFile{"Truncated", [](const QByteArray& good) { return good.left(good.size() - 10); },
                OpenOutcome::Failed},
        BadFile{"CrcError", FlipMiddleByte, OpenOutcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge file picked by mistake is read only as far as a results stream can
// need, so opening it reports a failure instead of exhausting memory.
TEST_F(ResultsFile, HugeFileIsReportedWithoutReadingItWhole)
{
    const QString path = Path("disk-image.bnt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(64) << 30)); // sparse: no disk space used
    file.close();

    const core::TextTable3D before = scores;
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, Numbered(OpenFailedTextNumber));
    EXPECT_EQ(scores, before);
    EXPECT_EQ(fileName, "/before/name.bnt");
}

// A text over the reader's limit loads the records within it and says so; the
// document keeps no name, so a plain save cannot replace the whole file by the part.
TEST_F(ResultsFile, TextOverTwoMiBIsLoadedToTheLimitAndReported)
{
    const QString sc00 = "sc00" + QString("5") + Nul + RowText({"Eve", "5 U", "100.00%", "m", "w", ""}) + Sep;
    const QString filler = "zzzz" + QString(3 * 1024 * 1024, QChar('x')) + Sep;
    const QString sc01 = "sc01" + QString("5") + Nul + RowText({"Late", "6 U", "100.00%", "m", "w", ""}) + Sep;
    const QString path = Path("bomb.bnt");
    WriteFile(path, Compressed(QString("verz999") + Sep + sc00 + filler + sc01));
    EXPECT_LT(ReadFile(path).size(), 4096);

    ResetForOpen();
    fileName = "/before/name.bnt"; // a caller that kept its document's name
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Cut);
    EXPECT_EQ(scores.Cell(0, 0, 0), "Eve");
    EXPECT_EQ(scores.Cell(1, 0, 0), "");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, Numbered(CutTitleNumber));
    EXPECT_TRUE(ui.messages[0].text.startsWith(Numbered(CutTextNumber)));
    EXPECT_TRUE(ui.messages[0].text.endsWith("L237")); // the newer-file note rides along
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(lastSavePath, dir.path() + "/");
}

// A chat past the reader's limit keeps the lines that fit beside the other
// records, and the results after it; the message counts the lines left out. A
// record other than the chat that does not fit still ends the reading there.
struct OversizeChatCase {
    const char* name;
    bool hugeRecordAfter; // a record of another kind past the limit, before the last results
};

class OversizeChat : public ResultsFile, public ::testing::WithParamInterface<OversizeChatCase> {};

TEST_P(OversizeChat, KeepsTheLinesThatFitAndTheResultsAfterThem)
{
    const bool huge = GetParam().hugeRecordAfter;
    // 40,000 lines of 66 bytes with their cells: more than 2 MiB.
    constexpr int lines = 40000;
    constexpr int lineBytes = 66;
    const QString text(55, QChar('c'));
    QString record = QStringLiteral("chat1") + Nul;
    for (int line = 0; line < lines; ++line)
        record += QStringLiteral("Ann") + Nul + QStringLiteral("%1").arg(line, 6, 10, QChar('0')) + text + Nul;
    const QString verz = QString("verz100") + Sep;
    const QString sc00 = "sc00" + QString("5") + Nul + RowText({"Eve", "5 U", "100.00%", "m", "w", ""}) + Sep;
    const QString sc03 = "sc03" + QString("5") + Nul + RowText({"Late", "6 U", "100.00%", "m", "w", ""}) + Sep;
    const QString zzzz = huge ? "zzzz" + QString(3 * 1024 * 1024, QChar('x')) + Sep : QString();
    const QString path = Path("long-chat.bnt");
    WriteFile(path, Compressed(verz + sc00 + record + Sep + zzzz + sc03));

    texts.SetLanguageText(ChatOversizeTextNumber, Numbered(ChatOversizeTextNumber));
    ResetForOpen();
    fileName = "/before/name.bnt";
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Cut);
    EXPECT_EQ(scores.Cell(0, 0, 0), "Eve");
    EXPECT_EQ(scores.Cell(3, 0, 0), huge ? "" : "Late");
    // The chat takes the room the other records leave, in whole lines: its tag and
    // header, its lines and its separator.
    const qsizetype others = verz.size() + sc00.size() + (huge ? 0 : sc03.size());
    const int fit = int((core::ResultsFileMaxLength - others - 6 - 1) / lineBytes);
    ASSERT_EQ(ui.chat.Rows(), fit);
    EXPECT_EQ(ui.chat.Cell(1, 0), "000000" + text);
    EXPECT_EQ(ui.chat.Cell(1, fit - 1), QStringLiteral("%1").arg(fit - 1, 6, 10, QChar('0')) + text);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, Numbered(CutTitleNumber));
    EXPECT_EQ(ui.messages[0].text, huge ? Numbered(CutTextNumber)
                                        : Numbered(ChatOversizeTextNumber) + " " + QString::number(lines - fit));
    EXPECT_EQ(fileName, "");
}

INSTANTIATE_TEST_SUITE_P(ResultsFile, OversizeChat,
    ::testing::Values(OversizeChatCase { "ChatThenResults", false },
        OversizeChatCase { "ARecordPastTheLimitEndsTheReading", true }),
    [](const auto& info) { return std::string(info.param.name); });

// With fewer rows kept per test than a file holds, the rows past them are not
// dropped in silence: the message names each test and counts its rows left out,
// and the document keeps no name, so a plain save cannot write the part over the
// file. Rows a writer kept empty are no results.
TEST_F(ResultsFile, RowsPastTheRowsKeptAreReportedAndTheNameIsDropped)
{
    FillRows(3, 15);
    FillRows(5, 4);
    FillRows(9, 11);
    texts.testTexts[3] = "Small File Read";
    texts.testTexts[9] = "Disk &&Copy";
    for (int n : {RowsLeftOutTextNumber, RowsLeftOutAdviceNumber, RowsLeftOutTitleNumber})
        texts.SetLanguageText(n, Numbered(n));
    const QString path = Path("fifteen.bnt");
    auto save = Context();
    ASSERT_TRUE(SaveResultsFile(path, save));

    scores = core::TextTable3D(24, 6, 10);
    fileName = "/before/name.bnt";
    ui = FakeDocumentUi();
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Cut);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(scores.Cell(3, 0, row), "User " + QString::number(row));
    EXPECT_EQ(scores.Cell(5, 0, 3), "User 3");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, Numbered(RowsLeftOutTitleNumber));
    EXPECT_EQ(ui.messages[0].text, Numbered(RowsLeftOutTextNumber) + "\nSmall File Read: 5\nDisk &Copy: 1\n\n"
            + Numbered(RowsLeftOutAdviceNumber));
    EXPECT_EQ(fileName, "");

    // The same file with room for every row, and one of 50 rows of which 4 are
    // filled read into 10: nothing left out, nothing said.
    for (const int rows : {15, 50}) {
        scores = core::TextTable3D(24, 6, rows);
        if (rows == 50) {
            FillRows(5, 4);
            ASSERT_TRUE(SaveResultsFile(path, save));
            scores = core::TextTable3D(24, 6, 10);
        }
        ui = FakeDocumentUi();
        auto again = Context();
        EXPECT_EQ(OpenResultsFile(path, again), OpenOutcome::Opened) << rows;
        EXPECT_TRUE(ui.messages.isEmpty()) << rows;
        EXPECT_EQ(fileName, path) << rows;
    }
}

// A chat record brings at most the row limit, the three banner rows among them:
// a file holding more (a full file's lines saved again under their banner) opens
// with the lines that fit and says it was cut, as a file over the size limit
// does, and keeps no name.
struct ChatRowsCase {
    const char* name;
    int bannerRows;
    int lines;
    bool cut;
};

class ChatRows : public ResultsFile, public ::testing::WithParamInterface<ChatRowsCase> {};

TEST_P(ChatRows, MoreThanARecordBringsIsLoadedToTheLimitAndReported)
{
    const ChatRowsCase& param = GetParam();
    QString record = QStringLiteral("chat1") + Nul;
    for (int row = 0; row < param.bannerRows; ++row)
        record += QStringLiteral(" ") + Nul + "banner " + QString::number(row) + Nul;
    for (int line = 0; line < param.lines; ++line)
        record += QStringLiteral("Ann") + Nul + QString::number(line) + Nul;
    const QString path = Path("chat.bnt");
    WriteFile(path, Compressed(QString("verz100") + Sep + record + Sep));

    texts.SetLanguageText(ChatCutTextNumber, Numbered(ChatCutTextNumber));
    ResetForOpen();
    fileName = "/before/name.bnt"; // a caller that kept its document's name
    auto context = Context();
    const int loaded = std::min(param.lines, core::SplitRowLimit - param.bannerRows);
    EXPECT_EQ(OpenResultsFile(path, context), param.cut ? OpenOutcome::Cut : OpenOutcome::Opened);
    ASSERT_EQ(ui.chat.Rows(), loaded);
    EXPECT_EQ(ui.chat.Cell(1, loaded - 1), QString::number(loaded - 1));
    if (param.cut) {
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].title, Numbered(CutTitleNumber));
        EXPECT_EQ(ui.messages[0].text, Numbered(ChatCutTextNumber));
        EXPECT_EQ(fileName, "");
    } else {
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(fileName, path);
    }
}

INSTANTIATE_TEST_SUITE_P(ResultsFile, ChatRows,
    ::testing::Values(ChatRowsCase { "BannerAndLinesAtTheLimit", 3, core::SplitRowLimit - 3, false },
        ChatRowsCase { "AFullFilesLinesUnderTheirBanner", 3, core::SplitRowLimit, true },
        ChatRowsCase { "OneLineOverWithoutBanner", 0, core::SplitRowLimit + 1, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The writer never makes a file that the reader would have to cut.
TEST_F(ResultsFile, WriterRefusesTextTheReaderCannotRead)
{
    const QString path = Path("big.bnt");
    WriteFile(path, "previous contents");
    AddChat("Alice", QString(core::ResultsFileMaxLength, QChar('y')));
    auto context = Context();
    EXPECT_FALSE(SaveResultsFile(path, context));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, Numbered(TooLargeTextNumber));
    EXPECT_EQ(ui.statusKinds, (QList<int>{1, SaveFailedStatus}));
    EXPECT_EQ(ui.statusTexts.last(), Numbered(TooLargeTextNumber));
    EXPECT_EQ(ReadFile(path), "previous contents");
    EXPECT_EQ(fileName, "/before/name.bnt");
    EXPECT_EQ(lastSavePath, "/before/");
    EXPECT_TRUE(ui.windowEnabled);

    // Exactly at the limit is fine, and reads back whole.
    chat.Cell(1, chat.LastRow()).clear();
    QByteArray bytes;
    core::TextToBytes(BuildResultsText(Context()), bytes);
    chat.Cell(1, chat.LastRow()) = QString(core::ResultsFileMaxLength - bytes.size(), QChar('y'));
    ui = FakeDocumentUi();
    ASSERT_TRUE(SaveResultsFile(path, context));
    ResetForOpen();
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(ui.chat.Cell(1, 0).size(), chat.Cell(1, chat.LastRow()).size());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ResultsFile, FailedSaveIsReportedAndChangesNoState)
{
    WriteFile(Path("plainfile"), "x");
    const QString path = Path("plainfile/inside.bnt"); // a folder that is a file
    auto context = Context();
    EXPECT_FALSE(SaveResultsFile(path, context));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, Numbered(SaveFailedTextNumber));
    EXPECT_EQ(ui.messages[0].title, Numbered(SaveFailedTitleNumber));
    // No "done": the status line ends with the failure and the message's reason.
    EXPECT_EQ(ui.statusKinds, (QList<int>{1, SaveFailedStatus}));
    EXPECT_EQ(ui.statusTexts.last(), Numbered(SaveFailedTextNumber));
    EXPECT_EQ(fileName, "/before/name.bnt");
    EXPECT_EQ(lastSavePath, "/before/");
    EXPECT_TRUE(ui.windowEnabled);
}

// A disk that takes no more bytes (here the file-size limit, in a child process of
// its own): the save is reported, the status line says it failed (never "done"),
// and the file that was there stays whole.
TEST_F(ResultsFile, SaveThatCannotBeWrittenWholeKeepsTheOldFileAndSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = Path("run.bnt");
    const QByteArray old = Compressed("verz100" + QString(Sep));
    WriteFile(path, old);
    AddChat("Alice", "hello");
    EXPECT_EXIT(
        {
            core::IgnoreFileSizeSignal();
            testsupport::LimitFileSize(0);
            auto context = Context();
            const bool saved = SaveResultsFile(path, context);
            const bool reported = ui.messages.size() == 1 && ui.messages[0].text == Numbered(SaveFailedTextNumber);
            const bool said = ui.statusKinds == (QList<int>{1, SaveFailedStatus})
                && ui.statusTexts.last() == Numbered(SaveFailedTextNumber);
            std::exit(!saved && reported && said && ReadFile(path) == old
                    && fileName == "/before/name.bnt"
                ? 0
                : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"run.bnt"});
}

// A peer's chat line or result field holding the record or cell separator
// must not add records or cells to the user's file.
TEST_F(ResultsFile, InjectedSeparatorsStayInsideTheirCells)
{
    const QString injection = "hi" + QString(Sep) + "sc00" + "5" + Nul + RowText({"Mallory", "999999 U", "", "", "", ""})
        + Sep + "pass" + "x";
    AddChat("Mallory", injection);
    AddChat("Bob" + QString(Sep), "fine");
    FillRows(4, 2);
    scores.Cell(4, 0, 1) = "Trudy" + QString(Sep) + "sc09";
    scores.Cell(4, 1, 1) = "1" + QString(Nul) + "2 U";
    const QString path = Path("peer.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));
    EXPECT_EQ(RecordTags(FileText(path)), (QStringList{"verz", "chat", "sc04"}));

    ResetForOpen();
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(ui.prompts, 0);
    EXPECT_EQ(ui.refreshed, QList<int>{4});
    EXPECT_EQ(scores.Cell(0, 0, 0), "");
    EXPECT_EQ(scores.Cell(9, 0, 0), "");
    EXPECT_EQ(ui.chat.Cell(1, 0), QString(injection).remove(Nul)); // the NUL a cell cannot hold is dropped
    EXPECT_EQ(ui.chat.Cell(0, 1), "Bob" + QString(Sep));
    EXPECT_EQ(scores.Cell(4, 0, 1), "Trudy" + QString(Sep) + "sc09");
    EXPECT_EQ(scores.Cell(4, 1, 1), "12 U");
    EXPECT_EQ(scores.Cell(4, 2, 1), "91.50% (normal)"); // the next field did not move
}

struct EscapeCase {
    const char* name;
    QString cell;
    QString back; // what the cell holds after a save and an open
};

class CellEscapes : public ResultsFile, public ::testing::WithParamInterface<EscapeCase> {};

// Each rule of the cell escape by itself and next to the others, in a chat line,
// a speaker and two result fields: the cell comes back as written (a NUL, which
// ends a cell, dropped) and the cells around it do not move.
TEST_P(CellEscapes, ComeBackAsTheyWere)
{
    const QString cell = GetParam().cell;
    AddChat("Alice", "before");
    AddChat("Bob", cell);
    AddChat(cell, "after");
    FillRows(6, 3);
    scores.Cell(6, 0, 1) = "x" + cell; // a user name, so that the section is written
    scores.Cell(6, 3, 1) = cell;
    scores.Cell(6, 5, 2) = cell;
    const QString path = Path("escapes.bnt");
    auto context = Context();
    ASSERT_TRUE(SaveResultsFile(path, context));
    EXPECT_EQ(RecordTags(FileText(path)), (QStringList{"verz", "chat", "sc06"}));

    core::TextTable3D expected = scores;
    expected.Cell(6, 0, 1) = "x" + GetParam().back;
    expected.Cell(6, 3, 1) = GetParam().back;
    expected.Cell(6, 5, 2) = GetParam().back;
    ResetForOpen();
    auto openContext = Context();
    EXPECT_EQ(OpenResultsFile(path, openContext), OpenOutcome::Opened);
    EXPECT_EQ(ui.prompts, 0);
    EXPECT_EQ(scores, expected);
    ASSERT_EQ(ui.chat.Rows(), 3);
    EXPECT_EQ(ui.chat.Cell(0, 0), "Alice");
    EXPECT_EQ(ui.chat.Cell(1, 0), "before");
    EXPECT_EQ(ui.chat.Cell(0, 1), "Bob");
    EXPECT_EQ(ui.chat.Cell(1, 1), GetParam().back);
    EXPECT_EQ(ui.chat.Cell(0, 2), GetParam().back);
    EXPECT_EQ(ui.chat.Cell(1, 2), "after");
}

const QChar Esc(30);
const QChar Marker(1);

INSTANTIATE_TEST_SUITE_P(ResultsFile, CellEscapes,
    ::testing::Values(
        EscapeCase{"Nul", QString("a") + Nul + "b", "ab"},
        EscapeCase{"OnlyNul", QString(Nul), ""},
        EscapeCase{"Code30", QString("a") + Esc + "b", QString("a") + Esc + "b"},
        EscapeCase{"Code31", QString("a") + Sep + "b", QString("a") + Sep + "b"},
        EscapeCase{"FourCode30s", QString(4, Esc), QString(4, Esc)},
        EscapeCase{"Code30ThenCode31", QString(Esc) + Sep, QString(Esc) + Sep},
        EscapeCase{"Code31ThenCode30", QString(Sep) + Esc, QString(Sep) + Esc},
        EscapeCase{"Code30ThenItsMarker", QString(Esc) + Marker, QString(Esc) + Marker},
        EscapeCase{"Code31Twice", QString(Sep) + Sep, QString(Sep) + Sep},
        EscapeCase{"AllThree", QString(Nul) + Esc + Esc + Sep + Nul + Esc + Esc + Esc + Esc + Sep + "z",
                   QString(Esc) + Esc + Sep + Esc + Esc + Esc + Esc + Sep + "z"},
        EscapeCase{"RecordTagsInside", QString(Sep) + "sc00" + "5" + Nul + Sep + "pass",
                   QString(Sep) + "sc00" + "5" + Sep + "pass"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files written before code 30 was marked hold only the separator escape.
TEST_F(ResultsFile, EarlierSeparatorEscapeStillReadsAsTheSeparator)
{
    const QString text = QString("verz100") + Sep + "chat1" + Nul + "Bob" + Nul + "a" + QString(4, Esc) + "b" + Esc
        + "c" + Nul + Sep;
    int64_t fileVersion = 0;
    auto context = Context();
    LoadResultsText(text, context, fileVersion);
    EXPECT_EQ(ui.chat.Cell(1, 0), QString("a") + Sep + "b" + Esc + "c");
}

TEST_F(ResultsFile, OddRecordsAreSkipped)
{
    const QString row = RowText({"Zed", "1 U", "1.00%", "m", "w", ""});
    const QString text = QString("verz1.0.0") + Sep + "ab" + Sep + "sc24" + "5" + Nul + row + Sep + "scx1" + "5" + Nul
        + row + Sep + "sc" + Sep + "sc03" + "4" + Nul + "a" + Nul + "b" + Nul + "c" + Nul + "d" + Nul + "e" + Nul + Sep
        + "zzzzwhatever" + Sep + QString::fromUtf8("sc٠٢") + "5" + Nul + row + Sep + "sc02" + "5" + Nul + row + Sep + "sc06" + "5" + Nul + row;
    int64_t fileVersion = -1;
    auto context = Context();
    EXPECT_EQ(LoadResultsText(text, context, fileVersion), OpenOutcome::Opened);
    EXPECT_EQ(fileVersion, 100);
    EXPECT_EQ(ui.refreshed, QList<int>{2}); // sc06 lacks its separator
    core::TextTable3D expected(24, 6, 50);
    for (int field = 0; field < 6; ++field)
        expected.Cell(2, field, 0) = row.section(Nul, field, field);
    EXPECT_EQ(scores, expected);
}

TEST_F(ResultsFile, RowsBeyondTheScoreTableAreNotLoaded)
{
    FillRows(8, 50);
    const QString text = BuildResultsText(Context());
    scores = core::TextTable3D(24, 6, 10);
    int64_t fileVersion = 0;
    auto context = Context();
    LoadResultsText(text, context, fileVersion);
    EXPECT_EQ(scores.Cell(8, 0, 9), "User 9");
}

struct VersionCase {
    const char* name;
    const char* fileVersion;
    bool message;
};

class NewerFiles : public ResultsFile, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(NewerFiles, OnlyANewerFileIsMentionedAfterLoadingIt)
{
    const QString path = Path("v.bnt");
    const QString row = RowText({"Ann", "1 U", "1.00%", "m", "w", ""});
    WriteFile(path, Compressed("verz" + QString(GetParam().fileVersion) + Sep + "sc00" + "5" + Nul + row + Sep));
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Opened);
    EXPECT_EQ(scores.Cell(0, 0, 0), "Ann");
    if (GetParam().message) {
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, "L237");
        EXPECT_EQ(ui.messages[0].title, "L238");
        EXPECT_EQ(ui.messages[0].iconKind, InformationIcon);
    } else {
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(ResultsFile, NewerFiles,
    ::testing::Values(VersionCase{"Newer", "101", true}, VersionCase{"Same", "100", false},
                      VersionCase{"Older", "99", false}, VersionCase{"NoDigits", "abc", false},
                      VersionCase{"Huge", "99999999999999999999999", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A language without the results messages still gets them, in English.
TEST_F(ResultsFile, MessagesFallBackToEnglishWhenTheLanguageLacksThem)
{
    texts = appearance::TextTables();
    const QString path = Path("missing.bnt");
    auto context = Context();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, OpenFailedText);
    EXPECT_EQ(ui.messages[0].title, OpenFailedTitle);

    texts.SetLanguageText(OpenFailedTitleNumber, "Nicht geöffnet");
    ui = FakeDocumentUi();
    EXPECT_EQ(OpenResultsFile(path, context), OpenOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, "Nicht geöffnet");
    EXPECT_EQ(ui.messages[0].text, OpenFailedText);
}

} // namespace
