// Dialog frames: centring, showing, hiding, stacking and the nested window lock.
#include "mainwindow/dialog_frames.h"

#include "mainwindow/about_info.h"

#include "appearance/highlighting.h"
#include "controls/controller_box.h"
#include "controls/explorer_holder.h"
#include "controls/simple_box.h"
#include "controls/write_box_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <array>

namespace mainwindow {

namespace {

constexpr std::array<QSize, DialogFrameCount> DesignSizes { {
    { 5175, 1815 }, // 0 exit
    { 5775, 4095 }, // 1 tip of the day
    { 7095, 6735 }, // 2 test options
    { 6015, 6135 }, // 3 hosting
    { 6735, 6975 }, // 4 found servers
    { 5775, 3735 }, // 5 print
    { 7695, 3015 }, // 6 user
    { 5895, 2895 }, // 7 join
    { 5415, 2055 }, // 8 text prompt
    { 7455, 5880 }, // 9 run progress
    { 6255, 6015 }, // 10 tasks
    { 5295, 2655 }, // 11 add link
    { 5295, 3735 }, // 12 connection status
    { 6735, 1815 }, // 13 message and question
    { 7575, 6375 }, // 14 settings
    { 4935, 2055 }, // 15 web progress, with room for its Cancel
    { 6735, 4815 }, // 16 results settings
    { 6615, 4335 }, // 17 unknown processor
    { 5055, 2895 }, // 18 password
    { 4935, 4575 }, // 19 about
    { 7335, 4935 }, // 20 repeated run
    { 0, 0 }, // 21 empty
    { 0, 0 }, // 22 empty
    { 7695, 6975 }, // 23 server directory
} };

} // namespace

// Keeps the keyboard and the mouse with the question on screen: Tab goes round
// its controls, keys and clicks for the window behind it are dropped (the title
// bar but for its commands, and the resize grip, stay usable, so the window can
// still be moved, sized and closed) and a focus that lands outside it (a click on
// a menu title, a control of the window enabled again) comes back.
class KeyboardHold : public QObject {
public:
    explicit KeyboardHold(DialogFrames& frames)
        : frames(frames)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Refocus(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)
            return HoldMouse(watched, type);
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        QWidget* window = frames.Window();
        const int holder = window ? frames.KeyboardHolder() : -1;
        if (holder < 0)
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // The window sees every key before its focused control does: there Alt and
        // a letter open a menu and Alt then F4 asks the exit question again.
        if (watched == window->windowHandle())
            return (key.modifiers() & Qt::AltModifier) || key.key() == Qt::Key_Alt;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || target->window() != window)
            return false;
        const QWidget* frame = frames.Frame(holder);
        if (target != frame && !frame->isAncestorOf(target))
            return true; // the window behind the question, also a key the question left unused
        // A menu opened with the pointer cannot take the keyboard from the question,
        // so the question's Escape closes it first.
        if (key.key() == Qt::Key_Escape && frames.PopupOpen()) {
            if (type == QEvent::KeyPress)
                frames.ClosePopups();
            return true;
        }
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        if (!tab || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (type == QEvent::KeyPress)
            MoveFocus(holder, key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        return true;
    }

private:
    // A click behind the question reaches nothing there and gives the question
    // the focus again; its release and double-click go the same way.
    bool HoldMouse(QObject* watched, QEvent::Type type)
    {
        auto* target = qobject_cast<QWidget*>(watched);
        QWidget* window = frames.Window();
        if (!target || !window || target->window() != window)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            const bool held = heldPress == target;
            heldPress = nullptr;
            return held;
        }
        const int holder = frames.KeyboardHolder();
        if (holder < 0 || frames.TakesClicksDuringQuestion(holder, *target))
            return false;
        heldPress = target;
        const QWidget* frame = frames.Frame(holder);
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || (focused != frame && !frame->isAncestorOf(focused)))
            frames.FocusFirstStop(holder);
        return true;
    }

    void MoveFocus(int holder, bool forward)
    {
        const std::vector<QWidget*> stops = frames.KeyboardStops(holder);
        if (stops.empty())
            return;
        const QWidget* focused = QApplication::focusWidget();
        const auto at = std::find(stops.begin(), stops.end(), focused);
        const int count = int(stops.size());
        int next = 0;
        if (at != stops.end())
            next = (int(at - stops.begin()) + (forward ? 1 : count - 1)) % count;
        stops[size_t(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    void Refocus(QWidget* now)
    {
        QWidget* window = frames.Window();
        if (refocusing || !now || !window || now->window() != window)
            return;
        const int holder = frames.KeyboardHolder();
        if (holder < 0)
            return;
        const QWidget* frame = frames.Frame(holder);
        if (now == frame || frame->isAncestorOf(now))
            return;
        refocusing = true;
        frames.FocusFirstStop(holder);
        refocusing = false;
    }

    DialogFrames& frames;
    bool refocusing = false;
    QPointer<QWidget> heldPress; // where the last click that was held back went
};

QSize DesignFrameSize(int n)
{
    return n >= 0 && n < DialogFrameCount ? DesignSizes[size_t(n)] : QSize();
}

DialogFrames::DialogFrames(DialogFrameControls given, const ContentArea& contentArea, DialogFrameHost& host)
    : contentArea(contentArea)
    , host(host)
{
    controls.window = given.window;
    controls.frames.assign(given.frames.begin(), given.frames.end());
    controls.headers.assign(given.headers.begin(), given.headers.end());
    controls.panels.assign(given.panels.begin(), given.panels.end());
    controls.explorerHolder = given.explorerHolder;
    controls.writeBoxList = given.writeBoxList;
    controls.resizeGrip = given.resizeGrip;
    controls.titleCommands.assign(given.titleCommands.begin(), given.titleCommands.end());
    heldKeyboard[size_t(ExitFrame)] = true;
    keyboardHold = std::make_unique<KeyboardHold>(*this);
}

DialogFrames::~DialogFrames() = default;

bool DialogFrames::PopupOpen() const
{
    return host.PopupOpen();
}

void DialogFrames::ClosePopups()
{
    host.ClosePopups();
}

void DialogFrames::HoldKeyboard(int n, bool hold)
{
    if (n >= 0 && n < DialogFrameCount)
        heldKeyboard[size_t(n)] = hold;
}

int DialogFrames::KeyboardHolder() const
{
    const auto usable = [](const controls::ControllerBox* frame) {
        return frame && frame->isVisible() && frame->isEnabled();
    };
    bool held = false;
    for (int n = 0; n < DialogFrameCount && !held; ++n)
        held = heldKeyboard[size_t(n)] && usable(Frame(n));
    if (!held || !controls.window)
        return -1;
    // Children are kept in stacking order: the last usable frame lies on top.
    const QObjectList& order = controls.window->children();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (int n = 0; n < int(controls.frames.size()); ++n)
            if (controls.frames[size_t(n)] == *it && usable(controls.frames[size_t(n)]))
                return n;
    return -1;
}

std::vector<QWidget*> DialogFrames::KeyboardStops(int n) const
{
    std::vector<QWidget*> stops;
    controls::ControllerBox* frame = Frame(n);
    if (!frame)
        return stops;
    for (QWidget* control : frame->findChildren<QWidget*>()) {
        // A control that hands its focus on is reached through the one it hands it to.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() && control->isVisibleTo(frame)
            && control->isEnabled())
            stops.push_back(control);
    }
    std::stable_sort(stops.begin(), stops.end(), [frame](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapTo(frame, QPoint(0, 0));
        const QPoint pb = b->mapTo(frame, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return stops;
}

bool DialogFrames::TakesClicksDuringQuestion(int n, const QWidget& target) const
{
    const auto within = [&target](const QWidget* area) {
        return area && (area == &target || area->isAncestorOf(&target));
    };
    // A theme switched or a program started behind the question would be done
    // before the user answered it.
    for (const QPointer<QWidget>& command : controls.titleCommands)
        if (within(command))
            return false;
    // The bare window behind the controls starts nothing.
    return &target == controls.window.data() || within(Frame(n)) || within(Header(0))
        || within(controls.resizeGrip);
}

void DialogFrames::FocusFirstStop(int n)
{
    controls::ControllerBox* frame = Frame(n);
    if (!frame)
        return;
    const std::vector<QWidget*> stops = KeyboardStops(n);
    if (!stops.empty())
        stops.front()->setFocus(Qt::OtherFocusReason);
    else
        frame->setFocus(Qt::OtherFocusReason);
}

QWidget* DialogFrames::Header(int n) const
{
    return n >= 0 && n < int(controls.headers.size()) ? controls.headers[size_t(n)].data() : nullptr;
}

controls::ControllerBox* DialogFrames::Frame(int n) const
{
    return n >= 0 && n < int(controls.frames.size()) ? controls.frames[size_t(n)].data() : nullptr;
}

double DialogFrames::Tpp() const
{
    for (controls::ControllerBox* frame : controls.frames)
        if (frame)
            return frame->Tpp();
    return 15.0;
}

void DialogFrames::CentreFrame(int n)
{
    const int first = n < 0 ? 0 : n;
    const int last = n < 0 ? int(controls.frames.size()) - 1 : n;
    const double scaleWidth = controls.window ? controls.window->width() * Tpp() : 0.0;
    for (int i = first; i <= last; ++i) {
        controls::ControllerBox* frame = Frame(i);
        if (!frame)
            continue;
        const double width = frame->ScaleWidth();
        const double height = frame->ScaleHeight();
        double left;
        if (width <= contentArea.ContentWidth)
            left = contentArea.ContentWidth / 2.0 - width / 2.0 + contentArea.ContentLeft;
        else
            left = scaleWidth / 2.0 - width / 2.0;
        // A frame taller than the page area rises above it; nothing limits it.
        const double top = contentArea.ContentHeight / 2.0 - height / 2.0 + contentArea.ContentTop;
        frame->MoveTwips(left, top);
    }
}

void DialogFrames::ShowFrame(int n)
{
    controls::ControllerBox* frame = Frame(n);
    if (!frame)
        return;
    CentreFrame(n);
    QWidget* hadFocus = controls.window ? controls.window->focusWidget() : nullptr;
    if (frame->isHidden() && n < int(focusBefore.size()) && hadFocus && !frame->isAncestorOf(hadFocus))
        focusBefore[size_t(n)] = hadFocus;
    frame->raise();
    frame->show();
    host.HideMenu(1);
    host.HideMenu(0);
    for (int header : { StatusBarHeader, TitleBarHeader })
        if (QWidget* strip = Header(header))
            strip->raise();
    host.ClosePopups();
    // The tip of the day waits its turn: a dialog that asks something, already on
    // screen (the unknown-processor dialog or a message at start-up), stays above
    // it and keeps the focus.
    bool beneath = false;
    if (n == TipFrame)
        for (int asking : { UnknownCpuFrame, MessageFrame })
            if (controls::ControllerBox* above = Frame(asking); above && above->isVisible()) {
                above->raise();
                beneath = true;
            }
    if (beneath)
        return;
    // The frame takes the focus: a hand-over still owed would take it away again.
    focusOwed = -1;
    const QWidget* focused = controls.window ? controls.window->focusWidget() : nullptr;
    if (!focused || !frame->isAncestorOf(focused))
        host.FocusFrame(n);
}

void DialogFrames::HideFrame(int n)
{
    host.SetMenuButtonHighlight(-1);
    controls::ControllerBox* frame = Frame(n);
    if (!frame)
        return;
    const QWidget* focused = controls.window ? controls.window->focusWidget() : nullptr;
    const bool withFocus = !frame->isHidden() && focused && frame->isAncestorOf(focused);
    frame->hide();
    if (withFocus) {
        focusOwed = n;
        GiveFocusBack();
    }
}

int DialogFrames::TopFrame() const
{
    if (!controls.window)
        return -1;
    // Children are kept in stacking order: the last visible frame lies on top.
    const QObjectList& order = controls.window->children();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (int n = 0; n < int(controls.frames.size()); ++n)
            if (controls.frames[size_t(n)] == *it && controls.frames[size_t(n)]->isVisible())
                return n;
    return -1;
}

void DialogFrames::GiveFocusBack()
{
    QWidget* window = controls.window;
    if (focusOwed < 0 || !window)
        return;
    const auto usable = [window](const QWidget* control) {
        return control && control->isVisibleTo(window) && control->isEnabled();
    };
    QWidget* before = focusOwed < int(focusBefore.size()) ? focusBefore[size_t(focusOwed)].data() : nullptr;
    const int top = TopFrame();
    if (top >= 0) {
        controls::ControllerBox* above = Frame(top);
        // A dialog locked under a question or a run takes the focus once it is usable.
        if (!above->isEnabled())
            return;
        focusOwed = -1;
        // A question comes back as it was first shown: on its first button.
        if (heldKeyboard[size_t(top)])
            FocusFirstStop(top);
        else if (usable(before) && above->isAncestorOf(before))
            before->setFocus(Qt::OtherFocusReason);
        else
            host.FocusFrame(top);
        if (!above->isAncestorOf(window->focusWidget()))
            window->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!locks.empty())
        return;
    focusOwed = -1;
    if (usable(before))
        before->setFocus(Qt::OtherFocusReason);
    else
        window->setFocus(Qt::OtherFocusReason);
}

void DialogFrames::RaiseFrames(int n)
{
    auto raiseHeader = [this](int index) {
        if (QWidget* strip = Header(index))
            strip->raise();
    };
    if (n < 0) {
        if (controls.explorerHolder)
            controls.explorerHolder->raise();
        raiseHeader(4);
        raiseHeader(3);
        raiseHeader(2);
        for (controls::ControllerBox* frame : controls.frames)
            if (frame)
                frame->raise();
    } else if (controls::ControllerBox* frame = Frame(n)) {
        frame->raise();
    }
    raiseHeader(StatusBarHeader);
    raiseHeader(TitleBarHeader);
}

void DialogFrames::EnableMainWindow(bool enabled, int keepFrame, int firstIndex)
{
    const QPointer<QWidget> focused = controls.window ? controls.window->focusWidget() : nullptr;
    if (!enabled)
        locks.push_back({ keepFrame, std::max(0, firstIndex) });
    else if (!locks.empty())
        locks.pop_back();
    ApplyLocks();
    // The control the lock took the focus from (the menu title whose item started
    // a run) is not where the kept frame hands it back: once the work is done, a
    // Return there would open that menu again.
    if (!enabled && focused && !focused->isEnabled() && keepFrame >= 0 && keepFrame < int(focusBefore.size())
        && focusBefore[size_t(keepFrame)] == focused)
        focusBefore[size_t(keepFrame)] = nullptr;
    // A locked part takes no pointer moves, so its hover look would outlast the lock.
    if (!enabled) {
        host.ClearHighlights(appearance::KeepNothing);
        return;
    }
    GiveFocusBack();
    // A question the lock had taken the keyboard from gets it back on its first button.
    const int holder = KeyboardHolder();
    const QWidget* now = controls.window ? controls.window->focusWidget() : nullptr;
    if (holder >= 0 && !(now && (now == Frame(holder) || Frame(holder)->isAncestorOf(now))))
        FocusFirstStop(holder);
}

// Each lock rules the strips and frames from its first index on, as a single lock
// would; the innermost lock that reaches an element decides it, so the frame a
// question or prompt keeps usable stays usable inside a run's lock, and what an
// inner lock leaves alone keeps the state the outer lock gave it.
const DialogFrames::Lock* DialogFrames::RulingLock(int n) const
{
    for (auto lock = locks.rbegin(); lock != locks.rend(); ++lock)
        if (n >= lock->firstIndex)
            return &*lock;
    return nullptr;
}

bool DialogFrames::HeaderLocked(int n) const
{
    return RulingLock(n) != nullptr;
}

bool DialogFrames::FrameLocked(int n) const
{
    const Lock* lock = RulingLock(n);
    return lock && n != MessageFrame && n != lock->keepFrame;
}

void DialogFrames::ApplyLocks()
{
    const bool anyLock = !locks.empty();
    for (int i = 0; i < int(controls.headers.size()); ++i)
        if (QWidget* strip = Header(i))
            strip->setEnabled(!HeaderLocked(i));
    for (controls::SimpleBox* panel : controls.panels)
        if (panel)
            panel->SetEnabled(!anyLock);
    for (int i = 0; i < int(controls.frames.size()); ++i)
        if (controls::ControllerBox* frame = Frame(i))
            frame->SetEnabled(!FrameLocked(i));
    if (controls.explorerHolder)
        controls.explorerHolder->SetEnabled(!anyLock);
    if (controls.writeBoxList)
        controls.writeBoxList->setEnabled(!anyLock);
    ShowLockPointer();
}

// A locked window tells the user so where the pointer goes: over what the lock
// takes away it shows the busy pointer while work runs, or the blocked pointer while
// a question or prompt waits for its answer. What stays usable (the kept frame, the
// message box, the title bar under a lock from index 1, the page scroll bar) keeps
// the ordinary pointer. Disabled parts show the nearest usable parent's pointer, so
// marking the window and its usable children is enough.
void DialogFrames::ShowLockPointer()
{
    for (const QPointer<QWidget>& child : arrowChildren)
        if (child)
            child->unsetCursor();
    arrowChildren.clear();
    QWidget* window = controls.window;
    if (!window)
        return;
    if (locks.empty()) {
        window->unsetCursor();
        return;
    }
    window->setCursor(LockPointer());
    for (QObject* object : window->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // A child with a pointer of its own keeps it.
        if (!child || child->isWindow() || !child->isEnabled() || child->testAttribute(Qt::WA_SetCursor))
            continue;
        child->setCursor(Qt::ArrowCursor);
        arrowChildren.push_back(child);
    }
}

Qt::CursorShape DialogFrames::LockPointer() const
{
    const int kept = locks.back().keepFrame;
    return kept == MessageFrame || kept == PromptFrame ? Qt::ForbiddenCursor : Qt::WaitCursor;
}

} // namespace mainwindow
