// Control gallery: draws each skinned control in each of its looks and writes one
// PNG per control, so the looks can be checked by eye. Each sheet lives in its own
// file and registers itself (gallery.h).
//   control-gallery OUT                     the built-in test theme
//   control-gallery OUT --theme FOLDER      the colours and pictures of one theme folder
//   control-gallery OUT --themes ROOT       every theme folder below ROOT, into OUT/<folder>/
#include "appearance/themes.h"
#include "gallery.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// Draws every registered sheet into folder; the number of sheets that failed.
int DrawSheets(gallery::ControlWorld& world, const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "control-gallery: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    auto sheets = gallery::Sheets();
    std::stable_sort(
        sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    int failures = 0;
    for (const auto& sheet : sheets) {
        if (!sheet.draw(world, folder)) {
            std::fprintf(stderr, "control-gallery: could not write %s.png\n", sheet.name);
            ++failures;
        }
    }
    std::printf(
        "control-gallery: wrote %d sheets to %s\n", int(sheets.size()) - failures, qPrintable(folder));
    return failures;
}

// Applies the theme chosenName of the theme root as the program does (theme
// values, picture lists with the grey icons made from the colour ones, measures)
// and draws every sheet in it.
int DrawTheme(const QString& themeRoot, const QString& chosenName, const QString& out)
{
    gallery::ControlWorld world;
    if (!gallery::ApplyTheme(world, themeRoot, chosenName)) {
        std::fprintf(stderr, "control-gallery: the theme %s in %s cannot be used\n", qPrintable(chosenName),
            qPrintable(themeRoot));
        return 1;
    }
    const int failures = DrawSheets(world, out);
    gallery::DrawnThemeFolder().clear();
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString folder = args.value(0, QStringLiteral("control-gallery"));
    if (args.size() > 1 && args.size() != 3) {
        std::fprintf(stderr, "usage: control-gallery OUT [--theme THEMEFOLDER | --themes THEMEROOT]\n");
        return 2;
    }
    int failures = 0;
    if (args.size() == 3 && args[1] == QLatin1String("--theme")) {
        const QFileInfo theme(QDir::cleanPath(args[2]));
        failures = DrawTheme(theme.path(), theme.fileName() + QStringLiteral("/"), folder);
    } else if (args.size() == 3 && args[1] == QLatin1String("--themes")) {
        const appearance::FolderList themes = appearance::FolderList::Scan(args[2]);
        if (themes.IsEmpty()) {
            std::fprintf(stderr, "control-gallery: no theme folder below %s\n", qPrintable(args[2]));
            return 1;
        }
        QStringList drawn;
        for (int i = 0; i < themes.Count(); ++i) {
            const appearance::FolderEntry& theme = themes.Entries()[size_t(i)];
            if (drawn.contains(theme.folder)) // a folder with two config files is listed twice
                continue;
            drawn << theme.folder;
            failures += DrawTheme(args[2], themes.ChosenName(i), QDir(folder).filePath(theme.folder));
        }
    } else if (args.size() == 3) {
        std::fprintf(stderr, "usage: control-gallery OUT [--theme THEMEFOLDER | --themes THEMEROOT]\n");
        return 2;
    } else {
        gallery::ControlWorld world;
        failures = DrawSheets(world, folder);
    }
    return failures == 0 ? 0 : 1;
}
