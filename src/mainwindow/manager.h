// Manager: Brontal's main window. A frameless top-level form that draws its own
// title bar, menu bar, two tool bars, explorer bar, status bar and resize grip
// from skinned controls, holds the six pages and the dialog frames 0 to 23, and
// keeps every control array public so that every part of the program reaches an
// element by its index. Construction is split by area over manager_areas.cpp,
// manager_pages.cpp and dialog_frames_build.cpp; the layout, chrome, explorer bar
// and tooltips each have their own source.
#pragma once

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
#include "mainwindow/manager_sub.h"
#include "mainwindow/plain_controls.h"
#include "mainwindow/session_services.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"

#include <QPoint>
#include <QPointF>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace mainwindow {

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

// The frame of each explorer button (its Tag), as the buttons are designed.
int ExplorerButtonFrame(int button);

// Design sizes of the dialog frames in twips (0 x 0 for the unused 21 and 22).
QSize DialogFrameSize(int frame);

class Manager : public platform::forms::Form,
                public controls::ToolTipHost,
                public controls::MenuBoxHost,
                public controls::ExplorerHolderHost,
                public controls::WriteBoxListHost,
                public controls::ProgramIconSource,
                public appearance::ThemeWindow,
                public TaskBarWindows {
    Q_OBJECT
public:
    // The cursor position in screen pixels; the real pointer when not set.
    using CursorSource = std::function<QPoint()>;
    // Makes a window timer; real timers when not set.
    using TimerFactory = std::function<std::unique_ptr<platform::forms::Timer>()>;

    struct Services {
        SessionServices* session = nullptr; // none: offline, no session
        CursorSource cursor;
        TimerFactory timers;
        // Window command n (0 next theme, 1 help, 2 to the task bar, 3 maximise or
        // restore, 4 exit). When not set, the window does 2, 3 and 4 itself.
        std::function<void(int)> windowCommand;
    };

    explicit Manager(BrontalState& state, QWidget* parent = nullptr);
    Manager(BrontalState& state, Services services, QWidget* parent = nullptr);
    ~Manager() override;

    BrontalState& State() { return state; }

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
    std::vector<controls::ComplexList*> ComplexList;
    std::vector<controls::StylishLabel*> ScoreLabel;
    std::vector<controls::StylishLabel*> StylishLabel;
    std::vector<controls::GraphBox*> GraphBox;
    std::vector<controls::ComplexList*> PlatInfoCplxList;
    QWidget* WeBrowser = nullptr; // the web page's place on page 4; the browser comes later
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

    // --- Layout ------------------------------------------------------------------
    void Form_Resize_Now();
    void ComputeContentArea();
    void Form_Caption_Refresh();
    void Align_Form_Controls();
    void LayoutCurrentPage();
    void FillJumpList();
    void LayoutStatusBar();
    void PlaceToolbarForWindowState();
    void LineUpToolbars();
    QPointF DropDownParentPosition(const QString& code) override;
    // Until the pages' owner takes over: makes page n current and lays it out.
    void SetCurrentPage(int n);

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
    void FocusControl(int Kind, int Index);
    void ShowExitDialog();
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

    // The theme folder that ThemeFolder() reports (set by whoever applies themes).
    void SetThemeFolder(const QString& folder) { themeFolder = folder; }

    void ClosePopups();
    // The caption buttons' hover look: the button under the pointer highlighted.
    void SetFormControlHighlight(int index);

signals:
    // The window icon was clicked: the window menu opens.
    void WindowMenuRequested();
    // A close request from the window system: the exit question is on screen.
    void ExitRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Construction by area.
    void BuildHeaders();
    void BuildToolBars();
    void BuildExplorer();
    void BuildPages();
    void BuildDialogFrames();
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
    void ShowFrameCentred(int n);

    // TaskBarWindows
    bool MainWindowVisible() const override { return isVisible() && !isMinimized(); }
    bool TaskBarMinimised() const override { return isMinimized(); }
    void FocusMainWindow() override { FocusControl(4, 0); }
    void MinimiseTaskBar() override { showMinimized(); }
    void ShowMainWindow() override { showNormal(); }

    QPoint CursorPos() const;
    int ScaleWidthTwips() const;
    int ScaleHeightTwips() const;

    BrontalState& state;
    Services services;
    NoSession noSession;
    QString themeFolder;
    std::vector<QWidget*> tabOrder;
    bool closeAllowed = false;
    bool layoutDone = false;
    bool explorerLayoutRunning = false;
    std::unique_ptr<WindowHover> hover;
    std::unique_ptr<appearance::Highlighter> highlighter;
};

} // namespace mainwindow
