// The benchmark engine in the main window: the run dialog's labels, list, bar
// and buttons, the lock and the timers during a run, the status bar, and the
// run state that the window's start-up and session ask for.
#include "mainwindow/engine.h"

#include "bench/test_bodies.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/test_host_window.h"
#include "platform/media/audio_output.h"
#include "manager_world.h"
#include "support/pointer.h"
#include "support/process_usage.h"
#include "support/silent_audio.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

using testing_support::ManagerWorld;

// Each Yield moves this clock on by a quarter second from 5000, and nothing else moves it, so any
// wait the engine measures on Clock() ends only through its own yields; one second of waiting
// takes four of them.
class SteppingEnvironment : public bench::RunEnvironment {
public:
    double Clock() override { return clock; }
    void Yield() override { clock += 0.25; }
    double clock = 5000;
};

// Fixed machine facts for the result rows: a memory reading of 25 with 4096 × 1048576 bytes, one
// visible window out of two in all, an empty volume label, and a media window that never shows.
class NoMachine : public bench::ResultRowServices {
public:
    bench::MemoryFacts ReadMemoryStatus() override { return { 25, int64_t(4096) * 1048576 }; }
    int WindowCount(bool visibleOnly) override { return visibleOnly ? 1 : 2; }
    QString VolumeLabel(const QString&) override { return QString(); }
    void ShowMediaWindow(int) override { }
};

// Every run counts 50; the hook looks at the window while a body runs.
class CountingBodies : public bench::TestBodyRunner {
public:
    // The bodies keep a reference to the shared run values, so they read the engine's CurrentTest
    // and CurrentRun and write each run's count where the engine reads it.
    explicit CountingBodies(bench::RunValues& run)
        : run(run)
    {
    }
    void ResetBenchmarkBuffers() override { }
    // Only the test whose number equals failingTest fails its preparation; the default -1 matches
    // no test, so every test prepares.
    bool PrepareBenchmarkRun() override { return run.CurrentTest != failingTest; }
    // The hook is called before the count is stored, so whatever it checks sees the window in the
    // middle of a body.
    bool RunTimedBody() override
    {
        if (duringBody)
            duringBody();
        // Each run's count is stored at the run's own index, 50 every time, so all runs of a test
        // agree.
        run.RunCounts[size_t(run.CurrentRun)] = 50;
        return true;
    }
    void FinishTest() override { }

    bench::RunValues& run;
    // -1 means no test fails; a test number makes only that test fail.
    int failingTest = -1;
    // Left empty, the bodies only count; set, it runs inside every body.
    std::function<void()> duringBody;
};

class EngineInWindow : public ::testing::Test {
protected:
    // Texts 9 to 227 read "L" plus their number, so an expected caption such as "L206" names the
    // text the engine chose. The 24 tests are named "Test 0" to "Test 23", and the user table's
    // only user is Alice.
    EngineInWindow()
    {
        for (int n : { 9, 10, 196, 197, 198, 199, 200, 201, 205, 206, 207, 208, 211, 216, 217, 218, 219, 221,
                 222, 223, 227 })
            world.state.texts.SetLanguageText(n, QStringLiteral("L%1").arg(n));
        for (int t = 0; t < 24; ++t)
            world.state.texts.testTexts[size_t(t)] = QStringLiteral("Test %1").arg(t);
        world.state.tables.userTable = core::TextTable(2, 1);
        world.state.tables.userTable.Cell(0, 0) = QStringLiteral("Alice");
        // The engine runs the counting bodies, and the window gets the engine so its run state and
        // buttons reach it.
        engine.SetTestBodies(&bodies);
        world.M().SetEngine(&engine);
        // Armed here so that a test can check the pointer watcher comes back at its own interval
        // after a run has suspended the timers.
        world.M().Timers().ArmPointerWatcher();
        // The run list gets three columns, Test, Status and Kind; ListColumn reads them back with
        // the rows joined by "\r".
        world.M().FrameList[3]->Setup_Cols_Headers(
            testing_support::ColumnSpec({ { "Test", "3" }, { "Status", "2" }, { "Kind", "2" } }));
    }

    mainwindow::Manager& M() { return world.M(); }
    QString Caption(int label) { return M().FrameLabel[size_t(label)]->Caption(); }
    QString ListColumn(int column) { return M().FrameList[3]->CxLColText[size_t(column)]->Caption(); }

    ManagerWorld world;
    SteppingEnvironment environment;
    bench::NoRunSession session;
    NoMachine machine;
    CountingBodies bodies { world.state.run };
    bench::ScratchFiles scratchFiles;
    // Declared last on purpose: members are built in declaration order, so the world, environment,
    // session, machine and scratch files the engine holds by reference exist before it. Likewise
    // bodies comes after world, whose run values it references.
    mainwindow::BrontalEngine engine { world.M(), environment, session, machine, scratchFiles };
};

TEST_F(EngineInWindow, TheWindowsRunStateReachesTheEngine)
{
    // The idle state puts text 206 into status slot 2, both in the state and on its label. It also
    // disables button 24 and captions button 25 with text 9, the ampersand marking its access key.
    M().SetRunState(bench::IdleRunState);
    EXPECT_EQ(world.state.window.StatusTexts[2], "L206");
    EXPECT_EQ(M().StatusLabel[2]->Caption(), "L206");
    EXPECT_FALSE(M().CommandButton[24]->Enabled());
    EXPECT_EQ(M().CommandButton[25]->Caption(), "&L9");
}

TEST_F(EngineInWindow, ARunShowsItselfInTheRunDialog)
{
    // Two tests selected. Ten bodies in all means five runs each (2 × 5 = 10), which is also the
    // bar's maximum.
    world.state.testSelection[0] = true;
    world.state.testSelection[4] = true;
    M().Frames().ShowFrame(mainwindow::RunFrame);
    int bodies = 0;
    // Each body checks the run's look: timers suspended, one lock level, the main frame's box
    // disabled but the run dialog's enabled, button 25 reading text 10, status text 207, and label
    // 16 naming the current test between texts 216 and 217.
    this->bodies.duringBody = [&] {
        ++bodies;
        EXPECT_TRUE(M().Timers().Suspended());
        EXPECT_EQ(M().Frames().LockDepth(), 1);
        EXPECT_FALSE(M().ControllerBox[0]->isEnabled());
        EXPECT_TRUE(M().ControllerBox[mainwindow::RunFrame]->isEnabled());
        EXPECT_EQ(M().CommandButton[25]->Caption(), "&L10");
        EXPECT_EQ(M().StatusLabel[2]->Caption(), "L207");
        EXPECT_EQ(M().ProgressBox[0]->Max(), 10);
        EXPECT_EQ(Caption(16), "L216 Test " + QString::number(world.state.run.CurrentTest) + " L217");
    };
    engine.RunBenchmarks(bench::NormalRunMode);

    // Afterwards label 16 reads text 211 and label 17 reads text 201, the caption of a run without
    // failures. Both rows get status 222, and the bar stays full.
    EXPECT_EQ(bodies, 10);
    EXPECT_EQ(Caption(16), "L211");
    EXPECT_EQ(Caption(17), "L201");
    EXPECT_EQ(ListColumn(0), "Test 0\rTest 4");
    EXPECT_EQ(ListColumn(1), "L222\rL222");
    EXPECT_EQ(M().ProgressBox[0]->Value(), 10); // full, as the run ended
    // The run undoes its changes: timers resumed at their interval, lock released, button 24
    // enabled, button 25 back to text 9, and the status at text 208.
    EXPECT_FALSE(M().Timers().Suspended());
    EXPECT_EQ(M().Timers().TimerInterval(mainwindow::PointerWatcherTimer), mainwindow::PointerWatchInterval);
    EXPECT_EQ(M().Frames().LockDepth(), 0);
    EXPECT_TRUE(M().CommandButton[24]->Enabled());
    EXPECT_EQ(M().CommandButton[25]->Caption(), "&L9");
    EXPECT_EQ(M().StatusLabel[2]->Caption(), "L208");
    // Test 4's first score row takes the user's name in field 0 and a percentage with text 205 in
    // field 2.
    EXPECT_EQ(world.state.tables.scoreTable.Cell(4, 0, 0), "Alice");
    EXPECT_EQ(world.state.tables.scoreTable.Cell(4, 2, 0), "100.00% (L205)");
    // The close-on-success option is off here, so the dialog stays open once the run has ended.
    EXPECT_TRUE(M().ControllerBox[mainwindow::RunFrame]->isVisible());
    EXPECT_FALSE(world.state.run.RunActive);
}

TEST_F(EngineInWindow, CloseSuccessHidesTheRunDialogOnlyWithoutFailures)
{
    // Option 23 asks for the dialog to close after a run. The first run makes test 2 fail its
    // preparation: its row reads text 223, label 17 reads text 200, and the dialog stays. The
    // second run has no failures and hides it.
    M().OptionBox[23]->SetValue(true);
    world.state.testSelection[1] = true;
    world.state.testSelection[2] = true;
    bodies.failingTest = 2;
    M().Frames().ShowFrame(mainwindow::RunFrame);
    engine.RunBenchmarks(bench::NormalRunMode);
    EXPECT_EQ(ListColumn(1), "L222\rL223");
    EXPECT_EQ(Caption(17), "L200");
    EXPECT_TRUE(M().ControllerBox[mainwindow::RunFrame]->isVisible());

    bodies.failingTest = -1;
    engine.RunBenchmarks(bench::NormalRunMode);
    EXPECT_FALSE(M().ControllerBox[mainwindow::RunFrame]->isVisible());
}

TEST_F(EngineInWindow, ARunShowsTheBusyPointerOverWhatItLocksAndNoHoverLook)
{
    using testing_support::PointerAt;
    using testing_support::PointerOver;
    world.state.testSelection[0] = true;
    // Tag "0" puts the benchmark frame on page 0, so the page's controls lie under the run's lock.
    M().ExplorerFrame[1]->SetTag(QStringLiteral("0")); // the benchmark frame shows on the chat page
    M().ShowPage(0);
    M().Frames().ShowFrame(mainwindow::RunFrame);
    auto& run = *M().ControllerBox[mainwindow::RunFrame];
    // The page's top left corner lies outside the centred run dialog.
    const QPoint page = M().SimpleBox[0]->mapTo(&M(), QPoint(4, 4));
    // Asserted so that the page point tests the locked window and not the dialog on top of it.
    ASSERT_FALSE(run.geometry().contains(page));
    // The pointer rests on the explorer's run link, as when the user clicked it.
    controls::ExplorerButton& link = *M().ExplorerButton[6];
    // Before the run the link shows a hover pointer and its highlight, so losing both during the
    // run comes from the lock.
    EXPECT_NE(PointerAt(M(), link.mapTo(&M(), QPoint(10, link.height() / 2))), Qt::ArrowCursor);
    EXPECT_TRUE(link.ImHigh());

    struct Seen {
        Qt::CursorShape resting, page, toolBar, titleBar, link, dialog, pageDuringQuestion, dialogDuringQuestion;
        bool highlighted;
    } seen {};
    bool looked = false;
    bodies.duringBody = [&] {
        // std::exchange hands back the old value and sets it true, so only the first body looks;
        // every later body returns at once.
        if (std::exchange(looked, true))
            return;
        seen.resting = M().windowHandle()->cursor().shape();
        seen.highlighted = link.ImHigh();
        seen.page = PointerAt(M(), page);
        seen.toolBar = PointerOver(M(), *M().ToolButton[1]);
        seen.titleBar = PointerOver(M(), *M().FormCaption[0]);
        seen.link = PointerOver(M(), link);
        seen.dialog = PointerOver(M(), run, QPoint(4, 4));
        // A question during the run: the run's busy pointer gives way to the blocked one.
        QTimer::singleShot(0, [&] {
            seen.pageDuringQuestion = PointerAt(M(), page);
            seen.dialogDuringQuestion
                = PointerOver(M(), *M().ControllerBox[mainwindow::MessageFrame], QPoint(4, 4));
            M().DialogButton(mainwindow::MessageOkButton);
        });
        M().Messages().AskYesNo(QStringLiteral("Stop?"), QStringLiteral("Run"), 2);
        // With the question gone, the page shows the run's busy pointer again.
        EXPECT_EQ(PointerAt(M(), page), Qt::WaitCursor);
    };
    engine.RunBenchmarks(bench::NormalRunMode);

    EXPECT_EQ(seen.resting, Qt::WaitCursor);
    EXPECT_FALSE(seen.highlighted); // the lock took the link's hover underline away
    EXPECT_EQ(seen.page, Qt::WaitCursor);
    EXPECT_EQ(seen.toolBar, Qt::WaitCursor);
    EXPECT_EQ(seen.titleBar, Qt::WaitCursor); // a run outside loop mode locks the title bar too
    EXPECT_EQ(seen.link, Qt::WaitCursor);
    // The run dialog is the one part the lock leaves usable, so it keeps the arrow.
    EXPECT_EQ(seen.dialog, Qt::ArrowCursor);
    EXPECT_EQ(seen.pageDuringQuestion, Qt::ForbiddenCursor);
    EXPECT_EQ(seen.dialogDuringQuestion, Qt::ArrowCursor);
    // The run over, the window is usable and says so.
    EXPECT_EQ(PointerAt(M(), page), Qt::ArrowCursor);
    EXPECT_EQ(PointerOver(M(), *M().ToolButton[1]), Qt::ArrowCursor);
}

TEST_F(EngineInWindow, ACancelledRunSaysWhichTestsItStoppedAndKeepsItsBar)
{
    // Four tests at five runs each make a bar maximum of 20.
    for (int t : { 0, 1, 2, 3 })
        world.state.testSelection[size_t(t)] = true;
    M().Frames().ShowFrame(mainwindow::RunFrame);
    bodies.duringBody = [&] {
        // Cancel is pressed during test 1's fifth run (runs are counted from 0). Test 1 still
        // finishes with status 222, tests 2 and 3 read Canceled, and the bar stops at 10 of 20,
        // the five runs of each of the first two tests.
        if (world.state.run.CurrentTest == 1 && world.state.run.CurrentRun == 4)
            M().DialogButton(mainwindow::RunCancelButton);
    };
    engine.RunBenchmarks(bench::NormalRunMode);

    // Label 16 reads text 227 after a cancel, and label 17 the cancelled-run text, compared with
    // runs of white space folded.
    EXPECT_EQ(Caption(16), "L227");
    EXPECT_EQ(Caption(17).simplified(), bench::CancelledRunText);
    EXPECT_EQ(ListColumn(1), "L222\rL222\rCanceled\rCanceled");
    EXPECT_EQ(M().ProgressBox[0]->Value(), 10);
    EXPECT_EQ(M().ProgressBox[0]->Max(), 20);
    EXPECT_TRUE(M().ControllerBox[mainwindow::RunFrame]->isVisible());

    // The next run starts with an empty bar.
    world.state.testSelection = {};
    world.state.testSelection[5] = true;
    int startValue = -1;
    bodies.duringBody = [&] {
        if (startValue < 0)
            startValue = M().ProgressBox[0]->Value();
    };
    engine.RunBenchmarks(bench::NormalRunMode);
    EXPECT_EQ(startValue, 1);
    EXPECT_EQ(ListColumn(1), "L222");
}

// The run dialog tells the user to keep off the keyboard, and the menus are
// locked: an Escape meant for a menu must not end a run. Its Cancel button does,
// at once.
TEST_F(EngineInWindow, EscapeLeavesARunAloneAndItsCancelButtonEndsIt)
{
    for (int t : { 0, 1, 2, 3 })
        world.state.testSelection[size_t(t)] = true;
    QApplication::setActiveWindow(&M());
    M().Frames().ShowFrame(mainwindow::RunFrame);
    bodies.duringBody = [&] {
        if (world.state.run.CurrentTest == 1 && world.state.run.CurrentRun == 4) {
            // Escape goes in turn to the first menu title, to whichever widget has the focus, and
            // to the window. None of them sets CancelRequested, so all four tests finish with
            // status 222.
            QTest::keyClick(M().MenuButton[0], Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(&M(), Qt::Key_Escape);
        }
    };
    engine.RunBenchmarks(bench::NormalRunMode);
    EXPECT_FALSE(world.state.run.CancelRequested);
    EXPECT_EQ(ListColumn(1), "L222\rL222\rL222\rL222");
    EXPECT_TRUE(M().ControllerBox[mainwindow::RunFrame]->isVisible());

    int bodiesAfterCancel = 0;
    bodies.duringBody = [&] {
        // Counted only if a body starts with the cancel already requested. The clicking body
        // checks before it clicks, so 0 means no body ran after the click.
        if (world.state.run.CancelRequested)
            ++bodiesAfterCancel;
        if (world.state.run.CurrentTest == 1 && world.state.run.CurrentRun == 4) {
            controls::CommandButton& cancel = *M().CommandButton[mainwindow::RunCancelButton];
            QTest::mouseClick(&cancel, Qt::LeftButton, {}, cancel.rect().center());
        }
    };
    engine.RunBenchmarks(bench::NormalRunMode);
    EXPECT_EQ(ListColumn(1), "L222\rL222\rCanceled\rCanceled");
    EXPECT_EQ(bodiesAfterCancel, 0);

    // Once the run is over, Escape closes the dialog as it closes any other.
    QTest::keyClick(&M(), Qt::Key_Escape);
    EXPECT_FALSE(M().ControllerBox[mainwindow::RunFrame]->isVisible());
}

// The countdown before a run, on the program's own clock and event queue: its
// second of waiting holds the processor for a small part of that second, so the
// first test starts on a processor at rest. The second is still waited out.
TEST_F(EngineInWindow, TheCountdownWaitsWithoutHoldingTheProcessor)
{
    // Unlike the fixture's stepping clock, this engine waits on the real system clock and the
    // program's own event queue.
    platform::forms::SystemClock clock;
    mainwindow::ProgramRunEnvironment program(clock);
    mainwindow::BrontalEngine real { world.M(), program, session, machine, scratchFiles };
    const double start = clock.SecondsSinceMidnight();
    // The countdown reads seconds since midnight; too close to the guard second the test skips
    // rather than wait for midnight.
    if (start > bench::MidnightGuardSecond - 5)
        GTEST_SKIP() << "the countdown would wait for midnight";
    // Processor time of this thread alone, so other processes do not count. More than one second
    // must pass on the wall clock, yet less than 0.25 s of processor time may be used.
    const double before = testsupport::ThreadProcessorSeconds();
    real.Run().RunCountdown(1);
    const double used = testsupport::ThreadProcessorSeconds() - before;
    EXPECT_GT(clock.SecondsSinceMidnight() - start, 1.0);
    EXPECT_LT(used, 0.25) << used << " s of processor time in a one-second countdown";
}

TEST_F(EngineInWindow, ARefusalShowsTheMessageBox)
{
    // A run already active makes the exclusive run be refused. The message frame opens with text
    // 197, the mode is still recorded, and no lock is left behind.
    world.state.run.RunActive = true;
    engine.RunBenchmarks(bench::ExclusiveRunMode);
    EXPECT_TRUE(M().ControllerBox[mainwindow::MessageFrame]->isVisible());
    EXPECT_EQ(Caption(25).simplified(), "L197");
    EXPECT_EQ(world.state.run.LastRunMode, bench::ExclusiveRunMode);
    EXPECT_EQ(M().Frames().LockDepth(), 0);
}

// --- The window tests on a desktop the test lays out ------------------------------

// The desktop's windows as the test lists them; repaints are counted.
class ListedDesktop : public platform::windows::WindowSystem {
public:
    // The desktop's windows exactly as the test lists them. Every one reports the visible style,
    // and restoring, raising and closing do nothing.
    QList<platform::windows::TopWindow> windows;
    int repaints = 0;

    QList<platform::windows::TopWindow> TopLevelWindows() override { return windows; }
    uint32_t Style(platform::windows::WindowHandle) override { return platform::windows::StyleVisible; }
    void Restore(platform::windows::WindowHandle) override { }
    void BringToFront(platform::windows::WindowHandle) override { }
    void Close(platform::windows::WindowHandle) override { }
    void Repaint(platform::windows::WindowHandle) override { ++repaints; }
};

// A clock that moves a little at every reading, so the one-second windows end.
class ReadingClock : public bench::RunEnvironment {
public:
    // Every reading adds a hundredth of a second, so a one-second window ends after about a
    // hundred readings even though Yield does nothing.
    double Clock() override { return now += 0.01; }
    void Yield() override { }
    double now = 5000;
};

class WindowTestsOnADesktop : public ::testing::Test {
protected:
    // Texts 199 to 223 read "L" plus their number, text NoOtherWindow reads plainly, and the score
    // table is sized before any run.
    WindowTestsOnADesktop()
    {
        for (int n : { 199, 200, 201, 203, 211, 221, 222, 223 })
            world.state.texts.SetLanguageText(n, QStringLiteral("L%1").arg(n));
        world.state.texts.SetLanguageText(bench::lang::NoOtherWindow, QStringLiteral("no other window is open"));
        for (int t = 0; t < 24; ++t)
            world.state.texts.testTexts[size_t(t)] = QStringLiteral("Test %1").arg(t);
        world.state.tables.userTable = core::TextTable(2, 1);
        world.state.tables.userTable.Cell(0, 0) = QStringLiteral("Alice");
        world.state.tables.scoreTable.Reset(24, 6, 3);
        engine.SetTestBodies(&bodies);
        world.M().SetEngine(&engine);
        world.M().FrameList[3]->Setup_Cols_Headers(
            testing_support::ColumnSpec({ { "Test", "3" }, { "Status", "2" }, { "Kind", "2" } }));
        // Only the program's own main window is on the desktop.
        desktop.windows = { { platform::windows::WindowHandle(world.M().winId()), platform::windows::StyleVisible,
            QStringLiteral("Brontal") } };
        // Tests 4 and 6 are the ones that look at the desktop's windows.
        world.state.testSelection[4] = true;
        world.state.testSelection[6] = true;
    }

    QString ListColumn(int column) { return world.M().FrameList[3]->CxLColText[size_t(column)]->Caption(); }
    QString Score(int test) { return world.state.tables.scoreTable.Cell(test, 1, 0); }

    ManagerWorld world;
    // Allocated with new and then owned by the host through a unique_ptr, so the fixture keeps
    // only a reference. It must be declared before host, which takes it at construction.
    ListedDesktop& desktop = *new ListedDesktop;
    mainwindow::TestHostWindow host { world.M(), std::unique_ptr<platform::windows::WindowSystem>(&desktop),
        std::make_unique<testsupport::SilentAudio>() };
    ReadingClock environment;
    bench::NoRunSession session;
    bench::ScratchFiles scratchFiles;
    // The host stands in for the machine as the engine's result row services, so window counts
    // come from the listed desktop.
    mainwindow::BrontalEngine engine { world.M(), environment, session, host, scratchFiles };
    bench::TestRandom random;
    QString programFolder;
    // The real test bodies, sharing the engine's status, the host's desktop, the reading clock and
    // the texts.
    bench::TestBodies bodies { world.state.run, environment, engine.Status(), session, host, scratchFiles,
        random, world.state.texts, programFolder };
};

TEST_F(WindowTestsOnADesktop, WithNoOtherWindowTheyAreNotRunAndStoreNoScore)
{
    // With only the main window listed, both rows read text 223 followed by the no-other-window
    // text. Neither test stores a score or a user, label 17 reads text 200, and no window is
    // repainted.
    engine.RunBenchmarks(bench::NormalRunMode);
    const core::TextTable& rows = world.state.run.ProgressList;
    ASSERT_EQ(rows.Rows(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(rows.Cell(1, row), "L223: no other window is open");
    EXPECT_EQ(Score(4), QString());
    EXPECT_EQ(Score(6), QString());
    EXPECT_EQ(world.state.tables.scoreTable.Cell(4, 0, 0), QString());
    EXPECT_EQ(world.M().FrameLabel[17]->Caption(), "L200");
    EXPECT_EQ(desktop.repaints, 0);
}

// One other window is already something to list and repaint; the row says how
// many windows were open (visible, then in all).
TEST_F(WindowTestsOnADesktop, WithOtherWindowsTheyCountThem)
{
    const QStringList titles { "Editor", "Terminal" };
    // Each pass adds one more window, so the second pass has two. Every window reports the visible
    // style, so the visible count equals the total: with two, field 4 reads "2 (2 L203)".
    for (int others = 1; others <= titles.size(); ++others) {
        SCOPED_TRACE(others);
        desktop.windows << platform::windows::TopWindow { platform::windows::WindowHandle(900 + others),
            platform::windows::StyleVisible, titles[others - 1] };
        engine.RunBenchmarks(bench::NormalRunMode);
        EXPECT_EQ(ListColumn(1), "L222\rL222");
        EXPECT_EQ(world.state.tables.scoreTable.Cell(4, 0, 0), "Alice");
        // A score starting with "0 " would mean the test found nothing to list.
        EXPECT_FALSE(Score(4).startsWith(QLatin1String("0 "))) << Score(4).toStdString();
        EXPECT_FALSE(Score(6).startsWith(QLatin1String("0 "))) << Score(6).toStdString();
        const QString windows = QStringLiteral("%1 (%1 L203)").arg(others);
        EXPECT_EQ(world.state.tables.scoreTable.Cell(4, 4, 0), windows);
        EXPECT_EQ(world.state.tables.scoreTable.Cell(6, 4, 0), windows);
        EXPECT_GT(desktop.repaints, 0);
        EXPECT_EQ(world.M().FrameLabel[17]->Caption(), "L201");
    }
}

} // namespace
