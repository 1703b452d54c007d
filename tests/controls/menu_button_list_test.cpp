// MenuButton and MenuList: width rule and layout tables, the title's one access
// key, keys (Alt, Enter, Space, Esc) and clicks, choosing an item in every kind
// (plain, stays open, submenu, disabled), held-open items and the looks in pixels.
#include "controls/menu_button.h"
#include "controls/menu_list.h"
#include "controls/readable_colours.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Fixture that parents one MenuButton to a shown 300 by 100 px window, resets it and captions it
// "File", so each test starts from the reset look with a known title.
class MenuButtonTest : public ::testing::Test {
protected:
    ControlWorld world;
    QWidget window;
    controls::MenuButton button { world.Context(), &window };

    void SetUp() override
    {
        window.resize(300, 100);
        // At 15 twips per pixel the 330 twip height is the 22 px the tests expect; later tests
        // expect the width to follow the title, not these 900 twips.
        button.MoveTwips(150, 0, 900, 330); // the menu bar gives the height: 22 px
        // Reset comes before the caption, so the fixture's title already has the theme's colour
        // and not the design colour that a never reset button keeps.
        button.ResetControl();
        button.SetCaption(QStringLiteral("File"));
        window.show();
        // Makes the window active so that keyboard focus and key clicks reach the button.
        QApplication::setActiveWindow(&window);
    }
    // Reads one painted pixel of the button, in pixels rather than twips.
    QColor Pixel(int x, int y) { return testing_support::PixelAt(button, x, y); }
    // The window's own background, which shows through wherever the button paints no fill.
    QColor Back() { return window.palette().color(QPalette::Window); }
};

TEST_F(MenuButtonTest, WidthFollowsTheTitleAndSelfAlignFollowsTheCaption)
{
    // Counts SelfAlign emissions: a single caption change must raise it exactly once.
    QSignalSpy aligned(&button, &controls::MenuButton::SelfAlign);
    button.SetCaption(QStringLiteral("Benchmark"));
    EXPECT_EQ(aligned.count(), 1);
    // The label stores the caption with a leading ampersand, so its first character becomes the
    // access key.
    EXPECT_EQ(button.MuBLabel.Caption(), QStringLiteral("&Benchmark"));
    const QSizeF title = world.measurer.LabelSize(QStringLiteral("Benchmark"),
        world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false));
    EXPECT_EQ(button.MuBLabel.Width(), title.width());
    // Width is the title's twip width plus 240 twips of padding, converted to pixels; a 900 twip
    // title, for example, gives 1140 twips, 76 px.
    EXPECT_EQ(button.width(), button.ToPixels(title.width() + 240));
    EXPECT_EQ(button.height(), 22);
    // The effect and the hot spot span the scaled width but keep the 330 twip height in their own
    // coordinates.
    EXPECT_EQ(button.MuBEffect.Place(), QRectF(0, 0, button.ScaleWidth(), 330));
    EXPECT_EQ(button.MuBHotSpot.Place(), QRectF(0, 0, button.ScaleWidth(), 330));
    // A resize by the container keeps the width rule and takes the height.
    button.ResizeTwips(6000, 360);
    // Even a 6000 twip request leaves the width on the title rule, while the hot spot shows that
    // the 360 twip height was taken.
    EXPECT_EQ(button.width(), button.ToPixels(title.width() + 240));
    EXPECT_EQ(button.MuBHotSpot.Place(), QRectF(0, 0, button.ScaleWidth(), 360));
}

struct TitleCase {
    const char* name;
    const char* caption;
    const char* shown;
};

// Runs the title test once per TitleCase, each named after its name field.
class MenuButtonTitles : public MenuButtonTest, public ::testing::WithParamInterface<TitleCase> { };

// Only the first character is an access key; the rest is drawn as it stands.
TEST_P(MenuButtonTitles, DrawOneAccessKeyAndTheRestAsPlainText)
{
    button.SetCaption(QString::fromUtf8(GetParam().caption));
    const QSizeF shown = world.measurer.LabelSize(QString::fromUtf8(GetParam().shown),
        world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false));
    // Because the drawn size equals the measured size of the shown text, ampersands and markup
    // must be laid out literally, not interpreted.
    EXPECT_EQ(button.MuBLabel.TextSize(), shown);
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuButtonTitles,
    ::testing::Values(TitleCase { "plain", "Tools", "Tools" },
        TitleCase { "ampersand_inside_is_drawn", "R&D", "R&D" },
        TitleCase { "double_ampersand_is_drawn", "Save && go", "Save && go" },
        TitleCase { "leading_ampersand_is_drawn", "&Help", "&Help" },
        TitleCase { "markup_is_drawn", "<b>Bold</b>", "<b>Bold</b>" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuButtonTest, FirstCharacterIsUnderlined)
{
    button.SetCaption(QStringLiteral("Hi"));
    const QFont font
        = world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false);
    const QFontMetrics metrics(font);
    const int x0 = button.MuBLabel.PixelRect().left();
    // The underline row is below the baseline by the font's underline position, and at least one
    // pixel below, so a font that reports zero still gives a row under the glyphs.
    const int row
        = button.MuBLabel.PixelRect().top() + metrics.ascent() + std::max(1, metrics.underlinePos());
    const int firstWidth = metrics.horizontalAdvance(QStringLiteral("H"));
    const QColor title = button.MuBLabel.ForeColor();
    const QImage image = button.grab().toImage();
    // Every pixel under the first glyph's advance must have the title colour.
    for (int x = x0; x < x0 + firstWidth; ++x)
        EXPECT_EQ(image.pixelColor(x, row), title) << "under the first character at x " << x;
    // Two pixels past the first glyph the row is not title coloured, so only one character is
    // underlined.
    EXPECT_NE(image.pixelColor(x0 + firstWidth + 2, row), title);
}

TEST_F(MenuButtonTest, TitleTakesTheDesignColourUntilTheFirstResetThenTheThemes)
{
    // A button that was never reset keeps the design colour, unlike the fixture's button.
    controls::MenuButton fresh(world.Context(), &window);
    EXPECT_EQ(fresh.MuBLabel.ForeColor(), controls::MenuButton::DesignTitle);
    // A theme change, resting and highlighted: the title follows the new theme.
    world.theme = testing_support::OtherTheme();
    // ResetAll reaches every themed control, so the never reset button also takes the new theme's
    // colour.
    world.themedControls.ResetAll();
    EXPECT_EQ(fresh.MuBLabel.ForeColor(), ThemeColour(world.theme.theme_pitch));
    EXPECT_EQ(button.MuBLabel.ForeColor(), ThemeColour(world.theme.theme_pitch));
    // While highlighted the title uses theme_light instead of theme_pitch, and a later reset must
    // keep that choice.
    button.SetImHigh(true);
    world.theme.theme_light = testing_support::Bgr(250, 250, 200);
    world.themedControls.ResetAll();
    EXPECT_EQ(button.MuBLabel.ForeColor(), ThemeColour(world.theme.theme_light));
}

TEST_F(MenuButtonTest, LooksInPixels)
{
    const auto& t = world.theme;
    // After a reset the title rests in the theme's colour.
    EXPECT_EQ(button.MuBLabel.ForeColor(), ThemeColour(t.theme_pitch));
    // Resting, the button paints no fill, so the pixel shows the window background.
    EXPECT_EQ(Pixel(3, 3), Back());
    button.SetImHigh(true);
    EXPECT_EQ(Pixel(3, 3), ThemeColour(t.theme_high));
    EXPECT_EQ(button.MuBLabel.ForeColor(), ThemeColour(t.theme_light));
    // A theme change while highlighted keeps the fill, in the new colour.
    world.theme.theme_high = testing_support::Bgr(200, 40, 40);
    // A reset while highlighted must repaint the fill in the changed colour and must not drop the
    // highlight.
    button.ResetControl();
    EXPECT_EQ(Pixel(3, 3), ThemeColour(world.theme.theme_high));
    button.SetImHigh(false);
    EXPECT_EQ(Pixel(3, 3), Back());
    EXPECT_EQ(button.MuBLabel.ForeColor(), ThemeColour(t.theme_pitch));
    // Focused: a solid border two pixels wide.
    button.clearFocus();
    // Clearing the focus first ensures that a real focus-in reaches the button even if it already
    // had the focus.
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_EQ(button.MuBEffect.GetBorderStyle(), platform::forms::BorderStyle::Solid);
    // Row 11 is mid-height in the 22 px button: columns 0 and 1 carry the border and column 2 is
    // back to the background.
    EXPECT_EQ(Pixel(0, 11), ThemeColour(world.theme.theme_high));
    EXPECT_EQ(Pixel(1, 11), ThemeColour(world.theme.theme_high));
    EXPECT_EQ(Pixel(2, 11), Back());
    button.clearFocus();
    // Losing the focus removes the border again.
    EXPECT_EQ(Pixel(0, 11), Back());
}

// One key and what it must produce: the codes KeyPress reports, in order, and the number of Click
// signals.
struct KeyCase {
    const char* name;
    Qt::Key key;
    QList<int> keyPresses;
    int clicks;
};

class MenuButtonKeys : public MenuButtonTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(MenuButtonKeys, ReportEveryKeyDownAndClickOnEnterOrSpace)
{
    QSignalSpy keys(&button, &controls::MenuButton::KeyPress);
    QSignalSpy clicks(&button, &controls::MenuButton::Click);
    QSignalSpy moves(&button, &controls::MenuButton::MouseMove);
    // Exactly one KeyPress code is expected for each key click.
    QTest::keyClick(&button, GetParam().key);
    QList<int> codes;
    for (const auto& args : keys)
        codes << args.at(0).toInt();
    EXPECT_EQ(codes, GetParam().keyPresses);
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    // A key that clicks must also report exactly one MouseMove with all four arguments zero.
    if (GetParam().clicks > 0) {
        ASSERT_EQ(moves.count(), 1);
        EXPECT_EQ(moves[0], QVariantList({ 0, 0, 0.0f, 0.0f }));
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuButtonKeys,
    ::testing::Values(KeyCase { "alt", Qt::Key_Alt, { 18 }, 0 },
        KeyCase { "enter", Qt::Key_Return, { 13 }, 1 }, KeyCase { "space", Qt::Key_Space, { 32 }, 1 },
        KeyCase { "escape", Qt::Key_Escape, { 27 }, 0 }, KeyCase { "right_arrow", Qt::Key_Right, { 39 }, 0 },
        KeyCase { "letter", Qt::Key_F, { 70 }, 0 }, KeyCase { "f4", Qt::Key_F4, { 115 }, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuButtonTest, MouseClicksAndMoves)
{
    QSignalSpy clicks(&button, &controls::MenuButton::Click);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    testing_support::DoubleClick(&button, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 3); // the first click, then the double click
    QSignalSpy moves(&button, &controls::MenuButton::MouseMove);
    testing_support::MouseMove(button, QPoint(4, 6), Qt::AltModifier);
    ASSERT_EQ(moves.count(), 2); // the surface hit test, then the hot spot
    // The point 4, 6 px is reported as 60, 90 twips, and this first report carries no modifier.
    EXPECT_EQ(moves[0], QVariantList({ 0, 0, 60.0f, 90.0f }));
    // Only the hot spot's report carries the Alt modifier, as 4, at the same twip position.
    EXPECT_EQ(moves[1], QVariantList({ 0, 4, 60.0f, 90.0f }));
}

// ---- MenuList ----

class MenuListTest : public ::testing::Test {
protected:
    ControlWorld world;
    QWidget window;
    controls::MenuList item { world.Context(), &window };
    // A second list gives the focus somewhere to go, so that the item can lose it.
    controls::MenuList other { world.Context(), &window };
    // Signals from the item are appended here as text in the order they are emitted, so tests
    // compare both which signals fired and their order.
    QStringList events;

    void SetUp() override
    {
        window.resize(300, 120);
        for (controls::MenuList* list : { &item, &other }) {
            list->MoveTwips(0, 0, 3000, 500);
            list->ResetControl();
            // Both lists start in use and enabled, and tests switch enabled for each case.
            list->SetInUse(true);
            list->SetEnabled(true);
        }
        // The other list moves 600 twips (40 px) down, clear of the item's 22 px row, so pointer
        // moves on the item never reach it.
        other.MoveTwips(0, 600);
        item.SetCaption(QStringLiteral("Open"));
        item.SetCommandID(11);
        item.SetMenuIcon(4);
        QObject::connect(&item, &controls::MenuList::KeyPress,
            [this](int k) { events << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(&item, &controls::MenuList::Click,
            [this](int type, int cmd) { events << QStringLiteral("Click %1 %2").arg(type).arg(cmd); });
        QObject::connect(&item, &controls::MenuList::ForceLooseFocus,
            [this] { events << QStringLiteral("ForceLooseFocus"); });
        QObject::connect(
            &item, &controls::MenuList::CleanOthers, [this] { events << QStringLiteral("CleanOthers"); });
        QObject::connect(&item, &controls::MenuList::MouseMoved,
            [this](int cmd) { events << QStringLiteral("MouseMoved %1").arg(cmd); });
        window.show();
        QApplication::setActiveWindow(&window);
        other.setFocus(); // the item starts without the focus
    }
    // Positions are given in the item's pixels, while the entry position is recorded in twips, 15
    // per pixel.
    void MoveTo(int x, int y) { testing_support::MouseMove(item, QPoint(x, y)); }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(item, x, y); }
};

TEST_F(MenuListTest, ResetAndLayout)
{
    EXPECT_EQ(item.height(), 22); // 330 twips whatever it was
    // The hot spot covers the full 3000 twip width at the forced 330 twip height.
    EXPECT_EQ(item.MuLHotSpot.Place(), QRectF(0, 0, 3000, 330));
    // The arrow glyph is 9 px wide: its left is W - 135 - 75 twips.
    EXPECT_EQ(item.MuLArrow.Place(), QRectF(2790, 90, 135, 120));
    EXPECT_FALSE(item.IsParent());
    item.SetIsParent(true);
    EXPECT_TRUE(item.IsParent());
    // The arrow stays 210 twips from the right edge: 4500 - 135 - 75 = 4290.
    item.ResizeTwips(4500, 330);
    EXPECT_EQ(item.MuLHotSpot.Width(), 4500);
    EXPECT_EQ(item.MuLArrow.Left(), 4500 - 135 - 75);
}

TEST_F(MenuListTest, MeasuresOfTheCaption)
{
    const double caption = item.MuLCaption.Width();
    ASSERT_GT(caption, 0);
    // MinimumLength truncates the caption width and adds 460 + 150 twips; SuggestedWidth keeps the
    // fraction and adds 460 + 360.
    EXPECT_EQ(item.MinimumLength(), int(caption) + 460 + 150);
    EXPECT_EQ(item.SuggestedWidth(), QString::number(caption + 460 + 24 * 15));
    item.SetCaption(QString());
    // With no caption, 0 + 460 + 360 gives "820".
    EXPECT_EQ(item.SuggestedWidth(), QStringLiteral("820"));
}

TEST_F(MenuListTest, CaptionIsPlainText)
{
    // Ampersands, doubled ampersands and markup must come back from Caption unchanged and be
    // measured as literal text.
    const QString text = QStringLiteral("R&D <i>lab</i> &&");
    item.SetCaption(text);
    EXPECT_EQ(item.Caption(), text);
    EXPECT_EQ(item.MuLCaption.TextSize(),
        QSizeF(world.measurer.LabelSize(
            text, world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false))));
}

// 75 and 60 twips are 5 and 4 px, and adding half of the 16 px icon gives the sampled pixel 13,
// 12.
TEST_F(MenuListTest, IconComesFromTheColourOrGreyList)
{
    // The icon is 16 px stretched to 240 twips at 75, 60: its middle is at 13, 12.
    EXPECT_EQ(Pixel(13, 12), testing_support::IconColour(4, true));
    // After disabling, setting the icon again takes it from the grey list, so the same index gives
    // its grey colour.
    item.SetEnabled(false);
    item.SetMenuIcon(4);
    EXPECT_EQ(Pixel(13, 12), testing_support::IconColour(4, false));
}

// Each case names theme colours by pointer to ThemeSettings members and reads them from the live
// theme; shader says whether the icon column takes theme_shade.
struct FocusLookCase {
    const char* name;
    bool enabled;
    bool focused;
    int32_t appearance::ThemeSettings::*caption; // null: black or white, whichever reads on back
    int32_t appearance::ThemeSettings::*back;
    bool shader;
};

class MenuListFocusLooks : public MenuListTest, public ::testing::WithParamInterface<FocusLookCase> { };

TEST_P(MenuListFocusLooks, PaintCaptionBackgroundAndIconColumn)
{
    const FocusLookCase& c = GetParam();
    item.SetEnabled(c.enabled);
    // The focus is always taken first, so the resting cases go through a real focus loss when the
    // other list takes it back.
    item.setFocus();
    if (!c.focused)
        other.setFocus();
    const auto& t = world.theme;
    EXPECT_EQ(item.HasFocusFlag(), c.focused);
    // No caption colour: the black or white that reads better on the row.
    EXPECT_EQ(item.MuLCaption.ForeColor(),
        c.caption ? ThemeColour(t.*c.caption) : controls::ReadableOn(ThemeColour(t.*c.back)));
    // x 180 lies in the caption part of the row and shows the row background.
    EXPECT_EQ(Pixel(180, 11), ThemeColour(t.*c.back));
    // Column 1 is in the icon column, which is shaded in exactly the two resting cases.
    EXPECT_EQ(Pixel(1, 11), ThemeColour(c.shader ? t.theme_shade : t.*c.back));
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuListFocusLooks,
    ::testing::Values(FocusLookCase { "enabled_focused", true, true, nullptr, &appearance::ThemeSettings::theme_high,
                          false },
        FocusLookCase { "enabled_resting", true, false, &appearance::ThemeSettings::theme_pitch,
            &appearance::ThemeSettings::theme_light, true },
        FocusLookCase { "disabled_focused", false, true, &appearance::ThemeSettings::theme_dark,
            &appearance::ThemeSettings::theme_color, false },
        FocusLookCase { "disabled_resting", false, false, &appearance::ThemeSettings::theme_dark,
            &appearance::ThemeSettings::theme_light, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuListTest, PointerTakesTheFocusAndRecordsTheEntryOnce)
{
    MoveTo(150, 10);
    EXPECT_TRUE(item.hasFocus());
    // 150 px times 15 gives 2250 twips, where the pointer entered.
    EXPECT_EQ(item.EntryPosition(), 2250);
    MoveTo(5, 10);
    // A later move to 5 px leaves the recorded entry unchanged, yet each move still raises
    // MouseMoved with command 11.
    EXPECT_EQ(item.EntryPosition(), 2250);
    EXPECT_EQ(events, QStringList({ QStringLiteral("MouseMoved 11"), QStringLiteral("MouseMoved 11") }));
}

// ClickFromIconColumn enters over the icon column and then wanders to the caption;
// ClickFromCaption does the reverse.
enum class Choose { ClickFromIconColumn, ClickFromCaption, Enter, Space };

struct ChooseCase {
    const char* name;
    bool stayOpen;
    bool isParent;
    bool enabled;
    Choose gesture;
    QStringList events;
    bool heldOpen;
};

class MenuListChoosing : public MenuListTest, public ::testing::WithParamInterface<ChooseCase> { };

TEST_P(MenuListChoosing, ReportsWhatTheClickMeans)
{
    const ChooseCase& c = GetParam();
    item.SetStayOpen(c.stayOpen);
    item.SetIsParent(c.isParent);
    item.SetEnabled(c.enabled);
    // x 10 px (150 twips) enters over the icon column and x 150 px enters over the caption.
    const int entry = c.gesture == Choose::ClickFromIconColumn ? 10 : 150;
    MoveTo(entry, 10);
    // Drops the MouseMoved from the entry, so that only the gesture's signals are compared.
    events.clear();
    switch (c.gesture) {
    case Choose::ClickFromIconColumn:
    case Choose::ClickFromCaption:
        // After the entry the pointer may wander: the entry decides the click type.
        MoveTo(c.gesture == Choose::ClickFromIconColumn ? 150 : 10, 10);
        events.clear();
        // The click lands at x 100 in both cases, so the expected type can only come from where
        // the pointer entered.
        QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(100, 10));
        break;
    case Choose::Enter:
        QTest::keyClick(&item, Qt::Key_Return);
        break;
    case Choose::Space:
        QTest::keyClick(&item, Qt::Key_Space);
        break;
    }
    EXPECT_EQ(events, c.events);
    // Only submenu items stay held open after being chosen.
    EXPECT_EQ(item.HeldOpen(), c.heldOpen);
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuListChoosing,
    ::testing::Values(ChooseCase { "plain_item", false, false, true, Choose::ClickFromCaption,
                          { "ForceLooseFocus", "Click 0 11" }, false },
        ChooseCase { "plain_item_from_the_icon_column_is_type_0", false, false, true,
            Choose::ClickFromIconColumn, { "ForceLooseFocus", "Click 0 11" }, false },
        ChooseCase { "stay_open_item", true, false, true, Choose::ClickFromIconColumn,
            { "CleanOthers", "Click 0 11" }, false },
        ChooseCase { "submenu_entered_on_the_icon_column", false, true, true, Choose::ClickFromIconColumn,
            { "CleanOthers", "Click 1 11" }, true },
        ChooseCase { "submenu_entered_on_the_caption", false, true, true, Choose::ClickFromCaption,
            { "CleanOthers", "Click 0 11" }, true },
        ChooseCase {
            "disabled_item_raises_nothing", false, false, false, Choose::ClickFromCaption, {}, false },
        ChooseCase { "enter_then_the_key", false, false, true, Choose::Enter,
            { "ForceLooseFocus", "Click 0 11", "KeyPress 13" }, false },
        ChooseCase { "space_on_a_submenu_is_type_0", false, true, true, Choose::Space,
            { "CleanOthers", "Click 0 11", "KeyPress 32" }, true },
        ChooseCase { "disabled_item_still_reports_keys", false, false, false, Choose::Enter,
            { "KeyPress 13" }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuListTest, EscapeIsOnlyReported)
{
    item.setFocus();
    QTest::keyClick(&item, Qt::Key_Escape);
    // Escape yields only its key code, with no Click, focus or clean-up signal.
    EXPECT_EQ(events, QStringList({ QStringLiteral("KeyPress 27") }));
}

TEST_F(MenuListTest, HeldOpenItemKeepsItsLookUntilReleased)
{
    const auto& t = world.theme;
    item.SetIsParent(true);
    MoveTo(150, 10);
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(150, 10));
    // Clicking a submenu item holds it open.
    ASSERT_TRUE(item.HeldOpen());
    other.setFocus(); // the focus moves into the submenu
    // Losing the focus while held open keeps the highlighted row and the focus flag.
    item.Loose_Focus();
    EXPECT_EQ(Pixel(180, 11), ThemeColour(t.theme_high));
    EXPECT_TRUE(item.HasFocusFlag());
    // Releasing the hold brings back the resting row and caption colours.
    item.Dont_Stay_Open();
    EXPECT_FALSE(item.HeldOpen());
    EXPECT_EQ(Pixel(180, 11), ThemeColour(t.theme_light));
    EXPECT_EQ(item.MuLCaption.ForeColor(), ThemeColour(t.theme_pitch));
}

TEST_F(MenuListTest, HidingAnItemGivesItTheRestingLook)
{
    item.setFocus();
    // Hiding clears the focus flag of a focused item, so it reappears with the resting row.
    item.hide();
    EXPECT_FALSE(item.HasFocusFlag());
    item.show();
    EXPECT_EQ(Pixel(180, 11), ThemeColour(world.theme.theme_light));
}

} // namespace
