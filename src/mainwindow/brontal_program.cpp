// Brontal, the program object.
#include "mainwindow/brontal_program.h"

#include "core/file_helpers.h"
#include "core/system_facts.h"
#include "platform/sysinfo/sysinfo.h"

namespace mainwindow {

namespace {

std::unique_ptr<NetworkServices> MakeOfflineNetwork(NetworkValues& values, SessionServices& session)
{
    // The offline services keep a pointer to the session, which is a member declared before
    // network and so outlives it.
    auto offline = std::make_unique<OfflineNetworkServices>(values);
    offline->SetSession(&session);
    return offline;
}

} // namespace

// Members are built in declaration order: state exists before the session and network use it, and
// session exists before MakeOfflineNetwork is handed it.
BrontalProgram::BrontalProgram(const QStringList& arguments, SessionPlaces places)
    : session(state, std::move(places))
    , registry(std::make_unique<core::Registry>(
        core::Registry::DefaultUserFile(), core::Registry::MachineFileIn(core::GetSystemFolder())))
    , network(MakeOfflineNetwork(state.network, session))
    , commandLine(CommandLineText(arguments))
{
    // A save past the file-size limit must fail like any other, not end the program with the document unsaved.
    core::IgnoreFileSizeSignal();
}

BrontalProgram::~BrontalProgram() = default;

Startup& BrontalProgram::StartupSequence()
{
    // The start-up is made once, on first request, and gets the command line only then.
    if (!startup) {
        startup = std::make_unique<Startup>(state, cpu);
        startup->SetCommandLine(commandLine);
    }
    return *startup;
}

void BrontalProgram::ShowSplashFirst()
{
    // Network() is the window's online side if UseNetwork was called, otherwise the offline one.
    StartupSequence().ShowSplashFirst(Network());
}

void BrontalProgram::Start(StartupWindow& window)
{
    // Settings and Exit exist only from here on; the exit sequence holds the settings store, so
    // the store is made first.
    settings = std::make_unique<SettingsStore>(
        state, *registry, window, cpu, &platform::sysinfo::ReadMemoryStatus);
    exit = std::make_unique<ExitSequence>(state, window, Network(), *settings);
    StartupSequence().Run(window, Network(), *settings);
}

} // namespace mainwindow
