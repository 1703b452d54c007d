// Dialog frames: centring on the page area (and on the whole window when the
// frame is wider), the order of showing, hiding and stacking, and the window lock
// with its kept frame, first index and nesting.
#include "dialog_world.h"

#include <gtest/gtest.h>

using testing_support::DialogWorld;

namespace {

class DialogFramesTest : public ::testing::Test {
protected:
    DialogWorld w;

    int StackIndex(QWidget* widget) const { return int(w.window.children().indexOf(widget)); }
    controls::ControllerBox& Frame(int n) { return *w.frames[size_t(n)]; }
};

struct CentreCase {
    const char* name;
    int frame;
    mainwindow::ContentArea area; // top, left, width, height in twips
    QPoint expected; // pixels
};

class CentreFrameTable : public DialogFramesTest, public ::testing::WithParamInterface<CentreCase> { };

TEST_P(CentreFrameTable, PlacesTheFrame)
{
    const CentreCase& c = GetParam();
    w.area = c.area;
    const QSize before = Frame(c.frame).size();
    w.dialogs->CentreFrame(c.frame);
    EXPECT_EQ(Frame(c.frame).pos(), c.expected);
    EXPECT_EQ(Frame(c.frame).size(), before);
}

// Window 801 px (12015 twips) wide; 15 twips a pixel.
const CentreCase centreCases[] = {
    // 5175 wide: left 8655 / 2 - 5175 / 2 + 3360 = 5100; top 7215 / 2 - 1815 / 2 + 1530 = 4230.
    { "NarrowerThanThePageArea", 0, { 1530, 3360, 8655, 7215 }, { 340, 282 } },
    // Exactly as wide as the page area: still centred on it.
    { "AsWideAsThePageArea", 13, { 1530, 3360, 6735, 7215 }, { 224, 282 } },
    // 7695 wide in a 6000-wide area: 12015 / 2 - 7695 / 2 = 2160, over the explorer bar.
    { "WiderThanThePageAreaCentresOnTheWindow", 23, { 1530, 3360, 6000, 7215 }, { 144, 110 } },
    // 6735 high in a 4515-high area: the top rises above the page area (28 px < 102 px).
    { "TallerThanThePageAreaRisesAboveIt", 2, { 1530, 3360, 8655, 4515 }, { 276, 28 } },
};

INSTANTIATE_TEST_SUITE_P(Centring, CentreFrameTable, ::testing::ValuesIn(centreCases),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST_F(DialogFramesTest, CentringEveryFrameLeavesNoneWhereItWas)
{
    for (controls::ControllerBox* frame : w.frames)
        frame->move(0, 0);
    w.dialogs->CentreFrame(-1);
    for (int n : { 0, 1, 9, 13, 19, 23 })
        EXPECT_NE(Frame(n).pos(), QPoint(0, 0)) << "frame " << n;
    EXPECT_EQ(Frame(0).pos(), QPoint(340, 282));
}

TEST_F(DialogFramesTest, ShowFrameCentresRaisesShowsThenClosesMenusAndPopups)
{
    Frame(5).move(3, 3);
    w.dialogs->ShowFrame(5);

    EXPECT_TRUE(Frame(5).isVisible());
    EXPECT_EQ(Frame(5).pos(), QPoint(320, 218)); // 4327.5 - 2887.5 + 3360; 3607.5 - 1867.5 + 1530
    for (int n : { 0, 4, 6, 13, 23 })
        EXPECT_GT(StackIndex(&Frame(5)), StackIndex(&Frame(n))) << "frame " << n;
    // The status bar, then the title bar, above the frame.
    EXPECT_GT(StackIndex(w.headers[1]), StackIndex(&Frame(5)));
    EXPECT_GT(StackIndex(w.headers[0]), StackIndex(w.headers[1]));
    EXPECT_EQ(w.host.calls, (std::vector<std::string> { "HideMenu 1", "HideMenu 0", "ClosePopups" }));
}

TEST_F(DialogFramesTest, ShowingAVisibleFrameCentresAndRaisesItAgain)
{
    w.dialogs->ShowFrame(5);
    w.dialogs->ShowFrame(6);
    Frame(5).move(10, 10); // the user dragged it
    w.dialogs->ShowFrame(5);
    EXPECT_EQ(Frame(5).pos(), QPoint(320, 218));
    EXPECT_GT(StackIndex(&Frame(5)), StackIndex(&Frame(6)));
    EXPECT_TRUE(Frame(6).isVisible());
}

TEST_F(DialogFramesTest, HideFrameClearsMenuHighlightsAndHides)
{
    w.dialogs->ShowFrame(3);
    w.host.calls.clear();
    w.dialogs->HideFrame(3);
    EXPECT_FALSE(Frame(3).isVisible());
    EXPECT_EQ(w.host.calls, (std::vector<std::string> { "SetMenuButtonHighlight -1" }));

    // Hidden already, or no such frame: nothing happens.
    w.dialogs->HideFrame(3);
    w.dialogs->HideFrame(24);
    w.dialogs->HideFrame(-2);
    w.dialogs->ShowFrame(99);
    EXPECT_FALSE(Frame(3).isVisible());
}

TEST_F(DialogFramesTest, RaisingAllFramesRestoresTheWholeStackingOrder)
{
    // Scramble: the title bar at the bottom, frames in reverse order.
    w.headers[0]->lower();
    for (controls::ControllerBox* frame : w.frames)
        frame->lower();
    w.dialogs->RaiseFrames(-1);

    std::vector<QWidget*> expected { w.holder, w.headers[4], w.headers[3], w.headers[2] };
    for (controls::ControllerBox* frame : w.frames)
        expected.push_back(frame);
    expected.push_back(w.headers[1]);
    expected.push_back(w.headers[0]);
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_GT(StackIndex(expected[i]), StackIndex(expected[i - 1])) << "position " << i;
}

TEST_F(DialogFramesTest, RaisingOneFrameKeepsTheBarsAboveIt)
{
    w.dialogs->RaiseFrames(-1);
    w.dialogs->RaiseFrames(4);
    EXPECT_GT(StackIndex(&Frame(4)), StackIndex(&Frame(23)));
    EXPECT_GT(StackIndex(w.headers[1]), StackIndex(&Frame(4)));
    EXPECT_GT(StackIndex(w.headers[0]), StackIndex(w.headers[1]));
}

// One call of the lock: enabled, keepFrame, firstIndex.
struct LockCall {
    bool enabled;
    int keepFrame;
    int firstIndex;
};

struct LockCase {
    const char* name;
    std::vector<LockCall> calls;
    int depth;
    std::vector<bool> headers; // FormHeader 0 to 4
    bool frame0, frame8, frame9, frame13, frame14;
    bool rest; // page panels, explorer bar and drop-down list
};

class WindowLockTable : public DialogFramesTest, public ::testing::WithParamInterface<LockCase> { };

TEST_P(WindowLockTable, LeavesExactlyTheKeptPartsUsable)
{
    const LockCase& c = GetParam();
    for (const LockCall& call : c.calls)
        w.dialogs->EnableMainWindow(call.enabled, call.keepFrame, call.firstIndex);
    EXPECT_EQ(w.dialogs->LockDepth(), c.depth);
    for (int i = 0; i < mainwindow::HeaderCount; ++i)
        EXPECT_EQ(w.headers[size_t(i)]->isEnabled(), c.headers[size_t(i)]) << "header " << i;
    EXPECT_EQ(Frame(0).Enabled(), c.frame0);
    EXPECT_EQ(Frame(8).Enabled(), c.frame8);
    EXPECT_EQ(Frame(9).Enabled(), c.frame9);
    EXPECT_EQ(Frame(13).Enabled(), c.frame13);
    EXPECT_EQ(Frame(14).Enabled(), c.frame14);
    for (controls::SimpleBox* panel : w.panels)
        EXPECT_EQ(panel->Enabled(), c.rest);
    EXPECT_EQ(w.holder->Enabled(), c.rest);
    EXPECT_EQ(w.list->isEnabled(), c.rest);
}

const std::vector<bool> allOn { true, true, true, true, true };
const std::vector<bool> allOff { false, false, false, false, false };
const std::vector<bool> titleOnly { true, false, false, false, false };

const LockCase lockCases[] = {
    { "RunLocksEverythingButItsFrameAndTheMessageBox", { { false, 9, 0 } }, 1, allOff, false, false, true,
        true, false, false },
    { "FirstIndexOneKeepsTitleBarAndExitQuestion", { { false, -1, 1 } }, 1, titleOnly, true, false, false,
        true, false, false },
    { "UnlockEnablesEverything", { { false, 15, 1 }, { true, -1, 0 } }, 0, allOn, true, true, true, true,
        true, true },
    { "UnlockWithoutALockEnablesEverything", { { true, -1, 1 } }, 0, allOn, true, true, true, true, true,
        true },
    // A question inside a run: only the message box answers while it waits.
    { "QuestionInsideARun", { { false, 9, 0 }, { false, 13, 1 } }, 2, allOff, false, false, false, true,
        false, false },
    // Once the question is answered the run's lock still holds.
    { "AnsweredQuestionLeavesTheRunLocked", { { false, 9, 0 }, { false, 13, 1 }, { true, -1, 0 } }, 1, allOff,
        false, false, true, true, false, false },
    { "OutermostUnlockEndsTheLock", { { false, 9, 0 }, { false, 13, 1 }, { true, -1, 0 }, { true, -1, 0 } },
        0, allOn, true, true, true, true, true, true },
    // A prompt inside a loop-mode run (first index 1): the title bar and exit question keep their state.
    { "PromptInsideALoopRun", { { false, 9, 1 }, { false, 8, 1 } }, 2, titleOnly, true, true, false, true,
        false, false },
    { "PromptAnsweredInsideALoopRun", { { false, 9, 1 }, { false, 8, 1 }, { true, -1, 1 } }, 1, titleOnly,
        true, false, true, true, false, false },
};

INSTANTIATE_TEST_SUITE_P(Lock, WindowLockTable, ::testing::ValuesIn(lockCases),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(DialogFramesTest, ALockedFrameTakesNoClicks)
{
    auto* button = new controls::CommandButton(w.world.Context(), &Frame(14));
    button->MoveTwips(300, 900, 1215, 375);
    int clicks = 0;
    QObject::connect(button, &controls::CommandButton::Click, [&] { ++clicks; });
    w.dialogs->ShowFrame(14);
    w.dialogs->EnableMainWindow(false, 9, 1);
    DialogWorld::Click(*button);
    EXPECT_EQ(clicks, 0);
    w.dialogs->EnableMainWindow(true, -1, 1);
    DialogWorld::Click(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogFramesTest, DesignSizesOfTheFrames)
{
    EXPECT_EQ(mainwindow::DesignFrameSize(0), QSize(5175, 1815));
    EXPECT_EQ(mainwindow::DesignFrameSize(13), QSize(6735, 1815));
    EXPECT_EQ(mainwindow::DesignFrameSize(23), QSize(7695, 6975));
    EXPECT_TRUE(mainwindow::DesignFrameSize(21).isEmpty());
    EXPECT_TRUE(mainwindow::DesignFrameSize(24).isEmpty());
}

} // namespace
