// Prints what the program shows about this machine: operating system,
// processor, memory, login and machine name, drives and window counts.
// Language texts are English stand-ins for the words the language file gives.
#include "core/app_values.h"
#include "core/cpu_identification.h"
#include "core/file_helpers.h"
#include "core/system_facts.h"
#include "core/text_helpers.h"
#include "core/window_list.h"
#include "platform/drives/drives.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/windows/window_system.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Builds a list of 250 empty strings and fills in only the entries this tool prints, so any other
// entry reads as an empty string.
core::TextList StandInTexts()
{
    core::TextList texts;
    // The list is grown to full size first because the assignments below index into it, and a
    // QList index must already exist before it can be assigned.
    for (int i = 0; i < 250; ++i)
        texts << QString();
    texts[core::NotMeasuredText] = QStringLiteral("Unknown");
    texts[core::CpuUnknownText] = QStringLiteral("Unknown processor");
    texts[core::SpeedUnitText] = QStringLiteral(" MHz");
    texts[core::MemoryUnitText] = QStringLiteral("MB");
    texts[core::MmxText] = QStringLiteral("MMX");
    texts[core::TwoProcessorsText] = QStringLiteral("Dual");
    texts[core::ManyProcessorsText] = QStringLiteral("Multi");
    texts[244] = QStringLiteral("Removable");
    texts[245] = QStringLiteral("Fixed");
    texts[246] = QStringLiteral("Network");
    texts[247] = QStringLiteral("CD-ROM");
    texts[248] = QStringLiteral("RAM disk");
    return texts;
}

// The windows of the task list, as the result rows count them.
int CountedWindows(platform::windows::WindowSystem& windows, uint32_t mask)
{
    // Each call gets a fresh, empty table that is dropped on return, so only the count returned by
    // CollectTopWindows reaches the caller.
    core::TextTable table;
    return core::CollectTopWindows(table, windows, mask, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const core::TextList texts = StandInTexts();

    // The values are filled in before IdentifyCpu and DescribeOwnSystem, since both take them as
    // input.
    core::CoreValues values;
    core::DetectWindows(values);
    values.loginName = core::ProperCase(core::GetLoginName());
    values.machineName = core::ProperCase(core::GetComputerNameText());
    // The install prefix is found from the executable's folder together with the BRONTAL_STAGE_DIR
    // environment variable, which is an empty string when unset.
    const QString prefix = core::FindInstallPrefix(
        platform::sysinfo::ExecutableFolder(), qEnvironmentVariable("BRONTAL_STAGE_DIR"));
    values.programFolder = core::ProgramFolderIn(prefix);
    values.userDataFolder = core::UserDataFolder();

    platform::cpuid::SystemCpu cpu;
    core::OwnSystem own;
    // IdentifyCpu fills own from the processor and the texts, and it has to run before
    // DescribeOwnSystem, which receives own as well.
    core::IdentifyCpu(own, cpu, values, texts);
    core::SharedTables tables;
    // The tables are fully reset before DescribeOwnSystem writes the hardware row that the lines
    // below read.
    core::ResetSharedTables(tables, core::FullReset);
    core::DescribeOwnSystem(own, tables, values, core::UserFields{values.loginName, QString()}, cpu,
        platform::sysinfo::ReadMemoryStatus, texts);

    // Row 0 of the hardware table holds the summary, and its columns 1, 3 and 4 are the ones read
    // here.
    out << "Operating system:  " << tables.hardwareTable.Cell(1, 0) << "\n";
    out << "Processor:         " << own.cpuName << "\n";
    out << "  signature:       " << own.cpuSignature << " (family " << cpu.Family() << ", model "
        << core::CpuModel(cpu.ExtendedId()) << ", type " << core::CpuTypeField(cpu.ExtendedId()) << ", "
        << cpu.ProcessorCount() << " processors)\n";
    out << "  reports itself:  " << core::UnknownCpuDescription(cpu) << "\n";
    out << "  database:        " << core::CpuDatabasePath(values) << "\n";
    out << "Speed:             " << tables.hardwareTable.Cell(3, 0) << "\n";
    out << "Memory:            " << tables.hardwareTable.Cell(4, 0) << "  (physical MiB, and in brackets physical + swap)\n";
    out << "  memory load:     " << own.memoryInfo.memoryLoad << "%\n";
    out << "Login name:        " << values.loginName << "\n";
    out << "Machine name:      " << values.machineName << "\n";

    out << "Drives:\n";
    for (const platform::drives::DriveInfo& drive : platform::drives::ListDrives()) {
        // An empty free-space string is printed as "-" instead of a number.
        const QString freeKb = core::DriveFreeKB(drive.rootPath);
        out << "  " << drive.rootPath.leftJustified(28) << " " << core::DriveTypeName(drive.rootPath, texts).leftJustified(10)
            << " " << drive.fileSystemType.leftJustified(10) << " free " << (freeKb.isEmpty() ? QStringLiteral("-") : freeKb)
            << " KB of " << core::DriveTotalKB(drive.rootPath) << " KB\n";
    }

    auto windows = platform::windows::OpenWindowSystem();
    // The visible-style mask counts only visible windows, while a mask of 0 is used for the count
    // of all windows.
    const int visible = CountedWindows(*windows, core::WindowStyleVisible);
    const int all = CountedWindows(*windows, 0);
    // The printed note names the X display from the DISPLAY variable, or says that no X display is
    // set.
    out << "Windows:           " << visible << " (" << all << ")  (visible, in all; on "
        << (qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("no X display: own windows")
                                                   : QStringLiteral("X display ") + qEnvironmentVariable("DISPLAY"))
        << ")\n";
    // The tool always exits with 0 once it has printed its report.
    return 0;
}
