// Facts about this machine and its user: memory status, login and computer
// names, the operating system's name and release, the executable's folder and
// the user's desktop and documents folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::sysinfo {

// Sizes in bytes, 64-bit so that machines with more than 4 GiB report correctly.
struct MemoryStatus {
    int memoryLoad = 0; // percent of physical memory in use, 0 to 100
    int64_t totalPhysical = 0;
    int64_t availablePhysical = 0;
    int64_t totalSwap = 0;
    int64_t availableSwap = 0;
    // What the system can commit: physical memory plus swap.
    int64_t totalPageFile = 0;
    int64_t availablePageFile = 0;
};

// The memory status of the moment; all zero when the system does not tell.
MemoryStatus ReadMemoryStatus();
// The memory status from the text of /proc/meminfo; fields it lacks stay 0.
MemoryStatus ParseMemInfo(const QByteArray& text);
// Gives the pages of memory the program has freed back to the system (they
// otherwise stay counted as the program's until it needs them again).
void ReturnFreedMemory();

// The login name of the effective user (passwd entry, else $USER); empty on failure.
QString LoginNameText();
// The host name; empty on failure.
QString ComputerNameText();

// The operating system as the user knows it: PRETTY_NAME of os-release, else
// the kernel's name. Never empty on a working system.
QString OsPrettyName();
// PRETTY_NAME (else NAME) of an os-release text, quotes and escapes removed; empty when absent.
QString OsReleaseName(const QByteArray& osRelease);
// The kernel's name and release (uname); empty when uname fails.
QString KernelName();
QString KernelRelease();

// The folder of the running executable, without a trailing "/".
QString ExecutableFolder();

// Shell folders a report may be saved to; the numbers are those callers pass.
enum class SpecialFolder { Documents = 5, DesktopDirectory = 16 };
// The folder's path without a trailing "/": the user's configured folder when it
// exists, else the home folder (a desktop-less session still gets a usable place),
// else empty.
QString SpecialFolderPath(SpecialFolder folder);

} // namespace platform::sysinfo
