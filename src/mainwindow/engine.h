// The benchmark engine of the program: the run driver joined to the main
// window (the run dialog, the message box, the window lock and timers, the
// status bar and the result views), the real clock and yield, and the machine
// facts a result row reads.
#pragma once

#include "bench/benchmark_run.h"
#include "mainwindow/engine_services.h"
#include "platform/forms/clock.h"
#include "platform/windows/window_system.h"

#include <functional>

namespace mainwindow {

class Manager;

// The forms layer's seconds-since-midnight clock and the event queue's yield.
class ProgramRunEnvironment : public bench::RunEnvironment {
public:
    explicit ProgramRunEnvironment(const platform::forms::Clock& clock)
        : clock(clock)
    {
    }
    double Clock() override { return clock.SecondsSinceMidnight(); }
    void Yield() override;
    void YieldUntil(double mark) override;

private:
    const platform::forms::Clock& clock;
};

// Memory, window counts and volume labels of this machine; the media window is
// reached through a hook that the media window's owner sets (none: nothing happens).
class ProgramResultRowServices : public bench::ResultRowServices {
public:
    // mainWindow: the handle of the program's main window, left out of the counts.
    ProgramResultRowServices(platform::windows::WindowSystem& windows,
        std::function<platform::windows::WindowHandle()> mainWindow);

    void SetMediaWindow(std::function<void(int)> show) { mediaWindow = std::move(show); }

    bench::MemoryFacts ReadMemoryStatus() override;
    int WindowCount(bool visibleOnly) override;
    QString VolumeLabel(const QString& path) override;
    void ShowMediaWindow(int flag) override;

private:
    platform::windows::WindowSystem& windows;
    std::function<platform::windows::WindowHandle()> mainWindow;
    std::function<void(int)> mediaWindow;
};

class BrontalEngine : public EngineServices, public bench::RunWindow {
public:
    // scratchFiles: the record of the scratch files the test bodies write.
    BrontalEngine(Manager& window, bench::RunEnvironment& environment, bench::RunSession& session,
        bench::ResultRowServices& rowServices, bench::ScratchFiles& scratchFiles);

    // The bodies of the twenty-four tests; null: every test is marked not run.
    void SetTestBodies(bench::TestBodyRunner* bodies) { run.SetTestBodies(bodies); }
    // What the test bodies show through the run driver.
    bench::RunStatus& Status() { return run; }
    bench::BenchmarkRun& Run() { return run; }

    // EngineServices
    void RunBenchmarks(int mode) override;
    void SetRunState(int state) override;
    void RemoveScratchFiles() override { run.RemoveScratchFiles(); }

    // bench::RunWindow
    void SetRunStatusTexts(const QString& heading, const QString& detail) override;
    void ShowProgressList(const core::TextTable& progressList) override;
    void SetProgressMax(int max) override;
    int ProgressValue() const override;
    void SetProgressValue(int value) override;
    void SetRerunEnabled(bool enabled) override;
    void SetCloseCaption(const QString& caption) override;
    bool CloseAfterSuccess() const override;
    void ShowMessage(const QString& text, const QString& title, int iconKind) override;
    void EnableMainWindow(bool enabled, int keepFrame, int firstIndex) override;
    void HideFrame(int n) override;
    int TimerInterval(int i) const override;
    void SuspendWindowTimers(bool suspend) override;
    void SetStatusText(int n, const QString& text) override;
    void RefreshStatusBar() override;
    void LayoutCurrentPage() override;
    void UpdateCommandStates() override;
    void ShowTestResults(int test) override;

private:
    Manager& window;
    bench::BenchmarkRun run;
};

} // namespace mainwindow
