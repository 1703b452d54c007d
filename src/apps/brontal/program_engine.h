// The benchmark engine as the program builds it: the real clock and yield, the
// window's session, this machine's window list and memory for the result rows, and
// the test bodies. Brontal's main() and the run-all tool build it here, so the
// engine has one place where its parts are chosen.
#pragma once

#include "bench/benchmark_run.h"
#include "mainwindow/engine.h"
#include "mainwindow/manager.h"
#include "mainwindow/test_host_window.h"
#include "platform/forms/clock.h"
#include "platform/windows/window_system.h"

#include <memory>

namespace brontal {

struct ProgramEngine {
    // runClock: the clock the runs read instead of the system's (tools that
    // control time); it must outlive the engine.
    explicit ProgramEngine(mainwindow::Manager& window, const platform::forms::Clock* runClock = nullptr)
        : environment(runClock ? *runClock : clock)
        , rowServices(*windows, [&window] { return platform::windows::WindowHandle(window.winId()); })
        , engine(window, environment, window.Session().RunSession(), rowServices, scratchFiles)
        , tests(window, environment, engine.Status(), window.Session().RunSession(), scratchFiles)
    {
        // Results hide the media window the bodies showed.
        rowServices.SetMediaWindow([this](int flag) { tests.host.ShowMediaWindow(flag); });
        engine.SetTestBodies(&tests.bodies);
        window.SetEngine(&engine);
    }

    platform::forms::SystemClock clock;
    mainwindow::ProgramRunEnvironment environment;
    std::unique_ptr<platform::windows::WindowSystem> windows = platform::windows::OpenWindowSystem();
    mainwindow::ProgramResultRowServices rowServices;
    // The scratch files the disk tests wrote, deleted after their result rows.
    bench::ScratchFiles scratchFiles;
    mainwindow::BrontalEngine engine;
    // The twenty-four test bodies on this machine's window, drives, player and pages.
    mainwindow::WindowTestBodies tests;
};

} // namespace brontal
