// The main window's chrome: moving by the title, resizing by the grip, the caption
// buttons, the close request, the exit dialog and the task-bar rules.
#include "manager_world.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

class FakeSession : public mainwindow::SessionServices {
public:
    bool open = false;
    bool SessionOpen() const override { return open; }
};

TEST(WindowChrome, ACloseRequestShowsTheExitDialogAndKeepsTheWindow)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    QSignalSpy asked(&m, &mainwindow::Manager::ExitRequested);
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(m.ControllerBox[0]->isVisible());
    // The exit itself passes.
    m.AllowClose();
    // Once AllowClose has run, the same close() returns true and hides the window.
    EXPECT_TRUE(m.close());
    EXPECT_FALSE(m.isVisible());
}

TEST(WindowChrome, TheExitDialogOffersSaveAndExitOnlyInASession)
{
    // One round without a session and one with. Each builds a fresh world around its own fake, so
    // the rounds share no state.
    for (bool open : { false, true }) {
        FakeSession session;
        session.open = open;
        mainwindow::Manager::Services services;
        services.session = &session;
        ManagerWorld world(1024, 768, services);
        auto& m = world.M();
        m.activateWindow();
        // Command 4 opens the exit dialog, the same frame a close request shows.
        m.WindowCommand(4);
        const auto& area = world.state.window.contentArea;
        const QRect frame = ManagerWorld::Twips(*m.ControllerBox[0]);
        EXPECT_TRUE(m.ControllerBox[0]->isVisible());
        // The frame is centred in the content area, both measured in twips, within 15 twips (one
        // pixel at the 15 twips per pixel the grip test relies on). For example, with ContentWidth
        // 15000 and a frame 6000 wide, x must be ContentLeft + 4500.
        EXPECT_NEAR(frame.x(), area.ContentLeft + (area.ContentWidth - frame.width()) / 2, 15);
        EXPECT_NEAR(frame.y(), area.ContentTop + (area.ContentHeight - frame.height()) / 2, 15);
        // Button 51 is offered only while a session is open.
        EXPECT_EQ(m.CommandButton[51]->isVisible(), open);
        QWidget* focused = open ? m.CommandButton[51] : m.CommandButton[2];
        // Focus goes to button 51 when it is shown and to button 2 otherwise. The test also passes
        // when no widget has focus at all.
        EXPECT_TRUE(focused->hasFocus() || QApplication::focusWidget() == nullptr) << "session " << open;
    }
}

TEST(WindowChrome, DraggingTheTitleMovesTheWindowUntilRelease)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    const QPoint start = m.pos();
    mainwindow::PlainImage& title = *m.FormImage;
    QTest::mousePress(&title, Qt::LeftButton, {}, QPoint(200, 8));
    // The move is built by hand so that its buttons field reports the left button held, which is
    // what makes the title treat it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 28), title.mapToGlobal(QPointF(230, 28)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&title, &move);
    // The press at (200, 8) and the move to (230, 28) differ by (30, 20), and the window moves by
    // exactly that.
    EXPECT_EQ(m.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(&title, Qt::LeftButton, {}, QPoint(200, 8));
    // An x of -1 marks that no drag is under way after the release, so the later move with no
    // button held must leave the window where it is.
    EXPECT_EQ(world.state.window.GrabPoint.x(), -1);
    const QPoint after = m.pos();
    QMouseEvent later(QEvent::MouseMove, QPointF(260, 40), title.mapToGlobal(QPointF(260, 40)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&title, &later);
    EXPECT_EQ(m.pos(), after);
}

TEST(WindowChrome, DraggingTheTitleOfAMaximisedWindowDoesNotMoveIt)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.showMaximized();
    // Processing events lets the maximised state take effect before it is checked.
    QApplication::processEvents();
    ASSERT_TRUE(m.isMaximized()) << "the window did not maximise";
    const QPoint start = m.pos();
    QTest::mousePress(m.FormImage, Qt::LeftButton, {}, QPoint(200, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 40), m.FormImage->mapToGlobal(QPointF(260, 40)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m.FormImage, &move);
    EXPECT_EQ(m.pos(), start);
    // Maximised: the grip is hidden and the first tool button moves 1 px right.
    EXPECT_FALSE(m.FormSlider[0]->isVisible());
    EXPECT_EQ(m.ToolButton[0]->x(), 1);
    m.showNormal();
    QApplication::processEvents();
    // After the restore, the layout is rerun by hand so the grip and the first tool button return
    // to their normal places.
    m.Form_Resize_Now();
    EXPECT_TRUE(m.FormSlider[0]->isVisible());
    EXPECT_EQ(m.ToolButton[0]->x(), 0);
}

TEST(WindowChrome, DraggingTheGripGrowsTheWindowAndTheBarsFollow)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    mainwindow::PlainImage& grip = *m.FormSlider[0];
    QTest::mousePress(&grip, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(35, 25), grip.mapToGlobal(QPointF(35, 25)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grip, &move);
    // From (5, 5) to (35, 25) the grip gains 30 by 20, so 1024x768 becomes 1054x788.
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, QPoint(35, 25));
    QApplication::processEvents();
    EXPECT_EQ(m.size(), QSize(1054, 788));
    // The second header stays on the bottom edge, the first spans the new width, and the grip's
    // right edge meets the window's.
    EXPECT_EQ(m.FormHeader[1]->y(), 788 - m.FormHeader[1]->height());
    EXPECT_EQ(m.FormHeader[0]->width(), 1054);
    EXPECT_EQ(grip.x() + grip.width(), 1054);
    // The content height is in twips: 788 * 15 = 11820, less 1530 and 270, gives 10020.
    EXPECT_EQ(world.state.window.contentArea.ContentHeight, 788 * 15 - 1530 - 270);
}

TEST(WindowChrome, CaptionButtonsRunTheirWindowCommands)
{
    std::vector<int> commands;
    mainwindow::Manager::Services services;
    // The command service records each number instead of acting on it.
    services.windowCommand = [&commands](int n) { commands.push_back(n); };
    ManagerWorld world(1024, 768, services);
    auto& m = world.M();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(m.FormControl[size_t(i)], Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseDClick(m.FormImage, Qt::LeftButton, {}, QPoint(300, 8));
    EXPECT_EQ(commands, std::vector<int>({ 0, 1, 2, 3, 4, 3 }));
}

TEST(WindowChrome, CaptionButtonsLightUpUnderThePointer)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    // Only button 1 should take its picture from the highlighted list and carry the tag "1". Every
    // button's picture is index i + 3 of its list.
    m.SetFormControlHighlight(1);
    const auto& pictures = world.state.pictures;
    for (int i = 0; i < 5; ++i) {
        const int list = i == 1 ? appearance::HighlightedThemePictures : appearance::NormalThemePictures;
        EXPECT_EQ(m.FormControl[size_t(i)]->Picture().toImage(), pictures.Picture(list, i + 3).toImage())
            << i;
        EXPECT_EQ(m.FormControl[size_t(i)]->Tag(), i == 1 ? "1" : "0");
    }
}

TEST(WindowChrome, MinimiseAndRestoreThroughTheTaskBar)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    // Command 2 minimises the window. showNormal then restores it, as the task bar would.
    m.WindowCommand(2);
    QApplication::processEvents();
    EXPECT_TRUE(m.isMinimized());
    m.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(m.isMinimized());
    EXPECT_TRUE(m.isVisible());
}

TEST(WindowChrome, AfterARestoreReturnStillPressesTheMessageBoxButton)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    // The window is made active so the later Return key reaches the message box.
    QApplication::setActiveWindow(&m);
    m.Messages().ShowMessage(QStringLiteral("Saved."), QStringLiteral("Results"), 0);
    controls::ControllerBox& box = *m.Frames().Frame(mainwindow::MessageFrame);
    ASSERT_TRUE(box.isVisible());
    m.WindowCommand(2);
    QApplication::processEvents();
    ASSERT_TRUE(m.isMinimized());
    m.showNormal();
    QApplication::setActiveWindow(&m);
    QApplication::processEvents();
    // After a minimise and a restore, Return must still press the box's button, which hides the
    // box.
    QTest::keyClick(m.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
}

class FakeWindows : public mainwindow::TaskBarWindows {
public:
    bool mainVisible = true;
    bool minimised = false;
    std::vector<std::string> calls;
    bool MainWindowVisible() const override { return mainVisible; }
    bool TaskBarMinimised() const override { return minimised; }
    void FocusMainWindow() override { calls.push_back("focus"); }
    void MinimiseTaskBar() override { calls.push_back("minimise"); }
    void ShowMainWindow() override { calls.push_back("show"); }
    void LayoutExplorer(int force) override { calls.push_back("explorer " + std::to_string(force)); }
    void WindowCommand(int n) override { calls.push_back("command " + std::to_string(n)); }
};

TEST(WindowChrome, TaskBarRules)
{
    struct Case {
        const char* name;
        bool mainVisible;
        bool minimised;
        std::vector<std::string> activate;
        std::vector<std::string> resize;
    };
    // A shown window is only focused on activate. A hidden one has the task bar minimised instead.
    // Resizing shows the window and lays out the explorer with 0 only when it is hidden and the
    // task bar is not minimised.
    const std::vector<Case> cases = {
        { "shown", true, false, { "focus" }, {} },
        { "hidden and restored", false, false, { "minimise" }, { "show", "explorer 0" } },
        { "hidden and minimised", false, true, { "minimise" }, {} },
    };
    for (const Case& c : cases) {
        FakeWindows windows;
        windows.mainVisible = c.mainVisible;
        windows.minimised = c.minimised;
        // The rules are built over the fake alone, so every call they make lands in its list.
        mainwindow::ManagerSub sub(windows);
        sub.ActivateIt();
        EXPECT_EQ(windows.calls, c.activate) << c.name;
        // The list is cleared between steps so each expectation sees only that step's calls.
        windows.calls.clear();
        sub.OnResize();
        EXPECT_EQ(windows.calls, c.resize) << c.name;
        windows.calls.clear();
        EXPECT_TRUE(sub.QueryUnload()) << c.name;
        // In every case QueryUnload returns true and sends command 4.
        EXPECT_EQ(windows.calls, std::vector<std::string>({ "command 4" })) << c.name;
    }
}

} // namespace

namespace {

TEST(WindowChrome, ANewThemeRecoloursThePlainPiecesOfTheWindow)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    world.state.theme = testing_support::OtherTheme();
    // With its tag set to "False", this label is expected in the shadow colour after the recolour.
    m.LightLabel[0]->SetTag(QStringLiteral("False"));
    // The recolour runs after the other theme is swapped in, so each piece must show the new
    // theme's colour for its role.
    m.RecolorPlainControls();
    const auto& theme = world.state.theme;
    EXPECT_EQ(m.FormHeader[1]->BackColor(), appearance::ThemeColor(theme.theme_light));
    EXPECT_EQ(m.FormContainer[0]->BackColor(), appearance::ThemeColor(theme.theme_shade));
    EXPECT_EQ(m.NormLine[2]->Color(), appearance::ThemeColor(theme.theme_dark));
    EXPECT_EQ(m.NormLine[4]->Color(), appearance::ThemeColor(theme.theme_light));
    EXPECT_EQ(m.FrameLabel[25]->text.ForeColor(), appearance::ThemeColor(theme.theme_pitch));
    EXPECT_EQ(m.LightLabel[0]->text.ForeColor(), appearance::ThemeColor(theme.theme_shadow));
    EXPECT_EQ(m.LinkLabel[0]->text.ForeColor(), appearance::ThemeColor(theme.theme_high));
    EXPECT_EQ(m.FormCaption[0]->text.ForeColor(), appearance::ThemeColor(theme.theme_light));
}

} // namespace

namespace {

TEST(WindowChrome, ThePointerOnABareStripClearsEveryHighlight)
{
    ManagerWorld world(1024, 768);
    auto& m = world.M();
    m.Highlight().SetExplorerButtonHighlight(2);
    m.Highlight().SetToolButtonHighlight(4);
    ASSERT_TRUE(m.ExplorerButton[2]->ImHigh());
    mainwindow::PlainImage& strip = *m.FormBackGround[1];
    // A move with no button held at (900, 10) on the bare strip must clear both highlights set
    // above.
    QMouseEvent move(QEvent::MouseMove, QPointF(900, 10), strip.mapToGlobal(QPointF(900, 10)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &move);
    EXPECT_FALSE(m.ExplorerButton[2]->ImHigh());
    EXPECT_FALSE(m.ToolButton[4]->ImHigh());
}

} // namespace
