// Start-up and exit of Brontal against a recording main window and network:
// the order of the load and hand-over steps, the splash's address line, the
// command-line results file, the tip at start, out-of-range settings, and every
// way out of the program.
#include "mainwindow/brontal_program.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/program_commands.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/startup.h"
#include "platform/media/media_backend.h"
#include "platform/netmodule/network_module.h"
#include "platform/printing/printing.h"
#include "support/scoped_env.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace mainwindow;
using mainwindow::testing::FixedCpu;
using mainwindow::testing::RecordingNetwork;
using mainwindow::testing::RecordingStartupWindow;

namespace {

// Shifting by 20 turns megabytes into bytes: 512 MiB of memory and a 1024 MiB page file. Every
// store here gets these numbers, so no load depends on the machine running the tests.
platform::sysinfo::MemoryStatus FixedMemory()
{
    platform::sysinfo::MemoryStatus memory;
    memory.totalPhysical = int64_t(512) << 20;
    memory.totalPageFile = int64_t(1024) << 20;
    return memory;
}

// The exact steps that the recording window and network log while Run loads a first run. The tests
// compare whole lists, so adding, dropping or moving a step means updating this list.
const QStringList LoadSteps = {
    "FindLocalAddresses",
    "MeasureFrameWidth",
    "SocketCount",
    "ApplyTheme",
    "LoadAndApplyLanguage",
    "ApplySettingsToControls",
    "ShowAboutInfo",
    "SyncGraphOptions",
    "FillDefaultTexts",
    "WriteBoxAction 18",
    "ApplyProxySettings",
    "OptionClicked 1",
    "OptionClicked 2",
    "OptionClicked 3",
    "OptionClicked 4",
    "UpdatePasswordButtons",
    "UpdateRunButton",
    "SetRunState 0",
    "NextSiteAddress",
    "OpenWebPage 0",
    "ShowPageFrames",
    "UpdateCommandStates",
    "CheckExplorerFrames",
    "LayoutExplorer 0",
    "ClosePopups",
    "SendUserLists",
    "ShowPage 5",
};

// The steps that open every hand-over. Tests put the results-file opening and the tip's command
// between this head and HandOverTail.
const QStringList HandOverHead = {
    "Disable",
    "ShowTaskBarWindow",
    "ShowMainWindow",
    "ClearHighlights 0",
    "GoOnline 1",
    "ShowNetStatus",
    "RepaintMainWindow",
};

// The steps that close every hand-over.
const QStringList HandOverTail = {
    "ArmPointerWatcher 200",
    "Enable",
    "FocusControl 1 0",
};

// One program: a fresh state, a registry in a temporary folder, the fakes, the
// start-up with a hand-over timer that only the test fires, and the exit.
class StartupExit : public ::testing::Test {
protected:
    // Members start in declaration order, not initialiser order: folder before registry, which
    // takes its path; steps before window and network; and exit last, because it takes references
    // to state, window, network and store.
    StartupExit()
        : registry(folder.filePath(QStringLiteral("registry.ini")))
        , window(steps)
        , network(steps, state.network)
        , store(state, registry, window, cpu, FixedMemory)
        , exit(
              state, window, network, store,
              [this](const QString& program, const QStringList& arguments) {
                  // Records the start instead of running a program, so the update tests can check
                  // what would have been launched.
                  started << program;
                  startArguments << arguments;
                  // Tests set startWorks to false to make the start of an update fail.
                  return startWorks;
              },
              [this](int code) { endCode = code; })
    {
    }

    // A store that was saved before: FirstTimeRun "0" and the given values.
    void Stored(const QList<QPair<QString, QString>>& values)
    {
        // The key has to exist before values are written under it. FirstTimeRun "0" makes the
        // store look as if it had been saved before, and the given values then replace the stored
        // ones.
        core::CreateSettingsKey(registry, core::SettingsKey);
        core::WriteSetting(registry, core::SettingsKey, QStringLiteral("FirstTimeRun"), QStringLiteral("0"));
        for (const auto& [name, value] : values)
            core::WriteSetting(registry, core::SettingsKey, name, value);
    }

    std::unique_ptr<Startup> Start(const QString& commandLine = {})
    {
        // A manual timer never fires by itself, so the hand-over waits for HandOver.
        auto timer = std::make_unique<platform::forms::ManualTimer>();
        auto startup = std::make_unique<Startup>(state, cpu, std::move(timer));
        // A fixed 1024 by 768 screen keeps the splash's layout the same on every machine.
        core::ScreenFacts screen;
        screen.widthPixels = 1024;
        screen.heightPixels = 768;
        startup->SetScreenFacts(screen);
        startup->SetCommandLine(commandLine);
        // This records LoadSteps into steps and leaves the splash up with the hand-over still to
        // come.
        startup->Run(window, network, store);
        return startup;
    }

    // The steps recorded since the load ended.
    QStringList HandOver(Startup& startup)
    {
        // Only the steps added by this one tick are returned, not those of the load.
        const qsizetype loaded = steps.size();
        startup.Splash()->Timer().Fire();
        return steps.mid(loaded);
    }

    QTemporaryDir folder;
    core::Registry registry;
    QStringList steps;
    BrontalState state;
    RecordingStartupWindow window;
    RecordingNetwork network;
    FixedCpu cpu;
    SettingsStore store;
    QStringList started;
    QList<QStringList> startArguments;
    bool startWorks = true;
    // -1 means the end callback has not been called yet.
    int endCode = -1;
    // Declared last because its constructor takes the members above.
    ExitSequence exit;
};

TEST_F(StartupExit, LoadRunsInOrderWhileTheSplashShows)
{
    auto startup = Start();
    EXPECT_EQ(steps, LoadSteps);
    EXPECT_TRUE(state.core.startingUp);
    ASSERT_NE(startup->Splash(), nullptr);
    StartForm& splash = *startup->Splash();
    EXPECT_TRUE(splash.isVisible());
    // The splash has a fixed size of 420 by 320 pixels, regardless of the screen.
    EXPECT_EQ(splash.size(), QSize(420, 320));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.cursor().shape(), Qt::WaitCursor);
    // The address and host name come from the recording network's local addresses.
    EXPECT_EQ(splash.FrameLabel(3).Caption(), QStringLiteral("192.168.1.20 Benchbox"));
    EXPECT_EQ(splash.FrameLabel(5).Caption(), QStringLiteral("Version ") + state.core.versionText);
    EXPECT_EQ(splash.Timer().Interval(), HandOverInterval);
    // The lines are drawn over the picture, in dark grey.
    const QImage shown = splash.grab().toImage();
    // Counts pixels darker than mid-grey inside each label's rectangle. Any dark pixel means the
    // label's text was drawn over the picture.
    for (const int label : { 3, 4, 5 }) {
        const QRect box = splash.FrameLabel(label).PixelRect();
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 0) << "FrameLabel " << label;
    }
    // A null picture would mean that the staged program folder's graphic was not loaded.
    EXPECT_FALSE(splash.FrameImage().Picture().isNull()) << "graphic0.dat of the staged program folder";
    // The version line keeps its right edge where it was placed.
    EXPECT_DOUBLE_EQ(splash.FrameLabel(5).Left() + splash.FrameLabel(5).Width(), 6090);
    // The first run gets its defaults; the store now has the key.
    EXPECT_TRUE(window.applied.showTips);
    // OpenKey gives an empty optional for a key that does not exist, so this shows that the load
    // created the key.
    EXPECT_TRUE(registry.OpenKey(core::SettingsKey).has_value());
    // The score table takes the first run's row count of 50.
    EXPECT_EQ(state.tables.scoreTable.Rows(), 50);
}

// main() shows the splash before it builds the main window: the splash is up
// with its lines at once, and the load that follows keeps it and its order.
TEST_F(StartupExit, TheSplashShowsBeforeTheMainWindowIsBuilt)
{
    // Built with no window, as main() does before the main window exists.
    Startup startup(state, cpu, std::make_unique<platform::forms::ManualTimer>());
    core::ScreenFacts screen;
    screen.widthPixels = 1024;
    screen.heightPixels = 768;
    startup.SetScreenFacts(screen);
    // Only the network is passed, so the only step recorded is the address lookup.
    startup.ShowSplashFirst(network);
    EXPECT_EQ(steps, QStringList { "FindLocalAddresses" }) << "nothing asked of a window that is not there yet";
    StartForm* splash = startup.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->FrameLabel(3).Caption(), QStringLiteral("192.168.1.20 Benchbox"));
    EXPECT_FALSE(splash->FrameImage().Picture().isNull());
    // The timer stays at 0 until Run sets HandOverInterval.
    EXPECT_EQ(splash->Timer().Interval(), 0) << "the hand-over waits for the load";

    startup.Run(window, network, store);
    // steps already held FindLocalAddresses from the splash. Since the list now equals LoadSteps
    // exactly, Run looked the addresses up no further time.
    EXPECT_EQ(steps, LoadSteps);
    EXPECT_EQ(startup.Splash(), splash) << "one splash";
    EXPECT_EQ(splash->Timer().Interval(), HandOverInterval);
    // "RunCommand -1 0 85" appears only when tips are on, as ShowTipsOffShowsNoTip shows by its
    // absence.
    EXPECT_EQ(HandOver(startup), HandOverHead + QStringList { "RunCommand -1 0 85" } + HandOverTail);
}

TEST_F(StartupExit, HandOverShowsTheMainWindowOnceAndUnloadsTheSplash)
{
    auto startup = Start();
    const QStringList handOver = HandOver(*startup);
    EXPECT_EQ(handOver, HandOverHead + QStringList { "RunCommand -1 0 85" } + HandOverTail);
    EXPECT_FALSE(state.core.startingUp);
    EXPECT_TRUE(startup->HandedOver());
    EXPECT_EQ(startup->Splash(), nullptr);
    // Runs the deletions that the hand-over posted before the second tick below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second tick (the timer was stopped) changes nothing.
    const qsizetype before = steps.size();
    // Calls the tick handler directly, as a late timer event would.
    startup->OnTimerTimer(0);
    EXPECT_EQ(steps.size(), before);
}

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    QString expected;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> { };

TEST_P(CommandLine, IsTrimmedAndJoined)
{
    EXPECT_EQ(CommandLineText(GetParam().arguments), GetParam().expected);
}

// argv[0] is dropped and the rest are joined with single spaces and trimmed. An all-blank argument
// gives "", and the two shell-split halves rejoin as "/tmp/run one.bnt".
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
    ::testing::Values(CommandLineCase { "None", { "brontal" }, "" },
        CommandLineCase { "Blanks", { "brontal", "   " }, "" },
        CommandLineCase { "File", { "brontal", " /tmp/run one.bnt " }, "/tmp/run one.bnt" },
        CommandLineCase { "SplitByTheShell", { "brontal", "/tmp/run", "one.bnt" }, "/tmp/run one.bnt" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupExit, CommandLineOfBlanksOpensNothing)
{
    auto startup = Start(QStringLiteral("    "));
    const QStringList handOver = HandOver(*startup);
    // A command line of blanks counts as empty: no reset, no file and no switch to page 0.
    EXPECT_FALSE(handOver.contains("ResetSession"));
    EXPECT_FALSE(handOver.filter("OpenResultsFile").size());
    EXPECT_FALSE(handOver.contains("ShowPage 0"));
}

TEST_F(StartupExit, CommandLineFileOpensBeforeTheTip)
{
    auto startup = Start(QStringLiteral("  /data/last run.bnt "));
    const QStringList handOver = HandOver(*startup);
    // The window is enabled only while the file opens. Page 0 follows the file, and the tip still
    // comes after both.
    const QStringList opening
        = { "ResetSession", "Enable", "OpenResultsFile /data/last run.bnt", "Disable", "ShowPage 0" };
    EXPECT_EQ(handOver, HandOverHead + opening + QStringList { "RunCommand -1 0 85" } + HandOverTail);
}

TEST_F(StartupExit, ShowTipsOffShowsNoTip)
{
    // With tips stored off, the hand-over goes straight from head to tail.
    Stored({ { "ShowTips", "False" } });
    auto startup = Start();
    EXPECT_FALSE(window.applied.showTips);
    EXPECT_EQ(HandOver(*startup), HandOverHead + HandOverTail);
}

TEST_F(StartupExit, UnknownProcessorIsAskedAboutUntilMailed)
{
    state.texts.SetLanguageText(core::CpuUnknownText, QStringLiteral("Unknown processor"));
    // The language is applied by the window; keep the text through the load.
    auto startup = Start();
    // Set after the load and before the hand-over, which is where the unknown-processor question
    // is asked.
    state.ownSystem.cpuName = QStringLiteral("Unknown processor");
    EXPECT_TRUE(HandOver(*startup).contains("ShowUnknownCpuDialog"));
}

// A stored value outside the range the program works in keeps the field's value
// from before the load, or its default.
struct RangeCase {
    // The registry value's name.
    const char* name;
    const char* value;
    QString stored;
    // Seeds the settings before the load; an empty function leaves the defaults.
    std::function<void(core::Settings&)> before;
    // Runs on both the window's applied settings and the program state, so both have to keep the
    // old value.
    std::function<void(const core::Settings&)> check;
};

class OutOfRange : public StartupExit, public ::testing::WithParamInterface<RangeCase> { };

TEST_P(OutOfRange, LeavesTheFieldAsItWas)
{
    const RangeCase& c = GetParam();
    Stored({ { QString::fromLatin1(c.value), c.stored } });
    if (c.before)
        c.before(state.settings);
    // Only the store's load runs here, with no start-up around it.
    store.LoadSettings();
    c.check(window.applied);
    c.check(state.settings);
}

// The cases, traced: OurSiteCounter 7 lies past the last of the four mirrors and gives the default
// 0; -2 keeps a current 2; MaxScoreLines 3 gives "50" and 0 keeps "20"; MaxChatLines 5 gives "100"
// while 75 is taken; Compression 4 and MaxGraphUsers 16 lie past their lists and keep 1 and 9.
INSTANTIATE_TEST_SUITE_P(Settings, OutOfRange,
    ::testing::Values(RangeCase { "SiteIndexAboveLastMirror", "OurSiteCounter", "7", {},
                          [](const core::Settings& s) { EXPECT_EQ(s.ourSiteCounter, 0); } },
        RangeCase { "SiteIndexNegativeKeepsCurrent", "OurSiteCounter", "-2",
            [](core::Settings& s) { s.ourSiteCounter = 2; },
            [](const core::Settings& s) { EXPECT_EQ(s.ourSiteCounter, 2); } },
        RangeCase { "ScoreRowsBelowMinimum", "MaxScoreLines", "3", {},
            [](const core::Settings& s) { EXPECT_EQ(s.maxScoreLines, QStringLiteral("50")); } },
        RangeCase { "ScoreRowsBelowMinimumKeepsCurrent", "MaxScoreLines", "0",
            [](core::Settings& s) { s.maxScoreLines = QStringLiteral("20"); },
            [](const core::Settings& s) { EXPECT_EQ(s.maxScoreLines, QStringLiteral("20")); } },
        RangeCase { "ChatLinesBelowMinimum", "MaxChatLines", "5", {},
            [](const core::Settings& s) { EXPECT_EQ(s.maxChatLines, QStringLiteral("100")); } },
        RangeCase { "ChatLinesInRangeReachTheControl", "MaxChatLines", "75", {},
            [](const core::Settings& s) { EXPECT_EQ(s.maxChatLines, QStringLiteral("75")); } },
        RangeCase { "ListIndexPastLastEntry", "Compression", "4",
            [](core::Settings& s) { s.compression = 1; },
            [](const core::Settings& s) { EXPECT_EQ(s.compression, 1); } },
        RangeCase { "UsersPerChartPastLastEntry", "MaxGraphUsers", "16",
            [](core::Settings& s) { s.maxGraphUsers = 9; },
            [](const core::Settings& s) { EXPECT_EQ(s.maxGraphUsers, 9); } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupExit, ASettingsFileThatCannotBeWrittenIsToldOnce)
{
    // The settings file's place is taken by a folder: no write can reach it.
    const QString blocked = folder.filePath(QStringLiteral("blocked/registry.ini"));
    // A folder created at the file's path makes every write to it fail.
    ASSERT_TRUE(QDir().mkpath(blocked));
    core::Registry unwritable(blocked);
    SettingsStore unsaved(state, unwritable, window, cpu, FixedMemory);
    core::CreateSettingsKey(unwritable, core::SettingsKey);
    // One check and two saves on the failing file still give one notice.
    unsaved.CheckSettingsWritten();
    unsaved.SaveSettings();
    unsaved.SaveSettings();
    EXPECT_EQ(steps.count(QStringLiteral("ShowSettingsUnsaved")), 1);

    // A file that can be written is never mentioned.
    steps.clear();
    // The normal start, with a writable registry, runs through load, hand-over and save without
    // raising the notice.
    auto startup = Start();
    HandOver(*startup);
    store.SaveSettings();
    EXPECT_FALSE(steps.contains(QStringLiteral("ShowSettingsUnsaved")));
}

TEST_F(StartupExit, SavedSettingsComeBackAtTheNextStart)
{
    auto startup = Start();
    HandOver(*startup);
    state.network.SiteIndex = 3;
    state.core.lastSavePath = QStringLiteral("/home/tester/results/");
    // The shutdown saves, so these changed values should reach the registry.
    exit.ShutdownProgram();

    // A second program on the same registry file, with its own state, window and store, stands for
    // the next start.
    BrontalState next;
    QStringList nextSteps;
    RecordingStartupWindow nextWindow(nextSteps);
    SettingsStore nextStore(next, registry, nextWindow, cpu, FixedMemory);
    // The tables get their full reset before the load, as they would at a start.
    core::ResetSharedTables(next.tables, core::FullReset);
    nextStore.LoadSettings();
    EXPECT_EQ(next.network.SiteIndex, 3);
    EXPECT_EQ(next.core.lastSavePath, QStringLiteral("/home/tester/results/"));
    // The user table's cell comes back as the first program left it.
    EXPECT_EQ(next.tables.userTable.Cell(1, 0), state.tables.userTable.Cell(1, 0));
}

TEST(HelpProgramPath, ComesFromTheMachineDefaultsOfTheInstallation)
{
    QTemporaryDir folder;
    const QString stage = QStringLiteral(BRONTAL_STAGE_DIR);
    // The machine-wide defaults file is taken from the staged install's share folder, next to the
    // user's file.
    core::Registry registry(folder.filePath(QStringLiteral("registry.ini")),
        core::Registry::MachineFileIn(stage + QStringLiteral("/share")));
    core::Settings settings;
    core::LoadSettingsValues(registry, settings);
    EXPECT_EQ(settings.helpProgramPath, stage + QStringLiteral("/bin/quorva"));
}

// The files mapped into this process: the libraries loaded so far among them.
QByteArray MappedFiles()
{
    // /proc/self/maps lists every file mapped into this process; an empty array comes back if it
    // cannot be opened.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Answers no file dialog: the start-up asks for none.
class NoFiles : public FileChooser {
public:
    // Returns an empty path for every request.
    QString Choose(int, const QString&, const QString&, const QString&) override { return QString(); }
};

// The real program started as main() starts it, with the staged data and a settings
// folder of its own, seen on the window itself: what a first run's load leaves and
// what the hand-over adds.
TEST(RealStartup, AFirstRunOpensOnTheWelcomePageWithItsDefaultsAndTheTip)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME and the XDG folders point into the temporary folder, so the program's settings and data
    // start empty.
    ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    ScopedEnv config("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    ScopedEnv data("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // A copy killed during the disk tests left its scratch files beside one of the user's.
    const QString scratch = home.filePath(QStringLiteral("data/brontal/scratch/"));
    // Two scratch files that the program names and one user file with the same ending; only the
    // first two should go.
    const QStringList left { QStringLiteral("bntdata0.bnttemp"), QStringLiteral("bntdata4.bnttemp"),
        QStringLiteral("keep.bnttemp") };
    ASSERT_TRUE(QDir().mkpath(scratch));
    for (const QString& name : left)
        ASSERT_TRUE(QFile(scratch + name).open(QIODevice::WriteOnly));
    // An argument list holding only the program's name means there is no results file to open.
    BrontalProgram program({ QStringLiteral("brontal") });
    Manager::Services services;
    services.registry = &program.Registry();
    services.session = &program.Session();
    // The window is built on the program's own state and registry and gets the network before
    // Start; the exit sequence and command sink are attached after the load.
    Manager window(program.State(), services);
    window.SetNetwork(&program.Network());
    program.Start(window);
    window.SetExitSequence(&program.Exit());
    NoFiles chooser;
    ProgramCommands commands(window, chooser, &program.Exit());
    window.SetCommandSink(&commands);
    BrontalState& state = program.State();

    // With a null new action, sigaction only reads the handler currently set for SIGXFSZ.
    struct sigaction fileSize {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &fileSize), 0);
    EXPECT_EQ(fileSize.sa_handler, SIG_IGN) << "a write past the file-size limit fails instead of ending the program";
    EXPECT_FALSE(window.isVisible()) << "the window waits for the hand-over";
    // Page 5 is where the load leaves the window, the last of LoadSteps.
    EXPECT_EQ(state.window.CurrentPage, 5);
    EXPECT_TRUE(window.OptionBox[0]->Value()) << "the tip at start, a first run's default";
    // The first run's defaults: 100 chat lines, 50 score lines and the default server port.
    EXPECT_EQ(window.WriteBox[22]->Text(), QStringLiteral("100"));
    EXPECT_EQ(window.WriteBox[23]->Text(), QStringLiteral("50"));
    EXPECT_EQ(window.WriteBox[2]->Text(), core::DefaultServerPort);
    EXPECT_FALSE(state.CurrentThemeName.isEmpty());
    QStringList menus;
    for (controls::MenuButton* menu : window.MenuButton)
        menus << menu->MuBLabel.Caption();
    // Only titles holding a non-blank character pass the filter, so equal counts mean that no menu
    // title is blank.
    EXPECT_EQ(menus.filter(QRegularExpression(QStringLiteral("\\S"))).size(), menus.size())
        << "every menu title from the language: " << menus.join('|').toStdString();
    EXPECT_EQ(state.tables.scoreTable.Rows(), 50);

    // A first start opens no socket and loads no page, so the network module and
    // Qt Network stay where they are (this test program links no Qt Network).
    EXPECT_FALSE(MappedFiles().contains(platform::netmodule::BackendModuleName));
    // The test program links no Qt Network, so finding the library mapped would mean that the
    // start loaded it.
    EXPECT_FALSE(MappedFiles().contains("libQt6Network"));

    // The modules the program loads when first needed are found beside it.
    QString why;
    // Each Backend call returns null on failure and puts the reason in why, which the message then
    // prints.
    EXPECT_NE(platform::printing::Backend(&why), nullptr) << why.toStdString();
    EXPECT_NE(platform::media::Backend(&why), nullptr) << why.toStdString();

    // Calls the splash timer's handler directly, which performs the hand-over.
    program.StartupSequence().OnTimerTimer(0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(QFile::exists(scratch + left[0])) << "what a killed copy left goes at start-up";
    EXPECT_FALSE(QFile::exists(scratch + left[1]));
    EXPECT_TRUE(QFile::exists(scratch + left[2])) << "the user's own file stays";
    EXPECT_FALSE(window.ControllerBox[TipFrame]->isHidden()) << "the tip of the day";
    EXPECT_FALSE(state.core.startingUp);
    // Lets posted work from the hand-over run before the module check is repeated.
    QCoreApplication::processEvents();
    EXPECT_FALSE(MappedFiles().contains(platform::netmodule::BackendModuleName)) << "nor does the hand-over";
    // The network module is still found when asked for, so its absence above is not a failure to
    // find it.
    EXPECT_NE(platform::netmodule::Backend(&why), nullptr) << why.toStdString();
}

TEST(BrontalExecutable, WithoutADisplaySaysSoInOneLineAndFails)
{
    // The staged executable, as the install would lay it out.
    const QString program = QStringLiteral(BRONTAL_STAGE_DIR "/bin/brontal");
    ASSERT_TRUE(QFileInfo::exists(program)) << "brontal is not built";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the three variables leaves Qt no display to open.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    // Waits up to 60 seconds for the program to give up.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_NE(process.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    // A single newline in the error output means one line.
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("display"))) << said.toStdString();
}

// ExitProgram at the end: nothing, a file that fails the check, a file that passes,
// one that passes and cannot be started.
struct UpdateCase {
    const char* name;
    // The file left to run at exit; empty means there is none.
    QString exitProgram;
    // What the recording network answers to the update check.
    bool verified;
    // Whether the check should be asked at all.
    bool asked;
    // Whether the start function should be called.
    bool started;
    // What the start function returns; false makes the start fail.
    bool startWorks = true;
};

class ExitUpdate : public StartupExit, public ::testing::WithParamInterface<UpdateCase> { };

TEST_P(ExitUpdate, StartsOnlyAVerifiedUpdate)
{
    const UpdateCase& c = GetParam();
    state.network.ExitProgram = c.exitProgram;
    network.acceptUpdate = c.verified;
    state.core.programFolder = QStringLiteral("/opt/brontal/share/brontal/");
    startWorks = c.startWorks;
    exit.ShutdownProgram();
    // The update check is asked only when an update file is named.
    EXPECT_EQ(steps.filter("VerifyDownloadedUpdate").size(), c.asked ? 1 : 0);
    EXPECT_EQ(started.size(), c.started ? 1 : 0);
    if (c.started) {
        EXPECT_EQ(started.front(), c.exitProgram);
        // The installer learns which installation to update, as after the download.
        EXPECT_EQ(startArguments.front(), QStringList { state.core.programFolder });
    }
    // UpdateDidNotStart is said only when a start was tried and failed.
    EXPECT_EQ(steps.contains("UpdateDidNotStart"), c.started && !c.startWorks);
    // The program ends with 0 in every case, even when the update did not start.
    EXPECT_EQ(endCode, 0);
}

// The cases: no file, so nothing is asked or started; a file that fails the check is never
// started; a verified file is started; a verified file whose start fails is reported.
INSTANTIATE_TEST_SUITE_P(Updates, ExitUpdate,
    ::testing::Values(UpdateCase { "None", QString(), true, false, false },
        UpdateCase { "Unverified", QStringLiteral("/data/updates/update.bin"), false, true, false },
        UpdateCase { "Verified", QStringLiteral("/data/updates/update.bin"), true, true, true },
        UpdateCase { "VerifiedButNotStarted", QStringLiteral("/data/updates/update.bin"), true, true, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupExit, ShutdownHidesSavesDestroysThenEnds)
{
    // Without the key, the shutdown's save would have nowhere to write.
    core::CreateSettingsKey(registry, core::SettingsKey); // as the start-up leaves it
    exit.ShutdownProgram();
    // The shutdown's window and network steps, exactly and in this order.
    EXPECT_EQ(steps, QStringList({ "UnlistServer", "HideWindows", "DestroyWindows" }));
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, "FirstTimeRun"), QStringLiteral("0"));
    EXPECT_EQ(endCode, 0);
    // Ending twice does nothing more.
    endCode = -1;
    // A second shutdown neither ends the program again nor records anything more.
    exit.ShutdownProgram();
    EXPECT_EQ(endCode, -1);
}

// A settings file too large to read is said in the main window, once the
// language is there, like settings that cannot be written.
TEST(SettingsFileTooLarge, IsToldAtStartInTheMainWindow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("registry.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the limit, filled with ';'.
    file.write(QByteArray(platform::registry::MaxUserFileSize + 1, ';'));
    file.close();
    core::Registry registry(path);
    // The registry marks the file as too large as soon as it is opened.
    ASSERT_TRUE(registry.UserFileTooLarge());
    QStringList steps;
    BrontalState state;
    RecordingStartupWindow window(steps);
    FixedCpu cpu;
    SettingsStore store(state, registry, window, cpu, FixedMemory);
    // Two checks give one notice.
    store.CheckSettingsWritten();
    store.CheckSettingsWritten();
    EXPECT_EQ(steps.count(QStringLiteral("ShowSettingsUnsaved")), 1);
}

// What the start says of a damaged or too large settings file comes in a message
// titled as every other message of the window: it is said once the about box has
// given the window its title, not before with none.
struct SettingsNoticeCase {
    const char* name;
    QByteArray file;
    const char* notice;
};

class SettingsNoticeAtStart : public ::testing::TestWithParam<SettingsNoticeCase> { };

// The whole load runs so that the notice's place among the steps can be checked.
TEST_P(SettingsNoticeAtStart, ComesOnceTheWindowHasItsTitle)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("registry.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    file.close();
    core::Registry registry(path);
    QStringList steps;
    BrontalState state;
    RecordingStartupWindow window(steps);
    RecordingNetwork network(steps, state.network);
    FixedCpu cpu;
    SettingsStore store(state, registry, window, cpu, FixedMemory);
    Startup startup(state, cpu, std::make_unique<platform::forms::ManualTimer>());
    core::ScreenFacts screen;
    screen.widthPixels = 1024;
    screen.heightPixels = 768;
    startup.SetScreenFacts(screen);
    startup.Run(window, network, store);
    const QString notice = QString::fromLatin1(GetParam().notice);
    // Exactly one notice per start.
    ASSERT_EQ(steps.count(notice), 1);
    // The notice must come after ShowAboutInfo, which gives the window its title.
    EXPECT_GT(steps.indexOf(notice), steps.indexOf(QStringLiteral("ShowAboutInfo")));
}

// A broken section line with garbage gives the damaged notice; a file one byte too large gives the
// same notice as a file that cannot be written.
INSTANTIATE_TEST_SUITE_P(StartupExit, SettingsNoticeAtStart,
    ::testing::Values(
        SettingsNoticeCase { "Damaged", "[SOFTWARE\n\x01\x02 garbage\n[broken\n", "ShowSettingsDamaged" },
        SettingsNoticeCase {
            "TooLarge", QByteArray(platform::registry::MaxUserFileSize + 1, ';'), "ShowSettingsUnsaved" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupExit, WhatTheRunLeftInTheTemporaryFolderGoesBeforeTheEnd)
{
    int endAtCleanup = 0;
    // The clean-up copies endCode at the moment it runs, so -1 shows that the end callback had not
    // run yet.
    exit.SetBeforeEnd([&] { endAtCleanup = endCode; });
    exit.ShutdownProgram();
    EXPECT_EQ(endAtCleanup, -1) << "the clean-up runs before the process ends";
    EXPECT_EQ(endCode, 0);
}

TEST_F(StartupExit, ExitButtonEnds)
{
    // The exit button ends the program without the exit dialog.
    exit.ExitButton();
    EXPECT_TRUE(steps.contains("DestroyWindows"));
    EXPECT_EQ(endCode, 0);
}

TEST_F(StartupExit, SaveAndExitSavesTheResultsFirst)
{
    // The save check reports that the results were saved.
    exit.SetDocumentSaveCheck([] { return true; });
    exit.SaveAndExitButton();
    ASSERT_FALSE(steps.isEmpty());
    // The save command comes first, before any shutdown step.
    EXPECT_EQ(steps.front(), QStringLiteral("RunCommand -1 0 14"));
    EXPECT_TRUE(steps.contains("DestroyWindows"));
    EXPECT_EQ(endCode, 0);
}

TEST_F(StartupExit, SaveAndExitStaysWhenTheSaveDidNotHappen)
{
    // A cancelled or failed save, and a program that cannot tell.
    for (const bool known : { true, false }) {
        SCOPED_TRACE(known ? "save failed" : "no save check");
        steps.clear();
        // A check that returns false and no check at all both count as a save that did not happen.
        exit.SetDocumentSaveCheck(known ? std::function<bool()>([] { return false; }) : std::function<bool()>());
        exit.SaveAndExitButton();
        // Only the save command is recorded; no shutdown step follows.
        EXPECT_EQ(steps, QStringList { "RunCommand -1 0 14" });
        EXPECT_EQ(endCode, -1);
        EXPECT_FALSE(exit.ShuttingDown());
    }
}

TEST_F(StartupExit, ExitCommandSavesAndAsksWithoutEnding)
{
    core::CreateSettingsKey(registry, core::SettingsKey);
    // The exit command saves the settings, as FirstTimeRun "0" shows, then only asks.
    exit.ExitCommand();
    EXPECT_EQ(steps, QStringList { "ShowExitDialog" });
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, "FirstTimeRun"), QStringLiteral("0"));
    EXPECT_EQ(endCode, -1);
}

// A window whose close request goes where the main window's does.
class ClosingWindow : public QWidget {
public:
    // Holds a reference, so the exit sequence has to outlive the window.
    explicit ClosingWindow(ExitSequence& exit)
        : exit(exit)
    {
    }

protected:
    // HandleCloseRequest decides whether the event is accepted or ignored.
    void closeEvent(QCloseEvent* event) override { exit.HandleCloseRequest(*event); }

private:
    ExitSequence& exit;
};

TEST_F(StartupExit, CloseRequestAsksAndKeepsTheWindow)
{
    ClosingWindow main(exit);
    main.show();
    // close() returns false because the request was ignored, so the window stays.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(steps, QStringList { "ShowExitDialog" });
    EXPECT_EQ(endCode, -1);

    // While the program ends, a close passes through without asking again.
    exit.ShutdownProgram();
    steps.clear();
    // During the shutdown the close is accepted and nothing is recorded.
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(steps.isEmpty());
}

} // namespace
