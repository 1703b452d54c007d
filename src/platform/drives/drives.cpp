// Mount points as drives, through QStorageInfo, with the kind of drive taken
// from the file-system type and, for block devices, /sys/class/block.
#include "platform/drives/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <sys/stat.h>

namespace platform::drives {

namespace {

// Matched exactly and case-sensitively, so ListDrives drops only mounts whose type is spelled as
// listed here.
bool IsPseudoFileSystem(const QString& type)
{
    static const QSet<QString> pseudo = {
        "proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue", "debugfs", "tracefs", "securityfs",
        "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "devtmpfs", "nsfs",
        "efivarfs", "rpc_pipefs", "squashfs", "selinuxfs", "fuse.portal"};
    return pseudo.contains(type);
}

// The removable flag of the block device behind a /dev path (a partition asks its disk).
bool DeviceIsRemovable(const QString& device)
{
    // A device that is not a /dev path, such as a network share's "server:/export" or "tmpfs",
    // counts as not removable without touching sysfs.
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // Resolving links turns a name such as /dev/disk/by-label/x into the real node, for example
    // /dev/sdb1, giving "sdb1"; a node that does not exist gives an empty name.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // First the device's own directory is tried, then its parent, which for a partition is its
    // disk: .../sdb/sdb1/removable is unreadable, so .../sdb/removable is read.
    for (int depth = 0; depth < 2 && !sysPath.isEmpty(); ++depth) {
        QFile flag(sysPath + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        sysPath = QFileInfo(sysPath).path();
    }
    return false;
}

DriveInfo FromStorage(const QStorageInfo& storage)
{
    // Space stays at -1 unless the volume is valid and ready; bytesFree takes the bytes available
    // to this user, not all free bytes.
    DriveInfo info;
    info.rootPath = storage.rootPath();
    // "/" stays "/", while "/mnt/usb" becomes "/mnt/usb/", so every root ends in one slash.
    if (!info.rootPath.endsWith(QLatin1Char('/')))
        info.rootPath += QLatin1Char('/');
    info.fileSystemType = QString::fromUtf8(storage.fileSystemType());
    info.device = QString::fromUtf8(storage.device());
    info.label = storage.name();
    info.ready = storage.isValid() && storage.isReady();
    if (info.ready) {
        info.bytesFree = storage.bytesAvailable();
        info.bytesTotal = storage.bytesTotal();
    }
    info.kind = ClassifyDrive(info.fileSystemType, info.device, DeviceIsRemovable(info.device));
    return info;
}

} // namespace

// The checks run in this order, so the type wins over the flag: tmpfs with removable true is still
// RamDisk, while vfat with removable true is Removable. Unknown needs both type and device empty;
// otherwise a drive that nothing else matched is Fixed.
DriveKind ClassifyDrive(const QString& fileSystemType, const QString& device, bool removable)
{
    // Types are compared in lower case, so "NFS" matches "nfs".
    const QString type = fileSystemType.toLower();
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return DriveKind::CdRom;
    static const QSet<QString> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                          "fuse.sshfs", "ceph", "glusterfs", "davfs", "fuse.davfs2"};
    if (network.contains(type))
        return DriveKind::Network;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return DriveKind::RamDisk;
    if (removable)
        return DriveKind::Removable;
    if (type.isEmpty() && device.isEmpty())
        return DriveKind::Unknown;
    return DriveKind::Fixed;
}

std::optional<DriveInfo> DriveOfPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // QStorageInfo finds the mount that holds the path, not only a mount point itself.
    QStorageInfo storage(path);
    if (!storage.isValid())
        return std::nullopt;
    return FromStorage(storage);
}

QList<DriveInfo> ListDrives()
{
    QList<DriveInfo> drives;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (IsPseudoFileSystem(QString::fromUtf8(storage.fileSystemType())))
            continue;
        drives.append(FromStorage(storage));
    }
    return drives;
}

// lstat reports the link itself, so a link into another mount gives its own file system's st_dev.
std::optional<uint64_t> FileSystemId(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return uint64_t(status.st_dev);
}

} // namespace platform::drives
