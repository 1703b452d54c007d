// Whole-file reading and writing, drive facts for any path, and the recursive
// file listing. None of these shows a message: each reports by its result.
#pragma once

#include "core/string_tables.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace core {

bool FileHasData(const QString& path);
bool LoadBytes(const QString& path, QByteArray& bytes);
// The whole file as text; a missing or empty file reads as the empty text.
QString ReadAllText(const QString& path);
// The file holds exactly these bytes afterwards (written whole, then renamed into
// place); false on any failure, the old file then unchanged.
bool SaveBytes(const QString& path, const QByteArray& bytes);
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

// Lists every file below folder, breadth first, into 2 columns (folder path ending
// in "/", file name), both lower-cased, plus one empty last row. Symbolic links
// are not followed; entries that cannot be read are skipped.
void ListFilesRecursive(TextTable& listing, QString& folder);

} // namespace core
