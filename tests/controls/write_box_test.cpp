// WriteBox: layout table, the drop-down entries and their text rules, keys in the
// text field, the password mask, the help program's entries and the looks in
// pixels. The shared list's protocol is in write_box_list_test.cpp.
#include "controls/title_text.h"
#include "controls/write_box.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

class WriteBoxTest : public ::testing::Test {
protected:
    // Declared before the window and the box because the box's initializer reads its context;
    // members are built in this order and torn down in reverse, so the box goes before the window
    // it is parented to.
    ControlWorld world;
    QWidget window;
    // Parented to the window so that showing the window shows the box, and pixel reads in the
    // tests see it drawn.
    controls::WriteBox box { world.Context(), &window };

    // Each test starts from a box that has been placed, reset and shown in the active window, so
    // key and mouse events reach it and its parts have their final geometry.
    void SetUp() override
    {
        window.resize(400, 200);
        // At 15 twips per pixel: 150 / 15 = 10, 3000 / 15 = 200 and 270 / 15 = 18.
        box.MoveTwips(150, 150, 3000, 270); // 200 x 18 px at 10, 10
        box.ResetControl();
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The coordinates are in pixels relative to the box, not the window.
    QColor Pixel(int x, int y) { return testing_support::PixelAt(box, x, y); }
};

struct LayoutCase {
    const char* name;
    const char* dropDownParent;
    const char* element;
    // The text field is a widget, so its geometry is in pixels; the other parts report their place
    // in twips.
    QRectF expected; // twips, or pixels for the text field
};

class WriteBoxLayout : public WriteBoxTest, public ::testing::WithParamInterface<LayoutCase> { };

// The drop-down parent is set before any place is read, because the text field and the button
// strip are laid out differently with and without one. An element name missing from the map makes
// at() throw std::out_of_range and fail the case.
TEST_P(WriteBoxLayout, PlacesEveryPart)
{
    const LayoutCase& c = GetParam();
    box.WriteProperty(QString::fromUtf8(c.dropDownParent), false, false, false);
    const std::string element = c.element;
    if (element == "text") {
        EXPECT_EQ(QRectF(box.WrBText.geometry()), c.expected);
        return;
    }
    std::map<std::string, platform::forms::Primitive*> byName { { "outer", &box.WrBEffect0 },
        { "inner", &box.WrBEffect1 }, { "white", &box.WrBWhiteness }, { "hot", &box.WrbHotSpot },
        { "arrow", &box.WrBArrow } };
    EXPECT_EQ(byName.at(element)->Place(), c.expected);
}

// Worked numbers: the inner border is 15 twips (1 px) in from each side, so 3000 − 30 = 2970 and
// 270 − 30 = 240. The plain field is 200 − 6 = 194 px wide, and with a list it is 15 px narrower
// (179). The hot spot runs from 2730 to 3105 twips, 105 twips past the 3000-twip edge. The arrow
// is 135 × 120 twips, which is 9 × 8 px.
INSTANTIATE_TEST_SUITE_P(Controls, WriteBoxLayout,
    ::testing::Values(LayoutCase { "outer_border", "", "outer", { 0, 0, 3000, 270 } },
        LayoutCase { "inner_border", "", "inner", { 15, 15, 2970, 240 } },
        LayoutCase { "whiteness", "", "white", { 30, 30, 30, 210 } },
        LayoutCase { "plain_field_spans_w_less_6px", "", "text", { 4, 2, 194, 14 } },
        LayoutCase { "list_field_leaves_the_button_strip", "cb14", "text", { 4, 2, 179, 14 } },
        LayoutCase { "hot_spot_reaches_past_the_edge", "cb14", "hot", { 2730, 0, 375, 270 } },
        LayoutCase { "arrow_centred_in_the_strip", "cb14", "arrow", { 2782.5, 75, 135, 120 } }),
    [](const auto& info) { return std::string(info.param.name); });

// The twips height given (900, then 15) is ignored and the height stays 18 px. The width still
// follows the twips: 1500 / 15 = 100 px.
TEST_F(WriteBoxTest, HeightIsAlways270Twips)
{
    box.MoveTwips(150, 150, 3000, 900);
    EXPECT_EQ(box.height(), 18);
    box.ResizeTwips(1500, 15);
    EXPECT_EQ(box.height(), 18);
    EXPECT_EQ(box.width(), 100);
}

// A freshly reset box has no drop-down parent, so the arrow starts hidden.
TEST_F(WriteBoxTest, ArrowShowsOnlyWithADropDownParent)
{
    EXPECT_FALSE(box.WrBArrow.Visible());
    box.SetDropDownParent(QStringLiteral("sb2"));
    EXPECT_TRUE(box.WrBArrow.Visible());
    EXPECT_EQ(box.DropDownParent(), QStringLiteral("sb2"));
}

enum class Gesture { ClickRightEnd, ClickField, KeyInField, TabInField };

struct GestureCase {
    const char* name;
    const char* dropDownParent;
    // Passed as the second WriteProperty argument; true makes the field read-only.
    bool locked;
    Gesture gesture;
    // How many DropClick signals the gesture is expected to raise.
    int dropClicks;
};

class WriteBoxGestures : public WriteBoxTest, public ::testing::WithParamInterface<GestureCase> { };

// One entry is added, so the box's index becomes 0. The handler checks that the list handed out
// equals the box's own list. Using the box as the connection's context ends the connection when
// the box is destroyed.
TEST_P(WriteBoxGestures, AskForTheListOnlyWhereTheBoxHasOne)
{
    const GestureCase& c = GetParam();
    box.WriteProperty(QString::fromUtf8(c.dropDownParent), c.locked, false, false);
    box.DDList_Add(QStringLiteral("First"), QStringLiteral("1"));
    int count = 0;
    int selected = -1;
    QObject::connect(&box, &controls::WriteBox::DropClick, &box, [&](const core::TextTable& list, int index) {
        ++count;
        selected = index;
        EXPECT_EQ(list, box.DropDownList());
    });
    switch (c.gesture) {
    case Gesture::ClickRightEnd:
        // x = 196 lies in the last 4 px of the 200 px box, inside the hot spot, which starts at
        // 2730 twips (182 px).
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(196, 9));
        break;
    case Gesture::ClickField:
        QTest::mouseClick(&box.WrBText, Qt::LeftButton, {}, QPoint(20, 7));
        break;
    case Gesture::KeyInField:
        QTest::keyClick(&box.WrBText, Qt::Key_X);
        break;
    case Gesture::TabInField:
        QTest::keyClick(&box.WrBText, Qt::Key_Tab);
        break;
    }
    EXPECT_EQ(count, c.dropClicks);
    if (count > 0) {
        EXPECT_EQ(selected, 0);
    }
}

// A click at the right end asks for the list only when there is a drop-down parent, locked or not.
// In the field itself, only a key in a read-only field asks for it, and Tab is the exception that
// moves on instead.
INSTANTIATE_TEST_SUITE_P(Controls, WriteBoxGestures,
    ::testing::Values(GestureCase { "arrow_of_a_list_box", "cb14", true, Gesture::ClickRightEnd, 1 },
        GestureCase { "right_end_of_a_plain_box", "", false, Gesture::ClickRightEnd, 0 },
        GestureCase { "arrow_of_a_combo_box", "cb14", false, Gesture::ClickRightEnd, 1 },
        GestureCase { "click_in_the_field", "cb14", true, Gesture::ClickField, 0 },
        GestureCase { "any_key_in_a_read_only_field", "cb14", true, Gesture::KeyInField, 1 },
        GestureCase { "key_in_an_editable_field", "cb14", false, Gesture::KeyInField, 0 },
        GestureCase { "tab_leaves_a_read_only_field", "cb14", true, Gesture::TabInField, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first add sets the text, the tag and index 0, and "&&" becomes "&" in the text. Later
// adds only grow the list.
TEST_F(WriteBoxTest, FirstEntryBecomesTheBoxsEntryWithItsAmpersandsSingled)
{
    box.DDList_Clear();
    box.DDList_Add(QStringLiteral("Save && exit"), QStringLiteral("t1"));
    EXPECT_EQ(box.Text(), QStringLiteral("Save & exit"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("t1"));
    EXPECT_EQ(box.ListIndex(), 0);
    box.DDList_Add(QStringLiteral("Second"), QStringLiteral("t2"));
    EXPECT_EQ(box.Text(), QStringLiteral("Save & exit"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("t1"));
    EXPECT_EQ(box.DropDownList().Rows(), 2);
}

// Cell(field, row): field 0 is the entry's text and field 1 its tag. The empty-text row is reused,
// so the list stays at one row.
TEST_F(WriteBoxTest, AnEntryWithoutTextIsOverwrittenByTheNextAdd)
{
    box.DDList_Add(QString(), QStringLiteral("empty"));
    box.DDList_Add(QStringLiteral("Kept"), QStringLiteral("k"));
    ASSERT_EQ(box.DropDownList().Rows(), 1);
    EXPECT_EQ(box.DropDownList().Cell(0, 0), QStringLiteral("Kept"));
    EXPECT_EQ(box.DropDownList().Cell(1, 0), QStringLiteral("k"));
}

// Clear shrinks the list back to an empty 2 × 1 table but leaves the shown text, the tag and the
// index as they were.
TEST_F(WriteBoxTest, ClearKeepsTextTagAndIndex)
{
    box.DDList_Add(QStringLiteral("One"), QStringLiteral("1"));
    box.DDList_Add(QStringLiteral("Two"), QStringLiteral("2"));
    box.SwitchToIndex(1);
    box.DDList_Clear();
    EXPECT_EQ(box.DropDownList(), core::TextTable(2, 1));
    EXPECT_EQ(box.Text(), QStringLiteral("Two"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("2"));
    EXPECT_EQ(box.ListIndex(), 1);
}

// SetListIndex goes through the same switch as SwitchToIndex and raises Changed exactly once.
TEST_F(WriteBoxTest, SwitchToIndexPutsTextAndTagInAndRaisesChanged)
{
    box.DDList_Add(QStringLiteral("One"), QStringLiteral("1"));
    box.DDList_Add(QStringLiteral("Two"), QStringLiteral("2"));
    QSignalSpy changed(&box, &controls::WriteBox::Changed);
    box.SetListIndex(1);
    EXPECT_EQ(box.Text(), QStringLiteral("Two"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("2"));
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
}

// Indices just outside a two-entry list (−1, 2) and the 16-bit extremes.
class WriteBoxOutsideIndex : public WriteBoxTest, public ::testing::WithParamInterface<int> { };

// An index the list does not have changes nothing: no crash, no stale tag.
TEST_P(WriteBoxOutsideIndex, ChangesNothing)
{
    box.DDList_Add(QStringLiteral("One"), QStringLiteral("1"));
    box.DDList_Add(QStringLiteral("Two"), QStringLiteral("2"));
    box.SwitchToIndex(1);
    QSignalSpy changed(&box, &controls::WriteBox::Changed);
    box.SwitchToIndex(GetParam());
    box.SetListIndex(GetParam());
    EXPECT_EQ(box.Text(), QStringLiteral("Two"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("2"));
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(changed.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, WriteBoxOutsideIndex, ::testing::Values(-1, 2, 32767, -32768));

// In an editable box, typed text replaces the shown text, but the tag of the chosen entry stays.
TEST_F(WriteBoxTest, TypedTextAndTagStayApartInAComboBox)
{
    box.WriteProperty(QStringLiteral("cb3"), false, false, false);
    box.DDList_Add(QStringLiteral("Alpha"), QStringLiteral("a"));
    box.WrBText.setFocus();
    box.WrBText.selectAll();
    QTest::keyClicks(&box.WrBText, QStringLiteral("typed"));
    EXPECT_EQ(box.Text(), QStringLiteral("typed"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("a"));
}

// The field keeps CR LF, while Text() returns the text without it. Changed fires only when the
// stored text actually changes.
TEST_F(WriteBoxTest, SetTextKeepsTagAndIndexAndTextDropsLineBreaks)
{
    box.DDList_Add(QStringLiteral("One"), QStringLiteral("1"));
    QSignalSpy changed(&box, &controls::WriteBox::Changed);
    box.SetText(QStringLiteral("two\r\nlines"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.WrBText.text(), QStringLiteral("two\r\nlines")); // stored unchanged
    EXPECT_EQ(box.Text(), QStringLiteral("twolines"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("1"));
    EXPECT_EQ(box.ListIndex(), 0);
    box.SetText(QStringLiteral("two\r\nlines"));
    EXPECT_EQ(changed.count(), 1); // the same text raises nothing
}

// Return removes the line break from the field, leaves the caret at 2 and is reported as key 13
// with shift state 0. Shift+A reports 65 with shift 1, and releasing Shift adds a third report.
TEST_F(WriteBoxTest, EnterLeavesNoLineBreakKeepsTheCaretAndIsReported)
{
    box.SetText(QStringLiteral("abc\r\ndef"));
    box.WrBText.setFocus();
    box.SetSelectionStart(2);
    QSignalSpy keys(&box, &controls::WriteBox::KeyPressed);
    QTest::keyClick(&box.WrBText, Qt::Key_Return);
    EXPECT_EQ(box.WrBText.text(), QStringLiteral("abcdef"));
    EXPECT_EQ(box.SelectionStart(), 2);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0], QVariantList({ 13, 0 }));
    QTest::keyClick(&box.WrBText, Qt::Key_A, Qt::ShiftModifier);
    ASSERT_EQ(keys.count(), 3); // A, then Shift released
    EXPECT_EQ(keys[1], QVariantList({ 65, 1 }));
}

// The caret at 4 is past the end of "ab" (length 2) once the CR LF is dropped, so it is pulled
// back to 2.
TEST_F(WriteBoxTest, CaretPastTheCleanedTextMovesToItsEnd)
{
    box.SetText(QStringLiteral("ab\r\n"));
    box.WrBText.setFocus();
    box.SetSelectionStart(4);
    QTest::keyClick(&box.WrBText, Qt::Key_End);
    EXPECT_EQ(box.WrBText.text(), QStringLiteral("ab"));
    EXPECT_EQ(box.SelectionStart(), 2);
}

// The fourth WriteProperty argument turns on the mask; a later call with it false does not turn it
// off. The third argument makes the font bold. The plain box below is bold too, so the image
// difference comes from the mask and not from the font.
TEST_F(WriteBoxTest, PasswordMaskIsAStarAndStaysOnceSet)
{
    box.SetText(QStringLiteral("secret"));
    box.WriteProperty(QString(), false, false, false);
    EXPECT_EQ(box.WrBText.displayText(), QStringLiteral("secret"));
    box.WriteProperty(QString(), false, false, true);
    EXPECT_EQ(box.WrBText.displayText(), QStringLiteral("******"));
    box.WriteProperty(QString(), false, true, false);
    EXPECT_EQ(box.WrBText.displayText(), QStringLiteral("******"));
    EXPECT_EQ(box.Text(), QStringLiteral("secret"));
    EXPECT_TRUE(box.WrBText.font().bold());
    // The field shows stars, never the text, in pixels too: a box with the same text
    // unmasked draws differently.
    controls::WriteBox plain(world.Context(), &window);
    // 1500 twips is 100 px down, still inside the 200 px high window.
    plain.MoveTwips(150, 1500, 3000, 270);
    plain.ResetControl();
    plain.WriteProperty(QString(), false, true, false);
    plain.SetText(QStringLiteral("secret"));
    plain.show();
    EXPECT_NE(box.WrBText.grab().toImage(), plain.WrBText.grab().toImage());
}

// Markup and entities are not interpreted, and the ampersands in them are not singled either.
TEST_F(WriteBoxTest, TextFromOutsideIsShownAsItStands)
{
    box.DDList_Add(QStringLiteral("<b>Peer</b> &amp; &lt;"), QStringLiteral("x"));
    EXPECT_EQ(box.WrBText.displayText(), QStringLiteral("<b>Peer</b> &amp; &lt;"));
}

// With Options { true }, added entries go through MakeTitleListSafe: "&amp;" becomes "and", each
// "&" is doubled and "=\r\n" is removed. Unlike a plain box, the first entry's text keeps the
// doubled ampersands.
TEST_F(WriteBoxTest, HelpProgramEntriesPassTheTitleRule)
{
    controls::WriteBox help(world.Context(), controls::WriteBox::Options { true }, &window);
    help.DDList_Add(QStringLiteral("Q&amp;A & R&&D=\r\nmore"), QStringLiteral("h"));
    EXPECT_EQ(help.DropDownList().Cell(0, 0), QStringLiteral("QandA && R&&&&Dmore"));
    EXPECT_EQ(help.Text(), QStringLiteral("QandA && R&&&&Dmore"));
    EXPECT_EQ(help.ClickTag(), QStringLiteral("h"));
}

struct TitleCase {
    const char* name;
    const char* text;
    const char* safe;
};

class TitleRule : public ::testing::TestWithParam<TitleCase> { };

// The order matters: entities are replaced before ampersands are doubled, so "&amp;&" gives
// "and&&" rather than a doubled entity.
TEST_P(TitleRule, CleansInItsOrder)
{
    EXPECT_EQ(
        controls::MakeTitleListSafe(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().safe));
}

// Only the exact lower-case "&amp;" is replaced. A soft break is only "=" followed directly by CR
// LF, so "=" elsewhere and a lone LF stay as they are.
INSTANTIATE_TEST_SUITE_P(Controls, TitleRule,
    ::testing::Values(TitleCase { "entity_becomes_and", "Tips &amp; tricks", "Tips and tricks" },
        TitleCase { "ampersand_doubled", "A & B", "A && B" },
        TitleCase { "entity_then_ampersands", "&amp;&", "and&&" },
        TitleCase { "case_sensitive_entity", "&AMP;", "&&AMP;" },
        TitleCase { "soft_break_removed", "long=\r\nword", "longword" },
        TitleCase { "equals_without_break_stays", "a=b\r\nc", "a=b\r\nc" },
        TitleCase { "lone_line_feed_stays", "a=\nb", "a=\nb" }, TitleCase { "empty", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs are read from the left: "&&" becomes "&", a lone "&" stays, and "&&&" gives "&&".
TEST(SingleAmpersands, PairsBecomeOne)
{
    EXPECT_EQ(controls::SingleAmpersands(QStringLiteral("a&&b&c&&&")), QStringLiteral("a&b&c&&"));
}

// After start-up, a reset for a new theme keeps the list, the text and the tag, raises Changed
// once and repaints in the new shade. While starting up, the same reset empties the list to 2 × 1
// but keeps the shown text.
TEST_F(WriteBoxTest, ThemeChangeAfterStartUpKeepsListTextAndTag)
{
    box.DDList_Add(QStringLiteral("One"), QStringLiteral("1"));
    box.DDList_Add(QStringLiteral("Two"), QStringLiteral("2"));
    box.SwitchToIndex(1);
    QSignalSpy changed(&box, &controls::WriteBox::Changed);
    world.theme = testing_support::OtherTheme();
    box.ResetControl();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.DropDownList().Rows(), 2);
    EXPECT_EQ(box.Text(), QStringLiteral("Two"));
    EXPECT_EQ(box.ClickTag(), QStringLiteral("2"));
    EXPECT_EQ(Pixel(100, 1), ThemeColour(world.theme.theme_shade));
    // While starting up the list starts again.
    world.startingUp = true;
    box.ResetControl();
    EXPECT_EQ(box.DropDownList(), core::TextTable(2, 1));
    EXPECT_EQ(box.Text(), QStringLiteral("Two"));
}

// The box has list "cb1", is locked and holds one entry, so the button strip and the arrow are
// drawn.
TEST_F(WriteBoxTest, LooksInPixels)
{
    const auto& t = world.theme;
    box.WriteProperty(QStringLiteral("cb1"), true, false, false);
    box.DDList_Add(QStringLiteral("Entry"), QStringLiteral("e"));
    // Outer border, inner border and face, the light strip, the field, the arrow's ink.
    EXPECT_EQ(Pixel(100, 0), ThemeColour(t.theme_shadow));
    // x = 199 is the right-most column, so the outer border is checked on both the top edge and
    // the side.
    EXPECT_EQ(Pixel(199, 9), ThemeColour(t.theme_shadow));
    EXPECT_EQ(Pixel(100, 1), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(100, 16), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(2, 9), ThemeColour(t.theme_light));
    EXPECT_EQ(Pixel(3, 9), ThemeColour(t.theme_light));
    // The field spans y 2 to 15 (height 14), so y = 15 is its last row.
    EXPECT_EQ(Pixel(150, 15), ThemeColour(t.theme_light)); // the field's bottom row
    // The arrow, 9 x 8 px from 186 px (W - 2 px - 8 px - half its width), on the button strip.
    EXPECT_EQ(Pixel(184, 8), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(190, 8), QColor(40, 48, 72));
    EXPECT_EQ(Pixel(196, 8), ThemeColour(t.theme_shade));
    // The corners outside the rounded border show the window.
    EXPECT_EQ(Pixel(0, 0), window.palette().color(QPalette::Window));
    // Disabled: outer border theme_dark, inner face theme_light, text theme_shadow.
    box.SetEnabled(false);
    EXPECT_EQ(Pixel(100, 0), ThemeColour(t.theme_dark));
    EXPECT_EQ(Pixel(100, 1), ThemeColour(t.theme_light));
    EXPECT_EQ(box.WrBText.palette().color(QPalette::Disabled, QPalette::Text), ThemeColour(t.theme_shadow));
    EXPECT_FALSE(box.WrBText.isEnabled());
    box.SetEnabled(true);
    // Re-enabling restores the shadow border, and the active text colour is theme_pitch.
    EXPECT_EQ(Pixel(100, 0), ThemeColour(t.theme_shadow));
    EXPECT_EQ(box.WrBText.palette().color(QPalette::Active, QPalette::Text), ThemeColour(t.theme_pitch));
}

// Focus given to the box, or a click on its border at x = 1 (left of the field at x = 4), ends up
// in the text field.
TEST_F(WriteBoxTest, FocusGoesIntoTheTextField)
{
    box.setFocus();
    EXPECT_TRUE(box.WrBText.hasFocus());
    box.WrBText.clearFocus();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(1, 9)); // on the border, outside the field
    EXPECT_TRUE(box.WrBText.hasFocus());
}

TEST_F(WriteBoxTest, MouseMoveOverTheFieldIsReportedInTheFieldsTwips)
{
    QSignalSpy moves(&box, &controls::WriteBox::MouseMove);
    // The point (10, 4) is in the field's own pixels, with Control held.
    testing_support::MouseMove(box.WrBText, QPoint(10, 4), Qt::ControlModifier);
    ASSERT_EQ(moves.count(), 1);
    // The arguments are button 0, shift state 2 for Control, and the position in the field's
    // twips: 10 × 15 = 150 and 4 × 15 = 60.
    EXPECT_EQ(moves[0], QVariantList({ 0, 2, 150.0f, 60.0f }));
}

} // namespace
