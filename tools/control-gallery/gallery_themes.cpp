// The gallery's shipped themes, applied to its world as the program applies them.
#include "appearance/themes.h"
#include "gallery.h"

namespace gallery {

namespace {

// The program folder of an installation whose theme root is themeRoot:
// <prefix>/share/velmori/engine001/ beside <prefix>/share/brontal/.
QString ProgramFolderBeside(const QString& themeRoot)
{
    return QDir(themeRoot).filePath(QStringLiteral("../../brontal/"));
}

} // namespace

bool ApplyTheme(ControlWorld& world, const QString& themeRoot, const QString& chosenName)
{
    QString current = chosenName;
    appearance::ThemeApplier applier(themeRoot, ProgramFolderBeside(themeRoot), current,
        { world.theme, world.pictures, world.measures, world.pixels, world.measurer, world.themedControls });
    const appearance::ThemeResult result = applier.ApplyTheme();
    if (result.outcome != appearance::ThemeOutcome::Applied)
        return false;
    DrawnThemeFolder() = applier.ThemeFolder();
    return true;
}

} // namespace gallery
