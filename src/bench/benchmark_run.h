// The benchmark run: who may start one, the run state shown and told to the
// session, the countdown, the midnight guard, the suspended window timers, the
// five runs of every selected test with its progress row and status texts, and
// the result row stored, sent and shown after each test.
#pragma once

#include "appearance/text_tables.h"
#include "bench/result_rows.h"
#include "bench/run_session.h"
#include "bench/run_values.h"
#include "bench/run_window.h"
#include "bench/test_selection_file.h"
#include "core/string_tables.h"

#include <QString>

namespace bench {

// Run states of SetRunState.
inline constexpr int IdleRunState = 0;
inline constexpr int RunningRunState = 1;
inline constexpr int FinishedRunState = 2;

// Codes of ShowBenchmarkStatus besides the test numbers 0 to 23.
inline constexpr int WaitingForMembersStatus = -4;
inline constexpr int RunEndStatus = -3;
inline constexpr int NoticeStatus = -2;
inline constexpr int CountdownStatus = -1;


// The status of a test that a cancel stopped or never let start, and the run
// dialog's detail after such a cancel. The English texts stand in when the
// language lacks them.
inline constexpr int CancelledRowTextNumber = 382;
inline constexpr int CancelledRunTextNumber = 383;
inline const QString CancelledRowText = QStringLiteral("Canceled");
inline const QString CancelledRunText
    = QStringLiteral("The run was canceled before every test had run; the list shows which.");

// No run starts within the last 20 seconds before midnight.
inline constexpr int MidnightGuardSecond = 86380;
inline constexpr double SecondsPerDay = 86400;
// A host waits this long at most for the members that are still running a benchmark.
inline constexpr double BusyMembersTimeout = 600; // seconds

// The score notice of test t: "bmu" and the test's letter, the PeerId, then the
// six fields each followed by NUL.
QString ScoreNotice(int test, const QString& peerId, const core::TextList& resultRow);

// Stands in until the test bodies are part of the program: every test is marked not run.
class NoTestBodies : public TestBodyRunner {
public:
    void ResetBenchmarkBuffers() override { }
    bool PrepareBenchmarkRun() override { return false; }
    bool RunTimedBody() override { return false; }
    void FinishTest() override { }
};

struct BenchmarkRunParts {
    RunValues& run;
    const TestSelection& selection;
    const appearance::TextTables& texts;
    const core::TextTable& userTable; // row 0: this installation's user name
    core::TextTable3D& scoreTable;
    RunEnvironment& environment;
    RunSession& session;
    RunWindow& window;
    ResultRowServices& rowServices;
    // The scratch files the disk tests wrote (the bodies keep the same record);
    // the result row of tests 7 to 9 deletes them.
    ScratchFiles& scratchFiles;
};

class BenchmarkRun : public RunStatus {
public:
    explicit BenchmarkRun(BenchmarkRunParts parts);

    // The bodies of the twenty-four tests; null: NoTestBodies.
    void SetTestBodies(TestBodyRunner* bodies);

    // Runs the selected tests in mode 0 (normal) or -1 (exclusive). Returns
    // false when the run was refused: a run is in progress, or the host of the
    // session is running a benchmark (then RunValues::LastRunRefused is set too,
    // and inside the repeated runs CancelRequested, so that they end).
    bool RunBenchmarks(int mode);
    // 0 idle, 1 running, 2 finished: the run display, the buttons and the
    // session notices; 1 makes a host wait for its busy members.
    void SetRunState(int state);
    // The run dialog's heading and detail for a code, then one yield.
    void ShowBenchmarkStatus(int code, const QString& text) override;
    // Status kind 0 to 3 of the current progress row; the list is shown again.
    void SetProgressRowStatus(int kind) override;
    // The status with the reason after it, as a test that did not run says why.
    void ShowRowStatus(int kind, const QString& reason);
    // Seconds n down to 1, about a second each; ends early on cancel.
    void RunCountdown(int seconds);
    // In the last 20 seconds of the day: waits until the date has changed, or cancel.
    void WaitPastMidnight();
    // 0 stops the window timers and keeps their intervals, -1 gives them back.
    void SuspendTimers(int flag);

    // Deletes the scratch files the disk tests wrote (the end of a run, of the
    // repeated runs, the exit), once the drive is done with those still being
    // written.
    void RemoveScratchFiles();

    // The result row of the test finished last.
    const core::TextList& ResultRow() const { return resultRow; }

private:
    enum class TestOutcome { Completed, NotRun, Cancelled };

    TestOutcome RunTest(int test);
    void FinishTest(int test);
    void StopTest(int test);
    // The current test and every one after it are marked cancelled.
    void MarkCancelledRows();
    void StoreResult(int test);
    void EndOfTests();
    void CloseRun(bool windowLocked);
    // Yields until the clock passes `until`, the clock falls back past midnight,
    // or the run is cancelled.
    void WaitForClock(double until);
    void Yield() { parts.environment.Yield(); }
    QString Lang(int n) const { return parts.texts.LanguageText(n); }
    bool InSession() const { return parts.session.IsHosting() || parts.session.IsJoined(); }
    void SendNotice(const QString& tag);

    BenchmarkRunParts parts;
    TestBodyRunner* bodies;
    NoTestBodies noBodies;
    core::TextList resultRow;
    bool timersSuspended = false;
    bool rowsCancelled = false; // the cancel stopped a test or kept one from starting
};

} // namespace bench
