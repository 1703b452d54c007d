// The explorer bar's layout and scroll bar, the window's tab order and focus
// moves, and the mouse wheel over the explorer bar and the pages.
#include "manager_world.h"
#include "support/wheel.h"

#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

// Shows or hides the panel of each frame in m.ExplorerFrame: collapse true calls
// SetShowPanel(false) on all of them, and false opens every panel.
void Collapse(mainwindow::Manager& m, bool collapse)
{
    for (auto* frame : m.ExplorerFrame)
        frame->SetShowPanel(!collapse);
}

// With every panel collapsed, a 1400 px tall window holds the whole stack, so the explorer scroll
// bar stays hidden and frames sit at their unscrolled places.
TEST(ExplorerBar, CollapsedFramesInATallPanelNeedNoScrollBar)
{
    ManagerWorld world(1024, 1400);
    auto& m = world.M();
    Collapse(m, true);
    m.LayoutExplorer(1);
    EXPECT_FALSE(m.VScrollButton[0]->isVisible());
    EXPECT_EQ(ManagerWorld::Twips(*m.ExplorerFrame[0]).y(), 120);
    // The expected top starts at a 120 twip margin and grows by each frame's height plus 120; for
    // example, a first frame 300 twips tall puts the second at 120 + 300 + 120 = 540.
    int top = 120;
    for (auto* frame : m.ExplorerFrame) {
        const QRect r = ManagerWorld::Twips(*frame);
        EXPECT_EQ(r.y(), top);
        EXPECT_EQ(r.x(), 120);
        // Each frame is inset by 120 twips on both sides, hence UseableArea() minus 240.
        EXPECT_EQ(r.width(), m.ExplorerHolder->UseableArea() - 240);
        top += r.height() + 120;
    }
    // After the loop, top includes the 120 gap below the last frame, and the stored stack height
    // must match it exactly.
    EXPECT_EQ(world.state.window.ExplorerStackHeight, top);
}

TEST(ExplorerBar, TallFramesScrollAndGrowingTheWindowPutsThemBack)
{
    ManagerWorld world(1024, 500);
    auto& m = world.M();
    Collapse(m, false);
    m.LayoutExplorer(1);
    controls::VScrollButton& bar = *m.VScrollButton[0];
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.Value(), 0);
    // The bar's Play spans the whole stack height, while its Gap is the holder's visible height in
    // twips.
    EXPECT_EQ(bar.Play(), world.state.window.ExplorerStackHeight);
    EXPECT_EQ(bar.Gap(), ManagerWorld::Twips(*m.ExplorerHolder).height());
    // The frames narrow by the scroll bar's width.
    EXPECT_EQ(ManagerWorld::Twips(*m.ExplorerFrame[0]).width(),
        m.ExplorerHolder->UseableArea() - 240 - ManagerWorld::Twips(bar).width());
    // Scrolled: every frame moves up by the slider value.
    world.state.window.ExplorerScrollTop = 120 - 600;
    // Called with 0 after ExplorerScrollTop was set by hand, so frames are re-placed at the new
    // offset.
    m.LayoutExplorer(0);
    // 120 - 600 = -480: frame 0 moves up by the 600 twip slider value from its 120 margin.
    EXPECT_EQ(ManagerWorld::Twips(*m.ExplorerFrame[0]).y(), -480);
    // At 2000 px the stack fits again, so the bar hides and the scroll top returns to the 120
    // margin.
    world.Resize(1024, 2000);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(world.state.window.ExplorerScrollTop, 120);
    EXPECT_EQ(ManagerWorld::Twips(*m.ExplorerFrame[0]).y(), 120);
}

TEST(ExplorerBar, ButtonsStackInTheirFramesFrom31Pixels)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.LayoutExplorer(1);
    // Frame 0 holds buttons 0 to 4.
    int expected = 0;
    // 31 pixels at 15 twips per pixel gives 465 twips for the first button's top.
    int top = 31 * 15;
    for (int i = 0; i < 5; ++i) {
        auto* button = m.ExplorerButton[size_t(i)];
        EXPECT_EQ(button->parentWidget(), m.ExplorerFrame[0]);
        const QRect r = ManagerWorld::Twips(*button);
        EXPECT_EQ(r.y(), top) << i;
        EXPECT_EQ(r.width(), ManagerWorld::Twips(*m.ExplorerFrame[0]).width() - 240) << i;
        // Each button adds its height plus a 90 twip gap, and the frame's PanelHeight counts that
        // trailing gap too.
        expected += r.height() + 90;
        top += r.height() + 90;
    }
    // The frame adds its header and an 8 px margin to the buttons' height.
    EXPECT_EQ(m.ExplorerFrame[0]->PanelHeight(), expected + m.ExplorerFrame[0]->HotSpotHeight() + 120);
    // Each of the 33 buttons carries its frame number in Tag(), as ExplorerButtonFrame gives it.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(m.ExplorerButton[size_t(i)]->Tag().toInt(), mainwindow::ExplorerButtonFrame(i));
    EXPECT_EQ(mainwindow::ExplorerButtonFrame(32), 8);
    EXPECT_EQ(mainwindow::ExplorerButtonFrame(7), 1);
}

TEST(ExplorerBar, TheUnusedButtonLeavesNoGapInItsFrame)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.LayoutExplorer(1);
    // Frame 4 holds "Check for Updates" (16), the unused 17 and the boards page (18).
    ASSERT_EQ(mainwindow::ExplorerButtonFrame(17), 4);
    EXPECT_TRUE(m.ExplorerButton[17]->isHidden());
    const QRect updates = ManagerWorld::Twips(*m.ExplorerButton[16]);
    const QRect boards = ManagerWorld::Twips(*m.ExplorerButton[18]);
    EXPECT_EQ(updates.y(), 31 * 15);
    // Boards follows updates by exactly one gap, so hidden button 17 takes no space.
    EXPECT_EQ(boards.y(), updates.y() + updates.height() + 90);
    EXPECT_EQ(m.ExplorerFrame[4]->PanelHeight(),
        updates.height() + 90 + boards.height() + 90 + m.ExplorerFrame[4]->HotSpotHeight() + 120);
}

TEST(ExplorerBar, TabOrderLeavesOutTheQuickHelpSwitch)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    const auto& order = m.TabOrder();
    // At least 10 entries, so that indexes 0 to 9 below are valid.
    ASSERT_GE(order.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(order[size_t(i)], m.MenuButton[size_t(i)]);
    EXPECT_EQ(order[8], m.ExplorerFrame[0]);
    EXPECT_EQ(order[9], m.ExplorerButton[0]);
    // OptionBox[14] is absent from the order and takes focus only by a click.
    EXPECT_EQ(std::count(order.begin(), order.end(), m.OptionBox[14]), 0);
    EXPECT_EQ(m.OptionBox[14]->focusPolicy(), Qt::ClickFocus);
    // Each frame comes just before its first button.
    const auto frame5 = std::find(order.begin(), order.end(), m.ExplorerFrame[5]);
    ASSERT_NE(frame5, order.end());
    EXPECT_EQ(*(frame5 + 1), m.ExplorerButton[19]);
    EXPECT_EQ(order.back(), m.FrameButton[1]);
}

TEST(ExplorerBar, FocusOnAHiddenFieldIsIgnored)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.activateWindow();
    // Focus before the calls; a hidden field, an out-of-range index (999) and group 7 must all
    // leave it unchanged.
    QWidget* before = QApplication::focusWidget();
    m.FocusControl(3, 10); // on the hidden text prompt
    m.FocusControl(0, 999);
    m.FocusControl(7, 0);
    EXPECT_EQ(QApplication::focusWidget(), before);
    m.FocusControl(3, 0); // the address box is on screen
    // Passes if focus is inside WriteBox[0], on it, or no widget has focus at all.
    EXPECT_TRUE(m.WriteBox[0]->isAncestorOf(QApplication::focusWidget()) || m.WriteBox[0]->hasFocus()
        || QApplication::focusWidget() == nullptr);
}

} // namespace

namespace {

TEST(ExplorerBar, TheScrollBarsSliderMovesTheFrames)
{
    ManagerWorld world(1024, 500);
    auto& m = world.M();
    for (auto* frame : m.ExplorerFrame)
        frame->SetShowPanel(true);
    m.LayoutExplorer(1);
    controls::VScrollButton& bar = *m.VScrollButton[0];
    ASSERT_TRUE(bar.isVisible());
    // A drag to 900 sets ExplorerScrollTop to 120 - 900 = -780, and frame 0 moves there at once.
    emit bar.SliderDrag(900);
    EXPECT_EQ(world.state.window.ExplorerScrollTop, 120 - 900);
    EXPECT_EQ(ManagerWorld::Twips(*m.ExplorerFrame[0]).y(), 120 - 900);
}

TEST(ExplorerBar, TheResultPageFollowsItsScrollBar)
{
    ManagerWorld world(1024, 700);
    auto& m = world.M();
    world.GiveResults({ 0, 1, 2 });
    m.ShowPage(1);
    // The results page's box moves up from ContentTop by the 3000 twip slider value.
    emit m.VScrollButton[1]->SliderDrag(3000);
    EXPECT_EQ(ManagerWorld::Twips(*m.SimpleBox[1]).y(), world.state.window.contentArea.ContentTop - 3000);
}

TEST(ExplorerBar, TheWheelScrollsTheBarThePageAndItsListsButNotADialog)
{
    ManagerWorld world(1024, 500);
    auto& m = world.M();
    m.show();
    for (auto* frame : m.ExplorerFrame)
        frame->SetShowPanel(true);
    m.LayoutExplorer(1);
    controls::VScrollButton& explorer = *m.VScrollButton[0];
    ASSERT_TRUE(explorer.isVisible());
    // Over an explorer button: the explorer bar scrolls by the desktop's lines, in its arrow steps.
    testing_support::TurnWheelOver(m, *m.ExplorerFrame[0], -testing_support::WheelNotch);
    // One notch toward the user (negative delta) moves the bar by the desktop's wheel lines times
    // its arrow step; for example, 3 lines with a step of 150 gives 450.
    EXPECT_EQ(explorer.Value(), QApplication::wheelScrollLines() * explorer.Step());
    EXPECT_EQ(world.state.window.ExplorerScrollTop, 120 - explorer.NowValue());

    world.GiveResults({ 0, 1, 2 });
    m.ShowPage(1);
    controls::VScrollButton& page = *m.VScrollButton[1];
    ASSERT_TRUE(page.isVisible());
    // The page's unscrolled box top, used to tell whether later turns moved the page.
    const int top = ManagerWorld::Twips(*m.SimpleBox[1]).y();
    // Over a score list whose rows fit, the page behind scrolls.
    testing_support::TurnWheelOver(m, *m.ComplexList[0], -testing_support::WheelNotch);
    EXPECT_GT(page.Value(), 0);
    EXPECT_LT(ManagerWorld::Twips(*m.SimpleBox[1]).y(), top);
    // Ten notches back overshoot the top, so the page is clamped where it started.
    testing_support::TurnWheelOver(m, *m.ComplexList[0], 10 * testing_support::WheelNotch);
    EXPECT_EQ(ManagerWorld::Twips(*m.SimpleBox[1]).y(), top);

    // A dialog frame over the page keeps the page where it is.
    controls::ControllerBox& dialog = *m.ControllerBox[0];
    // ShowFrame(0) brings up ControllerBox[0], and it is raised so that it is the topmost widget
    // under the wheel.
    m.Frames().ShowFrame(0);
    ASSERT_TRUE(dialog.isVisible());
    dialog.raise();
    // The wheel turns at the dialog's centre, mapped into window coordinates.
    testing_support::TurnWheel(m, dialog.mapTo(&m, QPoint(dialog.width() / 2, dialog.height() / 2)),
        -testing_support::WheelNotch);
    EXPECT_EQ(ManagerWorld::Twips(*m.SimpleBox[1]).y(), top);
}

} // namespace
