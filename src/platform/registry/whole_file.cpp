// The temporary name carries the process id and a random part and is made with
// O_EXCL, so two copies of the program saving at once never share one.
#include "platform/registry/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {

namespace {

// Links followed before a path counts as a loop.
constexpr int MaxLinkDepth = 40;
constexpr int NameAttempts = 16;

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool FitsLimit(const QByteArray& bytes)
{
    const qint64 limit = FileSizeLimit();
    return limit < 0 || bytes.size() <= limit;
}

// A modification time after the old file's by at least a millisecond (the
// precision readers compare), and not before now.
timespec LaterThan(const struct stat& old)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    timespec after = old.st_mtim;
    after.tv_nsec = (after.tv_nsec / 1000000 + 1) * 1000000;
    if (after.tv_nsec >= 1000000000) {
        after.tv_sec += 1;
        after.tv_nsec -= 1000000000;
    }
    const bool nowIsLater = now.tv_sec > after.tv_sec || (now.tv_sec == after.tv_sec && now.tv_nsec > after.tv_nsec);
    return nowIsLater ? now : after;
}

void SyncFolder(const QByteArray& file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString ResolvedFilePath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

qint64 FileSizeLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}

bool ReplaceWholeFile(const QString& target, const QByteArray& bytes)
{
    // Past the limit the write would come up short (or end the process by SIGXFSZ).
    if (!FitsLimit(bytes))
        return false;
    const QByteArray file = QFile::encodeName(target);
    struct stat old {};
    const bool existed = ::stat(file.constData(), &old) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < NameAttempts && fd < 0; ++attempt) {
        temporary = file + ".saving-" + QByteArray::number(qint64(::getpid())) + '-'
            + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    if (ok && existed)
        ::fchmod(fd, old.st_mode & 07777);
    if (ok && existed) {
        const timespec times[2] = { { 0, UTIME_NOW }, LaterThan(old) };
        ::futimens(fd, times);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), file.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolder(file);
    return true;
}

bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (!FitsLimit(bytes))
        return false;
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(file.constData());
    return ok;
}

} // namespace platform::registry
