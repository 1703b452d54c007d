// The five picture lists of the main window: normal and highlighted theme
// pictures, theme glyphs, colour icons and grey icons. Pictures are numbered from
// 1 within a list, in the order they were added.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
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
    // Appends; false when the list is unknown, full or derived.
    bool Add(int list, const QPixmap& picture);
    // Makes a list mirror another: its picture n is made from the other's picture n
    // the first time it is asked for, so pictures never shown are never made.
    void Derive(int list, int source, std::function<QImage(const QImage&)> make);
    // The pointer made of a picture with its hot spot at the top-left corner, made
    // once and shared by every control that points with it; the fallback shape when
    // there is no such picture.
    QCursor Cursor(int list, int number, Qt::CursorShape fallback) const;

private:
    struct Derivation {
        int source = -1;
        std::function<QImage(const QImage&)> make;
    };
    // A derived list holds the pictures made so far; the rest are null.
    mutable std::array<std::vector<QPixmap>, ListCount> lists;
    std::array<Derivation, ListCount> derivations;
    struct MadeCursor {
        qint64 pictureKey = 0;
        QCursor cursor;
    };
    mutable std::vector<MadeCursor> cursors;
};

// No picture on screen needs more than this many pixels a side; a larger one is
// refused before it is decoded.
inline constexpr int MaxPictureSide = 4096;
// The pixels all pictures of one theme may hold together once decoded (about
// 128 MiB at four bytes a pixel): a theme of many large pictures is cut off there.
inline constexpr qint64 MaxThemePicturePixels = qint64(32) * 1024 * 1024;

// What is left of one theme's picture budget; each picture read takes its pixels.
struct PictureBudget {
    qint64 pixelsLeft = MaxThemePicturePixels;
};

// Why a picture file gave no picture.
enum class PictureRefusal {
    None, // it was read
    Unreadable, // not a picture, or a damaged one
    TooLarge, // larger than MaxPictureSide either way
    OverBudget, // more than is left of the theme's budget
};

// Reads a picture file whatever its name ends in (the theme files end in ".dat").
// colourDepth picks the image of a file that holds several (3 = 256 colours,
// 2 = 16 colours); single-image files ignore it. Null when unreadable, when larger
// than MaxPictureSide either way, or when it would pass what is left of budget;
// refusal, when given, says which.
QPixmap LoadPictureFile(const QString& path, int colourDepth = 3, PictureBudget* budget = nullptr,
    PictureRefusal* refusal = nullptr);
// The same as an image, for code without a screen.
QImage LoadPictureImage(const QString& path, int colourDepth = 3, PictureBudget* budget = nullptr,
    PictureRefusal* refusal = nullptr);

} // namespace appearance
