// What the twenty-four test bodies need of the program around them: the window
// list, the two drive fields, memory and free space, messages, the full-screen
// media window and its input flags, the media player, the web pages and the
// shared links, and going online. The main window implements TestHost; tests
// hand in fakes.
#pragma once

#include "core/string_tables.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class QWidget;

namespace bench {

// The flags the media window's input events set (MediaInterrupt).
enum class MediaInput { MouseMoved = 0, MouseReleased = 1, KeyPressed = 2, KeyReleased = 3 };
inline constexpr int MediaInputCount = 4;

// Time formats of the media player.
inline constexpr int MediaTimeMilliseconds = 0;
inline constexpr int MediaTimeFrames = 3;

// The multimedia player as the wave and video tests drive it: settings, then
// text commands ("open", "play", "prev", "step", "stop", "close").
class MediaDevice {
public:
    virtual ~MediaDevice() = default;
    virtual void SetDeviceType(const QString& type) = 0;
    virtual void SetFileName(const QString& path) = 0;
    virtual QString FileName() const = 0;
    virtual void SetTimeFormat(int format) = 0;
    virtual void SetWait(bool wait) = 0;
    // The window video frames are drawn into; null: none.
    virtual void SetDisplayWindow(QWidget* window) = 0;
    // Start position of the next "play", in the time format.
    virtual void SetFrom(int64_t position) = 0;
    // In the time format; 0 when nothing is open.
    virtual int64_t Length() const = 0;
    virtual bool CanPlay() const = 0;
    virtual bool CanStep() const = 0;
    virtual bool Command(const QString& command) = 0;
    // The file of the program's codec module when it cannot be loaded; empty when it is there.
    virtual QString MissingModule() const { return {}; }
};

// A web page loaded as text, one at a time, without history or cache.
class PageLoader {
public:
    virtual ~PageLoader() = default;
    // Offline, a navigation ends at once without text.
    virtual void SetOffline(bool offline) = 0;
    virtual bool Offline() const = 0;
    virtual void Navigate(const QString& address) = 0;
    virtual bool Busy() const = 0;
    // The loaded page's text (GetPageText); empty when the load failed.
    virtual QString PageText() const = 0;
    virtual void Abort() = 0;
};

class TestHost {
public:
    virtual ~TestHost() = default;

    // --- Windows -------------------------------------------------------------------
    // Lists every titled top-level window but the main window (style mask 0) and
    // answers how many it listed.
    virtual int CollectWindows() = 0;
    // Every window of the last list re-reads its colours and repaints.
    virtual void RepaintWindows() = 0;

    // --- Drives and memory ---------------------------------------------------------
    // The chosen entry of the fixed-drive field WriteBox(11): its tag, the drive's
    // root ending in "/"; empty when none is chosen.
    virtual QString FixedDriveRoot() = 0;
    // The CD-ROM field WriteBox(12): its text (empty: no drive chosen) and its tag.
    virtual QString CdDriveText() = 0;
    virtual QString CdDriveRoot() = 0;
    // Total physical memory in bytes.
    virtual int64_t TotalPhysicalMemory() = 0;
    // Free and total bytes of the drive that holds path; -1 when unknown.
    virtual int64_t DriveFreeBytes(const QString& path) = 0;
    virtual int64_t DriveTotalBytes(const QString& path) = 0;
    // Where this program may keep its scratch files on the drive with this root:
    // a folder of its own ending in "/", never the root itself.
    virtual QString ScratchFolder(const QString& driveRoot) = 0;

    // --- Messages ------------------------------------------------------------------
    // The in-window message box; returns at once.
    virtual void ShowMessage(const QString& text, const QString& title, int kind) = 0;

    // --- The media window ----------------------------------------------------------
    // -1 shows the media window (the main window goes to the task bar); any other
    // value hides it and brings the main window back as it was.
    virtual void ShowMediaWindow(int flag) = 0;
    // The inner size of the media window in pixels.
    virtual QSize MediaDrawArea() = 0;
    virtual void DrawMediaLine(QPoint from, QPoint to, const QColor& colour) = 0;
    // The video area: black, 640 x 480 pixels at the centre of the screen, shown.
    virtual QWidget* ShowVideoArea() = 0;
    // The instruction caption, centred on the screen and shown.
    virtual void ShowMediaCaption(const QString& caption) = 0;
    virtual bool MediaFlag(MediaInput flag) = 0;
    virtual void SetMediaFlag(MediaInput flag, bool value) = 0;
    virtual MediaDevice& MediaPlayer() = 0;

    // --- Online --------------------------------------------------------------------
    // A site request or a check of the shared links is under way.
    virtual bool WebBusy() = 0;
    // 2 when the last check found a shared link reachable.
    virtual int LinkState() = 0;
    // The shared links: address, state text.
    virtual core::TextTable LinkList() = 0;
    virtual void GoOnline(int mode) = 0;
    // Locks the main window again for the run after going online unlocked it:
    // only dialog frame keepFrame (and the message frame) stay usable.
    virtual void RelockMainWindow(int keepFrame, int firstIndex) = 0;
    virtual PageLoader& Pages() = 0;
};

} // namespace bench
