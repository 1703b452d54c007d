// The drives the disk tests offer and the files they pick from: the entries of
// the fixed-drive and CD-ROM fields, and the listing of every file of one drive.
#pragma once

#include "appearance/text_tables.h"
#include "core/string_tables.h"
#include "platform/drives/drives.h"

#include <QList>
#include <QString>
#include <functional>

namespace bench {

// The word after the drive type in a drive entry.
inline constexpr int DriveWordText = 225;

struct DriveEntry {
    QString text; // the mount point + " (" + lower-case type + " " + lang 225 + ")"
    QString tag; // the mount point ending in "/"
};

struct DriveChoices {
    QList<DriveEntry> fixed; // WriteBox(11)
    QList<DriveEntry> cdRom; // WriteBox(12)
};

// Fixed and CD-ROM drives that are mounted and readable, in the system's order;
// other kinds are not offered.
DriveChoices DriveListEntries(
    const QList<platform::drives::DriveInfo>& drives, const appearance::TextTables& texts);

// Lists every file below root that lies on root's own drive (other drives mounted
// inside it are left out, links are not followed), breadth first: column 0 the
// folder ending in "/", column 1 the file name, one row per file and one empty
// last row, so the highest row index is the number of files. afterFolder runs
// once after each folder (the run lets the event queue run there); when it
// answers false the listing stops with the files found so far.
void ListDriveFiles(core::TextTable& listing, const QString& root, const std::function<bool()>& afterFolder);

} // namespace bench
