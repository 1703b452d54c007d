// ExplorerHolder and ExplorerFrame: the holder's background, strip and drag limits
// in both programs with the re-entry guard; the frame's layout, open and close by
// mouse and keys, panel heights, caption fitting, highlight and focus looks in
// pixels, and a theme change.
#include "controls/explorer_frame.h"
#include "controls/readable_colours.h"
#include "controls/explorer_holder.h"
#include "platform/forms/units.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// The header picture's mean colour: what the caption stands on.
QColor HeaderFace(const controls::ExplorerFrame& frame, const appearance::ThemeSettings& theme)
{
    // Smooth scaling to a single pixel averages the whole picture; with no picture, the header's
    // colour is taken as theme_high.
    const QPixmap& picture = frame.EfbHeadImage.Picture();
    return picture.isNull() ? testing_support::ThemeColour(theme.theme_high)
                            : picture.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
}

// Twips as the screen shows them: whole pixels.
double OnScreen(double twips)
{
    // Converts to whole pixels at 15 twips per pixel and back, so expectations match sizes the
    // controls snap to the screen.
    return platform::forms::TwipsToPixels(twips, 15) * 15.0;
}

// Host stub: contentTop is where the holder's background starts, 1200 twips down, and folder is
// where the holder looks for its theme texture.
class FakeHost : public controls::ExplorerHolderHost {
public:
    int32_t contentTop = 1200;
    QString folder;
    int32_t ContentTop() const override { return contentTop; }
    QString CurrentThemeFolder() const override { return folder; }
};

class ExplorerHolderTest : public ::testing::Test {
protected:
    ControlWorld world;
    QTemporaryDir themeDir;
    FakeHost host;
    // A screen of 28920 by 16320 twips; the strip spans its full height.
    core::ScreenExtent screen { 28920, 16320 };

    void SetUp() override
    {
        // The folder gets a trailing slash and the texture is written into it; if the write fails,
        // the test stops before any holder is made.
        host.folder = themeDir.path() + QStringLiteral("/");
        ASSERT_TRUE(testing_support::WriteThemeTexture(host.folder));
    }

    // Builds a holder 3465 twips wide for the help program (true) or the benchmark program
    // (false). world and host are fixture members, so they outlive the returned holder.
    std::unique_ptr<controls::ExplorerHolder> Make(bool helpProgram)
    {
        auto holder = std::make_unique<controls::ExplorerHolder>(
            world.Context(), screen, host, controls::ExplorerHolder::Options { helpProgram });
        holder->MoveTwips(0, 0, 3465, 4500);
        holder->ResetControl();
        holder->show();
        return holder;
    }

    static QPoint StripPoint(controls::ExplorerHolder& holder, int intoStrip)
    {
        // x counts pixels from the strip's left edge; y = 40 lies within the strip's height.
        return QPoint(holder.DragSlider.PixelRect().left() + intoStrip, 40);
    }

    static void Move(controls::ExplorerHolder& holder, QPoint at, Qt::MouseButtons held)
    {
        testing_support::MouseMove(holder, at, {}, held);
    }
};

TEST_F(ExplorerHolderTest, ResetSizesTheStripAndBackgroundAndAlignsTwice)
{
    for (bool help : { false, true }) {
        SCOPED_TRACE(help ? "help program" : "benchmark program");
        auto holder = Make(help);
        QSignalSpy aligns(holder.get(), &controls::ExplorerHolder::SelfAlign);
        // Each ResetControl raises SelfAlign twice; the spy counts only this second reset.
        holder->ResetControl();
        EXPECT_EQ(aligns.count(), 2);
        // The 75-twip strip hugs the right edge and is as tall as the screen. The background is 60
        // twips narrower than the program's drag maximum (5000 benchmark, 5800 help) and ends 1200
        // twips short of the screen height. UseableArea is the width less the strip, 3465 - 75 =
        // 3390.
        EXPECT_EQ(holder->DragSlider.Place(), QRectF(3465 - 75, 0, 75, 16320));
        EXPECT_EQ(holder->BackGround.Place(), QRectF(0, 0, (help ? 5800 : 5000) - 60, 16320 - 1200));
        EXPECT_EQ(holder->UseableArea(), 3390);
        // The help program shows a theme picture; the benchmark program shows the texture written
        // in SetUp.
        const QImage expected = help ? world.pictures.Picture(appearance::NormalThemePictures, 1).toImage()
                                     : testing_support::DrawnTexture().toImage();
        EXPECT_EQ(holder->BackGround.Picture().toImage(), expected);
    }
}

TEST_F(ExplorerHolderTest, LooksInPixels)
{
    auto holder = Make(false);
    const QImage shown = holder->grab().toImage();
    // 3465 twips is 231 px, so the 5 px strip covers columns 226 to 230, and 229 falls on it.
    EXPECT_EQ(shown.pixelColor(229, 10), ThemeColour(world.theme.theme_dark)); // the strip
    const QColor texture = shown.pixelColor(40, 40);
    // The texture is checked only against a band of red values, not an exact colour.
    EXPECT_GE(texture.red(), 206);
    EXPECT_LE(texture.red(), 214);
    // A theme folder without the texture leaves the panel in its plain colour.
    host.folder = themeDir.path() + QStringLiteral("/missing/");
    holder->ResetControl();
    EXPECT_EQ(testing_support::PixelAt(*holder, 40, 40), ThemeColour(world.theme.theme_shade));
}

struct DragCase {
    const char* name;
    bool helpProgram;
    int pointerDx; // pixels the pointer moves from its press, 1 px inside the strip
    double width; // twips; inside the range: the old width + the pointer's place in the strip - 2 px
};

class ExplorerHolderDrag : public ExplorerHolderTest, public ::testing::WithParamInterface<DragCase> { };

TEST_P(ExplorerHolderDrag, StopsAtTheLimitsAndFollowsInWholePixels)
{
    const DragCase& c = GetParam();
    auto holder = Make(c.helpProgram);
    QSignalSpy aligns(holder.get(), &controls::ExplorerHolder::SelfAlign);
    const QPoint press = StripPoint(*holder, 1);
    QTest::mousePress(holder.get(), Qt::LeftButton, {}, press);
    // Example: 14 px right of a press 1 px inside the strip gives 3465 + 15 × 15 − 30 = 3660
    // twips.
    Move(*holder, press + QPoint(c.pointerDx, 0), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(holder->ScaleWidth(), c.width);
    // The strip follows the new width, and the move raises exactly one SelfAlign.
    EXPECT_DOUBLE_EQ(holder->DragSlider.Left(), c.width - 75);
    EXPECT_EQ(aligns.count(), 1);
    QTest::mouseRelease(holder.get(), Qt::LeftButton, {}, press);
}

INSTANTIATE_TEST_SUITE_P(Controls, ExplorerHolderDrag,
    ::testing::Values(DragCase { "inside_the_range", false, 14, 3465 + (1 + 14) * 15 - 30 },
        DragCase { "far_right", false, 400, OnScreen(5000) }, DragCase { "far_left", false, -400, 1800 },
        DragCase { "help_inside_the_range", true, -20, 3465 + (1 - 20) * 15 - 30 },
        DragCase { "help_far_right", true, 400, OnScreen(5800) },
        DragCase { "help_far_left", true, -400, OnScreen(2540) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerHolderTest, UnchangedWidthRaisesNoSelfAlignButStillMouseMove)
{
    auto holder = Make(false);
    const QPoint press = StripPoint(*holder, 1);
    QTest::mousePress(holder.get(), Qt::LeftButton, {}, press);
    Move(*holder, press + QPoint(10, 0), Qt::LeftButton);
    // The spies start after the first drag, so only the second move is counted.
    QSignalSpy aligns(holder.get(), &controls::ExplorerHolder::SelfAlign);
    QSignalSpy moves(holder.get(), &controls::ExplorerHolder::MouseMove);
    const double width = holder->ScaleWidth();
    // 2 px into the strip is where the width stays put.
    Move(*holder, StripPoint(*holder, 2), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(holder->ScaleWidth(), width);
    EXPECT_EQ(aligns.count(), 0);
    EXPECT_EQ(moves.count(), 1);
    QTest::mouseRelease(holder.get(), Qt::LeftButton, {}, StripPoint(*holder, 2));
    // Without the left button nothing is dragged.
    Move(*holder, StripPoint(*holder, 4) + QPoint(30, 0), Qt::NoButton);
    EXPECT_DOUBLE_EQ(holder->ScaleWidth(), width);
}

TEST_F(ExplorerHolderTest, MoveArrivingDuringTheWindowsAlignmentIsDropped)
{
    auto holder = Make(false);
    QSignalSpy moves(holder.get(), &controls::ExplorerHolder::MouseMove);
    int aligns = 0;
    // The handler counts alignments and, on the first one, delivers a second move, as if the
    // window had yielded mid-alignment.
    QObject::connect(holder.get(), &controls::ExplorerHolder::SelfAlign, [&] {
        // The window's handler yields, and the next pointer move is delivered inside it.
        if (++aligns == 1)
            Move(*holder, StripPoint(*holder, 1) + QPoint(40, 0), Qt::LeftButton);
    });
    const QPoint press = StripPoint(*holder, 1);
    QTest::mousePress(holder.get(), Qt::LeftButton, {}, press);
    Move(*holder, press + QPoint(10, 0), Qt::LeftButton);
    // The nested move is dropped entirely: there is no second alignment or MouseMove, and the
    // width is that of the first move, 3465 + 11 × 15 − 30 = 3600.
    EXPECT_EQ(aligns, 1);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_DOUBLE_EQ(holder->ScaleWidth(), 3465 + (1 + 10) * 15 - 30);
    QTest::mouseRelease(holder.get(), Qt::LeftButton, {}, press);
}

TEST_F(ExplorerHolderTest, ClicksAndMovesOverBackgroundAndStrip)
{
    auto holder = Make(false);
    QSignalSpy clicks(holder.get(), &controls::ExplorerHolder::Click);
    QSignalSpy moves(holder.get(), &controls::ExplorerHolder::MouseMove);
    QTest::mouseClick(holder.get(), Qt::LeftButton, {}, QPoint(30, 30));
    // Both the background and the strip raise Click.
    QTest::mouseClick(holder.get(), Qt::LeftButton, {}, StripPoint(*holder, 2));
    EXPECT_EQ(clicks.count(), 2);
    Move(*holder, QPoint(30, 30), Qt::NoButton);
    ASSERT_EQ(moves.count(), 1);
    // The holder's MouseMove carries buttons, shift, x and y with no command; 30 px is 450 twips.
    EXPECT_EQ(moves[0], QVariantList({ 0, 0, 450.0f, 450.0f }));
    holder->SetEnabled(false);
    QTest::mouseClick(holder.get(), Qt::LeftButton, {}, QPoint(30, 30));
    // Disabled, the holder raises nothing for a click on the background.
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ExplorerHolderTest, ALockedBarDropsItsSizingPointer)
{
    auto holder = Make(false);
    Move(*holder, StripPoint(*holder, 2), Qt::NoButton);
    // Hovering over the strip shows the horizontal sizing pointer. Disabling drops it, and once
    // re-enabled it comes back on the next hover.
    EXPECT_EQ(holder->cursor().shape(), Qt::SizeHorCursor);
    holder->SetEnabled(false);
    // Without a pointer of its own the bar shows its window's (a locked window's busy pointer).
    EXPECT_EQ(holder->cursor().shape(), Qt::ArrowCursor);
    holder->SetEnabled(true);
    Move(*holder, StripPoint(*holder, 3), Qt::NoButton);
    EXPECT_EQ(holder->cursor().shape(), Qt::SizeHorCursor);
}

// ---- ExplorerFrame ----

class ExplorerFrameTest : public ::testing::Test {
protected:
    ControlWorld world;
    QStringList events;
    // Frame under test. The third constructor argument is its yield callback, which logs into
    // events next to the signals so their order can be checked.
    controls::ExplorerFrame frame { world.Context(), nullptr, [this] { events << "yield"; } };

    void SetUp() override
    {
        // 3240 twips is 216 px; the height is then set by the header and panel heights below.
        frame.MoveTwips(0, 0, 3240, 1815); // 216 px wide
        frame.ResetControl();
        frame.FrameProperty(QStringLiteral("Benchmark"), 2);
        frame.SetShowPanel(true);
        frame.SetPanelHeight(1000);
        frame.show();
        // Signals are logged only from here on, so SetUp's own alignments are not in events.
        QObject::connect(&frame, &controls::ExplorerFrame::SelfAlign, [this] { events << "SelfAlign"; });
        QObject::connect(&frame, &controls::ExplorerFrame::Click, [this] { events << "Click"; });
    }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(frame, x, y); }
};

struct FrameLayoutCase {
    const char* name;
    int part;
    QRectF expected;
};

class ExplorerFrameLayout : public ExplorerFrameTest,
                            public ::testing::WithParamInterface<FrameLayoutCase> { };

TEST_P(ExplorerFrameLayout, PlacesEveryPrimitive)
{
    // The order of parts matches the part index used in each layout case.
    const std::vector<platform::forms::Primitive*> parts { frame.EfBEffect[0], frame.EfBEffect[1],
        &frame.EfBHeader, &frame.EfbHeadImage, &frame.EfBHotSpot, &frame.EfBUpDown, &frame.EfBImage };
    EXPECT_EQ(parts[size_t(GetParam().part)]->Place(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, ExplorerFrameLayout,
    ::testing::Values(FrameLayoutCase { "outer_border", 0, { 0, 0, 3240, OnScreen(1480) } },
        FrameLayoutCase { "focus_rectangle", 1, { 15, 15, 3210, 330 } },
        FrameLayoutCase { "header", 2, { 0, 0, 3240, 360 } },
        FrameLayoutCase { "header_picture", 3, { 0, 0, 3240, 360 } },
        FrameLayoutCase { "hot_spot", 4, { 0, 0, 3240, 360 } },
        FrameLayoutCase { "arrow", 5, { 3240 - 240 - 60, 60, 240, 240 } },
        FrameLayoutCase { "icon", 6, { 60, 60, 240, 240 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerFrameTest, PanelHeightIncludesHeaderAndMargin)
{
    // The panel height is content 1000 + header 360 + margin 120 = 1480. Closing shrinks the
    // control to the header but keeps PanelHeight, and the arrow turns to the closed picture.
    EXPECT_EQ(frame.HotSpotHeight(), 360);
    EXPECT_EQ(frame.PanelHeight(), 1480);
    EXPECT_DOUBLE_EQ(frame.ScaleHeight(), OnScreen(1480)); // 1480 twips in whole pixels
    frame.SetShowPanel(false);
    EXPECT_DOUBLE_EQ(frame.ScaleHeight(), 360);
    EXPECT_EQ(frame.PanelHeight(), 1480);
    EXPECT_EQ(frame.ArrowNumber(), controls::ExplorerFrame::ClosedArrow);
    // 4000 twips is 266.67 px; the width snaps to 267 px, 4005 twips, and the arrow moves with the
    // right edge.
    frame.SetWidth(4000);
    EXPECT_EQ(frame.Width(), 4005); // whole pixels
    EXPECT_DOUBLE_EQ(frame.EfBUpDown.Left(), 4005 - 240 - 60);
}

enum class FrameGesture {
    LeftClick,
    RightClick,
    DoubleClick,
    ReleaseOffHeader,
    BodyClick,
    Enter,
    Space,
    OtherKey
};

struct FrameGestureCase {
    const char* name;
    FrameGesture gesture;
    bool open; // afterwards
    const char* events;
};

class ExplorerFrameGestures : public ExplorerFrameTest,
                              public ::testing::WithParamInterface<FrameGestureCase> { };

TEST_P(ExplorerFrameGestures, OpenAndClose)
{
    // y = 12 px is inside the 360-twip (24 px) header; y = 60 in the cases below is in the body.
    const QPoint header(100, 12);
    events.clear();
    switch (GetParam().gesture) {
    case FrameGesture::LeftClick:
        QTest::mouseClick(&frame, Qt::LeftButton, {}, header);
        break;
    case FrameGesture::RightClick:
        QTest::mouseClick(&frame, Qt::RightButton, {}, header);
        break;
    case FrameGesture::DoubleClick:
        testing_support::DoubleClick(&frame, header);
        break;
    case FrameGesture::ReleaseOffHeader:
        QTest::mousePress(&frame, Qt::LeftButton, {}, header);
        QTest::mouseRelease(&frame, Qt::LeftButton, {}, QPoint(100, 60));
        break;
    case FrameGesture::BodyClick:
        QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(100, 60));
        break;
    case FrameGesture::Enter:
        QTest::keyClick(&frame, Qt::Key_Return);
        break;
    case FrameGesture::Space:
        QTest::keyClick(&frame, Qt::Key_Space);
        break;
    case FrameGesture::OtherKey:
        QTest::keyClick(&frame, Qt::Key_A);
        break;
    }
    EXPECT_EQ(frame.ShowPanel(), GetParam().open);
    EXPECT_DOUBLE_EQ(frame.ScaleHeight(), GetParam().open ? OnScreen(1480) : 360);
    EXPECT_EQ(events.join(' '), QString::fromUtf8(GetParam().events));
}

// A header click with either button toggles the panel, raising SelfAlign, then the yield, then
// Click; a double click toggles twice and ends open. Enter and Space toggle without the yield. A
// release off the header, a body click or another key does nothing.
INSTANTIATE_TEST_SUITE_P(Controls, ExplorerFrameGestures,
    ::testing::Values(
        FrameGestureCase { "left_click", FrameGesture::LeftClick, false, "SelfAlign yield Click" },
        FrameGestureCase { "right_click", FrameGesture::RightClick, false, "SelfAlign yield Click" },
        FrameGestureCase { "double_click_toggles_twice", FrameGesture::DoubleClick, true,
            "SelfAlign yield Click SelfAlign yield Click" },
        FrameGestureCase { "release_off_the_header", FrameGesture::ReleaseOffHeader, true, "" },
        FrameGestureCase { "body_click", FrameGesture::BodyClick, true, "" },
        FrameGestureCase { "enter", FrameGesture::Enter, false, "SelfAlign Click" },
        FrameGestureCase { "space", FrameGesture::Space, false, "SelfAlign Click" },
        FrameGestureCase { "other_key", FrameGesture::OtherKey, true, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerFrameTest, MovesOverHeaderAndBodyAreTwoEvents)
{
    QSignalSpy headers(&frame, &controls::ExplorerFrame::HeaderMove);
    QSignalSpy bodies(&frame, &controls::ExplorerFrame::MouseMove);
    // y = 10 is in the 24 px header and y = 50 is below it, so each move raises a different
    // signal.
    for (QPoint at : { QPoint(20, 10), QPoint(20, 50) }) {
        testing_support::MouseMove(frame, at);
    }
    ASSERT_EQ(headers.count(), 1);
    // The arguments are buttons, shift, x and y in twips: 20 px is 300, 10 px is 150 and 50 px is
    // 750.
    EXPECT_EQ(headers[0], QVariantList({ 0, 0, 300.0f, 150.0f }));
    ASSERT_EQ(bodies.count(), 1);
    EXPECT_EQ(bodies[0], QVariantList({ 0, 0, 300.0f, 750.0f }));
}

TEST_F(ExplorerFrameTest, LooksInPixels)
{
    const auto& t = world.theme;
    const QRect arrow = frame.EfBUpDown.PixelRect();
    // The same pixel of picture 8 from the normal and the highlighted lists, used to tell which
    // list the open arrow is drawn from.
    const QColor normalDisc = testing_support::DrawnThemePicture(8, false).toImage().pixelColor(8, 2);
    const QColor highDisc = testing_support::DrawnThemePicture(8, true).toImage().pixelColor(8, 2);
    // Resting: body in the shade, outer border in theme_high, arrow from the normal list.
    EXPECT_EQ(Pixel(0, 40), ThemeColour(t.theme_high));
    EXPECT_EQ(Pixel(5, 40), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(arrow.left() + 8, arrow.top() + 2), normalDisc);
    // The caption in theme_color where that reads on the header, else black or white.
    EXPECT_EQ(frame.EfBCaption.ForeColor(), controls::ReadableOn(HeaderFace(frame, t), ThemeColour(t.theme_color)));
    // Highlighted: arrow from the highlighted list, caption in theme_light (where it reads).
    frame.SetImHigh(true);
    EXPECT_EQ(Pixel(arrow.left() + 8, arrow.top() + 2), highDisc);
    EXPECT_EQ(frame.EfBCaption.ForeColor(), controls::ReadableOn(HeaderFace(frame, t), ThemeColour(t.theme_light)));
    // Closed, the arrow shows picture 9 from the list that matches the highlight.
    frame.SetShowPanel(false);
    EXPECT_EQ(frame.EfBUpDown.Picture().toImage(),
        world.pictures.Picture(appearance::HighlightedThemePictures, 9).toImage());
    frame.SetImHigh(false);
    EXPECT_EQ(frame.EfBUpDown.Picture().toImage(),
        world.pictures.Picture(appearance::NormalThemePictures, 9).toImage());
    // Focused: the dotted rectangle inside the header.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&frame, &in);
    // The focus rectangle is the second effect and is shown only while focused; its dot on row 1
    // falls on one of two neighbouring pixels.
    ASSERT_TRUE(frame.EfBEffect[1]->Visible());
    const QImage focused = frame.grab().toImage();
    EXPECT_TRUE(focused.pixelColor(100, 1) == ThemeColour(t.theme_color)
        || focused.pixelColor(101, 1) == ThemeColour(t.theme_color));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&frame, &out);
    EXPECT_FALSE(frame.EfBEffect[1]->Visible());
}

TEST_F(ExplorerFrameTest, PropertiesSetPicturesAndCaptions)
{
    // SetUp's icon 2 comes from the colour icons, and the header picture is theme glyph 8.
    EXPECT_EQ(
        frame.EfBImage.Picture().toImage(), world.pictures.Picture(appearance::ColourIcons, 2).toImage());
    EXPECT_EQ(
        frame.EfbHeadImage.Picture().toImage(), world.pictures.Picture(appearance::ThemeGlyphs, 8).toImage());
    frame.FrameProperty(QStringLiteral("Tests</b>and results"), 1);
    // The break marker is kept as given until Elipser_Check turns it into a blank.
    EXPECT_EQ(frame.Caption(), QStringLiteral("Tests</b>and results"));
    frame.Elipser_Check();
    EXPECT_EQ(frame.Caption(), QStringLiteral("Tests and results"));
    frame.SetFrameIcon(3);
    // SetFrameIcon and SetFrameHighIcon each replace the arrow picture from their own list.
    EXPECT_EQ(frame.EfBUpDown.Picture().toImage(),
        world.pictures.Picture(appearance::NormalThemePictures, 3).toImage());
    frame.SetFrameHighIcon(4);
    EXPECT_EQ(frame.EfBUpDown.Picture().toImage(),
        world.pictures.Picture(appearance::HighlightedThemePictures, 4).toImage());
}

TEST_F(ExplorerFrameTest, ElipserCheckShortensToTheSpaceBeforeTheArrow)
{
    frame.SetCaption(QStringLiteral("Results of every test on this computer and the session"));
    frame.Elipser_Check();
    const QString shown = frame.Caption();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    // After fitting, the caption ends no more than 1 px (15 twips) past the point 30 twips before
    // the arrow.
    EXPECT_LE(frame.EfBCaption.Left() + frame.EfBCaption.Width(), frame.EfBUpDown.Left() - 30 + 15);
    // The full text is kept, so a wider frame shows it again uncut.
    frame.SetWidth(9000);
    frame.Elipser_Check();
    EXPECT_EQ(frame.Caption(), QStringLiteral("Results of every test on this computer and the session"));
}

TEST_F(ExplorerFrameTest, CaptionsAreDrawnAsPlainText)
{
    // Tags, entities and doubled ampersands stay literal: the label's size is the measured size of
    // the raw string in the caption font.
    const QString caption = QStringLiteral("<b>R&D</b> &amp; &&co");
    frame.SetCaption(caption);
    EXPECT_EQ(frame.Caption(), caption);
    const QFont drawn
        = world.measurer.LabelFont(world.theme.theme_font, platform::text::LabelPointSize, true);
    EXPECT_EQ(frame.EfBCaption.TextSize(), QSizeF(world.measurer.LabelSize(caption, drawn)));
}

TEST_F(ExplorerFrameTest, ThemeChangeKeepsTheStateAndResetsTheContentHeight)
{
    frame.SetShowPanel(false);
    frame.SetImHigh(true);
    events.clear();
    world.theme = testing_support::OtherTheme();
    // After a theme change, ResetControl keeps the closed and highlighted state and sets the
    // content height to zero, so PanelHeight is header 360 plus margin 120. It raises one
    // SelfAlign without yielding.
    frame.ResetControl();
    EXPECT_FALSE(frame.ShowPanel());
    EXPECT_EQ(frame.PanelHeight(), 360 + 120);
    EXPECT_EQ(events, QStringList({ "SelfAlign" }));
    EXPECT_EQ(frame.EfBCaption.ForeColor(),
        controls::ReadableOn(HeaderFace(frame, world.theme), ThemeColour(world.theme.theme_light)));
    EXPECT_EQ(frame.EfBUpDown.Picture().toImage(),
        world.pictures.Picture(appearance::HighlightedThemePictures, 9).toImage());
    frame.SetShowPanel(true);
    // Opened again at 480 twips, exactly 32 px, so no rounding applies.
    EXPECT_DOUBLE_EQ(frame.ScaleHeight(), 480);
}

TEST_F(ExplorerFrameTest, ALockedFrameDropsTheHandOverItsHeader)
{
    QWidget bar;
    // The frame gets a parent so that disabling the parent, rather than the frame, is what is
    // tested.
    frame.setParent(&bar);
    bar.show();
    testing_support::MouseMove(frame, QPoint(40, 10), {}, Qt::NoButton);
    EXPECT_EQ(frame.cursor().shape(), Qt::PointingHandCursor);
    bar.setEnabled(false); // the lock of the explorer bar that holds it
    // Disabling the parent clears the frame's own pointer, so the default arrow replaces the hand.
    EXPECT_FALSE(frame.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
    // Unparenting first means destroying the bar at the end of the test does not delete the
    // fixture's frame.
    frame.setParent(nullptr);
}

} // namespace
