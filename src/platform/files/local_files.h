// Reading files that outside input names (a page, its pictures and style sheets, a
// selection file): regular files only, within a byte bound, opened without
// blocking, and for pages only below the folder they are allowed to come from.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

enum class BoundedReadStatus {
    Read,
    MissingOrEmpty, // also a folder, device, pipe or socket: nothing was read from it
    TooLarge, // more than the limit; bytes are left untouched
};
// The whole of a regular file (symbolic links followed) of at most limit bytes.
// At most limit + 1 bytes are read, whatever size the file reports (files under
// /proc report 0), so a file that lies about its size or grows costs no more. A
// name that is no regular file is never opened, and what was opened is checked
// again, so a pipe put in its place meanwhile neither blocks nor is read.
BoundedReadStatus LoadBytesWithin(const QString& path, qint64 limit, QByteArray& bytes);

enum class FileAccess {
    Allowed,
    Missing, // no such file, though its place lies below the folder
    Refused, // outside the folder once resolved, or not a regular file
    TooLarge, // above the limit
};

// What reading path (absolute) would meet when only regular files below folder
// (symbolic links judged by where they lead) of at most limit bytes may be read.
FileAccess CheckFileBelow(const QString& folder, const QString& path, qint64 limit);

// The whole file when it is allowed (an empty file reads as no bytes); bytes are
// untouched otherwise. At most limit + 1 bytes are read, whatever the file reports.
// The file read is the one opened, judged below folder by where it lies once open.
FileAccess ReadFileBelow(const QString& folder, const QString& path, qint64 limit, QByteArray& bytes);

// Tests only: called with the path between ReadFileBelow's check and its opening of the file.
void SetAfterCheckForTests(void (*hook)(const QString& path));

} // namespace platform::files
