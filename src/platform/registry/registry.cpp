// The INI-backed key store. Every write outside a batch reaches the file at once,
// so a second program (the help program) reading the same file sees it. Qt's
// settings class only reads the user file: writing it goes through our own
// writer, which puts a whole file in place or leaves the old one, and reports
// which.
#include "platform/registry/registry.h"

#include "platform/registry/ini_text.h"
#include "platform/registry/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

namespace platform::registry {

namespace {

// Marks a key created without values; a name no caller uses.
const QString KeyMarker = QStringLiteral(".key");
const QString DamagedSuffix = QStringLiteral(".damaged");
// Names tried for a damaged file before it counts as not kept.
constexpr int DamagedNames = 100;

QString ValueText(const QVariant& value)
{
    // A hand-edited line such as "a, b" reads back as a list; keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool KeyIn(QSettings& settings, const QString& path)
{
    settings.beginGroup(path);
    const bool found = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    return found;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(MaxUserFileSize + 1) : QByteArray();
}

// The values the file holds this moment, read from the file itself. Qt's reader
// keeps one parse per file name and process, and parses again only when the
// file's size or time differ from what it saw: a save of another copy can leave
// both as they were (a value of the same length, saved within the time the file
// system tells apart). So the text is read here and handed to Qt's reader under
// a name of its own, beside the file. Nothing when the file is there but cannot
// be read whole: writing over it would lose what it holds.
std::optional<std::map<QString, QString>> SavedValues(const QString& file)
{
    std::map<QString, QString> values;
    QFile saved(file);
    if (!saved.exists())
        return values;
    if (!saved.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = saved.read(MaxUserFileSize + 1);
    if (saved.error() != QFileDevice::NoError || text.size() > MaxUserFileSize)
        return std::nullopt;
    if (text.isEmpty())
        return values;
    // Past the file-size limit the copy would come up short (or end the process).
    const qint64 limit = FileSizeLimit();
    if (limit >= 0 && text.size() > limit)
        return std::nullopt;
    QTemporaryFile copy(file + QStringLiteral(".reading-XXXXXX"));
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return std::nullopt;
    QSettings reader(copy.fileName(), QSettings::IniFormat);
    for (const QString& name : reader.allKeys())
        values[name] = ValueText(reader.value(name));
    return values;
}

} // namespace

Registry::Registry(const QString& userFile, const QString& machineFile)
    : userFileTooLarge(QFileInfo(userFile).size() > MaxUserFileSize)
    , userFile(userFile)
{
    if (!userFileTooLarge) {
        user = std::make_unique<QSettings>(userFile, QSettings::IniFormat);
        // Qt parses a file once per process and keeps what it found while the file
        // stays as it is, so its status tells only the first reader of this process:
        // the file's text is checked here too.
        user->allKeys();
        userFileDamaged = user->status() == QSettings::FormatError || !IniTextReadsWhole(FileBytes(userFile));
        if (userFileDamaged)
            KeepDamagedFile();
    }
    if (!machineFile.isEmpty() && QFileInfo::exists(machineFile))
        machine = std::make_unique<QSettings>(machineFile, QSettings::IniFormat);
}

Registry::~Registry() = default;

QString Registry::DefaultUserFile()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Velmori Software/registry.ini");
}

QString Registry::MachineFileIn(const QString& shareFolder)
{
    QString folder = shareFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("velmori/registry.ini");
}

QString Registry::UserFile() const
{
    return userFile;
}

QString Registry::NormalisePath(const QString& path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

void Registry::KeepDamagedFile()
{
    // Beside the file itself, not beside a link to it: that is where its owner looks.
    const QString target = ResolvedFilePath(userFile);
    const QByteArray bytes = FileBytes(target);
    for (int n = 1; n <= DamagedNames; ++n) {
        const QString name = target + DamagedSuffix + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
            // The help program may have kept the same file a moment ago.
            if (QFileInfo(name).isFile() && FileBytes(name) == bytes) {
                damagedKeptAs = name;
                return;
            }
            continue;
        }
        if (WriteNewFile(name, bytes))
            damagedKeptAs = name;
        return;
    }
}

Registry::WriteBatch::WriteBatch(Registry& registry) : owner(registry)
{
    ++owner.batchDepth;
}

Registry::WriteBatch::~WriteBatch()
{
    if (--owner.batchDepth == 0)
        owner.WriteUser();
}

void Registry::RefreshUser() const
{
    if (user && batchDepth == 0)
        user->sync();
}

bool Registry::WriteUser()
{
    if (batchDepth != 0)
        return true;
    if (unwritten.empty())
        return !writeFailed;
    // A file too large to read is left as it is; a damaged one is not written
    // over unless it was kept first.
    const bool writable = user && (!userFileDamaged || !damagedKeptAs.isEmpty());
    bool written = false;
    if (writable) {
        const QString target = ResolvedFilePath(userFile);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // One copy at a time reads, merges and replaces the file, so what another
        // copy saved a moment ago is part of what this one writes.
        QLockFile lock(target + QStringLiteral(".lock"));
        if (lock.tryLock(UserFileLockWaitMs)) {
            if (std::optional<std::map<QString, QString>> values = SavedValues(target)) {
                for (const auto& [name, value] : unwritten)
                    (*values)[name] = value;
                written = ReplaceWholeFile(target, IniText(*values));
            }
            if (written) {
                unwritten.clear();
                user->sync();
            }
        }
    }
    // A write that lands takes every value set since the last one that did: from
    // then on what is set is kept again.
    writeFailed = !written;
    return written;
}

bool Registry::UserKeyIn(const QString& path) const
{
    const QString prefix = path + QLatin1Char('/');
    const auto next = unwritten.lower_bound(prefix);
    if (next != unwritten.end() && next->first.startsWith(prefix))
        return true;
    RefreshUser();
    return user && KeyIn(*user, path);
}

bool Registry::MachineKeyIn(const QString& path) const
{
    if (!machine)
        return false;
    if (batchDepth == 0)
        machine->sync();
    return KeyIn(*machine, path);
}

std::optional<Key> Registry::OpenKey(const QString& path) const
{
    const QString normal = NormalisePath(path);
    if (normal.isEmpty())
        return std::nullopt;
    if (UserKeyIn(normal) || MachineKeyIn(normal))
        return Key{normal};
    return std::nullopt;
}

std::optional<Key> Registry::CreateKey(const QString& path)
{
    if (auto key = OpenKey(path))
        return key;
    const QString normal = NormalisePath(path);
    if (normal.isEmpty())
        return std::nullopt;
    unwritten[normal + QLatin1Char('/') + KeyMarker] = QStringLiteral("1");
    if (!WriteUser())
        return std::nullopt;
    return Key{normal};
}

std::optional<QString> Registry::QueryValue(const Key& key, const QString& name) const
{
    if (name.isEmpty() || name == KeyMarker)
        return std::nullopt;
    const QString full = key.path + QLatin1Char('/') + name;
    if (const auto it = unwritten.find(full); it != unwritten.end())
        return it->second;
    RefreshUser();
    if (user && user->contains(full))
        return ValueText(user->value(full));
    if (machine && machine->contains(full))
        return ValueText(machine->value(full));
    return std::nullopt;
}

Result Registry::SetValue(const Key& key, const QString& name, const QString& value)
{
    if (name.isEmpty() || name == KeyMarker || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return Result::AccessDenied;
    if (!OpenKey(key.path))
        return Result::KeyMissing;
    unwritten[key.path + QLatin1Char('/') + name] = value;
    return WriteUser() ? Result::Success : Result::AccessDenied;
}

} // namespace platform::registry
