// The real Brontal as a developer tool runs it: the program object and its main
// window with the online side, the engine and the commands, put together and
// started the way main() does, and a wait for the start-up to hand the window over.
#pragma once

#include "apps/brontal/program_engine.h"
#include "mainwindow/brontal_program.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/online_services.h"
#include "mainwindow/program_commands.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <functional>
#include <memory>

namespace devtools {

// Points settings, data and the runtime folder into folder, a temporary folder
// of the tool's own, and the program at stageDir unless BRONTAL_STAGE_DIR names
// another stage. Called before the application object is made.
inline void UsePrivateHome(const QString& folder, const char* stageDir)
{
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("BRONTAL_STAGE_DIR"))
        qputenv("BRONTAL_STAGE_DIR", stageDir);
}

// Lets the event queue run until done() holds or the time is up.
inline bool RunUntil(const std::function<bool()>& done, int milliseconds, int pollMs = 50)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, pollMs);
    return done();
}

class RunningProgram {
public:
    // runClock: the clock the runs read; none: the system's.
    explicit RunningProgram(mainwindow::SessionPlaces places = {}, const platform::forms::Clock* runClock = nullptr)
        : program(QStringList { QApplication::applicationFilePath() }, std::move(places))
        , window(program.State(), ServicesOf(program))
        , online(window, program.Registry())
        , engine(window, runClock) // before the start-up, which shows the idle run state
        , chooser(&window)
    {
        online.SetSession(&program.Session());
        program.UseNetwork(&online);
        window.SetNetwork(&online);
        program.Start(window);
        window.SetExitSequence(&program.Exit());
        window.SetSettingsStore(&program.Settings());
        commands = std::make_unique<mainwindow::ProgramCommands>(window, chooser, &program.Exit());
        window.SetCommandSink(commands.get());
    }

    // True once the start-up has handed over the window and it shows.
    bool WaitForWindow(int milliseconds)
    {
        return RunUntil([this] { return program.StartupSequence().HandedOver() && window.isVisible(); }, milliseconds);
    }

    mainwindow::BrontalProgram program;
    mainwindow::Manager window;
    mainwindow::OnlineNetworkServices online;
    brontal::ProgramEngine engine;
    mainwindow::QtFileChooser chooser;
    std::unique_ptr<mainwindow::ProgramCommands> commands;

private:
    static mainwindow::Manager::Services ServicesOf(mainwindow::BrontalProgram& program)
    {
        mainwindow::Manager::Services services;
        services.registry = &program.Registry();
        services.session = &program.Session();
        return services;
    }
};

} // namespace devtools
