// Applying a language to the main window: the captions and explorer-frame Tags
// that the language file names, then the fixed set-up that gives every control
// its texts by number together with what belongs to the program rather than to
// a language (command numbers, pictures, groups, columns, drop-down entries,
// dialog pictures, test labels and the task-bar title). Repeating it gives the
// same window, and the user's typed texts and drop-down choices survive it.
#pragma once

#include "appearance/language_files.h"

#include <QString>
#include <functional>
#include <vector>

namespace mainwindow {

class Manager;

// What applying a language asks of the rest of the program; each may be left unset.
struct LanguageApplyHooks {
    // Fills the drive fields WriteBox(11) and (12).
    std::function<void()> fillDriveLists;
    // Status text of the given kind (0: the language's ready text) and the status bar refreshed.
    // When unset, status text 0 is composed here and copied into the status bar.
    std::function<void(int kind, const QString& path)> setStatusText;
};

// The title the task bar shows for the program.
inline const QString TaskBarTitle = QStringLiteral("Brontal Benchmarking Suite");

// A dialog picture file of the program's data folder: "data/graphic" + n + ".dat".
QString DialogPicturePath(const QString& programFolder, int n);

// Sets the captions and explorer-frame Tags a language file names, in file order;
// an element the window does not have is skipped.
void ApplyLanguageCaptions(Manager& window, const std::vector<appearance::CaptionSetting>& captions);

// The fixed set-up of the window from the short texts just read; ends by emptying
// the short texts.
void ApplyLanguageToWindow(Manager& window, const LanguageApplyHooks& hooks = {});

// Reads the chosen language (the first one when it cannot be read) and applies it.
appearance::LanguageReadResult LoadAndApplyLanguage(
    Manager& window, appearance::LanguageReader& reader, const LanguageApplyHooks& hooks = {});

} // namespace mainwindow
