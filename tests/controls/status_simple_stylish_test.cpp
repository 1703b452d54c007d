// StatusLabel, SimpleBox and StylishLabel: the status cell's fitting, separator,
// tooltip and click; the page panel's colour, visibility requests and mouse on its
// own surface; the test title's layout, pictures and clicks; all looks in pixels.
#include "controls/command_button.h"
#include "controls/simple_box.h"
#include "controls/status_label.h"
#include "controls/stylish_label.h"
#include "core/text_fitting.h"
#include "support/control_fixture.h"
#include "support/pixel_probe.h"
#include "support/qt_printers.h"

#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

using testing_support::ColouredHost;
using testing_support::ControlWorld;
using testing_support::HostColour;
using testing_support::ThemeColour;

namespace {

// Drives three controls in a shared ControlWorld, whose theme, text measurer and pixel scale each
// control reads through Context(). Each fixture places its control in twips, calls ResetControl
// and then shows the host, so the first paint already uses the theme. Expected captions and widths
// come from the same measurer and theme font, so the checks follow the fitting rules rather than
// fixed strings. Looks are checked by grabbing the host and comparing pixels with theme colours; a
// theme assigned to world takes effect only at the next ResetControl. Gesture suites pick an input
// through a switch and count the control's signals with QSignalSpy.
void Move(QWidget& widget, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    testing_support::MouseMove(widget, at, {}, held);
}

// What a tooltip text shows a person: rich text rendered, plain text as it stands.
QString ShownToolTip(const QString& tip)
{
    // Plain text is returned untouched; text that Qt guesses is rich is rendered through a
    // QTextDocument, so the comparison is with what a person reads rather than with the markup.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// ---- StatusLabel ----

class StatusLabelTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so world and host exist before label reads
    // world.Context() and takes host as its parent.
    ControlWorld world;
    ColouredHost host;
    controls::StatusLabel label { world.Context(), &host };

    void SetUp() override
    {
        // 3000 twips over 200 px makes 15 twips per pixel, the scale behind every pixel figure
        // below.
        label.MoveTwips(0, 0, 3000, 270); // 200 x 18 px
        label.ResetControl();
        host.show();
    }
    // Computes the expected caption with the same measurer, theme font and ellipsis width the
    // control uses, so a change in font metrics moves both sides together.
    QString Fit(const QString& text, int limit)
    {
        return core::FitWithEllipsis(
            world.measurer, text, limit, world.theme.theme_text, false, world.measures.EllipsisWidth);
    }
    // Width of text in the theme's label font at the label point size, as the measurer reports it;
    // it is compared both with the fit limit and with the caption's Width().
    double TextWidth(const QString& text) const
    {
        const QFont font
            = world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false);
        return world.measurer.LabelSize(text, font).width();
    }
};

const QString LongStatus
    = QStringLiteral("Listening for members of the session on port 6112 of every address");

// width is the cell width in twips; shortened says whether the shown caption must end in "...".
struct FitCase {
    const char* name;
    double width;
    QString caption;
    bool shortened;
};

class StatusLabelFit : public StatusLabelTest, public ::testing::WithParamInterface<FitCase> { };

TEST_P(StatusLabelFit, ShowsTheTextFittedBetweenItsMargins)
{
    const FitCase& c = GetParam();
    label.MoveTwips(0, 0, c.width, 270);
    label.SetCaption(c.caption);
    // The usable width is the cell less a 75-twip margin on each side: 3000 gives 2850 twips (190
    // px), while 150 gives 0, and the "no_room_between_the_margins" case expects the caption shown
    // unshortened then.
    const int limit = int(c.width) - 2 * 75;
    EXPECT_EQ(label.Caption(), Fit(c.caption, limit));
    // The tooltip keeps the full caption whether or not the shown text was shortened.
    EXPECT_EQ(label.ToolTipText(), c.caption);
    EXPECT_EQ(label.Caption().endsWith(QStringLiteral("...")), c.shortened);
    if (c.shortened) {
        // A shortened caption, ellipsis included, must still fit inside the margins.
        EXPECT_LE(TextWidth(label.Caption()), limit);
    }
}

// Covers a caption that fits, one cut to the cell, one left whole in a wide cell, a single long
// word that stays uncut, a zero limit and a cell width past 32767 twips, where a 16-bit value
// would wrap.
INSTANTIATE_TEST_SUITE_P(Controls, StatusLabelFit,
    ::testing::Values(FitCase { "fits", 3000, QStringLiteral("Ready"), false },
        FitCase { "too_long", 3000, LongStatus, true }, FitCase { "wide_enough", 15000, LongStatus, false },
        FitCase { "one_long_word_is_never_cut", 600, QStringLiteral("Supercalifragilistic"), false },
        FitCase { "no_room_between_the_margins", 150, QStringLiteral("Ready now"), false },
        FitCase { "wider_than_16_bits", 40005, LongStatus + LongStatus + LongStatus, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the caption it already holds does not refit it, even after the cell has widened; only
// Elipser_Check refits to the new width.
TEST_F(StatusLabelTest, SameCaptionDoesNothingUntilElipserCheck)
{
    label.SetCaption(LongStatus);
    const QString shortened = label.Caption();
    ASSERT_TRUE(shortened.endsWith(QStringLiteral("...")));
    // Widening from 3000 to 15000 twips alone leaves the old shortened text in place.
    label.MoveTwips(0, 0, 15000, 270);
    label.SetCaption(LongStatus);
    EXPECT_EQ(label.Caption(), shortened);
    label.Elipser_Check();
    EXPECT_EQ(label.Caption(), LongStatus);
    // An empty cell shows nothing.
    label.SetCaption(QString());
    EXPECT_EQ(label.Caption(), QString());
}

TEST_F(StatusLabelTest, TooltipShowsTheFullTextAsItStands)
{
    // Markup, an entity-like ampersand, a double blank and a carriage return, long enough to be
    // shortened in a 200-px cell.
    const QString text
        = QStringLiteral("<b>Peer</b> & <a href='x'>friends</a>  joined\rthe session on port 6112 now");
    label.SetCaption(text);
    ASSERT_TRUE(label.Caption().endsWith(QStringLiteral("...")));
    // The bare cell right of the text has no tooltip.
    label.MoveTwips(0, 0, 9000, 270);
    label.Elipser_Check();
    // 5 px in from the right edge falls inside the right margin, outside the caption's pixel
    // rectangle.
    const QPoint beside(label.width() - 5, 9);
    ASSERT_FALSE(label.StLCaption.PixelRect().contains(beside));
    // Sending a QHelpEvent straight to the label asks for the tooltip without waiting for hover.
    QHelpEvent bare(QEvent::ToolTip, beside, label.mapToGlobal(beside));
    QApplication::sendEvent(&label, &bare);
    EXPECT_FALSE(QToolTip::isVisible());
    // Over the text: the whole caption, markup and blanks shown as they stand.
    const QPoint overText = label.StLCaption.PixelRect().center();
    QHelpEvent over(QEvent::ToolTip, overText, label.mapToGlobal(overText));
    QApplication::sendEvent(&label, &over);
    ASSERT_TRUE(QToolTip::isVisible());
    // The tooltip holds the whole unshortened caption, with the carriage return read as a line
    // break.
    EXPECT_EQ(ShownToolTip(QToolTip::text()), QString(text).replace(QChar('\r'), QChar('\n')));
    // QToolTip is application-wide, so hiding it keeps later checks from seeing this tooltip.
    QToolTip::hideText();
}

TEST_F(StatusLabelTest, CaptionIsDrawnAsItStands)
{
    // Doubled and single ampersands and tags stay literal: neither markup nor mnemonics change the
    // caption or its measured width.
    const QString text = QStringLiteral("<b>Host</b> && &Co");
    label.SetCaption(text);
    EXPECT_EQ(label.Caption(), text);
    EXPECT_EQ(label.StLCaption.Width(), TextWidth(text));
}

TEST_F(StatusLabelTest, LooksInPixels)
{
    label.SetCaption(QStringLiteral("Ready"));
    const auto& t = world.theme;
    // The caption sits at (75, 15) twips, which is (5, 1) px.
    EXPECT_EQ(label.StLCaption.Place().topLeft(), QPointF(75, 15));
    EXPECT_TRUE(testing_support::TextInk(
        host.grab().toImage(), label.StLCaption.PixelRect(), HostColour(), ThemeColour(t.theme_pitch)));
    // Without a separator, column 0 shows the host's colour.
    EXPECT_EQ(testing_support::PixelAt(host, 0, 8), HostColour());
    // Turning on the new-category separator draws a dark column 0 from row 0 to row 16 and a light
    // column 1, with the host's colour from row 17 down and from column 2 on.
    label.SetNewCategory(true);
    EXPECT_TRUE(label.NewCategory());
    QImage shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), ThemeColour(t.theme_dark));
    EXPECT_EQ(shot.pixelColor(0, 16), ThemeColour(t.theme_dark));
    EXPECT_EQ(shot.pixelColor(1, 8), ThemeColour(t.theme_light));
    EXPECT_EQ(shot.pixelColor(0, 17), HostColour());
    EXPECT_EQ(shot.pixelColor(2, 8), HostColour());
    label.SetNewCategory(false);
    EXPECT_EQ(testing_support::PixelAt(host, 0, 8), HostColour());
    // A new theme recolours text and separator.
    label.SetNewCategory(true);
    // Assigning a new theme repaints nothing by itself; ResetControl picks it up.
    world.theme = testing_support::OtherTheme();
    label.ResetControl();
    shot = host.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 8), ThemeColour(world.theme.theme_light));
    EXPECT_TRUE(testing_support::TextInk(
        shot, label.StLCaption.PixelRect(), HostColour(), ThemeColour(world.theme.theme_pitch)));
}

enum class StatusGesture { ClickOnText, ClickBesideText, DoubleClickOnText, RightClickOnText, MoveOverText };

struct StatusGestureCase {
    const char* name;
    StatusGesture gesture;
    int clicks;
};

class StatusLabelGestures : public StatusLabelTest,
                            public ::testing::WithParamInterface<StatusGestureCase> { };

TEST_P(StatusLabelGestures, ClickComesFromTheShownTextOnly)
{
    label.SetCaption(QStringLiteral("Ready"));
    // Click, MouseMove and Reserved are counted together, so each gesture must raise only the
    // expected clicks.
    QSignalSpy clicks(&label, &controls::StatusLabel::Click);
    QSignalSpy moves(&label, &controls::StatusLabel::MouseMove);
    QSignalSpy reserved(&label, &controls::StatusLabel::Reserved);
    const QPoint text = label.StLCaption.PixelRect().center();
    switch (GetParam().gesture) {
    case StatusGesture::ClickOnText:
        QTest::mouseClick(&label, Qt::LeftButton, {}, text);
        break;
    case StatusGesture::ClickBesideText:
        // (190, 9) lies in the bare part of the 200-px cell, right of "Ready".
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(190, 9));
        break;
    case StatusGesture::DoubleClickOnText:
        // A double-click on the text counts as one Click, not two.
        testing_support::DoubleClick(&label, text);
        break;
    case StatusGesture::RightClickOnText:
        QTest::mouseClick(&label, Qt::RightButton, {}, text);
        break;
    case StatusGesture::MoveOverText:
        Move(label, text);
        break;
    }
    // Only a left click on the shown text raises Click; a move over it raises no MouseMove either.
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(reserved.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, StatusLabelGestures,
    ::testing::Values(StatusGestureCase { "click_on_text", StatusGesture::ClickOnText, 1 },
        StatusGestureCase { "click_beside_text", StatusGesture::ClickBesideText, 0 },
        StatusGestureCase { "double_click_clicks_once", StatusGesture::DoubleClickOnText, 1 },
        StatusGestureCase { "right_click", StatusGesture::RightClickOnText, 0 },
        StatusGestureCase { "move_raises_nothing", StatusGesture::MoveOverText, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SimpleBox ----

class SimpleBoxTest : public ::testing::Test {
protected:
    ControlWorld world;
    // The box has no parent; the button and the plain QLabel are its children and are declared
    // after it, so it exists first.
    controls::SimpleBox box { world.Context() };
    controls::CommandButton placed { world.Context(), &box };
    QLabel text { QStringLiteral("A plain label"), &box };

    void SetUp() override
    {
        // 4500 by 3000 twips at 15 twips per pixel is 300 by 200 px.
        box.MoveTwips(0, 0, 4500, 3000); // 300 x 200 px
        box.ResetControl();
        // PlaceChild takes twips: 1500, 1500 is (100, 100) px and 1500 by 375 is 100 by 25 px.
        box.PlaceChild(placed, 1500, 1500, 1500, 375); // 100,100 px
        placed.ResetControl();
        // The QLabel is placed in pixels by Qt directly, as a child the box does not manage.
        text.setGeometry(20, 150, 100, 20);
        box.show();
    }
};

TEST_F(SimpleBoxTest, TakesTheThemesLightColour)
{
    // A box that never had ResetControl shows the design Face colour; after a reset it takes
    // theme_light, and a later theme with another reset recolours it.
    controls::SimpleBox fresh(world.Context());
    fresh.resize(20, 20);
    EXPECT_EQ(fresh.grab().toImage().pixelColor(5, 5), controls::design::Face);
    EXPECT_EQ(testing_support::PixelAt(box, 5, 5), ThemeColour(world.theme.theme_light));
    world.theme = testing_support::OtherTheme();
    box.ResetControl();
    EXPECT_EQ(testing_support::PixelAt(box, 5, 5), ThemeColour(world.theme.theme_light));
}

TEST_F(SimpleBoxTest, ShowThisAsksTheContainerEveryTime)
{
    // MakeVisible is raised on every SetShowThis call, repeats included, carrying the value set;
    // ShowThis starts false.
    QSignalSpy requests(&box, &controls::SimpleBox::MakeVisible);
    EXPECT_FALSE(box.ShowThis());
    for (bool value : { true, true, false, false }) {
        box.SetShowThis(value);
        EXPECT_EQ(box.ShowThis(), value);
    }
    ASSERT_EQ(requests.count(), 4);
    EXPECT_EQ(requests[0].at(0).toBool(), true);
    EXPECT_EQ(requests[1].at(0).toBool(), true);
    EXPECT_EQ(requests[2].at(0).toBool(), false);
    EXPECT_EQ(requests[3].at(0).toBool(), false);
    // It never shows or hides itself.
    EXPECT_TRUE(box.isVisible());
}

TEST_F(SimpleBoxTest, AResizeLeavesThePlacedControlsWhereTheyAre)
{
    // Doubling the box's size does not move or stretch its children: there is no layout.
    box.MoveTwips(0, 0, 9000, 6000);
    EXPECT_EQ(placed.geometry(), QRect(100, 100, 100, 25));
    EXPECT_EQ(text.geometry(), QRect(20, 150, 100, 20));
}

enum class BoxGesture {
    Move,
    Click,
    DoubleClick,
    ClickOnPlacedButton,
    MoveOverPlacedLabel,
    ClickOnPlacedLabel,
    EnterAndLeave
};

struct BoxGestureCase {
    const char* name;
    BoxGesture gesture;
    bool enabled;
    // Each entry is the argument list one MouseMove must carry: button, shift and the position in
    // twips.
    std::vector<QVariantList> moves;
    int clicks;
    int placedClicks;
};

class SimpleBoxGestures : public SimpleBoxTest, public ::testing::WithParamInterface<BoxGestureCase> { };

TEST_P(SimpleBoxGestures, ReportTheMouseOfItsOwnSurface)
{
    const BoxGestureCase& c = GetParam();
    // The box's enabled state is passed down to its placed children, as the last check of this
    // case confirms.
    box.SetEnabled(c.enabled);
    QSignalSpy moves(&box, &controls::SimpleBox::MouseMove);
    QSignalSpy clicks(&box, &controls::SimpleBox::Click);
    QSignalSpy placedClicks(&placed, &controls::CommandButton::Click);
    // (10, 4) px is clear of both children; in twips it is (150, 60), the position the move case
    // expects.
    const QPoint at(10, 4);
    switch (c.gesture) {
    case BoxGesture::Move:
        Move(box, at);
        break;
    case BoxGesture::Click:
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        break;
    case BoxGesture::DoubleClick:
        testing_support::DoubleClick(&box, at);
        break;
    case BoxGesture::ClickOnPlacedButton:
        // (50, 12) is inside the 100-by-25 px button, whose own Click fires instead of the box's.
        QTest::mouseClick(&placed, Qt::LeftButton, {}, QPoint(50, 12));
        break;
    case BoxGesture::MoveOverPlacedLabel:
        // (30, 160) lies over the QLabel at (20, 150), and the box expects no MouseMove there.
        Move(box, QPoint(30, 160));
        break;
    case BoxGesture::EnterAndLeave: {
        // Enter and Leave are sent straight to the box; neither may raise a signal.
        QEnterEvent enter(QPointF(at), QPointF(box.mapToGlobal(at)), QPointF(box.mapToGlobal(at)));
        QApplication::sendEvent(&box, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&box, &leave);
        break;
    }
    case BoxGesture::ClickOnPlacedLabel:
        QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    }
    // The number of MouseMove signals is checked before their arguments so that a missing signal
    // fails cleanly.
    ASSERT_EQ(size_t(moves.count()), c.moves.size());
    for (size_t i = 0; i < c.moves.size(); ++i)
        EXPECT_EQ(moves[qsizetype(i)], c.moves[i]);
    EXPECT_EQ(clicks.count(), c.clicks);
    EXPECT_EQ(placedClicks.count(), c.placedClicks);
    EXPECT_EQ(placed.isEnabled(), c.enabled);
}

// Disabling the box silences its own Click and its placed button's Click as well.
INSTANTIATE_TEST_SUITE_P(Controls, SimpleBoxGestures,
    ::testing::Values(BoxGestureCase { "move", BoxGesture::Move, true, { { 0, 0, 150.0f, 60.0f } }, 0, 0 },
        BoxGestureCase { "click", BoxGesture::Click, true, {}, 1, 0 },
        BoxGestureCase { "double_click_clicks_once", BoxGesture::DoubleClick, true, {}, 1, 0 },
        BoxGestureCase { "placed_button_takes_its_own", BoxGesture::ClickOnPlacedButton, true, {}, 0, 1 },
        BoxGestureCase { "move_over_placed_label", BoxGesture::MoveOverPlacedLabel, true, {}, 0, 0 },
        BoxGestureCase { "click_on_placed_label", BoxGesture::ClickOnPlacedLabel, true, {}, 0, 0 },
        BoxGestureCase { "enter_and_leave_raise_nothing", BoxGesture::EnterAndLeave, true, {}, 0, 0 },
        BoxGestureCase { "disabled_click", BoxGesture::Click, false, {}, 0, 0 },
        BoxGestureCase { "disabled_placed_button", BoxGesture::ClickOnPlacedButton, false, {}, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Disabling leaves the face colour as it was.
TEST_F(SimpleBoxTest, DisablingChangesNoLook)
{
    const QImage before = box.grab().toImage();
    box.SetEnabled(false);
    EXPECT_FALSE(box.Enabled());
    EXPECT_EQ(box.grab().toImage().pixelColor(5, 5), before.pixelColor(5, 5));
}

// ---- StylishLabel ----

constexpr int TitleIcon = 7;

class StylishLabelTest : public ::testing::Test {
protected:
    ControlWorld world;
    ColouredHost host;
    controls::StylishLabel title { world.Context(), &host };

    void SetUp() override
    {
        // A height of 450 twips is asked for, but ResetControl forces the row height to 300 twips
        // (20 px).
        title.MoveTwips(0, 0, 6000, 450);
        title.ResetControl();
        host.show();
    }
    QImage Shot() { return host.grab().toImage(); }
};

TEST_F(StylishLabelTest, ResetForcesTheRowHeightAndPaintsTheTheme)
{
    EXPECT_EQ(title.ScaleHeight(), 300);
    EXPECT_EQ(title.ScaleWidth(), 6000);
    title.LabelProperty(QStringLiteral("Memory"), QStringLiteral("Copies blocks of memory"), TitleIcon);
    const auto& t = world.theme;
    const QImage shot = Shot();
    // The underline strip: theme glyph 7 stretched over the last row.
    EXPECT_EQ(title.StLImage.PixelRect(), QRect(0, 19, title.width(), 1));
    // The strip's colour comes from the glyph, not from the theme, and row 18 above it still shows
    // the host.
    EXPECT_EQ(shot.pixelColor(100, 19), QColor(40, 48, 72));
    EXPECT_EQ(shot.pixelColor(100, 18), HostColour());
    // The icon, not stretched, at its design place.
    EXPECT_EQ(title.StIcon.PixelRect(), QRect(4, 0, 16, 16));
    EXPECT_EQ(shot.pixelColor(12, 8).rgb(), testing_support::IconColour(TitleIcon, true).rgb());
    // Both captions in theme_pitch, the first one bold.
    EXPECT_TRUE(testing_support::TextInk(
        shot, title.StLCaption0.PixelRect(), HostColour(), ThemeColour(t.theme_pitch)));
    EXPECT_TRUE(testing_support::TextInk(
        shot, title.StLCaption1.PixelRect(), HostColour(), ThemeColour(t.theme_pitch)));
    // The first caption is bold and the second is not; both use the theme's text font.
    EXPECT_TRUE(title.StLCaption0.Bold());
    EXPECT_FALSE(title.StLCaption1.Bold());
    EXPECT_EQ(title.StLCaption1.FontName(), t.theme_text);
    // A new theme recolours both captions.
    world.theme = testing_support::OtherTheme();
    title.ResetControl();
    EXPECT_TRUE(testing_support::TextInk(
        Shot(), title.StLCaption1.PixelRect(), HostColour(), ThemeColour(world.theme.theme_pitch)));
}

struct TitleCase {
    const char* name;
    QString caption;
    QString altCaption;
    bool laidOut;
};

class StylishLabelLayout : public StylishLabelTest, public ::testing::WithParamInterface<TitleCase> { };

TEST_P(StylishLabelLayout, SecondCaptionFollowsOnlyALongerOne)
{
    const TitleCase& c = GetParam();
    title.LabelProperty(c.caption, c.altCaption, TitleIcon);
    EXPECT_EQ(title.Caption(), c.caption);
    EXPECT_EQ(title.AltCaption(), c.altCaption);
    // The first caption always starts at (395, 30) twips.
    EXPECT_EQ(title.StLCaption0.Place().topLeft(), QPointF(395, 30));
    const double first = title.StLCaption0.Width();
    const double second = title.StLCaption1.Width();
    if (c.laidOut) {
        // When the second caption is laid out, it starts 90 twips after the first, and the
        // control's width becomes that edge plus the second caption plus 1080 twips, rounded to
        // whole pixels.
        const double left = 395 + first + 90;
        EXPECT_EQ(title.StLCaption1.Place().topLeft(), QPointF(left, 30));
        // The control takes that width in whole pixels; the strip follows it.
        EXPECT_EQ(title.width(), title.ToPixels(left + second + 1080));
        // The strip stretches to the control's new scale width, at y 280 with a height of 15
        // twips.
        EXPECT_EQ(title.StLImage.Place(), QRectF(0, 280, title.ScaleWidth(), 15));
    } else {
        // Otherwise the second caption stays at its design place, 1200 twips, the width stays 6000
        // and the strip stays 3840 twips.
        EXPECT_EQ(title.StLCaption1.Place().topLeft(), QPointF(1200, 30));
        EXPECT_EQ(title.ScaleWidth(), 6000);
        EXPECT_EQ(title.StLImage.Place(), QRectF(0, 280, 3840, 15));
    }
}

// Only a second caption wider than the first triggers the layout: wider or equal first captions
// keep the design. Markup is measured as plain text, and a width past 32767 twips must not wrap.
INSTANTIATE_TEST_SUITE_P(Controls, StylishLabelLayout,
    ::testing::Values(TitleCase { "longer_second_caption", QStringLiteral("Memory"),
                          QStringLiteral("Copies blocks of memory of every size"), true },
        TitleCase { "first_caption_wider_keeps_the_design", QStringLiteral("Memory bandwidth and latency"),
            QStringLiteral("Blocks"), false },
        TitleCase { "equal_widths_keep_the_design", QStringLiteral("Same"), QStringLiteral("Same"), false },
        TitleCase { "markup_is_text", QStringLiteral("<b>Disk</b> &Read"),
            QStringLiteral("<i>Reads</i> && writes a scratch file"), true },
        // Wider than 32767 twips: 16-bit places would wrap.
        TitleCase { "wider_than_16_bits", QStringLiteral("Network"),
            QString(QStringLiteral("Sends and receives packets between the members of a session. "))
                .repeated(8),
            true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StylishLabelTest, CaptionsAreDrawnAsTheyStand)
{
    const QString first = QStringLiteral("<b>Disk</b> &Read");
    const QString second = QStringLiteral("<i>Reads</i> && writes");
    title.LabelProperty(first, second, TitleIcon);
    // The first caption is measured at 8.25 pt bold, the second at 8.25 pt regular, both from the
    // raw text.
    EXPECT_EQ(title.StLCaption0.Width(),
        world.measurer.LabelSize(first, world.measurer.LabelFont(world.theme.theme_text, 8.25, true))
            .width());
    EXPECT_EQ(title.StLCaption1.Width(),
        world.measurer.LabelSize(second, world.measurer.LabelFont(world.theme.theme_text, 8.25, false))
            .width());
}

enum class TitleGesture { ClickFirst, ClickSecond, ClickStrip, ClickIcon, ClickBare, MoveOverCaption };

struct TitleGestureCase {
    const char* name;
    TitleGesture gesture;
    int clicks;
};

class StylishLabelGestures : public StylishLabelTest,
                             public ::testing::WithParamInterface<TitleGestureCase> { };

TEST_P(StylishLabelGestures, ClickComesFromCaptionsAndStrip)
{
    title.LabelProperty(QStringLiteral("Memory"), QStringLiteral("Copies blocks of memory"), TitleIcon);
    QSignalSpy clicks(&title, &controls::StylishLabel::Click);
    QSignalSpy moves(&title, &controls::StylishLabel::MouseMove);
    switch (GetParam().gesture) {
    case TitleGesture::ClickFirst:
        QTest::mouseClick(&title, Qt::LeftButton, {}, title.StLCaption0.PixelRect().center());
        break;
    case TitleGesture::ClickSecond:
        QTest::mouseClick(&title, Qt::LeftButton, {}, title.StLCaption1.PixelRect().center());
        break;
    case TitleGesture::ClickStrip:
        // (200, 19) is on the underline strip's pixel row, which raises Click like the captions.
        QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(200, 19));
        break;
    case TitleGesture::ClickIcon:
        // (10, 8) is inside the icon at (4, 0, 16, 16), which raises nothing.
        QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(10, 8));
        break;
    case TitleGesture::ClickBare:
        // 5 px from the right edge is bare surface beyond the second caption.
        QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(title.width() - 5, 8));
        break;
    case TitleGesture::MoveOverCaption:
        Move(title, title.StLCaption0.PixelRect().center());
        break;
    }
    // Neither a click anywhere nor a move raises MouseMove.
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    EXPECT_EQ(moves.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, StylishLabelGestures,
    ::testing::Values(TitleGestureCase { "first_caption", TitleGesture::ClickFirst, 1 },
        TitleGestureCase { "second_caption", TitleGesture::ClickSecond, 1 },
        TitleGestureCase { "underline_strip", TitleGesture::ClickStrip, 1 },
        TitleGestureCase { "icon", TitleGesture::ClickIcon, 0 },
        TitleGestureCase { "bare_surface", TitleGesture::ClickBare, 0 },
        TitleGestureCase { "move_raises_nothing", TitleGesture::MoveOverCaption, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
