// The values of a benchmark run that the run driver, the test bodies and the
// commands around them share, and the two things every timed loop needs from
// outside: the clock and a way to let the event queue run.
#pragma once

#include "bench/result_rows.h"
#include "core/string_tables.h"

#include <QString>
#include <array>

namespace bench {

inline constexpr int RunTimerCount = 6;

struct RunValues {
    bool RunActive = false; // a run is in progress
    bool CancelRequested = false; // the user asked the run to stop
    bool LoopMode = false; // the run is one pass of the repeated runs
    int RunMode = NormalRunMode; // the current run: 0 normal, -1 exclusive
    int LastRunMode = NormalRunMode; // the mode of the most recent start, refused or not
    // The most recent start was refused because the session's host is running a
    // benchmark (a refusal for a run in progress leaves it alone). The repeated
    // runs end on it instead of starting the refused run again and again.
    bool LastRunRefused = false;
    int CurrentTest = 0; // 0 to 23
    int CurrentRun = 0; // 0 to 4
    RunCountArray RunCounts {}; // the measurement of each run of the current test
    double TimingMark = 0; // end of a one-second window, or start of a one-pass timing
    int CurrentProgressRow = -1;
    bool RunHadFailure = false;
    std::array<int, RunTimerCount> SavedTimerIntervals {};
    core::TextTable ProgressList; // name, status, description word
};

// Seconds since midnight with a fractional part (0 at midnight), and the
// yield to the event queue. The program uses the real clock and the Qt event
// loop; tests inject a clock that moves when they say.
class RunEnvironment {
public:
    virtual ~RunEnvironment() = default;
    virtual double Clock() = 0;
    virtual void Yield() = 0;
    // One turn of a wait that ends when the clock passes mark (or sooner, on
    // what the events bring): the event queue runs as in Yield, and when it is
    // empty the wait sleeps in it until an event comes or the clock is just short
    // of mark, so that the wait holds no processor and still sees the mark pass
    // at the reading it always did. A mark already reached makes it a Yield.
    virtual void YieldUntil(double mark)
    {
        (void)mark;
        Yield();
    }
};

// Kinds of SetProgressRowStatus (language texts 220 to 223).
inline constexpr int RowPreparing = 0;
inline constexpr int RowRunning = 1;
inline constexpr int RowDone = 2;
inline constexpr int RowNotRun = 3;

// What the test bodies may show through the run driver while they prepare:
// the run dialog's two status labels and the status of the current progress row.
class RunStatus {
public:
    virtual ~RunStatus() = default;
    virtual void ShowBenchmarkStatus(int code, const QString& text) = 0;
    virtual void SetProgressRowStatus(int kind) = 0;
};

// What the run driver asks of the twenty-four test bodies for the test in
// RunValues::CurrentTest and the run in RunValues::CurrentRun.
class TestBodyRunner {
public:
    virtual ~TestBodyRunner() = default;
    // Empties the work buffers before a test's first run.
    virtual void ResetBenchmarkBuffers() = 0;
    // Prepares the current run; false when the test cannot run (it has said why).
    virtual bool PrepareBenchmarkRun() = 0;
    // The timed body: fills RunCounts[CurrentRun]. False when the run gave up
    // (no usable page, a failed scratch write or read): the test is marked not run.
    virtual bool RunTimedBody() = 0;
    // After the fifth run: the media tests stop and close their player.
    virtual void FinishTest() = 0;
    // Before a run: scratch files a copy of the program that ended without its
    // clean-up (killed) left in the scratch folder go.
    virtual void RemoveLeftScratchFiles() { }
    // The root of the drive the current disk test (7 to 12) works on, ending in
    // "/"; the result row names it. Empty for the other tests.
    virtual QString ScratchRoot() const { return {}; }
    // Why the current test could not run, for its progress row; empty when there
    // is nothing more to say than that it did not run.
    virtual QString NotRunReason() const { return {}; }
};

} // namespace bench
