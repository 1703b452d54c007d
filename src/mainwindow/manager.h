// Manager: Brontal's main window. A frameless top-level form that draws its own
// title bar, menu bar, two tool bars, explorer bar, status bar and resize grip
// from skinned controls, holds the six pages and the dialog frames 0 to 23, and
// keeps every control array public so that every part of the program reaches an
// element by its index. Construction is split by area over manager_areas.cpp,
// manager_pages.cpp and dialog_frames_build.cpp; the layout, chrome, explorer bar
// and tooltips each have their own source.
#pragma once

#include "appearance/language_files.h"
#include "appearance/highlighting.h"
#include "appearance/themes.h"
#include "controls/chatter_box.h"
#include "controls/command_button.h"
#include "controls/complex_list.h"
#include "controls/controller_box.h"
#include "controls/explorer_button.h"
#include "controls/explorer_frame.h"
#include "controls/explorer_holder.h"
#include "controls/graph_box.h"
#include "controls/menu_box.h"
#include "controls/menu_button.h"
#include "controls/option_box.h"
#include "controls/progress_box.h"
#include "controls/simple_box.h"
#include "controls/status_label.h"
#include "controls/stylish_label.h"
#include "controls/tool_button.h"
#include "controls/tooltip_box.h"
#include "controls/vscroll_button.h"
#include "controls/window_services.h"
#include "controls/write_box.h"
#include "controls/write_box_list.h"
#include "mainwindow/brontal_state.h"
#include "mainwindow/command_sink.h"
#include "mainwindow/command_states.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/engine_services.h"
#include "mainwindow/manager_sub.h"
#include "mainwindow/menus.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/pages_status.h"
#include "mainwindow/plain_controls.h"
#include "mainwindow/refusal_notices.h"
#include "mainwindow/session_services.h"
#include "mainwindow/startup_window.h"
#include "mainwindow/task_dialog.h"
#include "mainwindow/window_timers.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/forms/wheel_steps.h"
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"

#include <QPoint>
#include <QSize>
#include <QPointF>
#include <QStringList>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace mainwindow {

// The main window's lists show their texts whole wherever a column has room to spare.
// The main window's size the first time it shows on a screen with this much room.
QSize FirstWindowSize(QSize available);

inline controls::ComplexList::Options FittingList()
{
    controls::ComplexList::Options options;
    options.lendSpareWidth = true;
    return options;
}

// Counts of the window's control arrays, as designed.
namespace counts {
inline constexpr int ExplorerButton = 33;
inline constexpr int FormBackGround = 4;
inline constexpr int MenuButton = 8;
inline constexpr int MenuBox = 2;
inline constexpr int ExplorerFrame = 9;
inline constexpr int ControllerBox = 24;
inline constexpr int SimpleBox = 5;
inline constexpr int Tests = 24;
inline constexpr int FrameList = 7;
inline constexpr int CommandButton = 65;
inline constexpr int FrameButton = 2;
inline constexpr int WriteBox = 31;
inline constexpr int ToolButton = 12;
inline constexpr int OtherTool = 8;
inline constexpr int StatusLabel = 3;
inline constexpr int OptionBox = 24;
inline constexpr int VScrollButton = 2;
inline constexpr int FrameLabel = 66;
inline constexpr int LightLabel = 13;
inline constexpr int FormControl = 5;
inline constexpr int NormLine = 15;
inline constexpr int FormHeader = 5;
inline constexpr int FrameImage = 20;
inline constexpr int Timer = 6;
}

class WindowHover;
class ExitSequence;
class SettingsStore;

// The frame of each explorer button (its Tag), as the buttons are designed.
int ExplorerButtonFrame(int button);

// Design sizes of the dialog frames in twips (0 x 0 for the unused 21 and 22).
QSize DialogFrameSize(int frame);

// Element index of a control array; null for an index outside it.
template <typename T> T* Element(const std::vector<T*>& array, int index)
{
    return index >= 0 && index < int(array.size()) ? array[size_t(index)] : nullptr;
}

class Manager : public platform::forms::Form,
                public controls::MenuBoxHost,
                public controls::ExplorerHolderHost,
                public controls::WriteBoxListHost,
                public controls::ProgramIconSource,
                public appearance::ThemeWindow,
                public TaskBarWindows,
                public StartupWindow,
                public DialogFrameHost,
                public PageHost,
                public WindowTimerHost,
                public CommandStateView,
                public OwnSystemWindow {
    Q_OBJECT
public:
    // The cursor position in screen pixels; the real pointer when not set.
    using CursorSource = std::function<QPoint()>;
    // Makes a window timer; real timers when not set.
    using TimerFactory = std::function<std::unique_ptr<platform::forms::Timer>()>;

    struct Services {
        SessionServices* session = nullptr; // none: offline, no session
        EngineServices* engine = nullptr; // none: no run starts
        NetworkServices* network = nullptr; // none: never online
        CursorSource cursor;
        TimerFactory timers;
        // Window command n (0 next theme, 1 help, 2 to the task bar, 3 maximise or
        // restore, 4 exit). When not set, the window does 2, 3 and 4 itself.
        std::function<void(int)> windowCommand;
        // The program's commands, dialog buttons, options and menus; none: nothing runs.
        CommandSink* commands = nullptr;
        // Starts a program by path with an argument list, without a shell; false
        // when it could not be started. Not set: a detached process.
        std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
        // Where the help program's system summary is written; none: not written.
        platform::registry::Registry* registry = nullptr;
        // The program's settings store, for the dialogs that save and reload every
        // setting; none: those buttons only close their dialog.
        SettingsStore* settings = nullptr;
        // The desktop's windows for the task list; none: the desktop the program shows on.
        platform::windows::WindowSystem* windows = nullptr;
    };

    explicit Manager(BrontalState& state, QWidget* parent = nullptr);
    Manager(BrontalState& state, Services services, QWidget* parent = nullptr);
    ~Manager() override;

    BrontalState& State() { return state; }
    SessionServices& Session() { return *services.session; }
    EngineServices& Engine() { return *services.engine; }
    NetworkServices& Network() { return *services.network; }
    // The window's web transfers: the page of page 4 and the online side share its proxy and time-out.
    platform::inet::Transfer& WebTransfer() { return *webTransfer; }
    // Set once the program has made its engine and online side.
    void SetEngine(EngineServices* engine) { services.engine = engine ? engine : &noEngine; }
    void SetNetwork(NetworkServices* network);
    // The settings store, once the program has made it; null before.
    SettingsStore* Settings() { return services.settings; }
    void SetSettingsStore(SettingsStore* store) { services.settings = store; }
    // What follows every applied theme: the layout again and the theme saved.
    void AfterThemeChange();
    // The task list of dialog frame 10 over the desktop's windows.
    TaskDialog& Tasks();

    // --- The control arrays, numbered from 0 as designed -----------------------
    std::vector<PlainPanel*> FormHeader; // 0 caption, 1 status, 2 menu, 3 tool bar, 4 tool row
    std::vector<PlainImage*> FormBackGround;
    PlainImage* FormImage = nullptr;
    PlainImage* FormIcon = nullptr;
    std::vector<PlainLabel*> FormCaption; // 0
    std::vector<PlainImage*> FormControl;
    std::vector<PlainImage*> FormSlider; // 0
    std::vector<controls::MenuButton*> MenuButton;
    std::vector<controls::MenuBox*> MenuBox;
    std::vector<controls::ToolButton*> ToolButton;
    std::vector<controls::ToolButton*> OtherTool;
    std::vector<PlainLine*> NormLine;
    std::vector<PlainLabel*> LightLabel;
    std::vector<controls::StatusLabel*> StatusLabel;
    controls::ExplorerHolder* ExplorerHolder = nullptr;
    std::vector<controls::ExplorerFrame*> ExplorerFrame;
    std::vector<controls::ExplorerButton*> ExplorerButton;
    std::vector<controls::VScrollButton*> VScrollButton;
    std::vector<controls::SimpleBox*> SimpleBox;
    std::vector<controls::ChatterBox*> ChatterBox;
    std::vector<PlainPanel*> FormContainer;
    std::vector<controls::CommandButton*> FrameButton;
    // One section per test on pages 1 and 2: a title over a list, a title over a
    // chart. A test's section is built when the test first has a result to show;
    // until then its places hold nullptr.
    std::vector<controls::ComplexList*> ComplexList;
    std::vector<controls::StylishLabel*> ScoreLabel;
    std::vector<controls::StylishLabel*> StylishLabel;
    std::vector<controls::GraphBox*> GraphBox;
    std::vector<controls::ComplexList*> PlatInfoCplxList;
    platform::webview::WebView* WeBrowser = nullptr; // the web page of page 4
    std::vector<controls::ControllerBox*> ControllerBox;
    std::vector<controls::CommandButton*> CommandButton;
    std::vector<controls::WriteBox*> WriteBox;
    std::vector<controls::OptionBox*> OptionBox;
    std::vector<controls::ComplexList*> FrameList;
    std::vector<PlainLabel*> FrameLabel;
    std::vector<PlainImage*> FrameImage;
    std::vector<PlainLabel*> LinkLabel;
    std::vector<controls::ProgressBox*> ProgressBox;
    controls::ToolTipBox* ToolTipBox = nullptr;
    controls::WriteBoxList* WriteBoxList = nullptr;
    std::vector<std::unique_ptr<platform::forms::Timer>> Timer;
    ManagerSub TaskBar;

    // Builds the section of a test on the result pages, dressed in the theme and the
    // language in force; does nothing once it stands.
    void BuildResultSection(int test);
    // A score of test came in from the session and stands in ScoreTable. Its list
    // and chart follow a few times a second at most, each once it is on screen, so a
    // busy session's scores do not hold the window; command availability and the
    // page's layout follow with them.
    void ScoresArrived(int test);
    // Test's list and chart show ScoreTable again: nothing of it waits any more.
    void ResultsShown(int test);
    // Every list and chart still behind ScoreTable is shown again now, seen or not
    // (the report pictures the charts).
    void CatchUpResults();
    // Paces the showing of arrived scores; it ticks once after the first waiting score.
    platform::forms::Timer& ResultTimer() { return *resultTimer; }
    // Runs while a help program that a page's question link started is still starting.
    platform::forms::Timer& HelpStartTimer() { return *helpStartTimer; }
    // The charts' shared options: every chart takes them as it is built.
    struct GraphOptions {
        bool threeD = false;
        bool line = false;
        bool legend = false;
    };
    GraphOptions graphOptions;
    // What a result section shows in the language in force, kept for the sections
    // built after the language was read.
    struct ResultSectionTexts {
        struct Title {
            QString caption;
            QString altCaption;
            int picture = 0;
        };
        std::vector<Title> titles; // by test
        controls::ColumnSpec columns;
        controls::ColumnSpec platformColumns; // of the platform list
    };
    ResultSectionTexts resultSectionTexts;

    // --- Layout ------------------------------------------------------------------
    void Form_Resize_Now();
    void ComputeContentArea();
    void Form_Caption_Refresh();
    void Align_Form_Controls();
    void LayoutCurrentPage() override;
    void FillJumpList() override;
    void LayoutStatusBar();
    void PlaceToolbarForWindowState();
    void LineUpToolbars();
    // The smallest size at which every menu title and the buttons of every
    // question (the exit question, the prompt, a question box of the widest
    // text) are inside the window; kept as the window's minimum.
    QSize MinimumWindowSize() const;
    void KeepMinimumSize();
    QPointF DropDownParentPosition(const QString& code) override;

    // --- Chrome ------------------------------------------------------------------
    void OnLoad();
    void WindowCommand(int n) override;
    // The exit path calls this before it closes the window: the close then passes.
    void AllowClose() { closeAllowed = true; }
    // The maximised state as the window shows it.
    bool Maximised() const { return isMaximized(); }

    // --- Explorer bar, tab order, focus -----------------------------------------
    void LayoutExplorer(int Force) override;
    void Check_Explorer_Frames();
    void SetTabOrder();
    void FocusControl(int Kind, int Index) override;
    void FocusAtHandOver() override;
    void ShowExitDialog() override;
    // The focus order the window assigned, front to back.
    const std::vector<QWidget*>& TabOrder() const { return tabOrder; }

    // --- Tooltips ----------------------------------------------------------------
    void ShowToolTipAt(int TipNumber, int Placement) override;

    // --- What the controls ask of the window -------------------------------------
    QString ThemeFolder() const override;
    bool TestSelected(int test) const override;
    void ClearHighlights(int KeepKind) override;
    int32_t ContentTop() const override { return state.window.contentArea.ContentTop; }
    QString CurrentThemeFolder() const override { return ThemeFolder(); }
    void WriteBoxAction(int index) override;
    void WriteBox_KeyPressed(int index, int KeyCode, int Shift) override;
    QPixmap ProgramIcon() const override;
    void RecolorPlainControls() override;
    // The window's hover highlights and pop-ups, as the highlight routines keep them.
    appearance::Highlighter& Highlight() { return *highlighter; }
    // What the highlight routines see of the window.
    appearance::HighlightWindow& HoverView();
    void UpdateCommandStates() override;
    // Pushes the command table into the disconnect button, the tool, other-tool and
    // explorer buttons, then fills the jump list again.
    void ShowCommandStates(const std::vector<bool>& enabled) override;
    // The window state as the command rules read it: 0 normal, 1 minimised, 2 maximised.
    int WindowStateCode() const;
    // This machine's rows rebuilt by the settings store, once there is one.
    void DescribeOwnSystem() override;
    // The chat page's user list and the platform page show the user and platform lists.
    void ShowUserLists() override;


    void ClosePopups() override;
    // The caption buttons' hover look: the button under the pointer highlighted.
    void SetFormControlHighlight(int index);

    // --- Menus ---------------------------------------------------------------------
    // Opens a menu box: kind 1 top-level menu n (-1 the window menu, 0-7 the menu
    // bar); kinds 2-5 the submenu box, which the caller filled, placed by kind.
    void ShowMenu(int n, int kind) { menus->ShowMenu(n, kind); }
    Menus& MenuSet() { return *menus; }

    // --- The window's dialog operations, pages and timers -------------------------
    DialogFrames& Frames() { return *frames; }
    MessageBoxes& Messages() { return *messages; }
    Pages& PageSet() { return *pages; }
    WindowTimers& Timers() { return *timers; }
    // The exit sequence takes the close requests and the exit dialog's buttons.
    void SetExitSequence(ExitSequence* exit) { exitSequence = exit; }
    // Runs the click handler of dialog button n: hover highlights cleared, drop-downs
    // and menus closed, then the button's action (what Enter in a dialog field does).
    void PressButton(int n);
    // Where commands go; null: nowhere.
    void SetCommandSink(CommandSink* sink) { services.commands = sink; }
    // The theme and language folders the menus offer (empty until first applied).
    const appearance::FolderList& ThemeList() const;
    const appearance::FolderList& LanguageList() const;

    // --- Window commands, events ---------------------------------------------------
    // Starts the help program with help switch 0 to 3.
    void LaunchHelp(int helpSwitch);
    // The help program's command line: program first, then its arguments.
    QStringList HelpCommandLine(int helpSwitch) const;
    // The chosen language's folder by its real name, ending in "/": the chosen name is
    // the one the menu shows (capitalised), and file names are case-sensitive.
    QString LanguageFolder() const;
    // The local start page of the web page: the language's own, else the first
    // language's when the language has none and that one is there.
    QString StartPagePath() const;
    void DialogButton(int n);
    // Escape: an open menu or drop-down closes; else the topmost usable frame's
    // close or cancel button is pressed.
    void EscapePressed();
    // The chat panel's buttons: 0 sends the chat field, 1 opens the chat-command menu.
    void FrameButtonClick(int n);
    void OptionClicked(int n) override;
    void RunCommand(int clickIndex, int source, int commandId) override;
    // Sorts the score list of test n on column h and shows it again (a header click).
    void ScoreHeaderClick(int n, int h);
    void ScoreListResized(int n);
    // A double-click on row selection of dialog list n.
    void FrameListDoubleClick(int n, int selection);
    void ScoreListFocus(int n);
    void GraphFocus(int n);
    void ExplorerFrameFocus(int n);
    // The control the pointer last moved over: "1"+n graph, "2"+n score list,
    // "3"+n explorer frame body, "exf"+n its title.
    QString PointerMarker;

    // --- StartupWindow ------------------------------------------------------------
    int32_t MeasureFrameWidth() override;
    int SocketCount() override;
    void ApplyTheme() override;
    void LoadAndApplyLanguage() override;
    void ApplySettingsToControls(const core::Settings& settings) override;
    void CollectSettingsFromControls(core::Settings& settings) override;
    core::UserFields UserFields() override;
    void ShowAboutInfo() override;
    void SyncGraphOptions() override;
    void FillDefaultTexts() override { }
    void UpdatePasswordButtons() override;
    void UpdateRunButton() override;
    // The engine shows the run state (start-up and the end of a session ask for idle).
    void SetRunState(int state) override { Engine().SetRunState(state); }
    void ShowPageFrames() override;
    void CheckExplorerFrames() override { Check_Explorer_Frames(); }
    void ShowPage(int page) override;
    void SetMainWindowEnabled(bool enabled) override;
    void ShowTaskBarWindow() override { }
    void ShowMainWindow() override;
    void ShowUnknownCpuDialog(const QString& description) override;
    void RepaintMainWindow() override { repaint(); }
    void OpenResultsFile(const QString& path) override;
    void ArmPointerWatcher(int milliseconds) override;
    void HideWindows() override;
    void DestroyWindows() override;
    void ShowSettingsUnsaved() override;
    void ShowSettingsDamaged() override;

    // --- DialogFrameHost, PageHost, WindowTimerHost -------------------------------
    void HideMenu(int n) override;
    void FocusFrame(int n) override;
    bool PopupOpen() const override;
    void SetMenuButtonHighlight(int index) override;
    void SetWindowBackColor(const QColor& colour) override;
    void ScrollPageToTop(int page) override;
    QPoint CursorPos() const override;
    QRectF WindowRect() const override;
    QRectF PagePanelRect() const override;
    bool MainMenuOpen() const override;
    void RefreshTaskList() override;
    void LanScanStep() override { Session().LanScanStep(); }
    void RunPendingKicks() override { Session().RunPendingKicks(); }
    void EndVote() override { Session().EndVote(); }

signals:
    // The window icon was clicked: the window menu opens.
    void WindowMenuRequested();
    // A close request from the window system: the exit question is on screen.
    void ExitRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Escape anywhere in the window, whichever control has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction by area.
    void BuildHeaders();
    void BuildToolBars();
    void BuildExplorer();
    void BuildPages();
    void BuildDialogFrames();
    // The button rows of the dialog frames, each button wide enough for its caption.
    void FitFrameButtons();
    void BuildPopups();
    void BuildTimers();
    void BuildHighlighting();
    void ConnectChrome();
    void ConnectExplorer();
    void LayoutExplorerNow(int Force);
    PlainLabel* NewLabel(QWidget* parent, int32_t left, int32_t top, int32_t width, int32_t height);
    PlainImage* NewImage(QWidget* parent, bool stretch);
    PlainLine* NewLine(QWidget* parent);
    // Places a control on a parent in twips.
    static void Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height, double tpp);
    void Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height) const;
    static QRect Twips(const QWidget& control, double tpp);
    QRect Twips(const QWidget& control) const { return Twips(control, Tpp()); }

    // Chrome pieces.
    void TitleMouseDown(double x, double y);
    void TitleMouseMove(int button, double x, double y);
    void TitleMouseUp();
    void GripMouseDown(double x, double y);
    void GripMouseMove(int button, double x, double y);
    void GripMouseUp();
    void BuildOperations();
    void ConnectEvents();
    void ConnectHover();
    void ConnectClicks();
    void ConnectLists();
    void ConnectResultSection(int test);
    void ConnectFrames();
    void NextTheme();
    void WriteHelpSummary();
    void ScrollPageTo(int32_t top);
    // The arrived scores of the lists or charts on screen are shown.
    void ShowResultsInView();
    void ResultTimerTick();
    CommandSink& Commands() { return services.commands ? *services.commands : noCommands; }

    // TaskBarWindows
    bool MainWindowVisible() const override { return isVisible() && !isMinimized(); }
    bool TaskBarMinimised() const override { return isMinimized(); }
    void FocusMainWindow() override;
    void MinimiseTaskBar() override { showMinimized(); }

    int ScaleWidthTwips() const;
    int ScaleHeightTwips() const;

    BrontalState& state;
    Services services;
    NoSession noSession;
    NoEngine noEngine;
    std::unique_ptr<NetworkServices> offlineNetwork;
    std::unique_ptr<platform::inet::Transfer> webTransfer;
    std::vector<QWidget*> tabOrder;
    bool closeAllowed = false;
    bool layoutDone = false;
    bool explorerLayoutRunning = false;
    platform::forms::WheelSteps wheelSteps;
    std::unique_ptr<WindowHover> hover;
    std::unique_ptr<appearance::Highlighter> highlighter;
    CommandSink noCommands;
    std::unique_ptr<DialogFrames> frames;
    std::unique_ptr<MessageBoxes> messages;
    std::unique_ptr<Pages> pages;
    std::unique_ptr<WindowTimers> timers;
    std::unique_ptr<Menus> menus;
    std::unique_ptr<appearance::ThemeApplier> themes;
    std::unique_ptr<appearance::LanguageReader> languages;
    // Tells what the last theme and language refused, in one message; the theme's
    // notice waits for the first language, whose texts it is said in.
    void TellRefusedFiles(const RefusalNotice& language = {});
    std::optional<appearance::ThemeResult> untoldTheme;
    bool languageRead = false;
    ExitSequence* exitSequence = nullptr;
    // The language's exit question, while the exit dialog says results are unsaved instead.
    QString exitQuestion;
    // What the web page shows (or could not show): its address, a local page by its path.
    QString shownWebAddress;
    // A question link of a local page opens the help program's question page
    // (true: it was started or is still starting).
    bool QuestionLink(const QUrl& address, bool localPage);
    // The web page's navigation that last started the help program (none yet: no navigation's number).
    quint64 questionNavigation = ~quint64(0);
    std::unique_ptr<platform::forms::Timer> helpStartTimer;
    bool shownOnce = false;
    bool titleMovePending = false; // pressed on the title bar, not yet dragged
    std::unique_ptr<platform::windows::WindowSystem> ownWindows;
    std::unique_ptr<TaskDialog> taskDialog;
    // Scores arrived since each test's list or chart last showed ScoreTable.
    std::bitset<counts::Tests> waitingLists;
    std::bitset<counts::Tests> waitingCharts;
    bool waitingSections = false; // a test without its section has a score
    std::unique_ptr<platform::forms::Timer> resultTimer;
};

} // namespace mainwindow
