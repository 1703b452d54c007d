// The benchmark run driver around the test bodies.
#include "bench/benchmark_run.h"

#include "bench/results_file.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

bool UsesMediaWindow(int test)
{
    return test == 14 || test == 15 || (test >= 20 && test <= 23);
}

// Seconds from `from` to `to` on the clock, across one midnight.
double Elapsed(double from, double to)
{
    return to >= from ? to - from : to + SecondsPerDay - from;
}

} // namespace

QString ScoreNotice(int test, const QString& peerId, const core::TextList& resultRow)
{
    core::TextList fields = resultRow;
    while (fields.size() < ResultFieldCount)
        fields.append(QString());
    while (fields.size() > ResultFieldCount)
        fields.removeLast();
    return QStringLiteral("bmu") + QChar(char16_t(u'a' + test)) + peerId + core::JoinList(fields);
}

BenchmarkRun::BenchmarkRun(BenchmarkRunParts parts)
    : parts(parts)
    , bodies(&noBodies)
{
}

void BenchmarkRun::SetTestBodies(TestBodyRunner* runner)
{
    bodies = runner ? runner : &noBodies;
}

bool BenchmarkRun::RunBenchmarks(int mode)
{
    RunValues& run = parts.run;
    RunWindow& window = parts.window;
    run.LastRunMode = mode;

    // The run in progress goes on untouched.
    if (run.RunActive) {
        window.ShowMessage(Lang(197), Lang(196), 1);
        return false;
    }
    if (parts.session.HostBenchmarking()) {
        window.ShowMessage(Lang(198), Lang(196), 1);
        run.LastRunRefused = true;
        // The repeated runs would start the refused run again at once, for as
        // long as the host runs; they end here instead.
        if (run.LoopMode)
            run.CancelRequested = true;
        CloseRun(false);
        return false;
    }

    run.RunActive = true;
    run.CancelRequested = false;
    run.LastRunRefused = false;
    window.EnableMainWindow(false, RunDialogFrame, run.LoopMode ? 1 : 0);
    run.RunMode = mode;

    bodies->RemoveLeftScratchFiles();
    run.ProgressList = core::TextTable(3, 1);
    SuspendTimers(0);
    for (int t = 0; t < appearance::TestCount; ++t) {
        if (!parts.selection[size_t(t)])
            continue;
        core::AddRow(run.ProgressList);
        const int row = run.ProgressList.LastRow();
        run.ProgressList.Cell(0, row) = parts.texts.TestName(t);
        run.ProgressList.Cell(1, row) = Lang(199);
        run.ProgressList.Cell(2, row) = parts.texts.TestText(2, t);
    }
    window.ShowProgressList(run.ProgressList);
    // The last run's bar stays until this one starts.
    window.SetProgressValue(0);

    SetRunState(RunningRunState);
    if (!run.LoopMode)
        RunCountdown(3);

    const int progressMax = 5 * run.ProgressList.Rows();
    window.SetProgressMax(progressMax);
    run.CurrentProgressRow = -1;
    run.RunHadFailure = false;
    rowsCancelled = false;

    for (int t = 0; t < appearance::TestCount; ++t) {
        if (!parts.selection[size_t(t)])
            continue;
        if (RunTest(t) == TestOutcome::Cancelled)
            break;
    }

    // Every test has had its turn: the bar stays full, also past the runs of a
    // test that could not run. A cancelled run's bar stays where it stopped.
    if (!rowsCancelled && window.ProgressValue() != progressMax)
        window.SetProgressValue(progressMax);
    // How the run ended is said first: a cancel acts at once, also while the
    // drive is still busy with scratch files, which go after.
    EndOfTests();
    // A cancelled or failed disk test computed no result row to delete its
    // files; the repeated runs leave theirs to the next pass, and the end of
    // the loop takes them.
    if (!run.LoopMode)
        RemoveScratchFiles();
    CloseRun(true);
    return true;
}

void BenchmarkRun::RemoveScratchFiles()
{
    ScratchFiles& files = parts.scratchFiles;
    files.StopWriting();
    // The drive finishes the piece it is on (seconds, when another program
    // writes to it too); the window serves its events meanwhile.
    while (files.Writing())
        parts.environment.YieldUntil(parts.environment.Clock() + ScratchWaitTurn);
    files.RemoveAll();
}

BenchmarkRun::TestOutcome BenchmarkRun::RunTest(int test)
{
    RunValues& run = parts.run;
    run.CurrentTest = test;
    run.CurrentProgressRow += 1;
    SetProgressRowStatus(RowRunning);
    run.RunCounts = {};
    run.CurrentRun = 0;
    bodies->ResetBenchmarkBuffers();

    for (int r = 0; r < RunCountCount; ++r) {
        run.CurrentRun = r;
        const bool prepared = bodies->PrepareBenchmarkRun();
        // Long preparations (scratch files, a drive's listing) stop on the
        // cancel: the test is cancelled, not failed.
        if (!prepared && !run.CancelRequested) {
            ShowRowStatus(RowNotRun, bodies->NotRunReason());
            run.RunHadFailure = true;
            StopTest(test);
            return TestOutcome::NotRun;
        }
        if (run.CancelRequested) {
            MarkCancelledRows();
            StopTest(test);
            return TestOutcome::Cancelled;
        }
        parts.window.SetProgressValue(parts.window.ProgressValue() + 1);
        Yield();
        WaitPastMidnight();
        // A midnight wait cut short by the cancel must not start a timing that
        // would cross midnight.
        if (run.CancelRequested) {
            MarkCancelledRows();
            StopTest(test);
            return TestOutcome::Cancelled;
        }
        ShowBenchmarkStatus(test, QString::number(r + 1));
        const bool ranThrough = bodies->RunTimedBody();
        // A body that the cancel cut short (a scratch file's write or read, a
        // wait for a page or an answer) leaves no measurement: the run stops.
        if (!ranThrough && run.CancelRequested) {
            MarkCancelledRows();
            StopTest(test);
            return TestOutcome::Cancelled;
        }
        if (!ranThrough) {
            ShowRowStatus(RowNotRun, bodies->NotRunReason());
            run.RunHadFailure = true;
            StopTest(test);
            return TestOutcome::NotRun;
        }
    }
    FinishTest(test);
    return TestOutcome::Completed;
}

void BenchmarkRun::FinishTest(int test)
{
    bodies->FinishTest();
    SetProgressRowStatus(RowDone);
    if (parts.run.LoopMode) {
        if (UsesMediaWindow(test))
            parts.rowServices.ShowMediaWindow(0);
        return;
    }
    StoreResult(test);
}

// A test that ends before its fifth run (not run, gave up, cancelled) leaves no
// player open and no media window over the desktop: the bodies finish it as
// after a fifth run.
void BenchmarkRun::StopTest(int test)
{
    bodies->FinishTest();
    if (UsesMediaWindow(test))
        parts.rowServices.ShowMediaWindow(0);
}

void BenchmarkRun::MarkCancelledRows()
{
    RunValues& run = parts.run;
    if (run.ProgressList.Columns() < 2)
        return;
    const QString cancelled = ResultsMessageText(parts.texts, CancelledRowTextNumber, CancelledRowText);
    for (int row = std::max(run.CurrentProgressRow, 0); row < run.ProgressList.Rows(); ++row)
        run.ProgressList.Cell(1, row) = cancelled;
    rowsCancelled = true;
    parts.window.ShowProgressList(run.ProgressList);
}

void BenchmarkRun::StoreResult(int test)
{
    const RunValues& run = parts.run;
    const ResultRowInput input { test, run.RunCounts, run.RunMode, bodies->ScratchRoot(),
        parts.userTable.CellOr(0, 0) };
    ComputeResultRow(input, parts.texts, parts.rowServices, parts.scratchFiles, resultRow);

    if (InSession())
        parts.session.SendNetMessage(ScoreNotice(test, parts.session.PeerId(), resultRow), -1, -1);

    core::TextTable3D& scores = parts.scoreTable;
    if (scores.IsSized() && test < scores.Groups()) {
        core::ShiftHistory(scores, test);
        for (int field = 0; field < ResultFieldCount && field < scores.Columns(); ++field)
            scores.Cell(test, field, 0) = resultRow.value(field);
    }
    parts.window.ShowTestResults(test);
}

void BenchmarkRun::EndOfTests()
{
    const RunValues& run = parts.run;
    SuspendTimers(-1);
    if (rowsCancelled) {
        // A stopped run says so and stays on screen, whatever CloseSuccess says.
        ShowBenchmarkStatus(
            RunEndStatus, ResultsMessageText(parts.texts, CancelledRunTextNumber, CancelledRunText));
    } else if (run.RunHadFailure) {
        ShowBenchmarkStatus(RunEndStatus, Lang(200));
    } else {
        ShowBenchmarkStatus(RunEndStatus, Lang(201));
        // The repeated runs keep the dialog: its cancel button is their only way out.
        // A cancel after the last test has stopped nothing, but the user asked to stop.
        if (parts.window.CloseAfterSuccess() && !run.LoopMode && !run.CancelRequested)
            parts.window.HideFrame(RunDialogFrame);
    }
}

void BenchmarkRun::CloseRun(bool windowLocked)
{
    RunWindow& window = parts.window;
    SetRunState(FinishedRunState);
    window.LayoutCurrentPage();
    // Only the lock this run took is released; a refused run took none.
    if (windowLocked)
        window.EnableMainWindow(true, -1, 0);
    window.UpdateCommandStates();
    parts.run.RunActive = false;
}

void BenchmarkRun::SendNotice(const QString& tag)
{
    parts.session.SendNetMessage(tag + parts.session.PeerId(), -1, -1);
}

void BenchmarkRun::SetRunState(int state)
{
    RunWindow& window = parts.window;
    RunSession& session = parts.session;
    switch (state) {
    case IdleRunState:
        window.SetStatusText(2, Lang(206));
        window.SetRerunEnabled(false);
        window.SetCloseCaption(Lang(9));
        break;
    case RunningRunState:
        window.SetStatusText(2, Lang(207));
        window.SetRerunEnabled(false);
        window.SetCloseCaption(Lang(10));
        if (session.IsHosting()) {
            SendNotice(QStringLiteral("nonw"));
            ShowBenchmarkStatus(WaitingForMembersStatus, QString());
            // The members' runs end on their own; a member that never says so
            // holds the host no longer than the time-out.
            const double start = parts.environment.Clock();
            while (session.AnyPeerBusy() && !parts.run.CancelRequested
                && Elapsed(start, parts.environment.Clock()) < BusyMembersTimeout)
                parts.environment.YieldUntil(start + BusyMembersTimeout);
        }
        if (InSession())
            SendNotice(QStringLiteral("busy"));
        break;
    case FinishedRunState:
        window.SetStatusText(2, Lang(208));
        window.SetCloseCaption(Lang(9));
        if (InSession())
            SendNotice(QStringLiteral("imdn"));
        if (session.IsHosting())
            SendNotice(QStringLiteral("canw"));
        window.SetRerunEnabled(true);
        break;
    default:
        return;
    }
    window.RefreshStatusBar();
}

void BenchmarkRun::ShowBenchmarkStatus(int code, const QString& text)
{
    const appearance::TextTables& texts = parts.texts;
    QString heading;
    QString detail;
    bool known = true;
    switch (code) {
    case WaitingForMembersStatus:
        heading = Lang(209);
        detail = Lang(210);
        break;
    case RunEndStatus:
        heading = Lang(parts.run.CancelRequested ? 227 : 211);
        detail = text;
        break;
    case NoticeStatus:
        heading = Lang(212);
        detail = text;
        break;
    case CountdownStatus:
        heading = Lang(213);
        detail = Lang(214) + text + QLatin1Char(' ') + Lang(215);
        break;
    default:
        if (code >= 0 && code < appearance::TestCount) {
            heading = Lang(216) + QLatin1Char(' ') + texts.TestName(code) + QLatin1Char(' ') + Lang(217);
            detail = Lang(text.toDouble() > 1 ? 218 : 219);
        } else {
            known = false;
        }
        break;
    }
    if (known)
        parts.window.SetRunStatusTexts(heading, detail);
    Yield();
}

void BenchmarkRun::SetProgressRowStatus(int kind)
{
    ShowRowStatus(kind, QString());
}

void BenchmarkRun::ShowRowStatus(int kind, const QString& reason)
{
    RunValues& run = parts.run;
    if (kind < RowPreparing || kind > RowNotRun || run.CurrentProgressRow < 0
        || run.CurrentProgressRow >= run.ProgressList.Rows() || run.ProgressList.Columns() < 2)
        return;
    run.ProgressList.Cell(1, run.CurrentProgressRow)
        = reason.isEmpty() ? Lang(220 + kind) : Lang(220 + kind) + QStringLiteral(": ") + reason;
    parts.window.ShowProgressList(run.ProgressList);
}

void BenchmarkRun::WaitForClock(double until)
{
    double last = parts.environment.Clock();
    while (!parts.run.CancelRequested) {
        const double now = parts.environment.Clock();
        if (now > until || now < last)
            return;
        last = now;
        parts.environment.YieldUntil(until);
    }
}

void BenchmarkRun::RunCountdown(int seconds)
{
    WaitPastMidnight();
    for (int k = seconds; k >= 1 && !parts.run.CancelRequested; --k) {
        ShowBenchmarkStatus(CountdownStatus, QString::number(k));
        parts.run.TimingMark = parts.environment.Clock() + 1;
        WaitForClock(parts.run.TimingMark);
    }
}

void BenchmarkRun::WaitPastMidnight()
{
    double last = parts.environment.Clock();
    if (std::floor(last) < MidnightGuardSecond)
        return;
    ShowBenchmarkStatus(NoticeStatus, Lang(176));
    // The date has changed once the clock falls back below a value it had; a
    // wait that misses second 0 still ends.
    while (!parts.run.CancelRequested) {
        parts.environment.YieldUntil(SecondsPerDay);
        const double now = parts.environment.Clock();
        if (now < last)
            return;
        last = now;
    }
}

void BenchmarkRun::SuspendTimers(int flag)
{
    if (flag == 0 && !timersSuspended) {
        for (int i = 0; i < RunTimerCount; ++i)
            parts.run.SavedTimerIntervals[size_t(i)] = parts.window.TimerInterval(i);
        parts.window.SuspendWindowTimers(true);
        timersSuspended = true;
    } else if (flag == -1 && timersSuspended) {
        parts.window.SuspendWindowTimers(false);
        timersSuspended = false;
    }
}

} // namespace bench
