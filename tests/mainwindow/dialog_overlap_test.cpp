// Dialogs that meet on screen in the offscreen window: the tip of the day opens
// beneath a dialog that asks something, the window's focus at hand-over goes to the
// dialog on top, and the wait panel steps aside while a question waits.
#include "mainwindow/about_info.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/message_boxes.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mainwindow;
using testing_support::ManagerWorld;

namespace {

class Overlaps : public ::testing::Test {
protected:
    Overlaps() { QApplication::setActiveWindow(&m); }

    int StackIndex(QWidget* widget) const { return int(m.children().indexOf(widget)); }
    controls::ControllerBox& Frame(int n) { return *m.ControllerBox[size_t(n)]; }
    bool Covers(int above, int below)
    {
        return StackIndex(&Frame(above)) > StackIndex(&Frame(below))
            && Frame(above).geometry().intersects(Frame(below).geometry());
    }

    ManagerWorld world;
    Manager& m = world.M();
};

TEST_F(Overlaps, TheTipOpensBeneathTheUnknownProcessorDialogAndAMessage)
{
    m.Frames().ShowFrame(UnknownCpuFrame);
    m.Frames().ShowFrame(TipFrame);
    EXPECT_TRUE(Frame(TipFrame).isVisible());
    EXPECT_TRUE(Covers(UnknownCpuFrame, TipFrame));
    EXPECT_TRUE(m.WriteBox[25]->isAncestorOf(QApplication::focusWidget()) || m.WriteBox[25]->hasFocus());

    // A results message of the start-up ("cut short", "newer version") too.
    m.Messages().ShowMessage(QStringLiteral("The file was cut short."), QStringLiteral("Cut Short"), 0);
    m.Frames().ShowFrame(TipFrame);
    EXPECT_TRUE(Covers(MessageFrame, TipFrame));
    EXPECT_TRUE(Covers(MessageFrame, UnknownCpuFrame));
    m.FocusAtHandOver();
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton[39]);

    // Asked for by the user, the tip comes to the front as any dialog does.
    m.Frames().HideFrame(MessageFrame);
    m.Frames().HideFrame(UnknownCpuFrame);
    m.Frames().ShowFrame(19);
    m.Frames().ShowFrame(TipFrame);
    EXPECT_TRUE(Covers(TipFrame, 19));
    m.FocusAtHandOver();
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton[0]);
}

TEST_F(Overlaps, WithNoDialogTheFocusGoesToTheFirstMenu)
{
    m.FocusAtHandOver();
    EXPECT_EQ(QApplication::focusWidget(), m.MenuButton[0]);
}

TEST_F(Overlaps, TheWaitPanelStepsAsideWhileAQuestionWaits)
{
    m.Frames().ShowFrame(WebProgressFrame);
    bool panelWhileAsked = true;
    bool questionShown = false;
    QTimer::singleShot(0, [&] {
        panelWhileAsked = Frame(WebProgressFrame).isVisible();
        questionShown = Frame(MessageFrame).isVisible();
        m.PressButton(52);
    });
    EXPECT_TRUE(m.Messages().AskYesNo(QStringLiteral("Get the new version?"), QStringLiteral("Update Available"), 2));
    EXPECT_TRUE(questionShown);
    EXPECT_FALSE(panelWhileAsked);
    // The check goes on after the answer: the panel is back.
    EXPECT_TRUE(Frame(WebProgressFrame).isVisible());
    EXPECT_FALSE(Frame(MessageFrame).isVisible());
}

} // namespace
