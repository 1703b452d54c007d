// Helper programs run with QProcess: an argument list, no shell, a process group
// of their own that the time-out ends as a whole.
#include "platform/mail/program_runner.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <signal.h>
#include <unistd.h>

namespace platform::mail {

namespace {

// Run gives up when the program has not started within this many milliseconds.
constexpr int StartWaitMs = 10000;
constexpr int KillWaitMs = 2000;

// A mail program may hand the message to children of its own (a delivery agent, a
// composer); they join its group, so ending the group leaves none of them behind.
void StartInOwnGroup(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The modifier runs in the child before the program replaces it; setpgid(0, 0) makes the child
    // the leader of a new group whose id is its pid.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, arguments, QIODevice::WriteOnly);
}

// A negative pid makes kill reach the whole group. The pid check skips processes that never
// started, since kill(0) would hit the caller's own group. It then waits up to KillWaitMs for the
// process to end.
void EndGroup(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(KillWaitMs);
}

// A crash counts as not finished and gets exit code -1.
ProgramRun Ended(const QProcess& process)
{
    ProgramRun run;
    run.started = true;
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? process.exitCode() : -1;
    return run;
}

} // namespace

struct ProcessRunner::Pending {
    QProcess process;
    QTimer timeout;
    RunDone done;
};

ProcessRunner::ProcessRunner() = default;

// Disconnecting first keeps the signals caused by the kill from reaching Finish, so no done
// callback runs.
ProcessRunner::~ProcessRunner()
{
    for (const std::unique_ptr<Pending>& pending : running) {
        pending->process.disconnect();
        EndGroup(pending->process);
    }
}

bool ProcessRunner::IsExecutable(const QString& program) const
{
    const QFileInfo info(program);
    return !program.isEmpty() && info.isFile() && info.isExecutable();
}

// A failed start returns a default ProgramRun (started false); a time-out returns started but not
// finished.
ProgramRun ProcessRunner::Run(
    const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    QProcess process;
    StartInOwnGroup(process, program, arguments);
    if (!process.waitForStarted(StartWaitMs)) {
        EndGroup(process);
        return {};
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        EndGroup(process);
        return { true, false, -1 };
    }
    return Ended(process);
}

void ProcessRunner::Start(
    const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs, RunDone done)
{
    running.push_back(std::make_unique<Pending>());
    Pending* pending = running.back().get();
    pending->done = std::move(done);
    QProcess& process = pending->process;
    // Closing the write channel after the input gives the program end of file on its standard
    // input.
    QObject::connect(&process, &QProcess::started, &process, [&process, input] {
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
    });
    QObject::connect(&process, &QProcess::finished, &process,
        [this, pending] { Finish(pending, Ended(pending->process)); });
    // Only a failed start ends the run here; other errors are left to the finished signal or the
    // timer.
    QObject::connect(&process, &QProcess::errorOccurred, &process, [this, pending](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish(pending, {});
    });
    pending->timeout.setSingleShot(true);
    // Disconnecting before the kill keeps the finished signal that the kill causes from ending the
    // run a second time.
    QObject::connect(&pending->timeout, &QTimer::timeout, &process, [this, pending] {
        pending->process.disconnect();
        EndGroup(pending->process);
        Finish(pending, { true, false, -1 });
    });
    pending->timeout.start(timeoutMs);
    StartInOwnGroup(process, program, arguments);
}

// Each ending signal is disconnected in Finish, and a pending entry that is already gone from
// running is ignored, so done runs at most once.
void ProcessRunner::Finish(Pending* pending, const ProgramRun& run)
{
    const auto it = std::find_if(running.begin(), running.end(),
        [pending](const std::unique_ptr<Pending>& p) { return p.get() == pending; });
    if (it == running.end())
        return;
    // The process may be inside its own signal: it is deleted once control is back in the loop.
    std::unique_ptr<Pending> ended = std::move(*it);
    running.erase(it);
    ended->timeout.stop();
    ended->process.disconnect();
    const RunDone done = std::move(ended->done);
    // The shared_ptr makes the Pending copyable into the lambda. It stays alive until the zero
    // timer fires and the lambda is destroyed.
    QTimer::singleShot(0, [ended = std::shared_ptr<Pending>(std::move(ended))] { });
    // done runs after the entry has left running, so Running() no longer counts it.
    done(run);
}

} // namespace platform::mail
