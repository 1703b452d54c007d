// Quorva's start before its window.
#include "help/quorva_start.h"

#include "core/file_helpers.h"
#include "core/key_value.h"
#include "core/text_helpers.h"

#include <QDir>
#include <QFileInfo>

namespace help {

// QDir::cleanPath collapses doubled separators and drops any trailing one, so a prefix of "/usr/"
// gives "/usr/share/quorva"; the ending separator is added back only after cleaning.
QString HelpProgramFolderIn(const QString& prefix)
{
    QString folder = QDir::cleanPath(prefix + QStringLiteral("/share/quorva"));
    return core::AddBackslash(folder);
}

void InitMetrics(Quorva& state, const core::ScreenFacts& screen, const QString& installPrefix)
{
    auto& values = state.values;
    // One twips-per-pixel factor feeds both the pixel sizes and the measurer below, so measured
    // text and pixel sizes agree.
    const double tpp = core::TwipsPerPixelForDpi(screen.logicalDpiX);
    values.pixelTwips = core::ComputePixelTwips(tpp);
    values.screenExtent = core::ComputeScreenExtent(screen);
    values.programFolder = HelpProgramFolderIn(installPrefix);
    values.systemFolder = core::SystemFolderIn(installPrefix);
    // Replaces the measurer that Quorva built with 15.0, so text is measured at this screen's
    // factor.
    state.measurer = platform::text::TextMeasurer(tpp);
}

bool ReadCommandLine(QuorvaValues& values, const QStringList& arguments, const QString& currentFolder)
{
    const HelpCommandLine line = ParseHelpCommandLine(CommandLineText(arguments));
    values.StartMode = line.StartMode;
    values.languageFile = line.path;
    // The help pages' folder comes from the language file's path, with currentFolder used for a
    // path given without a full location.
    values.HelpFolder = HelpFolderFor(line.path, currentFolder);
    // A file the language reader would refuse is as good as none: better the fatal box than a window without captions.
    return LanguageFileRefusal(line.path).isEmpty();
}

QString LanguageFileRefusal(const QString& path)
{
    // A missing or empty file is refused first, so the size test is reached only for a file with
    // data.
    if (!core::FileHasData(path))
        return LanguageNotFoundText;
    // The too-large text gets the path on its own line, so the fatal box names the refused file.
    if (QFileInfo(path).size() > core::MaxKeyValueFileSize)
        return LanguageTooLargeText + QLatin1Char('\n') + path;
    return QString();
}

} // namespace help
