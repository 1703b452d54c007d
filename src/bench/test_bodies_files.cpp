// The disk tests: the scratch-file write and reads on the fixed drive (7 to 9)
// and the file picks on the fixed drive and the CD-ROM (10 to 12).
#include "bench/drive_lists.h"
#include "bench/test_bodies.h"

#include "core/file_helpers.h"

#include <QDir>
#include <QFile>

namespace bench {

bool TestBodies::PrepareScratchSize(const QString& root)
{
    scratchRoot = root;
    scratchSize = {};
    if (root.isEmpty())
        return false;
    scratchFolder = host.ScratchFolder(root);
    if (scratchFolder.isEmpty())
        return false;
    if (!QDir().mkpath(scratchFolder)) {
        notRunReason = Lang(lang::CannotWriteScratch);
        return false;
    }
    // The folder's lock comes before any file: while it is held, the clean-up of
    // another copy leaves the files alone, and another copy's run waits its turn
    // rather than write over them.
    switch (scratchFiles.Claim(scratchFolder)) {
    case ScratchFolderLock::Outcome::Taken:
        break;
    case ScratchFolderLock::Outcome::HeldElsewhere:
        notRunReason = Lang(lang::ScratchInUse);
        return false;
    case ScratchFolderLock::Outcome::Failed:
        notRunReason = Lang(lang::CannotWriteScratch);
        return false;
    }
    // Files a pass of the repeated run left here are this program's own and are
    // about to be written again: their room counts as free.
    RemoveScratchFilesIn(scratchFolder);
    const ScratchSize wanted = ScratchSizeForMemory(values.CurrentTest, host.TotalPhysicalMemory());
    scratchSize
        = BoundScratchSize(wanted, host.DriveFreeBytes(scratchFolder), host.DriveTotalBytes(scratchFolder));
    if (scratchSize.mib < 1) {
        notRunReason = Lang(lang::NoScratchRoom);
        return false;
    }
    return true;
}

KeepGoing TestBodies::UntilCancelled()
{
    return [this] {
        environment.Yield();
        return !values.CancelRequested;
    };
}

void TestBodies::RemoveLeftScratchFiles()
{
    const QString root = host.FixedDriveRoot();
    if (!root.isEmpty())
        RemoveLeftScratchFilesIn(host.ScratchFolder(root));
}

bool TestBodies::PrepareScratchWrite()
{
    if (values.CurrentRun == 0 && !PrepareScratchSize(host.FixedDriveRoot()))
        return false;
    return scratchSize.mib >= 1;
}

bool TestBodies::PrepareScratchRead()
{
    status.SetProgressRowStatus(RowPreparing);
    Notice(lang::WritingScratch);
    bool ready = PrepareScratchSize(host.FixedDriveRoot());
    if (ready) {
        QStringList paths;
        for (int run = 0; run < ScratchFileCount; ++run)
            paths << ScratchPath(run);
        // The drive works away from the window, which waits here serving its
        // events: a cancel acts at once, whatever the drive is doing, and the
        // files go with the run's clean-up once the drive lets go of them.
        scratchFiles.StartWriting(paths, scratchSize.bytes + 1, scratchWriter);
        while (scratchFiles.Writing()) {
            if (values.CancelRequested) {
                scratchFiles.StopWriting();
                return false;
            }
            environment.YieldUntil(environment.Clock() + ScratchWaitTurn);
        }
        const ScratchOutcome written = scratchFiles.WritingOutcome();
        ready = written == ScratchOutcome::Done;
        if (written == ScratchOutcome::Failed)
            notRunReason = Lang(lang::CannotWriteScratch);
    }
    status.SetProgressRowStatus(RowRunning);
    return ready;
}

bool TestBodies::ScratchWriteBody()
{
    const QString path = ScratchPath(values.CurrentRun);
    scratchFiles.Remember(path);
    const double start = environment.Clock();
    values.TimingMark = start;
    const ScratchOutcome written = WriteScratchFile(path, scratchSize.bytes + 1, UntilCancelled());
    environment.Yield();
    const double elapsed = ElapsedSeconds(start, environment.Clock());
    if (written != ScratchOutcome::Done) {
        if (written == ScratchOutcome::Failed)
            notRunReason = Lang(lang::CannotWriteScratch);
        return false;
    }
    SetMeasurement(TimedRate(scratchSize.mib, elapsed));
    return true;
}

bool TestBodies::ScratchReadBody()
{
    const QString path = ScratchPath(values.CurrentRun);
    // Read from the drive, not from the copy the system kept while writing.
    DropCachedFile(path);
    fileBytes.clear();
    const double start = environment.Clock();
    values.TimingMark = start;
    const ScratchOutcome read = ReadScratchFile(path, scratchSize.bytes + 1, fileBytes, UntilCancelled());
    const double elapsed = ElapsedSeconds(start, environment.Clock());
    fileBytes.clear();
    if (read != ScratchOutcome::Done) {
        if (read == ScratchOutcome::Failed)
            notRunReason = Lang(lang::CannotReadScratch);
        return false;
    }
    SetMeasurement(TimedRate(scratchSize.mib, elapsed));
    return true;
}

bool TestBodies::PrepareFixedDriveFiles()
{
    fileList.Reset(2, 1);
    status.SetProgressRowStatus(RowPreparing);
    Notice(lang::ListingFixedDrive);
    scratchRoot = host.FixedDriveRoot();
    if (!scratchRoot.isEmpty())
        ListDriveFiles(fileList, scratchRoot, UntilCancelled());
    status.SetProgressRowStatus(RowRunning);
    // Without a file there is nothing to pick: the test cannot run. A listing the
    // cancel stopped is not used either.
    if (values.CancelRequested)
        return false;
    if (fileList.LastRow() > 0)
        return true;
    notRunReason = Lang(lang::NoFilesOnDrive);
    return false;
}

bool TestBodies::PrepareCdRomFiles()
{
    fileList.Reset(2, 1);
    status.SetProgressRowStatus(RowPreparing);
    Notice(lang::ListingCdRom);
    bool ready = !host.CdDriveText().isEmpty();
    if (ready) {
        scratchRoot = host.CdDriveRoot();
        if (!scratchRoot.isEmpty())
            ListDriveFiles(fileList, scratchRoot, UntilCancelled());
        if (values.CancelRequested)
            return false; // the run stops on the cancel; there is nothing to tell
        ready = fileList.LastRow() > 0;
        if (!ready)
            notRunReason = Lang(lang::NoFilesOnDisc);
    } else {
        notRunReason = Lang(lang::NoCdRomChosen);
    }
    if (!ready)
        CannotRun(lang::NoCdRom);
    status.SetProgressRowStatus(RowRunning);
    return ready;
}

int TestBodies::NextFileRow()
{
    if (fileCounter > FileCounterLimit)
        fileCounter = 0;
    ++fileCounter;
    const int files = fileList.LastRow();
    return files > 0 ? fileCounter % files : 0;
}

double TestBodies::PickFile()
{
    const int row = NextFileRow();
    const QString path = fileList.CellOr(0, row) + fileList.CellOr(1, row);
    if (core::FileHasData(path)) {
        QFile file(path);
        char character = 0;
        if (file.open(QIODevice::ReadOnly))
            file.getChar(&character);
    }
    return 1;
}

bool TestBodies::CdRomLoadBody()
{
    workCount = 0;
    RunWindow(false, [this](int64_t) {
        const int row = NextFileRow();
        if (core::LoadBytes(fileList.CellOr(0, row) + fileList.CellOr(1, row), fileBytes))
            workCount += fileBytes.size();
        return 0.0;
    });
    fileBytes.clear();
    SetMeasurement(double(workCount) / 1024 / 1024 / std::max(WindowSeconds(), ShortestTiming));
    return true;
}

} // namespace bench
