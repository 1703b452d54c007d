// Where the main window's control events go: a table of control family and
// event against the command, dialog button or option that runs, the buttons the
// window answers itself, hover highlights, score-list sorting, dialog-list
// double-clicks, frame drags and scrolling into view on focus.
#include "mainwindow/command_recorder.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/menus.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using mainwindow::Manager;
using mainwindow::testing::CommandRecorder;
using testing_support::ManagerWorld;

namespace {

// The recorder is declared before the world, so it exists when Services() hands its address to the
// manager the world builds.
struct RoutingWorld {
    CommandRecorder commands;
    ManagerWorld world { 1024, 768, Services() };

    Manager::Services Services()
    {
        Manager::Services services;
        services.commands = &commands;
        return services;
    }
    Manager& M() { return world.M(); }
};

// name becomes the test's suffix; expected lists the recorded calls in order, empty when nothing
// may reach the commands.
struct RouteCase {
    const char* name;
    std::function<void(Manager&)> event;
    QStringList expected;
};

class EventRouting : public ::testing::TestWithParam<RouteCase> { };

TEST_P(EventRouting, ReachesTheCommandSink)
{
    // A fresh world for each case, so the recorded calls come from that case's event alone.
    RoutingWorld w;
    GetParam().event(w.M());
    EXPECT_EQ(w.commands.calls, GetParam().expected);
}

// The second number in RunCommand marks the family: 0 for the tool bar, 2 for the other tool bar,
// 1 for the explorer. A menu box passes its own three values through, and command button 37 runs
// with -1 and 36, one below its index.
INSTANTIATE_TEST_SUITE_P(Families, EventRouting,
    ::testing::Values(RouteCase { "ToolButtonClick", [](Manager& m) { emit m.ToolButton[3]->Click(17); },
                          { "RunCommand 3 0 17" } },
        RouteCase {
            "OtherToolClick", [](Manager& m) { emit m.OtherTool[2]->Click(50); }, { "RunCommand 2 2 50" } },
        RouteCase { "ExplorerButtonClick", [](Manager& m) { emit m.ExplorerButton[4]->Click(54); },
            { "RunCommand 4 1 54" } },
        RouteCase {
            "MenuBoxClick", [](Manager& m) { emit m.MenuBox[0]->Click(3, 7, 99); }, { "RunCommand 3 7 99" } },
        // Menu titles open their menus in the window; nothing runs until an item is chosen.
        RouteCase { "MenuButtonClick", [](Manager& m) { emit m.MenuButton[2]->Click(); }, {} },
        RouteCase { "MenuButtonKey", [](Manager& m) { emit m.MenuButton[1]->KeyPress(70); }, {} },
        // A dialog button that runs a command.
        RouteCase { "CommandButtonClick", [](Manager& m) { emit m.CommandButton[37]->Click(); },
            { "RunCommand -1 0 36" } },
        // Options and text fields are the window's own.
        RouteCase { "OptionBoxClick", [](Manager& m) { emit m.OptionBox[5]->Click(); }, {} },
        RouteCase { "WriteBoxAction", [](Manager& m) { m.WriteBoxAction(18); }, {} },
        // The buttons the window answers itself never reach the commands.
        RouteCase { "PromptAnswers",
            [](Manager& m) {
                // Buttons 22, 23, 39 and 52 are answers to the window's prompts and messages.
                for (int n : { 22, 23, 39, 52 })
                    emit m.CommandButton[size_t(n)]->Click();
            },
            {} },
        RouteCase { "TipButtons",
            [](Manager& m) {
                // Buttons 0 and 1 close the tip and show the next one.
                emit m.CommandButton[0]->Click();
                emit m.CommandButton[1]->Click();
            },
            {} },
        RouteCase { "ExitButtonsWithoutAProgram",
            [](Manager& m) {
                // Buttons 2 and 51 are the exit buttons; with no program to leave, nothing is
                // recorded.
                emit m.CommandButton[2]->Click();
                emit m.CommandButton[51]->Click();
            },
            {} }),
    [](const auto& info) { return std::string(info.param.name); });

// The buttons that only close their frame, with the frame they close.
struct HideCase {
    // A command button and the frame that clicking it hides.
    int button;
    int frame;
};

TEST(EventRoutingButtons, CloseAndCancelButtonsHideTheirFrame)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Button numbers do not follow frame numbers, for example button 30 hides frame 18, so each
    // pair is listed.
    const HideCase cases[]
        = { { 0, 1 }, { 3, 0 }, { 4, 2 }, { 9, 3 }, { 13, 4 }, { 16, 5 }, { 18, 6 }, { 21, 7 }, { 30, 18 },
              { 34, 10 }, { 36, 11 }, { 38, 12 }, { 48, 17 }, { 50, 19 }, { 54, 20 }, { 64, 23 } };
    // Each frame is shown and asserted open first, so the hiding can only come from the click.
    // Across all sixteen pairs no command is recorded.
    for (const HideCase& c : cases) {
        m.Frames().ShowFrame(c.frame);
        ASSERT_FALSE(m.ControllerBox[size_t(c.frame)]->isHidden()) << c.frame;
        emit m.CommandButton[size_t(c.button)]->Click();
        EXPECT_TRUE(m.ControllerBox[size_t(c.frame)]->isHidden()) << "button " << c.button;
    }
    EXPECT_TRUE(w.commands.calls.isEmpty());
}

TEST(EventRoutingButtons, NextTipShowsTheFollowingTipAndWraps)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Two tips starting at the first: Next shows "second", then wraps past the last back to
    // "first".
    m.State().texts.tipTexts = { QStringLiteral("first"), QStringLiteral("second") };
    m.State().texts.tipIndex = 0;
    emit m.CommandButton[1]->Click();
    EXPECT_EQ(m.FrameLabel[1]->Caption(), QStringLiteral("second"));
    emit m.CommandButton[1]->Click();
    EXPECT_EQ(m.FrameLabel[1]->Caption(), QStringLiteral("first"));
}

TEST(EventRoutingButtons, AMessageIsDismissedByItsOkButton)
{
    RoutingWorld w;
    Manager& m = w.M();
    // A message opens frame 13 with its text on label 25; button 39, one of the prompt answers,
    // closes it.
    m.Messages().ShowMessage(QStringLiteral("Saved."), QStringLiteral("Brontal"), 0);
    ASSERT_FALSE(m.ControllerBox[13]->isHidden());
    EXPECT_EQ(m.FrameLabel[25]->Caption(), QStringLiteral("Saved."));
    emit m.CommandButton[39]->Click();
    EXPECT_TRUE(m.ControllerBox[13]->isHidden());
}

TEST(EventRoutingButtons, EscapeClosesTheTopFrameByItsCloseOrCancelButton)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Tip, task list, settings, exit question, run and user details; each alone,
    // the key sent to whatever control has the focus.
    for (int frame : { 1, 10, 14, 0, 9, 6 }) {
        m.Frames().ShowFrame(frame);
        ASSERT_FALSE(m.ControllerBox[size_t(frame)]->isHidden());
        QTest::keyClick(m.CommandButton[size_t(mainwindow::FrameCancelButton(frame))], Qt::Key_Escape);
        EXPECT_TRUE(m.ControllerBox[size_t(frame)]->isHidden()) << "frame " << frame;
    }
    // Two frames open: only the one on top closes.
    m.Frames().ShowFrame(6);
    m.Frames().ShowFrame(1);
    QTest::keyClick(&m, Qt::Key_Escape);
    EXPECT_TRUE(m.ControllerBox[1]->isHidden());
    EXPECT_FALSE(m.ControllerBox[6]->isHidden());
    // While a menu is open, Escape is the menu's: the frame under it stays.
    m.ShowMenu(mainwindow::WindowMenu, mainwindow::TopMenuPlacement);
    ASSERT_TRUE(m.MenuBox[0]->isVisible());
    QTest::keyClick(&m, Qt::Key_Escape);
    EXPECT_FALSE(m.ControllerBox[6]->isHidden());
}

TEST(EventRoutingButtons, AFrameOrMenuOpeningHidesTheTooltip)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Each pass shows the tooltip, opens a frame or a menu, then closes popups and hides frame 1,
    // so both passes start alike.
    for (const auto& open : std::vector<std::function<void()>> {
             [&m] { m.Frames().ShowFrame(1); },
             [&m] { m.ShowMenu(mainwindow::WindowMenu, mainwindow::TopMenuPlacement); } }) {
        m.ToolTipBox->show();
        open();
        EXPECT_FALSE(m.ToolTipBox->isVisible());
        m.ClosePopups();
        m.Frames().HideFrame(1);
    }
}

TEST(EventRoutingButtons, EnterInThePromptFieldIsItsOk)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Key 13 is Enter: in prompt field 10 it acts as OK and tags the prompt "1". Another key
    // there, or Enter in field 5, records nothing.
    emit m.WriteBox[10]->KeyPressed(13, 0);
    EXPECT_EQ(m.Messages().PromptTag(), QStringLiteral("1"));
    // Keys in the text fields are the window's own.
    emit m.WriteBox[10]->KeyPressed(65, 0);
    emit m.WriteBox[5]->KeyPressed(13, 0);
    EXPECT_TRUE(w.commands.calls.isEmpty());
}

TEST(EventRoutingHover, ToolButtonsLightUpOneAtATime)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Moving over a tool button lights it and clears the one lit before.
    emit m.ToolButton[2]->MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(m.ToolButton[2]->ImHigh());
    emit m.ToolButton[4]->MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(m.ToolButton[2]->ImHigh());
    EXPECT_TRUE(m.ToolButton[4]->ImHigh());
    // The other tool bar takes the highlight over; a bare panel clears it.
    emit m.OtherTool[1]->MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(m.ToolButton[4]->ImHigh());
    EXPECT_TRUE(m.OtherTool[1]->ImHigh());
    emit m.StatusLabel[0]->MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(m.OtherTool[1]->ImHigh());
}

TEST(EventRoutingHover, PointerMarkerNamesTheControlUnderThePointer)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Results sections 3 and 4 are built before the pointer moves over their graph and list.
    m.BuildResultSection(3);
    m.BuildResultSection(4);
    // The marker is the family digit followed by the index: 1 for a graph, 2 for a score list, 3
    // for an explorer frame. An explorer header gives "exf" and the index instead.
    emit m.GraphBox[3]->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(m.PointerMarker, QStringLiteral("13"));
    emit m.ComplexList[4]->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(m.PointerMarker, QStringLiteral("24"));
    emit m.ExplorerFrame[2]->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(m.PointerMarker, QStringLiteral("32"));
    emit m.ExplorerFrame[2]->HeaderMove(0, 0, 1, 1);
    EXPECT_EQ(m.PointerMarker, QStringLiteral("exf2"));
}

TEST(EventRoutingLists, HeaderClickSortsOnlyATestWithResults)
{
    RoutingWorld w;
    Manager& m = w.M();
    auto& scores = m.State().tables.scoreTable;
    // Tests 2 and 4 get the same column 1 values: 12, 30 and 7.
    const char* column1[] = { "12", "30", "7" };
    for (int row = 0; row < 3; ++row) {
        scores.Cell(2, 1, row) = QString::fromLatin1(column1[row]);
        scores.Cell(4, 1, row) = QString::fromLatin1(column1[row]);
    }
    // Test 2 has no result (field 0 of row 0 is empty; its list stands from an
    // earlier result): left alone.
    m.BuildResultSection(2);
    m.BuildResultSection(4);
    // Test 2's rows carry no user in field 0, so the header click leaves its first row at "12".
    emit m.ComplexList[2]->HeaderClick(1);
    EXPECT_EQ(scores.Cell(2, 1, 0), QStringLiteral("12"));
    // Test 4 has results: sorted on the column, highest first.
    for (int row = 0; row < 3; ++row)
        scores.Cell(4, 0, row) = QStringLiteral("user%1").arg(row);
    emit m.ComplexList[4]->HeaderClick(1);
    // Sorted as numbers, highest first: 30, 12, 7. Sorted as text, "7" would lead.
    EXPECT_EQ(scores.Cell(4, 1, 0), QStringLiteral("30"));
    EXPECT_EQ(scores.Cell(4, 1, 1), QStringLiteral("12"));
    EXPECT_EQ(scores.Cell(4, 1, 2), QStringLiteral("7"));
}

struct ChatLineCase {
    const char* line;
    const char* expected;
};

TEST(EventRoutingLists, DoubleClickingAUserAddsTheNameToTheChatLine)
{
    // An empty or blank line becomes the name plus a space. Text gets a space and then the name,
    // without a trailing space, and an existing trailing space is not doubled.
    const ChatLineCase cases[]
        = { { "", "Ada " }, { "   ", "Ada " }, { "hello", "hello Ada" }, { "hello ", "hello Ada" } };
    RoutingWorld w;
    Manager& m = w.M();
    // The user list's entry 1 holds "Ada", and double-clicking row 1 adds that name.
    m.State().tables.userList.Reset(2, 2);
    m.State().tables.userList.Cell(0, 1) = QStringLiteral("Ada");
    for (const ChatLineCase& c : cases) {
        m.WriteBox[5]->SetText(QString::fromLatin1(c.line));
        emit m.FrameList[1]->DoubleClick(1);
        EXPECT_EQ(m.WriteBox[5]->Text(), QString::fromLatin1(c.expected)) << '"' << c.line << '"';
    }
}

TEST(EventRoutingFrames, DraggingAFrameMovesItByThePointerAndRaisesIt)
{
    RoutingWorld w;
    Manager& m = w.M();
    m.Frames().ShowFrame(5);
    m.Frames().ShowFrame(6);
    controls::ControllerBox& frame = *m.ControllerBox[5];
    const QRect before = frame.geometry();
    // The coordinates are twips at 15 per pixel here: moving 150 right and 60 up gives 10 px and 4
    // px.
    emit frame.MouseDown(1, 0, 300, 150);
    emit frame.MouseMove(1, 0, 450, 90); // 10 px right, 4 px up
    EXPECT_EQ(frame.geometry().topLeft(), before.topLeft() + QPoint(10, -4));
    // Raised above the other frame, below the title and status bars.
    const QObjectList& order = m.children();
    EXPECT_GT(order.indexOf(&frame), order.indexOf(m.ControllerBox[6]));
    EXPECT_LT(order.indexOf(&frame), order.indexOf(m.FormHeader[0]));
    // After the button is released, pointer moves no longer move the frame.
    emit frame.MouseUp(1, 0, 450, 90);
    const QRect after = frame.geometry();
    emit frame.MouseMove(1, 0, 900, 900);
    EXPECT_EQ(frame.geometry(), after);
}

TEST(EventRoutingFrames, SimpleBoxShowsAndHidesItself)
{
    RoutingWorld w;
    Manager& m = w.M();
    emit m.SimpleBox[3]->MakeVisible(true);
    EXPECT_FALSE(m.SimpleBox[3]->isHidden());
    emit m.SimpleBox[3]->MakeVisible(false);
    EXPECT_TRUE(m.SimpleBox[3]->isHidden());
}

TEST(EventRoutingFrames, AClosingSubmenuHandsTheFocusBackToTheMainMenu)
{
    RoutingWorld w;
    Manager& m = w.M();
    m.MenuBox[0]->show();
    m.MenuBox[1]->show();
    // Hiding the submenu leaves the main menu open; hiding the main menu closes it.
    emit m.MenuBox[1]->HideMe();
    EXPECT_TRUE(m.MenuBox[1]->isHidden());
    EXPECT_FALSE(m.MenuBox[0]->isHidden());
    emit m.MenuBox[0]->HideMe();
    EXPECT_TRUE(m.MenuBox[0]->isHidden());
}

TEST(EventRoutingFrames, TheFoundServersLinkShowsItsHintBelowAShorterList)
{
    RoutingWorld w;
    Manager& m = w.M();
    m.Frames().ShowFrame(4);
    // The link shortens the server list to 2670 twips, shows image 11 and label 55 under it, and
    // hides itself.
    emit m.LinkLabel[0]->Click();
    EXPECT_EQ(ManagerWorld::Twips(*m.FrameList[0]).height(), 2670);
    EXPECT_FALSE(m.FrameImage[11]->isHidden());
    EXPECT_FALSE(m.FrameLabel[55]->isHidden());
    EXPECT_TRUE(m.LinkLabel[0]->isHidden());
}

TEST(EventRoutingFocus, TabbingToAScoreListScrollsItIntoViewButAClickDoesNot)
{
    RoutingWorld w;
    Manager& m = w.M();
    // Six tests with results on an 800 by 400 window give page 1 more than fits, so it needs a
    // scroll bar. processEvents lets the layout settle first.
    w.world.GiveResults({ 0, 1, 2, 3, 4, 5 });
    w.world.Resize(800, 400);
    m.ShowPage(1);
    QApplication::processEvents();
    controls::VScrollButton& bar = *m.VScrollButton[1];
    ASSERT_FALSE(bar.isHidden()) << "the page needs its scroll bar";
    const int32_t top = ManagerWorld::Twips(*m.ComplexList[4]).y();
    // px8 is eight pixels in twips; the expected scroll brings the list's top to about five px8
    // below the page top.
    const int32_t px8 = m.State().core.pixelTwips.px8;
    QSignalSpy scrolled(&bar, &controls::VScrollButton::SliderDrag);

    // Clicked over: the marker names the list, no scroll.
    emit m.ComplexList[4]->MouseMove(0, 0, 1, 1);
    m.ScoreListFocus(4);
    EXPECT_EQ(scrolled.count(), 0);
    EXPECT_EQ(m.PointerMarker, QStringLiteral("24"));

    // Tabbed to: the page scrolls to the list, the marker is emptied.
    m.PointerMarker = QStringLiteral("13");
    m.ScoreListFocus(4);
    ASSERT_GE(scrolled.count(), 1);
    EXPECT_NEAR(scrolled.last().at(0).toInt(), top - 5 * px8, bar.Step() + px8);
    EXPECT_TRUE(m.PointerMarker.isEmpty());
}

} // namespace
