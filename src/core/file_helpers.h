// Whole-file reading and writing, drive facts for any path, and the recursive
// file listing. None of these shows a message: each reports by its result.
#pragma once

#include "core/string_tables.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <functional>

#include <sys/types.h>

namespace core {

bool FileHasData(const QString& path);
bool LoadBytes(const QString& path, QByteArray& bytes);

// The whole file as text; a missing or empty file reads as the empty text.
QString ReadAllText(const QString& path);
// The system calls a save makes on its new file before it takes the old one's
// place. Tests pass calls that fail on purpose (a disk that fills up, a flush
// that fails) to see what a save does then.
struct SaveCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> sync;
};
SaveCalls SystemSaveCalls();
// True: the file holds exactly these bytes (written whole into a new file and
// flushed to the disk, then put in the old one's place). False: the file is as
// it was, or still missing, and nothing is left beside it. A link is followed:
// the file it points at is replaced, not the link.
bool SaveBytes(const QString& path, const QByteArray& bytes);
bool SaveBytes(const QString& path, const QByteArray& bytes, const SaveCalls& calls);
// A write past the file-size limit (RLIMIT_FSIZE) then fails like any other
// instead of ending the program by SIGXFSZ. Called once at start-up.
void IgnoreFileSizeSignal();
// The text followed by CR LF as the whole file.
bool WriteTextFile(const QString& path, const QString& text);
// False for a missing file, a folder, or a read-only file (no write permission bits).
bool RemoveFile(const QString& path);

// Drive facts for the drive that holds path. The KiB texts are grouped per the
// user's locale; every failure gives the empty text (kind: 0 unknown).
QString DriveFreeKB(const QString& path);
QString DriveTotalKB(const QString& path);
// Bytes as whole KiB (fraction dropped) in the locale's digit grouping; empty for a negative count.
QString KiBText(int64_t bytes, const QLocale& locale);
int DriveTypeCode(const QString& path);
// Language text 0 for code 0, texts 244-248 for codes 1-5.
QString DriveTypeName(const QString& path, const TextList& languageTexts);
QString VolumeLabel(const QString& path);

// Lists every file below folder, breadth first, each folder's files in the order
// the file system gives them, into 2 columns (folder path ending in "/", file
// name, both spelled as on the disk), plus one empty last row. A link to a file
// is listed, a link to a folder never followed; entries that cannot be read are
// skipped. unreachable, when given, gets the paths of entries whose names are
// not valid in the file-name encoding (UTF-8): they cannot be listed or opened
// by name.
void ListFilesRecursive(TextTable& listing, QString& folder, QStringList* unreachable = nullptr);

} // namespace core
