// Drive entries for the disk tests and the listing of one drive's files.
#include "bench/drive_lists.h"

#include "core/string_tables.h"
#include "core/text_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <deque>

namespace bench {

namespace {

// Language texts of the drive types, in the order of the kind codes 1 to 5.
constexpr int FirstDriveTypeText = 244;

// For root "/mnt/data/" the shown head is "/mnt/data" and the tag stays "/mnt/data/"; the root "/"
// keeps its single slash in both, because the chop needs more than one character.
DriveEntry EntryFor(const platform::drives::DriveInfo& drive, const appearance::TextTables& texts)
{
    QString head = drive.rootPath;
    if (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    // The kind's integer value minus one is the offset from FirstDriveTypeText, so kind 1 reads
    // text 244.
    const QString type = texts.LanguageText(FirstDriveTypeText + int(drive.kind) - 1).toLower();
    DriveEntry entry;
    entry.text = head + QStringLiteral(" (") + type + QLatin1Char(' ') + texts.LanguageText(DriveWordText)
        + QLatin1Char(')');
    entry.tag
        = drive.rootPath.endsWith(QLatin1Char('/')) ? drive.rootPath : drive.rootPath + QLatin1Char('/');
    return entry;
}

} // namespace

DriveChoices DriveListEntries(
    const QList<platform::drives::DriveInfo>& drives, const appearance::TextTables& texts)
{
    using platform::drives::DriveKind;
    DriveChoices choices;
    for (const platform::drives::DriveInfo& drive : drives) {
        // Drives that are not ready or have no root path are skipped before their kind is looked
        // at.
        if (!drive.ready || drive.rootPath.isEmpty())
            continue;
        if (drive.kind == DriveKind::Fixed)
            choices.fixed.append(EntryFor(drive, texts));
        else if (drive.kind == DriveKind::CdRom)
            choices.cdRom.append(EntryFor(drive, texts));
    }
    return choices;
}

void ListDriveFiles(core::TextTable& listing, const QString& root, const std::function<bool()>& afterFolder)
{
    // The table starts with two columns and one row, so a failed drive lookup leaves only the
    // empty last row.
    listing.Reset(2, 1);
    QString start = root;
    core::AddBackslash(start);
    // Subfolders whose file-system id differs from this one lie on another mounted drive and are
    // never queued.
    const auto drive = platform::drives::FileSystemId(start);
    if (!drive)
        return;
    int fileCount = 0;
    std::deque<QString> queue { start };
    QSet<QString> visited; // a bind mount of the same drive could lead back up
    while (!queue.empty()) {
        const QString folder = queue.front();
        queue.pop_front();
        // Folders are keyed by their canonical path; a path that cannot be resolved (empty) or one
        // already seen is skipped, so loops through mounts end.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            // Links are skipped whether they point at files or at folders.
            if (entry.isSymLink())
                continue;
            if (entry.isDir()) {
                const QString child = folder + entry.fileName() + QLatin1Char('/');
                if (platform::drives::FileSystemId(child) == drive)
                    queue.push_back(child);
            } else if (entry.isFile()) {
                // Growing to fileCount + 2 rows keeps exactly one empty row after the last file.
                listing.ResizeRows(fileCount + 2);
                listing.Cell(0, fileCount) = folder;
                listing.Cell(1, fileCount) = entry.fileName();
                ++fileCount;
            }
        }
        // The callback runs after every folder's entries are listed; false ends the walk, keeping
        // the rows written so far.
        if (afterFolder && !afterFolder())
            return;
    }
}

} // namespace bench
