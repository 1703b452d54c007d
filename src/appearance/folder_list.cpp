// Theme and language folder lists.
#include "appearance/folder_list.h"

#include "core/file_helpers.h"
#include "core/text_helpers.h"

#include <algorithm>

namespace appearance {

// Each listing row pairs a folder (cell 0) with a file name (cell 1). Only rows whose lower-cased
// file name contains "config" count, so a folder holding two such files gives two entries with the
// same folder. The entry's real name is the folder's last path part, and its shown name is that
// part in proper case.
FolderList FolderList::Scan(const QString& root)
{
    FolderList list;
    core::TextTable listing;
    QString folder = root;
    core::ListFilesRecursive(listing, folder);
    for (int row = 0; row < listing.Rows(); ++row) {
        const QString holder = listing.Cell(0, row);
        if (holder.isEmpty() || !listing.Cell(1, row).toLower().contains(QLatin1String("config")))
            continue;
        const QString real = core::LastPathPart(holder);
        // A folder whose last path part is empty gives no entry.
        if (real.isEmpty())
            continue;
        list.Add({ core::ProperCase(real), real });
    }
    list.SortByName();
    return list;
}

void FolderList::SortByName()
{
    // Names are compared without regard to case and ties go to the case-sensitive folder name. So
    // two folders that differ only in case, and both show as "Blue", still get a fixed order.
    // Entries that are equal on both keep their scan order because the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return QString::compare(a.folder, b.folder, Qt::CaseSensitive) < 0;
    });
}

QStringList FolderList::Names() const
{
    QStringList names;
    for (const FolderEntry& entry : entries)
        names << entry.name;
    // Callers always get at least one element: an empty list yields one empty name.
    if (names.isEmpty())
        names << QString();
    return names;
}

QStringList FolderList::MenuNames() const
{
    // With fewer than MenuEntryCount entries, all of them are returned. For example, 3 entries
    // give 3 names, and an empty list gives the single empty name.
    return Names().mid(0, MenuEntryCount);
}

std::optional<int> FolderList::Find(const QString& chosenName) const
{
    // For example, "Blue Steel/" is searched as "Blue Steel". Without the trailing "/" nothing
    // matches.
    if (!chosenName.endsWith(core::PathSeparator))
        return std::nullopt;
    const QString name = chosenName.chopped(1);
    // A remaining forward or back slash is refused, so "a/b/" matches no entry. Shown names are
    // searched before real folder names, and the lowest index wins when a name is listed twice.
    if (name.isEmpty() || name.contains(core::PathSeparator) || name.contains(QChar('\\')))
        return std::nullopt;
    for (int i = 0; i < Count(); ++i)
        if (entries[size_t(i)].name == name)
            return i;
    for (int i = 0; i < Count(); ++i)
        if (entries[size_t(i)].folder == name)
            return i;
    return std::nullopt;
}

QString FolderList::ChosenName(int index) const
{
    // An index outside the list gives "/" alone, which Find refuses because the name left after
    // chopping is empty.
    const QString name = index >= 0 && index < Count() ? entries[size_t(index)].name : QString();
    return name + core::PathSeparator;
}

QString FolderList::FolderPath(const QString& root, int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    QString path = root;
    // The copy of root gets its trailing separator here before the folder name is joined to it.
    core::AddBackslash(path);
    return path + entries[size_t(index)].folder + core::PathSeparator;
}

std::optional<int> FolderList::Next(const QString& chosenName) const
{
    if (Count() < 2)
        return std::nullopt;
    const std::optional<int> current = Find(chosenName);
    // A chosen name that is not listed restarts the cycle at entry 0.
    if (!current)
        return 0;
    // A folder listed twice would otherwise lead back to itself for ever.
    for (int step = 1; step < Count(); ++step) {
        // For example, with folders [a, a, b] and current 0: step 1 gives index 1, whose folder is
        // a, so it is skipped; step 2 gives index 2 (b), which is returned. If every entry shares
        // one folder, the loop ends with nothing.
        const int i = (*current + step) % Count();
        if (entries[size_t(i)].folder != entries[size_t(*current)].folder)
            return i;
    }
    return std::nullopt;
}

} // namespace appearance
