// The benchmark run protocol, driven with an injected clock and fake window,
// session, test bodies and machine services.
#include "bench/benchmark_run.h"

#include "bench/fake_document_ui.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace bench;

namespace {

// The clock moves by `step` seconds at every yield and wraps at midnight. With
// `sleeps`, a wait for a mark sleeps as the program's does: one turn takes the
// clock to just short of the mark, and the turns after it step over it.
class FakeEnvironment : public RunEnvironment {
public:
    // Returns the stored reading unchanged, so two readings with no yield between them are equal.
    // Tests jump time by assigning clock directly.
    double Clock() override { return clock; }
    // Counts the turn and runs the hook before stepping. A hook therefore sees the reading the
    // runner had at this yield, and it can set flags such as CancelRequested that the runner finds
    // at its next check.
    void Yield() override
    {
        ++yields;
        if (onYield)
            onYield();
        // fmod wraps the sum at SecondsPerDay. For example, if SecondsPerDay is 86400, then
        // 86399.9 plus a step of 0.25 reads 0.15, which is how the midnight tests see the date
        // change.
        clock = std::fmod(clock + step, SecondsPerDay);
    }
    // Records every mark so tests can check that a wait named its target. Without sleeps, or once
    // the clock is within WakeAhead of the mark, this is an ordinary Yield; otherwise one turn
    // jumps to mark - WakeAhead. Example with step 0.0005 from 1000 toward 1001: the first turn
    // reads 1000.998, and later turns step 1000.9985, 1000.999 and so on over the mark.
    void YieldUntil(double mark) override
    {
        marks.push_back(mark);
        if (!sleeps || clock >= mark - WakeAhead) {
            Yield();
            return;
        }
        // The sleeping turn still counts as a yield and runs the hook, so turn limits and cancel
        // hooks see it like any other turn.
        ++yields;
        if (onYield)
            onYield();
        // fmod keeps a mark that lies past the end of the day inside the day, matching the wrap in
        // Yield.
        clock = std::fmod(mark - WakeAhead, SecondsPerDay);
    }

    // How far short of its mark a sleeping wait wakes. The 0.01 tolerance in ClockWaits leaves
    // room for this gap and the steps that follow it.
    static constexpr double WakeAhead = 0.002;
    double clock = 1000;
    // Seconds per turn. Tests shrink it to 0.0005, so that a spinning wait would cost thousands of
    // turns.
    double step = 0.25;
    // Counts every turn, ordinary or sleeping; tests use it to bound how long a wait spun.
    int yields = 0;
    bool sleeps = false;
    std::vector<double> marks;
    // Called at each turn before the clock moves. Tests use it to cancel, clear busy peers or take
    // snapshots at a chosen turn.
    std::function<void()> onYield;
};

// One call of SetRunStatusTexts. Calls are kept in order so tests can compare whole sequences of
// headings and details.
struct StatusShown {
    QString heading;
    QString detail;
};

class FakeWindow : public RunWindow {
public:
    void SetRunStatusTexts(const QString& heading, const QString& detail) override
    {
        statuses.append({ heading, detail });
    }
    // Keeps a copy of each list shown and reduces it to its status column, giving one comma-joined
    // string per showing. For example, two rows while the first one runs give "L221,L199".
    void ShowProgressList(const core::TextTable& list) override
    {
        shownLists.push_back(list);
        QStringList column;
        for (int row = 0; row < list.Rows(); ++row)
            column << list.Cell(1, row);
        rowStatuses << column.join(QLatin1Char(','));
    }
    void SetProgressMax(int max) override { progressMax = max; }
    int ProgressValue() const override { return progressValue; }
    void SetProgressValue(int value) override
    {
        progressValue = value;
        progressValues << value;
    }
    void SetRerunEnabled(bool enabled) override { rerunEnabled = enabled; }
    void SetCloseCaption(const QString& caption) override { closeCaption = caption; }
    bool CloseAfterSuccess() const override { return closeSuccess; }
    void ShowMessage(const QString& text, const QString& title, int kind) override
    {
        messages.append({ text, title, kind });
    }
    void EnableMainWindow(bool enabled, int keepFrame, int firstIndex) override
    {
        // Encodes each call as on or off, then keepFrame, then firstIndex. So "off:9:0" followed
        // by "on:-1:0" reads as locked with frame 9 kept, then unlocked.
        locks << QStringLiteral("%1:%2:%3").arg(enabled ? "on" : "off").arg(keepFrame).arg(firstIndex);
    }
    void HideFrame(int n) override { hiddenFrames << n; }
    // Reads 0 for every timer while suspended. A second suspension that saved again would
    // therefore overwrite the saved intervals with zeros; SuspendTimersRoundTrip relies on this.
    int TimerInterval(int i) const override { return suspended ? 0 : intervals[size_t(i)]; }
    void SuspendWindowTimers(bool suspend) override
    {
        suspended = suspend;
        // Each call is logged, so a restore with nothing saved can be shown to make no call at
        // all.
        suspendCalls << suspend;
    }
    void SetStatusText(int n, const QString& text) override { statusTexts[size_t(n)] = text; }
    // Logs only slot 2 of the status texts at each refresh; that slot is where the run state text
    // is checked.
    void RefreshStatusBar() override { shownStatus << statusTexts[2]; }
    void LayoutCurrentPage() override { ++layouts; }
    void UpdateCommandStates() override { ++commandUpdates; }
    void ShowTestResults(int test) override { resultsShown << test; }

    QList<StatusShown> statuses;
    std::vector<core::TextTable> shownLists;
    QStringList rowStatuses; // column 1 of every list shown, rows joined by ","
    int progressMax = -1;
    int progressValue = 0;
    QList<int> progressValues;
    bool rerunEnabled = true;
    QString closeCaption;
    bool closeSuccess = false;
    QList<benchtest::ShownMessage> messages;
    QStringList locks;
    QList<int> hiddenFrames;
    // Intervals the runner must save on suspension and give back on restore. The zeros are mixed
    // in so that restoring nothing cannot pass.
    std::array<int, 6> intervals { 200, 500, 0, 5000, 0, 0 };
    bool suspended = false;
    QList<bool> suspendCalls;
    std::array<QString, 3> statusTexts;
    QStringList shownStatus;
    int layouts = 0;
    int commandUpdates = 0;
    QList<int> resultsShown;
};

class FakeSession : public RunSession {
public:
    bool IsHosting() const override { return hosting; }
    bool IsJoined() const override { return joined; }
    bool HostBenchmarking() const override { return hostBenchmarking; }
    bool AnyPeerBusy() const override { return peerBusy; }
    // A fixed id, so expected notices can embed it.
    QString PeerId() const override { return QStringLiteral("PEER00000A"); }
    void SendNetMessage(const QString& text, int target, int excluded) override
    {
        sent << text;
        // Every notice must be a broadcast: target and excluded are both -1, and this is checked
        // on each send.
        EXPECT_EQ(target, -1);
        EXPECT_EQ(excluded, -1);
    }
    bool PingPending() const override { return false; }
    void SetPingPending(bool) override { }

    // The tags of the messages sent, in order.
    QStringList Tags() const
    {
        QStringList tags;
        // The first four characters of each message are its tag; the id and any payload follow
        // them.
        for (const QString& text : sent)
            tags << text.left(4);
        return tags;
    }

    bool hosting = false;
    bool joined = false;
    bool hostBenchmarking = false;
    bool peerBusy = false;
    QStringList sent;
};

class FakeRowServices : public ResultRowServices {
public:
    // A memory load of 40 and 8192 MiB in bytes, which the host test expects as "40% L202 8192L20"
    // in the score row.
    MemoryFacts ReadMemoryStatus() override { return { 40, int64_t(8192) * 1048576 }; }
    // Visible and total window counts, which appear in the row as "3 (9 L203)".
    int WindowCount(bool visibleOnly) override { return visibleOnly ? 3 : 9; }
    // Any path gets the label DATA; with ScratchRoot "c:/", the drive field reads "C: (DATA)".
    QString VolumeLabel(const QString&) override { return QStringLiteral("DATA"); }
    // Each flag the runner passes is recorded; the media and loop tests count the zeros.
    void ShowMediaWindow(int flag) override { mediaFlags << flag; }
    QList<int> mediaFlags;
};

// Test bodies that count 100 + 10 x run, unless told to fail.
class FakeBodies : public TestBodyRunner {
public:
    // Holds references to the fixture's run values and clock. It reads CurrentTest and CurrentRun
    // as the runner sets them and writes counts where the runner reads them.
    FakeBodies(RunValues& run, RunEnvironment& environment)
        : run(run)
        , environment(environment)
    {
    }
    void ResetBenchmarkBuffers() override { calls << QStringLiteral("reset %1").arg(run.CurrentTest); }
    // The call is logged before the hook runs. The one Yield afterwards gives environment hooks a
    // turn inside every preparation, which the cancel tests need. Preparation fails only for the
    // run mapped to the current test in prepareFailsAt, so at most one run per test fails.
    bool PrepareBenchmarkRun() override
    {
        calls << QStringLiteral("prepare %1/%2").arg(run.CurrentTest).arg(run.CurrentRun);
        if (onPrepare)
            onPrepare(run.CurrentTest, run.CurrentRun);
        environment.Yield();
        const auto fails = prepareFailsAt.find(run.CurrentTest);
        // Example: prepareFailsAt {13: 3} lets runs 0 to 2 of test 13 pass and fails run 3.
        return fails == prepareFailsAt.end() || fails->second != run.CurrentRun;
    }
    // Giving up returns false before any count is written, so that run's slot keeps whatever it
    // held. Otherwise the count hook edits the slot in place, or the default writes 100 + 10 x
    // run: 100, 110, 120, 130 and 140 for runs 0 to 4.
    bool RunTimedBody() override
    {
        calls << QStringLiteral("body %1/%2").arg(run.CurrentTest).arg(run.CurrentRun);
        if (onBody)
            onBody(run.CurrentTest, run.CurrentRun);
        const auto givesUp = bodyGivesUpAt.find(run.CurrentTest);
        if (givesUp != bodyGivesUpAt.end() && givesUp->second == run.CurrentRun)
            return false;
        if (count)
            count(run.RunCounts[size_t(run.CurrentRun)]);
        else
            run.RunCounts[size_t(run.CurrentRun)] = 100 + 10 * run.CurrentRun;
        return true;
    }
    void FinishTest() override { calls << QStringLiteral("finish %1").arg(run.CurrentTest); }
    void RemoveLeftScratchFiles() override { calls << QStringLiteral("remove left scratch files"); }
    QString ScratchRoot() const override { return QStringLiteral("c:/"); }
    QString NotRunReason() const override { return notRunReason; }

    RunValues& run;
    RunEnvironment& environment;
    QStringList calls;
    std::map<int, int> prepareFailsAt; // test -> run
    // The same test-to-run mapping, here for bodies that answer false.
    std::map<int, int> bodyGivesUpAt;
    // Text the runner may append to a not-run row after ": ".
    QString notRunReason;
    std::function<void(int, int)> onPrepare;
    std::function<void(int, int)> onBody;
    // Receives the current run's count slot by reference; the large-count test builds its value
    // there.
    std::function<void(double&)> count;
};

// Wires the real BenchmarkRun to the fakes. Each test sets flags, selects tests and runs, then
// reads back what the fakes logged.
class RunProtocol : public ::testing::Test {
protected:
    // Gives each test a name T<n>, and a second text W<n> at index 48 + n; the progress list shows
    // these in columns 0 and 2. The two cancel texts also get numbered names. Alice in the user
    // table is the name every stored row starts with, and the bodies are set before any run.
    RunProtocol()
    {
        for (int t = 0; t < appearance::TestCount; ++t) {
            texts.testTexts[size_t(t)] = QStringLiteral("T%1").arg(t);
            texts.testTexts[size_t(48 + t)] = QStringLiteral("W%1").arg(t);
        }
        for (int n : { CancelledRowTextNumber, CancelledRunTextNumber })
            texts.SetLanguageText(n, QStringLiteral("L%1").arg(n));
        userTable.Cell(0, 0) = QStringLiteral("Alice");
        // Sized for Cell(test, field, row), with tests up to 23, fields up to 5, and an older row
        // that moves to index 1.
        scoreTable.Reset(24, 6, 3);
        runner.SetTestBodies(&bodies);
    }

    void Select(std::initializer_list<int> tests)
    {
        // Clears earlier picks first, so each call selects exactly the tests listed.
        selection = {};
        for (int t : tests)
            selection[size_t(t)] = true;
    }
    QStringList Headings() const
    {
        QStringList list;
        for (const StatusShown& s : window.statuses)
            list << s.heading;
        return list;
    }
    QStringList Details() const
    {
        QStringList list;
        for (const StatusShown& s : window.statuses)
            list << s.detail;
        return list;
    }
    const StatusShown& LastStatus() const { return window.statuses.last(); }
    // A test counts as stored when field 0 of its newest row, the user name, is filled.
    bool Stored(int test) const { return !scoreTable.Cell(test, 0, 0).isEmpty(); }

public:
    // The waits, for the table of waits below.
    void Countdown() { runner.RunCountdown(3); }
    void Midnight() { runner.WaitPastMidnight(); }
    // Never clears peerBusy, so the host's wait can only end by its time-out; ClockWaits therefore
    // expects the clock at 1000 + BusyMembersTimeout.
    void WaitForBusyMembers()
    {
        session.hosting = true;
        session.peerBusy = true;
        runner.SetRunState(RunningRunState);
    }

protected:
    RunValues run;
    TestSelection selection {};
    appearance::TextTables texts = benchtest::NumberedTexts();
    core::TextTable userTable { 2, 1 };
    core::TextTable3D scoreTable;
    FakeEnvironment environment;
    FakeSession session;
    FakeWindow window;
    FakeRowServices rowServices;
    FakeBodies bodies { run, environment };
    ScratchFiles scratchFiles;
    // Declared last, because members are built in declaration order and this one takes references
    // to every member above it.
    BenchmarkRun runner { BenchmarkRunParts { run, selection, texts, userTable, scoreTable, environment,
        session, window, rowServices, scratchFiles } };
};

// --- Refusals ----------------------------------------------------------------

TEST_F(RunProtocol, ARunInProgressIsLeftAlone)
{
    // RunActive without a cancel request means a run is under way. The second call is turned away
    // with a message and touches nothing else.
    run.RunActive = true;
    run.CancelRequested = false;
    Select({ 0 });
    EXPECT_FALSE(runner.RunBenchmarks(ExclusiveRunMode));
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_EQ(window.messages[0].text, "L197");
    EXPECT_EQ(window.messages[0].title, "L196");
    EXPECT_EQ(window.messages[0].iconKind, 1);
    // The mode is recorded even for this refusal, while LastRunRefused stays false, unlike a
    // member's refusal.
    EXPECT_EQ(run.LastRunMode, ExclusiveRunMode);
    EXPECT_TRUE(run.RunActive);
    EXPECT_FALSE(run.LastRunRefused);
    EXPECT_TRUE(window.locks.isEmpty());
    EXPECT_TRUE(window.shownStatus.isEmpty());
    EXPECT_TRUE(bodies.calls.isEmpty());
    EXPECT_TRUE(session.sent.isEmpty());
}

TEST_F(RunProtocol, AMemberRefusesWhileItsHostRuns)
{
    // A member whose host is benchmarking may not start a run of its own.
    session.joined = true;
    session.hostBenchmarking = true;
    Select({ 0 });
    EXPECT_FALSE(runner.RunBenchmarks(NormalRunMode));
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_EQ(window.messages[0].text, "L198");
    EXPECT_EQ(window.messages[0].title, "L196");
    // The finished state with its end notice; no test ran and no lock was taken.
    EXPECT_EQ(session.sent, QStringList { "imdnPEER00000A" });
    EXPECT_EQ(window.shownStatus, QStringList { "L208" });
    EXPECT_TRUE(window.rerunEnabled);
    EXPECT_EQ(window.closeCaption, "L9");
    EXPECT_TRUE(window.locks.isEmpty());
    // One layout and one command update show that the finished state was entered exactly once.
    EXPECT_EQ(window.layouts, 1);
    EXPECT_EQ(window.commandUpdates, 1);
    EXPECT_TRUE(bodies.calls.isEmpty());
    EXPECT_FALSE(run.RunActive);
    EXPECT_TRUE(run.LastRunRefused);
    EXPECT_FALSE(run.CancelRequested);
}

TEST_F(RunProtocol, ARefusalEndsTheRepeatedRuns)
{
    session.joined = true;
    session.hostBenchmarking = true;
    // In loop mode the refusal also sets CancelRequested, so the repeated runs stop instead of
    // retrying.
    run.LoopMode = true;
    EXPECT_FALSE(runner.RunBenchmarks(NormalRunMode));
    EXPECT_TRUE(run.LastRunRefused);
    EXPECT_TRUE(run.CancelRequested);

    // The next accepted run starts clean.
    session.hostBenchmarking = false;
    EXPECT_TRUE(runner.RunBenchmarks(NormalRunMode));
    EXPECT_FALSE(run.LastRunRefused);
    EXPECT_FALSE(run.CancelRequested);
}

// --- The accepted run --------------------------------------------------------

TEST_F(RunProtocol, AcceptedRunStepByStep)
{
    Select({ 0, 2 });
    // Checks from inside the timed body that the run is marked active and the window timers are
    // suspended while timing.
    bodies.onBody = [this](int, int) {
        EXPECT_TRUE(run.RunActive);
        EXPECT_TRUE(window.suspended);
    };
    EXPECT_TRUE(runner.RunBenchmarks(NormalRunMode));

    // The progress list: one row per selected test, queued, then running and done.
    ASSERT_FALSE(window.shownLists.empty());
    const core::TextTable& first = window.shownLists.front();
    ASSERT_EQ(first.Rows(), 2);
    EXPECT_EQ(first.Cell(0, 0), "T0");
    EXPECT_EQ(first.Cell(2, 0), "W0");
    EXPECT_EQ(first.Cell(0, 1), "T2");
    // Five showings: all queued, first running, first done, second running, second done.
    EXPECT_EQ(window.rowStatuses,
        (QStringList { "L199,L199", "L221,L199", "L222,L199", "L222,L221", "L222,L222" }));
    EXPECT_EQ(run.ProgressList.Cell(1, 1), "L222");

    // Five runs per selected test, so two tests give 10 steps.
    EXPECT_EQ(window.progressMax, 10);
    // The bar starts empty and stays full once the run has ended.
    EXPECT_EQ(window.progressValues, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));

    // Countdown, then the five runs of each test, then the end.
    QStringList expected { "L213", "L213", "L213" };
    for (int i = 0; i < 5; ++i)
        expected << "L216 T0 L217";
    for (int i = 0; i < 5; ++i)
        expected << "L216 T2 L217";
    expected << "L211";
    EXPECT_EQ(Headings(), expected);
    EXPECT_EQ(Details().mid(0, 3), (QStringList { "L2143 L215", "L2142 L215", "L2141 L215" }));
    // The first run of a test shows one detail, and runs 2 to 5 show another.
    EXPECT_EQ(Details().mid(3, 5), (QStringList { "L219", "L218", "L218", "L218", "L218" }));
    EXPECT_EQ(LastStatus().detail, "L201");

    // What a killed copy left goes before anything else of the run.
    EXPECT_EQ(bodies.calls.mid(0, 5),
        (QStringList { "remove left scratch files", "reset 0", "prepare 0/0", "body 0/0", "prepare 0/1" }));
    // FinishTest runs once per test, not once per run.
    EXPECT_EQ(bodies.calls.count("finish 0"), 1);

    // Result rows: stored as row 0, shown, nothing sent offline.
    EXPECT_EQ(scoreTable.Cell(0, 0, 0), "Alice");
    EXPECT_EQ(scoreTable.Cell(0, 1, 0), "125 U"); // runs 1 to 4: 110, 120, 130, 140
    EXPECT_EQ(scoreTable.Cell(0, 2, 0), "71.43% (L205)");
    EXPECT_TRUE(Stored(2));
    EXPECT_FALSE(Stored(1));
    // Results are shown once per stored test, in test order.
    EXPECT_EQ(window.resultsShown, (QList<int> { 0, 2 }));
    EXPECT_TRUE(session.sent.isEmpty());

    // The window: locked for the run with frame 9 usable, states running then finished.
    EXPECT_EQ(window.locks, (QStringList { "off:9:0", "on:-1:0" }));
    EXPECT_EQ(window.shownStatus, (QStringList { "L207", "L208" }));
    EXPECT_EQ(window.closeCaption, "L9");
    EXPECT_TRUE(window.rerunEnabled);
    EXPECT_TRUE(window.hiddenFrames.isEmpty());
    EXPECT_EQ(window.layouts, 1);
    EXPECT_EQ(window.commandUpdates, 1);
    EXPECT_FALSE(run.RunActive);
    EXPECT_FALSE(run.RunHadFailure);
    EXPECT_EQ(run.RunMode, NormalRunMode);
}

TEST_F(RunProtocol, AnOlderResultMovesDown)
{
    Select({ 0 });
    // An existing newest row moves to row 1 when the new result takes row 0.
    scoreTable.Cell(0, 0, 0) = "Bob";
    runner.RunBenchmarks(ExclusiveRunMode);
    EXPECT_EQ(scoreTable.Cell(0, 0, 1), "Bob");
    EXPECT_EQ(scoreTable.Cell(0, 0, 0), "Alice");
    // Only the mode differs from the step-by-step run, and the label in the percent field follows
    // it: L204 here against L205 there.
    EXPECT_EQ(scoreTable.Cell(0, 2, 0), "71.43% (L204)");
}

TEST_F(RunProtocol, CloseSuccessClosesTheDialogAfterARunWithoutFailures)
{
    // With closeSuccess set, a run without a failure hides the run dialog's frame.
    window.closeSuccess = true;
    Select({ 3 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.hiddenFrames, QList<int> { RunDialogFrame });
}

TEST_F(RunProtocol, NoTestSelected)
{
    window.closeSuccess = true;
    // With nothing selected, the list still shows one empty row and the bar gets 5 steps. The
    // countdown and end still run, and with no failure the dialog closes.
    runner.RunBenchmarks(NormalRunMode);
    ASSERT_EQ(window.shownLists.size(), 1u);
    EXPECT_EQ(window.shownLists[0].Rows(), 1);
    EXPECT_EQ(window.shownLists[0].Cell(0, 0), "");
    EXPECT_EQ(window.progressMax, 5);
    EXPECT_EQ(Headings(), (QStringList { "L213", "L213", "L213", "L211" }));
    EXPECT_EQ(LastStatus().detail, "L201");
    EXPECT_EQ(window.hiddenFrames, QList<int> { RunDialogFrame });
}

TEST_F(RunProtocol, ScratchRootReachesTheDriveField)
{
    // ScratchRoot "c:/" becomes drive "C:" plus the volume label. Test 7's score carries two
    // decimals where test 0's has none.
    Select({ 7 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(scoreTable.Cell(7, 5, 0), "C: (DATA)");
    EXPECT_EQ(scoreTable.Cell(7, 1, 0), "125.00 U");
}

// The scratch files the bodies wrote go when the run ends, however it ends; the
// repeated runs keep them for their next pass until the loop ends.
struct ScratchEndCase {
    const char* name;
    const char* end; // "completed", "cancelled", "prepare fails", "body gives up"
    // Whether LoopMode is set for the run.
    bool loop;
    // Whether the file and its remembered path should survive the run.
    bool kept;
};

class ScratchFilesAtTheEnd : public RunProtocol, public ::testing::WithParamInterface<ScratchEndCase> { };

TEST_P(ScratchFilesAtTheEnd, GoUnlessTheLoopGoesOn)
{
    const ScratchEndCase& c = GetParam();
    const QString end = c.end;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/bntdata0.bnttemp";
    // Run 0 writes a real file and remembers it; in the cancelled cases, run 2 requests a cancel.
    bodies.onBody = [&](int, int r) {
        if (r == 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("scratch");
            scratchFiles.Remember(path);
        }
        if (r == 2 && end == "cancelled")
            run.CancelRequested = true;
    };
    if (end == "prepare fails")
        bodies.prepareFailsAt[8] = 3;
    if (end == "body gives up")
        bodies.bodyGivesUpAt[8] = 3;
    Select({ 8 });
    run.LoopMode = c.loop;
    // Every ending still returns true: a failure or a cancel is reported, not refused.
    ASSERT_TRUE(runner.RunBenchmarks(NormalRunMode));
    EXPECT_EQ(QFile::exists(path), c.kept);
    EXPECT_EQ(scratchFiles.Paths().isEmpty(), !c.kept);
    // The end of the loop (or the exit) takes them.
    runner.RemoveScratchFiles();
    EXPECT_FALSE(QFile::exists(path));
}

// Only the loop cases keep the files, whether their pass completed or was cancelled.
INSTANTIATE_TEST_SUITE_P(RunProtocol, ScratchFilesAtTheEnd,
    ::testing::Values(ScratchEndCase { "Completed", "completed", false, false },
        ScratchEndCase { "Cancelled", "cancelled", false, false },
        ScratchEndCase { "PreparationFailed", "prepare fails", false, false },
        ScratchEndCase { "BodyGaveUp", "body gives up", false, false },
        ScratchEndCase { "RepeatedPass", "completed", true, true },
        ScratchEndCase { "RepeatedPassCancelled", "cancelled", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A cancel acts at once: the run list and the heading say that the run was
// cancelled before its scratch files go, which waits for the drive.
TEST_F(RunProtocol, ACancelledRunSaysSoBeforeItsScratchFilesGo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/bntdata0.bnttemp";
    // Run 0's preparation writes the file and asks for a cancel before the runner moves on. The
    // prepare's own Yield then gives the snapshot hook a turn.
    bodies.onPrepare = [&](int, int r) {
        if (r != 0)
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scratch");
        scratchFiles.Remember(path);
        run.CancelRequested = true; // the click while the files are written
    };
    QStringList shownWithTheFiles;
    // At every turn while the file still exists, records the heading together with the current row
    // statuses, so the test sees what was on screen before removal.
    environment.onYield = [&] {
        if (QFile::exists(path) && !window.statuses.isEmpty())
            shownWithTheFiles << window.statuses.last().heading + " " + window.rowStatuses.last();
    };
    Select({ 8, 9 });
    ASSERT_TRUE(runner.RunBenchmarks(NormalRunMode));
    // L227 with both rows at L382 must appear while the file is still on disk, which shows the
    // cancel before the removal finishes.
    EXPECT_TRUE(shownWithTheFiles.contains("L227 L382,L382")) << shownWithTheFiles.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RunProtocol, CountsAboveTwoToThe24KeepGrowing)
{
    Select({ 0 });
    // Each run's count starts at 2^24 and adds 1 three times. A float would stay at 2^24 after the
    // first add, so 16777219 shows the count is kept as a double.
    bodies.count = [](double& count) {
        count = 16777216; // 2^24
        for (int i = 0; i < 3; ++i)
            count += 1;
    };
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(run.RunCounts[4], 16777219.0);
    // All five runs give the same count, so the score shown is that count.
    EXPECT_EQ(scoreTable.Cell(0, 1, 0), "16777219 U");
}

// --- Session notices -----------------------------------------------------------

TEST_F(RunProtocol, HostSendsTheNoticesAndScores)
{
    // As host with tests 0 and 23, the notices are the running pair, one score message per
    // selected test, then the finished pair.
    session.hosting = true;
    Select({ 0, 23 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(session.Tags(), (QStringList { "nonw", "busy", "bmua", "bmux", "imdn", "canw" }));
    const QString nul(QChar(0));
    // The stored row, field by field: user, score, percent with mode label, memory, windows, and
    // an empty drive field.
    const core::TextList row { "Alice", "125 U", "71.43% (L205)", "40% L202 8192L20", "3 (9 L203)", "" };
    // A score message is the tag and the peer id, then each field followed by a NUL character.
    EXPECT_EQ(session.sent[2], "bmuaPEER00000A" + row.join(nul) + nul);
    EXPECT_EQ(session.sent[0], "nonwPEER00000A");
    // ScoreNotice must build exactly the message the runner sent.
    EXPECT_EQ(ScoreNotice(0, "PEER00000A", row), session.sent[2]);
}

TEST_F(RunProtocol, MemberSendsBusyScoresAndDone)
{
    // A member sends one notice when running, then its score, then one notice when finished.
    session.joined = true;
    Select({ 1 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(session.Tags(), (QStringList { "busy", "bmub", "imdn" }));
}

struct StateCase {
    const char* name;
    // 0, 1 and 2 are the idle, running and finished states, as the case names show.
    int state;
    bool hosting;
    bool joined;
    QStringList tags;
    const char* statusText;
    const char* closeCaption;
    bool rerunEnabled;
};

class SetRunStateNotices : public RunProtocol, public ::testing::WithParamInterface<StateCase> { };

TEST_P(SetRunStateNotices, TextsButtonsAndNotices)
{
    const StateCase& c = GetParam();
    session.hosting = c.hosting;
    session.joined = c.joined;
    runner.SetRunState(c.state);
    EXPECT_EQ(session.Tags(), c.tags);
    EXPECT_EQ(window.shownStatus, QStringList { c.statusText });
    EXPECT_EQ(window.closeCaption, c.closeCaption);
    EXPECT_EQ(window.rerunEnabled, c.rerunEnabled);
}

// Idle sends nothing; running and finished each send one notice from a member and two from a host.
// Only the finished state enables rerun, and only running changes the close caption.
INSTANTIATE_TEST_SUITE_P(RunProtocol, SetRunStateNotices,
    ::testing::Values(StateCase { "IdleOffline", 0, false, false, {}, "L206", "L9", false },
        StateCase { "IdleHost", 0, true, false, {}, "L206", "L9", false },
        StateCase { "RunningOffline", 1, false, false, {}, "L207", "L10", false },
        StateCase { "RunningMember", 1, false, true, { "busy" }, "L207", "L10", false },
        StateCase { "RunningHost", 1, true, false, { "nonw", "busy" }, "L207", "L10", false },
        StateCase { "FinishedOffline", 2, false, false, {}, "L208", "L9", true },
        StateCase { "FinishedMember", 2, false, true, { "imdn" }, "L208", "L9", true },
        StateCase { "FinishedHost", 2, true, false, { "imdn", "canw" }, "L208", "L9", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunProtocol, HostWaitsForBusyMembers)
{
    session.hosting = true;
    session.peerBusy = true;
    // Busy clears at the fifth yield of the wait.
    int yieldsWhileBusy = 0;
    environment.onYield = [&] {
        if (session.peerBusy && ++yieldsWhileBusy == 5)
            session.peerBusy = false;
    };
    runner.SetRunState(RunningRunState);
    EXPECT_EQ(yieldsWhileBusy, 5);
    // The waiting texts are the first status shown, before anything else of the run.
    EXPECT_EQ(window.statuses.value(0).heading, "L209");
    EXPECT_EQ(window.statuses.value(0).detail, "L210");
    EXPECT_EQ(session.Tags(), (QStringList { "nonw", "busy" }));
}

TEST_F(RunProtocol, AMemberThatStaysBusyHoldsTheHostNoLongerThanTheTimeOut)
{
    session.hosting = true;
    session.peerBusy = true;
    // Starts 100 s before the end of the day with one second per yield. The yield count then
    // equals the seconds waited and must land within two of BusyMembersTimeout even after the
    // clock wraps.
    environment.clock = SecondsPerDay - 100; // the time-out runs across midnight
    environment.step = 1;
    runner.SetRunState(RunningRunState);
    EXPECT_GE(environment.yields, int(BusyMembersTimeout) - 2);
    EXPECT_LE(environment.yields, int(BusyMembersTimeout) + 2);
    EXPECT_EQ(session.Tags(), (QStringList { "nonw", "busy" }));
}

// --- Countdown and midnight --------------------------------------------------------

TEST_F(RunProtocol, CountdownWaitsASecondPerStep)
{
    // Without sleeping, 0.1 s per turn makes the wait spin about ten turns a second. The clock
    // must pass three whole seconds but not go far beyond them.
    environment.step = 0.1;
    const double start = environment.clock;
    runner.RunCountdown(3);
    EXPECT_EQ(Details(), (QStringList { "L2143 L215", "L2142 L215", "L2141 L215" }));
    EXPECT_GT(environment.clock - start, 3.0);
    EXPECT_LT(environment.clock - start, 3.7);
}

// Every wait of the driver for a clock mark sleeps in the event queue until just
// short of the mark rather than spinning turn after turn: with a clock that
// moves half a millisecond per turn, a spinning wait would take thousands of
// turns a second. The edges stay: each wait ends at the first reading past its mark.
struct SleepCase {
    const char* name;
    double start;
    std::function<void(RunProtocol&)> wait;
    double endsAfter; // the clock at the end lies in (endsAfter, endsAfter + 0.01)
    int turns; // at most this many turns
};

class ClockWaits : public RunProtocol, public ::testing::WithParamInterface<SleepCase> { };

TEST_P(ClockWaits, SleepUntilJustShortOfTheirMark)
{
    const SleepCase& c = GetParam();
    environment.clock = c.start;
    // Half a millisecond per turn with sleeping enabled; waits that honour their marks finish in
    // few turns.
    environment.step = 0.0005;
    environment.sleeps = true;
    c.wait(*this);
    EXPECT_GT(environment.clock, c.endsAfter);
    EXPECT_LT(environment.clock, c.endsAfter + 0.01);
    EXPECT_FALSE(environment.marks.empty()) << "the wait never said what it waits for";
    // The Countdown case allows at most 10 turns a second; the midnight and busy waits allow 12 x
    // 8 turns.
    EXPECT_LE(environment.yields, c.turns);
}

// The midnight case starts 10 s before the end of the day and must end just past the wrap, between
// 0 and 0.01.
INSTANTIATE_TEST_SUITE_P(RunProtocol, ClockWaits,
    ::testing::Values(
        SleepCase { "Countdown", 1000, [](RunProtocol& p) { p.Countdown(); }, 1003, 3 * 10 },
        SleepCase { "Midnight", 86390, [](RunProtocol& p) { p.Midnight(); }, 0, 12 * 8 },
        SleepCase { "BusyMembers", 1000, [](RunProtocol& p) { p.WaitForBusyMembers(); }, 1000 + BusyMembersTimeout,
            12 * 8 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunProtocol, TheCountdownShowsEachNumberASecondAfterTheOneBefore)
{
    environment.step = 0.0005;
    environment.sleeps = true;
    std::vector<double> shownAt;
    // Records the clock at the first turn after each new status, that is, when each countdown
    // number went up.
    environment.onYield = [&] {
        if (shownAt.size() < size_t(window.statuses.size()))
            shownAt.push_back(environment.clock);
    };
    runner.RunCountdown(3);
    EXPECT_EQ(Details(), (QStringList { "L2143 L215", "L2142 L215", "L2141 L215" }));
    ASSERT_EQ(shownAt.size(), 3u);
    ASSERT_FALSE(environment.marks.empty()) << "the countdown never said what it waits for";
    // The first mark the runner waits for is one second after the first number was shown.
    EXPECT_NEAR(environment.marks.front(), shownAt[0] + 1, 0.001);
    for (size_t k = 1; k < shownAt.size(); ++k) {
        // Each gap between numbers exceeds one second by less than 2 ms, so small waking errors do
        // not build up across the countdown.
        EXPECT_GT(shownAt[k] - shownAt[k - 1], 1.0);
        EXPECT_LT(shownAt[k] - shownAt[k - 1], 1.002);
    }
}

TEST_F(RunProtocol, MidnightGuardOutsideTheLastTwentySeconds)
{
    // Just before MidnightGuardSecond, the guard returns without a status or a yield.
    environment.clock = MidnightGuardSecond - 0.01;
    runner.WaitPastMidnight();
    EXPECT_TRUE(window.statuses.isEmpty());
    EXPECT_EQ(environment.yields, 0);
}

struct MidnightCase {
    const char* name;
    double start;
    double step;
};

class MidnightGuard : public RunProtocol, public ::testing::WithParamInterface<MidnightCase> { };

TEST_P(MidnightGuard, WaitsUntilTheDateHasChanged)
{
    environment.clock = GetParam().start;
    environment.step = GetParam().step;
    runner.WaitPastMidnight();
    ASSERT_EQ(window.statuses.size(), 1);
    EXPECT_EQ(window.statuses[0].heading, "L212");
    EXPECT_EQ(window.statuses[0].detail, "L176");
    // Ending below 86380 means the clock wrapped past midnight rather than stopping early; the
    // yield bound catches a wait that spins far longer.
    EXPECT_LT(environment.clock, 86380);
    EXPECT_LT(environment.yields, 200);
}

// In MissedSecondZero the readings go from 86399.7 to 1.0, because 86390.6 + 8 x 1.3 wraps. No
// reading falls inside second 0, so the wait must accept any reading after the wrap.
INSTANTIATE_TEST_SUITE_P(RunProtocol, MidnightGuard,
    ::testing::Values(MidnightCase { "From86390", 86390, 0.25 },
        MidnightCase { "FromSecond86380", 86380, 0.5 },
        // Yields delayed past the whole second 0: the wait still ends.
        MidnightCase { "MissedSecondZero", 86390.6, 1.3 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunProtocol, ARunNearMidnightWaitsThenGoesOn)
{
    // Ten seconds before midnight, the run first shows the midnight wait, then times and stores
    // test 0 after the wrap.
    environment.clock = 86390;
    Select({ 0 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.statuses.value(0).detail, "L176");
    EXPECT_TRUE(Stored(0));
}

// --- Cancellation -------------------------------------------------------------

struct CancelCase {
    const char* name;
    // Where the cancel comes: countdown, members (host's busy wait), midnight,
    // prepare t/r, body t/r.
    const char* where;
    // Test and run where the prepare or body cancels act.
    int test;
    int run;
    QList<int> stored; // tests whose result rows are stored
    // The status column as last shown, with rows joined by commas.
    const char* lastRowStatuses;
    const char* detail; // the run dialog's detail at the end
    int progress; // the bar at the end, of 15
};

class CancelAtEachPoint : public RunProtocol, public ::testing::WithParamInterface<CancelCase> { };

TEST_P(CancelAtEachPoint, TheRunEndsReportedAsStopped)
{
    const CancelCase& c = GetParam();
    const QString where = c.where;
    // Three tests of five runs each, so the bar's full length is 15.
    Select({ 0, 1, 2 });
    // closeSuccess is set so that a cancelled run can be seen to keep its dialog open.
    window.closeSuccess = true;
    if (where == "countdown") {
        int yields = 0;
        environment.onYield = [&] {
            if (++yields == 2)
                run.CancelRequested = true;
        };
    } else if (where == "members") {
        session.hosting = true;
        session.peerBusy = true;
        int yields = 0;
        environment.onYield = [&] {
            if (++yields == 3)
                run.CancelRequested = true;
        };
    } else if (where == "midnight") {
        environment.clock = 86385;
        int yields = 0;
        environment.onYield = [&] {
            if (++yields == 3)
                run.CancelRequested = true;
        };
    } else if (where == "prepare" || where == "cut prepare") {
        // Requests the cancel inside the chosen preparation; in "cut prepare", that preparation
        // also fails.
        bodies.onPrepare = [&](int t, int r) {
            if (t == c.test && r == c.run)
                run.CancelRequested = true;
        };
        // A long preparation the cancel stopped answers false.
        if (where == "cut prepare")
            bodies.prepareFailsAt = { { c.test, c.run } };
    } else {
        // A body the cancel cut short (a scratch file's read) answers false.
        if (where == "cut body")
            bodies.bodyGivesUpAt = { { c.test, c.run } };
        // Requests the cancel inside the chosen body; in "cut body", that body also returns false.
        bodies.onBody = [&](int t, int r) {
            if (t == c.test && r == c.run)
                run.CancelRequested = true;
        };
    }
    EXPECT_TRUE(runner.RunBenchmarks(NormalRunMode));

    // Heading L227 marks a stopped run; the detail is L383 unless every test had already finished.
    EXPECT_EQ(LastStatus().heading, "L227");
    EXPECT_EQ(LastStatus().detail, c.detail);
    EXPECT_TRUE(window.hiddenFrames.isEmpty()) << "a cancelled run never closes the dialog";
    EXPECT_EQ(window.rowStatuses.last(), c.lastRowStatuses);
    EXPECT_EQ(window.progressValue, c.progress);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Stored(t), c.stored.contains(t)) << "test " << t;
    EXPECT_FALSE(run.RunActive);
    EXPECT_FALSE(run.RunHadFailure) << "a cancel is no failure";
    EXPECT_FALSE(window.suspended);
    // However the run stopped, the window was locked and unlocked once and the timers are running
    // again.
    EXPECT_EQ(window.locks, (QStringList { "off:9:0", "on:-1:0" }));
}

// The progress column gives the runs that counted. A cancel at the preparation of test 1 run 2
// leaves 5 + 2 = 7; a body cut short at the same run leaves 8; a body cut at run 4 leaves 10,
// though test 1 stores nothing.
INSTANTIATE_TEST_SUITE_P(RunProtocol, CancelAtEachPoint,
    ::testing::Values(
        // Tests the cancel stopped or never let start say so, and so does the detail.
        CancelCase { "DuringTheCountdown", "countdown", 0, 0, {}, "L382,L382,L382", "L383", 0 },
        CancelCase { "WhileTheHostWaitsForMembers", "members", 0, 0, {}, "L382,L382,L382", "L383", 0 },
        CancelCase { "DuringTheMidnightWait", "midnight", 0, 0, {}, "L382,L382,L382", "L383", 0 },
        CancelCase { "AtAPreparation", "prepare", 1, 2, { 0 }, "L222,L382,L382", "L383", 7 },
        CancelCase { "StoppingAPreparation", "cut prepare", 1, 2, { 0 }, "L222,L382,L382", "L383", 7 },
        // A run the cancel cut short stores nothing of its test, as a cancel before it.
        CancelCase { "CuttingABodyShort", "cut body", 1, 2, { 0 }, "L222,L382,L382", "L383", 8 },
        CancelCase { "CuttingTheFifthRunShort", "cut body", 1, 4, { 0 }, "L222,L382,L382", "L383", 10 },
        // The fifth run under way completes its test.
        CancelCase { "DuringTheFifthRun", "body", 1, 4, { 0, 1 }, "L222,L222,L382", "L383", 10 },
        // Nothing was left to stop: every test ran, and the bar is full.
        CancelCase { "DuringTheLastTestsFifthRun", "body", 2, 4, { 0, 1, 2 }, "L222,L222,L222", "L201", 15 }),
    [](const auto& info) { return std::string(info.param.name); });

// A test reaches the last seconds before midnight between two of its runs and
// the user cancels while it waits for the date to change: no further timing starts
// (it would cross midnight) and the run ends reported as stopped.
TEST_F(RunProtocol, ACancelWhileATestWaitsPastMidnightStartsNoTiming)
{
    Select({ 0, 1, 2 });
    // Between runs 1 and 2 of test 1, the clock jumps to 15 s before the end of the day, so the
    // next run must first wait for midnight.
    bodies.onBody = [&](int t, int r) {
        if (t == 1 && r == 1)
            environment.clock = 86385;
    };
    // Cancels as soon as the midnight detail is the latest status.
    environment.onYield = [&] {
        if (!window.statuses.isEmpty() && window.statuses.last().detail == "L176")
            run.CancelRequested = true;
    };
    EXPECT_TRUE(runner.RunBenchmarks(NormalRunMode));

    EXPECT_EQ(bodies.calls.filter("body 1/"), (QStringList { "body 1/0", "body 1/1" }));
    EXPECT_TRUE(bodies.calls.filter(" 2/").isEmpty()) << "test 2 never starts";
    // The clock never wrapped: the wait ended at the cancel rather than at midnight.
    EXPECT_LT(environment.clock, SecondsPerDay);
    EXPECT_GE(environment.clock, 86385) << "the wait ended at the cancel, before midnight";
    EXPECT_EQ(window.rowStatuses.last(), "L222,L382,L382");
    EXPECT_TRUE(Stored(0));
    EXPECT_FALSE(Stored(1));
    EXPECT_EQ(LastStatus().heading, "L227");
    EXPECT_EQ(LastStatus().detail, "L383");
    EXPECT_FALSE(run.RunActive);
}

TEST_F(RunProtocol, ACancelledCountdownSkipsItsRemainingSeconds)
{
    // Cancels at the very first yield, after the first number is shown; the other two numbers are
    // skipped.
    environment.onYield = [this] { run.CancelRequested = true; };
    runner.RunCountdown(3);
    EXPECT_EQ(window.statuses.size(), 1);
}

TEST_F(RunProtocol, ACancelledMediaTestPutsItsWindowAway)
{
    // Test 15 is cancelled at the preparation of run 2. The media window is put away once with
    // flag 0, and FinishTest is still the last body call.
    Select({ 15 });
    bodies.onPrepare = [this](int, int r) {
        if (r == 2)
            run.CancelRequested = true;
    };
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(rowServices.mediaFlags, QList<int> { 0 });
    EXPECT_EQ(bodies.calls.last(), "finish 15");
}

// --- Tests that cannot run -----------------------------------------------------

TEST_F(RunProtocol, ATestThatCannotRunSaysWhyInItsRow)
{
    // Test 7 gives up on its first run; its row shows the not-run text followed by ": " and the
    // reason.
    Select({ 0, 7 });
    bodies.bodyGivesUpAt = { { 7, 0 } };
    bodies.notRunReason = QStringLiteral("cannot write to /data/scratch/");
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.rowStatuses.last(), "L222,L223: cannot write to /data/scratch/");
    EXPECT_FALSE(Stored(7));
}

TEST_F(RunProtocol, APreparationThatFailsSkipsTheTest)
{
    Select({ 0, 2, 13 });
    window.closeSuccess = true;
    // Test 2 fails at once and test 13 after three good runs; both rows read not run, and neither
    // is stored.
    bodies.prepareFailsAt = { { 2, 0 }, { 13, 3 } };
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.rowStatuses.last(), "L222,L223,L223");
    EXPECT_TRUE(Stored(0));
    EXPECT_FALSE(Stored(2));
    EXPECT_FALSE(Stored(13)); // its earlier runs are dropped
    // A test that fails partway through still gets FinishTest.
    EXPECT_TRUE(bodies.calls.contains("finish 13"));
    EXPECT_EQ(LastStatus().heading, "L211");
    EXPECT_EQ(LastStatus().detail, "L200");
    // A failure keeps the dialog open even with closeSuccess set.
    EXPECT_TRUE(window.hiddenFrames.isEmpty());
    EXPECT_TRUE(run.RunHadFailure);
    EXPECT_EQ(window.progressValues.last(), 15); // every test had its turn
}

TEST_F(RunProtocol, ABodyThatGivesUpSkipsTheTest)
{
    Select({ 16, 17 });
    // Test 16's body gives up at run 1, so run 2 is never prepared; test 17 is unaffected.
    bodies.bodyGivesUpAt = { { 16, 1 } };
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.rowStatuses.last(), "L223,L222");
    EXPECT_FALSE(Stored(16));
    EXPECT_TRUE(Stored(17));
    EXPECT_FALSE(bodies.calls.contains("prepare 16/2"));
    EXPECT_EQ(LastStatus().detail, "L200");
}

TEST_F(RunProtocol, TheStandInBodiesMarkEveryTestNotRun)
{
    // With no bodies set, every selected test is marked not run and the run ends as failed.
    runner.SetTestBodies(nullptr);
    Select({ 0, 5 });
    runner.RunBenchmarks(NormalRunMode);
    EXPECT_EQ(window.rowStatuses.last(), "L223,L223");
    EXPECT_FALSE(Stored(0));
    EXPECT_EQ(LastStatus().detail, "L200");
}

// --- Loop mode -------------------------------------------------------------------

TEST_F(RunProtocol, LoopModeStoresNothingAndHidesTheMediaWindow)
{
    // Two loop passes as host, with close-success set and three tests selected.
    run.LoopMode = true;
    session.hosting = true;
    window.closeSuccess = true;
    Select({ 0, 14, 20 });
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(runner.RunBenchmarks(NormalRunMode));
    for (int t = 0; t < 24; ++t)
        EXPECT_FALSE(Stored(t)) << "test " << t;
    EXPECT_TRUE(window.resultsShown.isEmpty());
    EXPECT_FALSE(session.Tags().join(',').contains("bmu"));
    // Four media calls with flag 0 over the two passes.
    EXPECT_EQ(rowServices.mediaFlags, (QList<int> { 0, 0, 0, 0 }));
    EXPECT_FALSE(Headings().contains("L213")) << "no countdown";
    // In loop mode, the third lock argument is 1 rather than 0.
    EXPECT_EQ(window.locks.first(), "off:9:1");
    EXPECT_TRUE(window.hiddenFrames.isEmpty()) << "the cancel button stays reachable";
    EXPECT_EQ(window.rowStatuses.last(), "L222,L222,L222");
}

// --- Timers, status, rows ----------------------------------------------------------

TEST_F(RunProtocol, SuspendTimersRoundTrip)
{
    // An argument of 0 suspends and -1 restores; the first suspension saves every interval before
    // the window starts reading zeros.
    runner.SuspendTimers(0);
    EXPECT_TRUE(window.suspended);
    EXPECT_EQ(run.SavedTimerIntervals, (std::array<int, 6> { 200, 500, 0, 5000, 0, 0 }));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window.TimerInterval(i), 0);
    runner.SuspendTimers(0); // a second suspension keeps what the first saved
    EXPECT_EQ(run.SavedTimerIntervals[0], 200);
    runner.SuspendTimers(-1);
    EXPECT_FALSE(window.suspended);
    EXPECT_EQ(window.TimerInterval(3), 5000);
    runner.SuspendTimers(-1); // nothing to restore
    EXPECT_EQ(window.suspendCalls, (QList<bool> { true, false }));
}

TEST_F(RunProtocol, StatusCodes)
{
    // Code 5 shows the run heading for test 5; the detail strings "1" and "2" give the two details
    // seen at a first run and at a later run.
    runner.ShowBenchmarkStatus(NoticeStatus, "prep");
    runner.ShowBenchmarkStatus(5, "1");
    runner.ShowBenchmarkStatus(5, "2");
    // RunEndStatus keeps the given detail; its heading is L211, or L227 once CancelRequested is
    // set.
    runner.ShowBenchmarkStatus(RunEndStatus, "L201");
    run.CancelRequested = true;
    runner.ShowBenchmarkStatus(RunEndStatus, "L200");
    const int before = environment.yields;
    runner.ShowBenchmarkStatus(24, "x"); // no such code: nothing shown, still a yield
    runner.ShowBenchmarkStatus(-5, "x");
    EXPECT_EQ(environment.yields, before + 2);
    EXPECT_EQ(Headings(), (QStringList { "L212", "L216 T5 L217", "L216 T5 L217", "L211", "L227" }));
    EXPECT_EQ(Details(), (QStringList { "prep", "L219", "L218", "L201", "L200" }));
}

TEST_F(RunProtocol, RowStatusOutsideTheListChangesNothing)
{
    // A table of three columns and one row, so row 0 is the only valid row.
    run.ProgressList = core::TextTable(3, 1);
    run.CurrentProgressRow = -1;
    runner.SetProgressRowStatus(RowRunning);
    run.CurrentProgressRow = 1;
    runner.SetProgressRowStatus(RowRunning);
    run.CurrentProgressRow = 0;
    // Status 4 is not a known row status and changes nothing either.
    runner.SetProgressRowStatus(4);
    EXPECT_TRUE(window.shownLists.empty());
    // RowPreparing on row 0 is the one call here that shows the list.
    runner.SetProgressRowStatus(RowPreparing);
    EXPECT_EQ(window.rowStatuses, QStringList { "L220" });
}

} // namespace
