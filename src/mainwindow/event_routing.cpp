// Where the events of the window's control arrays go: pointer movements set or
// clear hover highlights, clicks close the pop-ups and run a command, a dialog
// button or an option; score lists sort on a header click, dialog lists act on a
// double-click, dialog frames follow a drag, lists, graphs and explorer frames
// scroll into view when the keyboard focus reaches them, and Escape closes the
// open menu or the frame on top.
#include "mainwindow/manager.h"

#include "core/string_tables.h"
#include "mainwindow/dialog_buttons.h"

#include <QEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace mainwindow {

namespace {

// Runs a handler when its control receives the keyboard focus.
// Runs a handler when its control gets an event of one type (the event goes on).
class EventHook : public QObject {
public:
    // The hook's parent is the control it watches, so it is deleted along with that control.
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent)
        , type(type)
        , handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            handler();
        // Returning false lets the control still receive the event after the handler has run.
        return false;
    }

private:
    QEvent::Type type;
    std::function<void()> handler;
};

void OnFocusIn(QWidget* control, std::function<void()> handler)
{
    // Each call adds another hook, so connecting the same control twice runs both handlers.
    control->installEventFilter(new EventHook(control, QEvent::FocusIn, std::move(handler)));
}

// A tooltip left standing would lie over the frame or menu that opened.
void OnShowHideTip(QWidget* control, QWidget* tip)
{
    control->installEventFilter(new EventHook(control, QEvent::Show, [tip] { tip->hide(); }));
}

// The indexes of particular lists, buttons and the chat line within FrameList, CommandButton and
// WriteBox. ScoreColumnsShown is the column count passed to Submit_Data_Array for score and
// platform lists.
constexpr int FoundServersList = 0;
constexpr int SessionUsersList = 1;
constexpr int SharedLinksList = 2;
constexpr int TaskList = 4;
constexpr int JoinButton = 11;
constexpr int SwitchToTaskButton = 32;
constexpr int ChatLine = 5;
constexpr int ScoreColumnsShown = 5;

} // namespace

void Manager::ConnectEvents()
{
    // The filter is application-wide, so eventFilter sees Escape whichever child holds the
    // keyboard focus.
    qApp->installEventFilter(this);
    ConnectHover();
    ConnectClicks();
    ConnectLists();
    ConnectFrames();
}

void Manager::ConnectHover()
{
    // The lambdas capture the highlighter by reference, so it must outlive this window's
    // connections; these are cut when the window goes, because this is their context object.
    auto& h = *highlighter;
    auto clearAll = [this] { ClearHighlights(0); };
    // CommandButton, OptionBox, FrameList, FrameImage, FrameLabel and WriteBox may hold null slots
    // and are checked. The other arrays are connected unchecked.
    for (int n = 0; n < int(CommandButton.size()); ++n)
        if (CommandButton[size_t(n)])
            connect(CommandButton[size_t(n)], &controls::CommandButton::MouseMove, this,
                [&h, n] { h.SetCommandButtonHighlight(n); });
    for (int n = 0; n < int(OptionBox.size()); ++n)
        if (OptionBox[size_t(n)])
            connect(OptionBox[size_t(n)], &controls::OptionBox::MouseMove, this, [this, &h, n] {
                h.SetOptionBoxHighlight(n);
                ShowToolTipAt(0, 0);
            });
    // Moving over one tool group clears the highlights of the neighbouring groups, so only one
    // button across the toolbar and the menu bar stays lit.
    for (int n = 0; n < int(ToolButton.size()); ++n)
        connect(ToolButton[size_t(n)], &controls::ToolButton::MouseMove, this, [&h, n] {
            h.SetOtherToolHighlight(-1);
            h.SetMenuButtonHighlight(-1);
            h.SetToolButtonHighlight(n);
        });
    for (int n = 0; n < int(OtherTool.size()); ++n)
        connect(OtherTool[size_t(n)], &controls::ToolButton::MouseMove, this, [&h, n] {
            h.SetToolButtonHighlight(-1);
            h.ClearPlatformListHighlight();
            h.SetOtherToolHighlight(n);
        });
    for (int n = 0; n < int(MenuButton.size()); ++n)
        connect(MenuButton[size_t(n)], &controls::MenuButton::MouseMove, this, [this, &h, n] {
            h.SetToolButtonHighlight(-1);
            h.SetMenuButtonHighlight(n);
            ShowToolTipAt(0, 0);
            h.HideMenuFocus();
        });
    for (int n = 0; n < int(ExplorerButton.size()); ++n)
        connect(ExplorerButton[size_t(n)], &controls::ExplorerButton::MouseMove, this,
            [this, &h, n](int command) {
                h.SetExplorerButtonHighlight(n);
                ShowToolTipAt(command, 3);
            });
    for (int n = 0; n < int(ExplorerFrame.size()); ++n) {
        connect(ExplorerFrame[size_t(n)], &controls::ExplorerFrame::HeaderMove, this, [this, &h, n] {
            h.SetExplorerFrameHighlight(n);
            h.HideMenuFocus();
            // PointerMarker records the control the pointer last moved over: "exf" plus n for a
            // frame header, "3" plus n for a frame body, "2" plus n for a score list, and "1" plus
            // n for a graph. The focus handlers compare against it, so a focus that the mouse
            // brought does not scroll the page.
            PointerMarker = QStringLiteral("exf") + QString::number(n);
        });
        connect(ExplorerFrame[size_t(n)], &controls::ExplorerFrame::MouseMove, this, [this, n] {
            ClearHighlights(0);
            PointerMarker = QStringLiteral("3") + QString::number(n);
        });
    }
    // ClearHighlights gets 1 from frame lists, 2 from platform lists and 3 from chat boxes; every
    // other surface passes 0.
    for (controls::ComplexList* list : FrameList)
        if (list)
            connect(list, &controls::ComplexList::MouseMove, this, [this] { ClearHighlights(1); });
    for (controls::ComplexList* list : PlatInfoCplxList)
        connect(list, &controls::ComplexList::MouseMove, this, [this] { ClearHighlights(2); });
    for (controls::ChatterBox* chat : ChatterBox)
        connect(chat, &controls::ChatterBox::MouseMove, this, [this] { ClearHighlights(3); });
    for (PlainImage* image : FrameImage)
        if (image)
            connect(image, &PlainImage::MouseMove, this, clearAll);
    for (PlainLabel* label : FrameLabel)
        if (label)
            connect(label, &PlainLabel::MouseMove, this, clearAll);
    for (controls::StatusLabel* label : StatusLabel)
        connect(label, &controls::StatusLabel::MouseMove, this, clearAll);
    for (controls::SimpleBox* panel : SimpleBox)
        connect(panel, &controls::SimpleBox::MouseMove, this, clearAll);
    for (controls::WriteBox* box : WriteBox)
        if (box)
            connect(box, &controls::WriteBox::MouseMove, this, clearAll);
    connect(ExplorerHolder, &controls::ExplorerHolder::MouseMove, this, clearAll);
    connect(ToolTipBox, &controls::ToolTipBox::MouseMove, this, [this] { ShowToolTipAt(0, 0); });
}

void Manager::ConnectClicks()
{
    auto closePopups = [this] { ClosePopups(); };
    // RunCommand's second argument names the source group: 0 for tool buttons, 1 for explorer
    // buttons and 2 for other tools. Menu boxes pass their own type.
    for (int n = 0; n < int(ToolButton.size()); ++n)
        connect(ToolButton[size_t(n)], &controls::ToolButton::Click, this, [this, n](int command) {
            ClosePopups();
            RunCommand(n, 0, command);
        });
    for (int n = 0; n < int(OtherTool.size()); ++n)
        connect(OtherTool[size_t(n)], &controls::ToolButton::Click, this, [this, n](int command) {
            ClosePopups();
            RunCommand(n, 2, command);
        });
    for (int n = 0; n < int(ExplorerButton.size()); ++n)
        connect(ExplorerButton[size_t(n)], &controls::ExplorerButton::Click, this, [this, n](int command) {
            ClosePopups();
            RunCommand(n, 1, command);
        });
    for (int n = 0; n < int(MenuBox.size()); ++n) {
        connect(MenuBox[size_t(n)], &controls::MenuBox::Click, this,
            [this](int index, int type, int command) { RunCommand(index, type, command); });
        // A menu box's request to hide goes through the menu manager by box index, not straight to
        // the widget.
        connect(MenuBox[size_t(n)], &controls::MenuBox::HideMe, this, [this, n] { menus->BoxHideRequest(n); });
        connect(MenuBox[size_t(n)], &controls::MenuBox::MouseMove, this, [this] { ClearHighlights(0); });
    }
    for (int n = 0; n < int(MenuButton.size()); ++n) {
        connect(MenuButton[size_t(n)], &controls::MenuButton::Click, this,
            [this, n] { menus->MenuButtonClicked(n); });
        connect(MenuButton[size_t(n)], &controls::MenuButton::KeyPress, this,
            [this](int key) { menus->HandleAltKeys(key); });
    }
    for (int n = 0; n < int(CommandButton.size()); ++n)
        if (CommandButton[size_t(n)])
            connect(CommandButton[size_t(n)], &controls::CommandButton::Click, this, [this, n] {
                ClearHighlights(0);
                ClosePopups();
                DialogButton(n);
            });
    for (int n = 0; n < int(FrameButton.size()); ++n)
        connect(FrameButton[size_t(n)], &controls::CommandButton::Click, this, [this, n] {
            ClearHighlights(0);
            ClosePopups();
            FrameButtonClick(n);
        });
    for (int n = 0; n < int(OptionBox.size()); ++n)
        if (OptionBox[size_t(n)])
            connect(OptionBox[size_t(n)], &controls::OptionBox::Click, this, [this, n] {
                ClearHighlights(0);
                ClosePopups();
                OptionClicked(n);
            });
    for (int n = 0; n < int(ExplorerFrame.size()); ++n)
        connect(ExplorerFrame[size_t(n)], &controls::ExplorerFrame::Click, this, [this] {
            ClosePopups();
            // The explorer is laid out again before the explorer bar is told about coordinate 0,
            // so the bar works from the new layout.
            LayoutExplorer(1);
            VScrollButton[0]->Process_CoOrdinates(0);
        });
    if (!LinkLabel.empty() && LinkLabel[0])
        connect(LinkLabel[0], &PlainLabel::Click, this, [this] {
            // The found-servers frame shows its hint below a shorter list.
            const QRect list = Twips(*FrameList[FoundServersList]);
            // The list keeps its position and width but is cut to 2670 twips high. Image 11 and
            // label 55 are then shown below it, and the link hides itself so it cannot be clicked
            // again.
            Place(*FrameList[FoundServersList], list.x(), list.y(), list.width(), 2670);
            FrameImage[11]->show();
            FrameLabel[55]->show();
            LinkLabel[0]->hide();
        });
    for (controls::ChatterBox* chat : ChatterBox)
        connect(chat, &controls::ChatterBox::Click, this, closePopups);
    for (controls::ComplexList* list : PlatInfoCplxList) {
        connect(list, &controls::ComplexList::Click, this, closePopups);
        connect(list, &controls::ComplexList::HeaderClick, this, closePopups);
    }
    for (controls::ComplexList* list : FrameList)
        if (list) {
            connect(list, &controls::ComplexList::Click, this, closePopups);
            connect(list, &controls::ComplexList::HeaderClick, this, closePopups);
        }
    for (controls::SimpleBox* panel : SimpleBox)
        connect(panel, &controls::SimpleBox::Click, this, closePopups);
    for (controls::ControllerBox* frame : ControllerBox)
        connect(frame, &controls::ControllerBox::Click, this, closePopups);
    connect(ExplorerHolder, &controls::ExplorerHolder::Click, this, closePopups);
    for (PlainImage* image : FrameImage)
        if (image)
            connect(image, &PlainImage::Click, this, closePopups);
    for (PlainLabel* label : FrameLabel)
        if (label)
            connect(label, &PlainLabel::Click, this, closePopups);
    for (PlainLabel* label : LightLabel)
        connect(label, &PlainLabel::Click, this, closePopups);
    for (controls::StatusLabel* label : StatusLabel)
        connect(label, &controls::StatusLabel::Click, this, closePopups);
    for (controls::WriteBox* box : WriteBox)
        if (box)
            connect(box, &controls::WriteBox::KeyPressed, this, [this, box](int key, int shift) {
                // The box's index is found by its position in WriteBox, so WriteBox_KeyPressed
                // gets the same index the array uses.
                const auto it = std::find(WriteBox.begin(), WriteBox.end(), box);
                WriteBox_KeyPressed(int(it - WriteBox.begin()), key, shift);
            });
    if (WeBrowser)
        OnFocusIn(WeBrowser, closePopups);
}

// A test's section on the result pages, as it is built.
void Manager::ConnectResultSection(int n)
{
    // n is used unchecked in ComplexList, GraphBox, ScoreLabel and StylishLabel, so all four must
    // already hold test n's controls.
    controls::ComplexList* list = ComplexList[size_t(n)];
    controls::GraphBox* graph = GraphBox[size_t(n)];
    auto clearAll = [this] { ClearHighlights(0); };
    auto closePopups = [this] { ClosePopups(); };
    connect(list, &controls::ComplexList::MouseMove, this, [this, n] {
        PointerMarker = QStringLiteral("2") + QString::number(n);
        ClearHighlights(1);
    });
    connect(graph, &controls::GraphBox::MouseMove, this, [this, n] {
        PointerMarker = QStringLiteral("1") + QString::number(n);
        ClearHighlights(0);
    });
    connect(list, &controls::ComplexList::Click, this, closePopups);
    connect(graph, &controls::GraphBox::Click, this, closePopups);
    for (controls::StylishLabel* label : { ScoreLabel[size_t(n)], StylishLabel[size_t(n)] }) {
        connect(label, &controls::StylishLabel::MouseMove, this, clearAll);
        connect(label, &controls::StylishLabel::Click, this, closePopups);
    }
    connect(list, &controls::ComplexList::HeaderClick, this, [this, n](int column) { ScoreHeaderClick(n, column); });
    connect(list, &controls::ComplexList::Resized, this, [this, n] { ScoreListResized(n); });
    // Keyboard focus on the list or the graph scrolls the page to it, unless the pointer is
    // already over that control.
    OnFocusIn(list, [this, n] { ScoreListFocus(n); });
    OnFocusIn(graph, [this, n] { GraphFocus(n); });
}

void Manager::ConnectLists()
{
    for (int n = 0; n < int(ExplorerFrame.size()); ++n)
        OnFocusIn(ExplorerFrame[size_t(n)], [this, n] { ExplorerFrameFocus(n); });
    for (controls::ComplexList* list : PlatInfoCplxList)
        connect(list, &controls::ComplexList::Resized, this, [this, list] {
            const core::TextTable& platforms = state.tables.platformList;
            // An empty first cell means no platform list has been built yet; in that case the
            // resize submits nothing.
            if (!platforms.CellOr(0, 0).isEmpty())
                list->Submit_Data_Array(platforms, -1, ScoreColumnsShown);
        });
    // The chat page's user list is cut to its width too, once it has one.
    if (controls::ComplexList* users = Element(FrameList, SessionUsersList))
        connect(users, &controls::ComplexList::Resized, this, [this, users] {
            const core::TextTable& names = state.tables.userList;
            if (!names.CellOr(0, 0).isEmpty())
                users->Submit_Data_Array(names, -1, 0);
        });
    for (int n = 0; n < int(FrameList.size()); ++n)
        if (FrameList[size_t(n)])
            connect(FrameList[size_t(n)], &controls::ComplexList::DoubleClick, this,
                [this, n](int selection) { FrameListDoubleClick(n, selection); });
}

bool Manager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // An open menu or drop-down takes its own Escape, as it always has.
        auto* target = qobject_cast<QWidget*>(watched);
        // Escape is handled here only when no menu or drop-down is open, the widget is in this
        // window, and the window is enabled.
        if (!PopupOpen() && target && target->window() == this && isEnabled()) {
            // A held Escape closes one dialog, not every dialog in turn.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                EscapePressed();
            // The key is consumed even when it auto-repeats, so a held Escape reaches no control
            // at all.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

bool Manager::PopupOpen() const
{
    // The WriteBoxList drop-down and every menu box count as pop-ups.
    return (WriteBoxList && WriteBoxList->isVisible())
        || std::any_of(MenuBox.begin(), MenuBox.end(), [](const QWidget* menu) { return menu->isVisible(); });
}

void Manager::EscapePressed()
{
    // Children are kept in stacking order: the last visible frame lies on top.
    const QObjectList& stack = children();
    // The children are walked from last to first, so the first visible ControllerBox found is the
    // frame on top.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        auto* frame = qobject_cast<controls::ControllerBox*>(*it);
        if (!frame || !frame->isVisible())
            continue;
        const auto found = std::find(ControllerBox.begin(), ControllerBox.end(), frame);
        // Visible children that are not in ControllerBox are passed over.
        if (found == ControllerBox.end())
            continue;
        const int n = int(found - ControllerBox.begin());
        // A run is cancelled with its Cancel button only: the user was told to keep
        // off the keyboard, and an Escape meant for a locked menu must not end it.
        if (n == RunFrame && (state.run.RunActive || state.run.LoopMode))
            return;
        // By default the frame's own Cancel button is used.
        int cancel = FrameCancelButton(n);
        // A question that can be called off is called off, never answered.
        if (n == MessageFrame && Element(CommandButton, QuestionCancelButton)
            && CommandButton[QuestionCancelButton]->isVisible())
            cancel = QuestionCancelButton;
        const controls::CommandButton* button = Element(CommandButton, cancel);
        // Only the top frame is tried. If it is disabled, or its button is hidden or disabled,
        // Escape does nothing and the frames below are left alone.
        if (frame->isEnabled() && button && button->isVisible() && button->isEnabled())
            PressButton(cancel);
        return;
    }
}

void Manager::ConnectFrames()
{
    for (QWidget* cover : ControllerBox)
        OnShowHideTip(cover, ToolTipBox);
    for (QWidget* cover : MenuBox)
        OnShowHideTip(cover, ToolTipBox);
    for (int n = 0; n < int(ControllerBox.size()); ++n) {
        controls::ControllerBox* frame = ControllerBox[size_t(n)];
        connect(frame, &controls::ControllerBox::MouseDown, this, [this, n](int, int, float x, float y) {
            // GrabPoint is where inside the frame the press landed. An x of -1 means no drag is
            // under way.
            state.window.GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
            frames->RaiseFrames(n);
        });
        connect(frame, &controls::ControllerBox::MouseMove, this, [this, frame](int, int, float x, float y) {
            auto& window = state.window;
            // With no drag, a move only clears highlights. A move that arrives while the last one
            // is still placing the frame is dropped.
            if (window.GrabPoint.x() == -1 || window.WindowMoveBusy) {
                ClearHighlights(0);
                return;
            }
            window.WindowMoveBusy = true;
            const QRect r = Twips(*frame);
            // The frame shifts by how far the pointer has moved from the grab point. For example,
            // with the frame at x 1000, the grab at 200 and the pointer now at 260, the new x is
            // 1060.
            Place(*frame, r.x() - window.GrabPoint.x() + int(std::lround(x)),
                r.y() - window.GrabPoint.y() + int(std::lround(y)), r.width(), r.height());
            update();
            window.WindowMoveBusy = false;
        });
        // Releasing the button ends the drag, so later moves only clear highlights.
        connect(frame, &controls::ControllerBox::MouseUp, this, [this] { state.window.GrabPoint.setX(-1); });
    }
}

// --- The handlers that decide something --------------------------------------------

void Manager::ScoreHeaderClick(int n, int h)
{
    ClosePopups();
    core::TextTable3D& scores = state.tables.scoreTable;
    // With no list for test n, or no result for it, the header click sorts nothing.
    if (!Element(ComplexList, n) || !HasResult(scores, n))
        return;
    // The scores are sorted by column h in the shared table, so the order stays in place for later
    // submits.
    core::SortTable(scores, n, h);
    // The list is filled right here, so n's bit in waitingLists is cleared.
    waitingLists.reset(size_t(n));
    ComplexList[size_t(n)]->Submit_Data_Array(scores, n, ScoreColumnsShown);
}

void Manager::ScoreListResized(int n)
{
    const core::TextTable3D& scores = state.tables.scoreTable;
    if (!Element(ComplexList, n) || !HasResult(scores, n))
        return;
    waitingLists.reset(size_t(n));
    ComplexList[size_t(n)]->Submit_Data_Array(scores, n, ScoreColumnsShown);
}

void Manager::FrameListDoubleClick(int n, int selection)
{
    switch (n) {
    case FoundServersList:
        // The Join action runs only when its button is enabled, so a double-click cannot do what
        // the button would refuse.
        if (CommandButton[JoinButton]->isEnabled())
            DialogButton(JoinButton);
        break;
    case SessionUsersList:
    case SharedLinksList: {
        controls::WriteBox& line = *WriteBox[ChatLine];
        const int row = selection;
        QString text = line.Text();
        if (n == SessionUsersList) {
            const QString name = state.tables.userList.CellOr(0, row);
            // If the line is blank it becomes "name ". If it is "hi " it becomes "hi name". If it
            // is "hi" a space is added first, also giving "hi name".
            if (text.trimmed().isEmpty())
                text = name + QLatin1Char(' ');
            else if (text.endsWith(QLatin1Char(' ')))
                text += name;
            else
                text += QLatin1Char(' ') + name;
        } else {
            text += state.tables.linkList.CellOr(0, row).remove(QStringLiteral("http://"));
        }
        line.SetText(text);
        // The caret goes to the end of the new text and focus moves to the edit box, so typing
        // continues after the inserted text.
        line.SetSelectionStart(int(text.size()));
        line.WrBText.setFocus();
        break;
    }
    case TaskList:
        DialogButton(SwitchToTaskButton);
        break;
    default:
        break;
    }
}

void Manager::ScrollPageTo(int32_t top)
{
    controls::VScrollButton& bar = *VScrollButton[1];
    // A hidden page bar scrolls nothing. Otherwise the page stops five px8 steps above the
    // control's top.
    if (!bar.isHidden())
        bar.Submit_New_Coord(top - 5 * state.core.pixelTwips.px8);
}

void Manager::ScoreListFocus(int n)
{
    // A focus the mouse brought does not scroll. After a scroll, the marker is cleared so the next
    // focus from the keyboard scrolls again.
    if (PointerMarker == QStringLiteral("2") + QString::number(n))
        return;
    ScrollPageTo(Twips(*ComplexList[size_t(n)]).y());
    PointerMarker.clear();
}

void Manager::GraphFocus(int n)
{
    if (PointerMarker == QStringLiteral("1") + QString::number(n))
        return;
    ScrollPageTo(Twips(*GraphBox[size_t(n)]).y());
    PointerMarker.clear();
}

void Manager::ExplorerFrameFocus(int n)
{
    // Unlike the page handlers, this one leaves the marker as it is and skips the scroll when the
    // explorer bar is hidden.
    if (PointerMarker == QStringLiteral("3") + QString::number(n) || VScrollButton[0]->isHidden())
        return;
    VScrollButton[0]->Submit_New_Coord(Twips(*ExplorerFrame[size_t(n)]).y() + state.core.pixelTwips.px16);
}

void Manager::wheelEvent(QWheelEvent* event)
{
    // A turn that no control under the pointer took: over the explorer bar it
    // scrolls the bar, over the page shown it scrolls the page; over a dialog
    // frame or the chrome it scrolls nothing.
    controls::VScrollButton* bar = nullptr;
    const int page = state.window.CurrentPage;
    // The walk goes from the deepest child under the pointer up its parents, and stops at this
    // window or once a bar has been chosen.
    for (QWidget* w = childAt(event->position().toPoint()); w && w != this && !bar; w = w->parentWidget()) {
        if (w == ExplorerHolder)
            bar = VScrollButton[0];
        else if (page >= 0 && page < counts::SimpleBox && w == SimpleBox[size_t(page)])
            bar = VScrollButton[1];
    }
    const int steps = wheelSteps.Take(*event);
    // The event is accepted only when a bar was found and StepBy reports true; otherwise the turn
    // goes on unaccepted.
    event->setAccepted(bar && bar->StepBy(steps));
}

} // namespace mainwindow
