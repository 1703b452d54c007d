// The first steps of Quorva's start, before its window exists: the pixel sizes,
// the screen extent and the folders of the installation, and the command line
// with the check that the help language file is there.
#pragma once

#include "core/system_facts.h"
#include "help/quorva_state.h"

#include <QStringList>

namespace help {

inline const QString FatalErrorTitle = QStringLiteral("Fatal Error");
inline const QString LanguageNotFoundText = QStringLiteral("Language Not Found, Please Re-install Software!");
// Said in English: the file that would give the texts is what was refused.
inline const QString LanguageTooLargeText
    = QStringLiteral("This help language file is larger than 4 MB, so it was not read:");

// <prefix>/share/quorva/: the help program's own pictures and icons.
QString HelpProgramFolderIn(const QString& prefix);

// Pixel sizes, screen extent and folders; the measurer follows the screen's factor.
void InitMetrics(Quorva& state, const core::ScreenFacts& screen, const QString& installPrefix);

// Reads the arguments (without the program) into StartMode, the language file
// and HelpFolder. False when the language file is missing, empty or larger than
// the key-value reader takes: the program then shows the fatal box and ends.
bool ReadCommandLine(QuorvaValues& values, const QStringList& arguments, const QString& currentFolder);

// Why the help language file cannot be used, as the fatal box says it: the text
// for a missing or empty file, or the one for a file too large with its path;
// empty when it can be used.
QString LanguageFileRefusal(const QString& path);

} // namespace help
