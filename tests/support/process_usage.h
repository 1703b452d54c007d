// What this test process has read, how much memory it has held (from /proc) and
// how much processor time it has used: the bounds that tests of hostile input
// assert instead of any time on the wall clock.
#pragma once

#include <QByteArray>
#include <QFile>

#include <ctime>

namespace testsupport {

// The number after `name` on a line of a /proc file (kB for memory, bytes for
// io); -1 when the file cannot be read or has no such line.
inline qint64 ProcNumber(const QString& file, const QByteArray& name)
{
    QFile proc(file);
    if (!proc.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    for (const QByteArray& line : proc.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Bytes this process has asked the kernel to read so far (rchar: files, pipes, sockets).
inline qint64 BytesReadSoFar()
{
    return ProcNumber(QStringLiteral("/proc/self/io"), "rchar:");
}

// The most resident memory this process has held, in KiB, since the last reset.
inline qint64 PeakMemoryKiB()
{
    return ProcNumber(QStringLiteral("/proc/self/status"), "VmHWM:");
}

// Starts a new peak from the memory held now; false where the kernel does not allow it.
inline bool ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clear.write("5") == 1;
}

// Processor time this process has used so far, in seconds (all its threads):
// unlike a clock on the wall it does not grow while the machine runs other work.
inline double ProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor time of the calling thread alone, in seconds: what a wait on the
// program's own thread costs, whatever other threads of the test do meanwhile.
inline double ThreadProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline qint64 CurrentMemoryKiB()
{
    return ProcNumber(QStringLiteral("/proc/self/status"), "VmRSS:");
}

} // namespace testsupport
