// The main window joined to the program: its dialog frames, message boxes,
// pages and timers built over its own arrays, what they ask back of the window,
// and the steps the start-up and the exit take through it.
#include "mainwindow/exit_sequence.h"
#include "mainwindow/manager.h"
#include "mainwindow/about_info.h"
#include "mainwindow/document_commands.h"
#include "mainwindow/language_apply.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/test_host_window.h"
#include "mainwindow/text_fields.h"

#include "appearance/language_files.h"
#include "core/random_source.h"
#include "core/shared_tables.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

namespace mainwindow {

namespace {

constexpr int SettingsUnsavedText = 401;
constexpr int SettingsFileTooLargeText = 402;
constexpr int SettingsDamagedKeptText = 510;
constexpr int SettingsDamagedNotKeptText = 511;

} // namespace

void Manager::BuildOperations()
{
    DialogFrameControls frameControls;
    frameControls.window = this;
    frameControls.frames = ControllerBox;
    frameControls.headers.assign(FormHeader.begin(), FormHeader.end());
    frameControls.panels = SimpleBox;
    frameControls.explorerHolder = ExplorerHolder;
    frameControls.writeBoxList = WriteBoxList;
    frameControls.resizeGrip = FormSlider[0];
    frameControls.titleCommands = { FormControl[0], FormControl[1], FormIcon };
    frames = std::make_unique<DialogFrames>(std::move(frameControls), state.window.contentArea, *this);

    MessageBoxControls boxControls;
    boxControls.okButton = CommandButton[MessageOkButton];
    boxControls.yesButton = CommandButton[QuestionYesButton];
    boxControls.messageLabel = FrameLabel[25];
    boxControls.iconImage = FrameImage[2];
    boxControls.promptField = WriteBox[10];
    boxControls.cancelButton = CommandButton[QuestionCancelButton];
    messages = std::make_unique<MessageBoxes>(*frames, boxControls,
        MessageBoxValues {
            state.texts, state.theme, state.core.pixelTwips, state.measurer, state.core.programFolder });

    PageControls pageControls;
    pageControls.panels = SimpleBox;
    pageControls.toolButtons = ToolButton;
    pageControls.explorerFrames = ExplorerFrame;
    pageControls.statusLabels = StatusLabel;
    pageControls.tipHeading = FrameLabel[0];
    pageControls.tipText = FrameLabel[1];
    pages = std::make_unique<Pages>(std::move(pageControls), state.window, state.texts, state.theme, *this);
    // No page panel is shown yet: the first ShowPage shows one.
    state.window.CurrentPage = EmptyPage;

    std::vector<platform::forms::Timer*> timerList;
    for (auto& timer : Timer)
        timerList.push_back(timer.get());
    timers = std::make_unique<WindowTimers>(std::move(timerList), state.window, state.core, *this);

    menus = std::make_unique<Menus>(*this);
}

void Manager::ShowPage(int n)
{
    pages->ShowPage(n);
    // Laid out again once its panel shows: its fields take their shown height.
    LayoutCurrentPage();
}

void Manager::ShowPageFrames()
{
    pages->ShowPageFrames();
}

// --- Start-up and exit ----------------------------------------------------------

int32_t Manager::MeasureFrameWidth()
{
    // The window draws its own border: the frame the window system adds is all.
    const QRect outer = frameGeometry();
    return int32_t(std::lround((outer.width() - width()) / 2.0 * Tpp()));
}

int Manager::SocketCount()
{
    return core::SessionSlots;
}

void Manager::ApplyTheme()
{
    if (!themes)
        themes = std::make_unique<appearance::ThemeApplier>(appearance::ThemeRoot(state.core.systemFolder),
            state.core.programFolder, state.CurrentThemeName,
            appearance::ThemeTargets { state.theme, state.pictures, state.measures, state.core.pixelTwips,
                state.measurer, state.themedControls },
            this);
    // A theme's reset would empty an open menu: it closes instead.
    menus->CloseForTheme();
    untoldTheme = themes->ApplyTheme();
    TellRefusedFiles();
    AfterThemeChange();
}

void Manager::NextTheme()
{
    if (!themes)
        return;
    menus->CloseForTheme();
    // NextTheme applies the theme through the same applier: its result is the last one.
    if (themes->NextTheme()) {
        untoldTheme = themes->LastResult();
        TellRefusedFiles();
        AfterThemeChange();
    }
}

void Manager::AfterThemeChange()
{
    // A tooltip shown before the switch belongs to a place the new layout may have
    // moved: it goes, and the next hover shows it again in the new theme.
    ToolTipBox->hide();
    state.window.LastTipText.clear();
    QToolTip::hideText();
    // The new fonts change the widths of what fits its caption (the QuickHelp
    // switch, the menu titles): the window is laid out again.
    if (layoutDone)
        Form_Resize_Now();
    KeepMinimumSize();
    // The help program reads the theme from the settings when it starts: it is
    // saved now, not only at exit, so Help opens in the theme shown.
    if (services.settings)
        services.settings->SaveCurrentTheme();
}

void Manager::LoadAndApplyLanguage()
{
    if (!languages)
        languages = std::make_unique<appearance::LanguageReader>(
            state.core.programFolder, state.CurrentLanguageName, state.texts);
    LanguageApplyHooks hooks;
    hooks.fillDriveLists = [this] { FillDriveLists(*this); };
    hooks.setStatusText = [this](int kind, const QString& path) { pages->SetStatusText(kind, path); };
    const appearance::LanguageReadResult result = mainwindow::LoadAndApplyLanguage(*this, *languages, hooks);
    FitFrameButtons();
    // New captions change the widths of what fits its caption (the QuickHelp switch
    // grows from its left edge, past the window's): the window is laid out again.
    if (layoutDone)
        Form_Resize_Now();
    KeepMinimumSize();
    languageRead = true;
    TellRefusedFiles(LanguageRefusalNotice(result, state.texts));
}

void Manager::TellRefusedFiles(const RefusalNotice& language)
{
    if (!languageRead)
        return;
    const RefusalNotice notice = JoinNotices(
        language, untoldTheme ? ThemeRefusalNotice(*untoldTheme, state.texts) : RefusalNotice {});
    untoldTheme.reset();
    if (!notice.text.isEmpty())
        messages->ShowMessage(notice.text, notice.title, 0);
}


core::UserFields Manager::UserFields()
{
    const core::Settings& settings = state.settings;
    return { settings.userName.isEmpty() ? state.core.loginName : settings.userName, settings.userComment };
}

void Manager::ShowAboutInfo()
{
    core::SystemRandomSource random;
    mainwindow::ShowAboutInfo(*this, random);
}

void Manager::SetMainWindowEnabled(bool enabled)
{
    frames->EnableMainWindow(enabled, -1, 0);
}

QSize FirstWindowSize(QSize available)
{
    const QSize whole(1024, 768);
    return QSize(std::min(available.width(), std::max(whole.width(), available.width() * 3 / 4)),
        std::min(available.height(), std::max(whole.height(), available.height() * 3 / 4)));
}

void Manager::ShowMainWindow()
{
    // The first time, the window takes a good part of the screen, centred on it,
    // and never less than the size at which its pages and lists show their texts
    // whole (on a smaller screen, all of it).
    const bool first = !shownOnce;
    if (first) {
        shownOnce = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QSize size = FirstWindowSize(area.size());
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
        }
    }
    if (isMinimized() || !isVisible())
        showNormal();
    Form_Resize_Now();
    Check_Explorer_Frames();
    // A message said while the window was being built (the start's notice of a
    // damaged settings file) was centred on the window's design size.
    if (first)
        for (int n = 0; n < int(ControllerBox.size()); ++n)
            if (ControllerBox[size_t(n)] && ControllerBox[size_t(n)]->isVisibleTo(this))
                frames->CentreFrame(n);
}

void Manager::ShowUnknownCpuDialog(const QString& description)
{
    mainwindow::ShowUnknownCpuDialog(*this, description, [this](int frame) { frames->ShowFrame(frame); });
}

void Manager::OpenResultsFile(const QString& path)
{
    // The start-up has reset the session already.
    OpenDocument(*this, path, false);
}

void Manager::ArmPointerWatcher(int milliseconds)
{
    timers->SetTimerInterval(PointerWatcherTimer, milliseconds);
}

void Manager::HideWindows()
{
    hide();
}

void Manager::DestroyWindows()
{
    // Waits under way end; the timers stop; the window goes without asking.
    messages->WindowClosing();
    for (int i = 0; i < WindowTimerCount; ++i)
        timers->SetTimerInterval(i, 0);
    closeAllowed = true;
    hide();
}

// --- Command availability ----------------------------------------------------------

int Manager::WindowStateCode() const
{
    if (isMinimized())
        return 1;
    return isMaximized() ? 2 : 0;
}

void Manager::UpdateCommandStates()
{
    const SessionServices& session = Session();
    CommandStateInputs in;
    in.WindowState = WindowStateCode();
    in.Hosting = session.Hosting();
    in.Joined = session.Joined();
    in.OfflineSession = session.OfflineSession();
    in.DedicatedServer = session.DedicatedServer();
    in.CurrentPage = state.window.CurrentPage;
    in.LastOpenedFile = state.window.LastOpenedFile;
    in.testSelection = state.testSelection;
    in.HasResults = HasResults(state.tables.scoreTable);
    UpdateCommandTable(in, state.window.CommandEnabled);
    ShowCommandStates(state.window.CommandEnabled);
}

void Manager::ShowCommandStates(const std::vector<bool>& enabled)
{
    auto available = [&enabled](int command) {
        return command >= 0 && command < int(enabled.size()) && enabled[size_t(command)];
    };
    if (controls::CommandButton* disconnect = Element(CommandButton, 37))
        disconnect->SetEnabled(available(36));
    for (controls::ToolButton* button : ToolButton)
        button->SetEnabled(available(button->Command()));
    for (controls::ToolButton* button : OtherTool)
        button->SetEnabled(available(button->Command()));
    for (controls::ExplorerButton* button : ExplorerButton)
        button->SetEnabled(available(button->Command()));
    FillJumpList();
}

void Manager::SetNetwork(NetworkServices* network)
{
    services.network = network ? network : offlineNetwork.get();
    if (auto* offline = dynamic_cast<OfflineNetworkServices*>(services.network))
        offline->SetOwnSystemWindow(this);
}

void Manager::ShowSettingsUnsaved()
{
    if (!services.registry)
        return;
    messages->ShowMessage(core::SettingsNotKeptMessage(*services.registry,
                              state.texts.LanguageText(SettingsUnsavedText),
                              state.texts.LanguageText(SettingsFileTooLargeText)),
        state.window.WindowTitle, 0);
}

void Manager::ShowSettingsDamaged()
{
    if (!services.registry)
        return;
    messages->ShowMessage(core::SettingsDamagedMessage(*services.registry,
                              state.texts.LanguageText(SettingsDamagedKeptText),
                              state.texts.LanguageText(SettingsDamagedNotKeptText)),
        state.window.WindowTitle, 0);
}

void Manager::DescribeOwnSystem()
{
    if (SettingsStore* store = Settings())
        store->DescribeOwnSystem();
}

void Manager::ShowUserLists()
{
    core::RebuildUserLists(state.tables);
    if (controls::ComplexList* users = Element(FrameList, 1))
        users->Submit_Data_Array(state.tables.userList, -1, 0);
    if (controls::ComplexList* platforms = Element(PlatInfoCplxList, 0))
        platforms->Submit_Data_Array(state.tables.platformList, -1, 5); // all six columns
}

// --- What the operations ask back ------------------------------------------------

void Manager::HideMenu(int n)
{
    menus->HideMenu(n);
}

void Manager::FocusFrame(int n)
{
    FocusFrameField(*this, n);
}

void Manager::SetMenuButtonHighlight(int index)
{
    highlighter->SetMenuButtonHighlight(index);
}

void Manager::SetWindowBackColor(const QColor& colour)
{
    SetBackColor(colour);
}

QRectF Manager::WindowRect() const
{
    const QRect outer = frameGeometry();
    const double tpp = Tpp();
    return QRectF(outer.x() * tpp, outer.y() * tpp, outer.width() * tpp, outer.height() * tpp);
}

QRectF Manager::PagePanelRect() const
{
    const QRect r = Twips(*SimpleBox[0]);
    return QRectF(r);
}

bool Manager::MainMenuOpen() const
{
    return MenuBox[0]->isVisible();
}

} // namespace mainwindow
