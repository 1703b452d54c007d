// How the program names one of its modules that cannot be loaded (the media
// codecs, printing, the network), in the language's words, with the file it
// looked for, instead of the loader's own text.
#pragma once

#include <QString>

namespace appearance {

inline constexpr int MissingModuleText = 414;
inline constexpr int MediaModuleName = 415;
inline constexpr int PrintingModuleName = 416;
inline constexpr int NetworkModuleName = 417;

// Language text 414, the module's name (text 415 to 417) and the file in brackets;
// texts is anything that gives language texts by number (LanguageText(n)).
template <typename Texts>
QString MissingModuleNotice(const Texts& texts, int moduleName, const QString& path)
{
    return texts.LanguageText(MissingModuleText) + QLatin1Char(' ') + texts.LanguageText(moduleName)
        + QStringLiteral(" (") + path + QLatin1Char(')');
}

} // namespace appearance
