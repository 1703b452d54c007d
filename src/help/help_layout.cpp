// The help window's view layout.
#include "help/help_layout.h"

#include "core/rounding.h"
#include "help/navigation.h"

namespace help {

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double value)
{
    return int32_t(core::RoundHalfEven(value));
}

} // namespace

// Index-view and search-view controls share the same places, since only one set shows at a time.
// FrameLabel4 and FrameLabel2 keep their right edge at 3255 whatever their width: a width of 600
// gives a left of 2655.
SideRects DesignSideRects(int32_t frameLabel2Width, int32_t frameLabel4Width)
{
    SideRects r;
    r[FrameLabel3] = QRect(120, 120, 0, 195);
    r[WriteBox1] = QRect(120, 360, 3135, 270);
    r[FrameLabel4] = QRect(3255 - frameLabel4Width, 720, frameLabel4Width, 195);
    r[ComplexList1] = QRect(120, 960, 3135, 5055);
    r[CommandButton2] = QRect(2175, 6120, 1095, 330);
    r[FrameLabel0] = QRect(120, 150, 0, 195);
    r[WriteBox0] = QRect(840, 120, 2415, 270);
    r[CommandButton0] = QRect(975, 480, 960, 330);
    r[CommandButton1] = QRect(2055, 480, 1215, 330);
    r[FrameLabel1] = QRect(120, 960, 0, 195);
    r[FrameLabel2] = QRect(3255 - frameLabel2Width, 960, frameLabel2Width, 195);
    r[ComplexList0] = QRect(120, 1200, 3135, 5175);
    return r;
}

QuestionRects DesignQuestionRects()
{
    QuestionRects r;
    r[TextBox0] = QRect(2040, 960, 3975, 285);
    r[TextBox1] = QRect(2040, 1440, 3975, 285);
    r[TextBox2] = QRect(2040, 1920, 3975, 285);
    r[TextBox3] = QRect(2040, 2400, 3975, 1605);
    r[TextBox4] = QRect(2040, 4200, 3975, 1125);
    r[DiffLabel7] = QRect(240, 4230, 1680, 195);
    r[Commander0] = QRect(3600, 5520, 1095, 375);
    r[Commander1] = QRect(4920, 5520, 1095, 375);
    return r;
}

// The page area starts right of the side panel when it shows, and below the tool bar. For example,
// innerWidth 9000 and side width 3435 give left 3435 and width 5565; top 315 + 585 gives 900, and
// the height is innerHeight less that rounded top.
ContentArea PlaceHelpPanels(bool sidePanelVisible, double sidePanelWidth, double toolbarTop,
    double toolbarHeight, double innerWidth, double innerHeight)
{
    ContentArea area;
    if (sidePanelVisible) {
        area.ContentLeft = Round(sidePanelWidth);
        area.ContentWidth = Round(innerWidth - sidePanelWidth);
    } else {
        area.ContentLeft = 0;
        area.ContentWidth = Round(innerWidth);
    }
    area.ContentTop = Round(toolbarTop + toolbarHeight);
    area.ContentHeight = Round(innerHeight - area.ContentTop);
    return area;
}

HelpLayout LayoutHelpView(const HelpLayoutInput& in)
{
    HelpLayout out;
    out.side = in.side;
    out.question = in.question;
    const int view = in.currentView;
    // The side panel shows only in the index and search views; the page panel shows in every view
    // but the question view.
    out.sidePanelVisible = view == IndexView || view == SearchView;
    out.questionPanelVisible = view == QuestionView;
    out.pagePanelVisible = !out.questionPanelVisible;
    out.area = PlaceHelpPanels(out.sidePanelVisible, in.sidePanelWidth, in.toolbarTop, in.toolbarHeight,
        in.innerWidth, in.innerHeight);
    const ContentArea& a = out.area;
    // The side panel's rectangle is set before the width check, so it is filled in even when the
    // layout stops.
    out.sidePanel = QRect(0, a.ContentTop, in.sidePanelWidth, a.ContentHeight);
    // A negative width means the window is narrower than the side panel. Every later field keeps
    // what was copied from the input.
    if (a.ContentWidth < 0) {
        out.stopped = true;
        return out;
    }

    const core::PixelTwips& px = in.px;
    out.pagePanels = QRect(a.ContentLeft, a.ContentTop, a.ContentWidth, a.ContentHeight);
    // The browser overhangs the panel by px2 on each side, so its own border falls outside the
    // panel.
    out.browser = QRect(-px.px2, -px.px2, a.ContentWidth + px.px4, a.ContentHeight + px.px4);
    out.pressedCommand = view + 3;
    // Every side control starts hidden, and each view turns on only its own set; the question view
    // turns on none.
    out.sideVisible.fill(false);

    auto& s = out.side;
    const int32_t u = in.sidePanelUseable;
    const int32_t h = a.ContentHeight;
    if (view == IndexView) {
        for (int c : { ComplexList1, CommandButton2, WriteBox1, FrameLabel3, FrameLabel4 })
            out.sideVisible[size_t(c)] = true;
        // In the index view the count label and the open button are kept against the usable width,
        // and the button against the bottom. The list then fills down to leave a gap of px16 - px2
        // - px6 above the button.
        s[FrameLabel4].moveLeft(u - s[FrameLabel4].width() - px.px8);
        s[CommandButton2].moveLeft(u - s[CommandButton2].width() - px.px6);
        s[CommandButton2].moveTop(h - s[CommandButton2].height() - px.px6);
        s[WriteBox1].setWidth(u - px.px16);
        s[ComplexList1].setWidth(u - px.px16);
        s[ComplexList1].setHeight(h - s[ComplexList1].top() - s[CommandButton2].height() - px.px16 + px.px2);
    } else if (view == SearchView) {
        for (int c : { ComplexList0, CommandButton0, CommandButton1, WriteBox0, FrameLabel0, FrameLabel1,
                 FrameLabel2 })
            out.sideVisible[size_t(c)] = true;
        s[FrameLabel2].moveLeft(u - s[FrameLabel2].width() - px.px8);
        s[CommandButton1].moveLeft(u - s[CommandButton1].width() - px.px6);
        // The search button sits left of the open button, px6 apart, so it follows the open
        // button's new place.
        s[CommandButton0].moveLeft(s[CommandButton1].left() - s[CommandButton0].width() - px.px6);
        // The search box keeps its designed left and stretches to px8 short of the usable width.
        s[WriteBox0].setWidth(u - s[WriteBox0].left() - px.px8);
        s[ComplexList0].setWidth(u - px.px16);
        s[ComplexList0].setHeight(h - s[ComplexList0].top() - px.px8);
    } else if (view == QuestionView) {
        auto& q = out.question;
        const int32_t w = a.ContentWidth;
        const int32_t g = a.ContentHeight;
        // Each text box keeps its left and stretches to px16 from the panel's right edge.
        for (int c : { TextBox0, TextBox1, TextBox2, TextBox3, TextBox4 })
            q[size_t(c)].setWidth(w - q[size_t(c)].left() - px.px16);
        QRect& clear = q[Commander1];
        // Clear is anchored to the bottom-right corner. Send is placed one clear-width plus px16
        // to its left, on the same row.
        clear.moveTo(w - clear.width() - px.px16, g - clear.height() - px.px16);
        q[Commander0].moveTo(clear.left() - clear.width() - px.px16, g - clear.height() - px.px16);
        // The system description sits px16 above the buttons, and its label follows it. The
        // question box then takes the height between its top and the description, less px8 + px4.
        q[TextBox4].moveTop(clear.top() - q[TextBox4].height() - px.px16);
        q[DiffLabel7].moveTop(q[TextBox4].top() + px.px2);
        const int32_t questionHeight = q[TextBox4].top() - q[TextBox3].top() - px.px8 - px.px4;
        // A height the box cannot take leaves it as it was.
        if (questionHeight >= 0)
            q[TextBox3].setHeight(questionHeight);
    }
    return out;
}

// Each later button starts where the one before ends. Lefts {100, 0, 0} with widths {50, 60, 70}
// give {100, 150, 210}. Lefts beyond the count of widths keep their own values, and the last width
// is never used.
std::vector<int32_t> LineUpHelpToolbar(const std::vector<int32_t>& lefts, const std::vector<int32_t>& widths)
{
    std::vector<int32_t> result = lefts;
    for (size_t i = 1; i < result.size() && i < widths.size(); ++i)
        result[i] = result[i - 1] + widths[i - 1];
    return result;
}

} // namespace help
