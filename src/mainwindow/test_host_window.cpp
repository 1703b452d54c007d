// The test bodies' host over the main window and the platform layers.
#include "mainwindow/test_host_window.h"

#include "bench/drive_lists.h"
#include "core/file_helpers.h"
#include "core/system_facts.h"
#include "mainwindow/manager.h"
#include "platform/drives/drives.h"
#include "platform/inet/transfer.h"
#include "platform/sysinfo/sysinfo.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

namespace mainwindow {

namespace {

// A null box is left alone. The previous choice is remembered by its tag, and only when the box
// shows text. After the rebuild, the last entry with that tag is selected, or the first entry if
// none matches. An empty entry list clears the text instead of selecting an index.
void FillDriveField(controls::WriteBox* box, const QList<bench::DriveEntry>& entries)
{
    if (!box)
        return;
    // The drive chosen before stays chosen while it is still there.
    const QString chosen = box->Text().isEmpty() ? QString() : box->ClickTag();
    box->DDList_Clear();
    int keep = 0;
    for (int i = 0; i < entries.size(); ++i) {
        box->DDList_Add(entries[i].text, entries[i].tag);
        if (!chosen.isEmpty() && entries[i].tag == chosen)
            keep = i;
    }
    if (entries.isEmpty())
        box->SetText(QString());
    else
        box->SwitchToIndex(keep);
}

// The root of the drive that holds path, or of its nearest existing folder above it.
QString DriveRootOf(const QString& path)
{
    // This walks up through parent folders until it finds one that exists. For example, a missing
    // /home/u/data/new is resolved through /home/u/data. It gives up with an empty result when the
    // parent stops changing or becomes empty.
    QString existing = path;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(QDir::cleanPath(existing)).path();
        if (parent == existing || parent.isEmpty())
            return {};
        existing = parent;
    }
    const auto drive = platform::drives::DriveOfPath(existing);
    // The result is empty when the existing path belongs to no known drive.
    return drive ? drive->rootPath : QString();
}

} // namespace

void FillDriveLists(Manager& window)
{
    FillDriveLists(window, platform::drives::ListDrives());
}

void FillDriveLists(Manager& window, const QList<platform::drives::DriveInfo>& drives)
{
    // The entries are split into fixed and CD-ROM choices. Each field's WriteBoxAction then runs
    // its change handling, so the state that depends on the field follows the new selection.
    const bench::DriveChoices choices = bench::DriveListEntries(drives, window.State().texts);
    FillDriveField(Element(window.WriteBox, FixedDriveField), choices.fixed);
    FillDriveField(Element(window.WriteBox, CdDriveField), choices.cdRom);
    window.WriteBoxAction(FixedDriveField);
    window.WriteBoxAction(CdDriveField);
}

namespace {

// The scratch folder of the drive with this root, the root of the drive of the
// user's data folder given.
QString ScratchFolderBeside(const QString& driveRoot, const QString& userDataFolder, const QString& dataDriveRoot)
{
    if (driveRoot.isEmpty())
        return {};
    // On the drive of the user data folder, scratch space goes under that folder; the slash is
    // added so that both "/home/u/data" and "/home/u/data/" give "/home/u/data/scratch/". Any
    // other drive gets a hidden scratch folder at its root, such as "/mnt/b/.brontal-scratch/".
    if (!userDataFolder.isEmpty() && dataDriveRoot == driveRoot) {
        QString folder = userDataFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder + QStringLiteral("scratch/");
    }
    return driveRoot + QStringLiteral(".brontal-scratch/");
}

} // namespace

QString ScratchFolderOn(const QString& driveRoot, const QString& userDataFolder)
{
    if (driveRoot.isEmpty())
        return {};
    // The drive of the data folder is looked up only when a folder is given; with no folder, every
    // drive uses its root scratch folder.
    return ScratchFolderBeside(
        driveRoot, userDataFolder, userDataFolder.isEmpty() ? QString() : DriveRootOf(userDataFolder));
}

void RemoveLeftScratchFiles(const QList<platform::drives::DriveInfo>& drives, const QString& userDataFolder)
{
    // The drive root of the data folder is resolved once and then compared against every drive.
    const QString dataDriveRoot = userDataFolder.isEmpty() ? QString() : DriveRootOf(userDataFolder);
    QStringList folders;
    for (const platform::drives::DriveInfo& drive : drives) {
        // The drives the fixed-drive field offers, the only ones a run writes to.
        if (!drive.ready || drive.kind != platform::drives::DriveKind::Fixed || drive.rootPath.isEmpty())
            continue;
        QString root = drive.rootPath;
        // Roots are given a trailing slash so that they join with the scratch folder name the same
        // way on every drive.
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        const QString folder = ScratchFolderBeside(root, userDataFolder, dataDriveRoot);
        // Duplicates are dropped, so each folder is cleaned only once, even if a drive is listed
        // twice.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString& folder : folders)
        bench::RemoveLeftScratchFilesIn(folder);
}

// A null window system or audio output is replaced by the default one. Each of player,
// playerDevice and pageLoader is built from the member before it in this list.
TestHostWindow::TestHostWindow(Manager& window, std::unique_ptr<platform::windows::WindowSystem> windowSystem,
    std::unique_ptr<platform::media::AudioOutput> audioOutput)
    : window(window)
    , windows(windowSystem ? std::move(windowSystem) : platform::windows::OpenWindowSystem())
    , audio(audioOutput ? std::move(audioOutput) : std::make_unique<platform::media::QtAudioOutput>())
    , player(*audio)
    , playerDevice(player)
    , page(window.WebTransfer())
    , pageLoader(page)
{
    // The shared links come from the session: in a session with strangers their
    // pages and redirects reach nothing on this machine or its private networks,
    // as when they were checked.
    page.SetPublicTargetsOnly([&window] { return window.Network().InternetSession(); });
    // The filter lets eventFilter see the main window's state changes while the media window is
    // up; the destructor removes it before teardown.
    window.installEventFilter(this);
}

TestHostWindow::~TestHostWindow()
{
    window.removeEventFilter(this);
    // The player is closed and detached from any display window before the media window is
    // deleted.
    player.Command(QStringLiteral("close"));
    player.SetDisplayWindow(nullptr);
    // media is a QPointer, so if the window is already gone, data() is null and the delete does
    // nothing.
    delete media.data();
}

int TestHostWindow::CollectWindows()
{
    // A mask of 0 counts hidden windows too. The table stays in tasks, so RepaintWindows works on
    // this same set of windows.
    return core::CollectTopWindows(tasks.taskTable, *windows, 0, platform::windows::WindowHandle(window.winId()));
}

void TestHostWindow::RepaintWindows()
{
    core::RepaintTasks(tasks.taskTable, *windows);
}

int TestHostWindow::WindowCount(bool visibleOnly)
{
    return core::CollectTopWindows(tasks.taskTable, *windows, visibleOnly ? core::WindowStyleVisible : 0,
        platform::windows::WindowHandle(window.winId()));
}

QString TestHostWindow::FixedDriveRoot()
{
    const controls::WriteBox* box = Element(window.WriteBox, FixedDriveField);
    // Empty text means no drive is chosen, so the tag is not read and an empty root is returned.
    return box && !box->Text().isEmpty() ? box->ClickTag() : QString();
}

QString TestHostWindow::CdDriveText()
{
    const controls::WriteBox* box = Element(window.WriteBox, CdDriveField);
    return box ? box->Text() : QString();
}

QString TestHostWindow::CdDriveRoot()
{
    const controls::WriteBox* box = Element(window.WriteBox, CdDriveField);
    return box && !box->Text().isEmpty() ? box->ClickTag() : QString();
}

int64_t TestHostWindow::TotalPhysicalMemory()
{
    return platform::sysinfo::ReadMemoryStatus().totalPhysical;
}

bench::MemoryFacts TestHostWindow::ReadMemoryStatus()
{
    const platform::sysinfo::MemoryStatus status = platform::sysinfo::ReadMemoryStatus();
    return { status.memoryLoad, status.totalPhysical };
}

int64_t TestHostWindow::DriveFreeBytes(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    // -1 marks a path on no known drive, which keeps it apart from a drive with 0 bytes free.
    return drive ? drive->bytesFree : -1;
}

int64_t TestHostWindow::DriveTotalBytes(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive ? drive->bytesTotal : -1;
}

QString TestHostWindow::ScratchFolder(const QString& driveRoot)
{
    // The user data folder is read again at each call, so a change to it is picked up.
    return ScratchFolderOn(driveRoot, core::UserDataFolder());
}

QString TestHostWindow::VolumeLabel(const QString& path)
{
    return core::VolumeLabel(path);
}

void TestHostWindow::ShowMessage(const QString& text, const QString& title, int kind)
{
    window.Messages().ShowMessage(text, title, kind);
}

MultiMedia& TestHostWindow::Media()
{
    if (!media) {
        BrontalState& state = window.State();
        media = new MultiMedia(state.measurer);
        // The pointer picture is set only when the media window is created; later calls reuse that
        // window as it is.
        media->SetPointerPicture(state.pictures.Picture(appearance::ColourIcons, 1));
    }
    return *media;
}

void TestHostWindow::UnloadMedia()
{
    if (!media)
        return;
    // Gone at once: a run yields only to nested event loops, which would keep a
    // window deleted later until the run ends, and the window counts would see it.
    MultiMedia* loaded = media.data();
    // The pointer is cleared before the delete, so MediaFlag sees no media while the window is
    // being destroyed, and the next Media() call builds a new one.
    media = nullptr;
    delete loaded;
}

void TestHostWindow::ShowMediaWindow(int flag)
{
    if (flag == -1) {
        MultiMedia& shown = Media();
        // Only the first -1 call saves the window state, so repeated calls keep the state from
        // before full screen and not the changed one.
        if (!mediaShown) {
            savedWindowState = window.windowState();
            mediaShown = true;
        }
        shown.ShowFullScreen();
        window.WindowCommand(2);
        return;
    }
    if (mediaShown) {
        mediaShown = false;
        window.setWindowState(savedWindowState);
        // A window that was minimised gets its state back but is not shown, raised or activated.
        if (!(savedWindowState & Qt::WindowMinimized)) {
            window.show();
            window.raise();
            window.activateWindow();
        }
        window.update();
    }
    // Every flag other than -1 unloads the media window, even when it was not shown full screen.
    UnloadMedia();
}

bool TestHostWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The user brought the main window back from the task bar while the media
    // window covered the screen (to cancel the run): the media window goes.
    if (watched == &window && mediaShown
        && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show) && window.isVisible()
        && !window.isMinimized()) {
        // mediaShown is cleared so that a later ShowMediaWindow call does not restore the window
        // state a second time. The event is still passed on to the base filter.
        mediaShown = false;
        UnloadMedia();
    }
    return QObject::eventFilter(watched, event);
}

QSize TestHostWindow::MediaDrawArea()
{
    return Media().DrawArea();
}

void TestHostWindow::DrawMediaLine(QPoint from, QPoint to, const QColor& colour)
{
    Media().DrawLine(from, to, colour);
}

QWidget* TestHostWindow::ShowVideoArea()
{
    return Media().ShowVideoArea();
}

void TestHostWindow::ShowMediaCaption(const QString& caption)
{
    Media().ShowCaption(caption);
}

bool TestHostWindow::MediaFlag(bench::MediaInput flag)
{
    // This never creates the media window; with no window the flag reads false, and SetMediaFlag
    // drops the value.
    return media && media->Flag(flag);
}

void TestHostWindow::SetMediaFlag(bench::MediaInput flag, bool value)
{
    if (media)
        media->SetFlag(flag, value);
}

bool TestHostWindow::WebBusy()
{
    return window.Network().WebBusy();
}

int TestHostWindow::LinkState()
{
    return window.Network().LinkState(0);
}

core::TextTable TestHostWindow::LinkList()
{
    // The link list is returned by value, so the caller holds its own copy of the table.
    return window.State().tables.linkList;
}

void TestHostWindow::GoOnline(int mode)
{
    // The lock depth before going online is kept so that RelockMainWindow can tell whether
    // GoOnline unlocked the main window.
    lockDepthBeforeOnline = window.Frames().LockDepth();
    window.Network().GoOnline(mode);
}

void TestHostWindow::RelockMainWindow(int keepFrame, int firstIndex)
{
    // For example, a depth of 2 before and 1 after locks the window again, while 0 before does
    // nothing. Resetting to -1 makes a second call without GoOnline do nothing.
    if (lockDepthBeforeOnline > 0 && window.Frames().LockDepth() < lockDepthBeforeOnline)
        window.Frames().EnableMainWindow(false, keepFrame, firstIndex);
    lockDepthBeforeOnline = -1;
}

WindowTestBodies::WindowTestBodies(Manager& window, bench::RunEnvironment& environment,
    bench::RunStatus& status, bench::RunSession& session, bench::ScratchFiles& scratchFiles)
    : host(window)
    , bodies(window.State().run, environment, status, session, host, scratchFiles, random,
          window.State().texts, window.State().core.programFolder)
{
}

} // namespace mainwindow
