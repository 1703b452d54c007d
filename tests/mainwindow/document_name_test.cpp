// The name and password of the open results document, through the window with
// its own peer session: after every way a document starts, ends, is opened or is
// written elsewhere, a plain Save writes only the file the user opened or chose,
// and asks for a name where the document has none. The menus are clicked and the
// dialogs answered with keys; the file dialog answers from a queue.
#include "command_world.h"
#include "recording_startup_window.h"

#include "bench/results_file.h"
#include "core/compressed_buffers.h"
#include "core/registry_access.h"
#include "core/text_helpers.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/document_commands.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/settings_store.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using commandtest::FakeChooser;
using commandtest::ReadBytes;
using commandtest::WriteBytes;
using testing_support::ManagerWorld;

const QChar Sep(31);
const QChar Nul(0);

constexpr int FileMenu = 0;
constexpr int SessionMenu = 2;
constexpr int ToolsMenu = 5;
constexpr int SaveSlot = 3; // of the file menu

QByteArray Compressed(const QString& text)
{
    QByteArray bytes;
    core::TextToBytes(text, bytes);
    EXPECT_EQ(core::CompressBuffer(bytes, 9), 0);
    return bytes;
}

// The scores saved by the program's own writer, with a chat of its banner alone.
void WriteScores(const QString& path, core::TextTable3D& scores)
{
    core::TextTable chat(2, 1);
    chat.Cell(0, 0) = QStringLiteral(" ");
    QString name;
    QString password;
    QString folder;
    appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    benchtest::FakeDocumentUi ui;
    bench::ResultsFileContext context { scores, chat, name, password, folder, texts, version, 9, ui };
    ASSERT_TRUE(bench::SaveResultsFile(path, context));
}

// A results file of the program's own writer: one row in each test given.
void MakeResultsFile(const QString& path, int firstTest, int lastTest, const QString& user)
{
    core::TextTable3D scores(24, 6, 10);
    for (int test = firstTest; test <= lastTest; ++test) {
        scores.Cell(test, 0, 0) = user;
        scores.Cell(test, 1, 0) = QStringLiteral("42 U");
    }
    WriteScores(path, scores);
}

// A file of the program's own writer whose test holds rows User0, User1, ...
void MakeRowsFile(const QString& path, int test, int rows)
{
    core::TextTable3D scores(24, 6, rows);
    for (int row = 0; row < rows; ++row) {
        scores.Cell(test, 0, row) = QStringLiteral("User%1").arg(row);
        scores.Cell(test, 1, row) = QStringLiteral("%1 U").arg(100 - row);
    }
    WriteScores(path, scores);
}

QString RowText(const QString& user)
{
    return QStringLiteral("5") + Nul + user + Nul + "5 U" + Nul + "100%" + Nul + "m" + Nul + "w" + Nul + Nul;
}

// A file whose chat record holds more rows than one record brings.
void MakeLongChatFile(const QString& path)
{
    QString chat = QStringLiteral("chat1") + Nul;
    for (int line = 0; line <= core::SplitRowLimit; ++line)
        chat += QStringLiteral("Ann") + Nul + QString::number(line) + Nul;
    WriteBytes(path, Compressed(QStringLiteral("verz100") + Sep + "sc04" + RowText("Chatty") + Sep + chat + Sep));
}

// A file over the reader's size limit.
void MakeOversizeFile(const QString& path)
{
    WriteBytes(path,
        Compressed(QStringLiteral("verz100") + Sep + "sc04" + RowText("Early") + Sep + "zzzz"
            + QString(3 * 1024 * 1024, QChar('x')) + Sep + "sc05" + RowText("Late") + Sep));
}

QString FileText(const QString& path) { return bench::DecodeResultsBytes(ReadBytes(path)).text; }

// The program's offline network side with its session; the mails go.
class MailingNetwork : public mainwindow::OfflineNetworkServices {
public:
    using OfflineNetworkServices::OfflineNetworkServices;
    bool MailReport(const QString& path) override
    {
        mailed << path;
        return true;
    }
    bool MailResultFile(const QString& path) override
    {
        mailed << path;
        return true;
    }
    QStringList mailed;
};

// The cases of the table below reach into the fixture, so all of it is public.
class DocumentName : public ::testing::Test {
public:
    DocumentName()
    {
        auto& state = world.state;
        commandtest::NumberTexts(state.texts);
        state.texts.SetLanguageText(121, "Brontal results (*.bnt)|*.bnt");
        state.texts.SetLanguageText(125, "Rich Text reports (*.rtf)|*.rtf");
        state.texts.SetLanguageText(250, "Brontal Benchmark");
        state.core.versionText = QStringLiteral("1.0.0");
        state.core.userDataFolder = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        state.core.lastSavePath = dir.path() + QLatin1Char('/');
        state.settings.maxChatLines = QStringLiteral("100");
        state.settings.maxScoreLines = QStringLiteral("10");
        network.SetSession(world.session.get());
        network.SetOwnSystemWindow(&M());
        M().SetNetwork(&network);
        commands = std::make_unique<mainwindow::ProgramCommands>(M(), chooser, &exit);
        commands->Documents().SetSpecialFolders([this](int) { return dir.path(); });
        M().SetCommandSink(commands.get());
        M().SetExitSequence(&exit);
        QApplication::setActiveWindow(&M());
        M().UpdateCommandStates();

        // Y holds fourteen tests; the user opens it from the file menu and sets a password.
        y = Path("Y.bnt");
        MakeResultsFile(y, 0, 13, QStringLiteral("Yves"));
        yBytes = ReadBytes(y);
        chooser.answers = { y };
        Choose(FileMenu, 1);
        EXPECT_EQ(state.tables.documentFileName, y);
        Choose(ToolsMenu, 2);
        EXPECT_TRUE(M().ControllerBox[18]->isVisible());
        QTest::keyClicks(&M().WriteBox[13]->WrBText, QStringLiteral("Secret"));
        QTest::keyClicks(&M().WriteBox[26]->WrBText, QStringLiteral("Secret"));
        QTest::keyClick(M().CommandButton[29], Qt::Key_Return);
        EXPECT_EQ(state.tables.documentPassword, QStringLiteral("secret"));
        chooser.asked.clear();
    }
    ~DocumentName() override
    {
        M().SetSettingsStore(nullptr);
        M().SetExitSequence(nullptr);
        M().SetCommandSink(nullptr);
        M().SetNetwork(nullptr);
    }

    mainwindow::Manager& M() { return world.M(); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Clicks a menu title, then an item of its menu, then (when given) an item of the submenu it opened.
    void Choose(int title, int slot, int subSlot = -1)
    {
        QTest::mouseClick(M().MenuButton[size_t(title)], Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_TRUE(M().MenuBox[0]->isVisible()) << "menu " << title;
        QWidget& item = M().MenuBox[0]->Item(slot);
        QTest::mouseClick(&item, Qt::LeftButton, {}, item.rect().center());
        if (subSlot >= 0) {
            ASSERT_TRUE(M().MenuBox[1]->isVisible()) << "submenu of " << title << " " << slot;
            QWidget& subItem = M().MenuBox[1]->Item(subSlot);
            QTest::mouseClick(&subItem, Qt::LeftButton, {}, subItem.rect().center());
        }
        QApplication::processEvents();
    }
    // The message on screen, if any, read and closed with Return on its OK button.
    QString DismissMessage()
    {
        if (!M().ControllerBox[mainwindow::MessageFrame]->isVisible())
            return QString();
        const QString text = M().FrameLabel[25]->property("text").toString();
        QTest::keyClick(M().CommandButton[mainwindow::MessageOkButton], Qt::Key_Return);
        return text;
    }
    // A run adds a result the files do not hold.
    void RunOneTest()
    {
        auto& scores = world.state.tables.scoreTable;
        scores.Cell(20, 0, 0) = QStringLiteral("Alice");
        scores.Cell(20, 1, 0) = QStringLiteral("44 U");
    }
    // The next password prompt is cancelled with its Cancel button, once it is on screen.
    void CancelThePrompt()
    {
        auto* timer = new QTimer(&M());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            if (!M().ControllerBox[mainwindow::PromptFrame]->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            promptCancelled = true;
            QTest::keyClick(M().CommandButton[mainwindow::PromptCancelButton], Qt::Key_Return);
        });
        timer->start();
    }
    void TypeInto(int box, const QString& text)
    {
        M().WriteBox[size_t(box)]->SetText(QString());
        QTest::keyClicks(&M().WriteBox[size_t(box)]->WrBText, text);
    }

    QTemporaryDir dir;
    ManagerWorld world { ManagerWorld::WithSession {} };
    MailingNetwork network { world.state.network };
    FakeChooser chooser;
    QTemporaryDir registryFolder;
    core::Registry registry { registryFolder.filePath(QStringLiteral("registry.ini")) };
    mainwindow::testing::FixedCpu cpu;
    mainwindow::SettingsStore settings { world.state, registry, M(), cpu,
        [] { return platform::sysinfo::MemoryStatus {}; } };
    int endCode = -1;
    mainwindow::ExitSequence exit { world.state, M(), network, settings,
        [](const QString&, const QStringList&) { return true; }, [this](int code) { endCode = code; } };
    std::unique_ptr<mainwindow::ProgramCommands> commands;
    QString y;
    QByteArray yBytes;
    QTcpServer listener; // a host that takes the connection and says nothing
    bool promptCancelled = false;
};

// --- Every way to the next Save -------------------------------------------------------------

// Which file the Save after the path writes.
enum class Writes {
    Chosen, // none without asking: the save dialog asks, and the chosen file is written
    Y, // the file the user opened
    X, // another file the user opened
    Copy, // the file the user saved the document as
};

struct PathCase {
    const char* name;
    std::function<void(DocumentName&)> path;
    Writes writes;
    bool passwordKept; // the document's password set in the window goes into the file written
};

class EveryPath : public DocumentName, public ::testing::WithParamInterface<PathCase> { };

TEST_P(EveryPath, SaveWritesOnlyTheFileTheUserOpenedOrChose)
{
    const PathCase& c = GetParam();
    const QString x = Path("X.bnt");
    MakeResultsFile(x, 7, 7, QStringLiteral("Xena"));
    const QByteArray xBytes = ReadBytes(x);
    const QString copy = Path("Copy.bnt");
    const QString chosen = Path("Chosen.bnt");

    c.path(*this);
    DismissMessage();
    chooser.asked.clear();
    chooser.answers = { chosen };
    RunOneTest();
    Choose(FileMenu, SaveSlot);
    EXPECT_EQ(DismissMessage(), QString());

    const std::map<Writes, QString> files { { Writes::Chosen, chosen }, { Writes::Y, y }, { Writes::X, x },
        { Writes::Copy, copy } };
    const QString written = files.at(c.writes);
    EXPECT_TRUE(FileText(written).contains(QStringLiteral("Alice"))) << written.toStdString();
    EXPECT_EQ(FileText(written).contains(Sep + QStringLiteral("pass")), c.passwordKept);
    EXPECT_EQ(world.state.tables.documentFileName, written);
    if (c.writes == Writes::Chosen) {
        ASSERT_EQ(chooser.asked.size(), 1);
        EXPECT_TRUE(chooser.asked[0].startsWith(QStringLiteral("1|T122|"))) << chooser.asked[0].toStdString();
    } else {
        EXPECT_TRUE(chooser.asked.isEmpty()) << chooser.asked.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(chosen));
    }
    // The files the user did not choose for this save keep their bytes.
    if (c.writes != Writes::Y) {
        EXPECT_EQ(ReadBytes(y), yBytes);
    }
    if (c.writes != Writes::X) {
        EXPECT_EQ(ReadBytes(x), xBytes);
    }
}

void JoinListener(DocumentName& t)
{
    ASSERT_TRUE(t.listener.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
}

const PathCase PathCases[] = {
    { "New", [](DocumentName& t) { t.Choose(FileMenu, 0); }, Writes::Chosen, false },
    { "CloseThenNew",
        [](DocumentName& t) {
            t.Choose(FileMenu, 2);
            EXPECT_FALSE(t.world.session->SessionOpen());
            t.Choose(FileMenu, 0);
        },
        Writes::Chosen, false },
    { "OpenWithTheChatCut",
        [](DocumentName& t) {
            const QString cut = t.Path("LongChat.bnt");
            MakeLongChatFile(cut);
            t.chooser.answers = { cut };
            t.Choose(FileMenu, 1);
            EXPECT_EQ(t.world.state.tables.scoreTable.Cell(4, 0, 0), QStringLiteral("Chatty"));
            EXPECT_TRUE(t.DismissMessage().startsWith(QStringLiteral("The chat of this results file")));
        },
        Writes::Chosen, false },
    { "OpenCutAtTheSizeLimit",
        [](DocumentName& t) {
            const QString cut = t.Path("Oversize.bnt");
            MakeOversizeFile(cut);
            t.chooser.answers = { cut };
            t.Choose(FileMenu, 1);
            EXPECT_EQ(t.world.state.tables.scoreTable.Cell(4, 0, 0), QStringLiteral("Early"));
            EXPECT_EQ(t.DismissMessage(), QStringLiteral("T306")); // the language's words
        },
        Writes::Chosen, false },
    { "OpenAnother",
        [](DocumentName& t) {
            t.chooser.answers = { t.Path("X.bnt") };
            t.Choose(FileMenu, 1);
        },
        Writes::X, false },
    { "OpenFailed",
        [](DocumentName& t) {
            WriteBytes(t.Path("garbage.bnt"), "no results file");
            t.chooser.answers = { t.Path("garbage.bnt") };
            t.Choose(FileMenu, 1);
            EXPECT_FALSE(t.DismissMessage().isEmpty());
        },
        Writes::Y, true },
    { "OpenCancelled", [](DocumentName& t) { t.Choose(FileMenu, 1); }, Writes::Y, true },
    { "OpenWithItsPasswordPromptCancelled",
        [](DocumentName& t) {
            const QString guarded = t.Path("Guarded.bnt");
            WriteBytes(guarded,
                Compressed(QStringLiteral("verz100") + Sep + "pass" + "other" + Sep + "sc04" + RowText("Gus") + Sep));
            t.CancelThePrompt();
            t.chooser.answers = { guarded };
            t.Choose(FileMenu, 1);
            EXPECT_TRUE(t.promptCancelled);
        },
        Writes::Y, true },
    // Read again from the disk: Y's own password, none.
    { "Reopen", [](DocumentName& t) { t.Choose(FileMenu, 6); }, Writes::Y, false },
    { "SaveAsCancelled", [](DocumentName& t) { t.Choose(FileMenu, 4); }, Writes::Chosen, true },
    { "SaveAs",
        [](DocumentName& t) {
            t.chooser.answers = { t.Path("Copy.bnt") };
            t.Choose(FileMenu, 4);
        },
        Writes::Copy, true },
    // The document keeps the name it has when it could not be written elsewhere.
    { "SaveAsFailed",
        [](DocumentName& t) {
            t.chooser.answers = { t.Path("no/such/folder/Copy.bnt") };
            t.Choose(FileMenu, 4);
            EXPECT_FALSE(t.DismissMessage().isEmpty());
        },
        Writes::Y, true },
    { "ReportFile",
        [](DocumentName& t) {
            t.chooser.answers = { t.Path("Report.rtf") };
            t.Choose(FileMenu, 5);
            EXPECT_TRUE(QFile::exists(t.Path("Report.rtf")));
        },
        Writes::Y, true },
    { "ReportToTheDesktop",
        [](DocumentName& t) {
            t.Choose(FileMenu, 8, 0);
            EXPECT_TRUE(QFile::exists(t.Path("Brontal Benchmark.rtf")));
        },
        Writes::Y, true },
    { "MailReport",
        [](DocumentName& t) {
            t.Choose(FileMenu, 8, 1);
            EXPECT_EQ(t.network.mailed.size(), 1);
        },
        Writes::Y, true },
    { "MailResults",
        [](DocumentName& t) {
            t.Choose(FileMenu, 8, 3);
            ASSERT_EQ(t.network.mailed.size(), 1);
            EXPECT_TRUE(FileText(t.network.mailed[0]).contains(QStringLiteral("Yves")));
        },
        Writes::Y, true },
    { "Host",
        [](DocumentName& t) {
            t.Choose(SessionMenu, 1, 1); // a LAN session
            ASSERT_TRUE(t.M().ControllerBox[3]->isVisible());
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
            const quint16 port = probe.serverPort();
            probe.close();
            t.TypeInto(2, QString::number(port));
            QTest::keyClick(t.M().CommandButton[mainwindow::HostButton], Qt::Key_Return);
            EXPECT_TRUE(t.world.session->Hosting());
        },
        Writes::Chosen, false },
    { "JoinByAddress",
        [](DocumentName& t) {
            JoinListener(t);
            t.Choose(SessionMenu, 3);
            ASSERT_TRUE(t.M().ControllerBox[7]->isVisible());
            t.TypeInto(8, QStringLiteral("127.0.0.1"));
            t.TypeInto(9, QString::number(t.listener.serverPort()));
            QTest::keyClick(t.M().CommandButton[mainwindow::JoinAddressButton], Qt::Key_Return);
            EXPECT_TRUE(t.world.session->Joined());
        },
        Writes::Chosen, false },
    { "JoinRecent",
        [](DocumentName& t) {
            JoinListener(t);
            t.world.session->RememberServer(
                QStringLiteral("Lab"), QStringLiteral("127.0.0.1"), t.listener.serverPort(), false);
            t.Choose(SessionMenu, 4, 1);
            EXPECT_TRUE(t.world.session->Joined());
        },
        Writes::Chosen, false },
    // The start-up with a file named on the command line: the session reset, then the file.
    { "StartUpWithAFile",
        [](DocumentName& t) {
            t.network.ResetSession();
            t.M().OpenResultsFile(t.Path("X.bnt"));
        },
        Writes::X, false },
    { "StartUpWithACutFile",
        [](DocumentName& t) {
            MakeLongChatFile(t.Path("LongChat.bnt"));
            t.network.ResetSession();
            t.M().OpenResultsFile(t.Path("LongChat.bnt"));
        },
        Writes::Chosen, false },
};

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, ::testing::ValuesIn(PathCases),
    [](const auto& info) { return std::string(info.param.name); });

// --- Nothing dropped, nothing written over ------------------------------------------------------

// With 10 score rows kept per test, a file holding 15 rows of a test opens with
// the first 10 and says what was left out; the document has no name, so Save asks
// where to write and the file keeps its 15 rows.
TEST_F(DocumentName, AFileWithMoreRowsThanKeptIsSaidAndKeepsItsRows)
{
    auto& texts = world.state.texts;
    for (int n = 820; n <= 827; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    texts.testTexts[3] = QStringLiteral("Small File Read");
    const QString fifteen = Path("Fifteen.bnt");
    MakeRowsFile(fifteen, 3, 15);
    const QByteArray bytes = ReadBytes(fifteen);

    chooser.answers = { fifteen };
    Choose(FileMenu, 1);
    EXPECT_EQ(world.state.tables.scoreTable.Cell(3, 0, 9), QStringLiteral("User9"));
    EXPECT_EQ(DismissMessage(), QStringLiteral("T820\nSmall File Read: 5\n\nT821"));
    EXPECT_EQ(world.state.tables.documentFileName, QString());

    chooser.asked.clear();
    chooser.answers.clear(); // the save dialog is cancelled
    Choose(FileMenu, SaveSlot);
    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_TRUE(chooser.asked[0].startsWith(QStringLiteral("1|T122|"))) << chooser.asked[0].toStdString();
    EXPECT_EQ(ReadBytes(fifteen), bytes);
    EXPECT_TRUE(FileText(fifteen).contains(QStringLiteral("User14")));
}

// With 20 score rows kept, a file holding 15 rows of a test opens whole. The
// results settings then keep 10: the rows they leave out are said as at opening,
// the document loses its name, and Save asks where to write, so the file keeps its
// 15 rows. A count that leaves every row in keeps the name.
TEST_F(DocumentName, KeepingFewerRowsThanAnOpenedFileHoldsIsSaidAndSaveAsks)
{
    auto& texts = world.state.texts;
    for (int n = 820; n <= 827; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    texts.testTexts[3] = QStringLiteral("Small File Read");
    auto& tables = world.state.tables;
    // The dialog's OK keeps its counts as the settings, as in the program.
    M().SetSettingsStore(&settings);
    const auto keepRows = [this](const QString& count) {
        M().RunCommand(-1, 0, 63);
        ASSERT_TRUE(M().ControllerBox[16]->isVisible());
        TypeInto(22, QStringLiteral("100"));
        TypeInto(23, count);
        QTest::keyClick(M().CommandButton[44], Qt::Key_Return);
        ASSERT_FALSE(M().ControllerBox[16]->isVisible());
    };
    keepRows(QStringLiteral("20")); // Y holds one row a test
    EXPECT_EQ(DismissMessage(), QString());
    EXPECT_EQ(tables.documentFileName, y);
    ASSERT_EQ(tables.scoreTable.Rows(), 20);

    const QString fifteen = Path("Fifteen.bnt");
    MakeRowsFile(fifteen, 3, 15);
    const QByteArray bytes = ReadBytes(fifteen);
    chooser.answers = { fifteen };
    Choose(FileMenu, 1);
    ASSERT_EQ(DismissMessage(), QString());
    ASSERT_EQ(tables.documentFileName, fifteen);
    ASSERT_EQ(tables.scoreTable.Cell(3, 0, 14), QStringLiteral("User14"));

    keepRows(QStringLiteral("10"));
    EXPECT_EQ(tables.scoreTable.Rows(), 10);
    const QString title = M().ControllerBox[mainwindow::MessageFrame]->Caption();
    EXPECT_EQ(DismissMessage(), QStringLiteral("T820\nSmall File Read: 5\n\nT821"));
    EXPECT_EQ(title, QStringLiteral("T822"));
    EXPECT_EQ(tables.documentFileName, QString());

    chooser.asked.clear();
    chooser.answers.clear(); // the save dialog is cancelled
    Choose(FileMenu, SaveSlot);
    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_TRUE(chooser.asked[0].startsWith(QStringLiteral("1|T122|"))) << chooser.asked[0].toStdString();
    EXPECT_EQ(ReadBytes(fifteen), bytes);
}

// How the user answers the question before a save writes over a file that another
// copy saved meanwhile.
enum class Overwrite { SaveAsByReturn, SaveAnywayByButton, CancelByEscape };

struct OverwriteCase {
    const char* name;
    Overwrite answer;
};

class SaveQuestions : public DocumentName {
public:
    // Answers the next question with the keys a user presses, once it is on screen.
    void Answer(Overwrite answer)
    {
        auto* timer = new QTimer(&M());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, answer] {
            mainwindow::Manager& m = M();
            if (!m.ControllerBox[mainwindow::MessageFrame]->isVisible() || m.Messages().QuestionsWaiting() == 0
                || !m.Messages().QuestionTag().isEmpty())
                return;
            timer->stop();
            timer->deleteLater();
            question = m.FrameLabel[25]->property("text").toString() + QLatin1Char('|')
                + m.ControllerBox[mainwindow::MessageFrame]->Caption();
            buttons = QStringList { m.CommandButton[52]->Caption(), m.CommandButton[39]->Caption(),
                m.CommandButton[mainwindow::QuestionCancelButton]->Caption() };
            switch (answer) {
            case Overwrite::SaveAsByReturn:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            case Overwrite::SaveAnywayByButton:
                QTest::keyClick(m.CommandButton[39], Qt::Key_Return);
                break;
            case Overwrite::CancelByEscape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            }
        });
        timer->start();
    }
    QString question;
    QStringList buttons;
};

class ChangedOnDisk : public SaveQuestions, public ::testing::WithParamInterface<OverwriteCase> { };

// Another copy of the program saves Y between this copy's open and its Save: the
// Save asks, and each answer does what it says.
TEST_P(ChangedOnDisk, SaveAsksBeforeWritingOverAnotherCopysSave)
{
    auto& texts = world.state.texts;
    for (int n = 820; n <= 827; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    // The other copy writes Y with its own results, as this program's writer does.
    MakeResultsFile(y, 5, 5, QStringLiteral("Otto"));
    const QByteArray theirs = ReadBytes(y);
    const QString copy = Path("Copy.bnt");
    chooser.answers = { copy };
    RunOneTest();

    const Overwrite answer = GetParam().answer;
    Answer(answer);
    Choose(FileMenu, SaveSlot);
    EXPECT_EQ(question, QStringLiteral("T824\n") + y + QStringLiteral("|T825"));
    EXPECT_EQ(buttons, (QStringList { "&T827", "&T826", "&T10" }));
    EXPECT_FALSE(M().ControllerBox[mainwindow::MessageFrame]->isVisible());
    auto& tables = world.state.tables;
    switch (answer) {
    case Overwrite::SaveAsByReturn:
        ASSERT_EQ(chooser.asked.size(), 1);
        EXPECT_TRUE(chooser.asked[0].startsWith(QStringLiteral("1|T123|"))) << chooser.asked[0].toStdString();
        EXPECT_TRUE(FileText(copy).contains(QStringLiteral("Alice")));
        EXPECT_EQ(ReadBytes(y), theirs);
        EXPECT_EQ(tables.documentFileName, copy);
        break;
    case Overwrite::SaveAnywayByButton:
        EXPECT_TRUE(chooser.asked.isEmpty());
        EXPECT_TRUE(FileText(y).contains(QStringLiteral("Alice")));
        EXPECT_FALSE(FileText(y).contains(QStringLiteral("Otto")));
        EXPECT_EQ(tables.documentFileName, y);
        break;
    case Overwrite::CancelByEscape:
        EXPECT_TRUE(chooser.asked.isEmpty());
        EXPECT_EQ(ReadBytes(y), theirs);
        EXPECT_EQ(tables.documentFileName, y);
        EXPECT_TRUE(mainwindow::ResultsUnsaved(world.state));
        // Nothing was written, and the status bar says so.
        EXPECT_EQ(world.state.window.StatusTexts[0], QStringLiteral("T300: ") + bench::SaveCancelledText);
        break;
    }
    EXPECT_FALSE(QFile::exists(copy) && answer != Overwrite::SaveAsByReturn);

    // What this copy wrote is its own: the next Save writes without asking.
    if (answer != Overwrite::CancelByEscape) {
        const QString written = tables.documentFileName;
        world.state.tables.scoreTable.Cell(20, 0, 1) = QStringLiteral("Bob");
        question.clear();
        Choose(FileMenu, SaveSlot);
        EXPECT_EQ(question, QString());
        EXPECT_TRUE(FileText(written).contains(QStringLiteral("Bob")));
    }
}

INSTANTIATE_TEST_SUITE_P(DocumentName, ChangedOnDisk,
    ::testing::Values(OverwriteCase { "SaveAs", Overwrite::SaveAsByReturn },
        OverwriteCase { "SaveAnyway", Overwrite::SaveAnywayByButton },
        OverwriteCase { "Cancel", Overwrite::CancelByEscape }),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is gone holds nothing a save would write over: Save writes it again
// without asking.
TEST_F(SaveQuestions, ARemovedFileIsSavedAgainWithoutAsking)
{
    RunOneTest();
    ASSERT_TRUE(QFile::remove(y));
    Answer(Overwrite::CancelByEscape); // a question, were one asked
    Choose(FileMenu, SaveSlot);
    EXPECT_EQ(question, QString());
    EXPECT_TRUE(chooser.asked.isEmpty());
    EXPECT_TRUE(FileText(y).contains(QStringLiteral("Alice")));
}

// A file past the reader's limit is read without a stamp of what it held: Save
// cannot tell whether another program changed it, so it asks as for a changed
// file, and a cancel leaves the file as it was.
TEST_F(SaveQuestions, AFileReadWithoutAStampIsNotWrittenOverUnasked)
{
    auto& texts = world.state.texts;
    for (int n = 820; n <= 827; ++n)
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    const QString padded = Path("Padded.bnt");
    MakeResultsFile(padded, 2, 2, QStringLiteral("Pia"));
    // The results, then more than the reader takes in (a hole: no disk space spent).
    const qint64 size = qint64(16) * core::ResultsFileMaxLength + 4096;
    {
        QFile file(padded);
        ASSERT_TRUE(file.resize(size));
    }
    const QByteArray head = ReadBytes(padded).left(4096);
    chooser.answers = { padded };
    Choose(FileMenu, 1);
    ASSERT_EQ(world.state.tables.scoreTable.Cell(2, 0, 0), QStringLiteral("Pia"));
    ASSERT_EQ(world.state.tables.documentFileName, padded);
    DismissMessage();

    RunOneTest();
    chooser.asked.clear();
    Answer(Overwrite::CancelByEscape);
    Choose(FileMenu, SaveSlot);
    EXPECT_EQ(question, QStringLiteral("T824\n") + padded + QStringLiteral("|T825"));
    EXPECT_TRUE(chooser.asked.isEmpty());
    EXPECT_EQ(QFileInfo(padded).size(), size);
    EXPECT_EQ(ReadBytes(padded).left(4096), head);
    EXPECT_TRUE(mainwindow::ResultsUnsaved(world.state));
}

// --- Exit, saving first ------------------------------------------------------------------------

// After New the exit dialog's save button asks for a name: cancelled, nothing is
// written and the program stays.
TEST_F(DocumentName, SaveAndExitAfterNewAsksForANameAndLeavesTheOpenedFileAlone)
{
    Choose(FileMenu, 0);
    RunOneTest();
    Choose(FileMenu, 9);
    ASSERT_TRUE(M().ControllerBox[0]->isVisible());
    ASSERT_TRUE(M().CommandButton[51]->isVisible());
    QTest::keyClick(M().CommandButton[51], Qt::Key_Return);

    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_TRUE(chooser.asked[0].startsWith(QStringLiteral("1|T122|")));
    EXPECT_EQ(ReadBytes(y), yBytes);
    EXPECT_EQ(endCode, -1);
    EXPECT_FALSE(exit.ShuttingDown());
}

} // namespace
