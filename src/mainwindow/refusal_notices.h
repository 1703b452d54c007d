// What the user is told when a theme or language file was there but was not
// used: which file, and why. One message says all that one theme or language
// change refused.
#pragma once

#include "appearance/language_files.h"
#include "appearance/text_tables.h"
#include "appearance/themes.h"

#include <QString>

namespace mainwindow {

inline constexpr int LanguageRefusedTitleNumber = 342;
inline constexpr int ThemeRefusedTitleNumber = 344;
inline constexpr int PicturesRefusedTextNumber = 345;
inline constexpr int UnreadablePictureNumber = 346;
inline constexpr int PictureTooLargeNumber = 347;
inline constexpr int PictureOverBudgetNumber = 348;
inline constexpr int ThemeFileRefusedTextNumber = 349;
// A refused language file, by why, and what is shown in its place.
inline constexpr int LanguageTooLargeNumber = 512;
inline constexpr int LanguageWithoutTextNumber = 513;
inline constexpr int ShownInsteadChoiceKeptNumber = 514;
inline constexpr int ShownInsteadNumber = 515;
inline constexpr int LanguageShownBeforeStaysNumber = 516;

// A message listing more pictures than this names the first ones and ends in "...".
inline constexpr int MaxListedPictures = 8;

struct RefusalNotice {
    QString title;
    QString text; // empty: nothing was refused
};

// The notice for one theme application; texts are the language texts read by then.
RefusalNotice ThemeRefusalNotice(const appearance::ThemeResult& result, const appearance::TextTables& texts);
// The notice for one language reading: each refused file with why, then what is
// shown instead. When no language could be read, the texts are missing: the
// program's own English says it.
RefusalNotice LanguageRefusalNotice(
    const appearance::LanguageReadResult& result, const appearance::TextTables& texts);
// Both in one message, the language's first.
RefusalNotice JoinNotices(const RefusalNotice& first, const RefusalNotice& second);

} // namespace mainwindow
