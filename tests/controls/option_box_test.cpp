// OptionBox: layout, value and Click rules, gestures on the box and caption, and
// the looks in pixels against the theme.
#include "controls/option_box.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Fixture with a parentless OptionBox placed 3000 by 600 twips, reset and captioned "Drawing";
// tests drive it with direct events and method calls.
class OptionBoxTest : public ::testing::Test {
protected:
    ControlWorld world;
    controls::OptionBox box { world.Context() };

    void SetUp() override
    {
        box.MoveTwips(0, 0, 3000, 600);
        box.ResetControl();
        box.SetCaption(QStringLiteral("Drawing"));
        box.show();
    }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(box, x, y); }
};

TEST_F(OptionBoxTest, ForcesItsHeightAndNestsThreeSquareRings)
{
    // The requested 600 twip height is forced to 240 twips, 16 px.
    EXPECT_EQ(box.ScaleHeight(), 240);
    // Rings 0 and 3 share the outer 210 twip square, 15 twips down; ring 1 is inset 15 twips on
    // each side, and ring 2 starts 30 twips in and is 150 wide.
    EXPECT_EQ(box.OpBEffect0.Place(), QRectF(0, 15, 210, 210));
    EXPECT_EQ(box.OpBEffect3.Place(), QRectF(0, 15, 210, 210));
    EXPECT_EQ(box.OpBEffect1.Place(), QRectF(15, 30, 180, 180));
    EXPECT_EQ(box.OpBEffect2.Place(), QRectF(30, 30, 150, 180));
    // The focus frame spans the caption plus 90 twips.
    EXPECT_EQ(box.OpBHighFocus.Width(), box.OpBCaption.Width() + 90);
    box.Auto_Ret();
    // Auto_Ret sets the width to 240 twips plus the caption width plus 90 twips.
    EXPECT_EQ(box.ScaleWidth(), 240 + box.OpBCaption.Width() + 90);
    // Rings in pixels: outer at x 0, middle at x 1, inner square (10 px in a 10 x 12 box) at x 2.
    EXPECT_EQ(Pixel(0, 8), ThemeColour(world.theme.theme_pitch));
    EXPECT_EQ(Pixel(1, 8), ThemeColour(world.theme.theme_shadow));
    EXPECT_EQ(Pixel(2, 8), ThemeColour(world.theme.theme_dark));
    EXPECT_EQ(Pixel(3, 8), ThemeColour(world.theme.theme_light));
}

// The Tab gesture is carried out with a Left arrow press and release, which only flashes the box.
enum class Gesture {
    Click,
    DoubleClick,
    Space,
    Enter,
    Tab,
    ClickOnCaption,
    SetValue,
    SetSameValue,
    SetValueDesc
};

// The expected outcome of one gesture: the Click count and the final value, which the check icon's
// visibility must match.
struct GestureCase {
    const char* name;
    Gesture gesture;
    bool enabled;
    int clicks;
    bool value;
};

class OptionBoxGestures : public OptionBoxTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(OptionBoxGestures, ToggleAndRaiseClick)
{
    box.SetEnabled(GetParam().enabled);
    QSignalSpy clicks(&box, &controls::OptionBox::Click);
    switch (GetParam().gesture) {
    case Gesture::Click:
        // 6, 8 px is 90, 120 twips, inside the 210 twip box.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
        break;
    case Gesture::DoubleClick:
        testing_support::DoubleClick(&box, QPoint(6, 8));
        break;
    case Gesture::Space:
        QTest::keyClick(&box, Qt::Key_Space);
        break;
    case Gesture::Enter:
        QTest::keyClick(&box, Qt::Key_Return);
        break;
    case Gesture::Tab: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, {});
        QApplication::sendEvent(&box, &press);
        // Between press and release the fill shows theme_shade.
        EXPECT_EQ(box.OpBEffect3.FillColor(), ThemeColour(world.theme.theme_shade)); // flashes pressed
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, {});
        QApplication::sendEvent(&box, &release);
        break;
    }
    case Gesture::ClickOnCaption:
        // x 40 px is 600 twips, past the 210 twip box and on the caption, which does not toggle.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 8));
        break;
    case Gesture::SetValue:
        box.SetValue(true);
        break;
    case Gesture::SetSameValue:
        // Setting the value the box already has still raises Click.
        box.SetValue(false);
        break;
    case Gesture::SetValueDesc:
        // SetValueDesc changes the value without raising any Click.
        box.SetValueDesc(true);
        break;
    }
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    EXPECT_EQ(box.Value(), GetParam().value);
    EXPECT_EQ(box.OpBIcon.Visible(), GetParam().value);
    // Whatever the gesture, the fill ends on theme_light once it is over.
    EXPECT_EQ(box.OpBEffect3.FillColor(), ThemeColour(world.theme.theme_light));
}

INSTANTIATE_TEST_SUITE_P(Controls, OptionBoxGestures,
    ::testing::Values(GestureCase { "click_toggles", Gesture::Click, true, 1, true },
        GestureCase { "double_click_toggles_back", Gesture::DoubleClick, true, 2, false },
        GestureCase { "space", Gesture::Space, true, 1, true },
        GestureCase { "enter", Gesture::Enter, true, 1, true },
        GestureCase { "arrow_key_only_flashes", Gesture::Tab, true, 0, false },
        GestureCase { "caption_is_not_hot", Gesture::ClickOnCaption, true, 0, false },
        GestureCase { "disabled_click", Gesture::Click, false, 0, false },
        GestureCase { "value_raises_click", Gesture::SetValue, true, 1, true },
        GestureCase { "same_value_still_raises", Gesture::SetSameValue, true, 1, false },
        GestureCase { "value_desc_never_raises", Gesture::SetValueDesc, true, 0, true },
        GestureCase { "value_raises_even_disabled", Gesture::SetValue, false, 1, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionBoxTest, HighlightFocusAndDisabledLooks)
{
    const auto& t = world.theme;
    box.SetImHigh(true);
    // While highlighted, the middle and inner rings switch to the invert colours.
    EXPECT_EQ(Pixel(1, 8), ThemeColour(t.theme_invert));
    EXPECT_EQ(Pixel(2, 8), ThemeColour(t.theme_invertlight));
    box.SetImHigh(false);
    EXPECT_EQ(Pixel(1, 8), ThemeColour(t.theme_shadow));
    QFocusEvent in(QEvent::FocusIn);
    // Sending the focus events directly drives the focus frame without moving the application's
    // real focus.
    QApplication::sendEvent(&box, &in);
    EXPECT_TRUE(box.OpBHighFocus.Visible());
    EXPECT_EQ(box.OpBHighFocus.BorderColor(), ThemeColour(t.theme_highlight));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.OpBHighFocus.Visible());
    box.SetEnabled(false);
    EXPECT_EQ(Pixel(0, 8), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(1, 8), ThemeColour(t.theme_light)); // middle and inner rings hidden
    EXPECT_EQ(box.OpBCaption.ForeColor(), ThemeColour(t.theme_shadow));
    // A reset (a theme change) keeps the disabled look of a disabled box.
    box.ResetControl();
    EXPECT_EQ(Pixel(0, 8), ThemeColour(t.theme_shadow));
    EXPECT_EQ(box.OpBCaption.ForeColor(), ThemeColour(t.theme_shadow));
    // Ring 1 stays hidden after the reset.
    EXPECT_FALSE(box.OpBEffect1.Visible());
    EXPECT_FALSE(box.Enabled());
}

TEST_F(OptionBoxTest, CheckGlyphIsDrawnInTheIconColour)
{
    box.SetValueDesc(true);
    const QImage image = box.grab().toImage();
    // The test theme's icon colour is the only green one; anti-aliased edges blend it.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as inked when its green exceeds both red and blue by more than 40,
            // which excludes greys.
            inked += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    // More than five inked pixels in the first 16 columns means the glyph was drawn.
    EXPECT_GT(inked, 5);
    box.SetValueDesc(false);
    const QImage empty = box.grab().toImage();
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = empty.pixelColor(x, y);
            // Unchecked, no pixel in those columns may be green-dominant.
            EXPECT_FALSE(c.green() > c.red() + 40 && c.green() > c.blue() + 40);
        }
}

} // namespace
