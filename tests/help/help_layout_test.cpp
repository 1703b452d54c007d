// The help window's four views laid out at several window sizes: the page area,
// which panels show, the right-aligned counts and buttons of the side panel, the
// question form's buttons and boxes, and a window narrower than the side panel.
#include "help/help_layout.h"
#include "help/navigation.h"

#include <gtest/gtest.h>

namespace {

using namespace help;

// Checks LayoutHelpView against fixed rectangles for given inner window sizes, and checks the two
// helpers PlaceHelpPanels and LineUpHelpToolbar on their own. Input builds every case from the
// same side panel, 3435 wide with 3360 usable, and the pixel scale from ComputePixelTwips(15.0); a
// case overrides only what it tests. From the page area that a layout computes follow the page
// panels, the browser and the side panel. A window narrower than the side panel stops the layout
// and leaves the side rectangles as given.
HelpLayoutInput Input(int view, double width, double height)
{
    HelpLayoutInput in;
    in.currentView = view;
    in.innerWidth = width;
    in.innerHeight = height;
    in.sidePanelWidth = 3435;
    in.sidePanelUseable = 3435 - 75;
    in.px = core::ComputePixelTwips(15.0);
    return in;
}

struct ViewCase {
    const char* name;
    int view;
    double width;
    double height;
    ContentArea area;
    bool side;
    bool page;
    bool question;
};

class Views : public ::testing::TestWithParam<ViewCase> { };

TEST_P(Views, PlaceThePanels)
{
    const ViewCase& c = GetParam();
    const HelpLayout out = LayoutHelpView(Input(c.view, c.width, c.height));
    EXPECT_FALSE(out.stopped);
    // Trace for IndexDesign: top 900, left at the side panel's 3435, width 9885 − 3435 = 6450,
    // height 7815 − 900 = 6915. Views without the side panel start at left 0 and take the whole
    // width.
    EXPECT_EQ(out.area, c.area);
    EXPECT_EQ(out.sidePanelVisible, c.side);
    EXPECT_EQ(out.pagePanelVisible, c.page);
    EXPECT_EQ(out.questionPanelVisible, c.question);
    // The pressed toolbar command is always three above the view number.
    EXPECT_EQ(out.pressedCommand, c.view + 3);
    EXPECT_EQ(out.pagePanels,
        QRect(c.area.ContentLeft, c.area.ContentTop, c.area.ContentWidth, c.area.ContentHeight));
    // The browser overhangs the page panel by 30 on every side, so it is 60 wider and 60 taller.
    EXPECT_EQ(out.browser, QRect(-30, -30, c.area.ContentWidth + 60, c.area.ContentHeight + 60));
    // The side panel sits at top 900 with the page area's height.
    EXPECT_EQ(out.sidePanel, QRect(0, 900, 3435, c.area.ContentHeight));
}

// Each view is tried at the design size 9885 × 7815 and at one other size. Only the index and
// search views show the side panel, and only the question view hides the page panel.
INSTANTIATE_TEST_SUITE_P(Sizes, Views,
    ::testing::Values(
        ViewCase { "PagesDesign", PageView, 9885, 7815, { 900, 0, 9885, 6915 }, false, true, false },
        ViewCase { "PagesWide", PageView, 19200, 12000, { 900, 0, 19200, 11100 }, false, true, false },
        ViewCase { "IndexDesign", IndexView, 9885, 7815, { 900, 3435, 6450, 6915 }, true, true, false },
        ViewCase { "IndexWide", IndexView, 19200, 12000, { 900, 3435, 15765, 11100 }, true, true, false },
        ViewCase { "SearchDesign", SearchView, 9885, 7815, { 900, 3435, 6450, 6915 }, true, true, false },
        ViewCase { "SearchSmall", SearchView, 6000, 5000, { 900, 3435, 2565, 4100 }, true, true, false },
        ViewCase { "QuestionDesign", QuestionView, 9885, 7815, { 900, 0, 9885, 6915 }, false, false, true },
        ViewCase {
            "QuestionWide", QuestionView, 19200, 12000, { 900, 0, 19200, 11100 }, false, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

// Side-panel controls after a layout at several sizes: the counts end 8 px and the
// buttons 6 px from the usable right edge, the lists and boxes stretch.
struct SideCase {
    const char* name;
    int view;
    double height;
    int32_t useable;
    std::vector<std::pair<SideControl, QRect>> expected;
    std::vector<SideControl> shown;
};

class SidePanel : public ::testing::TestWithParam<SideCase> { };

TEST_P(SidePanel, FollowsTheUsableWidthAndHeight)
{
    const SideCase& c = GetParam();
    // A width of 12000 keeps the window wider than every usable width tried. The side rectangles
    // start from the design set so the layout has rectangles to move.
    HelpLayoutInput in = Input(c.view, 12000, c.height);
    in.sidePanelUseable = c.useable;
    in.side = DesignSideRects(600, 700);
    const HelpLayout out = LayoutHelpView(in);
    // Position is checked only for the listed controls, but visibility is checked for every
    // control.
    for (const auto& [control, rect] : c.expected)
        EXPECT_EQ(out.side[size_t(control)], rect) << "control " << control;
    for (int i = 0; i < SideControlCount; ++i) {
        const bool wanted = std::find(c.shown.begin(), c.shown.end(), SideControl(i)) != c.shown.end();
        EXPECT_EQ(out.sideVisible[size_t(i)], wanted) << "control " << i;
    }
}

// At design width FrameLabel4 ends at 2540 + 700 = 3240, which is 120 (8 px) short of the usable
// 3360, and CommandButton2 ends at 2175 + 1095 = 3270, 90 (6 px) short. At 5725 both move right by
// 2365. In search, CommandButton0 stays 90 left of CommandButton1. Lists run from 120 to 120 short
// of the edge, and a window 1185 taller lowers the button and lengthens the list by 1185.
INSTANTIATE_TEST_SUITE_P(Sizes, SidePanel,
    ::testing::Values(
        SideCase { "IndexAtDesignWidth", IndexView, 7815, 3360,
            { { FrameLabel4, QRect(2540, 720, 700, 195) }, { CommandButton2, QRect(2175, 6495, 1095, 330) },
                { WriteBox1, QRect(120, 360, 3120, 270) }, { ComplexList1, QRect(120, 960, 3120, 5415) } },
            { FrameLabel3, WriteBox1, FrameLabel4, ComplexList1, CommandButton2 } },
        SideCase { "IndexDraggedWide", IndexView, 9000, 5725,
            { { FrameLabel4, QRect(4905, 720, 700, 195) }, { CommandButton2, QRect(4540, 7680, 1095, 330) },
                { WriteBox1, QRect(120, 360, 5485, 270) }, { ComplexList1, QRect(120, 960, 5485, 6600) } },
            { FrameLabel3, WriteBox1, FrameLabel4, ComplexList1, CommandButton2 } },
        SideCase { "SearchAtDesignWidth", SearchView, 7815, 3360,
            { { FrameLabel2, QRect(2640, 960, 600, 195) }, { CommandButton1, QRect(2055, 480, 1215, 330) },
                { CommandButton0, QRect(1005, 480, 960, 330) }, { WriteBox0, QRect(840, 120, 2400, 270) },
                { ComplexList0, QRect(120, 1200, 3120, 5595) } },
            { FrameLabel0, WriteBox0, CommandButton0, CommandButton1, FrameLabel1, FrameLabel2,
                ComplexList0 } },
        SideCase { "SearchDraggedNarrow", SearchView, 9000, 2465,
            { { FrameLabel2, QRect(1745, 960, 600, 195) }, { CommandButton1, QRect(1160, 480, 1215, 330) },
                { CommandButton0, QRect(110, 480, 960, 330) }, { WriteBox0, QRect(840, 120, 1505, 270) },
                { ComplexList0, QRect(120, 1200, 2225, 6780) } },
            { FrameLabel0, WriteBox0, CommandButton0, CommandButton1, FrameLabel1, FrameLabel2,
                ComplexList0 } },
        SideCase { "PagesHideEverything", PageView, 7815, 3360, {}, {} },
        SideCase { "QuestionHidesEverything", QuestionView, 7815, 3360, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct QuestionCase {
    const char* name;
    double width;
    double height;
    QRect send;
    QRect clear;
    QRect description;
    QRect question;
    int32_t descriptionLabelTop;
};

class QuestionForm : public ::testing::TestWithParam<QuestionCase> { };

TEST_P(QuestionForm, KeepsItsButtonsInTheCorner)
{
    const QuestionCase& c = GetParam();
    const HelpLayout out = LayoutHelpView(Input(QuestionView, c.width, c.height));
    // Trace for Design: the clear button ends at 8550 + 1095 = 9645, 240 short of 9885, and the
    // send button ends 240 before it begins. At 15000 × 12000 both move 5115 right and 4185 down.
    // The description and question boxes widen by 5115, and only the question box grows in height,
    // by 4185.
    EXPECT_EQ(out.question[Commander0], c.send);
    EXPECT_EQ(out.question[Commander1], c.clear);
    EXPECT_EQ(out.question[TextBox4], c.description);
    EXPECT_EQ(out.question[TextBox3], c.question);
    // In every case the description's label sits 30 below the description box's top.
    EXPECT_EQ(out.question[DiffLabel7].top(), c.descriptionLabelTop);
    // The three upper boxes end 240 short of the window's right edge; right() + 1 turns QRect's
    // inclusive right into the end.
    for (QuestionControl box : { TextBox0, TextBox1, TextBox2 })
        EXPECT_EQ(out.question[box].right() + 1, int(c.width) - 240);
}

// Going from 7815 to 4000 high pulls the buttons and the description box up by 3815, to 2485 and
// 1120, while the question box stays at top 2400.
INSTANTIATE_TEST_SUITE_P(Sizes, QuestionForm,
    ::testing::Values(
        QuestionCase { "Design", 9885, 7815, QRect(7215, 6300, 1095, 375), QRect(8550, 6300, 1095, 375),
            QRect(2040, 4935, 7605, 1125), QRect(2040, 2400, 7605, 2355), 4965 },
        QuestionCase { "Large", 15000, 12000, QRect(12330, 10485, 1095, 375), QRect(13665, 10485, 1095, 375),
            QRect(2040, 9120, 12720, 1125), QRect(2040, 2400, 12720, 6540), 9150 },
        // Too low for the question box: it keeps its height.
        QuestionCase { "TooLow", 9885, 4000, QRect(7215, 2485, 1095, 375), QRect(8550, 2485, 1095, 375),
            QRect(2040, 1120, 7605, 1125), QRect(2040, 2400, 7605, 1605), 1150 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpLayout, AWindowNarrowerThanTheSidePanelLeavesEverythingAsItWas)
{
    // 3000 is 435 narrower than the 3435 side panel, so the computed width is −435. The layout
    // then reports stopped, leaves the side rectangles as they were and presses no command.
    HelpLayoutInput in = Input(IndexView, 3000, 7815);
    const HelpLayout out = LayoutHelpView(in);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.area.ContentWidth, -435);
    EXPECT_EQ(out.side, in.side);
    EXPECT_EQ(out.pressedCommand, 0);
}

TEST(HelpLayout, PanelAreaRoundsHalvesToEven)
{
    // Halves round to even: the left 3434.5 → 3434, the width 9885 − 3434.5 = 6450.5 → 6450 and
    // the height 7815.5 − 315 − 585 = 6915.5 → 6916. The 315 and 585 add up to the 900 top.
    EXPECT_EQ(PlaceHelpPanels(true, 3434.5, 315, 585, 9885, 7815.5), (ContentArea { 900, 3434, 6450, 6916 }));
    // Without the side panel the left is 0, and the width 9885.5 rounds to the even 9886.
    EXPECT_EQ(PlaceHelpPanels(false, 3434.5, 315, 585, 9885.5, 7815), (ContentArea { 900, 0, 9886, 6915 }));
}

TEST(HelpLayout, ToolButtonsTouchOneAnother)
{
    // Each left is the previous left plus the previous width: 15, 15 + 600, 615 + 0, 615 + 700.
    // The first keeps its own left, and the fourth left given, 500, is replaced.
    EXPECT_EQ(LineUpHelpToolbar({ 15, 0, 0, 500 }, { 600, 0, 700, 300 }),
        (std::vector<int32_t> { 15, 615, 615, 1315 }));
}

} // namespace
