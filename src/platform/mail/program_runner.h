// Running a helper program and waiting for its exit status: the program and its
// arguments go straight to the process, never through a shell. Tests replace the
// runner to see what would have run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::mail {

struct ProgramRun {
    bool started = false; // false: the program could not be started at all
    bool finished = false; // false: it was stopped after the time-out
    int exitCode = -1; // meaningful only when it finished by itself
    bool Succeeded() const { return started && finished && exitCode == 0; }
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // True for an existing file the user may run.
    virtual bool IsExecutable(const QString& program) const = 0;
    // Starts program with arguments, writes input to its standard input and closes
    // it, then waits up to timeoutMs for the exit. The program's own output is dropped.
    virtual ProgramRun Run(
        const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
        = 0;
};

class ProcessRunner final : public ProgramRunner {
public:
    bool IsExecutable(const QString& program) const override;
    ProgramRun Run(const QString& program, const QStringList& arguments, const QByteArray& input,
        int timeoutMs) override;
};

} // namespace platform::mail
