// The drives of this machine: every mount point is a drive. Gives free and
// total space, the kind of drive and its label for any path on it.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform::drives {

enum class DriveKind { Unknown = 0, Removable = 1, Fixed = 2, Network = 3, CdRom = 4, RamDisk = 5 };

struct DriveInfo {
    QString rootPath; // the mount point, ending in "/"
    QString fileSystemType;
    QString device;
    QString label;
    DriveKind kind = DriveKind::Unknown;
    int64_t bytesFree = -1;
    int64_t bytesTotal = -1;
    bool ready = false; // mounted and readable
};

// The drive that holds path; empty when no mounted file system holds it.
std::optional<DriveInfo> DriveOfPath(const QString& path);
// Every mounted drive, pseudo file systems (proc, sysfs, cgroup, ...) left out.
QList<DriveInfo> ListDrives();
// The kind of drive for a file-system type and device; removable comes from /sys/block.
DriveKind ClassifyDrive(const QString& fileSystemType, const QString& device, bool removable);
// Which mounted file system holds path itself (a link is not followed); none when
// path cannot be read. Two paths on the same drive give the same value.
std::optional<uint64_t> FileSystemId(const QString& path);

} // namespace platform::drives
