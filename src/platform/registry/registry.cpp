// The INI-backed key store. Every write outside a batch is flushed at once, so a
// second program (the help program) reading the same file sees it.
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

namespace platform::registry {

namespace {

// Marks a key created without values; a name no caller uses.
const QString KeyMarker = QStringLiteral(".key");

QString ValueText(const QVariant& value)
{
    // A hand-edited line such as "a, b" reads back as a list; keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// A settings format that reads nothing and writes nothing: QSettings then holds
// every value in memory and never replaces the file it was given.
QSettings::Format UnreadFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("unread"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return false; });
    return format;
}

// The process's file-size limit in bytes, or -1 for none.
qint64 FileSizeLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}

std::unique_ptr<QSettings> UserSettings(const QString& userFile, bool tooLarge)
{
    return std::make_unique<QSettings>(userFile, tooLarge ? UnreadFormat() : QSettings::IniFormat);
}

} // namespace

Registry::Registry(const QString& userFile, const QString& machineFile)
    : userFileTooLarge(QFileInfo(userFile).size() > MaxUserFileSize)
    , user(UserSettings(userFile, userFileTooLarge))
{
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
    return user->fileName();
}

QString Registry::NormalisePath(const QString& path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

bool Registry::WritesFailed() const
{
    return writeCut || user->status() == QSettings::AccessError;
}

Registry::WriteBatch::WriteBatch(Registry& registry) : owner(registry)
{
    ++owner.batchDepth;
}

Registry::WriteBatch::~WriteBatch()
{
    if (--owner.batchDepth == 0)
        owner.SyncUser();
}

void Registry::Refresh(QSettings& settings) const
{
    if (batchDepth != 0)
        return;
    if (&settings == user.get())
        SyncUser();
    else
        settings.sync();
}

void Registry::SyncUser() const
{
    const qint64 limit = FileSizeLimit();
    if (!unsynced || limit < 0 || userFileTooLarge) {
        user->sync();
        unsynced = false;
        return;
    }
    // Qt's save file takes a write that the file-size limit cut short for a whole
    // one and puts the cut file in place: a file that ends at the limit was cut,
    // and the old one, kept under a second name meanwhile, takes its place again.
    const QString path = user->fileName();
    const QByteArray file = QFile::encodeName(path);
    const QByteArray kept = QFile::encodeName(path + QStringLiteral(".kept"));
    ::unlink(kept.constData());
    const bool existed = QFileInfo::exists(path);
    const bool keeping = existed && ::link(file.constData(), kept.constData()) == 0;
    user->sync();
    unsynced = false;
    const bool cut = QFileInfo(path).size() >= limit;
    writeCut = writeCut || cut;
    if (keeping)
        cut ? ::rename(kept.constData(), file.constData()) : ::unlink(kept.constData());
    else if (cut && !existed)
        QFile::remove(path);
}

bool Registry::KeyIn(QSettings& settings, const QString& path) const
{
    Refresh(settings);
    settings.beginGroup(path);
    const bool found = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    return found;
}

std::optional<Key> Registry::OpenKey(const QString& path) const
{
    const QString normal = NormalisePath(path);
    if (normal.isEmpty())
        return std::nullopt;
    if (KeyIn(*user, normal) || (machine && KeyIn(*machine, normal)))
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
    user->setValue(normal + QLatin1Char('/') + KeyMarker, QStringLiteral("1"));
    unsynced = true;
    Refresh(*user);
    if (user->status() != QSettings::NoError)
        return std::nullopt;
    return Key{normal};
}

std::optional<QString> Registry::QueryValue(const Key& key, const QString& name) const
{
    if (name.isEmpty() || name == KeyMarker)
        return std::nullopt;
    const QString full = key.path + QLatin1Char('/') + name;
    Refresh(*user);
    if (user->contains(full))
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
    user->setValue(key.path + QLatin1Char('/') + name, value);
    unsynced = true;
    Refresh(*user);
    return user->status() == QSettings::NoError ? Result::Success : Result::AccessDenied;
}

} // namespace platform::registry
