// The window's tooltip: QuickHelp, empty texts and the four placement kinds.
#include "manager_world.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

class Tooltips : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tip 12 is left unset, so AnEmptyTextHidesTheBox gets an empty text from it.
        world.state.texts.toolTipTexts[10] = QStringLiteral("Opens a results document");
        world.state.texts.toolTipTexts[11] = QStringLiteral("Saves the results");
        // With option 14 on, tips show; QuickHelpOffShowsNothing turns it off and expects no box
        // and no recorded text.
        world.M().OptionBox[14]->SetValue(true);
    }
    // Moves the world's pointer, not the real one, to a point given in window pixels;
    // ShowToolTipAt places the box from this position.
    void PointAt(int x, int y) { world.cursor = world.M().mapToGlobal(QPoint(x, y)); }
    // The box's geometry in twips; the expected values below take one window pixel as 15 twips.
    QRect Box() { return ManagerWorld::Twips(*world.M().ToolTipBox); }

    ManagerWorld world { 1024, 768 };
};

TEST_F(Tooltips, QuickHelpOffShowsNothing)
{
    world.M().OptionBox[14]->SetValue(false);
    PointAt(100, 100);
    world.M().ShowToolTipAt(10, 0);
    EXPECT_FALSE(world.M().ToolTipBox->isVisible());
    EXPECT_TRUE(world.state.window.LastTipText.isEmpty());
}

TEST_F(Tooltips, AnEmptyTextHidesTheBox)
{
    PointAt(100, 100);
    world.M().ShowToolTipAt(10, 0);
    ASSERT_TRUE(world.M().ToolTipBox->isVisible());
    world.M().ShowToolTipAt(12, 0);
    EXPECT_FALSE(world.M().ToolTipBox->isVisible());
}

TEST_F(Tooltips, TipNumberZeroHidesTheBox)
{
    PointAt(100, 100);
    world.M().ShowToolTipAt(10, 0);
    world.M().ShowToolTipAt(0, 0);
    EXPECT_FALSE(world.M().ToolTipBox->isVisible());
}

TEST_F(Tooltips, PlacementKinds)
{
    auto& m = world.M();
    // The menu kinds place the box right of these boxes: MenuBox[0] ends at x 200 and MenuBox[1]
    // at x 380.
    m.MenuBox[0]->setGeometry(50, 80, 150, 200);
    m.MenuBox[1]->setGeometry(210, 120, 170, 100);
    struct Case {
        const char* name;
        int kind;
        QPoint pointer;
        std::function<QPoint(QRect)> expected; // from the box's size, in twips
    };
    // Tool button at (300,70) gives (4500, 1050+480=1530), below the pointer. At x 1010 the box is
    // moved left by its own width, so it ends at 15150 twips. For the first menu the box goes to
    // 200*15+120 = 3120, beside the box and not at the pointer.
    const std::vector<Case> cases = {
        { "tool button", 0, { 300, 70 }, [](QRect) { return QPoint(300 * 15, 70 * 15 + 480); } },
        { "tool button at the right edge", 0, { 1010, 70 },
            [](QRect box) { return QPoint(1010 * 15 - box.width(), 70 * 15 + 480); } },
        { "first menu", 1, { 120, 150 }, [](QRect) { return QPoint(200 * 15 + 120, 150 * 15); } },
        { "second menu", 2, { 260, 160 }, [](QRect) { return QPoint(380 * 15 + 120, 160 * 15); } },
        { "explorer button", 3, { 90, 300 }, [](QRect) { return QPoint(90 * 15 + 480, 300 * 15); } },
    };
    for (const Case& c : cases) {
        PointAt(c.pointer.x(), c.pointer.y());
        m.ShowToolTipAt(10, c.kind);
        ASSERT_TRUE(m.ToolTipBox->isVisible()) << c.name;
        EXPECT_EQ(Box().topLeft(), c.expected(Box())) << c.name;
    }
    // Another kind keeps the box where it is.
    const QRect before = Box();
    // Kind 9 is none of 0 to 3, so the box should stay where the last case put it, even though the
    // pointer moved.
    PointAt(500, 500);
    m.ShowToolTipAt(10, 9);
    EXPECT_EQ(Box().topLeft(), before.topLeft());
}

TEST_F(Tooltips, TheCaptionChangesOnlyWithTheText)
{
    auto& m = world.M();
    PointAt(100, 100);
    m.ShowToolTipAt(10, 0);
    EXPECT_EQ(world.state.window.LastTipText, QStringLiteral("Opens a results document"));
    // The caption is set directly; asking again for the same tip 10 leaves it, and only tip 11's
    // different text replaces it.
    m.ToolTipBox->SetCaption(QStringLiteral("changed behind the window's back"));
    m.ShowToolTipAt(10, 0);
    EXPECT_EQ(m.ToolTipBox->Caption(), QStringLiteral("changed behind the window's back"));
    m.ShowToolTipAt(11, 0);
    EXPECT_EQ(m.ToolTipBox->Caption(), QStringLiteral("Saves the results"));
}

TEST_F(Tooltips, ARequestWhileTheBoxIsPlacedIsIgnored)
{
    auto& m = world.M();
    PointAt(100, 100);
    // While ExplorerAlignBusy is set, a request is dropped whether it would show the box or hide
    // it (tip 0 below).
    world.state.window.ExplorerAlignBusy = true;
    m.ShowToolTipAt(10, 0);
    EXPECT_FALSE(m.ToolTipBox->isVisible());
    world.state.window.ExplorerAlignBusy = false;
    m.ShowToolTipAt(10, 0);
    EXPECT_TRUE(m.ToolTipBox->isVisible());
    world.state.window.ExplorerAlignBusy = true;
    m.ShowToolTipAt(0, 0);
    EXPECT_TRUE(m.ToolTipBox->isVisible());
}

} // namespace

namespace {

TEST_F(Tooltips, ClearingHighlightsHidesTheTooltipUnlessItIsKept)
{
    auto& m = world.M();
    PointAt(100, 100);
    m.ShowToolTipAt(10, 0);
    // KeepToolTip spares the box from the clearing, and KeepNothing hides it.
    m.ClearHighlights(appearance::KeepToolTip);
    EXPECT_TRUE(m.ToolTipBox->isVisible());
    m.ClearHighlights(appearance::KeepNothing);
    EXPECT_FALSE(m.ToolTipBox->isVisible());
}

TEST_F(Tooltips, AToolButtonAsksForItsCommandsTooltip)
{
    auto& m = world.M();
    // The first argument, 10, becomes the button's tip number, so hovering it asks for the
    // fixture's tip 10.
    m.ToolButton[0]->ToolProperty(10, QStringLiteral("New"), 3, true, 0);
    PointAt(m.ToolButton[0]->mapTo(&m, QPoint(5, 5)).x(), 20);
    // A move event is sent straight to the button, so no real pointer is needed to trigger its
    // tooltip request.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), m.ToolButton[0]->mapToGlobal(QPointF(5, 5)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m.ToolButton[0], &move);
    EXPECT_TRUE(m.ToolTipBox->isVisible());
    EXPECT_EQ(world.state.window.LastTipText, QStringLiteral("Opens a results document"));
}

} // namespace
