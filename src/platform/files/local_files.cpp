// Bounded, non-blocking reading of regular files, and the folder a page may read from.
#include "platform/files/local_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Whether path lies below folder; both are clean absolute paths, and the root
// ends in its own "/".
bool Below(const QString& folder, const QString& path)
{
    if (folder.isEmpty())
        return false;
    if (folder.endsWith(QLatin1Char('/')))
        return path.size() > folder.size() && path.startsWith(folder);
    return path.startsWith(folder + QLatin1Char('/'));
}

void (*afterCheck)(const QString& path) = nullptr;

// Opens path when it names a regular file (symbolic links followed). Opening a
// pipe would wait for a writer, and a device may never end: only what is a
// regular file by its name is opened, without blocking, and what was opened is
// judged again, as the name may lead elsewhere by now.
int OpenRegular(const QString& path, struct stat& status)
{
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where the open file lies now, by the system's own record of it; empty when
// that cannot be told (or the file was deleted).
QString RealPathOf(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return QString();
    target.truncate(qsizetype(length));
    struct stat named { };
    struct stat opened { };
    // The record names the file that is open, unless it has gone from its folder meanwhile.
    if (::stat(target.constData(), &named) != 0 || ::fstat(fd, &opened) != 0
        || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return QString();
    return QFile::decodeName(target);
}

BoundedReadStatus ReadOpened(int fd, const struct stat& status, qint64 limit, QByteArray& bytes)
{
    if (status.st_size > limit)
        return BoundedReadStatus::TooLarge;
    const qint64 most = limit + 1;
    QByteArray data;
    data.resize(qsizetype(std::min(most, std::max<qint64>(status.st_size + 1, 4096))));
    qint64 have = 0;
    for (;;) {
        if (have == data.size()) {
            if (have >= most)
                break;
            data.resize(qsizetype(std::min(most, have * 2)));
        }
        const ssize_t got = ::read(fd, data.data() + have, size_t(data.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return BoundedReadStatus::MissingOrEmpty;
        if (got == 0)
            break;
        have += got;
    }
    if (have > limit)
        return BoundedReadStatus::TooLarge;
    if (have == 0)
        return BoundedReadStatus::MissingOrEmpty;
    data.truncate(qsizetype(have));
    bytes = std::move(data);
    return BoundedReadStatus::Read;
}

} // namespace

void SetAfterCheckForTests(void (*hook)(const QString& path))
{
    afterCheck = hook;
}

BoundedReadStatus LoadBytesWithin(const QString& path, qint64 limit, QByteArray& bytes)
{
    if (path.isEmpty() || limit < 0)
        return BoundedReadStatus::MissingOrEmpty;
    struct stat status { };
    const Descriptor file(OpenRegular(path, status));
    if (file.fd < 0)
        return BoundedReadStatus::MissingOrEmpty;
    return ReadOpened(file.fd, status, limit, bytes);
}

FileAccess CheckFileBelow(const QString& folder, const QString& path, qint64 limit)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return Below(QDir::cleanPath(folder), QDir::cleanPath(path)) ? FileAccess::Missing
                                                                     : FileAccess::Refused;
    // A link is judged by where it leads, not by where it lies.
    if (!Below(root, info.canonicalFilePath()) || !info.isFile())
        return FileAccess::Refused;
    return info.size() > limit ? FileAccess::TooLarge : FileAccess::Allowed;
}

FileAccess ReadFileBelow(const QString& folder, const QString& path, qint64 limit, QByteArray& bytes)
{
    const FileAccess access = CheckFileBelow(folder, path, limit);
    if (access != FileAccess::Allowed)
        return access;
    if (afterCheck)
        afterCheck(path);
    // What is read is what was opened, judged by where it lies once open: a link
    // put in the file's place after the check leads nowhere outside.
    struct stat status { };
    const Descriptor file(OpenRegular(path, status));
    if (file.fd < 0)
        return FileAccess::Refused;
    if (!Below(QFileInfo(folder).canonicalFilePath(), RealPathOf(file.fd)))
        return FileAccess::Refused;
    switch (ReadOpened(file.fd, status, limit, bytes)) {
    case BoundedReadStatus::Read:
        return FileAccess::Allowed;
    case BoundedReadStatus::TooLarge:
        return FileAccess::TooLarge;
    case BoundedReadStatus::MissingOrEmpty:
        break;
    }
    // An empty page is an empty page.
    bytes.clear();
    return FileAccess::Allowed;
}

} // namespace platform::files
