// File stamps: size and time from the file system, a SHA-256 digest of the bytes.
#include "core/file_stamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

QByteArray Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

FileStamp StampFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    return FileStamp { path, info.size(), info.lastModified(), Digest(bytes) };
}

FileSince FileSinceStamp(const FileStamp& stamp)
{
    const QFileInfo info(stamp.path);
    if (!info.exists())
        return FileSince::Gone;
    if (info.size() != stamp.size || info.lastModified() != stamp.modified)
        return FileSince::Changed;
    // The time may not have moved within its resolution: the bytes say.
    QFile file(stamp.path);
    if (!file.open(QIODevice::ReadOnly))
        return FileSince::Changed;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return FileSince::Changed;
    return hash.result() == stamp.digest ? FileSince::Unchanged : FileSince::Changed;
}

} // namespace core
