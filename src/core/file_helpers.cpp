// Whole-file operations, drive facts and the recursive file listing.
#include "core/file_helpers.h"

#include "core/do_events.h"
#include "core/text_helpers.h"
#include "platform/drives/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <deque>

#include <dirent.h>

namespace core {

bool FileHasData(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.size() > 0;
}

bool LoadBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (data.isEmpty() || file.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(data);
    return true;
}

BoundedReadStatus LoadBytesWithin(const QString& path, qint64 limit, QByteArray& bytes)
{
    // Opening a pipe would wait for a writer, and a device may never end: only regular files are read.
    QFile file(path);
    // Unbuffered: a buffer would read ahead of the limit.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return BoundedReadStatus::MissingOrEmpty;
    if (file.size() > limit)
        return BoundedReadStatus::TooLarge;
    QByteArray data = file.read(limit + 1);
    if (data.size() > limit)
        return BoundedReadStatus::TooLarge;
    if (data.isEmpty() || file.error() != QFileDevice::NoError)
        return BoundedReadStatus::MissingOrEmpty;
    bytes = std::move(data);
    return BoundedReadStatus::Read;
}

QString ReadAllText(const QString& path)
{
    QByteArray bytes;
    QString text;
    if (LoadBytes(path, bytes))
        BytesToText(bytes, text);
    return text;
}

bool SaveBytes(const QString& path, const QByteArray& bytes)
{
    bool ok = false;
    if (!path.isEmpty()) {
        QSaveFile file(path);
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!ok)
            file.cancelWriting();
    }
    DoEvents();
    return ok;
}

bool WriteTextFile(const QString& path, const QString& text)
{
    QByteArray bytes;
    TextToBytes(text, bytes);
    bytes += "\r\n";
    return SaveBytes(path, bytes);
}

bool RemoveFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file that nobody may write to was made read-only on purpose: keep it.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isFile() && info.permissions().testAnyFlags(anyWrite) && QFile::remove(path);
}

QString KiBText(int64_t bytes, const QLocale& locale)
{
    if (bytes < 0)
        return QString();
    QLocale format = locale;
    // The C locale has no digit grouping of its own; Qt would still group with ",".
    if (format.language() == QLocale::C)
        format.setNumberOptions(format.numberOptions() | QLocale::OmitGroupSeparator);
    return format.toString(qlonglong(bytes / 1024));
}

QString DriveFreeKB(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive && drive->ready ? KiBText(drive->bytesFree, QLocale::system()) : QString();
}

QString DriveTotalKB(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive && drive->ready ? KiBText(drive->bytesTotal, QLocale::system()) : QString();
}

int DriveTypeCode(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive ? int(drive->kind) : 0;
}

QString DriveTypeName(const QString& path, const TextList& languageTexts)
{
    const int code = DriveTypeCode(path);
    const int number = code == 0 ? 0 : 243 + code;
    return number < languageTexts.size() ? languageTexts[number] : QString();
}

QString VolumeLabel(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive ? drive->label : QString();
}

namespace {

// Qt's listing leaves out names whose bytes are not text in the file-name encoding;
// the folder itself still holds them.
void AddUndecodableNames(const QString& folder, QStringList& names)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            names.append(folder + QFile::decodeName(name));
    }
    ::closedir(dir);
}

} // namespace

void ListFilesRecursive(TextTable& listing, QString& folder, QStringList* unreachable)
{
    AddBackslash(folder);
    listing.Reset(2, 1);
    int fileCount = 0;
    std::deque<QString> queue{folder};
    QSet<QString> visited; // guards against bind mounts that lead back up
    while (!queue.empty()) {
        QString current = queue.front();
        queue.pop_front();
        AddBackslash(current);
        const QString canonical = QFileInfo(current).canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        if (unreachable)
            AddUndecodableNames(current, *unreachable);
        const QDir dir(current);
        const QFileInfoList entries
            = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink() && entry.isDir())
                continue; // never follow a link into another folder
            if (entry.isDir()) {
                queue.push_back(current + entry.fileName());
            } else if (entry.isFile()) {
                listing.ResizeRows(fileCount + 2);
                listing.Cell(0, fileCount) = current;
                listing.Cell(1, fileCount) = entry.fileName();
                ++fileCount;
            }
        }
        DoEvents();
    }
}

} // namespace core
