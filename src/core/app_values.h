// The program-wide values computed once at start: pixel sizes, screen extent,
// folders, version, names and the operating system's facts.
#pragma once

#include "core/pixel_twips.h"

#include <QString>
#include <cstdint>

namespace core {

// Screen width and height in twips, each plus 8 pixels.
struct ScreenExtent {
    int32_t width = 0;
    int32_t height = 0;
};

// Codes below 100 name the Windows versions whose looks the controls keep (41 is
// also the code when the system cannot be asked); every Linux system is 100.
inline constexpr int OsCodeUnknown = 41;
inline constexpr int OsCodeLinux = 100;

struct CoreValues {
    PixelTwips pixelTwips;
    ScreenExtent screenExtent;
    int32_t frameMetrics = 0; // the main window's border width in twips

    // Folder texts end in "/" and keep their case.
    QString programFolder; // <prefix>/share/brontal/: read-only data of the installation
    QString systemFolder; // <prefix>/share/: the theme folders lie below it
    QString userDataFolder; // $XDG_DATA_HOME/brontal/: what the program writes
    QString lastSavePath;

    QString versionText;
    QString loginName;
    QString machineName;

    int osCode = OsCodeUnknown;
    QString osName;
    QString servicePackText;

    bool startingUp = false;
};

} // namespace core
