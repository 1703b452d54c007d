// The full-screen media window offscreen: lines in its pixels, the centred
// caption and video area, the four input flags from real input events; and the
// test host around it: showing and hiding it with the main window's state, the
// window brought back by the user, the drive fields, and the run's lock kept
// when going online unlocks the window.
#include "bench/scratch_files.h"
#include "mainwindow/media_window.h"
#include "mainwindow/test_host_window.h"
#include "manager_world.h"
#include "support/scratch_holder_process.h"
#include "support/silent_audio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using bench::MediaInput;
using mainwindow::MultiMedia;
using testing_support::ManagerWorld;

namespace {

using testsupport::SilentAudio;

// Each test gets a media window shown full screen, measuring text at 15 twips per pixel.
class MediaForm : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the measurer exists before the form
    // that takes it.
    platform::text::TextMeasurer measurer { 15.0 };
    MultiMedia form { measurer };

    void SetUp() override
    {
        form.ShowFullScreen();
        // Waiting for the window to be exposed lets grabs and synthetic input events reach a
        // mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Sets all MediaInputCount flags to false, so each check sees only the input it sent.
    void ClearFlags()
    {
        for (int i = 0; i < bench::MediaInputCount; ++i)
            form.SetFlag(MediaInput(i), false);
    }
    // The four flags in a fixed order: mouse moved, mouse released, key pressed, key released.
    std::array<bool, 4> Flags() const
    {
        return { form.Flag(MediaInput::MouseMoved), form.Flag(MediaInput::MouseReleased),
            form.Flag(MediaInput::KeyPressed), form.Flag(MediaInput::KeyReleased) };
    }
};

TEST_F(MediaForm, CoversTheScreenInBlackAndKeepsTheLinesDrawnOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.geometry(), screen);
    form.DrawLine(QPoint(10, 20), QPoint(110, 20), QColor(255, 0, 0));
    form.DrawLine(QPoint(30, 5), QPoint(30, 60), QColor(0, 0, 255));
    const QImage picture = form.grab().toImage();
    // (60,20) lies on the red line from x 10 to 110, (30,50) on the blue line from y 5 to 60, and
    // (60,40) on neither, so it shows the black background.
    EXPECT_EQ(QColor(picture.pixel(60, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(30, 50)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(picture.pixel(60, 40)), QColor(0, 0, 0));
    EXPECT_EQ(form.DrawArea(), screen.size());
}

TEST_F(MediaForm, CentresTheCaptionAndTheVideoAreaOnTheScreen)
{
    // The caption and the video area both start hidden.
    EXPECT_FALSE(form.FrameLabel->isVisible());
    EXPECT_FALSE(form.MediaWindow->isVisible());
    form.ShowCaption(QStringLiteral("Move the mouse now"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect label = form.FrameLabel->geometry();
    EXPECT_TRUE(form.FrameLabel->isVisible());
    EXPECT_EQ(form.FrameLabel->text(), QStringLiteral("Move the mouse now"));
    // A tolerance of 1 px absorbs the rounding when the label's or the screen's size is odd.
    EXPECT_NEAR(label.center().x(), screen.width() / 2, 1);
    EXPECT_NEAR(label.center().y(), screen.height() / 2, 1);
    EXPECT_TRUE(form.FrameLabel->font().bold() && form.FrameLabel->font().italic());
    // The white caption shows on the black window.
    const QImage picture = form.grab().toImage();
    // Searches the label's rectangle for a pure white pixel and stops at the first one it finds.
    bool white = false;
    for (int x = label.left(); x <= label.right() && !white; ++x)
        for (int y = label.top(); y <= label.bottom() && !white; ++y)
            white = QColor(picture.pixel(x, y)) == QColor(255, 255, 255);
    EXPECT_TRUE(white);

    // ShowVideoArea returns MediaWindow itself, shown at 640 x 480 and centred.
    QWidget* video = form.ShowVideoArea();
    ASSERT_EQ(video, form.MediaWindow);
    EXPECT_TRUE(video->isVisible());
    EXPECT_EQ(video->size(), QSize(640, 480));
    EXPECT_NEAR(video->geometry().center().x(), screen.width() / 2, 1);
    EXPECT_NEAR(video->geometry().center().y(), screen.height() / 2, 1);
}

TEST_F(MediaForm, MouseInputSetsItsTwoFlags)
{
    ClearFlags();
    // A move alone sets only MouseMoved.
    QTest::mouseMove(&form, QPoint(200, 150));
    EXPECT_EQ(Flags(), (std::array<bool, 4> { true, false, false, false }));

    // A move over the caption counts as a move over the window.
    form.ShowCaption(QStringLiteral("Move"));
    QApplication::processEvents();
    ClearFlags();
    // The move goes to the caption label, and events are processed so that it reaches the window's
    // flags.
    QTest::mouseMove(form.FrameLabel, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_TRUE(form.Flag(MediaInput::MouseMoved));

    ClearFlags();
    // A release sets MouseReleased and leaves the key flags alone.
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_TRUE(form.Flag(MediaInput::MouseReleased));
    EXPECT_FALSE(form.Flag(MediaInput::KeyPressed));
}

TEST_F(MediaForm, AKeyWithoutACharacterSetsOnlyTheReleaseFlag)
{
    ClearFlags();
    // keyClick sends a press and a release; A carries a character, so both key flags are set.
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_EQ(Flags(), (std::array<bool, 4> { false, false, true, true }));

    ClearFlags();
    // F5 carries no character, so only KeyReleased is set.
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_EQ(Flags(), (std::array<bool, 4> { false, false, false, true }));
}

// world is declared first, so its Manager exists before host takes it; the host gets a default
// second argument and silent audio.
class Host : public ::testing::Test {
protected:
    ManagerWorld world;
    mainwindow::TestHostWindow host { world.M(), {}, std::make_unique<SilentAudio>() };
};

TEST_F(Host, TheMediaWindowHidesTheMainWindowAndGivesItBackAsItWas)
{
    ASSERT_TRUE(world.M().isVisible());
    EXPECT_EQ(host.LoadedMediaWindow(), nullptr);
    // The window count before the media window is loaded, compared once it has been unloaded.
    const int windows = host.WindowCount(false);
    host.ShowMediaCaption(QStringLiteral("Press a key"));
    // Setting the caption loads the media window but does not show it.
    ASSERT_NE(host.LoadedMediaWindow(), nullptr); // touched: loaded, not yet shown
    // -1 shows the media window and minimises the main window.
    host.ShowMediaWindow(-1);
    EXPECT_TRUE(host.MediaWindowShown());
    EXPECT_TRUE(host.LoadedMediaWindow()->isVisible());
    EXPECT_TRUE(world.M().isMinimized());

    host.LoadedMediaWindow()->SetFlag(MediaInput::KeyPressed, true);
    EXPECT_TRUE(host.MediaFlag(MediaInput::KeyPressed));

    // 0 hides and unloads the media window and restores the main window as it was.
    host.ShowMediaWindow(0);
    EXPECT_FALSE(host.MediaWindowShown());
    EXPECT_EQ(host.LoadedMediaWindow(), nullptr);
    EXPECT_TRUE(world.M().isVisible());
    EXPECT_FALSE(world.M().isMinimized());
    // Unloaded: the next use starts from the designed state, and the window is
    // gone at once, so the window counts of the next tests do not see it.
    EXPECT_FALSE(host.MediaFlag(MediaInput::KeyPressed));
    EXPECT_EQ(host.WindowCount(false), windows);
}

TEST_F(Host, TheUserBringingTheMainWindowBackClosesTheMediaWindow)
{
    host.ShowMediaWindow(-1);
    ASSERT_TRUE(host.MediaWindowShown());
    // The main window restored by hand closes and unloads the media window once events are
    // processed.
    world.M().showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(host.MediaWindowShown());
    EXPECT_EQ(host.LoadedMediaWindow(), nullptr);
}

TEST_F(Host, DriveFieldsListFixedAndCdRomDrivesOnceAndKeepTheChoice)
{
    using platform::drives::DriveInfo;
    using platform::drives::DriveKind;
    auto drive = [](const char* root, DriveKind kind) {
        DriveInfo info;
        info.rootPath = QString::fromLatin1(root);
        info.kind = kind;
        info.ready = true;
        return info;
    };
    // Two fixed drives and one CD-ROM drive, all ready.
    const QList<DriveInfo> drives { drive("/", DriveKind::Fixed), drive("/home/", DriveKind::Fixed),
        drive("/media/cd/", DriveKind::CdRom) };
    mainwindow::FillDriveLists(world.M(), drives);
    controls::WriteBox& fixed = *world.M().WriteBox[11];
    controls::WriteBox& cd = *world.M().WriteBox[12];
    // The first fill chooses the first fixed drive.
    EXPECT_EQ(host.FixedDriveRoot(), QStringLiteral("/"));
    // Choosing index 1 and filling again with the same drives keeps two rows, with no duplicates,
    // and keeps the choice.
    fixed.SwitchToIndex(1);
    mainwindow::FillDriveLists(world.M(), drives);
    EXPECT_EQ(fixed.DropDownList().Rows(), 2);
    EXPECT_EQ(host.FixedDriveRoot(), QStringLiteral("/home/"));
    EXPECT_EQ(host.CdDriveRoot(), QStringLiteral("/media/cd/"));
    EXPECT_FALSE(host.CdDriveText().isEmpty());

    // The disc is gone: no CD-ROM drive is chosen any more.
    mainwindow::FillDriveLists(world.M(), { drive("/", DriveKind::Fixed) });
    EXPECT_TRUE(cd.Text().isEmpty());
    EXPECT_TRUE(host.CdDriveText().isEmpty());
    EXPECT_TRUE(host.CdDriveRoot().isEmpty());
    EXPECT_EQ(host.FixedDriveRoot(), QStringLiteral("/")); // the chosen drive left too
}

TEST(ScratchFolder, IsTheProgramsOwnAndNeverTheDriveRoot)
{
    const QString data = QDir::tempPath() + QStringLiteral("/brontal-data-not-made/brontal/");
    const QString tempRoot = platform::drives::DriveOfPath(QDir::tempPath())->rootPath;
    // On the drive that holds the data folder, the scratch folder is the data folder's "scratch/";
    // on any other root it is "<root>.brontal-scratch/"; an empty root gives an empty path.
    EXPECT_EQ(mainwindow::ScratchFolderOn(tempRoot, data), data + QStringLiteral("scratch/"));
    EXPECT_EQ(mainwindow::ScratchFolderOn(QStringLiteral("/no/such/drive/"), data),
        QStringLiteral("/no/such/drive/.brontal-scratch/"));
    EXPECT_TRUE(mainwindow::ScratchFolderOn(QString(), data).isEmpty());
}

// A copy killed during the disk tests left its five files in the scratch folders
// of two drives, where users keep files of their own too. They all go from every
// fixed drive's scratch folder and the data folder's; the users' files stay, and
// drives a run never writes to are not touched.
TEST(ScratchFolder, WhatAKilledCopyLeftGoesFromEveryDrivesFolder)
{
    using platform::drives::DriveInfo;
    using platform::drives::DriveKind;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString base = temp.path() + QStringLiteral("/");
    const QString data = base + QStringLiteral("data/brontal/");
    // Drives rooted inside the temporary directory; ready defaults to true.
    const auto drive = [&base](const char* root, DriveKind kind, bool ready = true) {
        DriveInfo info;
        info.rootPath = base + QString::fromLatin1(root);
        info.kind = kind;
        info.ready = ready;
        return info;
    };
    // Two fixed drives, a CD-ROM, a fixed drive that is not ready, and the real mount point of the
    // temporary directory as a fixed drive. In the braces, the first field is the root path, the
    // fifth is the kind and the last is ready.
    const QList<DriveInfo> drives { drive("one/", DriveKind::Fixed), drive("two/", DriveKind::Fixed),
        drive("cd/", DriveKind::CdRom), drive("away/", DriveKind::Fixed, false),
        // The drive of the data folder (its mount point, as the system lists it).
        { platform::drives::DriveOfPath(base)->rootPath, {}, {}, {}, DriveKind::Fixed, -1, -1, true } };
    // One scratch folder per place: the data folder's and the four drive roots'.
    const QStringList folders { data + QStringLiteral("scratch/"), base + QStringLiteral("one/.brontal-scratch/"),
        base + QStringLiteral("two/.brontal-scratch/"), base + QStringLiteral("cd/.brontal-scratch/"),
        base + QStringLiteral("away/.brontal-scratch/") };
    // User files with names close to the scratch files: a different stem, an extra suffix, and a
    // different case.
    const QStringList own { QStringLiteral("notes.bnttemp"), QStringLiteral("bntdata5.bnttemp"),
        QStringLiteral("bntdata0.bnttemp.txt"), QStringLiteral("Bntdata1.bnttemp") };
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Every folder gets all ScratchFileCount scratch files plus the user files.
        for (int run = 0; run < bench::ScratchFileCount; ++run)
            ASSERT_TRUE(QFile(folder + bench::ScratchFileName(run)).open(QIODevice::WriteOnly));
        for (const QString& name : own)
            ASSERT_TRUE(QFile(folder + name).open(QIODevice::WriteOnly));
    }

    mainwindow::RemoveLeftScratchFiles(drives, data);

    for (const QString& folder : folders) {
        // Only the CD-ROM folder and the folder on the drive that is not ready keep their scratch
        // files; the data folder and those on drives one and two lose them.
        const bool written = !folder.contains(QStringLiteral("/cd/")) && !folder.contains(QStringLiteral("/away/"));
        for (int run = 0; run < bench::ScratchFileCount; ++run)
            EXPECT_EQ(QFile::exists(folder + bench::ScratchFileName(run)), !written)
                << (folder + bench::ScratchFileName(run)).toStdString();
        // The user files stay in every folder.
        for (const QString& name : own)
            EXPECT_TRUE(QFile::exists(folder + name)) << (folder + name).toStdString();
    }
}

// A second copy is running its disk tests while this one starts: its files stay.
// Killed in the middle of them, it leaves them, and the next start takes them.
TEST(ScratchFolder, TheFilesOfACopyStillTestingStayAndGoOnceItIsKilled)
{
    using platform::drives::DriveInfo;
    using platform::drives::DriveKind;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString base = temp.path() + QStringLiteral("/");
    const QString data = base + QStringLiteral("data/brontal/");
    const QString folder = base + QStringLiteral("one/.brontal-scratch/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile(folder + QStringLiteral("notes.bnttemp")).open(QIODevice::WriteOnly));
    // One ready fixed drive whose scratch folder is the one under test.
    const QList<DriveInfo> drives { { base + QStringLiteral("one/"), {}, {}, {}, DriveKind::Fixed, -1, -1, true } };
    const auto scratchFilesThere = [&folder] {
        int count = 0;
        for (int run = 0; run < bench::ScratchFileCount; ++run)
            count += QFile::exists(folder + bench::ScratchFileName(run)) ? 1 : 0;
        return count;
    };

    QProcess otherCopy;
    // Another process holds the scratch files in the folder, so a cleanup while it runs removes
    // none of them.
    ASSERT_TRUE(testing_support::StartScratchHolder(otherCopy, folder));
    mainwindow::RemoveLeftScratchFiles(drives, data);
    EXPECT_EQ(scratchFilesThere(), bench::ScratchFileCount);

    // The process is killed and given up to 10 s to finish. The next cleanup then removes its
    // scratch files and the lock file, while the user's file stays.
    otherCopy.kill();
    ASSERT_TRUE(otherCopy.waitForFinished(10000));
    mainwindow::RemoveLeftScratchFiles(drives, data);
    EXPECT_EQ(scratchFilesThere(), 0);
    EXPECT_FALSE(QFile::exists(folder + bench::ScratchLockFileName()));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.bnttemp")));
}

// Each call to Clock advances the time by 0.01 from 40000, and Yield processes events so the media
// window can paint during the run.
class StepClock : public bench::RunEnvironment {
public:
    double now = 40000;
    double Clock() override { return now += 0.01; }
    void Yield() override { QApplication::processEvents(); }
};

// Drops every status report of the run.
class NoStatus : public bench::RunStatus {
public:
    void ShowBenchmarkStatus(int, const QString&) override { }
    void SetProgressRowStatus(int) override { }
};

TEST(WindowBodies, TheLineTestDrawsOnTheMediaWindowAndTheWindowComesBack)
{
    ManagerWorld world;
    StepClock clock;
    NoStatus status;
    bench::NoRunSession session;
    bench::ScratchFiles scratch;
    mainwindow::WindowTestBodies tests(world.M(), clock, status, session, scratch);
    bench::RunValues& run = world.state.run;
    run.CurrentTest = 14;
    // Buffers are reset for the current test before run 0 is prepared, and the timed body runs
    // only after the preparation succeeds.
    tests.bodies.ResetBenchmarkBuffers();
    run.CurrentRun = 0;
    ASSERT_TRUE(tests.bodies.PrepareBenchmarkRun());
    ASSERT_TRUE(tests.bodies.RunTimedBody());
    // With the clock stepping 0.01 per call, the body completed more than 50 counts in run 0.
    EXPECT_GT(run.RunCounts[0], 50);
    const MultiMedia* media = tests.host.LoadedMediaWindow();
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->isVisible());
    // The bodies draw across the media window's full width.
    EXPECT_EQ(tests.bodies.DrawWidth(), media->width());
    int drawn = 0;
    const QImage& canvas = media->Canvas();
    // Samples every second pixel in both directions and counts those that are not black.
    for (int y = 0; y < canvas.height(); y += 2)
        for (int x = 0; x < canvas.width(); x += 2)
            drawn += QColor(canvas.pixel(x, y)) != QColor(0, 0, 0);
    EXPECT_GT(drawn, 100);

    // 0 unloads the media window and gives the main window back, visible and not minimised.
    tests.host.ShowMediaWindow(0);
    EXPECT_EQ(tests.host.LoadedMediaWindow(), nullptr);
    EXPECT_TRUE(world.M().isVisible() && !world.M().isMinimized());
}

// Going online that unlocks the window at its end, whatever locks were there.
class UnlockingNetwork : public mainwindow::OfflineNetworkServices {
public:
    using OfflineNetworkServices::OfflineNetworkServices;
    // The window that GoOnline locks and unlocks; it must be set before GoOnline runs.
    mainwindow::Manager* window = nullptr;
    bool locksItself = false;
    // When locksItself is set, GoOnline first locks the window; it always ends with an unlock.
    void GoOnline(int) override
    {
        if (locksItself)
            window->Frames().EnableMainWindow(false, 15, 0);
        window->Frames().EnableMainWindow(true, -1, 1);
    }
};

TEST_F(Host, TheRunKeepsItsLockWhenGoingOnlineUnlocksTheWindow)
{
    mainwindow::NetworkValues values;
    UnlockingNetwork network(values);
    network.window = &world.M();
    world.M().SetNetwork(&network);
    mainwindow::DialogFrames& frames = world.M().Frames();
    // The run's own lock, at depth 1.
    frames.EnableMainWindow(false, 9, 0);
    ASSERT_EQ(frames.LockDepth(), 1);

    // The network's unlock drops the depth to 0, and RelockMainWindow brings the run's lock back
    // to 1.
    host.GoOnline(0);
    EXPECT_EQ(frames.LockDepth(), 0);
    host.RelockMainWindow(9, 0);
    EXPECT_EQ(frames.LockDepth(), 1);

    // Going online that locks and unlocks in pairs leaves the run's lock alone.
    network.locksItself = true;
    host.GoOnline(0);
    host.RelockMainWindow(9, 0);
    // Depth 1 after a paired lock and unlock plus the relock: the run holds one lock, not two.
    EXPECT_EQ(frames.LockDepth(), 1);
    // Releases the run's lock and detaches the network before the local network object goes out of
    // scope ahead of the fixture's window.
    frames.EnableMainWindow(true, -1, 0);
    world.M().SetNetwork(nullptr);
}

} // namespace
