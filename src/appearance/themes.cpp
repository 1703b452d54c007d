// Theme folders, applying a theme and the theme's picture lists.
#include "appearance/themes.h"

#include "appearance/theme_keys.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"

#include <QFile>
#include <algorithm>

namespace appearance {

namespace {

// Must name the same keys as the int32_t colour table in theme_keys.cpp: a colour key missing here
// would be applied but not counted, and a theme setting only that key would be refused.
const QLatin1String ColourKeys[] = {
    QLatin1String("theme_icon"),
    QLatin1String("theme_invert"),
    QLatin1String("theme_invertlight"),
    QLatin1String("theme_high"),
    QLatin1String("theme_highlight"),
    QLatin1String("theme_light"),
    QLatin1String("theme_shade"),
    QLatin1String("theme_vague"),
    QLatin1String("theme_color"),
    QLatin1String("theme_shadow"),
    QLatin1String("theme_dark"),
    QLatin1String("theme_pitch"),
};

// True only when the key is a colour and its value passes the same test SetNumber applies before
// writing, so the count matches what was written; the theme_vague_r/g/b parts never count.
bool SetsAColour(const QString& key, const QString& value)
{
    for (const QLatin1String& colour : ColourKeys) {
        if (key == colour) {
            const auto number = core::ParseWholeNumber(value);
            return number && *number >= INT32_MIN && *number <= INT32_MAX;
        }
    }
    return false;
}

// Counts the colours a theme file sets while its keys reach the theme values.
class CountingSink : public core::ThemeKeySink {
public:
    explicit CountingSink(ThemeSettings& theme)
        : theme(theme)
    {
    }
    // Every key reaches the theme values first; a colour key given twice is counted twice.
    void ApplyThemeKey(const QString& key, const QString& value) override
    {
        appearance::ApplyThemeKey(theme, key, value);
        if (SetsAColour(key, value))
            ++colours;
    }
    int colours = 0;

private:
    ThemeSettings& theme;
};

} // namespace

// AddBackslash changes the string it is given, hence the copy of systemFolder.
QString ThemeRoot(const QString& systemFolder)
{
    QString root = systemFolder;
    return core::AddBackslash(root) + QStringLiteral("velmori/engine001/");
}

// Used by ApplyTheme only when no theme file can be used and no theme was applied before; the
// three vague parts repeat theme_vague's red, green and blue.
ThemeSettings BuiltInTheme()
{
    ThemeSettings theme;
    theme.theme_text = QStringLiteral("Liberation Sans");
    theme.theme_font = QStringLiteral("Liberation Sans");
    theme.theme_icon = Bgr(0, 0, 0);
    theme.theme_invert = Bgr(255, 200, 64);
    theme.theme_invertlight = Bgr(255, 228, 150);
    theme.theme_high = Bgr(0, 84, 227);
    theme.theme_highlight = Bgr(49, 106, 197);
    theme.theme_light = Bgr(255, 255, 255);
    theme.theme_shade = Bgr(212, 208, 200);
    theme.theme_vague = Bgr(236, 233, 216);
    theme.theme_color = Bgr(64, 64, 64);
    theme.theme_shadow = Bgr(128, 128, 128);
    theme.theme_dark = Bgr(96, 96, 96);
    theme.theme_pitch = Bgr(0, 0, 0);
    theme.theme_vague_r = 236;
    theme.theme_vague_g = 233;
    theme.theme_vague_b = 216;
    return theme;
}

// Grey level plus 9/20 of its distance to white, alpha kept: black (0) becomes 114, grey 200
// becomes 224. The ARGB32 conversion lets each line be read as QRgb values.
QImage DisabledLook(const QImage& icon)
{
    if (icon.isNull())
        return icon;
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int g = qGray(pixel);
            // Nearly half way to white, so the icon reads as unavailable on light faces.
            const int light = g + (255 - g) * 9 / 20;
            line[x] = qRgba(light, light, light, qAlpha(pixel));
        }
    }
    return grey;
}

// currentThemeName is held by reference, so every theme change made here is seen by its owner;
// both folders go through AddBackslash so names are appended straight onto them.
ThemeApplier::ThemeApplier(QString themeRoot, QString programFolder, QString& currentThemeName,
    ThemeTargets targets, ThemeWindow* window)
    : themeRoot(std::move(themeRoot))
    , programFolder(std::move(programFolder))
    , currentThemeName(currentThemeName)
    , targets(targets)
    , window(window)
{
    core::AddBackslash(this->themeRoot);
    core::AddBackslash(this->programFolder);
}

// The folders are scanned afresh on each call; pickFirst replaces the current name with that of
// entry 0.
void ThemeApplier::RebuildThemeList(bool pickFirst)
{
    FolderList scanned = FolderList::Scan(themeRoot);
    themeList = std::move(scanned);
    if (pickFirst)
        currentThemeName = themeList.ChosenName(0);
}

QString ThemeApplier::ThemeFolder() const
{
    const auto index = themeList.Find(currentThemeName);
    return index ? themeList.FolderPath(themeRoot, *index) : QString();
}

// Works on a copy of targets.theme, so into is left untouched on failure; a file that reads but
// sets no colour is refused with status still Read.
bool ThemeApplier::ReadTheme(int index, ThemeSettings& into, core::KeyValueFileStatus& status) const
{
    QString text;
    status = core::ReadKeyValueText(themeList.FolderPath(themeRoot, index) + ThemeFileName, text);
    if (status != core::KeyValueFileStatus::Read)
        return false;
    // Keys the file lacks keep the previous theme's values.
    ThemeSettings theme = targets.theme;
    CountingSink sink(theme);
    core::ConfigTargets configTargets;
    configTargets.themeKeys = &sink;
    core::ParseKeyValueText(text, [&](const QString& key, const QString& value) {
        core::ApplyConfigKey(core::ConfigSource::ThemeFile, key, value, configTargets);
    });
    if (sink.colours == 0)
        return false;
    into = theme;
    return true;
}

ThemeResult ThemeApplier::ApplyTheme()
{
    RebuildThemeList(currentThemeName.isEmpty());

    ThemeResult result;
    ThemeSettings theme;
    const std::optional<int> chosen = themeList.Find(currentThemeName);
    int usable = -1;
    if (chosen)
        result.chosenFilePath = themeList.FolderPath(themeRoot, *chosen) + ThemeFileName;
    // Only the chosen theme's read status goes into the result; fallback attempts keep theirs
    // local and skip the chosen index, which already failed.
    if (chosen && ReadTheme(*chosen, theme, result.chosenFile)) {
        usable = *chosen;
        result.outcome = ThemeOutcome::Applied;
    } else {
        // The first theme that can be used, rather than black on black.
        for (int i = 0; i < themeList.Count() && usable < 0; ++i) {
            core::KeyValueFileStatus status {};
            if (i != chosen && ReadTheme(i, theme, status))
                usable = i;
        }
        result.outcome = usable >= 0 ? ThemeOutcome::FellBack : ThemeOutcome::NoUsableTheme;
    }

    if (usable >= 0) {
        currentThemeName = themeList.ChosenName(usable);
        targets.theme = theme;
    } else {
        // With nothing usable, the previous theme's values stay in place; the built-in theme fills
        // them only before the first application.
        currentThemeName = themeList.ChosenName(0);
        if (!applied)
            targets.theme = BuiltInTheme();
    }
    applied = true;

    // Order matters: pictures need the settled name through ThemeFolder, measures need the new
    // values, and controls are reset last so they read both.
    result.refusedPictures = LoadThemeImages();
    MeasureTheme(targets.theme, targets.pixels, targets.measurer, targets.measures);
    targets.controls.ResetAll();
    if (window) {
        window->RecolorPlainControls();
        window->UpdateCommandStates();
    }
    lastResult = result;
    return result;
}

void ThemeApplier::LoadList(int list, const QString& prefix, int colourDepth, PictureBudget& budget,
    std::vector<RefusedPicture>& refused)
{
    for (int n = 0; n < PictureLoader::ListCapacity; ++n) {
        const QString path = prefix + QString::number(n) + QStringLiteral(".dat");
        if (!core::FileHasData(path))
            break;
        // A file that is no picture, or one too large, still takes its number, so the
        // pictures after it keep theirs; it shows as a blank.
        PictureRefusal refusal = PictureRefusal::None;
        targets.pictures.Add(list, LoadPictureFile(path, colourDepth, &budget, &refusal));
        if (refusal != PictureRefusal::None)
            refused.push_back({ path, refusal });
    }
}

std::vector<RefusedPicture> ThemeApplier::LoadThemeImages()
{
    std::vector<RefusedPicture> refused;
    // ClearAll also drops the grey list's derivation and any made pictures, so greys are derived
    // again below from the new colour icons.
    targets.pictures.ClearAll();
    const QString folder = ThemeFolder();
    // One budget for the theme's three lists; the program's own icons have theirs.
    PictureBudget themeBudget;
    if (!folder.isEmpty()) {
        LoadList(NormalThemePictures, folder + QStringLiteral("resourcea"), 3, themeBudget, refused);
        LoadList(HighlightedThemePictures, folder + QStringLiteral("resourceb"), 3, themeBudget, refused);
        LoadList(ThemeGlyphs, folder + QStringLiteral("resource"), 3, themeBudget, refused);
    }
    PictureBudget iconBudget;
    LoadList(ColourIcons, programFolder + QStringLiteral("data/resource"), 3, iconBudget, refused);
    targets.pictures.Derive(GreyIcons, ColourIcons, DisabledLook);
    return refused;
}

bool ThemeApplier::NextTheme()
{
    // The result of ApplyTheme is not returned here; it is kept in lastResult.
    const std::optional<int> next = themeList.Next(currentThemeName);
    if (!next)
        return false;
    currentThemeName = themeList.ChosenName(*next);
    ApplyTheme();
    return true;
}

bool ThemeApplier::ChooseTheme(int menuIndex)
{
    // Only the first MenuEntryCount themes can be picked this way, however many the list holds.
    if (menuIndex < 0 || menuIndex >= std::min(themeList.Count(), MenuEntryCount))
        return false;
    currentThemeName = themeList.ChosenName(menuIndex);
    ApplyTheme();
    return true;
}

} // namespace appearance
