// ToolTipBox and ProgressBox: text wrapping and sizing, bar arithmetic and
// percentage, and their colours in pixels.
#include "controls/progress_box.h"
#include "controls/tooltip_box.h"
#include "core/text_fitting.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// The caption is expected to be exactly what core::WrapText produces at 224 pixels, given in twips
// as 224 * 15 = 3360, and the box's scale size follows the label: 240 twips wider (120 left of the
// label and 120 right of it) and 180 taller (75 above the label and 105 below it).
TEST(ToolTipBox, WrapsTo224PixelsAndSizesItselfToTheText)
{
    ControlWorld world;
    controls::ToolTipBox tip(world.Context());
    tip.ResetControl();
    const QString text = QStringLiteral(
        "Runs every selected test five times and shows the scores of runs two to five in the lists.");
    tip.SetCaption(text);
    const core::WrappedText expected
        = core::WrapText(world.measurer, text, 224 * 15, world.theme.theme_text, false);
    EXPECT_EQ(tip.Caption(), expected.text);
    // This guards that the sample sentence really wraps, so the size checks cover a label of more
    // than one line.
    EXPECT_GT(expected.lineCount, 1);
    EXPECT_EQ(tip.ScaleWidth(), tip.TiPLabel.Width() + 240);
    EXPECT_EQ(tip.ScaleHeight(), tip.TiPLabel.Height() + 180);
    EXPECT_EQ(tip.TiPLabel.Place().topLeft(), QPointF(120, 75));
    EXPECT_EQ(tip.TiPShape.Place(), QRectF(0, 0, tip.ScaleWidth(), tip.ScaleHeight()));
    // The image is held 60 twips in from the right and bottom edges, whatever size the text gives
    // the box.
    EXPECT_EQ(tip.TiPImage.Left(), tip.ScaleWidth() - tip.TiPImage.Width() - 60);
    EXPECT_EQ(tip.TiPImage.Top(), tip.ScaleHeight() - tip.TiPImage.Height() - 60);
    // The same text again changes nothing, not even the size.
    tip.resize(10, 10);
    tip.SetCaption(text);
    EXPECT_EQ(tip.size(), QSize(10, 10));

    tip.SetCaption(QStringLiteral("Save"));
    tip.show();
    const QImage image = tip.grab().toImage();
    // The middle of the top pixel row is expected in theme_high, and a point 3 pixels in from the
    // left edge in theme_highlight.
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0), ThemeColour(world.theme.theme_high));
    EXPECT_EQ(image.pixelColor(3, image.height() / 2), ThemeColour(world.theme.theme_highlight));
}

// One row of the table below; its name becomes the test's suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct ProgressCase {
    const char* name;
    int32_t max;
    int32_t value;
    bool barShown;
    QString text;
    double barWidth; // twips, when shown
};

class ProgressBoxTable : public ::testing::TestWithParam<ProgressCase> { };

TEST_P(ProgressBoxTable, BarAndPercentage)
{
    ControlWorld world;
    controls::ProgressBox bar(world.Context());
    // The requested 900-twip height is not kept: the box is expected to end up 300 twips tall,
    // which ScaleHeight checks.
    bar.MoveTwips(0, 0, 3000, 900);
    bar.ResetControl();
    bar.SetMax(GetParam().max);
    bar.SetValue(GetParam().value);
    EXPECT_EQ(bar.ScaleHeight(), 300);
    EXPECT_EQ(bar.PrBShape3.Visible(), GetParam().barShown);
    EXPECT_EQ(bar.PrBCaption.Caption(), GetParam().text);
    if (GetParam().barShown) {
        // The bar width is 3000 * value / max twips, for example 60 / 120 gives 1500, and it is
        // not held to the control: 150 / 100 gives 4500.
        EXPECT_EQ(bar.PrBShape3.Width(), GetParam().barWidth);
        // The percentage is centred over the bar's width, not over the control's.
        EXPECT_DOUBLE_EQ(bar.PrBCaption.Left(), (GetParam().barWidth - bar.PrBCaption.Width()) / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ProgressBoxTable,
    ::testing::Values(ProgressCase { "zero_empties", 120, 0, false, "", 0 },
        ProgressCase { "narrower_than_its_text_hidden", 120, 1, false, "1%", 0 },
        ProgressCase { "half", 120, 60, true, "50%", 1500 },
        ProgressCase { "full", 120, 120, true, "100%", 3000 },
        ProgressCase { "half_percent_rounds_to_even", 8, 1, true, "12%", 375 },
        ProgressCase { "beyond_max", 100, 150, true, "150%", 4500 },
        ProgressCase { "no_max_does_not_divide", 0, 5, false, "", 0 },
        ProgressCase { "beyond_16_bits", 100000, 50000, true, "50%", 1500 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBox, RingsAndBarInPixels)
{
    ControlWorld world;
    controls::ProgressBox bar(world.Context());
    // 3000 x 300 twips is 200 x 20 pixels; at value 1 of 2 the bar ends at 1500 twips, which is
    // 100 pixels.
    bar.MoveTwips(0, 0, 3000, 300);
    bar.ResetControl();
    bar.SetMax(2);
    bar.SetValue(1);
    bar.show();
    const QImage image = bar.grab().toImage();
    const auto& t = world.theme;
    // Column 150 lies past the bar's end. From the top down it crosses the shadow, dark and
    // face-colour rings, then the light face at row 10.
    EXPECT_EQ(image.pixelColor(150, 0), ThemeColour(t.theme_shadow));
    EXPECT_EQ(image.pixelColor(150, 1), ThemeColour(t.theme_dark));
    EXPECT_EQ(image.pixelColor(150, 2), ThemeColour(t.theme_color));
    EXPECT_EQ(image.pixelColor(150, 10), ThemeColour(t.theme_light));
    // The bar is ANDed with the light face.
    const QColor high = ThemeColour(t.theme_high);
    const QColor light = ThemeColour(t.theme_light);
    // Column 20 lies inside the bar, so its expected colour is theme_high and theme_light combined
    // channel by channel.
    EXPECT_EQ(image.pixelColor(20, 10),
        QColor(high.red() & light.red(), high.green() & light.green(), high.blue() & light.blue()));
}

} // namespace
