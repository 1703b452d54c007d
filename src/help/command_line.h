// Quorva's command line: the path of the help language file, optionally followed
// by a start switch ("-index", "-search" or "-qrv"). Switches are found whatever
// their letter case; the path keeps its own, since file names are case-sensitive.
#pragma once

#include <QString>
#include <QStringList>

namespace help {

// What the start switch asks for.
enum StartMode : int {
    StartOnPages = 0,
    StartOnQuestion = 1, // "-qrv"
    StartOnIndex = 3, // "-index"
    StartOnSearch = 4, // "-search"
};

struct HelpCommandLine {
    int StartMode = StartOnPages;
    QString path; // the help language file, as given
};

// The program's arguments (without the program itself) as one command-line text:
// joined by single blanks, so a path that arrived as one argument with blanks in
// it and one that arrived cut at its blanks read the same.
QString CommandLineText(const QStringList& arguments);

// Reads the switch and the language file's path from the command-line text. Each
// switch word found anywhere sets the mode, later ones in the order -qrv, -index,
// -search winning; every switch word is then removed. A path that does not end
// in ".rlp" is cut one character after its first ".rlp" (a further word after a
// blank falls away; anything else stays and names no file).
HelpCommandLine ParseHelpCommandLine(const QString& commandLine);

// The folder of the help pages: the language file's folder, ending in "/". A
// relative path, a bare file name too, lies below currentFolder.
QString HelpFolderFor(const QString& path, const QString& currentFolder);

} // namespace help
