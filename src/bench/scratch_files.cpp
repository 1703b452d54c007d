// The record of this run's scratch files, their clean-up, and the scratch
// folder's lock.
#include "bench/scratch_files.h"

#include "bench/scratch_io.h"
#include "core/file_helpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

// A lock file is deleted while it is still held (Release); a copy that opened it
// just before holds a file that has left the folder and tries again, this often.
constexpr int LockAttempts = 3;

QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString ScratchLockFileName()
{
    return QStringLiteral("bntdata.lock");
}

ScratchFolderLock::Outcome ScratchFolderLock::Take(const QString& folder)
{
    Release();
    if (folder.isEmpty())
        return Outcome::Failed;
    const QString lockPath = folder + ScratchLockFileName();
    const QByteArray name = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int handle = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (handle < 0)
            return Outcome::Failed;
        int locked;
        do
            locked = ::flock(handle, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(handle);
            return held ? Outcome::HeldElsewhere : Outcome::Failed;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(handle, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino) {
            fd = handle;
            path = lockPath;
            return Outcome::Taken;
        }
        ::close(handle);
    }
    // The file kept changing under us: other copies are taking and giving it up.
    return Outcome::HeldElsewhere;
}

void ScratchFolderLock::Release()
{
    if (fd < 0)
        return;
    // Deleted before it is let go, so that nobody takes the lock of a file that is leaving.
    ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
    fd = -1;
    path.clear();
}

ScratchWriting::ScratchWriting(const QStringList& paths, int64_t length, ScratchWriter writer)
{
    thread = std::thread([this, paths, length, writer = std::move(writer)] {
        const KeepGoing keepGoing = [this] { return !stop.load(std::memory_order_relaxed); };
        ScratchOutcome result = ScratchOutcome::Done;
        for (const QString& path : paths) {
            result = keepGoing() ? writer(path, length, keepGoing) : ScratchOutcome::Stopped;
            if (result != ScratchOutcome::Done)
                break;
        }
        outcome = result;
        finished.store(true, std::memory_order_release);
    });
}

ScratchWriting::~ScratchWriting()
{
    Stop();
    if (thread.joinable())
        thread.join();
}

void ScratchFiles::StartWriting(const QStringList& files, int64_t length, const ScratchWriter& writer)
{
    writing.reset();
    for (const QString& path : files)
        Remember(path);
    writing = std::make_unique<ScratchWriting>(files, length, writer);
}

ScratchFolderLock::Outcome ScratchFiles::Claim(const QString& folder)
{
    ScratchFolderLock& lock = locks[folder];
    if (lock.Held())
        return ScratchFolderLock::Outcome::Taken;
    const ScratchFolderLock::Outcome outcome = lock.Take(folder);
    if (outcome != ScratchFolderLock::Outcome::Taken)
        locks.erase(folder);
    return outcome;
}

void ScratchFiles::Remember(const QString& path)
{
    if (!path.isEmpty() && !paths.contains(path))
        paths.append(path);
}

int ScratchFiles::RemoveAll()
{
    writing.reset();
    QStringList left;
    for (const QString& path : paths) {
        // A file already gone needs no clean-up; only a file that stays is kept.
        if (!core::RemoveFile(path) && QFileInfo::exists(path))
            left.append(path);
    }
    paths = left;
    for (auto lock = locks.begin(); lock != locks.end();) {
        const QString& folder = lock->first;
        const bool filesLeft
            = std::any_of(paths.cbegin(), paths.cend(), [&folder](const QString& path) { return FolderOf(path) == folder; });
        lock = filesLeft ? std::next(lock) : locks.erase(lock);
    }
    return int(paths.size());
}

void RemoveScratchFilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (int run = 0; run < ScratchFileCount; ++run)
        QFile::remove(folder + ScratchFileName(run));
}

bool RemoveLeftScratchFilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    // A killed copy may have left its lock file alone, or with the scratch files.
    bool any = QFileInfo::exists(folder + ScratchLockFileName());
    for (int run = 0; run < ScratchFileCount && !any; ++run)
        any = QFileInfo::exists(folder + ScratchFileName(run));
    // A folder without either is left as it is, without a lock file made and deleted in it.
    if (!any)
        return true;
    ScratchFolderLock lock;
    if (lock.Take(folder) != ScratchFolderLock::Outcome::Taken)
        return false;
    RemoveScratchFilesIn(folder);
    return true;
}

} // namespace bench
