// ControllerBox: the places of its parts at several sizes, the rules under the
// caption, its borders, strip, background, caption and icon in pixels, the mouse
// events of its own surface (not those of the controls placed on it), and a theme
// change that keeps the panel's own icon.
#include "controls/command_button.h"
#include "controls/controller_box.h"
#include "support/control_fixture.h"
#include "support/pixel_probe.h"
#include "support/qt_printers.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

constexpr int PanelIcon = 5;

struct FixedProgramIcon : controls::ProgramIconSource {
    QPixmap ProgramIcon() const override { return testing_support::DrawnProgramIcon(); }
};

// Fixture: each test gets its own world and a box 345 x 200 px that has been reset with the flat
// texture, given the caption "Test options" and icon PanelIcon, and shown. Tests that change
// world.theme or world.pictures call ResetControl again for the box to take them up.
class ControllerBoxTest : public ::testing::Test {
protected:
    // Holds the theme, the theme pictures and the text measurer the box reads. Tests change it and
    // then reset the box.
    ControlWorld world;
    // Declared before box, so it is destroyed after it; the box holds its address through Options
    // for its whole life.
    FixedProgramIcon programIcon;
    std::unique_ptr<controls::ControllerBox> box;
    // One string per signal the box raised, in the order raised; tests compare it whole against
    // the expected list.
    std::vector<std::string> log;

    // The background texture in one colour, so its pixels can be told exactly.
    static QColor Texture() { return QColor(250, 250, 250); }

    // The pictures are replaced before Make, because Make's ResetControl is what loads the
    // background picture. A one-colour 41 x 16 texture makes every background pixel equal
    // Texture(), wherever the tile repeats.
    void SetUp() override
    {
        QImage texture(41, 16, QImage::Format_ARGB32);
        texture.fill(Texture());
        world.pictures.Clear(appearance::NormalThemePictures);
        world.pictures.Add(appearance::NormalThemePictures, QPixmap::fromImage(texture));
        box = Make();
        box->ControllerProperty(QStringLiteral("Test options"), PanelIcon);
        box->show();
    }

    // MoveTwips works at 15 twips per pixel, so 5175 x 3000 twips is 345 x 200 px. ResetControl
    // applies the theme; without it the box keeps its design colours, as
    // BeforeItsFirstResetItShowsItsDesignColours shows.
    std::unique_ptr<controls::ControllerBox> Make()
    {
        auto made = std::make_unique<controls::ControllerBox>(
            world.Context(), controls::ControllerBox::Options { &programIcon });
        made->MoveTwips(0, 0, 5175, 3000); // 345 x 200 px
        made->ResetControl();
        Record(*made);
        return made;
    }

    // Logs each mouse signal as "name button shift x y", with x and y cut to whole twips. For
    // example, a left press at pixel (10, 4) is logged as "MouseDown 1 0 150 60".
    void Record(controls::ControllerBox& b)
    {
        auto args = [](const char* name, int button, int shift, float x, float y) {
            return std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " "
                + std::to_string(int(x)) + " " + std::to_string(int(y));
        };
        // Click carries no arguments, so only its name is logged; the gesture cases expect it
        // before MouseDown.
        QObject::connect(&b, &controls::ControllerBox::Click, [this] { log.push_back("Click"); });
        QObject::connect(&b, &controls::ControllerBox::MouseDown,
            [this, args](int b, int s, float x, float y) { log.push_back(args("MouseDown", b, s, x, y)); });
        QObject::connect(&b, &controls::ControllerBox::MouseMove,
            [this, args](int b, int s, float x, float y) { log.push_back(args("MouseMove", b, s, x, y)); });
        QObject::connect(&b, &controls::ControllerBox::MouseUp,
            [this, args](int b, int s, float x, float y) { log.push_back(args("MouseUp", b, s, x, y)); });
    }

    // Pixel positions in the shot are in pixels, whereas Place() and the other geometry getters
    // are in twips.
    QImage Shot() { return box->grab().toImage(); }
    // Centre of the icon's pixel rectangle, so the probe falls inside the drawn picture rather
    // than on its edge.
    QPoint IconCentre() const { return box->ClBImage0.PixelRect().center(); }
    // The front caption's box below the panel's two top borders, which cross it.
    QRect CaptionBox() const { return box->ClBCaption0.PixelRect().adjusted(0, 2, 0, 0); }
};

// width and height are the box's size in twips and expected is the part's Place() in twips. For
// the captions only its top-left corner is checked.
struct LayoutCase {
    const char* name;
    double width;
    double height;
    const char* part;
    QRectF expected;
};

class ControllerBoxLayout : public ControllerBoxTest, public ::testing::WithParamInterface<LayoutCase> { };

// Resizes the fixture's box, then looks up the named part and compares where it was placed.
TEST_P(ControllerBoxLayout, PlacesEveryPart)
{
    const LayoutCase& c = GetParam();
    box->MoveTwips(0, 0, c.width, c.height);
    const std::map<std::string, platform::forms::Primitive*> parts { { "hot", &box->ClBHotSpot },
        { "effect0", &box->ClBEffect0 }, { "effect1", &box->ClBEffect1 }, { "effect2", &box->ClBEffect2 },
        { "holder", &box->ClBHolder0 }, { "background", &box->ClBBackGround }, { "icon", &box->ClBImage0 },
        { "caption0", &box->ClBCaption0 }, { "caption1", &box->ClBCaption1 } };
    const QRectF place = parts.at(c.part)->Place();
    // A prefix test on the part name. A caption's size follows its measured text, so only its
    // corner is fixed by the box size.
    if (std::string(c.part).rfind("caption", 0) == 0)
        EXPECT_EQ(place.topLeft(), c.expected.topLeft());
    else
        EXPECT_EQ(place, c.expected);
}

// Worked at 5175 x 3000: the outer border stops 15 twips (1 px) short on the right and bottom
// (5160 x 2985). The inner border is inset 15 twips on all sides. The strip is 315 twips (21 px)
// wide. The background spans 5175 - 315 - 15 = 4845 twips. The icon's left is the width minus 375,
// so 4800, or 8625 at 9000 twips wide.
INSTANTIATE_TEST_SUITE_P(Controls, ControllerBoxLayout,
    ::testing::Values(LayoutCase { "hot_spot", 5175, 3000, "hot", { 0, 0, 5175, 3000 } },
        LayoutCase { "outer_border", 5175, 3000, "effect0", { 0, 0, 5160, 2985 } },
        LayoutCase { "inner_border", 5175, 3000, "effect1", { 15, 15, 5130, 2955 } },
        LayoutCase { "full_border", 5175, 3000, "effect2", { 0, 0, 5175, 3000 } },
        LayoutCase { "side_strip", 5175, 3000, "holder", { 0, 0, 315, 2985 } },
        LayoutCase { "background", 5175, 3000, "background", { 315, 15, 4845, 2985 } },
        LayoutCase { "icon", 5175, 3000, "icon", { 4800, 135, 240, 240 } },
        LayoutCase { "front_caption", 5175, 3000, "caption0", { 360, 0, 0, 0 } },
        LayoutCase { "back_caption", 5175, 3000, "caption1", { 375, 15, 0, 0 } },
        LayoutCase { "wide_outer_border", 9000, 4500, "effect0", { 0, 0, 8985, 4485 } },
        LayoutCase { "wide_inner_border", 9000, 4500, "effect1", { 15, 15, 8955, 4455 } },
        LayoutCase { "wide_side_strip", 9000, 4500, "holder", { 0, 0, 315, 4485 } },
        LayoutCase { "wide_background", 9000, 4500, "background", { 315, 15, 8670, 4485 } },
        LayoutCase { "wide_icon", 9000, 4500, "icon", { 8625, 135, 240, 240 } },
        // Wider than 32767 twips: 16-bit places would wrap.
        LayoutCase { "wider_than_16_bits", 40005, 1500, "background", { 315, 15, 39675, 1485 } },
        LayoutCase { "wider_than_16_bits_icon", 40005, 1500, "icon", { 39630, 135, 240, 240 } }),
    [](const auto& info) { return std::string(info.param.name); });

// The font arguments are the same ones the caption's width is checked against in the later tests.
TEST_F(ControllerBoxTest, RulesStandUnderTheCaptionAndReachTheRightEdge)
{
    const QFont font = world.measurer.LabelFont(world.theme.theme_text, 20.25, true);
    const double captionHeight = world.measurer.LabelSize(QStringLiteral("Test options"), font).height();
    EXPECT_EQ(box->ClBCaption0.Height(), captionHeight);
    // The rules run from x 375 to the width minus 135 (5040, then 8865 at 9000 twips). The first
    // sits one pixel (15 twips) below the caption and the second one pixel below that.
    EXPECT_EQ(box->NormLine0.Start(), QPointF(375, captionHeight + 15));
    EXPECT_EQ(box->NormLine0.End(), QPointF(5040, captionHeight + 15));
    EXPECT_EQ(box->NormLine1.Start(), QPointF(375, captionHeight + 30));
    EXPECT_EQ(box->NormLine1.End(), QPointF(5040, captionHeight + 30));
    box->MoveTwips(0, 0, 9000, 4500);
    EXPECT_EQ(box->NormLine0.End(), QPointF(8865, captionHeight + 15));
    EXPECT_EQ(box->NormLine1.End(), QPointF(8865, captionHeight + 30));
    // A new caption changes the text only: a taller one leaves the rules and the icon.
    box->SetCaption(QStringLiteral("First line\rSecond line"));
    EXPECT_EQ(box->Caption(), QStringLiteral("First line\rSecond line"));
    EXPECT_EQ(box->ClBCaption1.Caption(), QStringLiteral("First line\rSecond line"));
    EXPECT_GT(box->ClBCaption0.Height(), captionHeight);
    EXPECT_EQ(box->NormLine0.Start().y(), captionHeight + 15);
    EXPECT_EQ(box->ClBImage0.Place(), QRectF(8625, 135, 240, 240));
}

// Checks colours at fixed pixels of a 345 x 200 px shot: borders on all four edges, the strip, the
// texture, the double rule, the icon and the caption ink.
TEST_F(ControllerBoxTest, LooksInPixels)
{
    const auto& t = world.theme;
    const QImage shot = Shot();
    const int w = box->width();
    const int h = box->height();
    EXPECT_EQ(box->BackColor(), ThemeColour(t.theme_color));
    // Borders: the outer and full borders in pitch, the inner one in dark inside them.
    EXPECT_EQ(shot.pixelColor(0, 100), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(1, 100), ThemeColour(t.theme_dark));
    EXPECT_EQ(shot.pixelColor(w - 1, 100), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(w - 2, 100), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(w - 3, 100), ThemeColour(t.theme_dark));
    EXPECT_EQ(shot.pixelColor(100, 0), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(100, 1), ThemeColour(t.theme_dark));
    EXPECT_EQ(shot.pixelColor(100, h - 1), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(100, h - 2), ThemeColour(t.theme_pitch));
    EXPECT_EQ(shot.pixelColor(100, h - 3), ThemeColour(t.theme_dark));
    // The side strip, then the background texture.
    EXPECT_EQ(shot.pixelColor(10, 150), testing_support::SideStripColour());
    EXPECT_EQ(shot.pixelColor(20, 150), testing_support::SideStripColour());
    EXPECT_EQ(shot.pixelColor(21, 150), Texture());
    EXPECT_EQ(shot.pixelColor(200, 150), Texture());
    // The double rule under the caption.
    const int rule = box->ToPixels(box->NormLine0.Start().y());
    EXPECT_EQ(shot.pixelColor(100, rule), ThemeColour(t.theme_dark));
    // The second rule lies 15 twips (one pixel) lower and is drawn in theme_shade.
    EXPECT_EQ(shot.pixelColor(100, rule + 1), ThemeColour(t.theme_shade));
    // The rule ends at 5040 twips, which is pixel 336 = 345 - 9, so the next pixel is texture.
    EXPECT_EQ(shot.pixelColor(w - 9, rule), ThemeColour(t.theme_dark)); // right end at W - 1 px - 8 px
    EXPECT_EQ(shot.pixelColor(w - 8, rule), Texture());
    // The icon of the panel, and the front caption in theme_shadow.
    EXPECT_EQ(shot.pixelColor(IconCentre()).rgb(), testing_support::IconColour(PanelIcon, true).rgb());
    EXPECT_TRUE(testing_support::TextInk(shot, CaptionBox(), Texture(), ThemeColour(t.theme_shadow)));
    // The back caption is one pixel right of and below the front one (375,15 against 360,0 twips)
    // and uses theme_vague.
    EXPECT_EQ(box->ClBCaption1.ForeColor(), ThemeColour(t.theme_vague));
    EXPECT_EQ(box->ClBCaption0.FontName(), t.theme_text);
    EXPECT_TRUE(box->ClBCaption0.Bold());
}

// A theme whose background picture was refused: the panel shows the theme's light
// ground, on which its texts are written, not the dark accent colour.
TEST_F(ControllerBoxTest, ARefusedBackgroundPictureLeavesTheLightGroundBehindTheTexts)
{
    // A null pixmap stands in the theme's picture list. ResetControl reads the list again, so the
    // new entry takes effect.
    world.pictures.Clear(appearance::NormalThemePictures);
    world.pictures.Add(appearance::NormalThemePictures, QPixmap());
    box->ResetControl();
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(200, 150), ThemeColour(world.theme.theme_light));
    // Makes sure the expectation above can tell the light ground from the box's BackColor.
    EXPECT_NE(ThemeColour(world.theme.theme_light), ThemeColour(world.theme.theme_color));
}

TEST_F(ControllerBoxTest, ThemeChangeKeepsThePanelsOwnIcon)
{
    // The shadow colour is set apart from OtherTheme's, so the caption check can only pass with
    // the new theme applied.
    world.theme = testing_support::OtherTheme();
    world.theme.theme_shadow = testing_support::Bgr(10, 90, 10);
    box->ResetControl();
    const QImage shot = Shot();
    // The icon must stay PanelIcon's even though the theme, and with it the border colour,
    // changed.
    EXPECT_EQ(shot.pixelColor(IconCentre()).rgb(), testing_support::IconColour(PanelIcon, true).rgb());
    EXPECT_EQ(shot.pixelColor(0, 100), ThemeColour(world.theme.theme_pitch));
    EXPECT_TRUE(
        testing_support::TextInk(shot, CaptionBox(), Texture(), ThemeColour(world.theme.theme_shadow)));
}

TEST_F(ControllerBoxTest, IconNumberZeroShowsTheProgramsIconBeforeAndAfterATheme)
{
    // Icon number 0 makes the box take its picture from the ProgramIconSource passed in Options.
    box->ControllerProperty(QStringLiteral("About"), 0);
    EXPECT_EQ(Shot().pixelColor(IconCentre()), testing_support::ProgramIconColour());
    world.theme = testing_support::OtherTheme();
    box->ResetControl();
    EXPECT_EQ(Shot().pixelColor(IconCentre()), testing_support::ProgramIconColour());
    // Without a window to ask, the panel shows no icon.
    controls::ControllerBox bare(world.Context());
    bare.MoveTwips(0, 0, 5175, 3000);
    bare.ResetControl();
    bare.ControllerProperty(QStringLiteral("About"), 0);
    EXPECT_TRUE(bare.ClBImage0.Picture().isNull());
}

TEST_F(ControllerBoxTest, BeforeItsFirstResetItShowsItsDesignColours)
{
    // Never reset, so no theme colours have been applied yet.
    controls::ControllerBox fresh(world.Context());
    fresh.MoveTwips(0, 0, 5175, 3000);
    EXPECT_EQ(fresh.BackColor(), controls::design::Face);
    EXPECT_EQ(fresh.grab().toImage().pixelColor(0, 100), controls::design::Border);
}

// Each value picks one branch of the switch in ReportTheMouseOfItsOwnSurface.
enum class Gesture {
    Press,
    Click,
    RightClick,
    Move,
    Drag,
    DoubleClick,
    PressOnPlacedButton,
    PressOnPlacedLabel,
    EnterAndLeave
};

struct GestureCase {
    const char* name;
    Gesture gesture;
    bool enabled;
    // The exact log expected after the gesture, in order; empty means the box raised nothing.
    std::vector<std::string> events;
};

class ControllerBoxGestures : public ControllerBoxTest, public ::testing::WithParamInterface<GestureCase> { };

TEST_P(ControllerBoxGestures, ReportTheMouseOfItsOwnSurface)
{
    const GestureCase& c = GetParam();
    // A button and a plain label are placed on the box, so that presses on them can be checked not
    // to show up as the box's own events.
    controls::CommandButton placed(world.Context(), box.get());
    box->PlaceChild(placed, 1500, 1500, 1500, 375); // 100,100 px, 100 x 25 px
    placed.ResetControl();
    placed.show();
    QLabel label(QStringLiteral("A plain label"), box.get());
    label.setGeometry(100, 150, 100, 20);
    label.show();
    // Applied before the gesture, and compared after it against the placed button's enabled state.
    box->SetEnabled(c.enabled);
    // Placing and showing the children may raise events; clearing leaves only the gesture's own
    // signals.
    log.clear();
    // At 15 twips per pixel, (10, 4) px is (150, 60) twips, the position every expected string
    // uses. The drag end (30, 14) px becomes (450, 210).
    const QPoint at(10, 4); // 150, 60 twips
    switch (c.gesture) {
    case Gesture::Press:
        QTest::mousePress(box.get(), Qt::LeftButton, {}, at);
        break;
    case Gesture::Click:
        QTest::mouseClick(box.get(), Qt::LeftButton, {}, at);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(box.get(), Qt::RightButton, Qt::ShiftModifier, at);
        break;
    case Gesture::Move: {
        testing_support::MouseMove(*box, at);
        break;
    }
    case Gesture::Drag: {
        QTest::mousePress(box.get(), Qt::LeftButton, {}, at);
        testing_support::MouseMove(*box, QPoint(30, 14), {}, Qt::LeftButton);
        QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(30, 14));
        break;
    }
    case Gesture::DoubleClick:
        testing_support::DoubleClick(box.get(), at);
        break;
    case Gesture::PressOnPlacedButton: {
        QSignalSpy clicks(&placed, &controls::CommandButton::Click);
        QTest::mouseClick(&placed, Qt::LeftButton, {}, QPoint(50, 12));
        // A disabled box must also stop clicks on the button placed on it.
        EXPECT_EQ(clicks.count(), c.enabled ? 1 : 0);
        break;
    }
    case Gesture::EnterAndLeave: {
        // The enter and leave events are sent straight to the box; neither may raise a signal.
        QEnterEvent enter(QPointF(at), QPointF(box->mapToGlobal(at)), QPointF(box->mapToGlobal(at)));
        QApplication::sendEvent(box.get(), &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box.get(), &leave);
        break;
    }
    case Gesture::PressOnPlacedLabel:
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
        break;
    }
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(placed.isEnabled(), c.enabled);
}

// A press alone already raises Click before MouseDown, and a release adds MouseUp. The right
// button is logged as 2 and Shift as 1. A plain move is logged with button 0. The second press of
// a double click repeats the full Click, MouseDown, MouseUp sequence.
INSTANTIATE_TEST_SUITE_P(Controls, ControllerBoxGestures,
    ::testing::Values(GestureCase { "press_raises_click_then_mouse_down", Gesture::Press, true,
                          { "Click", "MouseDown 1 0 150 60" } },
        GestureCase {
            "click", Gesture::Click, true, { "Click", "MouseDown 1 0 150 60", "MouseUp 1 0 150 60" } },
        GestureCase { "right_click_with_shift", Gesture::RightClick, true,
            { "Click", "MouseDown 2 1 150 60", "MouseUp 2 1 150 60" } },
        GestureCase { "move", Gesture::Move, true, { "MouseMove 0 0 150 60" } },
        GestureCase { "drag", Gesture::Drag, true,
            { "Click", "MouseDown 1 0 150 60", "MouseMove 1 0 450 210", "MouseUp 1 0 450 210" } },
        GestureCase { "double_click_is_two_button_downs", Gesture::DoubleClick, true,
            { "Click", "MouseDown 1 0 150 60", "MouseUp 1 0 150 60", "Click", "MouseDown 1 0 150 60",
                "MouseUp 1 0 150 60" } },
        GestureCase { "placed_button_takes_its_own", Gesture::PressOnPlacedButton, true, {} },
        GestureCase { "placed_label_is_not_the_panel", Gesture::PressOnPlacedLabel, true, {} },
        GestureCase { "enter_and_leave_raise_nothing", Gesture::EnterAndLeave, true, {} },
        GestureCase { "disabled_panel_takes_nothing", Gesture::Click, false, {} },
        GestureCase { "disabled_panel_placed_button", Gesture::PressOnPlacedButton, false, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerBoxTest, DisablingChangesNoLook)
{
    const QImage before = Shot();
    box->SetEnabled(false);
    EXPECT_FALSE(box->Enabled());
    // The image must be identical pixel for pixel; disabling changes no colour.
    EXPECT_EQ(Shot(), before);
}

TEST_F(ControllerBoxTest, EnabledIsThePanelsOwnState)
{
    QWidget window;
    box->setParent(&window);
    window.setEnabled(false);
    // Disabling the parent window does not change Enabled(), which reports only the box's own
    // setting.
    EXPECT_TRUE(box->Enabled());
    box->SetEnabled(false);
    window.setEnabled(true);
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(box->isEnabled());
    // Detached again so the window's destructor, which deletes its children, leaves the box the
    // fixture still owns.
    box->setParent(nullptr);
}

TEST_F(ControllerBoxTest, ALongCaptionEndsBeforeTheIconSmallerOrCut)
{
    const QFont full = world.measurer.LabelFont(world.theme.theme_text, 20.25, true);
    const QString caption = QStringLiteral("Document Password");
    struct Case {
        double width;
        bool cut;
    };
    // At each width, both captions must end at or before the icon. Only at 2400 twips is the text
    // cut with "..." and the full caption given as the tooltip. Caption() keeps the full text at
    // every width.
    for (const Case c : { Case { 9000, false }, Case { 5055, false }, Case { 2400, true } }) {
        SCOPED_TRACE(c.width);
        box->MoveTwips(0, 0, c.width, 2895);
        box->SetCaption(caption);
        const double iconLeft = box->ClBImage0.Left();
        for (const auto* label : { &box->ClBCaption0, &box->ClBCaption1 })
            EXPECT_LE(label->Left() + label->MeasureText(label->Caption()).width(), iconLeft);
        EXPECT_EQ(box->Caption(), caption);
        if (c.width >= 9000) {
            // At 9000 twips there is room for the caption at the full font, so its width equals
            // the measured one.
            EXPECT_EQ(box->ClBCaption0.Width(), world.measurer.LabelSize(caption, full).width()) << "full size";
        }
        EXPECT_EQ(box->ClBCaption1.Caption().endsWith(QStringLiteral("...")), c.cut);
        EXPECT_EQ(box->toolTip(), c.cut ? caption : QString());
    }
}

TEST_F(ControllerBoxTest, CaptionIsDrawnAsItStands)
{
    const QString text = QStringLiteral("<i>Peer</i> && &Co");
    // Widening leaves room at the full font, so nothing shrinks or cuts the text and the widths
    // can be compared with the measurer directly.
    box->MoveTwips(0, 0, 9000, 4500); // room for it at the full size
    box->ControllerProperty(text, PanelIcon);
    EXPECT_EQ(box->Caption(), text);
    const QFont font = world.measurer.LabelFont(world.theme.theme_text, 20.25, true);
    // Both widths must equal the measure of the raw string, with its tags and ampersands kept as
    // text.
    EXPECT_EQ(box->ClBCaption0.Width(), world.measurer.LabelSize(text, font).width());
    EXPECT_EQ(box->ClBCaption1.Width(), world.measurer.LabelSize(text, font).width());
}

} // namespace
