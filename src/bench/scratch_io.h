// The scratch files of the disk tests: how large they may be on a drive, their
// names, and writing and reading them whole with the drive (not the system's
// file cache) doing the work.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace bench {

inline constexpr int64_t BytesPerMiB = 1048576;
inline constexpr int ScratchFileCount = 5; // one per run
// Each file stays below 2 GiB.
inline constexpr int MaxScratchMiB = 2047;
// Room left on the drive besides the scratch files: this much, or a fiftieth of
// the drive when that is more.
inline constexpr int64_t ScratchFreeMargin = 256 * BytesPerMiB;

struct ScratchSize {
    int mib = 0; // ScratchSizeMiB
    int64_t bytes = 0; // ScratchSizeBytes: mib x 1 MiB; each file holds one byte more
};

// The size the memory asks for: (total MiB, halves to even, + 1) / 10, or / 20
// for test 9, halves to even.
ScratchSize ScratchSizeForMemory(int test, int64_t totalPhysicalBytes);
// The wanted size bounded so that the five files and the margin fit in the free
// space and each file stays below 2 GiB; 0 MiB when not even 1 MiB fits. A drive
// whose free space is unknown (negative) gets nothing.
ScratchSize BoundScratchSize(ScratchSize wanted, int64_t freeBytes, int64_t totalBytes);

// "bntdata" + run + ".bnttemp"
QString ScratchFileName(int run);

// A scratch write or read looks whether it should go on after every piece of
// this many bytes, so that a user's cancel is seen within a fraction of a second
// even on a slow drive (8 MiB take 0.8 s at 10 MB/s), while the look itself
// (a turn of the event queue, some microseconds) is lost in the piece's time.
inline constexpr int64_t ScratchPollBytes = 8 * BytesPerMiB;

// Asked between pieces of a scratch write or read; false stops it.
using KeepGoing = std::function<bool()>;

enum class ScratchOutcome { Done, Failed, Stopped };

// Writes one scratch file as WriteScratchFile does; tests hand in one that
// stalls or fails as a drive can.
using ScratchWriter = std::function<ScratchOutcome(const QString& path, int64_t length, const KeepGoing& keepGoing)>;

// Writes length bytes of value 0 as the whole file, in pieces of 1 MiB from one
// block of zeros (no buffer of the file's size), and returns once the data is on
// the drive (fdatasync, as dd conv=fdatasync). Every ScratchPollBytes are handed
// to the drive as they are written, so that a stop, and the last fdatasync, wait
// for a few pieces rather than for gigabytes the system had kept back. A failed
// or stopped write removes the partly written file again.
ScratchOutcome WriteScratchFile(const QString& path, int64_t length, const KeepGoing& keepGoing = {});
// The system forgets its cached copy of the file, so that the next read comes
// from the drive. Nothing happens when it cannot.
void DropCachedFile(const QString& path);
// Reads the whole file into bytes, keepGoing asked after every ScratchPollBytes;
// Failed when it cannot be opened or read, or when its length is not
// expectedLength. bytes is left alone unless the read is Done.
ScratchOutcome ReadScratchFile(
    const QString& path, int64_t expectedLength, QByteArray& bytes, const KeepGoing& keepGoing = {});

} // namespace bench
