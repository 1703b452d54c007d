// The window commands of the title bar (next theme, help, maximise or restore,
// exit), the start of the help program with its system summary, and the close
// request of the real main window going through the program's exit.
#include "mainwindow/command_recorder.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/settings_store.h"

#include "core/registry_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow;
using mainwindow::testing::CommandRecorder;
using mainwindow::testing::FixedCpu;
using mainwindow::testing::RecordingNetwork;
using testing_support::ManagerWorld;

namespace {

platform::sysinfo::MemoryStatus FixedMemory()
{
    return {};
}

// A complete theme file: the two fonts and the twelve colours.
QByteArray ThemeText()
{
    QByteArray text = "theme_text=DejaVu Sans\r\ntheme_font=DejaVu Sans\r\n";
    for (const char* key :
        { "theme_icon", "theme_invert", "theme_invertlight", "theme_high", "theme_highlight", "theme_light",
            "theme_shade", "theme_vague", "theme_color", "theme_shadow", "theme_dark", "theme_pitch" })
        text += QByteArray(key) + "=8421504\r\n";
    return text + "theme_vague_r=128\r\n";
}

struct Started {
    QString program;
    QStringList arguments;
};

// The main window with a registry in a temporary folder, a recording program
// starter and command sink.
class WindowCommands : public ::testing::Test {
protected:
    Manager::Services Services()
    {
        Manager::Services services;
        services.commands = &commands;
        services.registry = &registry;
        services.startProgram = [this](const QString& program, const QStringList& arguments) {
            started.push_back({ program, arguments });
            return startSucceeds;
        };
        return services;
    }

    void Write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Themes of these folder names below a share folder of the test's own, the one
    // named in use; the share folder.
    QString UseThemes(std::initializer_list<const char*> names, const QString& current)
    {
        const QString share = folder.filePath(QStringLiteral("share/"));
        for (const char* name : names)
            Write(appearance::ThemeRoot(share) + name + QStringLiteral("/config0.dat"), ThemeText());
        world.state.core.systemFolder = share;
        world.state.core.programFolder = share + QStringLiteral("brontal/");
        world.state.CurrentThemeName = current;
        m.ApplyTheme();
        return share;
    }

    QTemporaryDir folder;
    core::Registry registry { folder.filePath(QStringLiteral("registry.ini")) };
    CommandRecorder commands;
    std::vector<Started> started;
    bool startSucceeds = true;
    ManagerWorld world { 1024, 768, Services() };
    Manager& m = world.M();
};

TEST_F(WindowCommands, NextThemeWalksTheListAndWrapsToTheFirst)
{
    const QString share = UseThemes({ "a", "b", "c" }, QStringLiteral("B/"));
    ASSERT_EQ(world.state.CurrentThemeName, QStringLiteral("B/"));

    const char* expected[] = { "C/", "A/", "B/" };
    for (const char* name : expected) {
        m.WindowCommand(0);
        EXPECT_EQ(world.state.CurrentThemeName, QString::fromLatin1(name));
    }
    EXPECT_EQ(m.ThemeFolder(), appearance::ThemeRoot(share) + QStringLiteral("b/"));
}

// A tooltip on screen when the theme changes (the pointer on the theme button) goes
// with the old theme.
TEST_F(WindowCommands, ATooltipDoesNotOutliveATheme)
{
    UseThemes({ "a", "b" }, QStringLiteral("A/"));
    world.state.texts.toolTipTexts[5] = QStringLiteral("Open a results file");
    m.OptionBox[14]->SetValue(true);
    world.cursor = m.mapToGlobal(QPoint(200, 200));
    m.ShowToolTipAt(5, 0);
    ASSERT_TRUE(m.ToolTipBox->isVisible());
    m.WindowCommand(0);
    ASSERT_EQ(world.state.CurrentThemeName, QStringLiteral("B/"));
    EXPECT_FALSE(m.ToolTipBox->isVisible());
    // The next hover shows it again.
    m.ShowToolTipAt(5, 0);
    EXPECT_TRUE(m.ToolTipBox->isVisible());
    EXPECT_EQ(m.ToolTipBox->Caption(), QStringLiteral("Open a results file"));
}

// Records the theme folder the window reports while the controls reset.
class FolderProbe : public appearance::ThemedControl {
public:
    explicit FolderProbe(const Manager& window) : window(window) { }
    void ResetControl() override { seen << window.ThemeFolder(); }
    const Manager& window;
    QStringList seen;
};

TEST_F(WindowCommands, ControlsResettingForANewThemeReadItsFolder)
{
    const QString share = folder.filePath(QStringLiteral("share/"));
    for (const char* name : { "a", "b" })
        Write(appearance::ThemeRoot(share) + name + QStringLiteral("/config0.dat"), ThemeText());
    world.state.core.systemFolder = share;
    world.state.core.programFolder = share + QStringLiteral("brontal/");
    FolderProbe probe(m);
    world.state.themedControls.Register(&probe);
    m.ApplyTheme();
    m.WindowCommand(0);
    world.state.themedControls.Unregister(&probe);
    EXPECT_EQ(probe.seen,
        (QStringList { appearance::ThemeRoot(share) + QStringLiteral("a/"), appearance::ThemeRoot(share) + QStringLiteral("b/") }));
}

TEST_F(WindowCommands, NextThemeWithoutThemesDoesNothing)
{
    world.state.CurrentThemeName = QStringLiteral("Kept/");
    m.WindowCommand(0);
    EXPECT_EQ(world.state.CurrentThemeName, QStringLiteral("Kept/"));
}

struct HelpCase {
    const char* name;
    int helpSwitch;
    QStringList switchWords; // after the language file
};

class HelpLaunch : public WindowCommands, public ::testing::WithParamInterface<HelpCase> { };

TEST_P(HelpLaunch, StartsTheInstalledHelpProgramWithAnArgumentList)
{
    const QString help = folder.filePath(QStringLiteral("quorva program"));
    Write(help, "#!/bin/sh\n");
    world.state.settings.helpProgramPath = help;
    world.state.core.programFolder = QStringLiteral("/opt/velmori brontal/");
    world.state.CurrentLanguageName = QStringLiteral("English/");
    m.LaunchHelp(GetParam().helpSwitch);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, help);
    EXPECT_EQ(started[0].arguments,
        QStringList { QStringLiteral("/opt/velmori brontal/data/languages/English/brontal.rlp") }
            + GetParam().switchWords);
}

INSTANTIATE_TEST_SUITE_P(Switches, HelpLaunch,
    ::testing::Values(HelpCase { "Plain", 0, {} }, HelpCase { "Index", 1, { "-index" } },
        HelpCase { "Search", 2, { "-search" } }, HelpCase { "Question", 3, { "-qrv" } },
        HelpCase { "Unknown", 7, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// The web page's hook: a completed navigation (or frame) of a local page to a
// question link opens the help program's question page, and the view goes back to
// the page before; once a navigation however many frames ask, never for a page of
// the web or its frames, and not while the help program it started is starting.
TEST_F(WindowCommands, AQuestionLinkOfALocalPageOpensTheQuestionPageOnceAndThePageBeforeComesBack)
{
    const QString help = folder.filePath(QStringLiteral("quorva"));
    Write(help, "#!/bin/sh\n");
    world.state.settings.helpProgramPath = help;
    const QString page = folder.filePath(QStringLiteral("page.html"));
    const QUrl question = QUrl::fromLocalFile(folder.filePath(QStringLiteral("QRV_Class.html")));
    emit m.WeBrowser->NavigateComplete(QUrl::fromLocalFile(page));
    EXPECT_TRUE(started.empty());
    emit m.WeBrowser->NavigateComplete(question);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments.value(1), QStringLiteral("-qrv"));
    EXPECT_EQ(m.WeBrowser->Address(), QUrl::fromLocalFile(page));

    // Still starting: the page's frames start nothing more.
    for (int i = 0; i < 20; ++i)
        emit m.WeBrowser->FrameComplete(question, true);
    EXPECT_EQ(started.size(), 1u);
    m.HelpStartTimer().Fire(); // it has started
    // A page of the web never starts it, by its frames or by itself.
    emit m.WeBrowser->FrameComplete(QUrl(QStringLiteral("http://example.invalid/qrv_class?x")), false);
    emit m.WeBrowser->FrameComplete(question, false);
    emit m.WeBrowser->NavigateComplete(QUrl(QStringLiteral("http://example.invalid/qrv_class.html")));
    EXPECT_EQ(started.size(), 1u);
    // Twenty frames of one navigation of a local page: one start.
    m.WeBrowser->Navigate(page);
    for (int i = 0; i < 20; ++i) {
        emit m.WeBrowser->FrameComplete(question, true);
        m.HelpStartTimer().Fire();
    }
    EXPECT_EQ(started.size(), 2u);
    // The next navigation may start it again once the last one has started.
    m.WeBrowser->Navigate(page);
    emit m.WeBrowser->FrameComplete(question, true);
    EXPECT_EQ(started.size(), 3u);
}

TEST_F(WindowCommands, HelpCommandRunsTheHelpProgramAndWritesTheSummary)
{
    const QString help = folder.filePath(QStringLiteral("quorva"));
    Write(help, "#!/bin/sh\n");
    world.state.settings.helpProgramPath = help;
    core::CreateSettingsKey(registry, core::SharedSettingsKey);
    core::TextTable& hardware = world.state.tables.hardwareTable;
    hardware.Reset(6, 1);
    hardware.Cell(0, 0) = QStringLiteral("Ada");
    hardware.Cell(1, 0) = QStringLiteral("Linux 6");
    hardware.Cell(2, 0) = QStringLiteral("Test CPU");
    hardware.Cell(4, 0) = QStringLiteral("512 MB");
    m.WindowCommand(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(core::ReadSetting(registry, core::SharedSettingsKey, QStringLiteral("QRVCPUInfo")),
        QStringLiteral("Ada</b>Test CPU</b>Linux 6</b>512 MB"));
}

TEST_F(WindowCommands, NoHelpProgramStartsNothingButSaysSoAndTheSummaryIsWritten)
{
    core::CreateSettingsKey(registry, core::SharedSettingsKey);
    // The texts come from the language file.
    world.state.texts.SetLanguageText(397, QStringLiteral("No help program is set up."));
    world.state.texts.SetLanguageText(398, QStringLiteral("The help program is missing:"));
    for (const QString& path : { QString(), folder.filePath(QStringLiteral("missing/quorva")) }) {
        world.state.settings.helpProgramPath = path;
        m.LaunchHelp(3);
        EXPECT_TRUE(started.empty()) << path.toStdString();
        EXPECT_FALSE(m.ControllerBox[MessageFrame]->isHidden()) << path.toStdString();
        EXPECT_TRUE(m.FrameLabel[25]->Caption().startsWith(
            path.isEmpty() ? QStringLiteral("No help program is set up.") : QStringLiteral("The help program is missing:")))
            << path.toStdString();
        EXPECT_TRUE(m.FrameLabel[25]->Caption().contains(path)) << path.toStdString();
        emit m.CommandButton[MessageOkButton]->Click();
    }
    EXPECT_EQ(core::ReadSetting(registry, core::SharedSettingsKey, QStringLiteral("QRVCPUInfo")),
        QStringLiteral("</b></b></b>"));
}

TEST_F(WindowCommands, AHelpProgramThatWillNotStartIsReported)
{
    const QString help = folder.filePath(QStringLiteral("quorva"));
    Write(help, "x");
    world.state.settings.helpProgramPath = help;
    startSucceeds = false;
    world.state.texts.SetLanguageText(399, QStringLiteral("The help program could not be started:"));
    m.LaunchHelp(0);
    EXPECT_FALSE(m.ControllerBox[MessageFrame]->isHidden());
    EXPECT_EQ(m.FrameLabel[25]->Caption(), QStringLiteral("The help program could not be started:\n") + help);
}

TEST_F(WindowCommands, SettingsThatCannotBeSavedAreToldWithTheFile)
{
    world.state.texts.SetLanguageText(401, QStringLiteral("Not saved:"));
    m.ShowSettingsUnsaved();
    EXPECT_FALSE(m.ControllerBox[MessageFrame]->isHidden());
    EXPECT_EQ(m.FrameLabel[25]->Caption(), QStringLiteral("Not saved:\n") + registry.UserFile());
}

// This process's children that have ended but were never reaped.
int ZombieChildren()
{
    int zombies = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self)
            ++zombies;
    }
    return zombies;
}

TEST(HelpProgram, AFinishedHelpProgramLeavesNoZombie)
{
    ManagerWorld world; // the real starter: no recording stand-in
    QTemporaryDir folder;
    world.state.core.programFolder = folder.path() + QStringLiteral("/");
    world.state.CurrentLanguageName.clear();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("data/languages"))));
    // A help program that only touches the file named first on its line and ends.
    world.state.settings.helpProgramPath = QStringLiteral("/usr/bin/touch");
    const QString touched = folder.filePath(QStringLiteral("data/languages/brontal.rlp"));
    world.M().LaunchHelp(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(touched); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return ZombieChildren() == 0; }, 10000));
}

TEST_F(WindowCommands, MaximiseTwiceReturnsToNormal)
{
    m.WindowCommand(3);
    QApplication::processEvents();
    ASSERT_TRUE(m.isMaximized()) << "the window did not maximise";
    m.WindowCommand(3);
    QApplication::processEvents();
    EXPECT_EQ(m.windowState(), Qt::WindowNoState);
}

// The real window joined to an exit sequence over a settings store in the
// temporary registry, a recording network and a process end that returns.
class RealWindowExit : public WindowCommands {
protected:
    RealWindowExit()
        : network(steps, world.state.network)
        , store(world.state, registry, m, cpu, FixedMemory)
        , exit(
              world.state, m, network, store, [](const QString&, const QStringList&) { return true; },
              [this](int code) { endCode = code; })
    {
        m.SetExitSequence(&exit);
        core::CreateSettingsKey(registry, core::SettingsKey);
    }

    QStringList steps;
    RecordingNetwork network;
    FixedCpu cpu;
    SettingsStore store;
    int endCode = -1;
    ExitSequence exit;
};

TEST_F(RealWindowExit, ACloseRequestSavesAsksAndKeepsTheWindow)
{
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.ControllerBox[ExitFrame]->isHidden());
    EXPECT_EQ(
        core::ReadSetting(registry, core::SettingsKey, QStringLiteral("FirstTimeRun")), QStringLiteral("0"));
    EXPECT_EQ(endCode, -1);
    // The exit dialog's cancel leaves everything as it was.
    emit m.CommandButton[3]->Click();
    EXPECT_TRUE(m.ControllerBox[ExitFrame]->isHidden());
    EXPECT_EQ(endCode, -1);
}

TEST_F(RealWindowExit, ExitCommandAsksTheSameQuestion)
{
    m.WindowCommand(4);
    EXPECT_FALSE(m.ControllerBox[ExitFrame]->isHidden());
    EXPECT_EQ(endCode, -1);
}

TEST_F(RealWindowExit, TheExitButtonEndsAndClosesTheWaits)
{
    m.WindowCommand(4);
    emit m.CommandButton[2]->Click();
    EXPECT_EQ(endCode, 0);
    EXPECT_TRUE(m.Messages().Closing());
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(steps.contains(QStringLiteral("UnlistServer")));
    // While the program ends a close passes.
    EXPECT_TRUE(m.close());
}

TEST_F(RealWindowExit, SaveAndExitSavesTheResultsFirst)
{
    exit.SetDocumentSaveCheck([] { return true; }); // the save went through
    emit m.CommandButton[51]->Click();
    EXPECT_EQ(commands.calls, QStringList { QStringLiteral("RunCommand -1 0 14") });
    EXPECT_EQ(endCode, 0);
}

} // namespace
