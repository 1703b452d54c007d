// The document commands against files on disk: new, open (good, bad, cut short,
// with a password), reopen, close, save, save as, the report file and its copies
// for the desktop, the documents folder and mail, the results by mail, and the
// test-selection files; with the failures that must leave the document alone.
#include "command_world.h"

#include "bench/results_file.h"
#include "core/compressed_buffers.h"
#include "core/text_helpers.h"
#include "mainwindow/document_commands.h"
#include "support/scoped_env.h"

#include <QTimer>
#include <deque>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using commandtest::CommandWorld;
using commandtest::ReadBytes;
using commandtest::WriteBytes;

namespace {

// In the hand-made results texts below, Sep ends each record, and Nul separates the fields within
// a row.
const QChar Sep(31);
const QChar Nul(0);

// A results file written by the program's own writer: one row per test given.
void MakeResultsFile(const QString& path, const std::vector<std::pair<int, QString>>& users,
    const QStringList& chatLines, const QString& password = QString())
{
    // Each given test gets its user in cell (test, 0, 0) and a fixed score in (test, 1, 0); all
    // other tests stay empty.
    core::TextTable3D scores(24, 6, 10);
    for (const auto& [test, user] : users) {
        scores.Cell(test, 0, 0) = user;
        scores.Cell(test, 1, 0) = QStringLiteral("42 U");
    }
    // Row 0 is the banner. Each chat line is split at its first colon into sender and text, so
    // "Eve:hello" becomes "Eve" and "hello", and " :system" becomes a line whose sender is a
    // single space.
    core::TextTable chat(2, 1);
    chat.Cell(0, 0) = " "; // the banner
    chat.Cell(1, 0) = "banner of the file";
    for (const QString& line : chatLines) {
        core::AddRow(chat);
        chat.Cell(0, chat.LastRow()) = line.section(':', 0, 0);
        chat.Cell(1, chat.LastRow()) = line.section(':', 1);
    }
    QString name;
    QString pw = password;
    QString folder;
    appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    benchtest::FakeDocumentUi ui;
    bench::ResultsFileContext context { scores, chat, name, pw, folder, texts, version, 9, ui };
    // A failed ASSERT here only returns from this helper; the calling test goes on and fails later
    // on the missing file.
    ASSERT_TRUE(bench::SaveResultsFile(path, context));
}

// A text over the reader's limit: the first test's row lies within it, the second's beyond.
void MakeCutFile(const QString& path, const QString& version = "100")
{
    // One score row: six fields, each closed by Nul, then a second Nul.
    auto row = [](const QString& user) {
        return QString("5") + Nul + user + Nul + "5 U" + Nul + "100%" + Nul + "m" + Nul + "w" + Nul + Nul;
    };
    // Records in order: the version, test 0's row for "Early", a record of 3 MiB of 'x', then test
    // 1's row for "Late". Whatever comes after the large record lies past the reader's limit, so
    // only "Early" is expected to load.
    const QString text = "verz" + version + Sep + "sc00" + row("Early") + Sep + "zzzz"
        + QString(3 * 1024 * 1024, QChar('x')) + Sep + "sc01" + row("Late") + Sep;
    QByteArray bytes;
    core::TextToBytes(text, bytes);
    // The helper reports success as 0; any other result stops the helper before the file is
    // written.
    ASSERT_EQ(core::CompressBuffer(bytes, 9), 0);
    WriteBytes(path, bytes);
}

class DocumentCommands : public ::testing::Test {
protected:
    DocumentCommands()
    {
        auto& texts = w.State().texts;
        // The filters are given as "description|pattern". The chooser expectations below show them
        // as "description;;All files (*)".
        texts.SetLanguageText(121, "Brontal results (*.bnt)|*.bnt");
        texts.SetLanguageText(125, "Rich Text reports (*.rtf)|*.rtf");
        texts.SetLanguageText(146, "Test selections (*.bsl)|*.bsl");
        texts.SetLanguageText(250, "Brontal Benchmark");
        // A reset leaves an empty document with its banner, as the session does.
        w.network.onReset = [this] {
            auto& tables = w.State().tables;
            tables.scoreTable = core::TextTable3D(24, 6, 10);
            tables.chatTable.Reset(2, 1);
            tables.chatTable.Cell(0, 0) = " ";
            tables.chatTable.Cell(1, 0) = "banner";
            tables.documentFileName.clear();
            tables.documentPassword.clear();
        };
        // An open document that is not the file's.
        auto& tables = w.State().tables;
        // An open document that differs from every test file: "Old" in test 3 and one chat line
        // from Ann, under the name old.bnt.
        tables.scoreTable = core::TextTable3D(24, 6, 10);
        tables.scoreTable.Cell(3, 0, 0) = "Old";
        tables.chatTable.Reset(2, 2);
        tables.chatTable.Cell(0, 1) = "Ann";
        tables.chatTable.Cell(1, 1) = "before";
        tables.documentFileName = w.Path("old.bnt");
        // As opened from that file: nothing of it is unsaved.
        mainwindow::KeepResults(w.State());
        // Set apart from documentFileName, so the tests can tell when an open records a new last
        // file and when a failure leaves the old one.
        w.State().window.LastOpenedFile = w.Path("previous.bnt");
        // Starts on page 1, so a successful open is seen moving the window to page 0.
        w.M().ShowPage(1);
        // Records every path it was asked to write. It writes a small file and reports success
        // only while reportWorks holds.
        w.commands->Documents().SetReportSaver([this](const QString& path) {
            reports << path;
            if (!reportWorks)
                return false;
            WriteBytes(path, "{\\rtf1 report}");
            return true;
        });
        // A folder id missing from the map yields an empty string, as an unknown special folder
        // would.
        w.commands->Documents().SetSpecialFolders([this](int id) { return specialFolders.value(id); });
    }

    // The document as it stands: scores of tests 0, 1, 3 and 5, and the chat lines after the first row.
    QString Document()
    {
        // For scores Eve in test 0 and Bob in test 5 and one chat line Eve:hello, this gives
        // "Eve|||Bob|Eve:hello". Tests 2 and 4 and the banner row 0 are left out.
        const auto& tables = w.State().tables;
        QStringList parts;
        for (int test : { 0, 1, 3, 5 })
            parts << tables.scoreTable.Cell(test, 0, 0);
        for (int row = 1; row < tables.chatTable.Rows(); ++row)
            parts << tables.chatTable.Cell(0, row) + ":" + tables.chatTable.Cell(1, row);
        return parts.join('|');
    }
    QString Message()
    {
        // Empty when frame 13 is hidden, so a message that was shown and then closed is not
        // reported.
        return w.M().ControllerBox[13]->isVisible() ? w.M().FrameLabel[25]->property("text").toString()
                                                    : QString();
    }
    // Answers the text prompts as they come, in order: the text typed and the button pressed.
    void AnswerPrompts(std::vector<std::pair<QString, int>> answers)
    {
        // The timer is parented to the main window, so it is deleted with it. An interval of 0
        // lets it fire on each turn of the event loop, including inside the prompt's own wait.
        auto* timer = new QTimer(&w.M());
        timer->setInterval(0);
        // The queue is shared with the lambda, so it outlives this call, which returns before any
        // prompt appears.
        auto queue = std::make_shared<std::deque<std::pair<QString, int>>>(answers.begin(), answers.end());
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, queue] {
            // The timer stops only once every answer is used. If fewer prompts come than answers
            // were given, it keeps ticking without acting.
            if (queue->empty()) {
                timer->stop();
                return;
            }
            // A tick acts only while frame 8 is shown with tag "0"; otherwise it waits, so each
            // answer goes to a fresh prompt.
            if (!w.M().ControllerBox[8]->isVisible() || w.M().Messages().PromptTag() != QLatin1String("0"))
                return;
            const auto [typed, button] = queue->front();
            queue->pop_front();
            // The text is typed before the button is pressed, because the button reads the field
            // as it closes the prompt.
            w.M().WriteBox[10]->SetText(typed);
            w.M().DialogButton(button);
        });
        timer->start();
    }
    // The temporary folder with a trailing slash, which is how the chooser's start folder appears
    // in the expectations.
    QString Folder() const { return w.dir.path() + "/"; }
    // The document as a saved file holds it.
    static QString FileText(const QString& path) { return bench::DecodeResultsBytes(ReadBytes(path)).text; }

    CommandWorld w;
    QStringList reports;
    // When false, the report saver records the path but writes nothing and reports failure.
    bool reportWorks = true;
    QMap<int, QString> specialFolders;
};

// The chooser records each call as mode|title|filters|start folder. Mode 0 opens a file and mode 1
// saves one.
TEST_F(DocumentCommands, OpenLoadsTheFileIntoANewDocument)
{
    const QString path = w.Path("Team Results.bnt");
    MakeResultsFile(path, { { 0, "Eve" }, { 5, "Bob" } }, { "Eve:hello", " :system" });
    w.chooser.answers = { path };
    w.Run(11);

    ASSERT_EQ(w.chooser.asked.size(), 1);
    EXPECT_EQ(w.chooser.asked[0], "0|T120|Brontal results (*.bnt);;All files (*)|" + Folder());
    EXPECT_EQ(w.network.calls.filter("ResetSession").size(), 1);
    EXPECT_EQ(Document(), QStringLiteral("Eve|||Bob|Eve:hello"));
    // The banner comes from the reset ("banner"), not from the file's own row 0 ("banner of the
    // file").
    EXPECT_EQ(w.State().tables.chatTable.Cell(1, 0), QStringLiteral("banner"));
    EXPECT_EQ(w.State().tables.documentFileName, path); // its case kept
    EXPECT_EQ(w.State().window.LastOpenedFile, path);
    // The last save folder becomes the folder of the opened file.
    EXPECT_EQ(w.State().core.lastSavePath, Folder());
    EXPECT_EQ(w.State().window.CurrentPage, 0);
    EXPECT_TRUE(w.State().window.CommandEnabled[13]); // reopen
    EXPECT_EQ(Message(), QString());
}

// Each path is rejected in its own way: bytes that are not a results file, a file that does not
// exist, and a folder.
TEST_F(DocumentCommands, ABadFileChangesNothing)
{
    const QString garbage = w.Path("garbage.bnt");
    WriteBytes(garbage, "this is no results file at all");
    for (const QString& path : { garbage, w.Path("missing.bnt"), Folder() }) {
        SCOPED_TRACE(path.toStdString());
        const QString before = Document();
        w.State().window.StatusTexts[0] = QStringLiteral("Saving old.bnt Done");
        w.M().PageSet().RefreshStatusBar();
        w.chooser.answers = { path };
        w.Run(11);
        // The status no longer speaks of the last file.
        EXPECT_EQ(w.M().StatusLabel[0]->Caption(), QString());
        EXPECT_TRUE(w.network.calls.filter("ResetSession").isEmpty());
        EXPECT_EQ(Document(), before);
        EXPECT_EQ(w.State().tables.documentFileName, w.Path("old.bnt"));
        EXPECT_EQ(w.State().window.LastOpenedFile, w.Path("previous.bnt"));
        EXPECT_EQ(w.State().window.CurrentPage, 1);
        EXPECT_EQ(Message(), QStringLiteral("T304"));
        // No lock on the frames is left behind after the failure message.
        EXPECT_EQ(w.M().Frames().LockDepth(), 0);
    }
}

// With no answer queued, the chooser returns nothing, so the open is cancelled. Even so, the last
// opened file is cleared and reopen is disabled, while the document itself stays.
TEST_F(DocumentCommands, CancelledOpenLeavesNothingToReopen)
{
    w.Run(11);
    EXPECT_EQ(w.State().window.LastOpenedFile, QString());
    EXPECT_FALSE(w.State().window.CommandEnabled[13]);
    EXPECT_TRUE(w.network.calls.filter("ResetSession").isEmpty());
    EXPECT_EQ(w.State().tables.documentFileName, w.Path("old.bnt"));
}

// Only test 0's "Early" row lies before the large record. No file name is kept, so the part cannot
// later be saved over the whole file.
TEST_F(DocumentCommands, CutFileLoadsWhatFitsAndKeepsNoName)
{
    const QString path = w.Path("huge.bnt");
    MakeCutFile(path);
    w.chooser.answers = { path };
    w.Run(11);
    EXPECT_EQ(Document(), QStringLiteral("Early|||"));
    EXPECT_EQ(w.State().tables.documentFileName, QString());
    EXPECT_TRUE(Message().startsWith("T306"));
    // A plain save then asks for a name instead of overwriting the whole file with the part.
    const QByteArray original = ReadBytes(path);
    w.Run(14);
    // The second chooser call is the save asking for a name; the file on disk is still the
    // original bytes.
    EXPECT_EQ(w.chooser.asked.size(), 2);
    EXPECT_EQ(ReadBytes(path), original);
}

// A results file whose version is given: one row in test 2.
void MakeVersionedFile(const QString& path, const QString& version)
{
    // A row of the same form as MakeCutFile's, under record sc02, so it lands in test 2.
    const QString row = QString("5") + Nul + "Vic" + Nul + "5 U" + Nul + "100%" + Nul + "m" + Nul + "w" + Nul + Nul;
    QByteArray bytes;
    core::TextToBytes("verz" + version + Sep + "sc02" + row + Sep, bytes);
    ASSERT_EQ(core::CompressBuffer(bytes, 9), 0);
    WriteBytes(path, bytes);
}

struct VersionMessageCase {
    const char* name;
    const char* fileVersion;
    // A non-empty message holds the shown text and the frame caption, joined by '|'.
    const char* message; // text|title shown, empty for none
};

class OpenVersions : public DocumentCommands, public ::testing::WithParamInterface<VersionMessageCase> {};

// Opening through the window loads the file fully and mentions only a newer one.
TEST_P(OpenVersions, OnlyANewerFileIsMentioned)
{
    // Test 2 is not among the tests Document() lists, so Document() is "|||" and cell (2, 0, 0) is
    // checked directly instead.
    const QString path = w.Path("v.bnt");
    MakeVersionedFile(path, GetParam().fileVersion);
    w.chooser.answers = { path };
    w.Run(11);
    EXPECT_EQ(Document(), QStringLiteral("|||"));
    EXPECT_EQ(w.State().tables.scoreTable.Cell(2, 0, 0), "Vic");
    EXPECT_EQ(w.State().tables.documentFileName, path);
    const QString shown = Message().isEmpty() ? QString() : Message() + "|" + w.M().ControllerBox[13]->Caption();
    EXPECT_EQ(shown, QString(GetParam().message));
}

// Versions 100 and 99 and a non-numeric one show nothing, while 101 is reported as newer. A
// version with more digits than any integer holds is also reported as newer.
INSTANTIATE_TEST_SUITE_P(DocumentCommands, OpenVersions,
    ::testing::Values(VersionMessageCase { "Newer", "101", "T237|T238" },
        VersionMessageCase { "Same", "100", "" }, VersionMessageCase { "Older", "99", "" },
        VersionMessageCase { "NoDigits", "v.x", "" },
        VersionMessageCase { "Huge", "99999999999999999999999", "T237|T238" }),
    [](const auto& info) { return std::string(info.param.name); });

// A language that lacks the results file's own messages shows them in English.
TEST_F(DocumentCommands, OpenMessagesFallBackToEnglish)
{
    // The four texts are emptied, so the expected messages are the English constants. simplified()
    // makes whitespace differences not count.
    auto& texts = w.State().texts;
    for (int n : { bench::OpenFailedTitleNumber, bench::OpenFailedTextNumber, bench::CutTitleNumber,
             bench::CutTextNumber })
        texts.SetLanguageText(n, QString());
    auto shown = [this] {
        return (Message() + "|" + w.M().ControllerBox[13]->Caption()).simplified();
    };
    w.chooser.answers = { w.Path("missing.bnt") };
    w.Run(11);
    EXPECT_EQ(shown(), (bench::OpenFailedText + "|" + bench::OpenFailedTitle).simplified());

    const QString path = w.Path("huge.bnt");
    MakeCutFile(path);
    w.chooser.answers = { path };
    w.Run(11);
    EXPECT_EQ(shown(), (bench::CutText + "|" + bench::CutTitle).simplified());
}

// A newer file cut short gets both notes in the one message.
TEST_F(DocumentCommands, CutNewerFileSaysBoth)
{
    const QString path = w.Path("huge.bnt");
    MakeCutFile(path, "101");
    w.chooser.answers = { path };
    w.Run(11);
    EXPECT_TRUE(Message().startsWith("T306"));
    EXPECT_TRUE(Message().endsWith("T237"));
    EXPECT_EQ(w.M().ControllerBox[13]->Caption(), "T305");
}

// The file's chat goes through the window's own chat log: the banner stays, the
// oldest lines give way once the log is full, the sender's system lines are not
// copied, and listed words are masked while the filter is on.
TEST_F(DocumentCommands, OpenedChatJoinsTheLogWithinItsLimitAndFilter)
{
    // The reset below leaves three banner rows with a blank sender and two lines from Ann. From
    // the file, the system line is dropped and "DaRn" matches the list regardless of case,
    // becoming "Døøø". With four lines allowed, the newest four are kept (Bo, Cy, Di, Ed), so both
    // of Ann's lines give way.
    auto& state = w.State();
    state.settings.maxChatLines = QStringLiteral("5"); // the banner and 4 lines
    state.settings.badWordFilter = true;
    state.tables.badWordList = QStringList { QStringLiteral("darn") };
    w.network.onReset = [this] {
        auto& chat = w.State().tables.chatTable;
        chat.Reset(2, 5);
        const QStringList lines { " |product", " |second", " | ", "Ann|one", "Ann|two" };
        for (int row = 0; row < 5; ++row) {
            chat.Cell(0, row) = lines[row].section('|', 0, 0);
            chat.Cell(1, row) = lines[row].section('|', 1);
        }
    };
    const QString path = w.Path("chat.bnt");
    MakeResultsFile(path, {}, { "Bo:three", " :their system line", "Cy:DaRn it", "Di:five", "Ed:six" });
    w.chooser.answers = { path };
    w.Run(11);

    QStringList log;
    const auto& chat = state.tables.chatTable;
    for (int row = 0; row < chat.Rows(); ++row)
        log << chat.Cell(0, row) + "|" + chat.Cell(1, row);
    EXPECT_EQ(log,
        (QStringList { " |product", " |second", " | ", "Bo|three", QString::fromUtf8("Cy|Døøø it"),
            "Di|five", "Ed|six" }));
}

// The chat log shows the newest of a long file's lines; saving the document again
// writes every line the file held, in order.
TEST_F(DocumentCommands, SavingAnOpenedFileAgainKeepsEveryChatLine)
{
    auto& state = w.State();
    state.settings.maxChatLines = QStringLiteral("100");
    w.network.onReset = [this] {
        auto& chat = w.State().tables.chatTable;
        chat.Reset(2, 3); // the session's three banner rows
        for (int row = 0; row < 3; ++row)
            chat.Cell(0, row) = " ";
    };
    QStringList lines;
    for (int n = 0; n < 4000; ++n)
        lines << QStringLiteral("U%1:line %1").arg(n);
    const QString path = w.Path("long chat.bnt");
    MakeResultsFile(path, { { 0, "Ann" } }, lines);
    w.chooser.answers = { path };
    w.Run(11);
    ASSERT_EQ(state.tables.documentFileName, path);
    EXPECT_EQ(state.tables.chatTable.Rows(), 102) << "the log keeps to its limit";
    EXPECT_EQ(state.tables.chatTable.Cell(1, 101), "line 3999");

    w.Run(14);
    ASSERT_TRUE(w.commands->LastSaveSucceeded());
    QString chatRecord;
    // Takes the record that starts with "chat", strips those four letters and splits it into a
    // table. Rows whose sender is a single space are banner rows and are skipped.
    for (const QString& record : FileText(path).split(Sep))
        if (record.startsWith("chat"))
            chatRecord = record.mid(4);
    core::TextTable raw;
    core::SplitTable(chatRecord, raw);
    QStringList saved;
    for (int row = 0; row < raw.Rows(); ++row)
        if (raw.Cell(0, row) != " ")
            saved << raw.Cell(0, row) + ":" + raw.Cell(1, row);
    EXPECT_EQ(saved.size(), lines.size());
    EXPECT_EQ(saved, lines);
}

// The first attempt gets a wrong password and then a cancel, and must change nothing. The second
// types the password in capitals; it is accepted, and the file's own "secret" is kept as the
// document password.
TEST_F(DocumentCommands, PasswordIsAskedUntilRightAndACancelChangesNothing)
{
    const QString path = w.Path("locked.bnt");
    MakeResultsFile(path, { { 1, "Kim" } }, { "Kim:psst" }, "secret");

    const QString before = Document();
    w.chooser.answers = { path };
    AnswerPrompts({ { "wrong", mainwindow::PromptOkButton }, { QString(), mainwindow::PromptCancelButton } });
    w.Run(11);
    EXPECT_EQ(Document(), before);
    EXPECT_TRUE(w.network.calls.filter("ResetSession").isEmpty());
    EXPECT_EQ(w.State().tables.documentFileName, w.Path("old.bnt"));

    w.chooser.answers = { path };
    AnswerPrompts({ { "SECRET", mainwindow::PromptOkButton } });
    w.Run(11);
    EXPECT_EQ(Document(), QStringLiteral("|Kim|||Kim:psst"));
    EXPECT_EQ(w.State().tables.documentPassword, QStringLiteral("secret"));
    EXPECT_EQ(w.State().tables.documentFileName, path);
}

// Reopen uses the remembered path, so the chooser is asked only by the first open, while each
// successful load resets the session once more.
TEST_F(DocumentCommands, ReopenReadsTheFileAgainWithoutAsking)
{
    const QString path = w.Path("r.bnt");
    MakeResultsFile(path, { { 0, "First" } }, {});
    w.chooser.answers = { path };
    w.Run(11);
    MakeResultsFile(path, { { 0, "Second" } }, {});
    w.M().ShowPage(1);
    w.Run(13);
    EXPECT_EQ(w.chooser.asked.size(), 1);
    EXPECT_EQ(w.network.calls.filter("ResetSession").size(), 2);
    EXPECT_EQ(Document(), QStringLiteral("Second|||"));
    EXPECT_EQ(w.State().window.CurrentPage, 0);

    // A file spoiled meanwhile is reported and the document stays.
    WriteBytes(path, "spoiled");
    w.M().ShowPage(1);
    w.Run(13);
    EXPECT_EQ(Document(), QStringLiteral("Second|||"));
    EXPECT_EQ(w.network.calls.filter("ResetSession").size(), 2);
    // After a failed reopen, the reset count stays at 2 and the window stays on page 1.
    EXPECT_EQ(w.State().window.CurrentPage, 1);
}

// Command 10 is new and command 12 is close. Close reaches the session object, not the network
// reset.
TEST_F(DocumentCommands, NewAndCloseGoThroughTheSession)
{
    w.Run(10);
    EXPECT_EQ(w.network.calls.filter("ResetSession").size(), 1);
    EXPECT_EQ(w.State().window.CurrentPage, 0);
    w.Run(12);
    EXPECT_EQ(w.session.calls, (QStringList { "ResetChatLog 0", "DisconnectAll" }));
}

TEST_F(DocumentCommands, SaveAsksForANameOnceThenSavesThere)
{
    w.State().tables.documentFileName.clear();
    const QString path = w.Path("Saved Results.bnt");
    w.chooser.answers = { path };
    w.Run(14);
    ASSERT_EQ(w.chooser.asked.size(), 1);
    // Saving offers only the results filter, with no "all files" entry.
    EXPECT_EQ(w.chooser.asked[0], "1|T122|Brontal results (*.bnt)|" + Folder());
    EXPECT_TRUE(FileText(path).contains("Old"));
    EXPECT_EQ(w.State().tables.documentFileName, path);
    EXPECT_TRUE(w.commands->LastSaveSucceeded());

    w.State().tables.scoreTable.Cell(5, 0, 0) = "Newer";
    w.Run(14);
    EXPECT_EQ(w.chooser.asked.size(), 1);
    EXPECT_TRUE(FileText(path).contains("Newer"));
}

// The chosen folder does not exist, so the write fails, T301 is shown and no name is taken. The
// next save finds no answer queued and counts as cancelled.
TEST_F(DocumentCommands, FailedOrCancelledSaveKeepsAskingAndSaysSo)
{
    w.State().tables.documentFileName.clear();
    w.chooser.answers = { w.Path("no/such/folder/r.bnt") };
    w.Run(14);
    EXPECT_FALSE(w.commands->LastSaveSucceeded());
    EXPECT_EQ(Message(), QStringLiteral("T301"));
    EXPECT_EQ(w.State().tables.documentFileName, QString());

    w.Run(14); // cancelled
    EXPECT_EQ(w.chooser.asked.size(), 2);
    EXPECT_FALSE(w.commands->LastSaveSucceeded());
}

struct SaveEnd {
    const char* name;
    int command; // 14 save, 15 save as
    const char* chosen; // the name given in the save dialog, in the test's folder; none: cancelled
    const char* status; // status text 0 once the save has ended
};

class SaveEnds : public DocumentCommands, public testing::WithParamInterface<SaveEnd> { };

// The status bar says how a save ended, whatever it said before: done, failed
// with the reason the message gives, or called off. "Saving" never stays behind.
TEST_P(SaveEnds, TheStatusBarSaysHowTheSaveEnded)
{
    // The status starts out saying something unrelated, which must be fully replaced. The cancel
    // text is set so the cancelled cases can be recognised.
    const SaveEnd& c = GetParam();
    w.State().texts.SetLanguageText(bench::SaveCancelledTextNumber, "T382");
    w.State().tables.documentFileName.clear();
    w.State().window.StatusTexts[0] = QStringLiteral("T34 earlier.bnt T33");
    if (c.chosen)
        w.chooser.answers = { w.Path(c.chosen) };
    w.Run(c.command);
    EXPECT_EQ(w.State().window.StatusTexts[0], QString(c.status));
    EXPECT_EQ(w.M().StatusLabel[0]->Caption(), QString(c.status));
}

INSTANTIATE_TEST_SUITE_P(DocumentCommands, SaveEnds,
    testing::Values(SaveEnd { "SaveDone", 14, "G.bnt", "T32 G.bnt T33" },
        SaveEnd { "SaveAsDone", 15, "G.bnt", "T32 G.bnt T33" },
        SaveEnd { "SaveFailed", 14, "no/such/folder/G.bnt", "T300: T301" },
        SaveEnd { "SaveAsFailed", 15, "no/such/folder/G.bnt", "T300: T301" },
        SaveEnd { "SaveCancelled", 14, nullptr, "T300: T382" },
        SaveEnd { "SaveAsCancelled", 15, nullptr, "T300: T382" }),
    [](const testing::TestParamInfo<SaveEnd>& info) { return std::string(info.param.name); });

// Save as writes the current document to the copy and leaves the old file's bytes untouched. A
// cancelled save as then forgets the name, so the following plain save asks again, making three
// chooser calls.
TEST_F(DocumentCommands, SaveAsWritesTheNewFileAndACancelForgetsTheName)
{
    const QString old = w.Path("old.bnt");
    MakeResultsFile(old, { { 0, "Kept" } }, {});
    const QByteArray oldBytes = ReadBytes(old);
    const QString copy = w.Path("copy.bnt");
    w.chooser.answers = { copy };
    w.Run(15);
    EXPECT_EQ(w.chooser.asked[0].section('|', 0, 1), "1|T123");
    EXPECT_TRUE(FileText(copy).contains("Old"));
    EXPECT_EQ(ReadBytes(old), oldBytes);
    EXPECT_EQ(w.State().tables.documentFileName, copy);

    w.Run(15);
    EXPECT_EQ(w.State().tables.documentFileName, QString());
    w.Run(14);
    EXPECT_EQ(w.chooser.asked.size(), 3);
}

struct TypedName {
    const char* name;
    int command; // 14 save, 15 save as
    QString typed; // relative to the test's folder
    QString written;
};

class ResultsNames : public DocumentCommands, public testing::WithParamInterface<TypedName> { };

// A name typed without an extension is saved as a results file the open dialog lists.
TEST_P(ResultsNames, AreSavedWithTheResultsExtension)
{
    // A bare name gets ".bnt" appended and must not also exist under the typed name. A name with
    // any extension, in any case, is kept exactly as typed.
    const TypedName& c = GetParam();
    w.State().tables.documentFileName.clear();
    w.chooser.answers = { w.Path(c.typed) };
    w.Run(c.command);
    EXPECT_TRUE(FileText(w.Path(c.written)).contains("Old"));
    EXPECT_EQ(w.State().tables.documentFileName, w.Path(c.written));
    if (c.typed != c.written) {
        EXPECT_FALSE(QFile::exists(w.Path(c.typed)));
    }

    // Opened again from the list of results files.
    w.chooser.answers = { w.State().tables.documentFileName };
    w.Run(11);
    EXPECT_EQ(w.State().window.LastOpenedFile, w.Path(c.written));
    EXPECT_EQ(Message(), QString());
}

INSTANTIATE_TEST_SUITE_P(DocumentCommands, ResultsNames,
    testing::Values(TypedName { "SaveAsWithoutExtension", 15, "Results1", "Results1.bnt" },
        TypedName { "SaveWithoutExtension", 14, "Results2", "Results2.bnt" },
        TypedName { "NameWithSpacesAndNoExtension", 15, "Team results", "Team results.bnt" },
        TypedName { "ExtensionKeptAsTyped", 15, "Results3.BNT", "Results3.BNT" },
        TypedName { "OtherExtensionKept", 15, "Results4.old", "Results4.old" }),
    [](const testing::TestParamInfo<TypedName>& info) { return std::string(info.param.name); });

TEST_F(DocumentCommands, OpenOffersAllFilesInTheLanguagesWords)
{
    // A results file without the extension still opens. Language text 380 replaces the "All files"
    // entry of the filter.
    const QString path = w.Path("Results written elsewhere");
    MakeResultsFile(path, { { 0, "Eve" } }, {});
    w.State().texts.SetLanguageText(380, "Alle Dateien|*");
    w.chooser.answers = { path };
    w.Run(11);
    ASSERT_EQ(w.chooser.asked.size(), 1);
    EXPECT_EQ(w.chooser.asked[0], "0|T120|Brontal results (*.bnt);;Alle Dateien (*)|" + Folder());
    EXPECT_EQ(Document().section('|', 0, 0), QStringLiteral("Eve"));
}

TEST_F(DocumentCommands, ReportFileGoesWhereTheUserChose)
{
    w.chooser.answers = { w.Path("Report.rtf") };
    w.Run(16);
    EXPECT_EQ(w.chooser.asked[0], "1|T124|Rich Text reports (*.rtf)|" + Folder());
    EXPECT_EQ(reports, QStringList { w.Path("Report.rtf") });
    // The second run finds no answer queued, so it is cancelled and no report is written.
    w.Run(16);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(DocumentCommands, AReportNamedWithoutExtensionIsRtfAndNoDialogOpensInTheProgramFolder)
{
    w.chooser.answers = { w.Path("Report") };
    w.Run(16);
    EXPECT_EQ(reports, QStringList { w.Path("Report.rtf") });

    // The first run's last folder is the program's own: the dialogs open elsewhere.
    const QString program = Folder() + "program/";
    ASSERT_TRUE(QDir().mkpath(program));
    w.State().core.programFolder = program;
    w.State().core.lastSavePath = program;
    for (int command : { 11, 15, 16 }) {
        w.chooser.answers = { QString() };
        w.Run(command);
        EXPECT_FALSE(w.chooser.asked.last().endsWith("|" + program)) << command;
    }
}

// A new account: the last folder is the program's or its hidden data folder, and the
// home folder has no documents folder yet. The dialogs open in a documents folder.
TEST_F(DocumentCommands, ANewAccountsDialogsOpenInItsDocumentsFolder)
{
    // HOME and the config folder are set only for this test. The last folder is first the data
    // folder and then the program folder; both send the dialogs to home/Documents, which must
    // exist afterwards.
    const QString home = Folder() + "home";
    ASSERT_TRUE(QDir().mkpath(home));
    ScopedEnv homeVariable("HOME", home.toUtf8());
    ScopedEnv config("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    const QString data = home + "/.local/share/brontal/";
    ASSERT_TRUE(QDir().mkpath(data));
    w.State().core.userDataFolder = data;
    for (const QString& last : { data, w.State().core.programFolder }) {
        w.State().core.lastSavePath = last;
        for (int command : { 11, 15, 16 }) {
            w.chooser.answers = { QString() };
            w.Run(command);
            EXPECT_EQ(w.chooser.asked.last().section('|', -1), home + "/Documents") << command;
        }
    }
    EXPECT_TRUE(QFileInfo(home + "/Documents").isDir());
}

TEST_F(DocumentCommands, ReportsToTheDesktopAndDocumentsFolders)
{
    QDir().mkpath(w.Path("Desktop"));
    QDir().mkpath(w.Path("Documents"));
    // Id 16 serves the desktop command (90) and id 5 the documents command (92). The file name is
    // language text 250 plus ".rtf".
    specialFolders = { { 16, w.Path("Desktop") }, { 5, w.Path("Documents") } };
    w.Run(90);
    EXPECT_EQ(reports, QStringList { w.Path("Desktop/Brontal Benchmark.rtf") });
    EXPECT_EQ(Message(), QStringLiteral("T251"));
    EXPECT_FALSE(ReadBytes(w.Path("Desktop/Brontal Benchmark.rtf")).isEmpty());
    w.Run(92);
    EXPECT_EQ(reports.last(), w.Path("Documents/Brontal Benchmark.rtf"));
}

TEST_F(DocumentCommands, ReportWithoutItsFolderIsNotWrittenAnywhere)
{
    // An empty folder and a folder that does not exist both give T161, and the saver is never
    // called.
    for (const QString& folder : { QString(), w.Path("gone") }) {
        specialFolders = { { 16, folder } };
        w.Run(90);
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(Message(), QStringLiteral("T161"));
    }
}

// Both the desktop report and the mail report reach the saver, which fails each time. No done
// message follows, and nothing is mailed.
TEST_F(DocumentCommands, FailedReportShowsNoDoneMessageAndMailsNothing)
{
    QDir().mkpath(w.Path("Desktop"));
    specialFolders = { { 16, w.Path("Desktop") } };
    reportWorks = false;
    w.Run(90);
    w.Run(91);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(Message(), QString());
    EXPECT_TRUE(w.network.calls.filter("Mail").isEmpty());
}

// Command 91 writes the report into a new folder outside the user data and program folders,
// unreadable by group and others, and mails it. Command 93 then writes the results file into the
// same folder, leaving the document name and last save folder as they were.
TEST_F(DocumentCommands, MailCommandsWriteTheirFileToAPrivateFolderAndKeepTheDocumentName)
{
    w.Run(91);
    ASSERT_EQ(reports.size(), 1);
    const QString folder = core::FolderOfPath(reports[0]);
    for (const QString& shared : { w.State().core.userDataFolder, w.State().core.programFolder })
        EXPECT_TRUE(shared.isEmpty() || !folder.startsWith(shared)) << shared.toStdString();
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(w.network.calls.filter("Mail"), QStringList { "MailReport " + reports[0] });
    EXPECT_EQ(Message(), QStringLiteral("T251"));

    const QString savePath = w.State().core.lastSavePath;
    w.Run(93);
    const QString results = folder + "Brontal Benchmark.bnt";
    EXPECT_TRUE(FileText(results).contains("Old"));
    EXPECT_EQ(w.network.calls.filter("MailResult"), QStringList { "MailResultFile " + results });
    EXPECT_EQ(w.State().tables.documentFileName, w.Path("old.bnt"));
    EXPECT_EQ(w.State().core.lastSavePath, savePath);
}

TEST_F(DocumentCommands, AMailThatDidNotGoShowsNoSuccessAndLeavesNoFolder)
{
    // Each command's last network call is "Name path". When the mail does not go, the folder of
    // that path must be gone again.
    w.network.mailsGo = false;
    for (int command : { 91, 93 }) {
        w.Run(command);
        EXPECT_NE(Message(), QStringLiteral("T251")) << command;
        const QString path = w.network.calls.last().section(QLatin1Char(' '), 1);
        EXPECT_FALSE(QFileInfo::exists(core::FolderOfPath(path))) << command << " " << path.toStdString();
    }
    EXPECT_EQ(w.network.calls.filter("Mail").size(), 2);
}

// A mail the mail program took keeps its file for the composer until the end of the
// run, which removes the folder with it.
TEST_F(DocumentCommands, TheMailFolderGoesAtTheEnd)
{
    w.Run(91);
    ASSERT_EQ(reports.size(), 1);
    const QString folder = core::FolderOfPath(reports[0]);
    EXPECT_TRUE(QFileInfo::exists(reports[0]));
    w.commands->Documents().RemoveMailFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(DocumentCommands, ResultsMailStopsWhenTheFileCannotBeWritten)
{
    // A file where the temporary folder should be: no private folder can be made.
    const QString blocked = w.Path("blocked");
    WriteBytes(blocked, "x");
    ScopedEnv tmp("TMPDIR", blocked.toLocal8Bit());
    w.Run(93);
    EXPECT_TRUE(w.network.calls.filter("Mail").isEmpty());
    EXPECT_EQ(Message(), QStringLiteral("T301"));
    EXPECT_EQ(w.State().tables.documentFileName, w.Path("old.bnt"));
}

TEST_F(DocumentCommands, FileNamesFromTheLanguageStayInTheirFolder)
{
    // Slashes, backslashes and control characters are removed: "../../etc/pass\x01wd\twhat\" with
    // DEL becomes "....etcpasswdwhat". A name with nothing left after the removal becomes
    // "Brontal".
    w.State().texts.SetLanguageText(250, QString("../../etc/pass\x01wd\twhat\\") + QChar(0x7f));
    QDir().mkpath(w.Path("Desktop"));
    specialFolders = { { 16, w.Path("Desktop") } };
    w.Run(90);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], w.Path("Desktop/....etcpasswdwhat.rtf"));

    w.State().texts.SetLanguageText(250, "/");
    w.Run(90);
    EXPECT_EQ(reports[1], w.Path("Desktop/Brontal.rtf"));
}

// The selection file holds one '1' or '0' per test, in test order, so tests 0, 2, 17 and 23 give
// the 24 characters checked below.
TEST_F(DocumentCommands, SelectionFilesRoundTrip)
{
    auto& selection = w.State().testSelection;
    selection.fill(false);
    for (int test : { 0, 2, 17, 23 })
        selection[size_t(test)] = true;
    const QString path = w.Path("mine.bsl");
    w.chooser.answers = { path };
    w.Run(161);
    EXPECT_EQ(w.chooser.asked[0], "1|T147|Test selections (*.bsl)|" + w.State().core.userDataFolder);
    EXPECT_EQ(ReadBytes(path).left(24), QByteArray("101000000000000001000001"));
    EXPECT_EQ(Message(), QStringLiteral("T228"));

    selection.fill(false);
    w.chooser.answers = { path };
    w.Run(160);
    EXPECT_EQ(w.chooser.asked[1].section('|', 0, 1), "0|T145");
    // Test 17 needs a session joined as a client.
    EXPECT_EQ(bench::SelectionText(selection), QStringLiteral("101000000000000000000001"));

    w.session.joined = true;
    // Command 0 only refreshes the command states, so that loading the file again keeps test 17
    // now that a session is joined.
    w.Run(0); // the command states follow the session
    w.chooser.answers = { path };
    w.Run(160);
    EXPECT_EQ(bench::SelectionText(selection), QStringLiteral("101000000000000001000001"));
}

// Opening at start-up triggers no reset: the scores are replaced, so "Cmd" takes test 3 where
// "Old" was, while Ann's chat line stays.
TEST_F(DocumentCommands, StartUpOpensAFileWithoutAnotherReset)
{
    const QString path = w.Path("start.bnt");
    MakeResultsFile(path, { { 3, "Cmd" } }, {});
    w.M().OpenResultsFile(path);
    EXPECT_TRUE(w.network.calls.filter("ResetSession").isEmpty());
    EXPECT_EQ(Document(), QStringLiteral("||Cmd||Ann:before"));
    EXPECT_EQ(w.State().tables.documentFileName, path);
}

TEST(DocumentFileNames, LanguageTextsBecomeSafeNames)
{
    using mainwindow::SafeFileName;
    EXPECT_EQ(SafeFileName("Brontal Benchmark", "x"), "Brontal Benchmark");
    // Surrounding spaces are trimmed and every slash and backslash is removed.
    EXPECT_EQ(SafeFileName(" a/b\\c ", "x"), "abc");
    // A name that is only dots, or only control characters, falls back to the second argument.
    EXPECT_EQ(SafeFileName("..", "x"), "x");
    EXPECT_EQ(SafeFileName("\n\r", "x"), "x");
}

} // namespace
