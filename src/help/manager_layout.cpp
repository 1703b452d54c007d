// The help window's layout: the resize handler, the page area, the views, the
// side panel's width changes and the tool bar's row of buttons.
#include "help/manager.h"

#include "core/text_fitting.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>

namespace help {

namespace {

// The side-panel control of each layout slot, in SideControl order.
struct SideSlot {
    // The slot names the position in the layout's side arrays, so the rectangle read for a control
    // in in.side comes back for the same control in out.side.
    SideControl slot;
    int array; // 0 FrameLabel, 1 WriteBox, 2 ComplexList, 3 CommandButton
    int index;
};
// This one table drives both the reading of rectangles before the layout and the placing and
// showing afterwards, so a side control absent from it is never moved or shown by LayoutHelpView.
constexpr SideSlot SideSlots[] = {
    { FrameLabel3, 0, 3 },
    { WriteBox1, 1, 1 },
    { FrameLabel4, 0, 4 },
    { ComplexList1, 2, 1 },
    { CommandButton2, 3, 2 },
    { FrameLabel0, 0, 0 },
    { WriteBox0, 1, 0 },
    { CommandButton0, 3, 0 },
    { CommandButton1, 3, 1 },
    { FrameLabel1, 0, 1 },
    { FrameLabel2, 0, 2 },
    { ComplexList0, 2, 0 },
};

} // namespace

void Manager::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize_Now();
}

// WindowMoveBusy is shared with the caption drag: while a drag moves the window and runs the
// pending events, or while this layout is running, a further call returns at once instead of
// laying out a half-moved window.
void Manager::Form_Resize_Now()
{
    auto& window = state.window;
    if (window.WindowMoveBusy)
        return;
    window.WindowMoveBusy = true;
    const int32_t width = ScaleWidthTwips();
    Place(*FormHeader[0], 0, 0, width, CaptionStripHeight);
    Place(*FormHeader[1], 0, ToolbarStripTop, width, ToolbarStripHeight);
    // The caption buttons go first because FitCaption reads the position of FormControl[1];
    // LayoutHelpView then sets contentArea, which the wait panel's centring below reads.
    PlaceCaptionButtons();
    FitCaption();
    LayoutHelpView();
    // The wait panel stays in the middle of the page area.
    const ContentArea& area = window.contentArea;
    controls::ControllerBox& popup = *ControllerBox[0];
    const double w = popup.ScaleWidth();
    const double h = popup.ScaleHeight();
    // A wait panel that fits the page area is centred on it; a wider one is centred on the whole
    // window. For example, a content area 6000 wide starting at 2000 and a panel 3000 wide give
    // 6000/2 - 1500 + 2000 = 3500.
    const double left = w <= area.ContentWidth ? area.ContentWidth / 2.0 - w / 2.0 + area.ContentLeft
                                               : ScaleWidth() / 2.0 - w / 2.0;
    popup.MoveTwips(left, area.ContentHeight / 2.0 - h / 2.0 + area.ContentTop);
    window.WindowMoveBusy = false;
}

// Buttons are laid from the window's right edge leftwards, the last one first, each with its gap
// to its right; only x changes. With a width of 9000, a last button 300 wide and px1 of 15, that
// button's left is 9000 - 300 - 15 = 8685, and the next button ends there.
void Manager::PlaceCaptionButtons()
{
    const auto& px = state.values.pixelTwips;
    const int32_t gaps[counts::FormControl] = { px.px4, px.px4, px.px1, px.px1, px.px1 };
    int32_t right = ScaleWidthTwips();
    for (int k = counts::FormControl - 1; k >= 0; --k) {
        const QRect r = Twips(*FormControl[size_t(k)]);
        const int32_t left = right - r.width() - gaps[k];
        Place(*FormControl[size_t(k)], left, r.y(), r.width(), r.height());
        right = left;
    }
}

// The title is cut with an ellipsis to end one button width before FormControl[1]: a button at
// 8000 and 300 wide gives a limit of 7700, and a limit below zero becomes zero. The caption box is
// then stretched to reach that button's left edge.
void Manager::FitCaption()
{
    const QRect button = Twips(*FormControl[1]);
    const int32_t limit = std::max(0, button.x() - button.width());
    FormCaption[0]->SetCaption(core::FitWithEllipsis(
        state.measurer, HelpWindowTitle, limit, state.theme.theme_font, true, state.measures.EllipsisWidth));
    const QRect caption = Twips(*FormCaption[0]);
    Place(*FormCaption[0], caption.x(), caption.y(), std::max(0, button.x() - caption.x()), caption.height());
}

// Only the stored content area changes here; no widget is moved, and a following LayoutHelpView
// replaces the area with its own result.
void Manager::PlaceHelpPanels()
{
    const QRect strip = Twips(*FormHeader[1]);
    state.window.contentArea = help::PlaceHelpPanels(ExplorerHolder->isVisibleTo(this),
        ExplorerHolder->ScaleWidth(), strip.y(), strip.height(), ScaleWidth(), ScaleHeight());
}

// The present twip rectangles of every control are read into the input, the widget-free layout
// computes the new ones, and they are written back; the panels' visibility and the side panel's
// place are applied even when the layout stops early.
void Manager::LayoutHelpView()
{
    auto control = [this](const SideSlot& slot) -> QWidget* {
        switch (slot.array) {
        case 0:
            return FrameLabel[size_t(slot.index)];
        case 1:
            return WriteBox[size_t(slot.index)];
        case 2:
            return ComplexList[size_t(slot.index)];
        default:
            return CommandButton[size_t(slot.index)];
        }
    };
    // The order here is the index order of in.question and out.question.
    QWidget* const question[QuestionControlCount] = { LineBox[0], LineBox[1], LineBox[2], TextArea[0],
        TextArea[1], DiffLabel[7], Commander[0], Commander[1] };

    HelpLayoutInput in;
    in.currentView = state.window.CurrentView;
    in.innerWidth = ScaleWidth();
    in.innerHeight = ScaleHeight();
    const QRect strip = Twips(*FormHeader[1]);
    in.toolbarTop = strip.y();
    in.toolbarHeight = strip.height();
    in.sidePanelWidth = Twips(*ExplorerHolder).width();
    in.sidePanelUseable = ExplorerHolder->UseableArea();
    in.px = state.values.pixelTwips;
    for (const SideSlot& slot : SideSlots)
        in.side[size_t(slot.slot)] = Twips(*control(slot));
    for (int i = 0; i < QuestionControlCount; ++i)
        in.question[size_t(i)] = Twips(*question[i]);

    const HelpLayout out = help::LayoutHelpView(in);
    ExplorerHolder->setVisible(out.sidePanelVisible);
    SimpleBox[0]->setVisible(out.pagePanelVisible);
    SimpleBox[1]->setVisible(out.questionPanelVisible);
    state.window.contentArea = out.area;
    // The side panel reaches from the page area's top to the bottom edge.
    Place(*ExplorerHolder, out.sidePanel.x(), out.sidePanel.y(), out.sidePanel.width(),
        std::max(0, out.sidePanel.height()));
    if (out.stopped)
        return;
    // Every SimpleBox gets the same rectangle; their visibility, set above, decides which one
    // shows.
    for (controls::SimpleBox* panel : SimpleBox)
        Place(
            *panel, out.pagePanels.x(), out.pagePanels.y(), out.pagePanels.width(), out.pagePanels.height());
    Place(*WebBrowser, out.browser.x(), out.browser.y(), out.browser.width(), out.browser.height());
    // Only tool buttons 2 to 5 show a view as pressed: the one whose command equals pressedCommand
    // is sunken, and the others are raised.
    for (int i : { 2, 3, 4, 5 })
        ToolButton[size_t(i)]->SetSunken(ToolButton[size_t(i)]->Command() == out.pressedCommand);
    for (const SideSlot& slot : SideSlots) {
        QWidget* widget = control(slot);
        const QRect& r = out.side[size_t(slot.slot)];
        Place(*widget, r.x(), r.y(), r.width(), r.height());
        widget->setVisible(out.sideVisible[size_t(slot.slot)]);
    }
    if (out.questionPanelVisible)
        for (int i = 0; i < QuestionControlCount; ++i) {
            const QRect& r = out.question[size_t(i)];
            Place(*question[i], r.x(), r.y(), r.width(), r.height());
        }
}

void Manager::LineUpHelpToolbar()
{
    std::vector<int32_t> lefts;
    std::vector<int32_t> widths;
    for (controls::ToolButton* button : ToolButton) {
        const QRect r = Twips(*button);
        lefts.push_back(r.x());
        // A hidden button is passed with width 0 so it takes no room in the row; only its x is
        // changed afterwards, and its y and size are kept.
        widths.push_back(button->isHidden() ? 0 : r.width());
    }
    const std::vector<int32_t> placed = help::LineUpHelpToolbar(lefts, widths);
    for (size_t i = 0; i < ToolButton.size(); ++i) {
        const QRect r = Twips(*ToolButton[i]);
        Place(*ToolButton[i], placed[i], r.y(), r.width(), r.height());
    }
}

void Manager::ExplorerSelfAlign()
{
    auto& window = state.window;
    if (window.PanelAlignBusy)
        return;
    // The side panel's SelfAlign signal calls this; a SelfAlign raised while the panels are being
    // placed here returns at once rather than recursing.
    window.PanelAlignBusy = true;
    PlaceHelpPanels();
    LayoutHelpView();
    update();
    window.PanelAlignBusy = false;
}

} // namespace help
