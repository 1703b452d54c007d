// Whole-file operations, drive facts and the recursive file listing.
#include "core/file_helpers.h"

#include "core/do_events.h"
#include "core/text_helpers.h"
#include "platform/drives/drives.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

// What a folder entry is for the listing. A link is followed only to see
// whether it leads to a file; a link to a folder is never followed.
enum class EntryKind { Other, File, Folder };

EntryKind KindOf(int folder, const dirent& entry)
{
    unsigned char type = entry.d_type;
    struct stat status {};
    if (type == DT_UNKNOWN) { // file systems that do not say in the listing
        if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Other;
        type = S_ISDIR(status.st_mode) ? DT_DIR
            : S_ISREG(status.st_mode)  ? DT_REG
            : S_ISLNK(status.st_mode)  ? DT_LNK
                                       : DT_UNKNOWN;
    }
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
        return ::fstatat(folder, entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode) ? EntryKind::File
                                                                                          : EntryKind::Other;
    default:
        return EntryKind::Other;
    }
}

} // namespace

void ListFilesRecursive(TextTable& listing, QString& folder, QStringList* unreachable)
{
    AddBackslash(folder);
    listing.Reset(2, 1);
    int fileCount = 0;
    std::deque<QString> queue{folder};
    std::set<std::pair<dev_t, ino_t>> visited; // guards against bind mounts that lead back up
    while (!queue.empty()) {
        QString current = queue.front();
        queue.pop_front();
        AddBackslash(current);
        DIR* dir = ::opendir(QFile::encodeName(current).constData());
        if (!dir)
            continue;
        struct stat self {};
        if (::fstat(::dirfd(dir), &self) != 0 || !visited.insert({ self.st_dev, self.st_ino }).second) {
            ::closedir(dir);
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name = QByteArray::fromRawData(entry->d_name, qsizetype(std::strlen(entry->d_name)));
            if (name == "." || name == "..")
                continue;
            const QString text = QFile::decodeName(name);
            // A name whose bytes are not text in the file-name encoding cannot be
            // listed or opened by name.
            if (QFile::encodeName(text) != name) {
                if (unreachable)
                    unreachable->append(current + text);
                continue;
            }
            switch (KindOf(::dirfd(dir), *entry)) {
            case EntryKind::Folder:
                queue.push_back(current + text);
                break;
            case EntryKind::File:
                listing.ResizeRows(fileCount + 2);
                listing.Cell(0, fileCount) = current;
                listing.Cell(1, fileCount) = text;
                ++fileCount;
                break;
            case EntryKind::Other:
                break;
            }
        }
        ::closedir(dir);
        DoEvents();
    }
}

} // namespace core
