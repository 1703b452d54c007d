// The start-up sequence and the hand-over.
#include "mainwindow/startup.h"

#include "core/do_events.h"
#include "core/file_helpers.h"
#include "core/key_value.h"
#include "core/registry_access.h"
#include "platform/media/media_backend.h"

#include <QDir>
#include <QFile>

namespace mainwindow {

namespace {

const QString BadWordFileName = QStringLiteral("bntbadlg.dat");
const QString SentCpuInfoName = QStringLiteral("SentCPUInfo");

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

Startup::Startup(BrontalState& state, StartupWindow& window, NetworkServices& network,
    SettingsStore& settings, platform::cpuid::CpuSource& cpu,
    std::unique_ptr<platform::forms::Timer> handOverTimer)
    : state(state)
    , window(window)
    , network(network)
    , settings(settings)
    , cpu(cpu)
    , pendingTimer(std::move(handOverTimer))
    , screen(core::ReadScreenFacts())
{
}

Startup::~Startup()
{
    delete splash.data();
}

void Startup::Run()
{
    OnInitialize();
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
    core::InitAppGlobals(state.core, screen, [this] { return window.MeasureFrameWidth(); });
    // The media codecs are loaded from the installation when first needed.
    platform::media::SetBackendModulePath(QDir::cleanPath(state.core.programFolder +
        QStringLiteral("../../lib/brontal/") + QLatin1String(platform::media::BackendModuleName)));
    core::ResetSharedTables(state.tables, core::FullReset, window.SocketCount());
    network.FindLocalAddresses();
    core::Registry& registry = settings.Registry();
    state.CurrentThemeName = core::ReadSetting(registry, core::SettingsKey, QStringLiteral("CurrentTheme"));
    state.CurrentLanguageName = core::ReadSetting(registry, core::SettingsKey, QStringLiteral("CurrentLang"));
    ShowSplash();
    core::CreateSettingsKey(registry, core::SettingsKey);
    // The random sources draw from the system's generator, which needs no seed.
    window.ApplyTheme();
    window.LoadAndApplyLanguage();
    core::IdentifyCpu(state.ownSystem, cpu, state.core, state.texts.languageTexts);
    settings.LoadSettings();
    // Said now, the message waits in the main window until the window shows.
    settings.CheckSettingsWritten();
    window.ShowAboutInfo();
    window.SyncGraphOptions();
    window.FillDefaultTexts();
    window.CollectSettingsFromControls(state.settings);
    settings.DescribeOwnSystem();
    window.WriteBoxAction(18);
    for (int option = 1; option <= 4; ++option)
        window.OptionClicked(option);
    core::ResizeScoreTable(state.tables, 0, state.settings.maxScoreLines);
    window.UpdatePasswordButtons();
    window.UpdateRunButton();
    window.SetRunState(0);
    core::LoadBadWords(BadWordFilePath(state.core), state.tables.badWordList);
    network.NextSiteAddress();
    network.OpenWebPage(0, QString());
    splash->Timer().SetInterval(HandOverInterval);
    window.ShowPageFrames();
    window.UpdateCommandStates();
    window.CheckExplorerFrames();
    window.LayoutExplorer(0);
    window.ClosePopups();
    network.SendUserLists();
    window.ShowPage(EmptyPage);
}

void Startup::ShowSplash()
{
    QPixmap picture;
    const QString path = SplashPicturePath(state.core.programFolder);
    if (QFile::exists(path))
        picture.load(path);
    splash->SetSplashPicture(picture);
    splash->SetAddressLine(AddressLine(state.network));
    splash->SetVersionLine(QStringLiteral("Version ") + state.core.versionText);
    const double tpp = state.measurer.TwipsPerPixel();
    splash->PlaceAtCentre(screen.widthPixels * tpp, screen.heightPixels * tpp);
    splash->show();
    core::DoEvents();
}

void Startup::OnTimerTimer(int)
{
    if (!splash || handedOver)
        return;
    splash->Timer().SetInterval(0);
    window.SetMainWindowEnabled(false);
    window.ShowTaskBarWindow();
    window.ShowMainWindow();
    state.core.startingUp = false;
    window.ClearHighlights(0);
    splash->hide();
    network.GoOnline(1);
    network.ShowNetStatus();
    PromptUnknownCpu();
    window.RepaintMainWindow();
    core::DoEvents();
    const QString resultsFile = commandLine.trimmed();
    if (!resultsFile.isEmpty()) {
        network.ResetSession();
        window.SetMainWindowEnabled(true);
        window.OpenResultsFile(resultsFile);
        window.SetMainWindowEnabled(false);
        window.ShowPage(0);
    }
    window.CollectSettingsFromControls(state.settings);
    if (state.settings.showTips)
        window.RunCommand(-1, 0, ShowTipCommand);
    window.ArmPointerWatcher(PointerWatchInterval);
    window.SetMainWindowEnabled(true);
    window.FocusControl(1, 0);
    handedOver = true;
    // The timer that called us belongs to the splash: let the tick finish first.
    splash->deleteLater();
    splash = nullptr;
    emit HandOverDone();
}

void Startup::PromptUnknownCpu()
{
    const QString sent = core::ReadSetting(settings.Registry(), core::SettingsKey, SentCpuInfoName);
    if (!core::ShouldPromptUnknownCpu(state.ownSystem.cpuName, state.texts.languageTexts, sent))
        return;
    window.ShowUnknownCpuDialog(core::UnknownCpuDescription(cpu));
}

} // namespace mainwindow
