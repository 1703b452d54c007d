// ExplorerButton: caption wrapping and the sizes it gives, the hot spot that ends
// at the caption, the enabled, disabled, highlighted and focused looks in pixels,
// a theme change that keeps a disabled button grey, and plain-text captions.
#include "controls/explorer_button.h"
#include "core/text_fitting.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

constexpr const char ThreeLines[] = "Save the results of this session to a file of your choice";

// Fixture with one button per test: world is declared before button, so the context handed to the
// constructor already exists. SetUp gives the button command 50, the caption "Run tests" and icon
// 3, then shows it.
class ExplorerButtonTest : public ::testing::Test {
protected:
    ControlWorld world;
    controls::ExplorerButton button { world.Context() };

    void SetUp() override
    {
        // 2880 twips at 15 twips per pixel is 192 px; the 600-twip height does not last, because
        // the caption sets the height once it is laid out.
        button.MoveTwips(0, 0, 2880, 600); // 192 px wide
        button.ResetControl();
        button.ButtonProperty(50, QStringLiteral("Run tests"), 3);
        button.show();
    }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(button, x, y); }
    int LineHeight() { return core::MeasureLineHeight(world.measurer, world.theme.theme_text, false); }
    void MoveTo(QPoint at) { testing_support::MouseMove(button, at); }
};

// One wrapping case: lines is the number of rows the caption must wrap to within the 192 px width.
struct SizeCase {
    const char* name;
    const char* caption;
    int lines;
};

class ExplorerButtonSizes : public ExplorerButtonTest, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(ExplorerButtonSizes, HeightFollowsTheWrappedCaption)
{
    const SizeCase& c = GetParam();
    button.ButtonProperty(7, QString::fromUtf8(c.caption), 1);
    const QString caption = button.ExBLabel.Caption();
    // Wrapped rows are joined by carriage returns (character 13), so n breaks mean n + 1 lines.
    EXPECT_EQ(caption.count(QChar(13)) + 1, c.lines) << caption.toStdString();
    EXPECT_DOUBLE_EQ(button.ExBLabel.Height(), c.lines * LineHeight());
    // One line stays within the icon's 270; more lines end 1 px below the caption.
    const double bottom = c.lines == 1 ? 270 : 45 + c.lines * LineHeight() + 15;
    // The control is 30 twips taller than that lower edge; e.g. a single line gives 270 + 30 =
    // 300, the height the AlignControls test expects.
    EXPECT_DOUBLE_EQ(button.ScaleHeight(), bottom + 30);
    // The shape and the hot spot both run from the left edge to 75 twips past the label, which
    // starts 420 twips in, so any point right of the caption lies outside the hot spot.
    const double right = 420 + button.ExBLabel.Width() + 75;
    EXPECT_EQ(button.ExBShape.Place(), QRectF(0, 0, right, bottom + 30));
    EXPECT_EQ(button.ExBHotSpot.Place(), QRectF(0, 0, right, bottom + 30));
    // The wrapped label must fit in what the 420-twip offset leaves of the 2880-twip width, 2460
    // twips.
    EXPECT_LE(button.ExBLabel.Width(), 2880 - 420);
}

// Case names become the test-name suffixes. The third case checks that "</b>" is turned into a
// blank rather than a line break, so the caption stays on one line.
INSTANTIATE_TEST_SUITE_P(Controls, ExplorerButtonSizes,
    ::testing::Values(SizeCase { "one_line", "Run tests", 1 }, SizeCase { "three_lines", ThreeLines, 3 },
        SizeCase { "break_marker_is_a_blank", "Run</b>tests", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerButtonTest, AlignControlsWrapsAgainToTheCurrentWidth)
{
    button.ButtonProperty(7, QString::fromUtf8(ThreeLines), 1);
    ASSERT_EQ(button.ExBLabel.Caption().count(QChar(13)), 2);
    button.ResizeTwips(9000, button.ScaleHeight());
    button.Align_Controls();
    EXPECT_EQ(button.ExBLabel.Caption(), QString::fromUtf8(ThreeLines));
    EXPECT_DOUBLE_EQ(button.ScaleHeight(), 300);
}

enum class Where { Caption, RightOfCaption };

// Pointer case: moveCommand is the expected first MouseMove argument, and clicks is the expected
// number of Click signals.
struct PointerCase {
    const char* name;
    Where where;
    bool enabled;
    int moveCommand; // -1: no MouseMove
    int clicks;
};

class ExplorerButtonPointer : public ExplorerButtonTest,
                              public ::testing::WithParamInterface<PointerCase> { };

TEST_P(ExplorerButtonPointer, OnlyTheCaptionAreaIsTheButton)
{
    const PointerCase& c = GetParam();
    button.SetEnabled(c.enabled);
    QSignalSpy moves(&button, &controls::ExplorerButton::MouseMove);
    QSignalSpy clicks(&button, &controls::ExplorerButton::Click);
    const QRect hot = button.ExBHotSpot.PixelRect();
    // The caption point is 4 px inside the hot spot's right edge and the other is 6 px outside it,
    // both 8 px down.
    const QPoint at = c.where == Where::Caption ? QPoint(hot.right() - 4, 8) : QPoint(hot.right() + 6, 8);
    MoveTo(at);
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    // Over the caption, MouseMove carries command 50; right of it, 0. A disabled button raises no
    // MouseMove at all.
    if (c.moveCommand < 0) {
        EXPECT_EQ(moves.count(), 0);
    } else {
        ASSERT_GE(moves.count(), 1);
        EXPECT_EQ(moves[0][0].toInt(), c.moveCommand);
    }
    ASSERT_EQ(clicks.count(), c.clicks);
    if (c.clicks) {
        // The Click argument is the command given in SetUp.
        EXPECT_EQ(clicks[0][0].toInt(), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ExplorerButtonPointer,
    ::testing::Values(PointerCase { "on_the_caption", Where::Caption, true, 50, 1 },
        PointerCase { "right_of_the_caption", Where::RightOfCaption, true, 0, 0 },
        PointerCase { "disabled", Where::Caption, false, -1, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerButtonTest, MouseMoveCarriesButtonsShiftAndTwips)
{
    QSignalSpy moves(&button, &controls::ExplorerButton::MouseMove);
    testing_support::MouseMove(button, QPoint(10, 4), Qt::ControlModifier);
    ASSERT_EQ(moves.count(), 1);
    // The arguments are command, buttons, shift, x and y. The Ctrl modifier shows as shift 2, and
    // the point (10, 4) becomes 150 and 60 twips at 15 twips per pixel.
    EXPECT_EQ(moves[0], QVariantList({ 50, 0, 2, 150.0f, 60.0f }));
}

TEST_F(ExplorerButtonTest, LooksInPixels)
{
    const auto& t = world.theme;
    const QRect icon = button.ExBImage.PixelRect();
    const QColor iconColour = testing_support::IconColour(3, true);
    // One pixel inside the icon's corner shows icon 3's colour, while 3 px right of the icon on
    // row 2 shows the shade background.
    EXPECT_EQ(Pixel(icon.left() + 1, icon.top() + 1), iconColour);
    EXPECT_EQ(Pixel(icon.right() + 3, 2), ThemeColour(t.theme_shade));
    EXPECT_EQ(button.ExBLabel.ForeColor(), ThemeColour(t.theme_pitch));
    // Highlighted: the caption gains an underline below its letters.
    const QRect caption = button.ExBLabel.PixelRect();
    const QImage plain = button.grab().toImage();
    button.SetImHigh(true);
    EXPECT_TRUE(button.FontUnderline());
    const QImage underlined = button.grab().toImage();
    int changed = 0;
    // Counts the caption pixels that change once the button is highlighted. More than half the
    // caption's width must change, which an underline running across the text gives.
    for (int x = caption.left(); x < caption.right(); ++x)
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            changed += plain.pixelColor(x, y) != underlined.pixelColor(x, y) ? 1 : 0;
    EXPECT_GT(changed, caption.width() / 2);
    button.SetImHigh(false);
    EXPECT_FALSE(button.FontUnderline());
    // Disabled: no icon, grey caption; enabled again: the icon is back.
    button.SetEnabled(false);
    // Once disabled, the icon's area shows the background; enabling the button brings back the
    // same icon colour.
    EXPECT_EQ(Pixel(icon.left() + 1, icon.top() + 1), ThemeColour(t.theme_shade));
    EXPECT_EQ(button.ExBLabel.ForeColor(), ThemeColour(t.theme_dark));
    button.SetEnabled(true);
    EXPECT_EQ(Pixel(icon.left() + 1, icon.top() + 1), iconColour);
    // Focused: the dotted rectangle round icon and caption.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&button, &in);
    const QImage focused = button.grab().toImage();
    // The focus rectangle is dotted, so the dot on the top row may fall on either of two
    // neighbouring pixels; after focus out both are back to the shade.
    EXPECT_TRUE(focused.pixelColor(10, 0) == ThemeColour(t.theme_invertlight)
        || focused.pixelColor(11, 0) == ThemeColour(t.theme_invertlight));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&button, &out);
    EXPECT_EQ(Pixel(10, 0), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(11, 0), ThemeColour(t.theme_shade));
}

TEST_F(ExplorerButtonTest, ThemeChangeKeepsTheDisabledLook)
{
    button.SetEnabled(false);
    // theme_dark gets a value of its own, so the check below can pass only if the disabled caption
    // takes the new theme's colour.
    world.theme = testing_support::OtherTheme();
    world.theme.theme_dark = testing_support::Bgr(150, 140, 130);
    button.ResetControl();
    EXPECT_EQ(button.ExBLabel.ForeColor(), ThemeColour(world.theme.theme_dark));
    // ResetControl keeps the disabled look: the icon stays hidden and its area shows the new
    // theme's shade.
    EXPECT_FALSE(button.ExBImage.Visible());
    const QRect icon = button.ExBImage.PixelRect();
    EXPECT_EQ(Pixel(icon.left() + 1, icon.top() + 1), ThemeColour(world.theme.theme_shade));
    button.SetEnabled(true);
    EXPECT_EQ(button.ExBLabel.ForeColor(), ThemeColour(world.theme.theme_pitch));
}

TEST_F(ExplorerButtonTest, CaptionsAreDrawnAsPlainText)
{
    // Markup and the ampersand are neither rendered nor turned into a mnemonic: the label keeps
    // the string, and its size is the measured size of the raw text.
    const QString caption = QStringLiteral("<i>Q&A</i>");
    button.ButtonProperty(9, caption, 1);
    EXPECT_EQ(button.ExBLabel.Caption(), caption);
    const QFont drawn
        = world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false);
    EXPECT_EQ(button.ExBLabel.TextSize(), QSizeF(world.measurer.LabelSize(caption, drawn)));
    // The first ButtonProperty argument also sets the command that Command() returns.
    EXPECT_EQ(button.Command(), 9);
}

} // namespace
