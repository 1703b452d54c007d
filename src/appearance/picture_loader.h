// The five picture lists of the main window: normal and highlighted theme
// pictures, theme glyphs, colour icons and grey icons. Pictures are numbered from
// 1 within a list, in the order they were added.
#pragma once

#include <QPixmap>
#include <QString>
#include <array>
#include <vector>

namespace appearance {

enum PictureList : int {
    NormalThemePictures = 0,
    HighlightedThemePictures = 1,
    ThemeGlyphs = 2,
    ColourIcons = 3,
    GreyIcons = 4,
};

class PictureLoader {
public:
    static constexpr int ListCount = 5;
    // At most this many pictures per list, as the numbered files allow.
    static constexpr int ListCapacity = 100;

    // Picture number (from 1) of a list; an empty pixmap when there is none.
    QPixmap Picture(int list, int number) const;
    bool HasPicture(int list, int number) const;
    int Count(int list) const;

    void Clear(int list);
    void ClearAll();
    // Appends; false when the list is unknown or full.
    bool Add(int list, const QPixmap& picture);

private:
    std::array<std::vector<QPixmap>, ListCount> lists;
};

// Reads a picture file whatever its name ends in (the theme files end in ".dat").
// colourDepth picks the image of a file that holds several (3 = 256 colours,
// 2 = 16 colours); single-image files ignore it. Null when unreadable.
QPixmap LoadPictureFile(const QString& path, int colourDepth = 3);

} // namespace appearance
