// help-search FOLDER WORD...: what the help window does on its first search, as
// a process of its own: the page index of FOLDER, then one search for the words;
// prints the number of pages found. The benchmark that sets the help search
// against grep starts it.
#include "help/page_index.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

// No QCoreApplication: the index and the search need no event loop here, and
// setting one up (the locale, the event dispatcher) would be counted as search.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: help-search FOLDER WORD...\n", stderr);
        return 2;
    }
    help::HelpIndexTables tables;
    help::FillPageIndex(QFile::decodeName(argv[1]), tables.PageIndex);
    QStringList words;
    for (int i = 2; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const int found = help::SearchHelpPages(words.join(QLatin1Char(' ')), QString(), tables).resultCount;
    std::printf("%d\n", found);
    return 0;
}
