// The main window's layout: its control arrays, the content area, caption buttons,
// status cells and every page's placement at window sizes up to 3840 x 2160.
#include "manager_world.h"
#include "controls/command_button.h"

#include <gtest/gtest.h>
#include <set>

using testing_support::ManagerWorld;

namespace {

// Twips of the designed strips as whole pixels at 96 dpi.
constexpr int ContentTop = (21 + 19 + 37 + 25) * 15;
// The status strip's 18 px as twips (270); the content height is the window height in twips minus
// ContentTop and this strip, for example 768 px giving 11520 - 1530 - 270 = 9720.
constexpr int StatusHeight = 18 * 15;
// The explorer column as twips (224 px); every page's content area starts at this x.
constexpr int ExplorerWidth = 3360;
// The page scroll bar's 17 px as twips; it is taken off the content width only on pages 1 and 2,
// where that bar is shown.
constexpr int PageScrollWidth = 255;

// Checks the size of each array, then that every element of the arrays listed further down exists
// and is an object of its own.
TEST(MainLayout, EveryControlArrayIsCompleteWithItsDesignedCount)
{
    ManagerWorld world;
    auto& m = world.M();
    // Each case keeps the array's name with its sizes, so a failing count names the array it came
    // from.
    struct Case {
        const char* name;
        size_t count;
        size_t expected;
    };
    const std::vector<Case> cases = {
        { "ExplorerButton", m.ExplorerButton.size(), 33 },
        { "FormBackGround", m.FormBackGround.size(), 4 },
        { "MenuButton", m.MenuButton.size(), 8 },
        { "MenuBox", m.MenuBox.size(), 2 },
        { "ExplorerFrame", m.ExplorerFrame.size(), 9 },
        { "ControllerBox", m.ControllerBox.size(), 24 },
        { "SimpleBox", m.SimpleBox.size(), 5 },
        { "ComplexList", m.ComplexList.size(), 24 },
        { "ChatterBox", m.ChatterBox.size(), 1 },
        { "FrameList", m.FrameList.size(), 7 },
        { "CommandButton", m.CommandButton.size(), 65 },
        { "ProgressBox", m.ProgressBox.size(), 1 },
        { "FrameButton", m.FrameButton.size(), 2 },
        { "WriteBox", m.WriteBox.size(), 31 },
        { "ToolButton", m.ToolButton.size(), 12 },
        { "OtherTool", m.OtherTool.size(), 8 },
        { "StatusLabel", m.StatusLabel.size(), 3 },
        { "StylishLabel", m.StylishLabel.size(), 24 },
        { "ScoreLabel", m.ScoreLabel.size(), 24 },
        { "OptionBox", m.OptionBox.size(), 24 },
        { "VScrollButton", m.VScrollButton.size(), 2 },
        { "FormContainer", m.FormContainer.size(), 1 },
        { "GraphBox", m.GraphBox.size(), 24 },
        { "FrameLabel", m.FrameLabel.size(), 66 },
        { "LinkLabel", m.LinkLabel.size(), 1 },
        { "LightLabel", m.LightLabel.size(), 13 },
        { "PlatInfoCplxList", m.PlatInfoCplxList.size(), 1 },
        { "FormControl", m.FormControl.size(), 5 },
        { "NormLine", m.NormLine.size(), 15 },
        { "FormHeader", m.FormHeader.size(), 5 },
        { "FrameImage", m.FrameImage.size(), 20 },
        { "Timer", m.Timer.size(), 6 },
        { "FormCaption", m.FormCaption.size(), 1 },
        { "FormSlider", m.FormSlider.size(), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, c.expected) << c.name;

    // One set for all the arrays checked below, so a widget found in two different arrays fails as
    // well as one found twice in the same array.
    std::set<const void*> seen;
    // Generic lambda: `&*array[i]` gives the object's address whether the element is a raw or a
    // smart pointer, and the element is tested for null before it is dereferenced.
    auto all = [&](const auto& array, const char* name) {
        for (size_t i = 0; i < array.size(); ++i) {
            // A missing element is reported with its index and skipped, so the dereference below
            // never meets a null.
            if (!array[i]) {
                ADD_FAILURE() << name << " " << i << " is missing";
                continue;
            }
            const void* element = &*array[i];
            // insert returns false in .second when the address is already in the set, which marks
            // the element as shared.
            EXPECT_TRUE(seen.insert(element).second) << name << " " << i << " is shared";
        }
    };
    all(m.ExplorerButton, "ExplorerButton");
    all(m.CommandButton, "CommandButton");
    all(m.WriteBox, "WriteBox");
    all(m.OptionBox, "OptionBox");
    all(m.FrameLabel, "FrameLabel");
    all(m.LightLabel, "LightLabel");
    all(m.FrameImage, "FrameImage");
    all(m.NormLine, "NormLine");
    all(m.FrameList, "FrameList");
    all(m.Timer, "Timer");
    // Single controls that are not in arrays only have to exist.
    EXPECT_NE(m.ExplorerHolder, nullptr);
    EXPECT_NE(m.ToolTipBox, nullptr);
    EXPECT_NE(m.WriteBoxList, nullptr);
    EXPECT_NE(m.FormImage, nullptr);
    EXPECT_NE(m.FormIcon, nullptr);
}

TEST(MainLayout, DialogContentsLieInTheirFramesAtTheDesignedSizes)
{
    ManagerWorld world;
    auto& m = world.M();
    // All 24 dialog frames; the designed size is fetched for each n before frames 21 and 22 are
    // left out of the checks.
    for (int n = 0; n < 24; ++n) {
        const QSize size = mainwindow::DialogFrameSize(n);
        if (n == 21 || n == 22)
            continue;
        // Twips scales whole pixels by 15, so a tolerance of 15 allows the frame to differ from
        // its design by one pixel either way.
        const QRect frame = ManagerWorld::Twips(*m.ControllerBox[size_t(n)]);
        EXPECT_NEAR(frame.width(), size.width(), 15) << "frame " << n;
        EXPECT_NEAR(frame.height(), size.height(), 15) << "frame " << n;
        // Only direct children are checked, each in its frame's own coordinates: it must start at
        // or after 0,0 and end within the frame's width and height.
        for (QWidget* child :
            m.ControllerBox[size_t(n)]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = ManagerWorld::Twips(*child);
            EXPECT_GE(r.left(), 0) << "frame " << n;
            EXPECT_GE(r.top(), 0) << "frame " << n;
            EXPECT_LE(r.x() + r.width(), frame.width()) << "frame " << n;
            EXPECT_LE(r.y() + r.height(), frame.height()) << "frame " << n;
        }
    }
    // Elements land in the frames the design names.
    struct Where {
        QWidget* control;
        int frame;
    };
    const std::vector<Where> places = {
        { m.CommandButton[2], 0 },
        { m.CommandButton[51], 0 },
        { m.FrameLabel[2], 0 },
        { m.OptionBox[0], 1 },
        { m.WriteBox[11], 2 },
        { m.FrameList[2], 2 },
        { m.WriteBox[21], 3 },
        { m.FrameImage[0], 3 },
        { m.LinkLabel[0], 4 },
        { m.FrameList[0], 4 },
        { m.WriteBox[10], 8 },
        { m.ProgressBox[0], 9 },
        { m.NormLine[7], 9 },
        { m.FrameLabel[25], 13 },
        { m.FrameImage[2], 13 },
        { m.CommandButton[39], 13 },
        { m.WriteBox[20], 14 },
        { m.LightLabel[9], 14 },
        { m.CommandButton[43], 14 },
        { m.WriteBox[24], 16 },
        { m.WriteBox[25], 17 },
        { m.WriteBox[26], 18 },
        { m.FrameLabel[54], 19 },
        { m.OptionBox[22], 20 },
        { m.FrameList[6], 23 },
        { m.CommandButton[64], 23 },
    };
    // The parent must be the frame itself, so a control placed one widget deeper also fails.
    for (const Where& w : places)
        EXPECT_EQ(w.control->parentWidget(), m.ControllerBox[size_t(w.frame)]) << "frame " << w.frame;
    // Every frame is built hidden and stays hidden until its dialog is opened.
    for (auto* frame : m.ControllerBox)
        EXPECT_TRUE(frame->isHidden());
}

// Window size in pixels; the window is built at this size.
struct SizeCase {
    int width;
    int height;
};

class MainLayoutSizes : public ::testing::TestWithParam<SizeCase> { };

// For each size, checks the content area of five pages, the caption buttons right to left, and the
// status cells from the right edge.
TEST_P(MainLayoutSizes, ContentAreaCaptionButtonsAndStatusCellsFollowTheWindow)
{
    const SizeCase size = GetParam();
    ManagerWorld world(size.width, size.height);
    auto& m = world.M();
    // The window's size in twips, for example 1024 px giving 15360.
    const int scaleWidth = size.width * 15;
    const int scaleHeight = size.height * 15;
    // Page 1 comes after page 5, so the scroll bar is checked again after page 5 has hidden it.
    // Page 2 is never visited, although the scrolled test below covers it.
    for (int page : { 0, 3, 4, 5, 1 }) {
        m.ShowPage(page);
        const auto& area = world.state.window.contentArea;
        const bool scrolled = page == 1 || page == 2;
        EXPECT_EQ(area.ContentTop, ContentTop) << "page " << page;
        EXPECT_EQ(area.ContentLeft, ExplorerWidth) << "page " << page;
        // At 1024 px: 15360 - 3360 = 12000 on pages 0, 3, 4 and 5, and 12000 - 255 = 11745 on page
        // 1.
        EXPECT_EQ(area.ContentWidth, scaleWidth - ExplorerWidth - (scrolled ? PageScrollWidth : 0))
            << "page " << page;
        EXPECT_EQ(area.ContentHeight, scaleHeight - ContentTop - StatusHeight) << "page " << page;
        EXPECT_EQ(m.VScrollButton[1]->isVisible(), scrolled) << "page " << page;
        // Page 5 has no SimpleBox, since only five exist (0 to 4); on the other pages the panel's
        // x and width match the content area.
        if (page != 5) {
            const QRect panel = ManagerWorld::Twips(*m.SimpleBox[size_t(page)]);
            EXPECT_EQ(panel.x(), area.ContentLeft);
            EXPECT_EQ(panel.width(), area.ContentWidth);
        }
    }

    // Caption buttons, right to left: 1 px gaps, then 4 px before help and next theme.
    int right = scaleWidth;
    // Gaps in twips to the right of button k: 60 (4 px) for buttons 0 and 1, 15 (1 px) for buttons
    // 2 to 4.
    const int gaps[5] = { 60, 60, 15, 15, 15 };
    // Walks from button 4 down to 0. Each button's right edge plus its gap meets the left edge of
    // the button to its right, or the window edge for button 4; at 1024 px, button 4 has x = 15360
    // - width - 15.
    for (int k = 4; k >= 0; --k) {
        const QRect r = ManagerWorld::Twips(*m.FormControl[size_t(k)]);
        EXPECT_EQ(r.x(), right - r.width() - gaps[k]) << "caption button " << k;
        right = r.x();
    }
    // The caption must end at or before the left edge of the first caption button.
    EXPECT_LE(world.InWindow(*m.FormCaption[0]).right(), world.InWindow(*m.FormControl[0]).left());

    // Status cells: 20 x 8 px and 12 x 8 px at the right, the first takes the rest.
    const QRect s2 = ManagerWorld::Twips(*m.StatusLabel[2]);
    const QRect s1 = ManagerWorld::Twips(*m.StatusLabel[1]);
    const QRect s0 = ManagerWorld::Twips(*m.StatusLabel[0]);
    // 2400 twips is 160 px; with 360 twips (24 px) kept at the right, at 1024 px the cell starts
    // at 15360 - 2400 - 360 = 12600.
    EXPECT_EQ(s2.width(), 2400);
    EXPECT_EQ(s2.x(), scaleWidth - 2400 - 360);
    EXPECT_EQ(s1.width(), 1440);
    // Cell 1 (1440 twips, 96 px) ends where cell 2 begins, and cell 0 runs from x 0 up to cell 1.
    EXPECT_EQ(s1.x(), s2.x() - 1440);
    EXPECT_EQ(s0.x(), 0);
    EXPECT_EQ(s0.width(), s1.x());
    // InWindow maps through the parents, so this is the header's top in the whole window, one
    // status strip above the bottom edge.
    EXPECT_EQ(world.InWindow(*m.FormHeader[1]).y(), scaleHeight - StatusHeight);
    // QRect::right() is x + width - 1, so the + 1 places the slider's right edge exactly on the
    // window's right edge.
    EXPECT_EQ(world.InWindow(*m.FormSlider[0]).right() + 1, scaleWidth);
    EXPECT_EQ(world.InWindow(*m.FormHeader[0]).width(), scaleWidth);
}

// Checks the chat page's bottom strip, the chat box, the fixed-width user list and the row of
// buttons, at every window size.
TEST_P(MainLayoutSizes, ChatPageKeepsTheUserListAtItsFixedWidth)
{
    const SizeCase size = GetParam();
    ManagerWorld world(size.width, size.height);
    auto& m = world.M();
    m.ShowPage(0);
    const auto& area = world.state.window.contentArea;
    const QRect strip = ManagerWorld::Twips(*m.FormContainer[0]);
    // The strip sits at the bottom of the content height and spans the content width.
    EXPECT_EQ(strip.y(), area.ContentHeight - strip.height());
    EXPECT_EQ(strip.width(), area.ContentWidth);
    const QRect chat = ManagerWorld::Twips(*m.ChatterBox[0]);
    // The chat box starts 1 px left of the content area. Its right edge falls at ContentWidth -
    // 2745, one pixel past the user list's left edge at ContentWidth - 2760, so their borders
    // overlap; at 1024 px the list spans 9240 to 12015.
    EXPECT_EQ(chat.x(), -15);
    EXPECT_EQ(chat.width(), area.ContentWidth + 30 - 2760);
    EXPECT_EQ(chat.height(), area.ContentHeight - strip.height() - 15);
    const QRect users = ManagerWorld::Twips(*m.FrameList[1]);
    EXPECT_EQ(users.width(), 2775);
    EXPECT_EQ(users.x(), area.ContentWidth + 15 - 2775);
    const QRect mode = ManagerWorld::Twips(*m.WriteBox[14]);
    EXPECT_EQ(mode.x(), users.x());
    // The user list starts right under WriteBox[14], and both share the same x.
    EXPECT_EQ(users.y(), mode.height());
    const QRect command = ManagerWorld::Twips(*m.FrameButton[1]);
    const QRect send = ManagerWorld::Twips(*m.FrameButton[0]);
    // From the right: the command button, then the send button, then WriteBox[5], each 120 twips
    // (8 px) apart; `right() + 1` turns QRect's last pixel into its edge.
    EXPECT_EQ(command.x(), area.ContentWidth - command.width() - 120);
    EXPECT_EQ(send.x(), command.x() - send.width() - 120);
    EXPECT_EQ(ManagerWorld::Twips(*m.WriteBox[5]).right() + 1, send.x() - 120);
}

// The name lambda turns each size into a test name such as "1024x768".
INSTANTIATE_TEST_SUITE_P(WindowSizes, MainLayoutSizes,
    ::testing::Values(SizeCase { 800, 600 }, SizeCase { 1024, 768 }, SizeCase { 1280, 800 },
        SizeCase { 1920, 1080 }, SizeCase { 2560, 1440 }, SizeCase { 3840, 2160 }),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// The QuickHelp switch follows the right end of the menu bar, 2 px from the edge,
// and stays where it was while the last menu title reaches into that place.
TEST(MainLayout, QuickHelpSwitchSitsAtTheMenuBarsRightEndUnlessTheMenusReachIt)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    auto switchAt = [&] { return ManagerWorld::Twips(*m.OptionBox[14]); };
    const QRect first = switchAt();
    EXPECT_EQ(m.OptionBox[14]->parentWidget(), m.FormHeader[2]);
    // At 1024 px the switch is right-aligned 30 twips (2 px) from the edge: x = 15360 - width -
    // 30.
    EXPECT_EQ(first.x(), 1024 * 15 - first.width() - 30);
    world.Resize(1280, 768);
    // Widening by 256 px moves the whole rectangle by 3840 twips and leaves its size unchanged.
    EXPECT_EQ(switchAt(), first.translated(256 * 15, 0));

    const QRect lastMenu = ManagerWorld::Twips(*m.MenuButton[7]);
    // The window width at which the right-aligned place would start at the last menu's right end.
    // The division rounds down, so at this width that place would touch the menu or overlap it.
    const int reaching = (lastMenu.x() + lastMenu.width() + first.width() + 30) / 15; // the switch's place ends there
    world.Resize(reaching, 768);
    // These asserts confirm that the window really took the width and that the menu did not move;
    // without them the checks below would not test anything.
    ASSERT_EQ(m.width(), reaching);
    ASSERT_EQ(ManagerWorld::Twips(*m.MenuButton[7]), lastMenu);
    // At the touching width the switch stays at its 1280 px place.
    EXPECT_EQ(switchAt(), first.translated(256 * 15, 0));
    // One pixel wider, the rounding down guarantees (reaching + 1) * 15 exceeds the menu's end
    // plus the switch's width plus 30, so the switch follows the edge again and lies past the
    // menu.
    world.Resize(reaching + 1, 768);
    EXPECT_EQ(switchAt().x(), (reaching + 1) * 15 - first.width() - 30);
    EXPECT_GT(switchAt().x(), lastMenu.x() + lastMenu.width());
}

TEST(MainLayout, AMaximisedWideWindowKeepsItsGeometryBeyondSixteenBits)
{
    ManagerWorld world(3840, 2160);
    auto& m = world.M();
    m.ShowPage(3);
    // 3840 px are 57600 twips: more than a 16-bit count holds.
    EXPECT_EQ(world.state.window.contentArea.ContentWidth, 57600 - ExplorerWidth);
    const QRect list = ManagerWorld::Twips(*m.PlatInfoCplxList[0]);
    // The list is 30 twips (2 px) larger than the content area in both width and height.
    EXPECT_EQ(list.width(), 57600 - ExplorerWidth + 30);
    EXPECT_EQ(list.height(), world.state.window.contentArea.ContentHeight + 30);
}

// A named set of test indices, each given a newest result.
struct ResultCase {
    const char* name;
    std::vector<int> tests;
};

class ResultPages : public ::testing::TestWithParam<ResultCase> { };

// For each result page, checks that the panel holds one content-height section per test that has a
// result, and places each title and control inside its section.
TEST_P(ResultPages, EachTestWithAResultGetsOneContentHeightSection)
{
    ManagerWorld world(1280, 800);
    auto& m = world.M();
    // Clears the newest-result cell of all 24 tests, then marks the ones in the case, as
    // GiveResults does.
    for (int i = 0; i < 24; ++i)
        world.state.tables.scoreTable.Cell(i, 0, 0).clear();
    for (int test : GetParam().tests)
        world.state.tables.scoreTable.Cell(test, 0, 0) = QStringLiteral("user");
    // Page 1 shows the ScoreLabel and ComplexList pairs, page 2 the StylishLabel and GraphBox
    // pairs.
    for (int page : { 1, 2 }) {
        m.ShowPage(page);
        const auto& area = world.state.window.contentArea;
        const QRect panel = ManagerWorld::Twips(*m.SimpleBox[size_t(page)]);
        const int sections = int(GetParam().tests.size());
        // The "none" case gives a panel of height 0.
        EXPECT_EQ(panel.height(), sections * area.ContentHeight) << "page " << page;
        EXPECT_EQ(panel.y(), area.ContentTop);
        // The bar's Play matches the panel's total height, and its Gap matches one section.
        EXPECT_EQ(m.VScrollButton[1]->Play(), sections * area.ContentHeight);
        EXPECT_EQ(m.VScrollButton[1]->Gap(), area.ContentHeight);
        int y = 0;
        for (int i = 0; i < 24; ++i) {
            // The cast gives both branches of the conditional the same pointer type.
            QWidget* title
                = page == 1 ? static_cast<QWidget*>(m.ScoreLabel[size_t(i)]) : m.StylishLabel[size_t(i)];
            QWidget* control
                = page == 1 ? static_cast<QWidget*>(m.ComplexList[size_t(i)]) : m.GraphBox[size_t(i)];
            const bool has
                = std::find(GetParam().tests.begin(), GetParam().tests.end(), i) != GetParam().tests.end();
            // A test without a result has no section built: it costs the idle window nothing.
            EXPECT_EQ(title != nullptr, has) << "test " << i;
            EXPECT_EQ(control != nullptr, has) << "test " << i;
            if (!has)
                continue;
            EXPECT_TRUE(title->isVisible()) << "test " << i;
            EXPECT_TRUE(control->isVisible()) << "test " << i;
            // Built sections stack in index order with no gaps. For "several" at 1280 x 800
            // (ContentHeight 10200), tests 0, 5, 13 and 23 start at y 0, 10200, 20400 and 30600.
            EXPECT_EQ(ManagerWorld::Twips(*title).y(), y);
            const QRect r = ManagerWorld::Twips(*control);
            // The control is inset 240 twips (16 px) on each side and starts 480 twips below its
            // section's top. Its height of ContentHeight - 600 leaves 120 twips (8 px) under it.
            EXPECT_EQ(r.x(), 240);
            EXPECT_EQ(r.y(), y + 480);
            EXPECT_EQ(r.width(), panel.width() - 480);
            EXPECT_EQ(r.height(), area.ContentHeight - 600);
            y += area.ContentHeight;
        }
    }
}

// Cases with no results, one result, and several results spread from the first test to the last.
INSTANTIATE_TEST_SUITE_P(Results, ResultPages,
    ::testing::Values(
        ResultCase { "none", {} }, ResultCase { "one", { 7 } }, ResultCase { "several", { 0, 5, 13, 23 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainLayout, ANarrowWindowLeavesListsAndChartsWhereTheyWere)
{
    ManagerWorld world(1024, 700);
    auto& m = world.M();
    // Only test 3 has a result, so ComplexList[3] is the list that gets built.
    world.GiveResults({ 3 });
    m.ShowPage(1);
    const QRect before = ManagerWorld::Twips(*m.ComplexList[3]);
    // 280 px leave a content width of 4200 - 3360 - 255 = 585 twips: not more than 16 + 32 px.
    world.Resize(280, 700);
    // 280 * 15 = 4200, so the content width is 585 twips.
    EXPECT_EQ(world.state.window.contentArea.ContentWidth, 280 * 15 - ExplorerWidth - PageScrollWidth);
    const QRect after = ManagerWorld::Twips(*m.ComplexList[3]);
    // The list keeps the x and width it had at 1024 px rather than shrinking to the narrow content
    // width, and its width stays above zero.
    EXPECT_EQ(after.x(), before.x());
    EXPECT_EQ(after.width(), before.width());
    EXPECT_GT(after.width(), 0);
}

TEST(MainLayout, APageShownAnewStartsAtItsTop)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    world.GiveResults({ 0, 3, 5, 9 });
    m.ShowPage(1);
    const int32_t contentTop = world.state.window.contentArea.ContentTop;
    // Down the scores page, and down the first list.
    m.VScrollButton[1]->Submit_New_Coord(100000);
    ASSERT_LT(ManagerWorld::Twips(*m.SimpleBox[1]).y(), contentTop);
    // The charts page shares the bar, but opens at its top.
    m.ShowPage(2);
    // The shared bar is back at 0 on page 2.
    EXPECT_EQ(m.VScrollButton[1]->Value(), 0);
    EXPECT_EQ(ManagerWorld::Twips(*m.SimpleBox[2]).y(), contentTop);
    // Scrolling the charts and going back to the scores also starts the scores at the top, so no
    // page keeps its scroll position.
    m.VScrollButton[1]->Submit_New_Coord(100000);
    m.ShowPage(1);
    EXPECT_EQ(ManagerWorld::Twips(*m.SimpleBox[1]).y(), contentTop);
    // Shown again with the page it is on, a list that was scrolled starts with its first row.
    controls::ComplexList& list = *m.ComplexList[0];
    core::TextTable3D& scores = world.state.tables.scoreTable;
    // Fills every row of test 0's column with a user name, enough data for list 0 to scroll.
    for (int row = 0; row < scores.Rows(); ++row)
        scores.Cell(0, 0, row) = QStringLiteral("user %1").arg(row);
    list.Submit_Data_Array(scores, 0, 5);
    // The list is scrolled only when its scroll bar is shown; otherwise its first row already sits
    // at the top and the final check still applies.
    if (!list.ScrollBar.isHidden()) {
        list.ScrollBar.Submit_New_Coord(100000);
        ASSERT_LT(list.CxLColText[0]->Top(), list.CxLHeader.Height() + 45);
    }
    m.ShowPage(3);
    m.ShowPage(1);
    // Leaving for page 3 and coming back puts the first row just under the header again, 45 twips
    // (3 px) below it.
    EXPECT_DOUBLE_EQ(list.CxLColText[0]->Top(), list.CxLHeader.Height() + 45);
}

// Checks that a long text widens status cell 1 to the left, with cell 2 unmoved and cell 0
// shrinking to meet it.
TEST(MainLayout, TheSessionStatusCellWidensToShowItsTextWhole)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    const QRect s2 = ManagerWorld::Twips(*m.StatusLabel[2]);
    for (const char* text : { "Waiting for users to join", "Scanning the network: 1 servers found",
             "Scanning the local network..." }) {
        SCOPED_TRACE(text);
        // StatusTexts[1] reaches StatusLabel[1] only when RefreshStatusBar runs.
        world.state.window.StatusTexts[1] = QString::fromLatin1(text);
        m.PageSet().RefreshStatusBar();
        const QRect s1 = ManagerWorld::Twips(*m.StatusLabel[1]);
        const QRect s0 = ManagerWorld::Twips(*m.StatusLabel[0]);
        EXPECT_EQ(m.StatusLabel[1]->Caption(), QString::fromLatin1(text)) << "shown whole";
        // Cell 1 grows leftwards: its right edge stays at cell 2's left, and cell 0 ends where
        // cell 1 now starts.
        EXPECT_EQ(s1.x() + s1.width(), s2.x());
        EXPECT_EQ(s0.width(), s1.x());
    }
    // A short text gives the room back, down to the cell's own 96 px.
    world.state.window.StatusTexts[1] = QStringLiteral("Logged in");
    m.PageSet().RefreshStatusBar();
    // 1440 twips is the cell's 96 px minimum.
    EXPECT_EQ(ManagerWorld::Twips(*m.StatusLabel[1]).width(), 1440);
}

TEST(MainLayout, TheHostingDialogEndsWithItsButtonsUnderItsLastRow)
{
    ManagerWorld world;
    auto& m = world.M();
    controls::ControllerBox& frame = *m.ControllerBox[3];
    // lastRow is the lowest bottom among the controls that are not buttons, and buttons is the top
    // of the highest button. Both are in pixels, and buttons starts at the frame's height, which
    // covers a frame with no buttons.
    int lastRow = 0;
    int buttons = frame.height();
    for (QWidget* child : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<controls::CommandButton*>(child))
            buttons = std::min(buttons, child->y());
        else
            lastRow = std::max(lastRow, child->y() + child->height());
    }
    // No band wider than two row gaps between the last option and the buttons.
    EXPECT_LE(buttons - lastRow, 2 * 60 / 15);
    // The buttons must also start strictly below the last row.
    EXPECT_GT(buttons, lastRow);
}

TEST(MainLayout, PageFiveHidesThePageScrollBarAndUsesTheFullWidth)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.ShowPage(1);
    ASSERT_TRUE(m.VScrollButton[1]->isVisible());
    m.ShowPage(5);
    EXPECT_FALSE(m.VScrollButton[1]->isVisible());
    // With no scroll bar, the full width at 1024 px is 15360 - 3360 = 12000.
    EXPECT_EQ(world.state.window.contentArea.ContentWidth, 1024 * 15 - ExplorerWidth);
    for (auto* panel : m.SimpleBox)
        EXPECT_FALSE(panel->isVisible());
}

TEST(MainLayout, DropDownParentCodesNameTheirContainers)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.ShowPage(4);
    struct Case {
        const char* code;
        QWidget* container;
    };
    // A code is a two-letter prefix and an index. An unknown prefix, a missing index, an index out
    // of range (only five SimpleBoxes) or an empty code yields 0,0, the corner of a default QRect.
    const std::vector<Case> cases = {
        { "sb4", m.SimpleBox[4] },
        { "fh4", m.FormHeader[4] },
        { "cb14", m.ControllerBox[14] },
        { "xx1", nullptr },
        { "sb", nullptr },
        { "sb9", nullptr },
        { "", nullptr },
    };
    for (const Case& c : cases) {
        const QPointF at = m.DropDownParentPosition(QString::fromLatin1(c.code));
        const QRect r = c.container ? ManagerWorld::Twips(*c.container) : QRect();
        EXPECT_EQ(at, QPointF(r.x(), r.y())) << c.code;
    }
}

// An offline session: every page command but the result pages (no results yet).
class OfflineOnly : public mainwindow::SessionServices {
public:
    // Only these two members are overridden; every other member of SessionServices keeps the base
    // behaviour.
    bool SessionOpen() const override { return true; }
    bool OfflineSession() const override { return true; }
};

TEST(MainLayout, JumpListFollowsThePage)
{
    OfflineOnly session;
    mainwindow::Manager::Services services;
    services.session = &session;
    ManagerWorld world(1024, 768, services);
    auto& m = world.M();
    for (int n = 1; n <= 29; ++n)
        world.state.texts.SetLanguageText(n, QStringLiteral("text %1").arg(n));
    world.GiveResults({});
    // Collects the tags in column 1 of WriteBox[0]'s list, skipping rows whose column 0 is empty.
    auto entries = [&m] {
        QStringList tags;
        const core::TextTable& list = m.WriteBox[0]->DropDownList();
        for (int row = 0; row < list.Rows(); ++row)
            if (!list.Cell(0, row).isEmpty())
                tags << list.Cell(1, row);
        return tags;
    };
    m.ShowPage(0);
    EXPECT_EQ(entries(), QStringList({ "0", "3", "4" }));
    m.ShowPage(4);
    EXPECT_EQ(entries(), QStringList({ "150", "151", "152", "153" }));
    m.ShowPage(5);
    EXPECT_EQ(entries(), QStringList({ "10", "11", "101", "32", "23" }));
    // Results for tests 2 and 9 make the charts page's list hold exactly those two tags.
    world.GiveResults({ 2, 9 });
    m.ShowPage(2);
    EXPECT_EQ(entries(), QStringList({ "2", "9" }));
}

TEST(MainLayout, LinedUpToolButtonsStandEdgeToEdge)
{
    ManagerWorld world(1280, 800);
    auto& m = world.M();
    // Widening one button to 50 px forces the buttons after it to move when the bars are lined up.
    m.ToolButton[3]->resize(50, m.ToolButton[3]->height());
    m.LineUpToolbars();
    // In each bar, button i starts in pixels at the right edge of button i - 1.
    for (auto* bar : { &m.ToolButton, &m.OtherTool })
        for (size_t i = 1; i < bar->size(); ++i)
            EXPECT_EQ((*bar)[i]->x(), (*bar)[i - 1]->x() + (*bar)[i - 1]->width()) << i;
}

} // namespace
