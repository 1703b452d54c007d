// Linux system facts: sysinfo(2) and /proc/meminfo for memory, getpwuid_r and
// gethostname for names, os-release and uname for the system, QStandardPaths
// for the user's folders.
#include "platform/sysinfo/sysinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace platform::sysinfo {

namespace {

// Rounded percent in use. For example, a total of 8 GiB with 2 GiB available gives 75. An
// impossible pair, such as more available than total, gives 0.
int LoadPercent(int64_t total, int64_t available)
{
    if (total <= 0 || available < 0 || available > total)
        return 0;
    return int(std::lround(100.0 * double(total - available) / double(total)));
}

// Sums and products of sizes stop at the largest 64-bit value: a damaged or
// hostile memory file must not overflow them.
int64_t SaturatedSum(int64_t a, int64_t b)
{
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

// The inputs are unsigned to match the unsigned counts from sysinfo(2). A product above INT64_MAX
// is clamped the same way as an overflow.
int64_t SaturatedBytes(uint64_t count, uint64_t unit)
{
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, unit, &bytes) || bytes > uint64_t(INT64_MAX))
        return INT64_MAX;
    return int64_t(bytes);
}

// The derived fields come from the four sizes, so those sizes must already be set when this is
// called.
void CompleteStatus(MemoryStatus& status)
{
    status.memoryLoad = LoadPercent(status.totalPhysical, status.availablePhysical);
    status.totalPageFile = SaturatedSum(status.totalPhysical, status.totalSwap);
    status.availablePageFile = SaturatedSum(status.availablePhysical, status.availableSwap);
}

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // These files are a few kilobytes; reading stops at 1 MiB whatever they claim.
    return file.read(1 << 20);
}

} // namespace

// Each line reads as "Key: value", with an optional " kB" suffix. "MemTotal: 16384 kB" gives
// 16777216 bytes, and a value without a unit is taken as a plain count. A key that appears twice
// keeps its last valid value.
MemoryStatus ParseMemInfo(const QByteArray& text)
{
    MemoryStatus status;
    int64_t memFree = -1;
    int64_t memAvailable = -1;
    for (const QByteArray& rawLine : text.split('\n')) {
        const int colon = rawLine.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = rawLine.left(colon).trimmed();
        QByteArray rest = rawLine.mid(colon + 1).trimmed();
        int64_t unit = 1;
        if (rest.endsWith(" kB")) {
            unit = 1024;
            rest.chop(3);
        }
        bool ok = false;
        const qlonglong value = rest.trimmed().toLongLong(&ok);
        // A value that is not a number, is negative, or would overflow once scaled by the unit
        // skips the line and leaves the field as it was. Checking against INT64_MAX / unit keeps
        // the multiplication below from overflowing.
        if (!ok || value < 0 || value > INT64_MAX / unit)
            continue;
        const int64_t bytes = int64_t(value) * unit;
        if (key == "MemTotal")
            status.totalPhysical = bytes;
        else if (key == "MemFree")
            memFree = bytes;
        else if (key == "MemAvailable")
            memAvailable = bytes;
        else if (key == "SwapTotal")
            status.totalSwap = bytes;
        else if (key == "SwapFree")
            status.availableSwap = bytes;
    }
    // Old kernels lack MemAvailable; free memory is the closest they offer.
    status.availablePhysical = memAvailable >= 0 ? memAvailable : (memFree >= 0 ? memFree : 0);
    CompleteStatus(status);
    return status;
}

// Only glibc has malloc_trim; on other C libraries this does nothing.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// sysinfo(2) is the fallback when /proc/meminfo cannot be read or has no MemTotal. Free plus
// buffer memory stands in for available memory there.
MemoryStatus ReadMemoryStatus()
{
    MemoryStatus status = ParseMemInfo(ReadSmallFile(QStringLiteral("/proc/meminfo")));
    if (status.totalPhysical > 0)
        return status;
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return {};
    // A mem_unit of 0 is taken as bytes.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status.totalPhysical = SaturatedBytes(info.totalram, unit);
    status.availablePhysical = SaturatedBytes(uint64_t(info.freeram) + uint64_t(info.bufferram), unit);
    status.totalSwap = SaturatedBytes(info.totalswap, unit);
    status.availableSwap = SaturatedBytes(info.freeswap, unit);
    CompleteStatus(status);
    return status;
}

// sysconf returns -1 when it sets no limit, and 16384 bytes is used then. If the entry does not
// fit or does not exist, getpwuid_r leaves found null and $USER is used instead.
QString LoginNameText()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(size_t(size), '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name).trimmed();
    // A container may run under a user id without a passwd entry.
    return qEnvironmentVariable("USER").trimmed();
}

QString ComputerNameText()
{
    return QSysInfo::machineHostName().trimmed();
}

// Comment lines and lines without a key before "=" are skipped, and the last line for each key
// wins. For PRETTY_NAME="Example \"One\"" the result is Example "One": matching outer quotes are
// removed and each backslash keeps the character after it. A backslash at the very end stays.
QString OsReleaseName(const QByteArray& osRelease)
{
    QString prettyName;
    QString name;
    for (const QByteArray& rawLine : osRelease.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const int eq = line.indexOf('=');
        if (line.startsWith('#') || eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        if (key != "PRETTY_NAME" && key != "NAME")
            continue;
        QByteArray value = line.mid(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QByteArray unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unescaped.append(value[i]);
        }
        (key == "PRETTY_NAME" ? prettyName : name) = QString::fromUtf8(unescaped).trimmed();
    }
    return prettyName.isEmpty() ? name : prettyName;
}

QString KernelName()
{
    struct utsname names {};
    if (::uname(&names) != 0)
        return {};
    return QString::fromLocal8Bit(names.sysname).trimmed();
}

QString KernelRelease()
{
    struct utsname names {};
    if (::uname(&names) != 0)
        return {};
    return QString::fromLocal8Bit(names.release).trimmed();
}

// /etc is tried before /usr/lib. If neither gives a name, the kernel's name from uname is used,
// which is empty only if uname fails.
QString OsPrettyName()
{
    for (const QString& path : {QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release")}) {
        const QString name = OsReleaseName(ReadSmallFile(path));
        if (!name.isEmpty())
            return name;
    }
    return KernelName();
}

// The application's folder is only asked of Qt when an application object exists. Otherwise the
// folder comes from the target of the /proc/self/exe link, and the current folder is the last
// resort.
QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

// A SpecialFolder value other than the two named ones gives an empty path.
QString SpecialFolderPath(SpecialFolder folder)
{
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case SpecialFolder::Documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolder::DesktopDirectory:
        location = QStandardPaths::DesktopLocation;
        break;
    default:
        return {};
    }
    // The configured location may be empty or not yet created, and the home folder is used then.
    // Trailing slashes are removed, but "/" itself is kept.
    for (const QString& candidate : {QStandardPaths::writableLocation(location), QDir::homePath()}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            QString path = QDir::cleanPath(candidate);
            while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            return path;
        }
    }
    return {};
}

} // namespace platform::sysinfo
