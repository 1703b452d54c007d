// Brontal, the program object.
#include "mainwindow/brontal_program.h"

#include "core/system_facts.h"
#include "platform/sysinfo/sysinfo.h"

namespace mainwindow {

BrontalProgram::BrontalProgram(const QStringList& arguments)
    : registry(std::make_unique<core::Registry>(
        core::Registry::DefaultUserFile(), core::Registry::MachineFileIn(core::GetSystemFolder())))
    , network(std::make_unique<OfflineNetworkServices>(state.network))
    , commandLine(CommandLineText(arguments))
{
}

BrontalProgram::~BrontalProgram() = default;

void BrontalProgram::Start(StartupWindow& window)
{
    settings = std::make_unique<SettingsStore>(
        state, *registry, window, cpu, &platform::sysinfo::ReadMemoryStatus);
    exit = std::make_unique<ExitSequence>(state, window, *network, *settings);
    startup = std::make_unique<Startup>(state, window, *network, *settings, cpu);
    startup->SetCommandLine(commandLine);
    startup->Run();
}

} // namespace mainwindow
