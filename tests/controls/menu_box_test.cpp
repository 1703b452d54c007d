// MenuBox: set-up and alignment tables, enabled and check items, held-open
// items, the keys of the frame and its items (arrows, Enter, Space, Esc), the
// calls to its window (tooltip, highlights) and the looks in pixels.
#include "controls/menu_box.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Stands in for the box's host window. ThemeFolder and TestSelected answer from the public fields,
// and each ClearHighlights and ShowToolTipAt call is logged to calls in order, so tests can
// compare the whole sequence.
class FakeWindow : public controls::MenuBoxHost {
public:
    QString folder;
    std::array<bool, 24> selection {};
    QStringList calls;

    QString ThemeFolder() const override { return folder; }
    bool TestSelected(int test) const override { return selection[size_t(test)]; }
    void ClearHighlights(int KeepKind) override
    {
        calls << QStringLiteral("ClearHighlights %1").arg(KeepKind);
    }
    void ShowToolTipAt(int TipNumber, int Placement) override
    {
        calls << QStringLiteral("ShowToolTipAt %1 %2").arg(TipNumber).arg(Placement);
    }
};

// Builds one item spec. By default it uses icon 1, stays in group 0, is not a parent and does not
// stay open. ItemEnabled is left empty, which the enabled tests treat as enabling every command.
controls::MenuItemSpec Item(int index, int command, const char* caption, int image = 1, int newCategory = 0,
    bool parent = false, bool stayOpen = false)
{
    controls::MenuItemSpec spec;
    spec.Index = index;
    spec.CommandID = command;
    spec.MenuCaption = QString::fromUtf8(caption);
    spec.ImageNumber = image;
    spec.ParentLevel = parent;
    spec.NewCategory = newCategory;
    spec.StayOpn = stayOpen;
    return spec;
}

class MenuBoxTest : public ::testing::Test {
protected:
    ControlWorld world;
    QTemporaryDir themeFolder;
    FakeWindow host;
    QWidget window;
    QWidget elsewhere { &window }; // something else that can hold the focus
    controls::MenuBox box { world.Context(), &host, &window };
    QStringList events;

    // The theme texture is written to a temporary folder whose path is given with a trailing
    // slash. The focus starts on the helper widget in the corner, so no item has the focus until a
    // test gives it one. ResetControl(1) makes this box menu number 1.
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::WriteThemeFolder(themeFolder.path()));
        host.folder = themeFolder.path() + QStringLiteral("/");
        window.resize(400, 400);
        elsewhere.setFocusPolicy(Qt::StrongFocus);
        elsewhere.setGeometry(390, 390, 10, 10);
        box.move(10, 10);
        box.ResetControl(1);
        // Each signal is logged as text, Click as slot, type and command, so the order of HideMe
        // and Click can be checked.
        QObject::connect(&box, &controls::MenuBox::Click, [this](int slot, int type, int cmd) {
            events << QStringLiteral("Click %1 %2 %3").arg(slot).arg(type).arg(cmd);
        });
        QObject::connect(&box, &controls::MenuBox::HideMe, [this] { events << QStringLiteral("HideMe"); });
        window.show();
        QApplication::setActiveWindow(&window);
        elsewhere.setFocus();
    }
    // Three items, the third in a new group, as a menu of the benchmark.
    void ThreeItems(std::vector<bool> enabled = {})
    {
        // Open results (command 10, icon 3), Save (command 11, icon 4, stays open) and Recent
        // files (command 18, icon 5, starts group 1, a parent item). All three share the same
        // enabled table, and the items are aligned only after all are set up.
        for (auto spec : { Item(0, 10, "Open results", 3), Item(1, 11, "Save", 4, 0, false, true),
                 Item(2, 18, "Recent files", 5, 1, true) }) {
            spec.ItemEnabled = enabled;
            box.Setup_Menu(spec);
        }
        box.Align_MenuItems();
    }
    // The default x of 100 lies past the icon column; a smaller x enters on the icon column.
    void MoveOver(controls::MenuList& item, int x = 100) { testing_support::MouseMove(item, QPoint(x, 10)); }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(box, x, y); }
};

TEST_F(MenuBoxTest, ResetEmptiesTheMenuAndMarksItClosed)
{
    ThreeItems();
    box.SetTag(QStringLiteral("3"));
    // ResetControl(0) marks the box closed with tag −2, sets menu number 0 and empties every slot:
    // each is unused, hidden and has no caption.
    box.ResetControl(0);
    EXPECT_EQ(box.Tag(), QStringLiteral("-2"));
    EXPECT_EQ(box.MenuNumber(), 0);
    EXPECT_EQ(box.LastSetupIndex(), 0);
    for (int i = 0; i < controls::MenuBox::ItemCount; ++i) {
        EXPECT_FALSE(box.Item(i).InUse());
        EXPECT_FALSE(box.Item(i).isVisible());
        EXPECT_TRUE(box.Item(i).Caption().isEmpty());
    }
}

struct AlignCase {
    const char* name;
    int item;
    double top;
};

class MenuBoxAlign : public MenuBoxTest, public ::testing::WithParamInterface<AlignCase> { };

TEST_P(MenuBoxAlign, StacksItemsWithOnePixelBeforeANewGroup)
{
    // Each slot is 330 twips (22 px) tall, and a new group adds 15 twips (1 px). Slot 2 is at 2 ×
    // 330 + 15 = 675, slot 3 at 675 + 330 = 1005, and slot 9 at 1005 + 6 × 330 = 2985. Unused
    // slots are stacked as well.
    ThreeItems();
    EXPECT_EQ(box.Item(GetParam().item).TopTwips(), GetParam().top);
    EXPECT_EQ(box.Give_Menu_Item_Top(GetParam().item), int(GetParam().top));
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuBoxAlign,
    ::testing::Values(AlignCase { "first", 0, 0 }, AlignCase { "second", 1, 330 },
        AlignCase { "third_after_a_gap", 2, 675 }, AlignCase { "unused_slots_stack_too", 3, 1005 },
        AlignCase { "last_slot", 9, 2985 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBoxTest, SizesTheFrameAndTheBoxFromTheItems)
{
    ThreeItems();
    double widest = 0;
    for (int i = 0; i < 3; ++i)
        widest = std::max(widest, box.Item(i).MuLCaption.Width());
    // An item is as wide as its widest caption, plus 460 twips, plus 24 px (360 twips). ScaleWidth
    // is that width rounded to whole pixels and multiplied back by 15, and the unused slot 9 gets
    // the same width.
    const double itemWidth = widest + 460 + 24 * 15;
    EXPECT_EQ(box.Item(0).ScaleWidth(), box.Item(0).ToPixels(itemWidth) * 15.0);
    EXPECT_EQ(box.Item(9).width(), box.Item(0).width());
    // The frame sits at (4,1). Its height is three items of 330 twips (990) plus one group gap of
    // 15, which is 1005 / 15 = 67 px. The box adds 60 + 15 twips of width and 30 twips of height,
    // giving 1035 / 15 = 69 px.
    EXPECT_EQ(box.MenuBoxFrame.geometry(), QRect(4, 1, box.ToPixels(itemWidth), (990 + 15) / 15));
    EXPECT_EQ(box.width(), box.ToPixels(itemWidth + 60 + 15));
    EXPECT_EQ(box.height(), (990 + 15 + 30) / 15);
    EXPECT_EQ(box.FrameImage.Place(), QRectF(0, 0, box.ScaleWidth(), box.ScaleHeight()));
    EXPECT_EQ(box.Give_Menu_Item_Top(42), 0); // a slot the box does not have
}

TEST_F(MenuBoxTest, EmptyCaptionKeepsTheSlotsCaption)
{
    ThreeItems();
    // Setting up a used slot again with an empty caption keeps its old caption. After
    // Clear_Entire_List the same call leaves the caption empty but still marks the slot in use.
    // Index 10 lies past the last slot, 9, so that call changes nothing.
    box.Setup_Menu(Item(1, 12, ""));
    EXPECT_EQ(box.Item(1).Caption(), QStringLiteral("Save"));
    box.Clear_Entire_List();
    box.Setup_Menu(Item(1, 12, ""));
    EXPECT_TRUE(box.Item(1).Caption().isEmpty());
    EXPECT_TRUE(box.Item(1).InUse());
    box.Setup_Menu(Item(10, 12, "outside")); // ignored
    EXPECT_EQ(box.LastSetupIndex(), 1);
}

struct EnabledCase {
    const char* name;
    std::vector<bool> table;
    bool saveEnabled;
};

class MenuBoxEnabled : public MenuBoxTest, public ::testing::WithParamInterface<EnabledCase> { };

// The table is indexed by command ID. An empty table or a table of one entry enables every item.
// Otherwise command 11 must have a true entry, and a command past the end of the table counts as
// disabled. The pixel checks whether icon 4 is drawn in colour or in grey.
TEST_P(MenuBoxEnabled, EnablesItemsFromTheCommandTable)
{
    ThreeItems(GetParam().table);
    controls::MenuList& save = box.Item(1);
    EXPECT_EQ(save.Enabled(), GetParam().saveEnabled);
    // The icon's middle, 13, 12 px inside the item, from the colour or the grey list.
    const QPoint iconMiddle = save.mapTo(&box, QPoint(13, 12));
    EXPECT_EQ(Pixel(iconMiddle.x(), iconMiddle.y()), testing_support::IconColour(4, GetParam().saveEnabled));
    MoveOver(save);
    QTest::mouseClick(&save, Qt::LeftButton, {}, QPoint(100, 10));
    // Hovering always gives ClearHighlights 5. Only an enabled item adds the tooltip call and the
    // Click; Save stays open, so no HideMe comes before the Click.
    if (GetParam().saveEnabled) {
        EXPECT_EQ(host.calls,
            QStringList({ QStringLiteral("ClearHighlights 5"), QStringLiteral("ShowToolTipAt 11 2") }));
        EXPECT_EQ(events, QStringList({ QStringLiteral("Click 1 0 11") }));
    } else {
        EXPECT_EQ(host.calls, QStringList({ QStringLiteral("ClearHighlights 5") }));
        EXPECT_TRUE(events.isEmpty());
    }
}

// Builds a 201-entry table with only the listed commands enabled.
std::vector<bool> Available(std::initializer_list<int> commands)
{
    std::vector<bool> table(201, false);
    for (int command : commands)
        table[size_t(command)] = true;
    return table;
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuBoxEnabled,
    ::testing::Values(EnabledCase { "empty_table_enables_all", {}, true },
        EnabledCase { "table_of_one_enables_all", { false }, true },
        EnabledCase { "available_command", Available({ 10, 11 }), true },
        EnabledCase { "unavailable_command", Available({ 10, 18 }), false },
        EnabledCase { "command_beyond_the_table", std::vector<bool>(5, true), false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBoxTest, CheckItemsShowTheTestSelection)
{
    host.selection[3] = true;
    // Icon −1 makes a check item whose icon follows the host's test selection. Slot 1 starts out
    // different from slot 0, and after selection[4] is set, Check_Selection_Value makes slot 1
    // re-read it, so the two icons match.
    box.Setup_Menu(Item(0, 123, "Disk write", -1));
    box.Setup_Menu(Item(1, 124, "Disk read", -1));
    box.Align_MenuItems();
    auto icon = [this](int slot) {
        const QPoint middle = box.Item(slot).mapTo(&box, QPoint(13, 12));
        return Pixel(middle.x(), middle.y());
    };
    EXPECT_EQ(icon(1), testing_support::IconColour(68, true));
    EXPECT_NE(icon(0), icon(1));
    host.selection[4] = true;
    box.Check_Selection_Value(1, 124);
    EXPECT_EQ(icon(1), icon(0));
}

TEST_F(MenuBoxTest, PlainItemHidesTheMenuBeforeItsClick)
{
    ThreeItems();
    MoveOver(box.Item(0));
    QTest::mouseClick(&box.Item(0), Qt::LeftButton, {}, QPoint(100, 10));
    // A plain item sends HideMe before its Click of type 0.
    EXPECT_EQ(events, QStringList({ QStringLiteral("HideMe"), QStringLiteral("Click 0 0 10") }));
}

TEST_F(MenuBoxTest, SubmenuItemStaysHeldOpenAndReleasesTheOthers)
{
    ThreeItems();
    box.Setup_Menu(Item(3, 24, "Theme", 11, 0, true));
    box.Align_MenuItems();
    MoveOver(box.Item(2), 10); // entered on the icon column
    // A parent item sends Click of type 1 with no HideMe and stays held open, even though the
    // pointer came in over the icon column.
    QTest::mouseClick(&box.Item(2), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(events, QStringList({ QStringLiteral("Click 2 1 18") }));
    EXPECT_TRUE(box.Item(2).HeldOpen());
    // Another submenu item takes over the held-open state.
    MoveOver(box.Item(3), 100);
    // Space on a second parent item moves the held-open state to that item and releases slot 2.
    QTest::keyClick(&box.Item(3), Qt::Key_Space);
    EXPECT_TRUE(box.Item(3).HeldOpen());
    EXPECT_FALSE(box.Item(2).HeldOpen());
    EXPECT_EQ(events.last(), QStringLiteral("Click 3 0 24"));
}

TEST_F(MenuBoxTest, KillStayOpenIgnoresTheValueOfTheLastCall)
{
    ThreeItems();
    MoveOver(box.Item(2));
    QTest::mouseClick(&box.Item(2), Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(box.Item(2).HeldOpen());
    // Kill_StayOpenNow only acts when its value differs from the last one it was given. The click
    // already passed 2, so this call does nothing and the call with 0 releases the item. A new box
    // starts as if its last value were 0, so its first call with 0 does nothing.
    box.Kill_StayOpenNow(2); // the click passed 2 already
    box.Kill_StayOpenNow(0);
    EXPECT_FALSE(box.Item(2).HeldOpen());

    controls::MenuBox fresh(world.Context(), &host, &window);
    fresh.ResetControl(0);
    fresh.Setup_Menu(Item(0, 18, "Recent files", 5, 0, true));
    fresh.Align_MenuItems();
    fresh.show();
    MoveOver(fresh.Item(0));
    QTest::keyClick(&fresh.Item(0), Qt::Key_Return);
    ASSERT_TRUE(fresh.Item(0).HeldOpen());
    fresh.Kill_StayOpenNow(0); // the first call of a new box with 0: nothing
    EXPECT_TRUE(fresh.Item(0).HeldOpen());
}

TEST_F(MenuBoxTest, HideFocusReleasesEverythingAndLeavesNoItemHighlighted)
{
    const auto& t = world.theme;
    ThreeItems();
    MoveOver(box.Item(2));
    QTest::mouseClick(&box.Item(2), Qt::LeftButton, {}, QPoint(100, 10));
    // HideFocus gives the focus to the frame and releases every held item. A pixel near the right
    // end of each row then shows theme_light, so no row is left highlighted.
    box.HideFocus();
    EXPECT_TRUE(box.MenuBoxFrame.hasFocus());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(box.Item(i).HeldOpen());
        const QPoint caption = box.Item(i).mapTo(&box, QPoint(box.Item(i).width() - 3, 11));
        EXPECT_EQ(Pixel(caption.x(), caption.y()), ThemeColour(t.theme_light));
    }
}

enum class Target { Frame, Item0, Item1 };

struct KeyCase {
    const char* name;
    Target target;
    Qt::Key key;
    // Index of the item that must hold the focus after the key, or −1 if none.
    int focusedItem; // -1: none of the items
    QStringList events;
};

class MenuBoxKeys : public MenuBoxTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(MenuBoxKeys, MoveChooseOrClose)
{
    ThreeItems();
    const KeyCase& c = GetParam();
    QWidget* target = c.target == Target::Frame ? &box.MenuBoxFrame
        : c.target == Target::Item0             ? static_cast<QWidget*>(&box.Item(0))
                                                : &box.Item(1);
    target->setFocus();
    // Events are cleared after the focus moves, so only what the key itself sends is compared.
    events.clear();
    QTest::keyClick(target, c.key);
    EXPECT_EQ(events, c.events);
    int focused = -1;
    for (int i = 0; i < controls::MenuBox::ItemCount; ++i)
        if (box.Item(i).hasFocus())
            focused = i;
    EXPECT_EQ(focused, c.focusedItem);
}

// From the frame, Up and Left go to the last used item (2), Down and Right go to the first, and
// other keys do nothing. Escape sends HideMe, and an item keeps the focus after its Escape. Up
// from item 0 wraps round to item 2, not to slot 9. Return on a plain item hides the menu and then
// clicks; Space on the stay-open item clicks without hiding.
INSTANTIATE_TEST_SUITE_P(Controls, MenuBoxKeys,
    ::testing::Values(KeyCase { "frame_escape", Target::Frame, Qt::Key_Escape, -1, { "HideMe" } },
        KeyCase { "frame_up_to_the_last_item", Target::Frame, Qt::Key_Up, 2, {} },
        KeyCase { "frame_left_to_the_last_item", Target::Frame, Qt::Key_Left, 2, {} },
        KeyCase { "frame_down_to_the_first_item", Target::Frame, Qt::Key_Down, 0, {} },
        KeyCase { "frame_right_to_the_first_item", Target::Frame, Qt::Key_Right, 0, {} },
        KeyCase { "frame_other_key", Target::Frame, Qt::Key_A, -1, {} },
        KeyCase { "item_escape", Target::Item0, Qt::Key_Escape, 0, { "HideMe" } },
        KeyCase { "item_enter", Target::Item0, Qt::Key_Return, 0, { "HideMe", "Click 0 0 10" } },
        KeyCase { "stay_open_item_space", Target::Item1, Qt::Key_Space, 1, { "Click 1 0 11" } },
        KeyCase { "item_down_to_the_next", Target::Item0, Qt::Key_Down, 1, {} },
        KeyCase { "item_up_round_to_the_last", Target::Item0, Qt::Key_Up, 2, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBoxTest, FocusArrivingAtTheBoxGoesToTheFirstItem)
{
    ThreeItems();
    // The box passes the focus it receives on to item 0.
    box.setFocus();
    EXPECT_TRUE(box.Item(0).hasFocus());
}

TEST_F(MenuBoxTest, FrameTakingTheFocusReleasesHeldItems)
{
    ThreeItems();
    MoveOver(box.Item(2));
    QTest::keyClick(&box.Item(2), Qt::Key_Return);
    ASSERT_TRUE(box.Item(2).HeldOpen());
    // The frame taking the focus releases an item held open by Return.
    box.MenuBoxFrame.setFocus();
    EXPECT_FALSE(box.Item(2).HeldOpen());
}

TEST_F(MenuBoxTest, LooksInPixels)
{
    const auto& t = world.theme;
    ThreeItems(Available({ 10, 18 }));
    // The texture shows as the border; the frame's dark back shows in the group gap.
    const QColor border = Pixel(1, 10);
    EXPECT_TRUE(border == QColor(56, 88, 152) || border == QColor(72, 112, 184))
        << border.name().toStdString();
    EXPECT_EQ(Pixel(20, 1 + 44), ThemeColour(t.theme_dark));
    // Resting items: icon column in theme_shade, the rest in theme_light.
    EXPECT_EQ(Pixel(4 + 2, 1 + 11), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(box.width() - 4, 1 + 11), ThemeColour(t.theme_light));
    // A highlighted entry and a highlighted disabled entry.
    MoveOver(box.Item(0));
    EXPECT_EQ(Pixel(box.width() - 4, 1 + 11), ThemeColour(t.theme_high));
    EXPECT_EQ(Pixel(4 + 2, 1 + 11), ThemeColour(t.theme_high));
    // Hovering the disabled item turns item 0 back to theme_light. Item 1's row, 22 px further
    // down, is filled with theme_color, and its caption is drawn in theme_dark.
    MoveOver(box.Item(1));
    EXPECT_EQ(Pixel(box.width() - 4, 1 + 11), ThemeColour(t.theme_light));
    EXPECT_EQ(Pixel(box.width() - 4, 1 + 22 + 11), ThemeColour(t.theme_color));
    EXPECT_EQ(box.Item(1).MuLCaption.ForeColor(), ThemeColour(t.theme_dark));
    // The submenu arrow of item 2.
    const QPoint arrow = box.Item(2).mapTo(&box, QPoint(box.Item(2).width() - 5 - 9 + 4, 6 + 4));
    EXPECT_EQ(Pixel(arrow.x(), arrow.y()), QColor(40, 48, 72));
}

TEST_F(MenuBoxTest, WithoutTheTextureTheBoxColourIsTheBorder)
{
    host.folder = QStringLiteral("/nonexistent/");
    box.ResetControl(0);
    ThreeItems();
    // With no texture file in the folder, the border shows theme_high instead.
    EXPECT_EQ(Pixel(1, 10), ThemeColour(world.theme.theme_high));
}

// A theme change reaches the box through the registry: it takes the new theme's
// colours and stays the menu it was.
TEST_F(MenuBoxTest, ThemeChangeResetsTheBoxAsItsOwnMenu)
{
    // ResetAll reaches the box through the registry. It stays menu 1, but its items are emptied
    // and its tag goes back to −2. Once the items are set up again they use the new theme's light
    // and pitch colours, and a missing folder falls back to theme_high as above.
    ThreeItems();
    world.theme = testing_support::OtherTheme();
    world.theme.theme_high = testing_support::Bgr(200, 40, 40);
    world.themedControls.ResetAll();
    EXPECT_EQ(box.MenuNumber(), 1);
    EXPECT_EQ(box.Tag(), QStringLiteral("-2"));
    EXPECT_FALSE(box.Item(0).InUse());
    ThreeItems();
    EXPECT_EQ(Pixel(box.width() - 4, 1 + 11), ThemeColour(world.theme.theme_light));
    EXPECT_EQ(box.Item(0).MuLCaption.ForeColor(), ThemeColour(world.theme.theme_pitch));
    host.folder = QStringLiteral("/nonexistent/");
    world.themedControls.ResetAll();
    ThreeItems();
    EXPECT_EQ(Pixel(1, 10), ThemeColour(world.theme.theme_high));
}

TEST_F(MenuBoxTest, WorksWithoutAWindow)
{
    // With a null host the box still works: moving over an item gives it the focus.
    controls::MenuBox lone(world.Context(), nullptr, &window);
    lone.ResetControl(0);
    lone.Setup_Menu(Item(0, 120, "Memory", -1));
    lone.Align_MenuItems();
    lone.show();
    testing_support::MouseMove(lone.Item(0), QPoint(50, 10));
    EXPECT_TRUE(lone.Item(0).hasFocus());
}

} // namespace
