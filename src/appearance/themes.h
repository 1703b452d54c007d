// Themes: the theme folders below the theme root, applying the chosen theme to the
// theme values, picture lists, measures and every live skinned control, and
// stepping to the next theme. What the main window does besides (its plain labels,
// lines and images, the command states) it does through ThemeWindow.
#pragma once

#include "appearance/folder_list.h"
#include "appearance/picture_loader.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
#include "appearance/themed_controls.h"
#include "core/key_value.h"
#include "core/pixel_twips.h"
#include "platform/text/text_measurer.h"

#include <QImage>
#include <QString>
#include <vector>

namespace appearance {

inline const QString ThemeFileName = QStringLiteral("config0.dat");

// SystemFolder + "velmori/engine001/": each theme is a folder directly below it.
QString ThemeRoot(const QString& systemFolder);

// What applying a theme asks of the window that shows it.
class ThemeWindow {
public:
    // The window's own labels, lines, boxes and images take the new theme's colours,
    // fonts and pictures (its light labels included), and its skinned controls get back
    // what their reset does not keep (the tool buttons' height); called after every
    // skinned control has been reset.
    virtual void RecolorPlainControls() = 0;
    // Recomputes which commands are available; a theme change leaves them as they were.
    virtual void UpdateCommandStates() = 0;

protected:
    ~ThemeWindow() = default;
};

// What a theme fills.
struct ThemeTargets {
    ThemeSettings& theme;
    PictureLoader& pictures;
    ThemeMeasures& measures;
    const core::PixelTwips& pixels;
    platform::text::TextMeasurer& measurer;
    ThemedControlRegistry& controls;
};

enum class ThemeOutcome {
    Applied, // the chosen theme
    FellBack, // the chosen theme could not be used; the first usable one was applied
    NoUsableTheme, // no folder holds a readable theme file that sets a colour
};

struct RefusedPicture {
    QString path;
    PictureRefusal reason;
};

struct ThemeResult {
    ThemeOutcome outcome = ThemeOutcome::NoUsableTheme;
    // How the chosen theme's file read (TooLarge: refused for its size), and its path.
    core::KeyValueFileStatus chosenFile = core::KeyValueFileStatus::MissingOrEmpty;
    QString chosenFilePath;
    // Picture files of the theme and the program's icons that were there but gave
    // no picture: each stays a blank in its list.
    std::vector<RefusedPicture> refusedPictures;
};

// The theme shown when no theme folder can be used at all, so text never stands
// black on black.
ThemeSettings BuiltInTheme();

// The disabled look of an icon: grey, lighter, with its transparency kept.
QImage DisabledLook(const QImage& icon);

class ThemeApplier {
public:
    // currentThemeName is CurrentThemeName (the chosen theme's shown name and "/"),
    // kept by the caller with the other settings.
    ThemeApplier(QString themeRoot, QString programFolder, QString& currentThemeName, ThemeTargets targets,
        ThemeWindow* window = nullptr);

    // Lists the theme folders again; with pickFirst the first one becomes the chosen theme.
    void RebuildThemeList(bool pickFirst);
    const FolderList& ThemeList() const { return themeList; }

    // Makes the chosen theme current (or the first usable one) and applies it.
    ThemeResult ApplyTheme();
    // Empties and refills the five picture lists from the current theme folder and the
    // program's icons; returns the files that gave no picture.
    std::vector<RefusedPicture> LoadThemeImages();
    // The theme after the chosen one (the first after the last) becomes the chosen
    // theme and is applied; false, with nothing done, with fewer than two themes.
    bool NextTheme();
    // What the last application gave.
    const ThemeResult& LastResult() const { return lastResult; }
    // Chooses the theme menu's entry (0 to 9) and applies it; false for no such entry.
    bool ChooseTheme(int menuIndex);

    // The folder of the current theme, ending in "/"; empty when there is none.
    QString ThemeFolder() const;

private:
    bool ReadTheme(int index, ThemeSettings& into, core::KeyValueFileStatus& status) const;
    void LoadList(int list, const QString& prefix, int colourDepth, PictureBudget& budget,
        std::vector<RefusedPicture>& refused);

    QString themeRoot;
    QString programFolder;
    QString& currentThemeName;
    ThemeTargets targets;
    ThemeWindow* window;
    FolderList themeList;
    bool applied = false;
    ThemeResult lastResult;
};

} // namespace appearance
