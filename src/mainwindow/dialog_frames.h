// The in-window dialog frames of the main window: centring on the page area,
// showing, hiding and stacking them, and the window lock that keeps only the
// frames that must answer usable while long work or a question runs.
#pragma once

#include "mainwindow/brontal_state.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

namespace controls {
class ControllerBox;
class ExplorerHolder;
class SimpleBox;
class WriteBoxList;
}

namespace mainwindow {

class KeyboardHold;

inline constexpr int DialogFrameCount = 24; // frames 0 to 23; 21 and 22 stay empty
inline constexpr int ExitFrame = 0;
inline constexpr int TipFrame = 1;
inline constexpr int PromptFrame = 8;
inline constexpr int RunFrame = 9;
inline constexpr int MessageFrame = 13; // the message box and the question box
inline constexpr int WebProgressFrame = 15;

// Title bar, status bar, menu bar, tool bar and address bar strips.
inline constexpr int HeaderCount = 5;
inline constexpr int TitleBarHeader = 0;
inline constexpr int StatusBarHeader = 1;

// A frame's size in twips as the window is designed (frame 9 folds its details
// away and frame 13 is sized for each message later). Empty frames and numbers
// outside 0 to 23 give an empty size.
QSize DesignFrameSize(int n);

// The controls the frame operations touch; the window hands its arrays in. A
// missing (null) element is skipped.
struct DialogFrameControls {
    QWidget* window = nullptr; // the main window: frames wider than the page area centre on it
    std::vector<controls::ControllerBox*> frames; // ControllerBox 0 to 23
    std::vector<QWidget*> headers; // FormHeader 0 to 4
    std::vector<controls::SimpleBox*> panels; // SimpleBox 0 to 4, the page panels
    controls::ExplorerHolder* explorerHolder = nullptr;
    controls::WriteBoxList* writeBoxList = nullptr; // the shared drop-down list
    QWidget* resizeGrip = nullptr; // the status bar's grip, usable while a question holds the window
    // Parts of the title bar that start something of their own (the next theme, help,
    // the window menu): unlike the rest of it, they take no click while a question
    // holds the window.
    std::vector<QWidget*> titleCommands {};
};

// What showing and hiding a frame asks of the rest of the window.
class DialogFrameHost {
public:
    virtual ~DialogFrameHost() = default;
    // Hides menu box n (0 the main menu, 1 the submenu) and marks it closed.
    virtual void HideMenu(int n) = 0;
    // Closes the shared drop-down list and any open menu.
    virtual void ClosePopups() = 0;
    virtual void SetMenuButtonHighlight(int index) = 0;
    // Switches every hover highlight off but the kind kept (appearance::KeepKind).
    virtual void ClearHighlights(int keepKind) = 0;
    // Gives frame n, just shown, the focus where its user types or presses Return.
    virtual void FocusFrame(int n) { (void)n; }
    // A menu or the shared drop-down list is open.
    virtual bool PopupOpen() const { return false; }
};

class DialogFrames {
public:
    DialogFrames(DialogFrameControls controls, const ContentArea& contentArea, DialogFrameHost& host);
    ~DialogFrames();

    // Centres frame n on the page area (a frame wider than it on the whole window);
    // -1 centres every frame.
    void CentreFrame(int n);
    // Centres frame n, brings it to the front and shows it; closes menus and pop-ups
    // and keeps the title and status bars in front. A frame that does not hold the
    // focus yet takes it, so that what the user types and Return reach the dialog
    // rather than the menu or control that opened it. The tip of the day opens
    // beneath a message or the unknown-processor dialog that is on screen.
    void ShowFrame(int n);
    // Hides frame n; a number that names no frame does nothing. A frame that held
    // the focus hands it on: to the dialog still on screen on top, else back to the
    // control that had it before the frame opened, else to the window itself, never
    // to whatever control follows in the tab order (a field where Return runs a
    // command). While the window is locked the hand-over waits for the unlock.
    void HideFrame(int n);
    // Restores the stacking order for frame n, or for the whole window with -1.
    void RaiseFrames(int n);

    // Locks (enabled false) or unlocks (enabled true) the window. Locks nest: each
    // unlock ends the innermost lock, and the window is usable again only when the
    // outermost one ends. A lock locks the header strips and frames from its
    // firstIndex on, all page panels, the explorer bar and the drop-down list; its
    // keepFrame and the message frame 13 stay usable. Among nested locks the
    // innermost one that reaches a strip or frame decides it. Locking clears the
    // hover highlights, which would otherwise stay on what the lock took away.
    void EnableMainWindow(bool enabled, int keepFrame, int firstIndex);
    int LockDepth() const { return int(locks.size()); }

    // A question holds the keyboard until it is answered: while frame n is on
    // screen and usable, Tab and Shift+Tab go round its own controls, keys meant
    // for the window behind it (a menu title, the address field) are dropped, and
    // the focus cannot stay outside it. A dialog opened above it has the keyboard
    // until it closes. The exit question holds it always; the message box and the
    // prompt while they wait for an answer.
    void HoldKeyboard(int n, bool hold);
    // The frame that has the keyboard while a question holds it: the usable frame
    // on top; -1 while no question holds it.
    int KeyboardHolder() const;
    // The controls of frame n that Tab stops at, in their order on screen (top to
    // bottom, left to right).
    std::vector<QWidget*> KeyboardStops(int n) const;
    // Whether a click on target reaches it while frame n holds the window: the
    // frame's own controls, the title bar but for its commands (the window can
    // still be moved, sized, sent to the task bar and closed) and the resize grip.
    bool TakesClicksDuringQuestion(int n, const QWidget& target) const;
    // Gives frame n's first control on screen the focus (the frame itself when it
    // has none usable).
    void FocusFirstStop(int n);
    bool PopupOpen() const;
    void ClosePopups();

    controls::ControllerBox* Frame(int n) const;
    QWidget* Window() const { return controls.window.data(); }
    // Twips per screen pixel of the frames.
    double Tpp() const;

private:
    struct Lock {
        int keepFrame;
        int firstIndex;
    };
    void ApplyLocks();
    void ShowLockPointer();
    // The pointer over the locked parts while locked: busy while work holds the
    // innermost lock, blocked while the message box or the prompt waits for an answer.
    Qt::CursorShape LockPointer() const;
    const Lock* RulingLock(int n) const;
    bool FrameLocked(int n) const;
    bool HeaderLocked(int n) const;
    // The visible frame drawn on top; -1 for none.
    int TopFrame() const;
    // Hands the focus on for the frame that hid with it, when that can be done now.
    void GiveFocusBack();

    // The controls as handed in; one destroyed with the window (the program may
    // end while a question waits) reads as missing.
    struct HeldControls {
        QPointer<QWidget> window;
        std::vector<QPointer<controls::ControllerBox>> frames;
        std::vector<QPointer<QWidget>> headers;
        std::vector<QPointer<controls::SimpleBox>> panels;
        QPointer<controls::ExplorerHolder> explorerHolder;
        QPointer<controls::WriteBoxList> writeBoxList;
        QPointer<QWidget> resizeGrip;
        std::vector<QPointer<QWidget>> titleCommands;
    };
    QWidget* Header(int n) const;

    HeldControls controls;
    const ContentArea& contentArea;
    DialogFrameHost& host;
    std::vector<Lock> locks;
    // Per frame, the control that had the focus when the frame opened.
    std::vector<QPointer<QWidget>> focusBefore = std::vector<QPointer<QWidget>>(DialogFrameCount);
    // The frame that hid with the focus while it could not be handed on yet; -1 for none.
    int focusOwed = -1;
    std::array<bool, DialogFrameCount> heldKeyboard {};
    std::unique_ptr<KeyboardHold> keyboardHold;
    // The usable children given the ordinary pointer while the window is locked.
    std::vector<QPointer<QWidget>> arrowChildren;
};

} // namespace mainwindow
