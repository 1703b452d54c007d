// What the test bodies and the result rows need of the program, over the main
// window and the platform layers: the desktop's windows, the drive fields, memory
// and drives, the message box, the full-screen media window (loaded when first
// touched, unloaded when hidden), the media player, the shared links, going
// online and the page loads. Also fills the two drive fields of the test options.
#pragma once

#include "bench/platform_devices.h"
#include "bench/result_rows.h"
#include "bench/test_bodies.h"
#include "bench/test_host.h"
#include "core/window_list.h"
#include "mainwindow/media_window.h"
#include "platform/drives/drives.h"
#include "platform/webview/web_view.h"
#include "platform/media/audio_output.h"
#include "platform/media/media_player.h"
#include "platform/windows/window_system.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace mainwindow {

class Manager;

// The test-option drive fields.
inline constexpr int FixedDriveField = 11; // WriteBox(11)
inline constexpr int CdDriveField = 12; // WriteBox(12)

// Fills WriteBox(11) with the fixed drives and WriteBox(12) with the CD-ROM
// drives (a chosen drive stays chosen when it is still there), then shows their
// sizes through WriteBoxAction(11) and (12).
void FillDriveLists(Manager& window);
// The same from a given list of drives.
void FillDriveLists(Manager& window, const QList<platform::drives::DriveInfo>& drives);

// Where the scratch files of the drive with this root go: below the user's data
// folder when that lies on the drive, else in a folder of the program's own at
// the drive's root. Ends in "/".
QString ScratchFolderOn(const QString& driveRoot, const QString& userDataFolder);
// Deletes the scratch files ("bntdata0.bnttemp" to "bntdata4.bnttemp") that a copy
// of the program ended without its clean-up (killed, or the machine went down)
// left in the scratch folder of any fixed drive of drives: a run writes them
// there and nowhere else. A folder whose lock a live copy holds (it is running
// its disk tests there) keeps its files. Nothing else in those folders is touched.
void RemoveLeftScratchFiles(const QList<platform::drives::DriveInfo>& drives, const QString& userDataFolder);

class TestHostWindow : public QObject, public bench::TestHost, public bench::ResultRowServices {
    Q_OBJECT
public:
    // Null parts are replaced by the real ones: the desktop's window system and
    // the default sound output.
    explicit TestHostWindow(Manager& window, std::unique_ptr<platform::windows::WindowSystem> windows = {},
        std::unique_ptr<platform::media::AudioOutput> audio = {});
    ~TestHostWindow() override;

    // bench::TestHost
    int CollectWindows() override;
    void RepaintWindows() override;
    QString FixedDriveRoot() override;
    QString CdDriveText() override;
    QString CdDriveRoot() override;
    int64_t TotalPhysicalMemory() override;
    int64_t DriveFreeBytes(const QString& path) override;
    int64_t DriveTotalBytes(const QString& path) override;
    QString ScratchFolder(const QString& driveRoot) override;
    void ShowMessage(const QString& text, const QString& title, int kind) override;
    void ShowMediaWindow(int flag) override;
    QSize MediaDrawArea() override;
    void DrawMediaLine(QPoint from, QPoint to, const QColor& colour) override;
    QWidget* ShowVideoArea() override;
    void ShowMediaCaption(const QString& caption) override;
    bool MediaFlag(bench::MediaInput flag) override;
    void SetMediaFlag(bench::MediaInput flag, bool value) override;
    bench::MediaDevice& MediaPlayer() override { return playerDevice; }
    bool WebBusy() override;
    int LinkState() override;
    core::TextTable LinkList() override;
    void GoOnline(int mode) override;
    void RelockMainWindow(int keepFrame, int firstIndex) override;
    bench::PageLoader& Pages() override { return pageLoader; }

    // bench::ResultRowServices
    bench::MemoryFacts ReadMemoryStatus() override;
    int WindowCount(bool visibleOnly) override;
    QString VolumeLabel(const QString& path) override;

    // The media window while it is loaded; null otherwise.
    MultiMedia* LoadedMediaWindow() const { return media.data(); }
    bool MediaWindowShown() const { return mediaShown; }
    platform::media::MediaPlayer& Player() { return player; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loads the media window when it is not loaded.
    MultiMedia& Media();
    void UnloadMedia();

    Manager& window;
    std::unique_ptr<platform::windows::WindowSystem> windows;
    std::unique_ptr<platform::media::AudioOutput> audio;
    platform::media::MediaPlayer player;
    bench::PlayerDevice playerDevice;
    platform::webview::WebView page; // the hidden page, never shown
    bench::EngineLoader pageLoader;
    core::TaskList tasks;
    QPointer<MultiMedia> media;
    bool mediaShown = false;
    Qt::WindowStates savedWindowState = Qt::WindowNoState; // SavedWindowState
    int lockDepthBeforeOnline = -1;
};

// The twenty-four test bodies on this window, ready for the run driver: their
// host (which also serves the result rows), their random numbers and the bodies,
// made from what the driver shares with them.
struct WindowTestBodies {
    WindowTestBodies(Manager& window, bench::RunEnvironment& environment, bench::RunStatus& status,
        bench::RunSession& session, bench::ScratchFiles& scratchFiles);

    TestHostWindow host;
    bench::TestRandom random;
    bench::TestBodies bodies;
};

} // namespace mainwindow
