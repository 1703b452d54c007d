// Whole-file operations, drive facts and the recursive file listing.
#include "core/file_helpers.h"

#include "core/do_events.h"
#include "core/text_helpers.h"
#include "platform/drives/drives.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The file a save replaces: for a link, the file it points at.
QString SaveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

bool WriteWhole(int fd, const QByteArray& bytes, const SaveCalls& calls)
{
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = calls.write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= size_t(written);
    }
    return true;
}

// A hidden name in the target's folder, random so that two saves do not meet.
QByteArray NameBeside(const QString& target)
{
    const QFileInfo info(target);
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 36));
}

// A new file under a name beside the target that nothing else uses, made with the
// usual rights (0666 less the umask).
int CreateBeside(const QString& target, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = NameBeside(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

class NewFile {
public:
    explicit NewFile(const QString& target)
        : target(target)
    {
        // Unnamed until it is whole, so that a save cut off by a crash leaves nothing behind.
        const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
        fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0)
            fd = CreateBeside(target, name);
    }
    ~NewFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty())
            ::unlink(name.constData());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Descriptor() const { return fd; }

    // Closes the file and renames it over the target; true when it took the target's place.
    bool Replace()
    {
        const int closing = fd;
        fd = -1;
        if (name.isEmpty()) {
            const QByteArray proc = "/proc/self/fd/" + QByteArray::number(closing);
            for (int attempt = 0; attempt < 100 && name.isEmpty(); ++attempt) {
                const QByteArray link = NameBeside(target);
                if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, link.constData(), AT_SYMLINK_FOLLOW) == 0)
                    name = link;
                else if (errno != EEXIST)
                    break;
            }
            // Closed only after the link: an unnamed file is gone once closed.
            if (::close(closing) != 0 || name.isEmpty())
                return false;
        } else if (::close(closing) != 0) {
            return false;
        }
        if (::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        name.clear();
        return true;
    }

private:
    QString target;
    QByteArray name; // the new file's name beside the target, once it has one
    int fd = -1;
};

// The folder's entry for the new name reaches the disk as well; the file is in
// place whatever this says.
void SyncFolder(const QString& target)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

bool SaveWhole(const QString& path, const QByteArray& bytes, const SaveCalls& calls)
{
    if (path.isEmpty())
        return false;
    const QString target = SaveTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    // A file the user may not write keeps its contents, as writing into it would.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return false;
    NewFile file(target);
    const int fd = file.Descriptor();
    if (fd < 0)
        return false;
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // Every write and the flush to the disk are checked before the old file is
    // given up: a full disk shows itself there, often only at the flush.
    if (!WriteWhole(fd, bytes, calls) || calls.sync(fd) != 0 || !file.Replace())
        return false;
    SyncFolder(target);
    return true;
}

} // namespace

SaveCalls SystemSaveCalls()
{
    return SaveCalls { [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); } };
}

bool SaveBytes(const QString& path, const QByteArray& bytes)
{
    return SaveBytes(path, bytes, SystemSaveCalls());
}

bool SaveBytes(const QString& path, const QByteArray& bytes, const SaveCalls& calls)
{
    const bool ok = SaveWhole(path, bytes, calls);
    DoEvents();
    return ok;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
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
