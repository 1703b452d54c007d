// Where the focus goes when a dialog closes, driven with the keys a user presses:
// to the dialog still on screen, or back to the control that had it before the
// dialog opened; never to the address field, where the next Return would run the
// command its list shows.
#include "command_world.h"

#include "mainwindow/about_info.h"
#include "mainwindow/command_recorder.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/text_fields.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using mainwindow::Manager;
using mainwindow::testing::CommandRecorder;
using commandtest::CommandWorld;
using testing_support::ManagerWorld;

namespace {

class DialogFocus : public ::testing::Test {
protected:
    DialogFocus()
    {
        QApplication::setActiveWindow(&m);
        for (int n = 25; n <= 29; ++n)
            world.state.texts.SetLanguageText(n, QStringLiteral("Entry %1").arg(n));
        // The empty page: the address field offers "New Results Document" first.
        m.ShowPage(mainwindow::EmptyPage);
        EXPECT_EQ(Address().ClickTag(), QStringLiteral("10"));
    }

    Manager::Services Services()
    {
        Manager::Services services;
        services.commands = &commands;
        return services;
    }
    controls::WriteBox& Address() { return *m.WriteBox[mainwindow::AddressField]; }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Press(Qt::Key key) { QTest::keyClick(Focus() ? Focus() : static_cast<QWidget*>(&m), key); }
    bool Shown(int frame) const { return m.ControllerBox[size_t(frame)]->isVisible(); }

    CommandRecorder commands;
    ManagerWorld world { 1024, 768, Services() };
    Manager& m = world.M();
};

// The start-up's two dialogs: the unknown-processor dialog over the tip of the day.
TEST_F(DialogFocus, ClosingTheProcessorDialogGivesTheFocusToTheTipBeneathIt)
{
    m.Frames().ShowFrame(mainwindow::UnknownCpuFrame);
    m.Frames().ShowFrame(mainwindow::TipFrame);
    ASSERT_EQ(Focus(), &m.WriteBox[25]->WrBText);

    Press(Qt::Key_Escape); // closes the processor dialog
    ASSERT_FALSE(Shown(mainwindow::UnknownCpuFrame));
    EXPECT_EQ(Focus(), m.CommandButton[0]); // the tip's Close
    Press(Qt::Key_Return); // closes the tip
    EXPECT_FALSE(Shown(mainwindow::TipFrame));
    EXPECT_NE(Focus(), &Address().WrBText);
    // Another Return runs nothing: no new document, no "Go to".
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_TRUE(commands.calls.isEmpty()) << commands.calls.join(", ").toStdString();
}

// A message confirmed with Return ("Test Cannot Run"): the focus goes back where it was.
TEST_F(DialogFocus, AMessageConfirmedWithReturnGivesTheFocusBack)
{
    m.FocusControl(1, 2); // a menu title had the focus
    ASSERT_EQ(Focus(), m.MenuButton[2]);
    m.Messages().ShowMessage(QStringLiteral("This test cannot run here."), QStringLiteral("Test Cannot Run"), 0);
    ASSERT_EQ(Focus(), m.CommandButton[mainwindow::MessageOkButton]);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Shown(mainwindow::MessageFrame));
    EXPECT_EQ(Focus(), m.MenuButton[2]);
    EXPECT_TRUE(commands.calls.isEmpty());
}

// A dialog opened from another: closing it hands the focus to the one still open,
// on the button that opened it.
TEST_F(DialogFocus, ADialogOpenedFromAnotherGivesTheFocusBackToIt)
{
    m.Frames().ShowFrame(2); // test options
    m.FocusControl(0, 26); // its add-link button
    Press(Qt::Key_Return);
    ASSERT_TRUE(Shown(11));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Shown(11));
    EXPECT_EQ(Focus(), m.CommandButton[26]);
}

// A question asked from a dialog: its frame is locked while the question waits,
// and takes the focus back once the answer unlocks it.
TEST_F(DialogFocus, AQuestionAnsweredGivesTheFocusBackToTheDialogThatAsked)
{
    m.Frames().ShowFrame(3); // hosting
    ASSERT_EQ(Focus(), &m.WriteBox[1]->WrBText);
    QTimer::singleShot(0, &m, [this] {
        ASSERT_TRUE(Shown(mainwindow::MessageFrame));
        Press(Qt::Key_Return);
    });
    EXPECT_TRUE(m.Messages().AskYesNo(QStringLiteral("Go on?"), QStringLiteral("Network Session"), 2));
    EXPECT_EQ(Focus(), &m.WriteBox[1]->WrBText);
}

// No dialog left and the control that had the focus gone: the window itself takes
// it, where Return runs nothing.
TEST_F(DialogFocus, WithNothingToGoBackToTheWindowItselfTakesTheFocus)
{
    m.FocusControl(4, 0);
    m.Frames().ShowFrame(19); // about
    ASSERT_EQ(Focus(), m.CommandButton[50]);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Shown(19));
    EXPECT_EQ(Focus(), &m);
    Press(Qt::Key_Return);
    EXPECT_TRUE(commands.calls.isEmpty());
}

// A run chosen from its menu with the keys: choosing the item leaves the focus on
// the menu's title, and the run locks the title away. Once the run's dialog is
// closed with Return, the next Return opens no menu and starts nothing.
TEST(RunDialogFocus, ReturnAfterClosingTheRunDialogOpensNoMenu)
{
    CommandWorld w;
    Manager& m = w.M();
    QApplication::setActiveWindow(&m);
    // The tests are run within a session.
    w.session.offline = true;
    m.UpdateCommandStates();
    w.engine->duringRun = [&m](int) {
        m.Frames().EnableMainWindow(false, mainwindow::RunFrame, 0);
        m.Frames().EnableMainWindow(true, -1, 0);
    };
    QWindow* keys = m.windowHandle();
    m.FocusControl(1, 4); // the Tests menu's title
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_TRUE(m.MenuBox[0]->isVisible());
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return); // its second item: all tests
    ASSERT_EQ(w.engine->runs.size(), 1);
    ASSERT_TRUE(m.ControllerBox[mainwindow::RunFrame]->isVisible());
    ASSERT_FALSE(m.MenuBox[0]->isVisible());

    // Closed with Return on its Close button.
    m.FocusControl(0, 25);
    QTest::keyClick(keys, Qt::Key_Return);
    ASSERT_FALSE(m.ControllerBox[mainwindow::RunFrame]->isVisible());
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_FALSE(m.MenuBox[0]->isVisible());
    EXPECT_EQ(w.engine->runs.size(), 1);
    EXPECT_TRUE(w.ShownFrames().isEmpty());
}

} // namespace
