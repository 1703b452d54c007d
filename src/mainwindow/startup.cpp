// The start-up sequence and the hand-over.
#include "mainwindow/startup.h"

#include "appearance/picture_loader.h"
#include "core/do_events.h"
#include "core/file_helpers.h"
#include "core/key_value.h"
#include "core/registry_access.h"
#include "mainwindow/test_host_window.h"
#include "platform/media/media_backend.h"
#include "platform/netmodule/network_module.h"
#include "platform/printing/printing.h"
#include "platform/webview/engine_backend.h"
#include "platform/sysinfo/sysinfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace mainwindow {

namespace {

const QString BadWordFileName = QStringLiteral("bntbadlg.dat");
const QString SentCpuInfoName = QStringLiteral("SentCPUInfo");
// How long the start waits for the window system to show the splash.
constexpr qint64 SplashDrawWaitMs = 200;

} // namespace

QString CommandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' ')).trimmed();
}

QString SplashPicturePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("data/") + QStringLiteral("graphic") + QStringLiteral("0")
        + QStringLiteral(".dat");
}

QString BadWordFilePath(const core::CoreValues& values)
{
    const QString updated = values.userDataFolder + BadWordFileName;
    if (!values.userDataFolder.isEmpty() && core::FileHasData(updated))
        return updated;
    return values.programFolder + BadWordFileName;
}

Startup::Startup(BrontalState& state, platform::cpuid::CpuSource& cpu,
    std::unique_ptr<platform::forms::Timer> handOverTimer)
    : state(state)
    , cpu(cpu)
    , pendingTimer(std::move(handOverTimer))
    , screen(core::ReadScreenFacts())
{
}

Startup::~Startup()
{
    delete splash.data();
}

void Startup::ShowSplashFirst(NetworkServices& network)
{
    if (splash || handedOver)
        return;
    OnInitialize();
    core::InitAppGlobals(state.core, screen, {});
    // The media codecs, printing and the network are loaded from the installation when first needed.
    const QString modules = state.core.programFolder + QStringLiteral("../../lib/brontal/");
    const auto modulePath = [&modules](const char* fileName) {
        return QDir::cleanPath(modules + QLatin1String(fileName));
    };
    platform::media::SetBackendModulePath(modulePath(platform::media::BackendModuleName));
    platform::printing::SetBackendModulePath(modulePath(platform::printing::BackendModuleName));
    platform::netmodule::SetBackendModulePath(modulePath(platform::netmodule::BackendModuleName));
    platform::webview::SetBackendModulePath(modulePath(platform::webview::BackendModuleName));
    network.FindLocalAddresses();
    ShowSplash();
}

void Startup::Run(StartupWindow& window, NetworkServices& network, SettingsStore& settings)
{
    this->window = &window;
    this->network = &network;
    this->settings = &settings;
    ShowSplashFirst(network);
    OnLoad();
}

void Startup::OnInitialize()
{
    state.core.startingUp = true;
    core::DetectWindows(state.core);
    state.measurer = platform::text::TextMeasurer(core::TwipsPerPixelForDpi(screen.logicalDpiX));
    splash = new StartForm(state.measurer, std::move(pendingTimer));
    connect(&splash->Timer(), &platform::forms::Timer::Tick, this, [this] { OnTimerTimer(0); });
}

void Startup::OnLoad()
{
    // The frame the window system puts around the main window, now that it exists.
    state.core.frameMetrics = window->MeasureFrameWidth();
    core::ResetSharedTables(state.tables, core::FullReset, window->SocketCount());
    core::Registry& registry = settings->Registry();
    state.CurrentThemeName = core::ReadSetting(registry, core::SettingsKey, QStringLiteral("CurrentTheme"));
    state.CurrentLanguageName = core::ReadSetting(registry, core::SettingsKey, QStringLiteral("CurrentLang"));
    core::CreateSettingsKey(registry, core::SettingsKey);
    // The random sources draw from the system's generator, which needs no seed.
    window->ApplyTheme();
    window->LoadAndApplyLanguage();
    core::IdentifyCpu(state.ownSystem, cpu, state.core, state.texts.languageTexts);
    settings->LoadSettings();
    window->ShowAboutInfo();
    // Said now, the message waits in the main window until the window shows; the
    // about box has just given the window its title, which the message carries.
    settings->CheckSettingsWritten();
    window->SyncGraphOptions();
    window->FillDefaultTexts();
    window->CollectSettingsFromControls(state.settings);
    settings->DescribeOwnSystem();
    window->WriteBoxAction(18);
    network->ApplyProxySettings();
    for (int option = 1; option <= 4; ++option)
        window->OptionClicked(option);
    core::ResizeScoreTable(state.tables, 0, state.settings.maxScoreLines);
    window->UpdatePasswordButtons();
    window->UpdateRunButton();
    window->SetRunState(0);
    core::LoadBadWords(BadWordFilePath(state.core), state.tables.badWordList);
    network->NextSiteAddress();
    network->OpenWebPage(0, QString());
    splash->Timer().SetInterval(HandOverInterval);
    window->ShowPageFrames();
    window->UpdateCommandStates();
    window->CheckExplorerFrames();
    window->LayoutExplorer(0);
    window->ClosePopups();
    network->SendUserLists();
    window->ShowPage(EmptyPage);
}

void Startup::ShowSplash()
{
    // Read straight from the file: the picture is shown once and needs no place
    // in the shared picture cache after the splash has gone.
    splash->SetSplashPicture(appearance::LoadPictureFile(SplashPicturePath(state.core.programFolder)));
    splash->SetAddressLine(AddressLine(state.network));
    splash->SetVersionLine(QStringLiteral("Version ") + state.core.versionText);
    const double tpp = state.measurer.TwipsPerPixel();
    splash->PlaceAtCentre(screen.widthPixels * tpp, screen.heightPixels * tpp);
    splash->show();
    // The picture first, then the wait cursor over it: the cursor reads the
    // pointer theme's pictures, which would hold the splash back.
    const auto drawn = [this] { return splash->windowHandle() && splash->windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    core::DoEvents();
    while (!drawn() && waited.elapsed() < SplashDrawWaitMs) {
        QThread::msleep(1);
        core::DoEvents();
    }
    splash->setCursor(Qt::WaitCursor);
}

void Startup::OnTimerTimer(int)
{
    if (!splash || handedOver || !window)
        return;
    splash->Timer().SetInterval(0);
    window->SetMainWindowEnabled(false);
    window->ShowTaskBarWindow();
    window->ShowMainWindow();
    state.core.startingUp = false;
    window->ClearHighlights(0);
    splash->hide();
    network->GoOnline(1);
    network->ShowNetStatus();
    PromptUnknownCpu();
    window->RepaintMainWindow();
    core::DoEvents();
    // Once the window shows: deleting gigabytes can take the file system a moment.
    RemoveLeftScratchFiles(platform::drives::ListDrives(), state.core.userDataFolder);
    const QString resultsFile = commandLine.trimmed();
    if (!resultsFile.isEmpty()) {
        network->ResetSession();
        window->SetMainWindowEnabled(true);
        window->OpenResultsFile(resultsFile);
        window->SetMainWindowEnabled(false);
        window->ShowPage(0);
    }
    window->CollectSettingsFromControls(state.settings);
    if (state.settings.showTips)
        window->RunCommand(-1, 0, ShowTipCommand);
    window->ArmPointerWatcher(PointerWatchInterval);
    window->SetMainWindowEnabled(true);
    window->FocusAtHandOver();
    handedOver = true;
    // The timer that called us belongs to the splash: let the tick finish first.
    splash->deleteLater();
    splash = nullptr;
    // What the start-up built and dropped (the splash among it) goes back to the
    // system once the splash is gone.
    QTimer::singleShot(0, this, [] { platform::sysinfo::ReturnFreedMemory(); });
    emit HandOverDone();
}

void Startup::PromptUnknownCpu()
{
    const QString sent = core::ReadSetting(settings->Registry(), core::SettingsKey, SentCpuInfoName);
    if (!core::ShouldPromptUnknownCpu(state.ownSystem.cpuName, state.texts.languageTexts, sent))
        return;
    window->ShowUnknownCpuDialog(core::UnknownCpuDescription(cpu));
}

} // namespace mainwindow
