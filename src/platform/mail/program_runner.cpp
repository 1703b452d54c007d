// Helper programs run with QProcess: an argument list, no shell.
#include "platform/mail/program_runner.h"

#include <QFileInfo>
#include <QProcess>

namespace platform::mail {

namespace {

constexpr int StartWaitMs = 10000;
constexpr int KillWaitMs = 2000;

} // namespace

bool ProcessRunner::IsExecutable(const QString& program) const
{
    const QFileInfo info(program);
    return !program.isEmpty() && info.isFile() && info.isExecutable();
}

ProgramRun ProcessRunner::Run(
    const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    ProgramRun run;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::WriteOnly);
    if (!process.waitForStarted(StartWaitMs)) {
        process.kill();
        process.waitForFinished(KillWaitMs);
        return run;
    }
    run.started = true;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(KillWaitMs);
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? process.exitCode() : -1;
    return run;
}

} // namespace platform::mail
