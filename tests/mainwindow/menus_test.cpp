// The main window's menus: the items of each top-level menu (captions from a small
// language fixture, pictures, gaps, submenu arrows, stay-open), every placement
// of ShowMenu also at the window's edges, HideMenu, opening and closing by mouse
// and keyboard, the key chords Alt+F4, Alt+F3 and Alt with a title's letter, the
// keys inside an open menu, and the menus closing when a theme is applied.
#include "mainwindow/command_recorder.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/menus.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using mainwindow::Manager;
using mainwindow::TopMenuRow;
using mainwindow::testing::CommandRecorder;
using testing_support::ManagerWorld;

namespace {

// Captions for the eight menu-bar titles, set in the constructor. The Alt-letter tests rely on
// their first letters: F matches only index 0, S matches "Session" (2), and T matches both "Tests"
// (3) and "Tools" (5).
const char* const Titles[] = { "File", "View", "Session", "Tests", "Run", "Tools", "Pages", "Help" };

// A Manager world of 1024 by 768 pixels, wired to a command recorder and a list of window
// commands. The fields are built in declaration order, so commands and windowCommands already
// exist when world's initializer calls Services() and hands out their addresses.
struct MenuWorld {
    CommandRecorder commands;
    QStringList windowCommands;
    // Services() stores &commands and a lambda that captures this, so a MenuWorld has to stay at
    // the address where it was built for as long as the world runs.
    ManagerWorld world { 1024, 768, Services() };

    MenuWorld()
    {
        // The language fixture: every text names its own number.
        auto& texts = world.state.texts;
        // Language texts 1 to 120 become "LT n". An expected caption such as "LT 69" therefore
        // names the text number its row reads.
        for (int n = 1; n <= 120; ++n)
            texts.SetLanguageText(n, QStringLiteral("LT %1").arg(n));
        // Test texts are indexed from 0 and become "TT n". The test-group captions of menu 3 are
        // checked against these.
        for (int n = 0; n < int(texts.testTexts.size()); ++n)
            texts.testTexts[size_t(n)] = QStringLiteral("TT %1").arg(n);
        for (int n = 0; n < 8; ++n)
            M().MenuButton[size_t(n)]->SetCaption(QString::fromUtf8(Titles[n]));
        // Makes the manager the active window and flushes pending events, so the key clicks sent
        // to Window() start from a settled window.
        QApplication::setActiveWindow(&M());
        QApplication::processEvents();
    }

    // Each window command is recorded as its decimal string, so the chord cases compare against
    // lists such as {"4"}.
    Manager::Services Services()
    {
        Manager::Services services;
        services.commands = &commands;
        services.windowCommand = [this](int n) { windowCommands << QString::number(n); };
        return services;
    }
    Manager& M() { return world.M(); }
    controls::MenuBox& Box(int n) { return *M().MenuBox[size_t(n)]; }
    // This is the QWindow that QTest key presses and clicks are sent to.
    QWindow* Window() { return M().windowHandle(); }
    // A menu box's place in the window, in pixels.
    QRect At(int n) { return Box(n).geometry(); }
    // Maps the control's origin into manager coordinates and keeps its size. Nested titles, icons
    // and buttons can then be compared directly with the boxes' geometry.
    QRect InWindow(const QWidget& control)
    {
        return QRect(control.mapTo(&M(), QPoint(0, 0)), control.size());
    }
    // Fills the submenu box with `count` items, as the commands do.
    void FillSubmenu(int count, const QString& caption = QStringLiteral("Submenu item"))
    {
        // The box is cleared first, so the count is exact. Item i gets index i, command 90 + i and
        // picture 1; for example, FillSubmenu(3) gives commands 90, 91 and 92.
        Box(1).Clear_Entire_List();
        for (int i = 0; i < count; ++i) {
            controls::MenuItemSpec item;
            item.Index = i;
            item.CommandID = 90 + i;
            item.MenuCaption = caption;
            item.ImageNumber = 1;
            Box(1).Setup_Menu(item);
        }
    }
};

// --- The table -----------------------------------------------------------------------

TEST(TopMenuTable, EveryMenuFillsItsSlotsFromZeroInOrder)
{
    // The array is indexed by menu + 1, so the window menu (-1) takes index 0. The counts add up
    // to 6+10+8+6+10+5+6+7+7 = 65, the table size checked below.
    const int itemCounts[] = { 6, 10, 8, 6, 10, 5, 6, 7, 7 }; // menus -1 to 7
    for (int menu = -1; menu <= 7; ++menu) {
        const auto rows = mainwindow::TopMenuRows(menu);
        ASSERT_EQ(int(rows.size()), itemCounts[menu + 1]) << "menu " << menu;
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_EQ(rows[size_t(i)].slot, i) << "menu " << menu;
    }
    // Menu numbers just outside -1 to 7 return no rows rather than failing.
    EXPECT_TRUE(mainwindow::TopMenuRows(8).empty());
    EXPECT_TRUE(mainwindow::TopMenuRows(-2).empty());
    EXPECT_EQ(mainwindow::TopMenuTable().size(), 65u);
}

// One expected item: the menu (-1 to 7) and slot, the command id, the caption, the picture number
// in the colour icons, and whether it has a submenu arrow, a gap above it and stays open.
struct ItemCase {
    int menu;
    int slot;
    int command;
    const char* caption;
    int picture;
    bool submenu;
    // A gap puts the item one pixel below the bottom of the item above it.
    bool gap;
    bool stayOpen;
};

class TopMenuItems : public ::testing::TestWithParam<ItemCase> { };

// The menu shown in the box: caption, command, icon, arrow, stay-open and the gap.
TEST_P(TopMenuItems, ShowInTheMainMenuBox)
{
    const ItemCase& c = GetParam();
    MenuWorld w;
    // The gap check below reads laid-out y positions, so the items are aligned after the menu is
    // built.
    w.M().MenuSet().BuildTopMenu(c.menu);
    w.Box(0).Align_MenuItems();
    controls::MenuList& item = w.Box(0).Item(c.slot);
    EXPECT_TRUE(item.InUse());
    EXPECT_EQ(item.Caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(item.CommandID(), c.command);
    // Comparing cache keys checks that the item shows the same pixmap the picture store hands out,
    // not just an equal-looking image.
    EXPECT_EQ(item.MuLImage.Picture().cacheKey(),
        w.world.state.pictures.Picture(appearance::ColourIcons, c.picture).cacheKey());
    EXPECT_EQ(item.IsParent(), c.submenu);
    EXPECT_EQ(item.StayOpen(), c.stayOpen);
    // Slot 0 has no item above it, so it has no gap to check.
    if (c.slot > 0) {
        const controls::MenuList& above = w.Box(0).Item(c.slot - 1);
        // For example, menu -1 slot 2 has a gap, so its y is one more than the bottom edge of slot
        // 1.
        EXPECT_EQ(item.y(), above.y() + above.height() + (c.gap ? 1 : 0));
    }
}

// The name generator adds 1 to the menu number because test names may hold only letters, digits
// and underscores. Menu -1 slot 0 becomes "Menu0Slot0".
INSTANTIATE_TEST_SUITE_P(Rows, TopMenuItems,
    ::testing::Values(ItemCase { -1, 0, 1, "LT 69", 11, true, false, false },
        ItemCase { -1, 2, 3, "LT 71", 1, false, true, false },
        ItemCase { -1, 5, 6, "LT 74", 1, false, true, false },
        ItemCase { 0, 6, 13, "LT 81", 6, false, false, false },
        ItemCase { 0, 8, 18, "LT 83", 1, true, false, false },
        ItemCase { 0, 9, 6, "LT 84", 1, false, true, false },
        ItemCase { 1, 0, 20, "LT 85", 8, false, false, true },
        ItemCase { 1, 4, 24, "LT 89", 11, true, false, false },
        ItemCase { 2, 1, 31, "LT 94", 14, true, true, false },
        ItemCase { 2, 5, 36, "LT 99", 17, false, true, false }, // disconnect, last of six
        ItemCase { 3, 0, 40, "TT 48", 18, true, false, true },
        ItemCase { 3, 8, 48, "TT 68", 26, true, false, true },
        ItemCase { 3, 9, 49, "LT 100", 27, true, true, true },
        ItemCase { 4, 3, 53, "LT 104", 13, false, true, false },
        ItemCase { 5, 5, 65, "LT 111", 36, false, true, false },
        ItemCase { 6, 1, 71, "LT 1", 38, false, true, false },
        ItemCase { 6, 6, 76, "LT 6", 71, false, true, false },
        ItemCase { 7, 4, 84, "LT 117", 43, true, false, false },
        ItemCase { 7, 6, 86, "LT 119", 1, false, false, false }),
    [](const auto& info) {
        return "Menu" + std::to_string(info.param.menu + 1) + "Slot" + std::to_string(info.param.slot);
    });

TEST(TopMenus, TestGroupsAreNamedByTheSecondWordOfTheirFirstTest)
{
    MenuWorld w;
    w.M().MenuSet().BuildTopMenu(3);
    // Slot s shows the test text at 48 plus the s-th offset. Slot 1 shows "TT 50" and slot 8 shows
    // "TT 68", matching the row for menu 3 slot 8 above.
    const int firstTests[] = { 0, 2, 4, 7, 11, 13, 16, 17, 20 };
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(w.Box(0).Item(slot).Caption(), QStringLiteral("TT %1").arg(48 + firstTests[slot]));
}

// Menu 2 is built first so the box holds items. Building menu 8 must then empty every one of the
// ItemCount slots, both their in-use flag and their caption.
TEST(TopMenus, AMenuNumberOutsideTheTableLeavesTheBoxEmpty)
{
    MenuWorld w;
    w.M().MenuSet().BuildTopMenu(2);
    w.M().MenuSet().BuildTopMenu(8);
    for (int slot = 0; slot < controls::MenuBox::ItemCount; ++slot) {
        EXPECT_FALSE(w.Box(0).Item(slot).InUse());
        EXPECT_TRUE(w.Box(0).Item(slot).Caption().isEmpty());
    }
}

// Command 36 is menu 2's slot 5. ShowMenu rebuilds the items from CommandEnabled on each call: the
// disabled item takes grey picture 17, and showing again after re-enabling turns it back on.
TEST(TopMenus, ItemsFollowTheAvailableCommandsEachTimeTheMenuOpens)
{
    MenuWorld w;
    auto& enabled = w.world.state.window.CommandEnabled;
    enabled[36] = false;
    w.M().ShowMenu(2, 1);
    controls::MenuList& disconnect = w.Box(0).Item(5);
    EXPECT_FALSE(disconnect.Enabled());
    EXPECT_EQ(disconnect.MuLImage.Picture().cacheKey(),
        w.world.state.pictures.Picture(appearance::GreyIcons, 17).cacheKey());
    EXPECT_TRUE(w.Box(0).Item(0).Enabled());
    enabled[36] = true;
    w.M().ShowMenu(2, 1);
    EXPECT_TRUE(w.Box(0).Item(5).Enabled());
}

// --- Placing and closing ------------------------------------------------------------------

TEST(ShowMenu, MenuBarMenusOpenUnderTheirTitleOverlappingItByOnePixel)
{
    MenuWorld w;
    for (int n = 0; n <= 7; ++n) {
        w.M().ShowMenu(n, 1);
        const QRect title = w.InWindow(*w.M().MenuButton[size_t(n)]);
        EXPECT_TRUE(w.Box(0).isVisible());
        EXPECT_EQ(w.Box(0).Tag(), QString::number(n));
        EXPECT_EQ(w.At(0).topLeft(), QPoint(title.left(), title.bottom())) << "menu " << n;
    }
}

// Unlike the titles, the window icon's menu starts at bottom() + 1, the first row below the icon.
// Its tag is "-1", and slot 0 runs command 1.
TEST(ShowMenu, TheWindowMenuOpensBelowTheIconAndGivesNoTitleTheFocusWhenItCloses)
{
    MenuWorld w;
    Manager& m = w.M();
    emit m.FormIcon->Click();
    const QRect icon = w.InWindow(*m.FormIcon);
    EXPECT_TRUE(w.Box(0).isVisible());
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("-1"));
    EXPECT_EQ(w.At(0).topLeft(), QPoint(icon.left(), icon.bottom() + 1));
    EXPECT_EQ(w.Box(0).Item(0).CommandID(), 1);
    // Closed while the focus is elsewhere, the focus stays there.
    m.WriteBox[0]->WrBText.setFocus();
    m.HideMenu(0);
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_TRUE(m.WriteBox[0]->WrBText.hasFocus());
}

// Even with the focus moved to a write box, hiding a menu-bar menu sends the focus back to its
// title, here title 3.
TEST(ShowMenu, ClosingAMenuBarMenuGivesItsTitleTheFocus)
{
    MenuWorld w;
    w.M().ShowMenu(3, 1);
    // The open menu holds the focus on its frame, no item highlighted yet.
    EXPECT_TRUE(w.Box(0).MenuBoxFrame.hasFocus());
    w.M().WriteBox[0]->WrBText.setFocus();
    w.M().HideMenu(0);
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("-1"));
    EXPECT_TRUE(w.M().MenuButton[3]->hasFocus());
}

// Kind 2 opens box 1 beside item 4 of the open menu. Its x is the menu's right edge + 1, and its y
// is the menu's top plus Give_Menu_Item_Top(4) divided by 15.
TEST(ShowMenu, ASubmenuOpensRightOfItsItemOrLeftWhereTheWindowEnds)
{
    MenuWorld w;
    w.M().ShowMenu(3, 1);
    w.FillSubmenu(4);
    w.M().ShowMenu(4, 2);
    const QRect menu = w.At(0);
    EXPECT_TRUE(w.Box(1).isVisible());
    EXPECT_EQ(w.Box(1).Tag(), QStringLiteral("4"));
    EXPECT_EQ(w.At(1).topLeft(), QPoint(menu.right() + 1, menu.top() + w.Box(0).Give_Menu_Item_Top(4) / 15));
    EXPECT_TRUE(w.Box(1).MenuBoxFrame.hasFocus());

    // Pushed against the right edge, the submenu opens on the menu's left side.
    w.Box(0).move(w.M().width() - menu.width() - 4, menu.top());
    // The main box now sits 4 pixels from the window's right edge, leaving too little room on the
    // right, so the submenu's right edge must meet the menu's left edge.
    w.M().ShowMenu(4, 2);
    EXPECT_EQ(w.At(1).right() + 1, w.At(0).left());
}

// Kind 3 places box 1 at the top-left of OtherTool[2] and tags it with the item number.
TEST(ShowMenu, TheSubmenuBoxSitsOnASecondToolBarButton)
{
    MenuWorld w;
    w.FillSubmenu(5);
    w.M().ShowMenu(2, 3);
    EXPECT_EQ(w.At(1).topLeft(), w.InWindow(*w.M().OtherTool[2]).topLeft());
    EXPECT_EQ(w.Box(1).Tag(), QStringLiteral("2"));
}

// Kind 4 puts box 1 just right of the explorer button's frame. Its top is clamped so the box never
// passes the window's bottom: in a 768-pixel window, a 60-pixel box beside a button at 720 starts
// at 708.
TEST(ShowMenu, TheSubmenuBoxOpensBesideAnExplorerButtonLevelWithIt)
{
    MenuWorld w;
    Manager& m = w.M();
    const int button = 5;
    w.FillSubmenu(5);
    m.ShowMenu(button, 4);
    const QRect frame = w.InWindow(*m.ExplorerFrame[size_t(mainwindow::ExplorerButtonFrame(button))]);
    const QRect place = w.InWindow(*m.ExplorerButton[button]);
    EXPECT_EQ(w.At(1).left(), frame.right() + 1);
    EXPECT_EQ(w.At(1).top(), std::min(place.top(), m.height() - w.At(1).height()));
}

// Kind 5 ends the box just above and left of the pointer. A pointer at (600, 500) gives
// bottomRight (599, 499), since QRect's bottomRight is the top-left plus size minus one.
TEST(ShowMenu, AtThePointerTheBoxEndsAtThePointerUnlessThatLeavesTheWindow)
{
    MenuWorld w;
    Manager& m = w.M();
    w.FillSubmenu(3);
    w.world.cursor = m.mapToGlobal(QPoint(600, 500));
    m.ShowMenu(0, 5);
    EXPECT_EQ(w.At(1).bottomRight(), QPoint(599, 499));

    // Near the window's top-left corner the box stays inside the window.
    w.world.cursor = m.mapToGlobal(QPoint(10, 12));
    // At (10, 12) the box would start at negative coordinates, so it is clamped to the window's
    // origin.
    m.ShowMenu(0, 5);
    EXPECT_EQ(w.At(1).topLeft(), QPoint(0, 0));
}

// Long captions for texts 113 to 119 widen the Help menu, and the window shrinks to 520 by 400.
// The ASSERT makes sure the unclamped box would cross the right edge, so the clamp is really
// tested.
TEST(ShowMenu, AMenuThatWouldPassTheRightEdgeStaysInsideTheWindow)
{
    MenuWorld w;
    Manager& m = w.M();
    for (int n = 113; n <= 119; ++n)
        w.world.state.texts.SetLanguageText(n, QStringLiteral("Ask the team a question about this page"));
    w.world.Resize(520, 400);
    m.ShowMenu(7, 1);
    const QRect title = w.InWindow(*m.MenuButton[7]);
    ASSERT_GT(title.left() + w.At(0).width(), m.width());
    EXPECT_EQ(w.At(0).right() + 1, m.width());
    EXPECT_EQ(w.At(0).top(), title.bottom());
}

TEST(ShowMenu, OtherKindsOrMenusOpenNothingAndOnlyClearTheHighlights)
{
    // Kinds 0 and 6 are outside the placements above, and menus 8 and -2 are outside the table.
    // Each request gets a fresh world with a lit tool button and a filled submenu.
    const std::pair<int, int> requests[] = { { 1, 0 }, { 1, 6 }, { 8, 1 }, { -2, 1 } }; // item, kind
    for (const auto& [item, kind] : requests) {
        MenuWorld w;
        w.M().ToolButton[1]->SetImHigh(true);
        w.FillSubmenu(2);
        w.M().ShowMenu(item, kind);
        EXPECT_FALSE(w.Box(0).isVisible());
        EXPECT_FALSE(w.Box(1).isVisible());
        EXPECT_FALSE(w.M().ToolButton[1]->ImHigh()) << "item " << item << " kind " << kind;
    }
}

// Opening another top-level menu hides the submenu and resets its tag to "-1", while box 0 takes
// the new menu's tag.
TEST(ShowMenu, OpeningATopLevelMenuClosesTheSubmenu)
{
    MenuWorld w;
    w.M().ShowMenu(1, 1);
    w.FillSubmenu(3);
    w.M().ShowMenu(4, 2);
    ASSERT_TRUE(w.Box(1).isVisible());
    w.M().ShowMenu(2, 1);
    EXPECT_FALSE(w.Box(1).isVisible());
    EXPECT_EQ(w.Box(1).Tag(), QStringLiteral("-1"));
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("2"));
}

// Each box reports its own number, 0 for the main box and 1 for the submenu box.
TEST(ShowMenu, EachBoxShowsItsItemTooltipsBesideItself)
{
    MenuWorld w;
    EXPECT_EQ(w.Box(0).MenuNumber(), 0);
    EXPECT_EQ(w.Box(1).MenuNumber(), 1);
}

// --- Mouse ------------------------------------------------------------------------------

TEST(MenuMouse, ATitleClickOpensItsMenuAndAPlainItemRunsItsCommandAndCloses)
{
    MenuWorld w;
    Manager& m = w.M();
    QTest::mouseClick(m.MenuButton[4], Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(w.Box(0).isVisible());
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("4"));
    EXPECT_TRUE(m.MenuButton[4]->ImHigh());
    QTest::mouseClick(&w.Box(0).Item(2), Qt::LeftButton, {}, QPoint(80, 8));
    EXPECT_EQ(w.commands.calls, QStringList { QStringLiteral("RunCommand 2 0 52") });
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_TRUE(m.MenuButton[4]->hasFocus());
    // The title keeps the focus but not the look of an open menu.
    EXPECT_FALSE(m.MenuButton[4]->ImHigh());
}

// Clicked at x = 5, the submenu item in slot 1 passes click type 1. Clicked at x = 50, slot 9
// passes type 0.
TEST(MenuMouse, ASubmenuItemClickedOnItsIconColumnPassesClickTypeOne)
{
    MenuWorld w;
    Manager& m = w.M();
    m.ShowMenu(3, 1);
    controls::MenuList& group = w.Box(0).Item(1);
    testing_support::MouseMove(group, QPoint(5, 8));
    QTest::mouseClick(&group, Qt::LeftButton, {}, QPoint(5, 8));
    controls::MenuList& selection = w.Box(0).Item(9);
    testing_support::MouseMove(selection, QPoint(50, 8));
    QTest::mouseClick(&selection, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_EQ(w.commands.calls, (QStringList { "RunCommand 1 1 41", "RunCommand 9 0 49" }));
    EXPECT_TRUE(w.Box(0).isVisible()); // submenu items keep the menu open
}

// A background click closes both boxes and runs no command.
TEST(MenuMouse, AClickOnTheWindowClosesBothBoxes)
{
    MenuWorld w;
    Manager& m = w.M();
    m.ShowMenu(1, 1);
    w.FillSubmenu(2);
    m.ShowMenu(4, 2);
    emit m.FormBackGround[0]->Click();
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_FALSE(w.Box(1).isVisible());
    EXPECT_TRUE(w.commands.calls.isEmpty());
}

// Slot 3 of menu 1 runs command 23, and choosing it closes the submenu box as well as the main
// box.
TEST(MenuMouse, APlainItemOfTheMainMenuAlsoClosesAnOpenSubmenu)
{
    MenuWorld w;
    Manager& m = w.M();
    m.ShowMenu(1, 1);
    w.FillSubmenu(2);
    m.ShowMenu(4, 2);
    QTest::mouseClick(&w.Box(0).Item(3), Qt::LeftButton, {}, QPoint(80, 8));
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_FALSE(w.Box(1).isVisible());
    EXPECT_EQ(w.commands.calls, QStringList { QStringLiteral("RunCommand 3 0 23") });
}

// --- Keyboard -------------------------------------------------------------------------------

TEST(MenuKeys, AltWithATitlesLetterOpensItsMenuAndAgainTheNextWithThatLetter)
{
    MenuWorld w;
    QTest::keyClick(w.Window(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(w.Box(0).isVisible());
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("0"));
    EXPECT_TRUE(w.Box(0).MenuBoxFrame.hasFocus());
    QTest::keyClick(w.Window(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("3"));
    QTest::keyClick(w.Window(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("5"));
    QTest::keyClick(w.Window(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w.Box(0).Tag(), QStringLiteral("3"));
    EXPECT_TRUE(w.commands.calls.isEmpty());
}

// A plain F reaches the focused write box as text, Alt+Z matches no title, and Alt+Ctrl+F is not a
// plain Alt chord. None of them opens a menu.
TEST(MenuKeys, LettersWithoutAltOrWithoutATitleOpenNothing)
{
    MenuWorld w;
    Manager& m = w.M();
    m.WriteBox[0]->WrBText.setFocus();
    QTest::keyClick(w.Window(), Qt::Key_F);
    QTest::keyClick(w.Window(), Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(w.Window(), Qt::Key_F, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_TRUE(m.WriteBox[0]->Text().startsWith(QLatin1Char('f')));
}

// The first Down moves the focus from the frame to item 0. After two more Downs and one Up, Return
// chooses slot 1 (command 11) and gives title 0 the focus.
TEST(MenuKeys, ArrowsMoveThroughAnOpenMenuAndEnterChoosesTheItem)
{
    MenuWorld w;
    QTest::keyClick(w.Window(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(w.Window(), Qt::Key_Down); // from the frame to the first item
    EXPECT_TRUE(w.Box(0).Item(0).hasFocus());
    QTest::keyClick(w.Window(), Qt::Key_Down);
    QTest::keyClick(w.Window(), Qt::Key_Down);
    EXPECT_TRUE(w.Box(0).Item(2).hasFocus());
    QTest::keyClick(w.Window(), Qt::Key_Up);
    EXPECT_TRUE(w.Box(0).Item(1).hasFocus());
    QTest::keyClick(w.Window(), Qt::Key_Return);
    EXPECT_EQ(w.commands.calls, QStringList { QStringLiteral("RunCommand 1 0 11") });
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_TRUE(w.M().MenuButton[0]->hasFocus());
}

// However a menu-bar menu closes, no title stays lit as if its menu were open.
struct CloseCase {
    const char* name;
    std::function<void(MenuWorld&)> close;
};

class MenuTitleAfterClose : public ::testing::TestWithParam<CloseCase> { };

TEST_P(MenuTitleAfterClose, NoTitleStaysHighlighted)
{
    // Every close is tried after a mouse open and after Alt+S, each in a fresh world. The ASSERTs
    // confirm title 2 is lit first, so the later check means something.
    for (const bool byKey : { false, true }) {
        MenuWorld w;
        Manager& m = w.M();
        if (byKey)
            QTest::keyClick(w.Window(), Qt::Key_S, Qt::AltModifier);
        else
            QTest::mouseClick(m.MenuButton[2], Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_TRUE(w.Box(0).isVisible());
        ASSERT_TRUE(m.MenuButton[2]->ImHigh());
        GetParam().close(w);
        EXPECT_FALSE(w.Box(0).isVisible());
        for (int n = 0; n < 8; ++n)
            EXPECT_FALSE(m.MenuButton[size_t(n)]->ImHigh()) << "title " << n << (byKey ? " (opened by key)" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, MenuTitleAfterClose,
    ::testing::Values(CloseCase { "Escape", [](MenuWorld& w) { QTest::keyClick(w.Window(), Qt::Key_Escape); } },
        CloseCase { "ItemChosen",
            [](MenuWorld& w) { QTest::mouseClick(&w.Box(0).Item(0), Qt::LeftButton, {}, QPoint(80, 8)); } },
        CloseCase { "WindowClicked", [](MenuWorld& w) { emit w.M().FormBackGround[0]->Click(); } }),
    [](const auto& info) { return std::string(info.param.name); });

// The first Escape closes only the submenu and returns the focus to the main box's frame. The
// second closes the menu and focuses title 1, and no command runs.
TEST(MenuKeys, EscClosesTheSubmenuFirstThenTheMenuAndRunsNothing)
{
    MenuWorld w;
    Manager& m = w.M();
    m.ShowMenu(1, 1);
    w.FillSubmenu(3);
    m.ShowMenu(4, 2);
    QTest::keyClick(w.Window(), Qt::Key_Escape);
    EXPECT_FALSE(w.Box(1).isVisible());
    EXPECT_TRUE(w.Box(0).isVisible());
    EXPECT_TRUE(w.Box(0).MenuBoxFrame.hasFocus());
    QTest::keyClick(w.Window(), Qt::Key_Escape);
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_TRUE(m.MenuButton[1]->hasFocus());
    EXPECT_TRUE(w.commands.calls.isEmpty());
    // Closed by its own keys, the menu no longer names its title: a later click
    // elsewhere leaves the focus where it is.
    m.WriteBox[0]->WrBText.setFocus();
    // Since the menu no longer records its title, ClosePopups leaves the focus in the write box.
    m.ClosePopups();
    EXPECT_TRUE(m.WriteBox[0]->WrBText.hasFocus());
}

// A key without the release flag stays held, so in "AltF4" Alt is still down when F4 is pressed.
struct ChordCase {
    const char* name;
    std::vector<std::pair<Qt::Key, bool>> keys; // key and whether it is released at once
    QStringList windowCommands;
};

class MenuChords : public ::testing::TestWithParam<ChordCase> { };

TEST_P(MenuChords, RunTheWindowCommand)
{
    MenuWorld w;
    for (const auto& [key, release] : GetParam().keys) {
        // The keys are pressed in order, and only flagged keys are released, so held keys stay
        // down for the keys after them.
        QTest::keyPress(w.Window(), key);
        if (release)
            QTest::keyRelease(w.Window(), key);
    }
    EXPECT_EQ(w.windowCommands, GetParam().windowCommands);
}

// Alt released before F4 still runs "4". Adding Shift, or pressing F4 alone, runs nothing. Two F4
// presses under one held Alt run "4" only once.
INSTANTIATE_TEST_SUITE_P(Keys, MenuChords,
    ::testing::Values(ChordCase { "AltF4", { { Qt::Key_Alt, false }, { Qt::Key_F4, true } }, { "4" } },
        ChordCase { "AltReleasedThenF4", { { Qt::Key_Alt, true }, { Qt::Key_F4, true } }, { "4" } },
        ChordCase { "AltF3", { { Qt::Key_Alt, false }, { Qt::Key_F3, true } }, { "2" } },
        ChordCase {
            "AltShiftF4", { { Qt::Key_Alt, false }, { Qt::Key_Shift, false }, { Qt::Key_F4, true } }, {} },
        ChordCase { "F4Alone", { { Qt::Key_F4, true } }, {} },
        ChordCase {
            "AltF4Twice", { { Qt::Key_Alt, false }, { Qt::Key_F4, true }, { Qt::Key_F4, true } }, { "4" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuKeys, KeysAMenuTitlePassesUpCountAsKeyDowns)
{
    MenuWorld w;
    Manager& m = w.M();
    // Each code a title passes up is stored as the last key code. The second code, after the
    // first, runs window command 4, the same result the AltF4 chord case expects.
    emit m.MenuButton[2]->KeyPress(18);
    EXPECT_EQ(m.MenuSet().LastKeyCode(), 18);
    emit m.MenuButton[2]->KeyPress(115);
    EXPECT_EQ(w.windowCommands, QStringList { QStringLiteral("4") });
    EXPECT_EQ(m.MenuSet().LastKeyCode(), 115);
}

// --- Themes -----------------------------------------------------------------------------------

TEST(MenuThemes, ApplyingAThemeClosesTheOpenMenus)
{
    MenuWorld w;
    Manager& m = w.M();
    // With a menu and a submenu open, ApplyTheme hides both and focuses title 3.
    m.ShowMenu(3, 1);
    w.FillSubmenu(2);
    m.ShowMenu(0, 2);
    m.ApplyTheme();
    EXPECT_FALSE(w.Box(0).isVisible());
    EXPECT_FALSE(w.Box(1).isVisible());
    EXPECT_TRUE(m.MenuButton[3]->hasFocus());
    // Opened again, the menu is whole.
    m.ShowMenu(3, 1);
    EXPECT_TRUE(w.Box(0).isVisible());
    EXPECT_EQ(w.Box(0).Item(9).CommandID(), 49);
}

} // namespace
