// A complete control world for widget tests, the control gallery and the
// benchmarks: a test theme with twelve distinct colours, drawn theme glyphs and
// the pixel sizes of a 96-dpi screen.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
#include "appearance/themed_controls.h"
#include "controls/control_context.h"
#include "core/pixel_twips.h"
#include "core/string_tables.h"
#include "platform/text/text_measurer.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace testing_support {

using appearance::Bgr;

inline appearance::ThemeSettings SampleTheme()
{
    appearance::ThemeSettings theme;
    theme.theme_text = QStringLiteral("DejaVu Sans");
    theme.theme_font = QStringLiteral("Liberation Sans");
    theme.theme_icon = Bgr(16, 144, 48);
    theme.theme_invert = Bgr(240, 160, 48);
    theme.theme_invertlight = Bgr(248, 200, 128);
    theme.theme_high = Bgr(224, 112, 16);
    theme.theme_highlight = Bgr(72, 120, 184);
    theme.theme_light = Bgr(244, 247, 251);
    theme.theme_shade = Bgr(200, 212, 228);
    theme.theme_vague = Bgr(232, 238, 246);
    theme.theme_color = Bgr(48, 96, 160);
    theme.theme_shadow = Bgr(112, 120, 136);
    theme.theme_dark = Bgr(80, 96, 128);
    theme.theme_pitch = Bgr(32, 32, 48);
    theme.theme_vague_r = 232;
    theme.theme_vague_g = 238;
    theme.theme_vague_b = 246;
    return theme;
}

// A second theme for tests that change the theme under a control.
inline appearance::ThemeSettings OtherTheme()
{
    appearance::ThemeSettings theme = SampleTheme();
    theme.theme_pitch = Bgr(96, 0, 0);
    theme.theme_light = Bgr(255, 255, 224);
    theme.theme_shade = Bgr(224, 224, 160);
    theme.theme_invert = Bgr(0, 160, 0);
    theme.theme_invertlight = Bgr(0, 208, 0);
    return theme;
}

inline QPixmap DrawnGlyph(int number)
{
    QImage image(number == 9 ? 12 : 9, number == 6 ? 11 : number == 9 ? 12 : 8, QImage::Format_ARGB32);
    if (number == 1) // header strip
        image = QImage(41, 16, QImage::Format_ARGB32);
    if (number == 8) // explorer frame heading
        image = QImage(40, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor ink(40, 48, 72);
    switch (number) {
    case 1:
        for (int y = 0; y < image.height(); ++y)
            painter.fillRect(0, y, image.width(), 1, QColor(250 - y * 3, 252 - y * 2, 255 - y));
        break;
    case 3: // submenu arrow, pointing right
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygon({ QPoint(2, 0), QPoint(7, 4), QPoint(2, 8) }));
        break;
    case 4:
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygon({ QPoint(0, 2), QPoint(9, 2), QPoint(4, 7) }));
        break;
    case 5:
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygon({ QPoint(0, 6), QPoint(9, 6), QPoint(4, 1) }));
        break;
    case 6:
        for (int y = 1; y < 11; y += 3)
            painter.fillRect(1, y, 7, 1, ink);
        break;
    case 8:
        for (int y = 0; y < image.height(); ++y)
            painter.fillRect(0, y, image.width(), 1, QColor(230 - y * 2, 236 - y * 2, 250 - y));
        break;
    case 9:
        painter.setBrush(QColor(255, 255, 255));
        painter.setPen(ink);
        painter.drawEllipse(0, 0, 11, 11);
        painter.fillRect(5, 3, 2, 6, ink);
        break;
    default:
        painter.fillRect(image.rect(), ink);
        break;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// Icon number of the colour (grey = false) icon lists: a square in a colour of its
// own in a darker rim, so each icon can be told apart in pixels; 67 and 68 are the
// check marks.
inline QColor IconColour(int number, bool colour)
{
    if (!colour)
        return QColor(96 + number, 96 + number, 96 + number);
    return QColor((number * 53) % 200 + 40, (number * 97) % 200 + 40, (number * 29) % 200 + 40);
}

inline QPixmap DrawnIcon(int number, bool colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(IconColour(number, colour).darker(160));
    QPainter painter(&image);
    painter.fillRect(1, 1, 14, 14, IconColour(number, colour));
    if (number == 67) { // ticked
        painter.setPen(QPen(QColor(255, 255, 255), 2));
        painter.drawLine(3, 8, 6, 11);
        painter.drawLine(6, 11, 12, 4);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// Pictures of the normal (list 0) and highlighted (list 1) theme lists beyond the
// header strip: a plain tile for the caption buttons, and for 8 and 9 the explorer
// frame's open and closed arrows, each in a disc of its list's colour.
inline QPixmap DrawnThemePicture(int number, bool highlighted)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor disc = highlighted ? QColor(224, 112, 16) : QColor(48, 96, 160);
    if (number == 8 || number == 9) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(0, 0, 16, 16);
        painter.setBrush(QColor(255, 255, 255));
        const QPolygon up({ QPoint(4, 10), QPoint(12, 10), QPoint(8, 5) });
        const QPolygon down({ QPoint(4, 6), QPoint(12, 6), QPoint(8, 11) });
        painter.drawPolygon(number == 8 ? up : down);
    } else {
        painter.fillRect(image.rect(), disc);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// The program's own window icon: a white square in an orange rim.
inline QColor ProgramIconColour()
{
    return QColor(255, 255, 255);
}

inline QPixmap DrawnProgramIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(232, 120, 24));
    QPainter painter(&image);
    painter.fillRect(3, 3, 10, 10, ProgramIconColour());
    painter.end();
    return QPixmap::fromImage(image);
}

// The menu texture of a theme folder: diagonal stripes in two blues.
inline QPixmap DrawnMenuTexture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, ((x + y) / 4) % 2 ? QColor(56, 88, 152) : QColor(72, 112, 184));
    return QPixmap::fromImage(image);
}

// Writes the pictures a theme folder holds for the controls ("texture0.dat").
inline bool WriteThemeFolder(const QString& folder)
{
    return DrawnMenuTexture().save(folder + QStringLiteral("/texture0.dat"), "PNG");
}

// The explorer panel's texture: soft diagonal stripes.
inline QPixmap DrawnTexture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, ((x + y) / 8) % 2 ? QColor(214, 224, 238) : QColor(206, 218, 234));
    return QPixmap::fromImage(image);
}

// Writes the texture into a theme folder (a path ending in "/") as the theme files name it.
inline bool WriteThemeTexture(const QString& themeFolder)
{
    return DrawnTexture().save(themeFolder + QStringLiteral("texture1.dat"), "PNG");
}

// Highlighted theme picture 2: the side strip of the dialog panels.
inline QColor SideStripColour()
{
    return QColor(64, 88, 136);
}

inline QPixmap DrawnSideStrip()
{
    QImage image(21, 32, QImage::Format_ARGB32);
    image.fill(SideStripColour());
    return QPixmap::fromImage(image);
}

constexpr int DrawnIconCount = 68;

struct ControlWorld {
    appearance::ThemeSettings theme = SampleTheme();
    appearance::PictureLoader pictures;
    core::PixelTwips pixels = core::ComputePixelTwips(15.0);
    platform::text::TextMeasurer measurer { 15.0 };
    appearance::ThemeMeasures measures;
    bool startingUp = false;
    bool scrollBarBusy = false;
    appearance::ThemedControlRegistry themedControls;

    ControlWorld()
    {
        pictures.Add(appearance::NormalThemePictures, DrawnGlyph(1));
        for (int n = 1; n <= 9; ++n)
            pictures.Add(appearance::ThemeGlyphs, DrawnGlyph(n));
        for (int n = 1; n <= DrawnIconCount; ++n) {
            pictures.Add(appearance::ColourIcons, DrawnIcon(n, true));
            pictures.Add(appearance::GreyIcons, DrawnIcon(n, false));
        }
        for (int n = 2; n <= 9; ++n)
            pictures.Add(appearance::NormalThemePictures, DrawnThemePicture(n, false));
        for (int n = 1; n <= 9; ++n)
            pictures.Add(
                appearance::HighlightedThemePictures, n == 2 ? DrawnSideStrip() : DrawnThemePicture(n, true));
        appearance::MeasureTheme(theme, pixels, measurer, measures);
    }

    controls::ControlContext Context()
    {
        return controls::ControlContext { theme, pictures, pixels, measurer, measures, startingUp,
            scrollBarBusy, &themedControls };
    }
};

// The colour a theme value stands for.
inline QColor ThemeColour(int32_t bgr)
{
    return appearance::ThemeColor(bgr);
}

// The colour of one pixel of a widget as drawn.
inline QColor PixelAt(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

// A ColumnSpec for ComplexList: row 0 the captions, row 1 the width weights.
inline core::TextTable ColumnSpec(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    core::TextTable spec(int(columns.size()), 2);
    int i = 0;
    for (const auto& [caption, weight] : columns) {
        spec.Cell(i, 0) = QString::fromUtf8(caption);
        spec.Cell(i, 1) = QString::fromUtf8(weight);
        ++i;
    }
    return spec;
}

} // namespace testing_support
