// ToolButton: the width it gives itself and the places of its parts, the flat,
// raised, sunken, pressed and disabled looks in pixels, the gestures with their
// Click, DoubleClick, MouseMove and tooltip requests, a theme change on a disabled
// button, and the help program's variant.
#include "controls/tool_button.h"
#include "controls/readable_colours.h"
#include "support/control_fixture.h"
#include "support/pixel_probe.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using testing_support::ColouredHost;
using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Checks a ToolButton as ToolProperty lays it out and as its states colour it. The fixture sizes
// the button, calls ResetControl and then ToolProperty with a command number, caption, icon, a
// clickable flag and a new-category value. Places are compared in twips for the face (TlBShape0),
// its two rings, the hot spot, icon, caption and separator lines, and colours are compared by
// grabbing the host and reading pixels on one row. Signals are counted with QSignalSpy, and
// tooltip requests go to RecordingToolTips so their order can be compared. A theme assigned to
// world reaches the button only through ResetControl or a state change that recolours it.
constexpr int Command = 40;
constexpr int Icon = 3;
// 555 twips at 15 twips per pixel is 37 px.
constexpr double Height = 555; // 37 px

// Stands in for the tooltip host: each request is stored as a (TipNumber, Placement) pair so the
// sequence can be compared exactly.
struct RecordingToolTips : controls::ToolTipHost {
    std::vector<std::pair<int, int>> calls;
    void ShowToolTipAt(int TipNumber, int Placement) override { calls.emplace_back(TipNumber, Placement); }
};

class ToolButtonTest : public ::testing::Test {
protected:
    ControlWorld world;
    RecordingToolTips tips;
    ColouredHost host;
    // The first Options field is the help-program flag the gesture cases vary; this button is not
    // the help variant and reports tooltips to tips.
    controls::ToolButton button { world.Context(), controls::ToolButton::Options { false, &tips }, &host };

    void SetUp() override
    {
        button.MoveTwips(0, 0, 1215, Height);
        button.ResetControl();
        // Clickable, with new-category 0, so the button has no separator.
        button.ToolProperty(Command, QStringLiteral("Open"), Icon, true, 0);
        host.show();
    }
    QImage Shot() { return host.grab().toImage(); }
    QColor Pixel(int x, int y) { return Shot().pixelColor(x, y); }
    // The integer middle of the icon's pixel rectangle, used as a point sure to fall on icon
    // pixels.
    QPoint IconCentre() const
    {
        const QRect icon = button.TlBImage.PixelRect();
        return icon.topLeft() + QPoint(icon.width() / 2, icon.height() / 2);
    }
    double CaptionWidth() const { return button.TlBCaption.Width(); }
    // The caption is drawn in ink over the given background.
    bool Ink(const QColor& background, const QColor& ink)
    {
        // Looks inside the caption's pixel rectangle for ink of the given colour over the given
        // background.
        return testing_support::TextInk(Shot(), button.TlBCaption.PixelRect(), background, ink);
    }
};

struct LayoutCase {
    const char* name;
    int newCatValue;
    const char* caption;
    double iconLeft;
    double captionLeft;
    double after; // face right of the caption, or of the icon without one
    // Where the face begins: 45 twips (3 px) for a group's first button, leaving room for the
    // separator, else 0.
    double faceLeft;
};

class ToolButtonLayout : public ToolButtonTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(ToolButtonLayout, SizesItsWidthAndPlacesEveryPart)
{
    const LayoutCase& c = GetParam();
    const QString caption = QString::fromUtf8(c.caption);
    button.ToolProperty(Command, caption, Icon, true, c.newCatValue);
    const double h = Height;
    const double w
        = caption.isEmpty() ? c.iconLeft + 240 + c.after : c.captionLeft + CaptionWidth() + c.after;
    EXPECT_EQ(button.ScaleWidth(), w);
    EXPECT_EQ(button.ScaleHeight(), h);
    EXPECT_EQ(button.NewCategory(), c.newCatValue != 0);
    const double f = c.faceLeft;
    // Each ring is inset 15 twips (1 px) on every side from the one outside it.
    EXPECT_EQ(button.TlBShape0.Place(), QRectF(f, 0, w - f, h));
    EXPECT_EQ(button.TlBShape1.Place(), QRectF(f + 15, 15, w - f - 30, h - 30));
    EXPECT_EQ(button.TlBShape2.Place(), QRectF(f + 30, 30, w - f - 60, h - 60));
    EXPECT_EQ(button.TlBHotSpot.Place(), QRectF(f, 0, w, h));
    // The icon is centred vertically: (555 - 240) / 2 = 157.5 twips.
    EXPECT_EQ(button.TlBImage.Place(), QRectF(c.iconLeft, (h - 240) / 2, 240, 240));
    EXPECT_EQ(button.TlBCaption.Left(), c.captionLeft);
    // The caption's top is floored, so it falls on a whole twip.
    EXPECT_EQ(button.TlBCaption.Top(), std::floor((h - button.TlBCaption.Height()) / 2));
    const bool separator = c.newCatValue != 0;
    EXPECT_EQ(button.NormLine0.Visible(), separator);
    EXPECT_EQ(button.NormLine1.Visible(), separator);
    if (separator) {
        // The separator lines stand at x 15 and 30 twips (columns 1 and 2), from y 30 down to 15
        // twips above the bottom.
        EXPECT_EQ(button.NormLine0.Start(), QPointF(15, 30));
        EXPECT_EQ(button.NormLine0.End(), QPointF(15, h - 15));
        EXPECT_EQ(button.NormLine1.Start(), QPointF(30, 30));
        EXPECT_EQ(button.NormLine1.End(), QPointF(30, h - 15));
    }
}

// Any non-zero new-category value, -1 included, opens a group, and a single blank counts as a
// caption.
INSTANTIATE_TEST_SUITE_P(Controls, ToolButtonLayout,
    ::testing::Values(LayoutCase { "plain_with_caption", 0, "Open", 120, 420, 120, 0 },
        LayoutCase { "plain_icon_only", 0, "", 120, 420, 135, 0 },
        LayoutCase { "group_with_caption", 1, "Open", 180, 480, 120, 45 },
        LayoutCase { "group_icon_only", 1, "", 180, 480, 120, 45 },
        LayoutCase { "any_non_zero_opens_a_group", -1, "Open", 180, 480, 120, 45 },
        LayoutCase { "blank_caption_counts_as_a_caption", 0, " ", 120, 420, 120, 0 },
        // Wider than 32767 twips: a 16-bit width would wrap to a negative one.
        LayoutCase { "wider_than_16_bits", 0,
            "A caption long enough to make the button wider than sixteen bits of twips can hold, "
            "repeated: a caption long enough to make the button wider than sixteen bits of twips can hold, "
            "and once more: a caption long enough to make the button wider than sixteen bits of twips",
            120, 420, 120, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolButtonTest, TakesTheSizeOfItsIcon)
{
    // A 20-by-18 px picture becomes 300 by 270 twips; the icon number just past the drawn ones
    // selects it.
    QImage big(20, 18, QImage::Format_ARGB32);
    big.fill(QColor(10, 200, 10));
    world.pictures.Add(appearance::ColourIcons, QPixmap::fromImage(big));
    button.ToolProperty(Command, QString(), testing_support::DrawnIconCount + 1, true, 0);
    // The icon stays at 120 twips and is centred: (555 - 270) / 2 = 142.5; the width is 120 + 300
    // + 135 = 555.
    EXPECT_EQ(button.TlBImage.Place(), QRectF(120, (Height - 270) / 2, 300, 270));
    EXPECT_EQ(button.ScaleWidth(), 120 + 300 + 135);
}

TEST(ToolButtonDensity, MarginsStayWholePixelsOnA120DpiScreen)
{
    ControlWorld world;
    // 12 twips per pixel here; the margins must come out as whole pixels rather than fractions of
    // one.
    world.pixels = core::ComputePixelTwips(12.0);
    world.measurer = platform::text::TextMeasurer(12.0);
    controls::ToolButton button(world.Context());
    // 37 * 12 = 444 twips is 37 px tall.
    button.MoveTwips(0, 0, 1200, 37 * 12);
    button.ResetControl();
    button.ToolProperty(Command, QString(), Icon, true, 1);
    // 3 px before the face, 9 px to the icon, 16 px of icon and 8 px after it make 36 px.
    EXPECT_EQ(button.width(), 3 + 9 + 16 + 8);
    EXPECT_EQ(button.TlBImage.PixelRect(), QRect(12, 11, 16, 16));
    EXPECT_EQ(button.TlBShape0.PixelRect(), QRect(3, 0, 33, 37));
    EXPECT_EQ(button.TlBShape1.PixelRect(), QRect(4, 1, 31, 35));
    EXPECT_EQ(button.TlBShape2.PixelRect(), QRect(5, 2, 29, 33));
    EXPECT_EQ(button.TlBHotSpot.PixelRect(), QRect(3, 0, 36, 37));
}

TEST_F(ToolButtonTest, IconOnlyButtonsShowNinePixelsBeforeOrAfterTheIcon)
{
    for (int group : { 0, 1 }) {
        button.ToolProperty(Command, QString(), Icon, true, group);
        button.SetImHigh(true);
        const QImage shot = Shot();
        const int row = 18;
        // Under the highlight the icon's pixels are expected at its resting colour darkened by
        // 160.
        const QColor icon = testing_support::IconColour(Icon, true).darker(160);
        int first = -1;
        int last = -1;
        int faceFrom = -1;
        for (int x = 0; x < button.width(); ++x) {
            const QColor c = shot.pixelColor(x, row);
            // The face begins at the first column in theme_shadow, its border colour.
            if (faceFrom < 0 && c == ThemeColour(world.theme.theme_shadow))
                faceFrom = x;
            if (c.rgb() == icon.rgb()) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        SCOPED_TRACE(group);
        // Plain button: face at 0 and icon at 120 twips (8 px), then 135 twips (9 px) after. Group
        // button: face at 3 px and icon at 12 px, a gap of 9, then 120 twips (8 px) after.
        EXPECT_EQ(first - faceFrom, group ? 9 : 8);
        EXPECT_EQ(button.width() - 1 - last, group ? 8 : 9);
    }
}

TEST_F(ToolButtonTest, LooksInPixels)
{
    const auto& t = world.theme;
    const int y = 18; // a straight stretch of every ring, clear of icon and caption
    // Resting and not highlighted: flat, the tool bar shows through.
    EXPECT_EQ(Pixel(0, y), testing_support::HostColour());
    EXPECT_EQ(Pixel(5, y), testing_support::HostColour());
    EXPECT_EQ(Pixel(IconCentre().x(), IconCentre().y()), testing_support::IconColour(Icon, true));
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(t.theme_shadow));
    EXPECT_TRUE(Ink(testing_support::HostColour(), ThemeColour(t.theme_shadow)));
    // Highlighted: face, outer and inner ring.
    button.SetImHigh(true);
    // Column 0 is the face border, 1 the outer ring, 2 the inner ring and 5 the face.
    EXPECT_EQ(Pixel(0, y), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(1, y), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(2, y), ThemeColour(t.theme_color));
    EXPECT_EQ(Pixel(5, y), ThemeColour(t.theme_shade));
    // Pressed: every part takes its pressed colour.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 18));
    EXPECT_EQ(Pixel(0, y), ThemeColour(t.theme_pitch));
    EXPECT_EQ(Pixel(1, y), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(2, y), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(5, y), ThemeColour(t.theme_color));
    // Pressed on theme_color, the caption keeps theme_pitch where that reads, else black or white.
    const QColor pressedInk = controls::ReadableOn(ThemeColour(t.theme_color), ThemeColour(t.theme_pitch));
    EXPECT_EQ(button.TlBCaption.ForeColor(), pressedInk);
    EXPECT_TRUE(Ink(ThemeColour(t.theme_color), pressedInk));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 18));
    // Releasing keeps the highlight, so the resting highlighted colours return.
    EXPECT_EQ(Pixel(0, y), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(5, y), ThemeColour(t.theme_shade));
    // Latched sunken without the highlight: the face alone.
    button.SetImHigh(false);
    button.SetSunken(true);
    // Sunken without the highlight shows the face border with its shade filling right up to it,
    // and no rings.
    EXPECT_EQ(Pixel(0, y), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(1, y), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(2, y), ThemeColour(t.theme_shade));
    button.SetSunken(false);
    // Disabled: grey icon and the dark caption.
    button.SetEnabled(false);
    // Disabled shows the grey icon and a dark caption; the last check makes sure the enabled ink
    // is gone.
    EXPECT_EQ(Pixel(IconCentre().x(), IconCentre().y()), testing_support::IconColour(Icon, false));
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(t.theme_dark));
    EXPECT_TRUE(Ink(testing_support::HostColour(), ThemeColour(t.theme_dark)));
    EXPECT_FALSE(Ink(testing_support::HostColour(), ThemeColour(t.theme_shadow)));
}

TEST_F(ToolButtonTest, GroupSeparatorInPixels)
{
    button.ToolProperty(Command, QStringLiteral("Open"), Icon, true, 1);
    const auto& t = world.theme;
    // The separator runs down columns 1 (dark) and 2 (shade), from row 2 to row 36; row 1 and
    // column 0 show the host.
    EXPECT_EQ(Pixel(0, 18), testing_support::HostColour());
    EXPECT_EQ(Pixel(1, 18), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(2, 18), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(1, 2), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(1, 1), testing_support::HostColour());
    EXPECT_EQ(Pixel(1, 36), ThemeColour(t.theme_dark));
    button.SetImHigh(true);
    // Highlighted, the face border starts at column 3, just right of the separator.
    EXPECT_EQ(Pixel(3, 18), ThemeColour(t.theme_shadow)); // the face starts right of the separator
}

TEST_F(ToolButtonTest, SunkenFalseWhileHighlightedFlattensTheFaceButKeepsTheRings)
{
    // Sunken, then highlighted, then unsunken leaves a transparent face with no border but solid
    // rings; highlighting again brings the face back, and dropping the highlight removes the
    // rings.
    button.SetSunken(true);
    button.SetImHigh(true);
    button.SetSunken(false);
    EXPECT_TRUE(button.TlBShape0.FillTransparent());
    EXPECT_EQ(button.TlBShape0.GetBorderStyle(), platform::forms::BorderStyle::None);
    EXPECT_EQ(button.TlBShape1.GetBorderStyle(), platform::forms::BorderStyle::Solid);
    EXPECT_EQ(Pixel(1, 18), ThemeColour(world.theme.theme_dark));
    EXPECT_EQ(Pixel(5, 18), testing_support::HostColour());
    button.SetImHigh(true);
    EXPECT_EQ(Pixel(5, 18), ThemeColour(world.theme.theme_shade));
    button.SetImHigh(false);
    EXPECT_EQ(Pixel(1, 18), testing_support::HostColour());
}

enum class Gesture { Click, DoubleClick, RightClick, PressMoveOutRelease, ClickOnSeparator, Enter, Leave };

struct GestureCase {
    const char* name;
    Gesture gesture;
    bool helpProgram;
    // A button that is not clickable raises no Click and no DoubleClick for any gesture.
    bool clickable;
    bool enabled;
    int clicks;
    int doubleClicks;
};

class ToolButtonGestures : public ToolButtonTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(ToolButtonGestures, RaiseTheCommandAsTheUserActivates)
{
    const GestureCase& c = GetParam();
    controls::ToolButton b(world.Context(), controls::ToolButton::Options { c.helpProgram, &tips }, &host);
    b.MoveTwips(0, 0, 1215, Height);
    b.ResetControl();
    b.ToolProperty(
        Command, QStringLiteral("Open"), Icon, c.clickable, c.gesture == Gesture::ClickOnSeparator);
    b.SetEnabled(c.enabled);
    b.show();
    QSignalSpy clicks(&b, &controls::ToolButton::Click);
    QSignalSpy doubleClicks(&b, &controls::ToolButton::DoubleClick);
    // (20, 18) px is on the face, clear of the separator column.
    const QPoint at(20, 18);
    switch (c.gesture) {
    case Gesture::Click:
        QTest::mouseClick(&b, Qt::LeftButton, {}, at);
        break;
    case Gesture::DoubleClick:
        // Press, release, a double-click event and a release copy a real double-click: the plain
        // button raises two Clicks, the help variant one Click and one DoubleClick.
        QTest::mousePress(&b, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, at);
        QTest::mouseDClick(&b, Qt::LeftButton, {}, at);
        // The double-click leaves the button pressed until its release.
        if (c.enabled) {
            EXPECT_EQ(b.TlBShape0.FillColor(), ThemeColour(world.theme.theme_color));
            EXPECT_EQ(b.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_pitch));
        }
        QTest::mouseRelease(&b, Qt::LeftButton, {}, at);
        break;
    case Gesture::RightClick:
        QTest::mousePress(&b, Qt::RightButton, {}, at);
        // A right press shows the pressed face but raises nothing on release.
        EXPECT_EQ(b.TlBShape0.FillColor(), ThemeColour(world.theme.theme_color));
        QTest::mouseRelease(&b, Qt::RightButton, {}, at);
        break;
    case Gesture::PressMoveOutRelease:
        QTest::mousePress(&b, Qt::LeftButton, {}, at);
        // Moving off the button before releasing cancels the click.
        QTest::mouseMove(&b, QPoint(b.width() + 20, 18));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(b.width() + 20, 18));
        break;
    case Gesture::ClickOnSeparator:
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(1, 18));
        break;
    case Gesture::Enter: {
        QEnterEvent enter(QPointF(at), QPointF(b.mapToGlobal(at)), QPointF(b.mapToGlobal(at)));
        QApplication::sendEvent(&b, &enter);
        break;
    }
    case Gesture::Leave: {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        break;
    }
    }
    EXPECT_EQ(clicks.count(), c.clicks);
    EXPECT_EQ(doubleClicks.count(), c.doubleClicks);
    for (const auto& args : clicks)
        EXPECT_EQ(args.at(0).toInt(), Command);
    for (const auto& args : doubleClicks)
        EXPECT_EQ(args.at(0).toInt(), Command);
    // Whatever happened, the button is back to rest and nothing highlighted it.
    EXPECT_EQ(b.TlBShape0.FillColor(), ThemeColour(world.theme.theme_shade));
    EXPECT_EQ(b.TlBCaption.Top(), std::floor((Height - b.TlBCaption.Height()) / 2));
    EXPECT_FALSE(b.ImHigh());
}

INSTANTIATE_TEST_SUITE_P(Controls, ToolButtonGestures,
    ::testing::Values(GestureCase { "click", Gesture::Click, false, true, true, 1, 0 },
        GestureCase { "double_click_runs_the_command_twice", Gesture::DoubleClick, false, true, true, 2, 0 },
        GestureCase { "help_double_click_raises_DoubleClick", Gesture::DoubleClick, true, true, true, 1, 1 },
        GestureCase { "not_clickable_click", Gesture::Click, false, false, true, 0, 0 },
        GestureCase { "not_clickable_double_click", Gesture::DoubleClick, false, false, true, 0, 0 },
        GestureCase { "help_not_clickable_double_click", Gesture::DoubleClick, true, false, true, 0, 0 },
        GestureCase {
            "right_click_presses_but_raises_nothing", Gesture::RightClick, false, true, true, 0, 0 },
        GestureCase { "released_outside", Gesture::PressMoveOutRelease, false, true, true, 0, 0 },
        GestureCase { "separator_strip_does_not_react", Gesture::ClickOnSeparator, false, true, true, 0, 0 },
        GestureCase { "disabled_click", Gesture::Click, false, true, false, 0, 0 },
        GestureCase { "disabled_double_click", Gesture::DoubleClick, true, true, false, 0, 0 },
        GestureCase { "enter_changes_nothing", Gesture::Enter, false, true, true, 0, 0 },
        GestureCase { "leave_changes_nothing", Gesture::Leave, false, true, true, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// at is in pixels; moves lists the argument lists expected for each MouseMove, toolTips the
// expected requests.
struct MoveCase {
    const char* name;
    bool helpProgram;
    bool group;
    QPoint at;
    std::vector<QVariantList> moves;
    std::vector<std::pair<int, int>> toolTips;
};

class ToolButtonMoves : public ToolButtonTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(ToolButtonMoves, RaiseMouseMoveAndAskForTheTooltip)
{
    const MoveCase& c = GetParam();
    controls::ToolButton b(world.Context(), controls::ToolButton::Options { c.helpProgram, &tips }, &host);
    b.MoveTwips(0, 0, 1215, Height);
    b.ResetControl();
    b.ToolProperty(Command, QStringLiteral("Open"), Icon, true, c.group);
    b.show();
    QSignalSpy moves(&b, &controls::ToolButton::MouseMove);
    // Shift is held, yet the surface's move reports shift 0 while the hot spot's reports 1.
    testing_support::MouseMove(b, c.at, Qt::ShiftModifier);
    ASSERT_EQ(size_t(moves.count()), c.moves.size());
    for (size_t i = 0; i < c.moves.size(); ++i)
        EXPECT_EQ(moves[qsizetype(i)], c.moves[i]) << i;
    EXPECT_EQ(tips.calls, c.toolTips);
}

// The group's hot spot starts 45 twips in, so 150 becomes 105; over the separator only the
// surface's move comes and no tooltip is asked for, and the help variant never asks for one.
INSTANTIATE_TEST_SUITE_P(Controls, ToolButtonMoves,
    ::testing::Values(
        // The surface's hit test first (Button 0, Shift 0), then the hot spot.
        MoveCase { "over_the_button", false, false, QPoint(10, 4),
            { { 0, 0, 150.0f, 60.0f }, { 0, 1, 150.0f, 60.0f } }, { { Command, 0 } } },
        MoveCase { "help_program_asks_for_no_tooltip", true, false, QPoint(10, 4),
            { { 0, 0, 150.0f, 60.0f }, { 0, 1, 150.0f, 60.0f } }, {} },
        // The hot spot of a group's first button starts 3 px in.
        MoveCase { "group_button_hot_spot_coordinates", false, true, QPoint(10, 4),
            { { 0, 0, 150.0f, 60.0f }, { 0, 1, 105.0f, 60.0f } }, { { Command, 0 } } },
        MoveCase { "over_the_separator_strip", false, true, QPoint(1, 4), { { 0, 0, 15.0f, 60.0f } }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolButtonTest, DisabledButtonRaisesNoMouseMove)
{
    button.SetEnabled(false);
    QSignalSpy moves(&button, &controls::ToolButton::MouseMove);
    // A disabled button raises no MouseMove and asks for no tooltip.
    QTest::mouseMove(&button, QPoint(10, 4));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_TRUE(tips.calls.empty());
}

struct PressCase {
    const char* name;
    bool helpProgram;
    double height;
    // Where the pressed icon's top must be, in twips; the pixel rows are checked separately.
    double pressedIconTop; // twips
    int restingIconRow;
    int pressedIconRow;
};

class ToolButtonPress : public ToolButtonTest, public ::testing::WithParamInterface<PressCase> { };

TEST_P(ToolButtonPress, PressedIconAndCaptionSink)
{
    const PressCase& c = GetParam();
    controls::ToolButton b(world.Context(), controls::ToolButton::Options { c.helpProgram, &tips }, &host);
    b.MoveTwips(0, 0, 1215, c.height);
    b.ResetControl();
    b.ToolProperty(Command, QStringLiteral("Open"), Icon, true, 0);
    b.show();
    const double captionHeight = b.TlBCaption.Height();
    // At rest the icon is centred: 157.5 twips for 555 and 165 for 570, both row 11.
    EXPECT_EQ(b.TlBImage.Top(), (c.height - 240) / 2);
    EXPECT_EQ(b.TlBImage.PixelRect().top(), c.restingIconRow);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(20, 10));
    // The help variant sinks the icon further (173.5 against 171, 181 against 179), which can move
    // it to row 12.
    EXPECT_EQ(b.TlBImage.Top(), c.pressedIconTop);
    EXPECT_EQ(b.TlBImage.PixelRect().top(), c.pressedIconRow);
    // The pressed caption moves down 15 twips (1 px) and is floored.
    EXPECT_EQ(b.TlBCaption.Top(), std::floor((c.height - captionHeight) / 2 + 15));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(b.TlBImage.Top(), (c.height - 240) / 2);
    EXPECT_EQ(b.TlBCaption.Top(), std::floor((c.height - captionHeight) / 2));
}

INSTANTIATE_TEST_SUITE_P(Controls, ToolButtonPress,
    ::testing::Values(PressCase { "odd_height", false, 555, 171, 11, 11 },
        PressCase { "help_odd_height", true, 555, 173.5, 11, 12 },
        PressCase { "even_height", false, 570, 179, 11, 12 },
        PressCase { "help_even_height", true, 570, 181, 11, 12 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolButtonTest, EnabledSetToItsCurrentValueDoesNotRecolour)
{
    // world gets a new theme without a reset; SetEnabled(true) on an enabled button repaints
    // nothing, so the caption keeps the old theme's shadow, while SetEnabled(false) recolours in
    // the new theme's dark.
    world.theme = testing_support::OtherTheme();
    world.theme.theme_shadow = testing_support::Bgr(1, 2, 3);
    world.theme.theme_dark = testing_support::Bgr(4, 5, 6);
    button.SetEnabled(true);
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(testing_support::SampleTheme().theme_shadow));
    button.SetEnabled(false);
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_dark));
    EXPECT_FALSE(button.Enabled());
}

TEST_F(ToolButtonTest, ADisabledToolBarTakesTheInputButNotTheLook)
{
    QSignalSpy clicks(&button, &controls::ToolButton::Click);
    // Disabling the host through Qt blocks input but leaves the button reporting Enabled and
    // looking enabled.
    host.setEnabled(false);
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(Pixel(IconCentre().x(), IconCentre().y()), testing_support::IconColour(Icon, true));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_EQ(clicks.count(), 0);
    host.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ToolButtonTest, ThemeChangeKeepsTheDisabledLookAndTheLatch)
{
    // Disabled, latched sunken and highlighted; the reset must drop the highlight but keep the
    // latch and the disabled look.
    button.SetEnabled(false);
    button.SetSunken(true);
    button.SetImHigh(true);
    world.theme = testing_support::OtherTheme();
    world.theme.theme_dark = testing_support::Bgr(90, 10, 10);
    world.theme.theme_shadow = testing_support::Bgr(10, 90, 10);
    button.ResetControl();
    EXPECT_FALSE(button.ImHigh());
    EXPECT_TRUE(button.Sunken());
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_dark));
    // The latched face is theme_shade, so the dark caption is checked over that colour.
    EXPECT_TRUE(Ink(ThemeColour(world.theme.theme_shade), ThemeColour(world.theme.theme_dark)));
    EXPECT_FALSE(Ink(ThemeColour(world.theme.theme_shade), ThemeColour(world.theme.theme_shadow)));
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(IconCentre()), testing_support::IconColour(Icon, false));
    // The latched face in the new theme's resting colours, the rings gone with the highlight.
    EXPECT_EQ(shot.pixelColor(0, 18), ThemeColour(world.theme.theme_shadow));
    EXPECT_EQ(shot.pixelColor(5, 18), ThemeColour(world.theme.theme_shade));
    // Enabled again, it looks enabled in the new theme.
    button.SetEnabled(true);
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_shadow));
    EXPECT_EQ(Pixel(IconCentre().x(), IconCentre().y()), testing_support::IconColour(Icon, true));
}

TEST_F(ToolButtonTest, ThemeChangeWhilePressedRestsInTheNewColours)
{
    button.SetImHigh(true);
    // A reset in the middle of a press returns face, caption and separator colours to the new
    // theme's resting ones and drops the highlight; the release afterwards finishes the press.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 18));
    world.theme = testing_support::OtherTheme();
    button.ResetControl();
    EXPECT_EQ(button.TlBShape0.FillColor(), ThemeColour(world.theme.theme_shade));
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_shadow));
    EXPECT_EQ(button.NormLine1.Color(), ThemeColour(world.theme.theme_shade));
    EXPECT_FALSE(button.ImHigh());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 18));
}

TEST_F(ToolButtonTest, DisabledWhilePressedDoesNotStayPressed)
{
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 18));
    // Disabling during a press ends the pressed look: resting face, dark caption.
    button.SetEnabled(false);
    EXPECT_EQ(button.TlBShape0.FillColor(), ThemeColour(world.theme.theme_shade));
    EXPECT_EQ(button.TlBCaption.ForeColor(), ThemeColour(world.theme.theme_dark));
}

TEST_F(ToolButtonTest, BeforeItsFirstResetItShowsItsDesignColours)
{
    // Without ResetControl the button shows the design Face and Border colours, not the theme's.
    controls::ToolButton fresh(world.Context());
    fresh.MoveTwips(0, 0, 1215, Height);
    fresh.ToolProperty(Command, QStringLiteral("Open"), Icon, true, 0);
    fresh.SetImHigh(true);
    const QImage shot = fresh.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 18), controls::design::Face);
    EXPECT_EQ(shot.pixelColor(0, 18), controls::design::Border);
}

TEST_F(ToolButtonTest, CaptionIsDrawnAsItStands)
{
    // Ampersands and tags stay literal; the caption's width is measured on the raw text, and
    // Command() returns the number passed to ToolProperty.
    const QString text = QStringLiteral("Save && <b>Exit</b> &x");
    button.ToolProperty(Command, text, Icon, true, 0);
    EXPECT_EQ(button.Caption(), text);
    const QFont font
        = world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false);
    EXPECT_EQ(button.TlBCaption.Width(), world.measurer.LabelSize(text, font).width());
    EXPECT_EQ(button.Command(), Command);
}

} // namespace
