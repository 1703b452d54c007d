// Control gallery: draws each skinned control in each of its looks and writes one
// PNG per control, so the looks can be checked by eye. Each sheet lives in its own
// file and registers itself (gallery.h).
//   control-gallery OUT                     the built-in test theme
//   control-gallery OUT --theme FOLDER      the colours and pictures of one theme folder
//   control-gallery OUT --themes ROOT       every theme folder below ROOT, into OUT/<folder>/
#include "appearance/theme_keys.h"
#include "core/key_value.h"
#include "gallery.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// Reads a theme folder into the world: config0.dat into the theme, the numbered
// pictures into lists 0 to 2, and the program icons (share/brontal/data beside
// the theme root) into lists 3 and 4. A small stand-in for the theme loader.
bool LoadThemeFolder(gallery::ControlWorld& world, const QString& folder, QString& error)
{
    QFile config(QDir(folder).filePath(QStringLiteral("config0.dat")));
    if (!config.open(QIODevice::ReadOnly) || config.size() == 0) {
        error = QStringLiteral("%1 has no config0.dat").arg(folder);
        return false;
    }
    QString text = QString::fromUtf8(config.readAll());
    appearance::ThemeSettingsSink sink(world.theme);
    core::ParseKeyValueText(
        text, [&](const QString& key, const QString& value) { sink.ApplyThemeKey(key, value); });

    auto loadList = [&](int list, const QString& prefix, const QString& from, int colourDepth) {
        for (int n = 0; n < appearance::PictureLoader::ListCapacity; ++n) {
            const QString path = QDir(from).filePath(prefix + QString::number(n) + QStringLiteral(".dat"));
            if (QFileInfo(path).size() <= 0)
                break;
            world.pictures.Add(list, appearance::LoadPictureFile(path, colourDepth));
        }
    };
    world.pictures.ClearAll();
    loadList(appearance::NormalThemePictures, QStringLiteral("resourcea"), folder, 3);
    loadList(appearance::HighlightedThemePictures, QStringLiteral("resourceb"), folder, 3);
    loadList(appearance::ThemeGlyphs, QStringLiteral("resource"), folder, 3);
    const QString icons = QDir(folder).filePath(QStringLiteral("../../../brontal/data"));
    loadList(appearance::ColourIcons, QStringLiteral("resource"), icons, 3);
    loadList(appearance::GreyIcons, QStringLiteral("resource"), icons, 2);
    appearance::MeasureTheme(world.theme, world.pixels, world.measurer, world.measures);
    return true;
}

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

int DrawTheme(const QString& themeFolder, const QString& out)
{
    gallery::ControlWorld world;
    QString error;
    if (!LoadThemeFolder(world, themeFolder, error)) {
        std::fprintf(stderr, "control-gallery: %s\n", qPrintable(error));
        return 1;
    }
    return DrawSheets(world, out);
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
        failures = DrawTheme(args[2], folder);
    } else if (args.size() == 3 && args[1] == QLatin1String("--themes")) {
        const QFileInfoList themes
            = QDir(args[2]).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        int drawn = 0;
        for (const QFileInfo& theme : themes) {
            if (!QFileInfo::exists(QDir(theme.filePath()).filePath(QStringLiteral("config0.dat"))))
                continue;
            failures += DrawTheme(theme.filePath(), QDir(folder).filePath(theme.fileName()));
            ++drawn;
        }
        if (drawn == 0) {
            std::fprintf(stderr, "control-gallery: no theme folder below %s\n", qPrintable(args[2]));
            return 1;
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
