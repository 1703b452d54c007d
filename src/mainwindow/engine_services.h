// What the commands ask of the benchmark engine: start a run in a mode. The run
// values themselves (RunActive, CancelRequested, LoopMode, LastRunMode) are in
// BrontalState::run, where the commands read and set them. The program's engine
// implements this; NoEngine starts nothing.
#pragma once

namespace mainwindow {

class EngineServices {
public:
    virtual ~EngineServices() = default;
    // 0 a normal run, -1 the exclusive run. Returns when the run has ended. A
    // start refused because the session's host is running a benchmark sets
    // BrontalState::run.LastRunRefused (and, in loop mode, CancelRequested).
    virtual void RunBenchmarks(int mode) = 0;
    // 0 idle, 1 running, 2 finished: the run display and the session notices.
    virtual void SetRunState(int state) { (void)state; }
    // The scratch files of the disk tests go: the repeated runs have ended, or
    // the program ends.
    virtual void RemoveScratchFiles() { }
};

class NoEngine : public EngineServices {
public:
    void RunBenchmarks(int mode) override { (void)mode; }
};

} // namespace mainwindow
