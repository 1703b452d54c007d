// Scratch sizes and whole-file writes and reads that reach the drive.
#include "bench/scratch_io.h"

#include "core/rounding.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bench {

ScratchSize ScratchSizeForMemory(int test, int64_t totalPhysicalBytes)
{
    const double memoryMiB
        = double(core::RoundHalfEven(double(std::max<int64_t>(0, totalPhysicalBytes)) / double(BytesPerMiB)))
        + 1;
    const double share = test == 9 ? 20.0 : 10.0;
    ScratchSize size;
    size.mib = int(std::min<double>(core::RoundHalfEven(memoryMiB / share), 1e9));
    size.bytes = int64_t(size.mib) * BytesPerMiB;
    return size;
}

ScratchSize BoundScratchSize(ScratchSize wanted, int64_t freeBytes, int64_t totalBytes)
{
    const int64_t margin = std::max(ScratchFreeMargin, std::max<int64_t>(0, totalBytes) / 50);
    const int64_t usable = freeBytes - margin;
    // Every file holds one byte more than its size.
    const int64_t perFile = usable > 0 ? usable / ScratchFileCount - 1 : 0;
    const int64_t fitMiB = std::max<int64_t>(0, perFile / BytesPerMiB);
    ScratchSize size;
    size.mib = int(std::min<int64_t>({ int64_t(std::max(0, wanted.mib)), fitMiB, int64_t(MaxScratchMiB) }));
    size.bytes = int64_t(size.mib) * BytesPerMiB;
    return size;
}

QString ScratchFileName(int run)
{
    return QStringLiteral("bntdata") + QString::number(run) + QStringLiteral(".bnttemp");
}

ScratchOutcome WriteScratchFile(const QString& path, int64_t length, const KeepGoing& keepGoing)
{
    static const QByteArray zeros(qsizetype(BytesPerMiB), '\0');
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return ScratchOutcome::Failed;
    ScratchOutcome outcome = length > 0 ? ScratchOutcome::Done : ScratchOutcome::Failed;
    int64_t done = 0;
    int64_t handedOver = 0; // bytes the drive was asked to take
    int64_t settled = 0; // bytes known to be on the drive
    while (outcome == ScratchOutcome::Done && done < length) {
        // In pieces of 1 MiB, as dd bs=1M writes: the drive starts on the first
        // pieces while the later ones are still being handed over.
        const ssize_t written = ::write(fd, zeros.constData(), size_t(std::min<int64_t>(length - done, BytesPerMiB)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            outcome = ScratchOutcome::Failed;
            break;
        }
        done += written;
        if (done - handedOver < ScratchPollBytes && done < length)
            continue;
        // The new piece goes to the drive now, and the one before it is waited
        // for: no more than two pieces are ever held back in the system's cache.
        // A file system that cannot do this leaves it all to the fdatasync.
        ::sync_file_range(fd, handedOver, done - handedOver, SYNC_FILE_RANGE_WRITE);
        if (handedOver > settled)
            ::sync_file_range(fd, settled, handedOver - settled,
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        settled = handedOver;
        handedOver = done;
        if (keepGoing && !keepGoing())
            outcome = ScratchOutcome::Stopped;
    }
    while (outcome == ScratchOutcome::Done && ::fdatasync(fd) != 0) {
        if (errno != EINTR)
            outcome = ScratchOutcome::Failed;
    }
    if (::close(fd) != 0 && outcome == ScratchOutcome::Done)
        outcome = ScratchOutcome::Failed;
    if (outcome != ScratchOutcome::Done)
        ::unlink(name.constData());
    return outcome;
}

void DropCachedFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

ScratchOutcome ReadScratchFile(
    const QString& path, int64_t expectedLength, QByteArray& bytes, const KeepGoing& keepGoing)
{
    QFile file(path);
    if (expectedLength <= 0 || !file.open(QIODevice::ReadOnly) || file.size() != expectedLength)
        return ScratchOutcome::Failed;
    QByteArray data(qsizetype(expectedLength), Qt::Uninitialized);
    int64_t done = 0;
    int64_t nextLook = ScratchPollBytes;
    while (done < expectedLength) {
        const qint64 got = file.read(data.data() + done, std::min(expectedLength, nextLook) - done);
        if (got <= 0)
            return ScratchOutcome::Failed;
        done += got;
        if (done < nextLook || done >= expectedLength)
            continue;
        nextLook += ScratchPollBytes;
        if (keepGoing && !keepGoing())
            return ScratchOutcome::Stopped;
    }
    bytes = std::move(data);
    return ScratchOutcome::Done;
}

} // namespace bench
