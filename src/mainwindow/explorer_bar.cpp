// The explorer bar: its frames stacked top-down with their buttons, sized to the
// bar's width and scrolled by the bar's own scroll bar; the window's tab order, the
// one routine that moves the focus, and the exit dialog.
#include "mainwindow/manager.h"

#include "mainwindow/document_commands.h"

#include "bench/results_file.h"
#include "core/rounding.h"

namespace mainwindow {

namespace {

constexpr int ExitQuestionLabel = 2;
constexpr int UnsavedExitText = 524;

} // namespace

void Manager::ConnectExplorer()
{
    // A drag of the bar's edge, a frame opened or closed, the bar scrolled: the bar
    // is laid out again.
    connect(ExplorerHolder, &controls::ExplorerHolder::SelfAlign, this, [this] { Check_Explorer_Frames(); });
    for (controls::ExplorerFrame* frame : ExplorerFrame)
        connect(frame, &controls::ExplorerFrame::SelfAlign, this, [this] {
            // The layout itself changes the frames' heights: those changes are its own.
            if (!explorerLayoutRunning)
                LayoutExplorer(1);
        });
    connect(VScrollButton[0], &controls::VScrollButton::SliderDrag, this, [this](int32_t now) {
        ClosePopups();
        if (VScrollButton[0]->isHidden())
            return;
        state.window.ExplorerScrollTop = state.core.pixelTwips.px8 - now;
        LayoutExplorer(0);
    });
    connect(VScrollButton[1], &controls::VScrollButton::SliderDrag, this, [this](int32_t now) {
        ClosePopups();
        const int page = state.window.CurrentPage;
        if (VScrollButton[1]->isHidden() || page < 0 || page >= counts::SimpleBox)
            return;
        controls::SimpleBox& panel = *SimpleBox[size_t(page)];
        const QRect r = Twips(panel);
        Place(panel, r.x(), state.window.contentArea.ContentTop - now, r.width(), r.height());
        ShowResultsInView();
    });
}

void Manager::LayoutExplorer(int Force)
{
    explorerLayoutRunning = true;
    LayoutExplorerNow(Force);
    explorerLayoutRunning = false;
}

void Manager::LayoutExplorerNow(int Force)
{
    auto& window = state.window;
    const auto& px = state.core.pixelTwips;
    controls::VScrollButton& bar = *VScrollButton[0];
    const QRect holder = Twips(*ExplorerHolder);
    auto shown = [](const QWidget* w) { return !w->isHidden(); };

    int32_t stack = px.px8;
    for (controls::ExplorerFrame* frame : ExplorerFrame)
        if (shown(frame))
            stack = Twips(*frame).height() + stack + px.px8;
    window.ExplorerStackHeight = stack;

    bar.SetGap(holder.height());
    bar.SetPlay(window.ExplorerStackHeight);
    if (holder.height() >= window.ExplorerStackHeight) {
        if (shown(&bar)) {
            bar.hide();
            window.ExplorerScrollTop = px.px8;
        }
    } else if (!shown(&bar)) {
        bar.SetValue(0);
        bar.show();
    }
    bar.Process_CoOrdinates(0);

    if (holder.width() != 0 || shown(&bar) || Force != 0 || state.core.startingUp) {
        const int32_t frameWidth
            = ExplorerHolder->UseableArea() - px.px16 - (shown(&bar) ? Twips(bar).width() : 0);
        for (controls::ExplorerFrame* frame : ExplorerFrame) {
            const QRect r = Twips(*frame);
            Place(*frame, px.px8, r.y(), std::max(0, frameWidth), r.height());
            frame->Elipser_Check();
        }
        for (controls::ExplorerButton* button : ExplorerButton)
            if (shown(button)) {
                const QRect r = Twips(*button);
                Place(*button, r.x(), r.y(), std::max(0, frameWidth - px.px16), r.height());
                button->Align_Controls();
            }
        const int frames = int(ExplorerFrame.size());
        std::vector<int32_t> nextTop(size_t(frames), 31 * px.px1);
        std::vector<int32_t> panel(size_t(frames), 0);
        for (controls::ExplorerButton* button : ExplorerButton) {
            const int frame = button->Tag().toInt();
            // A hidden button (17, which has no command) takes no room: counting it
            // left an empty row between its neighbours.
            if (frame < 0 || frame >= frames || !shown(button))
                continue;
            const QRect r = Twips(*button);
            Place(*button, r.x(), nextTop[size_t(frame)], r.width(), r.height());
            panel[size_t(frame)] += r.height() + px.px6;
            nextTop[size_t(frame)] = r.height() + nextTop[size_t(frame)] + px.px6;
        }
        for (int i = 0; i < frames; ++i)
            ExplorerFrame[size_t(i)]->SetPanelHeight(panel[size_t(i)]);
    }

    int32_t top = window.ExplorerScrollTop;
    for (controls::ExplorerFrame* frame : ExplorerFrame)
        if (shown(frame)) {
            const QRect r = Twips(*frame);
            Place(*frame, r.x(), top, r.width(), r.height());
            frame->Refresh();
            top = Twips(*frame).height() + top + px.px8;
        }
}

void Manager::Check_Explorer_Frames()
{
    auto& window = state.window;
    if (window.ExplorerAlignBusy)
        return;
    window.ExplorerAlignBusy = true;
    controls::VScrollButton& bar = *VScrollButton[0];
    const QRect r = Twips(bar);
    Place(bar, ExplorerHolder->UseableArea() - r.width(), 0, r.width(), Twips(*ExplorerHolder).height());
    ComputeContentArea();
    LayoutExplorer(0);
    LayoutCurrentPage();
    update();
    window.ExplorerAlignBusy = false;
}

void Manager::SetTabOrder()
{
    tabOrder.clear();
    for (auto* b : MenuButton)
        tabOrder.push_back(b);
    int lastFrame = -1;
    for (auto* b : ExplorerButton) {
        const int frame = b->Tag().toInt();
        if (frame != lastFrame && frame >= 0 && frame < int(ExplorerFrame.size()))
            tabOrder.push_back(ExplorerFrame[size_t(frame)]);
        lastFrame = frame;
        tabOrder.push_back(b);
    }
    for (auto* b : CommandButton)
        tabOrder.push_back(b);
    for (auto* b : WriteBox)
        tabOrder.push_back(b);
    for (auto* l : FrameList)
        tabOrder.push_back(l);
    for (auto* o : OptionBox)
        if (o != OptionBox[14])
            tabOrder.push_back(o);
    for (auto* l : ComplexList)
        if (l)
            tabOrder.push_back(l);
    tabOrder.push_back(PlatInfoCplxList[0]);
    for (auto* c : ChatterBox)
        tabOrder.push_back(c);
    for (auto* b : FrameButton)
        tabOrder.push_back(b);
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The QuickHelp switch is clicked, never tabbed to.
    OptionBox[14]->setFocusPolicy(Qt::ClickFocus);
}

void Manager::FocusControl(int Kind, int Index)
{
    QWidget* target = nullptr;
    auto pick = [Index](const auto& array) -> QWidget* {
        return Index >= 0 && Index < int(array.size()) ? array[size_t(Index)] : nullptr;
    };
    switch (Kind) {
    case 0:
        target = pick(CommandButton);
        break;
    case 1:
        target = pick(MenuButton);
        break;
    case 2:
        target = WriteBoxList;
        break;
    case 3:
        target = pick(WriteBox);
        break;
    case 4:
        activateWindow();
        target = this;
        break;
    default:
        return;
    }
    // A hidden or disabled control cannot take the focus: nothing happens then.
    if (target && (target == this || (target->isVisibleTo(this) && target->isEnabled())))
        target->setFocus(Qt::OtherFocusReason);
}

void Manager::FocusAtHandOver()
{
    // The frame drawn on top is the last visible one among the window's children.
    int top = -1;
    int topOrder = -1;
    const QObjectList& order = children();
    for (int n = 0; n < int(ControllerBox.size()); ++n)
        if (ControllerBox[size_t(n)] && ControllerBox[size_t(n)]->isVisible())
            if (const int at = int(order.indexOf(ControllerBox[size_t(n)])); at > topOrder) {
                top = n;
                topOrder = at;
            }
    if (top < 0)
        FocusControl(1, 0);
    else
        FocusFrame(top);
}

void Manager::FocusMainWindow()
{
    // The control that had the focus when the window went away (the button of an
    // open message box) takes it back, so Return still presses it.
    QWidget* had = focusWidget();
    FocusControl(4, 0);
    if (had && had != this && had->isVisibleTo(this) && had->isEnabled())
        had->setFocus(Qt::ActiveWindowFocusReason);
}

void Manager::ShowExitDialog()
{
    if (!isVisible() || isMinimized())
        showNormal();
    frames->ShowFrame(ExitFrame);
    // Results that were never saved: the question says so, and saving them is offered first.
    const bool unsaved = ResultsUnsaved(state);
    if (PlainLabel* question = Element(FrameLabel, ExitQuestionLabel)) {
        const QString unsavedText = bench::ResultsMessageText(state.texts, UnsavedExitText,
            QStringLiteral("The results have changed since they were last saved. Save them before Brontal exits?"));
        if (question->Caption() != unsavedText)
            exitQuestion = question->Caption();
        question->SetCaption(unsaved ? unsavedText : exitQuestion);
    }
    if (services.session->SessionOpen() || unsaved) {
        CommandButton[51]->show();
        FocusControl(0, 51);
    } else {
        CommandButton[51]->hide();
        FocusControl(0, 2);
    }
}

} // namespace mainwindow
