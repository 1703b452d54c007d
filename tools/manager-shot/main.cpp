// manager-shot: the main window as the program shows it after start-up, drawn
// into PNG files for reviewers. The captions that the language applier will give
// the window are set here from the English language file.
//
//   manager-shot [--theme NAME] [--pages LIST] [--menus LIST] [--screen] [--live-session]
//                <output folder> [staged tree]
//
// Writes manager.png (page 0 as the program starts), page-P.png for each page of
// LIST (comma separated, 0 to 5; all six by default), frame-N.png for each dialog
// frame shown over page 0, and one picture per open menu of the menus LIST: an
// entry M (-1 the window menu, 0-7 the menu bar) opens that menu (menu-M.png,
// menu-window.png for -1); an entry M:ID opens menu M and then runs command ID as
// its item would (RunCommand with the item's slot, source 0), and pictures the
// submenu that command opens (menu-M-ID.png); a command that opens nothing is
// reported and skipped. By default every top-level menu and every submenu item of
// them. Then the pictures a new user meets first: explorer-start.png (the
// explorer bar once the start-up has handed the window over), unknown-processor.png, message-raised.png
// and message-report.png (two message boxes of several lines), about.png (the
// About dialog), run-cancelled.png (the run dialog after a cancelled run) and
// platform-after-new.png (the platform page after New, with
// this machine's row). Under the offscreen platform (the default) the window is drawn into the
// pictures; with --screen the pictures are taken from the display instead, so a
// window manager's frame and the real X drawing are in them.
//
// With --site URL the window goes online against that site (the stand-in of
// tools/site-standin) and adds online-page-4-start.png (page 4 with the local
// start page), online-page-4.png (page 4 with the site's start
// page), online-directory.png (the server directory with the maker's list and
// the first server's picture), online-update.png (the offer of a newer version)
// and online-wait.png (page 4 waiting for a page that never comes, with its Cancel).
// With --live-session the window instead takes part in a live session of real
// peers on loopback and only the session's pictures are written (live_session.h).
#include "appearance/language_files.h"
#include "appearance/themes.h"
#include "core/shared_tables.h"
#include "core/system_facts.h"
#include "core/text_helpers.h"
#include "mainwindow/about_info.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/engine.h"
#include "mainwindow/manager.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/menus.h"
#include "core/registry_access.h"
#include "mainwindow/network_services.h"
#include "mainwindow/online_services.h"
#include "mainwindow/program_commands.h"
#include "mainwindow/result_views.h"
#include "mainwindow/settings_store.h"
#include "platform/cpuid/cpuid.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/webview/web_view.h"
#include "mainwindow/window_session.h"
#include "live_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <vector>

namespace {

// A menu to picture: top-level menu `menu`, and the submenu that command
// `command` opens from it (0: none).
struct MenuShot {
    int menu = 0;
    int command = 0;
};

std::vector<MenuShot> AllMenus()
{
    std::vector<MenuShot> shots;
    for (int menu = mainwindow::WindowMenu; menu <= mainwindow::LastTopMenu; ++menu) {
        shots.push_back({ menu, 0 });
        for (const mainwindow::TopMenuRow& row : mainwindow::TopMenuRows(menu))
            if (row.submenu)
                shots.push_back({ menu, row.command });
    }
    return shots;
}

bool ParseMenus(const QString& list, std::vector<MenuShot>& shots)
{
    shots.clear();
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList fields = part.trimmed().split(QLatin1Char(':'));
        bool menuOk = false;
        bool commandOk = true;
        MenuShot shot;
        shot.menu = fields[0].toInt(&menuOk);
        if (fields.size() == 2)
            shot.command = fields[1].toInt(&commandOk);
        if (!menuOk || !commandOk || fields.size() > 2 || shot.menu < mainwindow::WindowMenu
            || shot.menu > mainwindow::LastTopMenu || shot.command < 0 || shot.command > 200)
            return false;
        shots.push_back(shot);
    }
    return !shots.empty();
}

QString MenuPictureName(const MenuShot& shot)
{
    QString name = shot.menu == mainwindow::WindowMenu ? QStringLiteral("menu-window")
                                                       : QStringLiteral("menu-%1").arg(shot.menu);
    if (shot.command > 0)
        name += QStringLiteral("-%1").arg(shot.command);
    return name + QStringLiteral(".png");
}

struct Options {
    QString theme;
    std::vector<int> pages { 0, 1, 2, 3, 4, 5 };
    std::vector<MenuShot> menus = AllMenus();
    bool screen = false;
    QString site;
    bool session = false;
    QSize size { 1280, 800 };
    QString output;
    QString stage = QStringLiteral(BRONTAL_STAGE_DIR);
};

// Page 4's engine loads on its own: the picture waits for the page and its first frame.
void WaitForPage(mainwindow::Manager& manager)
{
    QElapsedTimer waited;
    waited.start();
    while (manager.WeBrowser && manager.WeBrowser->Busy() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    while (waited.elapsed() < 30000 && manager.WeBrowser && manager.WeBrowser->EngineWidget()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (waited.elapsed() > 500)
            break;
    }
}

bool ParsePages(const QString& list, std::vector<int>& pages)
{
    pages.clear();
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int page = part.trimmed().toInt(&ok);
        if (!ok || page < 0 || page > 5)
            return false;
        pages.push_back(page);
    }
    return !pages.empty();
}

bool ParseOptions(const QStringList& args, Options& options)
{
    QStringList rest;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--theme") && i + 1 < args.size())
            options.theme = args[++i];
        else if (arg == QLatin1String("--pages") && i + 1 < args.size()) {
            if (!ParsePages(args[++i], options.pages))
                return false;
        } else if (arg == QLatin1String("--menus") && i + 1 < args.size()) {
            if (!ParseMenus(args[++i], options.menus))
                return false;
        } else if (arg == QLatin1String("--site") && i + 1 < args.size())
            options.site = args[++i];
        else if (arg == QLatin1String("--screen"))
            options.screen = true;
        else if (arg == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() != 2 || wh[0].toInt() < 200 || wh[1].toInt() < 200)
                return false;
            options.size = QSize(wh[0].toInt(), wh[1].toInt());
        }
        else if (arg == QLatin1String("--live-session"))
            options.session = true;
        else if (arg.startsWith(QLatin1String("--")))
            return false;
        else
            rest << arg;
    }
    if (rest.isEmpty() || rest.size() > 2)
        return false;
    options.output = rest[0];
    if (rest.size() > 1)
        options.stage = rest[1];
    return true;
}

// A run whose clock moves a quarter second at every yield, so the countdown and
// the runs pass at once; the window stays alive in between.
class QuickRunEnvironment : public bench::RunEnvironment {
public:
    double Clock() override { return clock; }
    void Yield() override
    {
        clock += 0.25;
        QApplication::processEvents();
    }
    double clock = 36000;
};

// Bodies that measure 50 a run; pressing cancel during a chosen test's third run.
class CancellingBodies : public bench::TestBodyRunner {
public:
    CancellingBodies(bench::RunValues& run, mainwindow::Manager& window, int cancelTest)
        : run(run)
        , window(window)
        , cancelTest(cancelTest)
    {
    }
    void ResetBenchmarkBuffers() override { }
    bool PrepareBenchmarkRun() override { return true; }
    bool RunTimedBody() override
    {
        run.RunCounts[size_t(run.CurrentRun)] = 50;
        if (run.CurrentTest == cancelTest && run.CurrentRun == 2)
            window.DialogButton(mainwindow::RunCancelButton);
        return true;
    }
    void FinishTest() override { }

private:
    bench::RunValues& run;
    mainwindow::Manager& window;
    int cancelTest;
};

class NoMachine : public bench::ResultRowServices {
public:
    bench::MemoryFacts ReadMemoryStatus() override { return { 40, int64_t(16384) * 1048576 }; }
    int WindowCount(bool visibleOnly) override { return visibleOnly ? 3 : 7; }
    QString VolumeLabel(const QString&) override { return QString(); }
    void ShowMediaWindow(int) override { }
};

// Lets queued paints and window-system traffic run for a while.
void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    Options options;
    if (!ParseOptions(QApplication::arguments(), options)) {
        err << "usage: manager-shot [--theme NAME] [--size WxH] [--pages 0,1,...,5] [--menus M,M:ID,...] "
               "[--screen] [--live-session] <output folder> [staged tree]\n";
        return 2;
    }
    if (!QDir().mkpath(options.output)) {
        err << "could not create " << options.output << "\n";
        return 1;
    }

    mainwindow::BrontalState state;
    state.core.pixelTwips = core::ComputePixelTwips(15.0);
    state.core.screenExtent = { (1920 + 8) * 15, 1080 * 15 };
    platform::webview::SetBackendModulePath(options.stage + QStringLiteral("/lib/brontal/")
        + QLatin1String(platform::webview::BackendModuleName));
    state.core.programFolder = options.stage + QStringLiteral("/share/brontal/");
    state.core.systemFolder = options.stage + QStringLiteral("/share/");
    core::ResetSharedTables(state.tables, core::FullReset);
    state.tables.scoreTable.Reset(24, 6, 3);
    state.window.WindowTitle = QStringLiteral("Brontal");
    state.core.loginName = core::ProperCase(core::GetLoginName());
    QApplication::setWindowIcon(
        QIcon(options.stage + QStringLiteral("/share/icons/hicolor/48x48/apps/brontal.png")));
    if (!options.theme.isEmpty())
        state.CurrentThemeName = options.theme + QLatin1Char('/');

    // A live session's window: its own user and identity, its addresses on loopback.
    std::unique_ptr<mainwindow::WindowSession> session;
    mainwindow::Manager::Services services;
    if (options.session) {
        core::ResetSharedTables(state.tables, core::FullReset);
        state.tables.scoreTable.Reset(24, 6, 3);
        state.core.loginName = QStringLiteral("Shot");
        state.settings.maxChatLines = QStringLiteral("100");
        state.tables.userTable.Cell(0, 0) = QStringLiteral("Shot");
        const QStringList machine { QStringLiteral("Shot"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
            QStringLiteral("Example processor with MMX"), QStringLiteral("2400MHz"), QStringLiteral("16384MB"),
            QStringLiteral("The one by the window") };
        for (int field = 0; field < int(machine.size()); ++field)
            state.tables.hardwareTable.Cell(field, 0) = machine[field];
        core::SystemRandomSource random;
        core::EnsurePeerId(state.tables, random);
    }
    // The session and its offline network as the program has them, on loopback.
    mainwindow::SessionPlaces places;
    places.addresses = mainwindow::FixedLanAddress(QStringLiteral("127.0.0.1"));
    places.listenAddress = QStringLiteral("127.0.0.1");
    const quint16 livePort = options.session ? managershot::LiveSessionPort() : 0;
    if (livePort != 0)
        places.scanPort = livePort;
    session = std::make_unique<mainwindow::WindowSession>(state, std::move(places));
    services.session = session.get();
    mainwindow::OfflineNetworkServices network(state.network);
    network.SetSession(session.get());
    services.network = &network;
    mainwindow::Manager manager(state, services);
    // A store of settings of its own, as the program has: New fills the platform page
    // from it. A live session keeps the machine described above.
    QTemporaryDir settingsFolder;
    core::Registry registry(settingsFolder.filePath(QStringLiteral("registry.ini")));
    platform::cpuid::SystemCpu cpu;
    mainwindow::SettingsStore store(state, registry, manager, cpu, &platform::sysinfo::ReadMemoryStatus);
    if (!options.session)
        manager.SetSettingsStore(&store);
    // The commands fill the submenus; no file dialog is ever wanted here.
    struct NoFiles : mainwindow::FileChooser {
        QString Choose(int, const QString&, const QString&, const QString&) override { return {}; }
    } noFiles;
    mainwindow::ProgramCommands commands(manager, noFiles);
    manager.SetCommandSink(&commands);
    manager.ApplyTheme();
    if (manager.ThemeFolder().isEmpty())
        err << "no usable theme below " << appearance::ThemeRoot(state.core.systemFolder) << "\n";
    if (!options.theme.isEmpty()
        && !manager.ThemeFolder().endsWith(QLatin1Char('/') + options.theme + QLatin1Char('/'))) {
        err << "no theme named " << options.theme << " below "
            << appearance::ThemeRoot(state.core.systemFolder) << "\n";
        return 1;
    }

    manager.LoadAndApplyLanguage();
    manager.ShowAboutInfo();
    manager.OptionBox[14]->SetValue(true);

    // The window as large as asked, and never larger than the screen it is taken from.
    QSize size = options.size;
    if (options.screen)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
    manager.resize(size);
    manager.show();
    manager.ShowPage(0);
    manager.Form_Resize_Now();
    manager.Check_Explorer_Frames();

    const int settleMs = options.screen ? 300 : 0;
    auto take = [&](const QString& name) {
        Settle(settleMs);
        QApplication::processEvents();
        QPixmap picture;
        if (options.screen) {
            QScreen* screen = QGuiApplication::primaryScreen();
            if (screen)
                picture = screen->grabWindow(0);
        } else
            picture = manager.grab();
        const bool saved = !picture.isNull() && picture.save(options.output + QLatin1Char('/') + name, "PNG");
        if (!saved)
            err << "could not write " << options.output << "/" << name << "\n";
        return saved;
    };

    if (options.session) {
        const bool pictured = managershot::PictureLiveSession(manager, livePort, take);
        manager.ClosePopups();
        return pictured ? 0 : 1;
    }

    bool ok = take(QStringLiteral("manager.png"));
    for (int page : options.pages) {
        manager.ShowPage(page);
        WaitForPage(manager);
        ok = take(QStringLiteral("page-%1.png").arg(page)) && ok;
    }
    manager.ShowPage(0);
    for (int n = 0; n < 24; ++n) {
        if (n == 21 || n == 22)
            continue;
        manager.Frames().ShowFrame(n);
        ok = take(QStringLiteral("frame-%1.png").arg(n)) && ok;
        manager.Frames().HideFrame(n);
    }
    for (const MenuShot& shot : options.menus) {
        // Opened as a click opens it: a menu-bar title also keeps its highlight.
        if (shot.menu == mainwindow::WindowMenu) {
            manager.ClosePopups();
            manager.ShowMenu(shot.menu, mainwindow::TopMenuPlacement);
        } else
            manager.MenuSet().MenuButtonClicked(shot.menu);
        if (shot.command > 0) {
            int slot = 0;
            for (const mainwindow::TopMenuRow& row : mainwindow::TopMenuRows(shot.menu))
                if (row.command == shot.command)
                    slot = row.slot;
            manager.RunCommand(slot, 0, shot.command);
            if (!manager.MenuBox[1]->isVisible()) {
                err << "menu " << shot.menu << ": command " << shot.command << " opened no submenu\n";
                continue;
            }
        }
        ok = take(MenuPictureName(shot)) && ok;
    }
    manager.ClosePopups();

    // The explorer bar as the hand-over leaves it: the command states pushed while
    // the window is locked, then the lock taken off.
    manager.UpdateCommandStates();
    manager.SetMainWindowEnabled(false);
    manager.SetMainWindowEnabled(true);
    ok = take(QStringLiteral("explorer-start.png")) && ok;

    const auto& texts = state.texts;
    manager.Messages().ShowMessage(texts.LanguageText(162) + QStringLiteral(" 50."), state.window.WindowTitle, 1);
    ok = take(QStringLiteral("message-raised.png")) && ok;
    manager.Messages().ShowMessage(texts.LanguageText(161), texts.LanguageText(156) + QStringLiteral(" 102032"), 0);
    ok = take(QStringLiteral("message-report.png")) && ok;
    manager.DialogButton(mainwindow::MessageOkButton);

    // The question a start-up with a processor the list does not know asks.
    manager.ShowUnknownCpuDialog(QStringLiteral("GenuineExample Example(R) Core(TM) Processor 9000 @ 3.60GHz"));
    ok = take(QStringLiteral("unknown-processor.png")) && ok;
    manager.Frames().HideFrame(mainwindow::UnknownCpuFrame);

    manager.Frames().ShowFrame(19);
    ok = take(QStringLiteral("about.png")) && ok;
    manager.Frames().HideFrame(19);

    manager.Frames().ShowFrame(9);
    manager.DialogButton(31); // the run dialog with its details folded away
    ok = take(QStringLiteral("frame-9-folded.png")) && ok;
    manager.DialogButton(31);
    manager.Frames().HideFrame(9);

    // The run dialog after the user cancelled a run of the first six tests during
    // the third: what was stopped or never started says so.
    {
        QuickRunEnvironment environment;
        bench::NoRunSession runSession;
        NoMachine machine;
        bench::ScratchFiles scratchFiles;
        mainwindow::BrontalEngine engine(manager, environment, runSession, machine, scratchFiles);
        CancellingBodies bodies(state.run, manager, 2);
        engine.SetTestBodies(&bodies);
        manager.SetEngine(&engine);
        const bench::TestSelection selection = state.testSelection;
        state.testSelection = {};
        for (int t = 0; t < 6; ++t)
            state.testSelection[size_t(t)] = true;
        manager.Frames().ShowFrame(9);
        engine.RunBenchmarks(bench::NormalRunMode);
        ok = take(QStringLiteral("run-cancelled.png")) && ok;
        manager.Frames().HideFrame(9);
        manager.SetEngine(nullptr);
        state.testSelection = selection;
    }

    manager.RunCommand(-1, 0, 10); // New
    manager.ShowPage(3);
    ok = take(QStringLiteral("platform-after-new.png")) && ok;

    // Scores as a run leaves them: long key figures beside a column no test filled.
    {
        const QStringList users { QStringLiteral("Hana"), QStringLiteral("Arlo"), QStringLiteral("Bea") };
        core::TextTable3D& scores = state.tables.scoreTable;
        for (int test : { 0, 2 })
            for (int row = 0; row < 3; ++row) {
                const QStringList cells { users[row], QStringLiteral("%1 elements per second").arg(294000 - 7000 * row),
                    QStringLiteral("%1.00% (normal spread)").arg(84 - row), QStringLiteral("16384 MB"),
                    QStringLiteral("%1 (%2 in all)").arg(3 + row).arg(12 + row), QString() };
                for (int field = 0; field < cells.size(); ++field)
                    scores.Cell(test, field, row) = cells[field];
            }
        for (int test : { 0, 2 })
            mainwindow::ShowTestResults(manager, test);
        manager.ShowPage(1);
        ok = take(QStringLiteral("scores-sample.png")) && ok;
        manager.ShowPage(2);
        ok = take(QStringLiteral("charts-sample.png")) && ok;
        manager.ShowPage(0);
    }

    // A theme switch while the program runs: the menu bar and its QuickHelp switch
    // laid out for the new theme's fonts.
    {
        const QString before = state.CurrentThemeName;
        const appearance::FolderList& themes = manager.ThemeList();
        for (int i = 0; i < themes.Count(); ++i)
            if (themes.ChosenName(i) != before) {
                state.CurrentThemeName = themes.ChosenName(i);
                break;
            }
        manager.ApplyTheme();
        ok = take(QStringLiteral("theme-switched.png")) && ok;
        state.CurrentThemeName = before;
        manager.ApplyTheme();
    }

    if (!options.site.isEmpty()) {
        QTemporaryDir settingsFolder;
        core::Registry registry(settingsFolder.filePath(QStringLiteral("registry.ini")));
        core::CreateSettingsKey(registry, core::SettingsKey);
        for (int i = 0; i < 4; ++i)
            core::WriteSetting(registry, core::SettingsKey, QStringLiteral("SiteMirror%1").arg(i), options.site);
        state.core.versionText = QStringLiteral("1.0.0");
        mainwindow::OnlineNetworkServices online(manager, registry);
        manager.SetNetwork(&online);
        online.GoOnline(0);
        manager.ShowPage(4);
        // The local start page, as the start-up opens it.
        online.OpenWebPage(0, QString());
        WaitForPage(manager);
        ok = take(QStringLiteral("online-page-4-start.png")) && ok;
        online.OpenWebPage(-1, QString());
        WaitForPage(manager);
        ok = take(QStringLiteral("online-page-4.png")) && ok;

        manager.ShowPage(0);
        online.LoadServerList(1);
        manager.FrameList[6]->SetListIndex(0);
        online.ShowServerPicture();
        manager.Frames().ShowFrame(23);
        ok = take(QStringLiteral("online-directory.png")) && ok;
        manager.Frames().HideFrame(23);

        // The offer waits for an answer: picture it, then decline.
        bool offered = false;
        QTimer::singleShot(500, &manager, [&] {
            offered = manager.ControllerBox[13]->isVisible();
            ok = take(QStringLiteral("online-update.png")) && ok;
            manager.Messages().CancelWaits();
        });
        int requested = -1;
        online.RunOnlineUpdate(requested);
        if (!offered)
            err << "the site offered no newer version than " << state.core.versionText << "\n";
        manager.Frames().HideFrame(13);

        // A page that never comes: once the wait shows its Cancel, picture it and press it.
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        QTimer waitShot;
        QObject::connect(&waitShot, &QTimer::timeout, &manager, [&] {
            if (!manager.CommandButton[mainwindow::WebWaitCancelButton]->isVisible())
                return;
            waitShot.stop();
            ok = take(QStringLiteral("online-wait.png")) && ok;
            manager.DialogButton(mainwindow::WebWaitCancelButton);
        });
        waitShot.start(100);
        manager.ShowPage(4);
        // A download the window waits for (pages of the web page are never waited for).
        manager.WebTransfer().Get(QUrl(QStringLiteral("http://127.0.0.1:%1/results/latest.html").arg(silent.serverPort())));
        if (waitShot.isActive())
            err << "the wait for a download that never came showed no Cancel\n";
        manager.SetNetwork(nullptr);
    }
    if (!ok)
        return 1;
    err << "theme " << state.CurrentThemeName << ", language " << state.CurrentLanguageName << "\n";
    return 0;
}
