// Running a helper program and learning its exit status, waiting for it or not:
// the program and its arguments go straight to the process, never through a
// shell, and it runs in a process group of its own, so that the time-out ends
// whatever it started too. Tests replace the runner to see what would have run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::mail {

struct ProgramRun {
    bool started = false; // false: the program could not be started at all
    bool finished = false; // false: it was stopped after the time-out
    int exitCode = -1; // meaningful only when it finished by itself
    bool Succeeded() const { return started && finished && exitCode == 0; }
};

class ProgramRunner {
public:
    using RunDone = std::function<void(const ProgramRun& run)>;

    virtual ~ProgramRunner() = default;
    // True for an existing file the user may run.
    virtual bool IsExecutable(const QString& program) const = 0;
    // Starts program with arguments, writes input to its standard input and closes
    // it, then waits up to timeoutMs for the exit. The program's own output is dropped.
    virtual ProgramRun Run(
        const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
        = 0;
    // As Run, without waiting: done is called once with the outcome, from the event
    // loop; before Start returns when the program cannot be started (or the runner
    // cannot do without waiting).
    virtual void Start(const QString& program, const QStringList& arguments, const QByteArray& input,
        int timeoutMs, RunDone done)
    {
        done(Run(program, arguments, input, timeoutMs));
    }
};

class ProcessRunner final : public ProgramRunner {
public:
    ProcessRunner();
    // Ends the process groups of runs still going; their done is not called.
    ~ProcessRunner() override;
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    bool IsExecutable(const QString& program) const override;
    ProgramRun Run(const QString& program, const QStringList& arguments, const QByteArray& input,
        int timeoutMs) override;
    void Start(const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs,
        RunDone done) override;
    // Runs started and not yet ended.
    int Running() const { return int(running.size()); }

private:
    struct Pending;
    void Finish(Pending* pending, const ProgramRun& run);
    std::vector<std::unique_ptr<Pending>> running;
};

} // namespace platform::mail
