// The theme and language folders: every folder below a root that holds a file
// whose name contains "config", shown by its name in title case. A chosen name is
// kept as the shown name followed by "/" and is only ever resolved against the
// list, never used as a path, so a stored name cannot reach outside the root.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace appearance {

// The menus offer this many themes or languages (commands 170-179 and 180-189).
inline constexpr int MenuEntryCount = 10;

struct FolderEntry {
    QString name; // shown: the folder name in title case
    QString folder; // the folder's real name, used to open its files
};

class FolderList {
public:
    // Lists root (breadth first, yielding after each folder), one entry per file whose
    // lower-cased name contains "config", in name order (a folder holding two such
    // files is listed twice).
    static FolderList Scan(const QString& root);

    const std::vector<FolderEntry>& Entries() const { return entries; }
    bool IsEmpty() const { return entries.empty(); }
    int Count() const { return int(entries.size()); }
    // The shown names; one empty name when nothing was found.
    QStringList Names() const;
    // What the menu offers: the first MenuEntryCount names.
    QStringList MenuNames() const;

    // The entry a chosen name stands for: the shown name or the real folder name,
    // followed by one "/". A name with any other separator, or one not in the list,
    // stands for nothing.
    std::optional<int> Find(const QString& chosenName) const;
    // The chosen-name form of an entry ("Blue Steel/"); "/" alone for a missing entry.
    QString ChosenName(int index) const;
    // The entry's folder below root, ending in "/"; empty for a missing entry.
    QString FolderPath(const QString& root, int index) const;

    // The entry after the chosen one whose folder differs (the first after the last);
    // the first when the chosen name is not listed; nothing with fewer than two folders.
    std::optional<int> Next(const QString& chosenName) const;

    void Add(FolderEntry entry) { entries.push_back(std::move(entry)); }
    void SortByName();

private:
    std::vector<FolderEntry> entries;
};

} // namespace appearance
