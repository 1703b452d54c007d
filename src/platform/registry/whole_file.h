// Replacing a file so that whoever opens it finds either the old file or the
// whole new one: the new text goes into a file of its own beside the file it
// replaces (beside the file a symbolic link names, so the link stays a link),
// and a rename puts it in place. Needs no hard links, so it works on every
// file system Linux writes.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::registry {

// The file a path names once symbolic links are followed (the path itself when it
// is none); a link to a file not yet made names the file to make.
QString ResolvedFilePath(const QString& path);

// The process's file-size limit (RLIMIT_FSIZE) in bytes, or -1 for none.
qint64 FileSizeLimit();

// Replaces target (a resolved path) with bytes; false, with target untouched and
// no file left behind, when any step fails: the text is larger than the file-size
// limit, a write comes up short, the disk is full, the rename is refused. The new
// file keeps the old one's permissions and is dated after it, so a reader that
// compares size and time sees the change even within one clock tick.
bool ReplaceWholeFile(const QString& target, const QByteArray& bytes);

// Writes bytes to a file of that name that must not exist yet; false (and no
// file) when it exists or cannot be written whole.
bool WriteNewFile(const QString& path, const QByteArray& bytes);

} // namespace platform::registry
