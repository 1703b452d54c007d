// The help pages' index and word search, without any window: walking the help
// folder into PageIndex, page titles, the search words, page scores, the result
// table and the sort that both lists use. The window wraps these in its popup
// and feeds the tables to its lists.
#pragma once

#include "core/string_tables.h"
#include "help/row_sort.h"
#include "help/help_files.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace help {

// Columns of PageIndex (title, key, path) and SearchResults (title, score, path).
inline constexpr int TitleColumn = 0;
inline constexpr int KeyColumn = 1;
inline constexpr int ScoreColumn = 1;
inline constexpr int PathColumn = 2;

// The whole page as text; nothing when the file cannot be read.
using PageReader = std::function<std::optional<QString>(const QString& path)>;

// Reads the file as UTF-8 text; an empty file is the empty text. A page above
// MaxHelpFileBytes, or a symbolic link or anything but a regular file, reads as nothing.
std::optional<QString> ReadPageFile(const QString& path);

// How the walk and the search read pages and keep the window alive between steps.
struct PageWork {
    // Empty: the page files themselves (ReadPageFile).
    PageReader readPage;
    // Called after each page and each word. When empty, the event queue is served
    // at most every few milliseconds, which keeps the window painted.
    std::function<void()> yield;
};

// The help program's index and search tables, each created with one empty row.
struct HelpIndexTables {
    core::TextTable PageIndex { 3, 1 };
    core::TextList SearchWords { QString() };
    core::TextTable SearchResults { 3, 1 };
    core::TextTable NoResultRow { 2, 1 };
};

// A non-empty title in row 0 marks the index as built.
bool IsPageIndexBuilt(const core::TextTable& pageIndex);

// Fills PageIndex with every ".html" page below helpFolder, in the walk's order:
// folder after folder, breadth first. Symbolic links are not followed and a page
// that cannot be read is left out; leftOut, when given, gets the names of the
// pages left out for a reason the user can mend (a name that is not valid UTF-8,
// a page above MaxHelpFileBytes). Does nothing when the index is built already;
// true when it walked the folder.
bool FillPageIndex(const QString& helpFolder, core::TextTable& pageIndex, const PageWork& work = {},
    QStringList* leftOut = nullptr);

// The message that names the pages FillPageIndex left out (at most a few, then a count).
QString LeftOutPagesMessage(const QStringList& leftOut);

// Rows in use (a non-empty column 0); 0 for a table holding only its empty row.
int UsedRows(const core::TextTable& table);

// A count label: the prefix, one blank and the count in decimal.
QString CountCaption(const QString& prefix, int count);

// The raw title between the first "<o:subject>" and the "</o:subject>" after it,
// lower-cased and untrimmed; empty when the pair is missing.
QString PageTitleOfText(const QString& pageText);
// The same title from the page's UTF-8 bytes (an ASCII page is not turned into text).
QString PageTitleOfBytes(const QByteArray& pageBytes);
QString ReadPageTitle(const QString& path, const PageWork& work = {});

// "&amp;" becomes "and", then "&" becomes "&&", then "=" + CR LF goes.
QString MakeTitleListSafe(const QString& text);
// Keeps control characters and the codes 65 to 122; drops everything else.
QString LettersOnly(const QString& text);

// The lower-cased words of the search text, cut at blanks; no word is empty.
core::TextList SplitSearchWords(const QString& searchText);

// Hits of all words in the page text, overlapping occurrences included.
qint64 ScorePageText(const QString& pageText, const core::TextList& words, const PageWork& work = {});
// The score of one page; 0 for a page that can no longer be read.
qint64 ScorePage(const QString& path, const core::TextList& words, const PageWork& work = {});

// What one search leaves for the window.
struct SearchOutcome {
    int resultCount = 0; // pages with at least one hit
    bool Found() const { return resultCount > 0; }
};

// One search over the index: SearchWords from the search text, SearchResults
// rebuilt in index order and sorted best first. Without a hit NoResultRow takes
// noResultText in column 0.
SearchOutcome SearchHelpPages(const QString& searchText, const QString& noResultText, HelpIndexTables& tables,
    const PageWork& work = {});

// The table the result list shows after a search: SearchResults, or NoResultRow
// when the search found nothing.
const core::TextTable& ResultListTable(const HelpIndexTables& tables);

} // namespace help
