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

bool Below(const QString& folder, const QString& path)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

BoundedReadStatus LoadBytesWithin(const QString& path, qint64 limit, QByteArray& bytes)
{
    if (path.isEmpty() || limit < 0)
        return BoundedReadStatus::MissingOrEmpty;
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    // Opening a pipe would wait for a writer, and a device may never end: only regular files are opened.
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return BoundedReadStatus::MissingOrEmpty;
    // Without blocking, and judged again by what was opened: the name may lead elsewhere by now.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return BoundedReadStatus::MissingOrEmpty;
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
        const ssize_t got = ::read(file.fd, data.data() + have, size_t(data.size() - have));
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
    switch (LoadBytesWithin(QFileInfo(path).canonicalFilePath(), limit, bytes)) {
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
