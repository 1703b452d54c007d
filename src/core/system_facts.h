// Computing the program-wide values at start: screen-derived sizes, the
// installation's folders, version and names, and the operating system's facts.
#pragma once

#include "core/app_values.h"

#include <QString>
#include <functional>

namespace core {

inline constexpr double TwipsPerInch = 1440.0;

// Twips per pixel for a logical dpi; 96 dpi gives 15, 120 dpi gives 12.
double TwipsPerPixelForDpi(double logicalDpi);

// What the start-up needs to know about the screen.
struct ScreenFacts {
    double logicalDpiX = 96.0;
    double logicalDpiY = 96.0;
    int widthPixels = 0;
    int heightPixels = 0;
};

// The primary screen's facts; 96 dpi and 1024 x 768 when there is no screen.
ScreenFacts ReadScreenFacts();

ScreenExtent ComputeScreenExtent(const ScreenFacts& screen);

// The installation prefix: stageOverride when not empty (tests and the build tree
// set BRONTAL_STAGE_DIR), else the nearest folder at or above the executable's
// parent that holds share/brontal/ (or stage/share/brontal/ in a build tree), else
// the executable's parent. No trailing "/".
QString FindInstallPrefix(const QString& executableFolder, const QString& stageOverride);
// <prefix>/share/brontal/ and <prefix>/share/.
QString ProgramFolderIn(const QString& prefix);
QString SystemFolderIn(const QString& prefix);

// $XDG_DATA_HOME/brontal/: where the program writes what the installation cannot hold.
QString UserDataFolder();

// major.minor.revision, each in plain decimal.
QString FormatVersionText(int major, int minor, int revision);
// This build's version, from the project version.
QString ProgramVersionText();

// <prefix>/share without "/" added; the prefix found from the running executable.
QString GetSystemFolder();
// Empty on failure.
QString GetComputerNameText();
QString GetLoginName();
// Folder ids the callers use.
inline constexpr int CsidlPersonal = 5;
inline constexpr int CsidlDesktopDirectory = 16;
// The folder's path without a trailing "/"; empty for an unknown id or on failure.
QString SpecialFolderPath(int folderId);

// What DetectWindows learns from the system.
struct OsProbe {
    bool ok = false; // false when the system could not be asked
    QString name; // the system's name as its users know it
    QString release; // the kernel release
};
OsProbe ProbeOs();

// Sets osCode, osName and servicePackText. A failed probe gives OsCodeUnknown and
// leaves the texts as they were.
void DetectWindows(CoreValues& values, const OsProbe& probe);
inline void DetectWindows(CoreValues& values) { DetectWindows(values, ProbeOs()); }

// Everything except the OS facts and startingUp, in start-up order. measureFrame,
// when given, creates the main window (which reads screenExtent) and returns its
// border width in twips.
void InitAppGlobals(CoreValues& values, const ScreenFacts& screen, const std::function<int32_t()>& measureFrame = {});

} // namespace core
