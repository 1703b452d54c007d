// Brontal's commands driven with the mouse through its menus on a real X server
// (a private Xvfb the test starts): the program is started as main() starts it,
// with the shipped themes and language of the staged tree, a scripted file
// dialog and an offline session as the session side opens one; a results file is
// opened and saved under a new name, a report is saved where chosen and to the
// desktop, a test selection is picked from the test-group submenus, saved and
// loaded again, and the theme and language are switched from their submenus.
// The files are checked on disk.
#include "bench/fake_document_ui.h"
#include "bench/results_file.h"
#include "bench/test_selection_file.h"
#include "mainwindow/brontal_program.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/program_commands.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool onX = false;

class ScriptedChooser : public mainwindow::FileChooser {
public:
    QString Choose(int, const QString&, const QString&, const QString&) override
    {
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
};

// The session as a new offline document leaves it.
class NewOfflineSession : public mainwindow::SessionServices {
public:
    bool SessionOpen() const override { return true; }
    bool OfflineSession() const override { return true; }
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The score table and chat of a results file on disk, as the program would load them.
struct LoadedFile {
    core::TextTable3D scores { 24, 6, 10 };
    benchtest::FakeDocumentUi ui;
    bool read = false;
};

void Load(const QString& path, LoadedFile& into)
{
    const bench::ResultsFileText text = bench::ReadResultsFile(path);
    into.read = text.status == bench::ResultsFileText::Status::Whole;
    const core::TextTable chat(2, 1);
    QString name;
    QString password;
    QString folder;
    appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    bench::ResultsFileContext context { into.scores, chat, name, password, folder, texts, version, 9,
        into.ui };
    int64_t fileVersion = 0;
    bench::LoadResultsText(text.text, context, fileVersion);
}

class CommandsOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XvfbServer::MustRun())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(onX) << "Xvfb is not installed or did not start";
        program = std::make_unique<mainwindow::BrontalProgram>(QStringList { QStringLiteral("brontal") });
        mainwindow::Manager::Services services;
        services.registry = &program->Registry();
        services.session = &session;
        window = std::make_unique<mainwindow::Manager>(program->State(), services);
        window->SetNetwork(&program->Network());
        program->Start(*window);
        window->SetExitSequence(&program->Exit());
        commands = std::make_unique<mainwindow::ProgramCommands>(*window, chooser, &program->Exit());
        window->SetCommandSink(commands.get());
        program->StartupSequence().OnTimerTimer(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Nothing in the way of the menus: no tip, no message.
        for (controls::ControllerBox* frame : window->ControllerBox)
            frame->hide();
    }

    mainwindow::BrontalState& State() { return program->State(); }
    QString Path(const QString& name) const { return files.filePath(name); }

    static void Click(QWidget& widget)
    {
        const QPoint centre(widget.width() / 2, widget.height() / 2);
        QTest::mouseMove(&widget, centre);
        QTest::mouseClick(&widget, Qt::LeftButton, {}, centre);
        QApplication::processEvents();
    }
    // Opens menu-bar menu title and clicks its item in slot.
    void ClickMenu(int title, int slot)
    {
        window->ClosePopups();
        Click(*window->MenuButton[size_t(title)]);
        controls::MenuBox& menu = *window->MenuBox[0];
        ASSERT_TRUE(menu.isVisible()) << "menu " << title;
        ASSERT_TRUE(menu.Item(slot).Enabled()) << "menu " << title << " item " << slot;
        Click(menu.Item(slot));
    }
    // Clicks item slot of the submenu that is open.
    void ClickSubmenu(int slot)
    {
        controls::MenuBox& box = *window->MenuBox[1];
        ASSERT_TRUE(box.isVisible());
        ASSERT_TRUE(box.Item(slot).InUse());
        Click(box.Item(slot));
    }
    int SlotOf(const QString& caption)
    {
        controls::MenuBox& box = *window->MenuBox[1];
        for (int i = 0; i < controls::MenuBox::ItemCount; ++i)
            if (box.Item(i).InUse() && box.Item(i).Caption() == caption)
                return i;
        return -1;
    }

    QTemporaryDir files;
    ScriptedChooser chooser;
    NewOfflineSession session;
    std::unique_ptr<mainwindow::BrontalProgram> program;
    std::unique_ptr<mainwindow::Manager> window;
    std::unique_ptr<mainwindow::ProgramCommands> commands;
};

TEST_F(CommandsOnX, OpenSaveAsAndReport)
{
    // A results file as the program writes it.
    const QString original = Path("Evening Results.bnt");
    {
        core::TextTable3D scores(24, 6, 10);
        scores.Cell(2, 0, 0) = QStringLiteral("Eve");
        scores.Cell(2, 1, 0) = QStringLiteral("812 U");
        scores.Cell(17, 0, 0) = QStringLiteral("Bo");
        core::TextTable chat(2, 2);
        chat.Cell(0, 0) = QStringLiteral(" ");
        chat.Cell(0, 1) = QStringLiteral("Eve");
        chat.Cell(1, 1) = QStringLiteral("hello from eve");
        QString name, password, folder;
        appearance::TextTables texts;
        const QString version = QStringLiteral("1.0.0");
        benchtest::FakeDocumentUi ui;
        bench::ResultsFileContext context { scores, chat, name, password, folder, texts, version, 9, ui };
        ASSERT_TRUE(bench::SaveResultsFile(original, context));
    }
    const QByteArray originalBytes = ReadAll(original);

    chooser.answers = { original };
    ClickMenu(0, 1); // open
    EXPECT_EQ(State().tables.scoreTable.Cell(2, 0, 0), QStringLiteral("Eve"));
    EXPECT_EQ(State().tables.documentFileName, original);
    EXPECT_EQ(State().window.LastOpenedFile, original);
    EXPECT_EQ(State().window.CurrentPage, 0);

    ASSERT_TRUE(QDir().mkpath(Path("copies")));
    const QString copy = Path("copies/Renamed Results.bnt");
    chooser.answers = { copy };
    ClickMenu(0, 4); // save as
    EXPECT_EQ(State().tables.documentFileName, copy);
    EXPECT_EQ(ReadAll(original), originalBytes);

    LoadedFile saved;
    Load(copy, saved);
    ASSERT_TRUE(saved.read);
    EXPECT_EQ(saved.scores.Cell(2, 0, 0), QStringLiteral("Eve"));
    EXPECT_EQ(saved.scores.Cell(2, 1, 0), QStringLiteral("812 U"));
    EXPECT_EQ(saved.scores.Cell(17, 0, 0), QStringLiteral("Bo"));
    bool chatKept = false;
    for (int row = 0; row < saved.ui.chat.Rows(); ++row)
        chatKept = chatKept || saved.ui.chat.Cell(1, row) == QStringLiteral("hello from eve");
    EXPECT_TRUE(chatKept);

    // The report goes where the user chose, and only there.
    const QString report = Path("copies/Report.rtf");
    chooser.answers = { report };
    ClickMenu(0, 5); // report file
    EXPECT_TRUE(chooser.answers.empty());
    EXPECT_TRUE(ReadAll(report).startsWith("{\\rtf"));
    EXPECT_EQ(QDir(Path("copies")).entryList(QDir::Files).size(), 2);
}

TEST_F(CommandsOnX, ReportToTheDesktopFromTheSendSubmenu)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_TRUE(desktop.startsWith(QDir::homePath())) << "the test's own home";
    ASSERT_TRUE(QDir().mkpath(desktop));
    ClickMenu(0, 8); // send
    ClickSubmenu(0); // the report to the desktop
    EXPECT_TRUE(ReadAll(desktop + "/Brontal Benchmark.rtf").startsWith("{\\rtf"));
    // The done message is on screen.
    EXPECT_TRUE(window->ControllerBox[13]->isVisible());
}

TEST_F(CommandsOnX, TestSelectionFromTheMenusSavedAndLoaded)
{
    State().testSelection.fill(false);
    ClickMenu(3, 0); // the first test group
    ClickSubmenu(1); // test 1
    ClickMenu(3, 8); // the last test group
    ClickSubmenu(3); // test 23
    EXPECT_EQ(bench::SelectionText(State().testSelection), QStringLiteral("010000000000000000000001"));

    const QString path = Path("evening.bsl");
    chooser.answers = { path };
    ClickMenu(3, 9); // selection files
    ClickSubmenu(1); // save
    EXPECT_TRUE(chooser.answers.empty());
    EXPECT_TRUE(ReadAll(path).startsWith("010000000000000000000001"));

    ClickMenu(3, 8);
    ClickSubmenu(3); // test 23 off again
    EXPECT_FALSE(State().testSelection[23]);
    chooser.answers = { path };
    ClickMenu(3, 9);
    ClickSubmenu(0); // load
    EXPECT_EQ(bench::SelectionText(State().testSelection), QStringLiteral("010000000000000000000001"));
}

TEST_F(CommandsOnX, ThemeAndLanguageFromTheirSubmenus)
{
    const appearance::FolderList& themes = window->ThemeList();
    ASSERT_GE(themes.Count(), 2) << "the staged tree has two themes";
    const QString before = State().CurrentThemeName;
    const int next = themes.Find(before).value_or(0) == 0 ? 1 : 0;
    const QString other = themes.Entries()[size_t(next)].name;
    const int32_t pitchBefore = State().theme.theme_pitch;
    ClickMenu(1, 4); // themes
    ClickSubmenu(SlotOf(other));
    EXPECT_EQ(State().CurrentThemeName, other + "/");
    EXPECT_TRUE(window->ThemeFolder().endsWith(themes.Entries()[size_t(next)].folder + "/"));
    EXPECT_NE(State().theme.theme_pitch, pitchBefore);

    State().texts.SetLanguageText(120, QString());
    ClickMenu(1, 5); // languages
    const int english = SlotOf(QStringLiteral("English"));
    ASSERT_GE(english, 0);
    ClickSubmenu(english);
    EXPECT_EQ(State().CurrentLanguageName, QStringLiteral("English/"));
    EXPECT_EQ(State().texts.LanguageText(120), QStringLiteral("Open Results File"));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A private home, so the program's settings and data go nowhere else.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    std::unique_ptr<testsupport::XvfbServer> server;
    if (testsupport::XvfbServer::Installed())
        server = std::make_unique<testsupport::XvfbServer>();
    onX = server && !server->DisplayName().isEmpty();
    if (onX) {
        qputenv("DISPLAY", server->DisplayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        result = RUN_ALL_TESTS();
    }
    return result;
}
