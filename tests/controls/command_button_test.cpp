// CommandButton: layout table, gestures (click, double-click, Space, Enter,
// disabled) and the looks checked in pixels against the theme.
#include "controls/command_button.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Fixture giving every test a new world and a 100 x 25 px button. `world` is declared before
// `button`, so it is built first and outlives the button that takes its context.
class CommandButtonTest : public ::testing::Test {
protected:
    ControlWorld world;
    controls::CommandButton button { world.Context() };

    void SetUp() override
    {
        // The gesture and pixel tests depend on this size: (50, 12) lies near the centre and (99,
        // 24) is the bottom-right pixel.
        button.MoveTwips(0, 0, 1500, 375); // 100 x 25 px
        button.ResetControl();
        button.SetCaption(QStringLiteral("Run"));
        button.show();
    }
    // Reads one colour, in pixel coordinates, from the button as the support helper renders it.
    QColor Pixel(int x, int y) { return testing_support::PixelAt(button, x, y); }
};

// One row of the layout table. `shape` keys into the map built in the test, and `expected` is x,
// y, width, height in twips.
struct LayoutCase {
    const char* name;
    int widthPx;
    int heightPx;
    const char* shape;
    QRectF expected; // twips
};

class CommandButtonLayout : public CommandButtonTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(CommandButtonLayout, PlacesEveryPrimitive)
{
    const LayoutCase& c = GetParam();
    // Pixels become twips at 15 per pixel. The 2500 px case gives 37500 twips, and its outer
    // border is one pixel narrower: 37500 - 15 = 37485.
    button.MoveTwips(0, 0, c.widthPx * 15, c.heightPx * 15);
    // `at()` throws `std::out_of_range` for a key missing here, so a mistyped shape in a case
    // fails the test instead of checking nothing.
    std::map<std::string, platform::forms::Primitive*> byName { { "0", &button.CmBShape0 },
        { "1", &button.CmBShape1 }, { "2", &button.CmBShape2 }, { "3", &button.CmBShape3 },
        { "4", &button.CmBShape4 }, { "5", &button.CmBShape5 }, { "6", &button.CmBShape6 },
        { "hot", &button.CmbHotSpot } };
    EXPECT_EQ(byName.at(c.shape)->Place(), c.expected);
}

// At 100 x 25 px the outer border is one pixel short of the face on the right and bottom (1500 -
// 15 = 1485, 375 - 15 = 360). The second outer border is two pixels short. The lambda names each
// instance after its case, e.g. `.../bevel`.
INSTANTIATE_TEST_SUITE_P(Controls, CommandButtonLayout,
    ::testing::Values(LayoutCase { "outer", 100, 25, "0", { 0, 0, 1485, 360 } },
        LayoutCase { "second_outer", 100, 25, "1", { 0, 0, 1470, 345 } },
        LayoutCase { "bevel", 100, 25, "2", { 15, 15, 1440, 315 } },
        LayoutCase { "face", 100, 25, "3", { 0, 0, 1500, 375 } },
        LayoutCase { "focus_ring", 100, 25, "4", { 30, 30, 1425, 300 } },
        LayoutCase { "first_hover_ring", 100, 25, "5", { 30, 30, 1440, 315 } },
        LayoutCase { "second_hover_ring", 100, 25, "6", { 15, 15, 1440, 315 } },
        LayoutCase { "hot_spot", 100, 25, "hot", { 0, 0, 1500, 375 } },
        // Wider than 32767 twips: the 16-bit layout would wrap to a negative width.
        LayoutCase { "wider_than_16_bits", 2500, 25, "0", { 0, 0, 37485, 360 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandButtonTest, CaptionIsCentredWithItsAccessKeyMarkAndSinksWhenPressed)
{
    // The caption reads back with `&` before it, and an empty caption reads back as `&` alone.
    EXPECT_EQ(button.Caption(), QStringLiteral("&Run"));
    const double w = button.CmBLabel.Width();
    const double h = button.CmBLabel.Height();
    // At rest the label is centred, then moved one pixel (15 twips) up and left. A press lowers
    // its top to the centre less 1 twip, so it sinks 14 twips, and the release puts it back. With
    // `h` = 195: 75 at rest, 89 pressed.
    EXPECT_DOUBLE_EQ(button.CmBLabel.Left(), (1500 - w) / 2 - 15);
    EXPECT_DOUBLE_EQ(button.CmBLabel.Top(), (375 - h) / 2 - 15);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_DOUBLE_EQ(button.CmBLabel.Top(), (375 - h) / 2 - 1);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_DOUBLE_EQ(button.CmBLabel.Top(), (375 - h) / 2 - 15);
    button.SetCaption(QString());
    EXPECT_EQ(button.Caption(), QStringLiteral("&"));
}

// `ClickInOuterStrip` hits (99, 24), outside the bevel but inside the hot spot, which spans the
// whole 1500 x 375 face.
enum class Gesture { Click, DoubleClick, Space, Enter, OtherKey, RightClick, ClickInOuterStrip };

struct GestureCase {
    const char* name;
    Gesture gesture;
    bool enabled;
    int clicks;
};

class CommandButtonGestures : public CommandButtonTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(CommandButtonGestures, RaiseClickAsOftenAsTheUserActivates)
{
    button.SetEnabled(GetParam().enabled);
    // The spy is attached after `SetEnabled`, so it counts only the gesture's `Click` signals.
    QSignalSpy clicks(&button, &controls::CommandButton::Click);
    switch (GetParam().gesture) {
    case Gesture::Click:
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 12));
        break;
    case Gesture::DoubleClick:
        // The helper's double-click is expected to raise `Click` twice, once per activation.
        testing_support::DoubleClick(&button, QPoint(50, 12));
        break;
    case Gesture::Space:
        QTest::keyClick(&button, Qt::Key_Space);
        break;
    case Gesture::Enter:
        QTest::keyClick(&button, Qt::Key_Return);
        break;
    case Gesture::OtherKey:
        QTest::keyClick(&button, Qt::Key_A);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(50, 12));
        break;
    case Gesture::ClickInOuterStrip:
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(99, 24));
        break;
    }
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    // Whatever happened, the face is back to rest.
    EXPECT_EQ(button.CmBShape3.FillColor(), ThemeColour(world.theme.theme_light));
}

INSTANTIATE_TEST_SUITE_P(Controls, CommandButtonGestures,
    ::testing::Values(GestureCase { "click", Gesture::Click, true, 1 },
        GestureCase { "double_click_counts_twice", Gesture::DoubleClick, true, 2 },
        GestureCase { "space", Gesture::Space, true, 1 }, GestureCase { "enter", Gesture::Enter, true, 1 },
        GestureCase { "other_key", Gesture::OtherKey, true, 0 },
        GestureCase { "right_click", Gesture::RightClick, true, 0 },
        GestureCase { "outer_strip_still_hot", Gesture::ClickInOuterStrip, true, 1 },
        GestureCase { "disabled_click", Gesture::Click, false, 0 },
        GestureCase { "disabled_space", Gesture::Space, false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandButtonTest, ClickNowRaisesEvenWhenDisabledButNotInTheHelpProgram)
{
    button.SetEnabled(false);
    QSignalSpy clicks(&button, &controls::CommandButton::Click);
    button.ClickNow();
    EXPECT_EQ(clicks.count(), 1);
    controls::CommandButton helpButton(world.Context(), controls::CommandButton::Options { true });
    QSignalSpy helpClicks(&helpButton, &controls::CommandButton::Click);
    helpButton.ClickNow();
    EXPECT_EQ(helpClicks.count(), 0);
}

// The probes at x = 50 read rows 0, 1, 2 and 4, one pixel each, following the 15-twip insets of
// the layout table. (98, 12) is the last column of the first outer border: 1485 / 15 = 99 px wide,
// so it ends at 98. The second border, 98 px wide, ends at 97.
TEST_F(CommandButtonTest, LooksInPixels)
{
    const auto& t = world.theme;
    // Resting: the second outer border over the first at the top, the first alone at
    // the right, the bevel and the solid focus ring inside, the face in the middle.
    EXPECT_EQ(Pixel(50, 0), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(98, 12), ThemeColour(t.theme_pitch));
    EXPECT_EQ(Pixel(50, 1), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(50, 2), ThemeColour(t.theme_color));
    EXPECT_EQ(Pixel(50, 4), ThemeColour(t.theme_light));
    // Highlighted: both hover rings.
    button.SetImHigh(true);
    EXPECT_EQ(Pixel(50, 1), ThemeColour(t.theme_invertlight));
    EXPECT_EQ(Pixel(50, 2), ThemeColour(t.theme_invert));
    // Pressed: face and rings take their pressed colours.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(Pixel(50, 4), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(50, 1), ThemeColour(t.theme_high));
    EXPECT_EQ(Pixel(50, 2), ThemeColour(t.theme_highlight));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 12));
    button.SetImHigh(false);
    // Focused: dotted ring in theme_high.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&button, &in);
    EXPECT_EQ(button.CmBShape4.GetBorderStyle(), platform::forms::BorderStyle::Dotted);
    const QImage focused = button.grab().toImage();
    // Two neighbouring pixels must differ and one of them must be `theme_high`, so the check holds
    // whichever phase the dots start on.
    EXPECT_NE(focused.pixelColor(50, 2), focused.pixelColor(51, 2));
    EXPECT_TRUE(focused.pixelColor(50, 2) == ThemeColour(t.theme_high)
        || focused.pixelColor(51, 2) == ThemeColour(t.theme_high));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&button, &out);
    EXPECT_EQ(Pixel(50, 2), ThemeColour(t.theme_color));
    // Disabled: outer border in theme_shadow, inner rings gone.
    button.SetEnabled(false);
    EXPECT_EQ(Pixel(50, 0), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(50, 2), ThemeColour(t.theme_light));
    EXPECT_EQ(button.CmBLabel.ForeColor(), ThemeColour(t.theme_shadow));
}

TEST_F(CommandButtonTest, HoverRingsFollowImHighOnlyWhileEnabled)
{
    // The order matters. The rings are shown while enabled, and disabling leaves them as they are.
    // Only a later `SetImHigh` call, made while disabled, hides both rings.
    button.SetImHigh(true);
    button.SetEnabled(false);
    EXPECT_TRUE(button.CmBShape5.Visible()); // left as they were until ImHigh is set again
    button.SetImHigh(true);
    EXPECT_FALSE(button.CmBShape5.Visible());
    EXPECT_FALSE(button.CmBShape6.Visible());
}

TEST_F(CommandButtonTest, NewThemeWhilePressedRecoloursToItsRestingColours)
{
    // The theme is replaced mid-press and `ResetControl` paints resting colours from the new
    // theme. The release afterwards ends the press the test began.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 12));
    world.theme = testing_support::OtherTheme();
    button.ResetControl();
    EXPECT_EQ(button.CmBShape3.FillColor(), ThemeColour(world.theme.theme_light));
    EXPECT_EQ(button.CmBLabel.ForeColor(), ThemeColour(world.theme.theme_pitch));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 12));
}

TEST_F(CommandButtonTest, MouseMoveCarriesButtonsShiftAndTwips)
{
    // Each spied emission is (button, shift, x, y). The pointer at (10, 4) px arrives as 150 and
    // 60 twips in both emissions, and the shift value differs between them, 0 then 1.
    QSignalSpy moves(&button, &controls::CommandButton::MouseMove);
    testing_support::MouseMove(button, QPoint(10, 4), Qt::ShiftModifier);
    ASSERT_EQ(moves.count(), 2); // the surface hit test, then the hot spot
    EXPECT_EQ(moves[0], QVariantList({ 0, 0, 150.0f, 60.0f }));
    EXPECT_EQ(moves[1], QVariantList({ 0, 1, 150.0f, 60.0f }));
}

} // namespace
