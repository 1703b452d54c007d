// help-search FOLDER WORD...: what the help window does on its first search, as
// a process of its own: the page index of FOLDER, then one search for the words;
// prints the number of pages found. The benchmark that sets the help search
// against grep starts it.
#include "help/page_index.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        QTextStream(stderr) << "usage: help-search FOLDER WORD...\n";
        return 2;
    }
    help::HelpIndexTables tables;
    help::FillPageIndex(arguments[1], tables.PageIndex);
    const QString searchText = arguments.mid(2).join(QLatin1Char(' '));
    QTextStream(stdout) << help::SearchHelpPages(searchText, QString(), tables).resultCount << "\n";
    return 0;
}
