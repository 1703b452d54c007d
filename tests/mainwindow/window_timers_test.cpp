// The window timers: each timer's duty, the one-shot timers stopping after their
// duty, the pointer watcher clearing highlights once per stay outside the window
// or on the web page, and the run's suspension saving and restoring all six intervals.
#include "mainwindow/pages_status.h"
#include "mainwindow/window_timers.h"
#include "platform/forms/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Host whose pointer position, window and panel geometry and menu state each test sets directly,
// and which records each duty by name so a test compares the calls list against the expected
// order.
struct RecordingTimerHost : mainwindow::WindowTimerHost {
    QPoint cursor;
    QRectF windowRect { 1500, 1500, 12000, 9000 }; // twips: 100..900 px across, 100..700 px down
    // Offsets are measured from the window's inner corner, not from the screen: the web page test
    // adds the window's position and the border to them.
    QRectF panelRect { 3360, 1530, 8000, 6000 }; // SimpleBox(0) inside the window
    bool menuOpen = false;
    // ClearHighlights is recorded with its keepKind, so tests tell a clear outside the window (0)
    // from a clear over the web page (1).
    std::vector<std::string> calls;

    QPoint CursorPos() const override { return cursor; }
    QRectF WindowRect() const override { return windowRect; }
    QRectF PagePanelRect() const override { return panelRect; }
    bool MainMenuOpen() const override { return menuOpen; }
    void ClearHighlights(int keepKind) override
    {
        calls.push_back("ClearHighlights " + std::to_string(keepKind));
    }
    void RefreshTaskList() override { calls.push_back("RefreshTaskList"); }
    void LanScanStep() override { calls.push_back("LanScanStep"); }
    void RunPendingKicks() override { calls.push_back("RunPendingKicks"); }
    void EndVote() override { calls.push_back("EndVote"); }
};

class WindowTimersTest : public ::testing::Test {
protected:
    RecordingTimerHost host;
    mainwindow::WindowValues values;
    core::CoreValues core;
    // WindowTimers gets only raw pointers to these timers; timers is declared after owned, so it
    // is destroyed first, while the timers it points at still exist.
    std::vector<std::unique_ptr<platform::forms::ManualTimer>> owned;
    std::unique_ptr<mainwindow::WindowTimers> timers;

    void SetUp() override
    {
        core.frameMetrics = 60; // 4 px border
        std::vector<platform::forms::Timer*> array;
        // One ManualTimer per slot in index order, so Timer(i) is the timer that WindowTimers
        // drives as its timer i.
        for (int i = 0; i < mainwindow::WindowTimerCount; ++i) {
            owned.push_back(std::make_unique<platform::forms::ManualTimer>());
            array.push_back(owned.back().get());
        }
        // Tests change values and host after construction (CurrentPage, menuOpen, cursor), and the
        // timers see those changes on the next tick.
        timers = std::make_unique<mainwindow::WindowTimers>(array, values, core, host);
    }

    platform::forms::ManualTimer& Timer(int i) { return *owned[size_t(i)]; }
    // Intervals in index order; 0 is a stopped timer, which the suspension tests rely on.
    std::vector<int> Intervals()
    {
        std::vector<int> out;
        for (auto& timer : owned)
            out.push_back(timer->Interval());
        return out;
    }
    // One tick of the pointer watcher with the pointer at p (screen pixels).
    std::vector<std::string> Watch(QPoint p)
    {
        // Cleared first so the returned list holds only this tick's calls, not those of earlier
        // ticks.
        host.calls.clear();
        host.cursor = p;
        Timer(mainwindow::PointerWatcherTimer).Fire();
        return host.calls;
    }
};

TEST_F(WindowTimersTest, EachTimerRunsItsDuty)
{
    // Index order is pointer watcher, task list, scan step, kick, vote, spare; the watcher stays 0
    // because it was never armed, and starting the refresh sets 500.
    timers->StartTaskListRefresh();
    timers->SetTimerInterval(mainwindow::ScanStepTimer, 50);
    timers->SetTimerInterval(mainwindow::KickTimer, mainwindow::KickDelay);
    timers->SetTimerInterval(mainwindow::VoteTimer, mainwindow::VoteDuration);
    timers->SetTimerInterval(mainwindow::SpareTimer, 1000);
    EXPECT_EQ(Intervals(), (std::vector<int> { 0, 500, 50, 5000, 15000, 1000 }));

    // Starts at 1 to skip the unarmed pointer watcher; the spare timer fires too but records
    // nothing, so five ticks give four calls.
    for (int i = 1; i < mainwindow::WindowTimerCount; ++i)
        Timer(i).Fire();
    EXPECT_EQ(host.calls,
        (std::vector<std::string> { "RefreshTaskList", "LanScanStep", "RunPendingKicks", "EndVote" }));
    // The kick and vote timers fire once; the others go on.
    EXPECT_EQ(Intervals(), (std::vector<int> { 0, 500, 50, 0, 0, 1000 }));

    // Stopping sets the interval to 0, and a stopped ManualTimer's Fire runs no duty.
    timers->StopTaskListRefresh();
    host.calls.clear();
    Timer(mainwindow::TaskListTimer).Fire();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(WindowTimersTest, AOneShotDutyMayArmItsTimerAgain)
{
    // The duty re-arms its own one-shot timer; the interval stays KickDelay only if the one-shot
    // stop does not undo an arming made inside the duty.
    struct ReKick : RecordingTimerHost {
        mainwindow::WindowTimers* timers = nullptr;
        void RunPendingKicks() override
        {
            timers->SetTimerInterval(mainwindow::KickTimer, mainwindow::KickDelay);
        }
    };
    ReKick rekick;
    platform::forms::ManualTimer kick;
    // Construction and the kick calls work here with the other five slots null.
    std::vector<platform::forms::Timer*> array(mainwindow::WindowTimerCount, nullptr);
    array[mainwindow::KickTimer] = &kick;
    mainwindow::WindowTimers own(array, values, core, rekick);
    // Set after construction: the host must exist before WindowTimers, and its duty needs the
    // WindowTimers.
    rekick.timers = &own;
    own.SetTimerInterval(mainwindow::KickTimer, mainwindow::KickDelay);
    kick.Fire();
    EXPECT_EQ(kick.Interval(), mainwindow::KickDelay);
}

TEST_F(WindowTimersTest, PointerWatcherIsArmedAtTwoHundredMilliseconds)
{
    timers->ArmPointerWatcher();
    EXPECT_EQ(Timer(mainwindow::PointerWatcherTimer).Interval(), 200);
}

TEST_F(WindowTimersTest, LeavingTheWindowClearsTheHighlightsOnce)
{
    timers->ArmPointerWatcher();
    // Page 1 is a list page, so leaving the window clears with keepKind 0.
    values.CurrentPage = 1;
    EXPECT_TRUE(Watch({ 400, 300 }).empty()); // inside, on a list page
    // 950 is past the right inner edge at 896.
    EXPECT_EQ(Watch({ 950, 300 }), (std::vector<std::string> { "ClearHighlights 0" }));
    EXPECT_TRUE(Watch({ 960, 310 }).empty()); // still outside: nothing more
    // A different point outside, still no call: the flag set by the first clear holds until the
    // pointer comes back.
    EXPECT_TRUE(Watch({ 20, 20 }).empty());
    EXPECT_TRUE(Watch({ 400, 300 }).empty()); // back inside
    // 750 is below the bottom inner edge at 696; the return inside reset the flag, so this stay
    // outside clears again.
    EXPECT_EQ(Watch({ 400, 750 }), (std::vector<std::string> { "ClearHighlights 0" }));
}

struct PointerCase {
    const char* name;
    QPoint cursor;
    bool inside;
};

class WindowEdgeTable : public WindowTimersTest, public ::testing::WithParamInterface<PointerCase> { };

TEST_P(WindowEdgeTable, TheWindowIsItsOuterRectangleLessTheBorder)
{
    timers->ArmPointerWatcher();
    values.CurrentPage = 0;
    // The outside tick sets the cleared flag and the inside tick resets it, so the case's result
    // depends only on its own position.
    Watch({ 0, 0 }); // outside first: cleared
    const bool cleared = !Watch({ 400, 300 }).empty(); // inside resets the flag
    EXPECT_FALSE(cleared);
    EXPECT_EQ(Watch(GetParam().cursor).empty(), GetParam().inside);
}

// Window from (1500 + 60) / 15 = 104 to (1500 + 12000 - 60) / 15 = 896 across,
// and from 104 to (1500 + 9000 - 60) / 15 = 696 down.
const PointerCase edgeCases[] = {
    { "LeftBorderIsInside", { 104, 300 }, true },
    { "OnTheBorderIsOutside", { 103, 300 }, false },
    { "RightBorderIsInside", { 896, 300 }, true },
    { "PastTheRightBorder", { 897, 300 }, false },
    { "TopBorderIsInside", { 400, 104 }, true },
    { "BottomBorderIsInside", { 400, 696 }, true },
    { "BelowTheWindow", { 400, 697 }, false },
};

// The case names become the test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Edges, WindowEdgeTable, ::testing::ValuesIn(edgeCases),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTimersTest, OnTheWebPageTheListHighlightsStay)
{
    timers->ArmPointerWatcher();
    // On the web page, a pointer inside the window but over the page area clears with keepKind 1,
    // keeping the list highlights.
    values.CurrentPage = mainwindow::WebPage;
    // The page area starts (3360 + 1500 + 60) / 15 = 328 px across and
    // (1530 + 1500 + 60) / 15 = 206 px down.
    EXPECT_TRUE(Watch({ 200, 300 }).empty()); // over the explorer bar
    EXPECT_EQ(Watch({ 500, 400 }), (std::vector<std::string> { "ClearHighlights 1" }));
    EXPECT_TRUE(Watch({ 520, 420 }).empty()); // resting there clears nothing more
    // The page area's left edge is exclusive; resting here, inside the window but off the page,
    // resets the flag.
    EXPECT_TRUE(Watch({ 328, 400 }).empty()); // on the page's edge: not over the page
    // One pixel in, and the flag reset by the previous tick lets it clear again.
    EXPECT_EQ(Watch({ 329, 400 }), (std::vector<std::string> { "ClearHighlights 1" }));
}

TEST_F(WindowTimersTest, WithTheMenuOpenNothingIsClearedInside)
{
    timers->ArmPointerWatcher();
    values.CurrentPage = mainwindow::WebPage;
    // An open main menu stops clearing inside the window; HighlightsCleared confirms the flag
    // stays unset.
    host.menuOpen = true;
    EXPECT_TRUE(Watch({ 500, 400 }).empty());
    EXPECT_FALSE(timers->HighlightsCleared());
    // Outside the window the menu does not matter, and the keepKind is 0 even though the web page
    // is shown.
    EXPECT_EQ(Watch({ 20, 400 }), (std::vector<std::string> { "ClearHighlights 0" }));
}

TEST_F(WindowTimersTest, ARunSuspendsAllSixTimersAndRestoresThem)
{
    timers->ArmPointerWatcher();
    timers->StartTaskListRefresh();
    timers->SetTimerInterval(mainwindow::ScanStepTimer, 20);
    timers->SetTimerInterval(mainwindow::VoteTimer, mainwindow::VoteDuration);
    timers->SetTimerInterval(mainwindow::SpareTimer, 700);
    const std::vector<int> before = Intervals();

    // 0 suspends and -1 restores; suspending zeroes every interval after saving it.
    timers->SuspendTimers(0);
    EXPECT_TRUE(timers->Suspended());
    EXPECT_EQ(Intervals(), std::vector<int>(6, 0));
    for (int i = 0; i < mainwindow::WindowTimerCount; ++i)
        Timer(i).Fire(); // a stopped timer does not tick
    EXPECT_TRUE(host.calls.empty());

    timers->SuspendTimers(-1);
    EXPECT_FALSE(timers->Suspended());
    // Restoring brings back each saved interval exactly, including the pointer watcher's 200.
    EXPECT_EQ(Intervals(), before);
}

TEST_F(WindowTimersTest, ANestedSuspensionKeepsTheSavedIntervals)
{
    timers->ArmPointerWatcher();
    timers->StartTaskListRefresh();
    timers->SuspendTimers(0);
    timers->SuspendTimers(0); // the second would otherwise save the zeros
    // Suspensions nest: the first restore only undoes the inner one, so every timer stays stopped.
    timers->SuspendTimers(-1);
    EXPECT_EQ(Intervals(), std::vector<int>(6, 0));
    timers->SuspendTimers(-1);
    // Only the outer restore brings back the watcher's 200 and the task list's 500; the others
    // were never started.
    EXPECT_EQ(Intervals(), (std::vector<int> { 200, 500, 0, 0, 0, 0 }));
    timers->SuspendTimers(-1); // restoring without a suspension changes nothing
    EXPECT_EQ(Intervals(), (std::vector<int> { 200, 500, 0, 0, 0, 0 }));
}

TEST_F(WindowTimersTest, ADutyArmedDuringARunRunsAfterIt)
{
    timers->ArmPointerWatcher();
    timers->SuspendTimers(0);
    // A vote starts and a kick is scheduled by the session while a test measures.
    timers->SetTimerInterval(mainwindow::VoteTimer, mainwindow::VoteDuration);
    timers->SetTimerInterval(mainwindow::KickTimer, mainwindow::KickDelay);
    // While suspended the timer itself stays stopped; TimerInterval reports the interval saved for
    // the restore.
    EXPECT_EQ(Timer(mainwindow::VoteTimer).Interval(), 0);
    EXPECT_EQ(timers->TimerInterval(mainwindow::VoteTimer), mainwindow::VoteDuration);
    timers->SuspendTimers(-1);
    // The restore starts both duties armed during the suspension along with the watcher.
    EXPECT_EQ(Intervals(), (std::vector<int> { 200, 0, 0, 5000, 15000, 0 }));
    Timer(mainwindow::VoteTimer).Fire();
    EXPECT_EQ(host.calls, (std::vector<std::string> { "EndVote" }));
}

} // namespace
