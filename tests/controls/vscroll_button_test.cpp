// VScrollButton: thumb and content-offset arithmetic, SliderDrag rules, auto-repeat
// driven by an injected timer, steps of the mouse wheel, thumb drag and the hover looks.
#include "controls/vscroll_button.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"
#include "support/wheel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// The test keeps a raw pointer to the manual timer, so it can call Fire and read Interval after
// the bar takes ownership through unique_ptr. The timer is declared before the bar, so the pointer
// already exists when the bar is built.
class VScrollButtonTest : public ::testing::Test {
protected:
    ControlWorld world;
    platform::forms::ManualTimer* timer = new platform::forms::ManualTimer;
    controls::VScrollButton bar { world.Context(), nullptr, std::unique_ptr<platform::forms::Timer>(timer) };

    void SetUp() override
    {
        bar.MoveTwips(0, 0, 600, 3000); // the width is forced to 255
        bar.ResetControl();
        // Play 6000 and Gap 2400 set the thumb size and the arrow step that all tests below rely
        // on.
        bar.SetPlay(6000);
        bar.SetGap(2400);
        bar.Process_CoOrdinates(1);
        bar.show();
    }
};

TEST_F(VScrollButtonTest, GeometryAndStep)
{
    EXPECT_EQ(bar.ScaleWidth(), 255);
    // The track length is 3000 minus the two square 255-twip buttons: 3000 − 2 × 255 = 2490.
    EXPECT_EQ(bar.TrackLength(), 2490);
    EXPECT_EQ(bar.Step(), 48); // floor(8 px * 2400 / 6000)
    // The thumb height is the track scaled by gap over play: 2490 × 2400 / 6000 = 996.
    EXPECT_DOUBLE_EQ(bar.ScbFrame[2]->Height(), 996);
    EXPECT_EQ(bar.ScbFrame[1]->Top(), 3000 - 255);
    // The arrow is centred in the thumb; its 165-twip height leaves (996 − 165) / 2 above it.
    EXPECT_DOUBLE_EQ(bar.ScBArrow[2]->Top(), (996 - 165) / 2.0);
}

// value is the thumb's offset in twips inside the track; nowValue is the number that SliderDrag
// reports.
struct CoordCase {
    const char* name;
    int32_t play;
    int32_t gap;
    int32_t height;
    bool submit; // Submit_New_Coord(input), else Value := input and Process_CoOrdinates(1)
    int32_t input;
    int32_t value;
    int32_t nowValue;
};

class VScrollArithmetic : public VScrollButtonTest, public ::testing::WithParamInterface<CoordCase> { };

TEST_P(VScrollArithmetic, ValueAndNowValue)
{
    const CoordCase& c = GetParam();
    bar.MoveTwips(0, 0, 255, c.height);
    bar.SetPlay(c.play);
    bar.SetGap(c.gap);
    QSignalSpy drags(&bar, &controls::VScrollButton::SliderDrag);
    if (c.submit) {
        bar.Submit_New_Coord(c.input);
    } else {
        bar.SetValue(c.input);
        bar.Process_CoOrdinates(1);
    }
    EXPECT_EQ(bar.Value(), c.value);
    ASSERT_EQ(drags.count(), 1);
    EXPECT_EQ(drags[0][0].toInt(), c.nowValue);
    // The thumb's top is the up button's 255 twips plus the thumb offset.
    EXPECT_DOUBLE_EQ(bar.ScbFrame[2]->Top(), 255 + c.value);
}

INSTANTIATE_TEST_SUITE_P(Controls, VScrollArithmetic,
    ::testing::Values(CoordCase { "top", 6000, 2400, 3000, true, 0, 0, 0 },
        CoordCase { "middle", 6000, 2400, 3000, true, 3000, 945, 3000 },
        CoordCase { "beyond_end_clamps", 6000, 2400, 3000, true, 100000, 1494, 4743 },
        CoordCase { "negative_value_clamps", 6000, 2400, 3000, false, -5, 0, 0 },
        CoordCase { "gap_not_less_than_play", 1000, 2000, 3000, false, 0, -2490, -1671 },
        // Taller than 2184 pixels: 16-bit twips would overflow.
        CoordCase { "taller_than_16_bits", 100000, 45000, 45000, true, 1000000, 24470, 55001 }),
    [](const auto& info) { return std::string(info.param.name); });

// Process_CoOrdinates(0) sends SliderDrag only when the offset changed, and Process_CoOrdinates(1)
// sends it anyway. SetValue only stores the value. A bar shorter than its two buttons (300 − 510 =
// −210 track) sends nothing and keeps the old thumb height.
TEST_F(VScrollButtonTest, ReportsOnlyChangesUnlessForcedAndIgnoresATooShortBar)
{
    QSignalSpy drags(&bar, &controls::VScrollButton::SliderDrag);
    bar.Process_CoOrdinates(0);
    EXPECT_EQ(drags.count(), 0);
    bar.SetValue(100);
    EXPECT_DOUBLE_EQ(bar.ScbFrame[2]->Top(), 255); // stored only
    bar.Process_CoOrdinates(0);
    EXPECT_EQ(drags.count(), 1);
    bar.Process_CoOrdinates(1);
    EXPECT_EQ(drags.count(), 2);
    bar.MoveTwips(0, 0, 255, 300); // shorter than the two buttons
    bar.SetValue(200);
    bar.Process_CoOrdinates(1);
    EXPECT_EQ(drags.count(), 2);
    EXPECT_EQ(bar.TrackLength(), -210);
    EXPECT_EQ(bar.Value(), 200);
    EXPECT_DOUBLE_EQ(bar.ScbFrame[2]->Height(), 996);
}

struct RepeatCase {
    const char* name;
    QPoint press; // pixels
    int ticks;
    int32_t value; // after the ticks, starting from 480
};

class VScrollRepeat : public VScrollButtonTest, public ::testing::WithParamInterface<RepeatCase> { };

// A press starts the timer at a 10 ms interval and each Fire repeats the action once. Release sets
// the interval to 0, so a later Fire changes nothing.
TEST_P(VScrollRepeat, HoldingRepeatsEveryTickUntilRelease)
{
    bar.SetValue(480);
    bar.Process_CoOrdinates(0);
    QTest::mousePress(&bar, Qt::LeftButton, {}, GetParam().press);
    EXPECT_EQ(timer->Interval(), 10);
    for (int i = 0; i < GetParam().ticks; ++i)
        timer->Fire();
    EXPECT_EQ(bar.Value(), GetParam().value);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, GetParam().press);
    EXPECT_EQ(timer->Interval(), 0);
    timer->Fire();
    EXPECT_EQ(bar.Value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Controls, VScrollRepeat,
    ::testing::Values(RepeatCase { "up_button", QPoint(8, 8), 3, 480 - 3 * 48 },
        RepeatCase { "up_button_stops_at_top", QPoint(8, 8), 30, 0 },
        RepeatCase { "down_button", QPoint(8, 195), 2, 480 + 2 * 48 },
        RepeatCase { "down_button_stops_at_end", QPoint(8, 195), 100, 1494 },
        RepeatCase { "track_below_thumb_pages_down", QPoint(8, 170), 2, 480 + 4 * 48 },
        RepeatCase { "track_above_thumb_pages_up", QPoint(8, 20), 2, 480 - 4 * 48 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VScrollButtonTest, WheelStepsMoveAsArrowPressesDo)
{
    bar.SetValue(480);
    bar.Process_CoOrdinates(0);
    QSignalSpy drags(&bar, &controls::VScrollButton::SliderDrag);
    // Each step is one arrow step (48 here): towards the top for positive steps.
    EXPECT_TRUE(bar.StepBy(-2));
    EXPECT_EQ(bar.Value(), 480 + 2 * 48);
    EXPECT_EQ(drags.count(), 1);
    EXPECT_TRUE(bar.StepBy(3));
    EXPECT_EQ(bar.Value(), 480 - 48);
    EXPECT_TRUE(bar.StepBy(100));
    EXPECT_EQ(bar.Value(), 0);
    // A notch over a bar: the desktop's lines per notch, each an arrow step.
    QWidget host;
    auto* other = new controls::VScrollButton(world.Context(), &host);
    other->MoveTwips(0, 0, 255, 3000);
    other->SetPlay(6000);
    other->SetGap(2400);
    other->Process_CoOrdinates(1);
    host.resize(50, 250);
    host.show();
    testing_support::TurnWheelOver(host, *other, -testing_support::WheelNotch);
    // One notch down from 0 moves the desktop's wheelScrollLines arrow steps of 48 twips each.
    EXPECT_EQ(other->Value(), QApplication::wheelScrollLines() * 48);
    // A hidden bar, or one with nothing to scroll, takes no turn.
    bar.hide();
    EXPECT_FALSE(bar.StepBy(-1));
    bar.show();
    bar.SetPlay(0);
    EXPECT_FALSE(bar.StepBy(-1));
}

TEST_F(VScrollButtonTest, DraggingTheThumbFollowsThePointer)
{
    QSignalSpy drags(&bar, &controls::VScrollButton::SliderDrag);
    // The thumb starts at 255 twips, which is pixel 17, so pixel 30 is 13 pixels into it.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(8, 30)); // 13 px into the thumb
    testing_support::MouseMove(bar, QPoint(8, 60), {}, Qt::LeftButton);
    // Moving the pointer 30 pixels moves the thumb 30 × 15 = 450 twips, and the grab point inside
    // the thumb is kept.
    EXPECT_EQ(bar.Value(), 450);
    EXPECT_EQ(drags.count(), 1);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(8, 60));
    // Once the button is up, a move with no button pressed no longer drags.
    QMouseEvent after(
        QEvent::MouseMove, QPointF(8, 90), bar.mapToGlobal(QPointF(8, 90)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&bar, &after);
    EXPECT_EQ(bar.Value(), 450);
}

// Hovering over the up button sets ImHigh and paints that button in theme_high. The thumb (about
// pixels 17 to 83 at offset 0) is painted in theme_color, the down button in theme_dark and the
// bare track in theme_shade. Moving over the track clears ImHigh and turns the up button back to
// theme_dark.
TEST_F(VScrollButtonTest, HoverColoursAndImHigh)
{
    const auto& t = world.theme;
    QMouseEvent overUp(
        QEvent::MouseMove, QPointF(8, 8), bar.mapToGlobal(QPointF(8, 8)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&bar, &overUp);
    EXPECT_TRUE(bar.ImHigh());
    QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), ThemeColour(t.theme_high));
    EXPECT_EQ(image.pixelColor(2, 40), ThemeColour(t.theme_color));
    EXPECT_EQ(image.pixelColor(2, 197), ThemeColour(t.theme_dark));
    EXPECT_EQ(image.pixelColor(8, 120), ThemeColour(t.theme_shade)); // the bare track
    QMouseEvent overTrack(
        QEvent::MouseMove, QPointF(8, 120), bar.mapToGlobal(QPointF(8, 120)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&bar, &overTrack);
    EXPECT_FALSE(bar.ImHigh());
    image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), ThemeColour(t.theme_dark));
}

TEST_F(VScrollButtonTest, VeryBottomWithinSixPixelsOfTheEnd)
{
    // 90 twips is 6 pixels. Exactly 90 above the 1494 end is not at the bottom, but 89 is, so the
    // test must be less than six pixels.
    bar.SetValue(1494 - 90);
    bar.Process_CoOrdinates(0);
    EXPECT_FALSE(bar.VeryBottom());
    bar.SetValue(1494 - 89);
    bar.Process_CoOrdinates(0);
    EXPECT_TRUE(bar.VeryBottom());
}

} // namespace
