// Program-wide values from the screen, the executable's place, the build's
// version and the system layer.
#include "core/system_facts.h"

#include "core/rounding.h"
#include "core/text_helpers.h"
#include "platform/sysinfo/sysinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace core {

namespace {

// The folder below an installation prefix that marks it as one; the prefix search and the program
// folder both use it.
const QString ShareBrontal = QStringLiteral("share/brontal");

// Clamps to plus or minus the largest int32 before rounding, so the cast stays in range however
// large the screen or dpi.
int32_t RoundToInt32(double value)
{
    const double limit = double(std::numeric_limits<int32_t>::max());
    return int32_t(RoundHalfEven(std::clamp(value, -limit, limit)));
}

// Takes the folder by value because AddBackslash changes its argument; appends "/" unless the text
// already ends in one.
QString WithSlash(QString folder)
{
    return AddBackslash(folder);
}

} // namespace

double TwipsPerPixelForDpi(double logicalDpi)
{
    // A dpi of zero or below, when the screen reports none, falls back to 15, the value at 96 dpi.
    return logicalDpi > 0 ? TwipsPerInch / logicalDpi : 15.0;
}

ScreenFacts ReadScreenFacts()
{
    ScreenFacts facts;
    // The cast fails for a plain QCoreApplication or a missing instance, which avoids asking for a
    // screen in a program without a GUI.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) {
        // Only the size is filled here; the dpi keeps the struct's default of 96.
        facts.widthPixels = 1024;
        facts.heightPixels = 768;
        return facts;
    }
    facts.logicalDpiX = screen->logicalDotsPerInchX();
    facts.logicalDpiY = screen->logicalDotsPerInchY();
    facts.widthPixels = screen->geometry().width();
    facts.heightPixels = screen->geometry().height();
    return facts;
}

ScreenExtent ComputeScreenExtent(const ScreenFacts& screen)
{
    const double x = TwipsPerPixelForDpi(screen.logicalDpiX);
    const double y = TwipsPerPixelForDpi(screen.logicalDpiY);
    // Eight pixels are added to each side before converting. For example, 1920 pixels at 96 dpi
    // give 15 * 8 + 15 * 1920 = 28920 twips.
    return {RoundToInt32(x * 8 + x * screen.widthPixels), RoundToInt32(y * 8 + y * screen.heightPixels)};
}

QString FindInstallPrefix(const QString& executableFolder, const QString& stageOverride)
{
    // An override is used even when it holds no share/brontal, and it is made absolute so a
    // relative value is read against the working folder.
    if (!stageOverride.isEmpty())
        return QDir::cleanPath(QDir(stageOverride).absolutePath());
    // The search starts at the executable's parent. For an executable in build/src/app it starts
    // at build/src and, one level up, finds build/stage when build/stage/share/brontal exists.
    const QString start = QDir::cleanPath(QDir(executableFolder).absoluteFilePath(QStringLiteral("..")));
    QDir dir(start);
    // A build tree puts executables a few folders below build/, the staged tree at build/stage/.
    for (int level = 0; level < 6; ++level) {
        if (QFileInfo(dir.filePath(ShareBrontal)).isDir())
            return dir.absolutePath();
        if (QFileInfo(dir.filePath(QStringLiteral("stage/") + ShareBrontal)).isDir())
            return dir.absoluteFilePath(QStringLiteral("stage"));
        // cdUp fails at the file system root, which ends the search early.
        if (!dir.cdUp())
            break;
    }
    // With no marker found within six levels, the executable's parent is the prefix.
    return start;
}

QString ProgramFolderIn(const QString& prefix)
{
    // cleanPath collapses a doubled "/" when the prefix already ends in one, and a trailing "/" is
    // then added.
    return WithSlash(QDir::cleanPath(prefix + QLatin1Char('/') + ShareBrontal));
}

QString SystemFolderIn(const QString& prefix)
{
    return WithSlash(QDir::cleanPath(prefix + QStringLiteral("/share")));
}

QString UserDataFolder()
{
    return WithSlash(QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/brontal")));
}

QString FormatVersionText(int major, int minor, int revision)
{
    // The arguments fill %1, %2 and %3 in order, so 1, 4 and 12 give "1.4.12".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString ProgramVersionText()
{
    return FormatVersionText(BRONTAL_VERSION_MAJOR, BRONTAL_VERSION_MINOR, BRONTAL_VERSION_PATCH);
}

namespace {

QString RunningPrefix()
{
    // Reads the environment variable on every call, so a change to it is seen by the next call.
    return FindInstallPrefix(platform::sysinfo::ExecutableFolder(), qEnvironmentVariable("BRONTAL_STAGE_DIR"));
}

} // namespace

QString GetSystemFolder()
{
    // Unlike SystemFolderIn, no trailing "/" is added, and the prefix is searched again on each
    // call.
    return QDir::cleanPath(RunningPrefix() + QStringLiteral("/share"));
}

QString GetComputerNameText()
{
    // Anything after an embedded NUL is dropped before surrounding whitespace is trimmed.
    return CutAtNul(platform::sysinfo::ComputerNameText()).trimmed();
}

QString GetLoginName()
{
    return CutAtNul(platform::sysinfo::LoginNameText()).trimmed();
}

QString SpecialFolderPath(int folderId)
{
    using platform::sysinfo::SpecialFolder;
    switch (folderId) {
    case CsidlPersonal:
        return platform::sysinfo::SpecialFolderPath(SpecialFolder::Documents);
    case CsidlDesktopDirectory:
        return platform::sysinfo::SpecialFolderPath(SpecialFolder::DesktopDirectory);
    // Only the two ids above are mapped; any other id gives an empty path.
    default:
        return {};
    }
}

OsProbe ProbeOs()
{
    OsProbe probe;
    probe.release = platform::sysinfo::KernelRelease();
    // The kernel name alone decides success; the release is kept even when it is empty or the
    // probe fails.
    probe.ok = !platform::sysinfo::KernelName().isEmpty();
    if (probe.ok)
        probe.name = platform::sysinfo::OsPrettyName();
    return probe;
}

void DetectWindows(CoreValues& values, const OsProbe& probe)
{
    if (!probe.ok) {
        // Only the code is set here, so osName and servicePackText keep whatever they held before.
        values.osCode = OsCodeUnknown;
        return;
    }
    values.osCode = OsCodeLinux;
    values.osName = CutAtNul(probe.name).trimmed();
    values.servicePackText = CutAtNul(probe.release).trimmed();
}

void InitAppGlobals(CoreValues& values, const ScreenFacts& screen, const std::function<int32_t()>& measureFrame)
{
    // Pixel size in twips comes from the horizontal dpi only.
    values.pixelTwips = ComputePixelTwips(TwipsPerPixelForDpi(screen.logicalDpiX));
    // Must come before measureFrame, which creates the main window that reads screenExtent.
    values.screenExtent = ComputeScreenExtent(screen);
    const QString prefix = RunningPrefix();
    values.programFolder = ProgramFolderIn(prefix);
    values.systemFolder = SystemFolderIn(prefix);
    values.userDataFolder = UserDataFolder();
    if (measureFrame)
        values.frameMetrics = measureFrame();
    values.versionText = ProgramVersionText();
    // Names are proper-cased, so "build-host" becomes "Build-Host".
    values.loginName = ProperCase(GetLoginName());
    values.machineName = ProperCase(GetComputerNameText());
    // The first save path is the program folder, with its trailing "/".
    values.lastSavePath = values.programFolder;
}

} // namespace core
