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
    return !path.isEmpty() && QFileInfo(path).isFile() && QFile::remove(path);
}

namespace {

QString KiBText(int64_t bytes)
{
    if (bytes < 0)
        return QString();
    return QLocale::system().toString(qlonglong(bytes / 1024));
}

} // namespace

QString DriveFreeKB(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive && drive->ready ? KiBText(drive->bytesFree) : QString();
}

QString DriveTotalKB(const QString& path)
{
    const auto drive = platform::drives::DriveOfPath(path);
    return drive && drive->ready ? KiBText(drive->bytesTotal) : QString();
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

void ListFilesRecursive(TextTable& listing, QString& folder)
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
