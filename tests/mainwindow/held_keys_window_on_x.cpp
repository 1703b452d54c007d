// The main window's dialogs with a key held down on a real X server (a private
// Xvfb with openbox, keys through the server's test extension, the server's own
// key repeat, a busy process on the test's one core): Return held on Next Tip
// shows the next tip only; Escape held over two dialogs closes the top one only;
// Return held on a message closes it, and its repeats open no menu on the title
// that gets the focus back.
#include "mainwindow/about_info.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/message_boxes.h"
#include "platform/forms/application.h"
#include "support/x_desktop.h"

#include <QTemporaryDir>
#include <QTest>
#include <X11/keysym.h>
#include <gtest/gtest.h>

using mainwindow::Manager;

namespace {

testsupport::XDesktop* desktop = nullptr;
// What the desktop lacks; nullptr when it is ready.
const char* desktopLacks = "a start";

// Presses that reach the window while the key is held: many repeats of the server's.
constexpr int HeldPresses = 150;

class HeldKeysOnTheWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(desktopLacks, nullptr) << "the X desktop lacks " << desktopLacks;
        world = std::make_unique<testing_support::ManagerWorld>(620, 440);
        Manager& m = world->M();
        for (controls::ControllerBox* frame : m.ControllerBox)
            frame->hide();
        m.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }

    Manager& M() { return world->M(); }
    bool Shown(int frame) { return M().ControllerBox[size_t(frame)]->isVisible(); }
    void Hold(unsigned long keysym, int key)
    {
        const testsupport::XDesktop::Hold hold = desktop->HoldKey(keysym, key, HeldPresses);
        ASSERT_TRUE(hold.ended) << "the keys did not all reach the window";
        ASSERT_GE(hold.presses, HeldPresses);
    }

    std::unique_ptr<testing_support::ManagerWorld> world;
};

TEST_F(HeldKeysOnTheWindow, ReturnHeldOnNextTipShowsOneMoreTip)
{
    appearance::TextTables& texts = M().State().texts;
    texts.tipTexts.clear();
    for (int n = 1; n <= 100; ++n)
        texts.tipTexts.append(QStringLiteral("Tip %1").arg(n));
    texts.tipIndex = 0;
    M().Frames().ShowFrame(mainwindow::TipFrame);
    M().CommandButton[1]->setFocus(); // Next Tip
    ASSERT_TRUE(QTest::qWaitFor([&] { return M().CommandButton[1]->hasFocus(); }));
    Hold(XK_Return, Qt::Key_Return);
    EXPECT_EQ(texts.tipIndex, 1);
    EXPECT_TRUE(Shown(mainwindow::TipFrame));
}

TEST_F(HeldKeysOnTheWindow, EscapeHeldOverTwoDialogsClosesTheTopOne)
{
    M().Frames().ShowFrame(mainwindow::TipFrame);
    M().Frames().ShowFrame(mainwindow::UnknownCpuFrame);
    ASSERT_TRUE(Shown(mainwindow::UnknownCpuFrame));
    Hold(XK_Escape, Qt::Key_Escape);
    EXPECT_FALSE(Shown(mainwindow::UnknownCpuFrame));
    EXPECT_TRUE(Shown(mainwindow::TipFrame));
}

TEST_F(HeldKeysOnTheWindow, ReturnHeldOnAMessageOpensNoMenuBehindIt)
{
    M().FocusControl(1, 2); // a menu title had the focus
    ASSERT_TRUE(QTest::qWaitFor([&] { return M().MenuButton[2]->hasFocus(); }));
    M().Messages().ShowMessage(QStringLiteral("Connection refused"), QStringLiteral("Error 10000"), 0);
    controls::CommandButton& ok = *M().CommandButton[mainwindow::MessageOkButton];
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.hasFocus(); }));
    Hold(XK_Return, Qt::Key_Return);
    EXPECT_FALSE(Shown(mainwindow::MessageFrame));
    EXPECT_FALSE(M().MenuBox[0]->isVisible()) << "a menu opened behind the message";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    testsupport::XDesktop x;
    desktop = &x;
    desktopLacks = x.PrepareForHeldKeys();
    int result = 0;
    {
        platform::forms::Application app(argc, argv);
        platform::forms::Application::setQuitOnLastWindowClosed(false);
        result = RUN_ALL_TESTS();
    }
    return result;
}
