// What a file was when the program last read or wrote it, so that a later write
// can tell whether someone else changed it meanwhile.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace core {

// The file's size, modification time and a digest of its bytes; an empty path
// knows of no file.
struct FileStamp {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest;
};

// The stamp of the file at path whose whole content is bytes, as just read or written.
FileStamp StampFile(const QString& path, const QByteArray& bytes);

enum class FileSince { Unchanged, Changed, Gone };
// How the file at the stamp's path stands against the stamp: Gone when there is
// no file there any more; Changed when its size, time or bytes are not the ones
// stamped, or it cannot be read.
FileSince FileSinceStamp(const FileStamp& stamp);

} // namespace core
