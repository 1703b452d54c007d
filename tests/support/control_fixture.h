// A complete control world for widget tests, the control gallery and the
// benchmarks: a test theme with twelve distinct colours, drawn theme glyphs and
// the pixel sizes of a 96-dpi screen.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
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

constexpr int32_t Bgr(int r, int g, int b) { return int32_t(r | (g << 8) | (b << 16)); }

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
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor ink(40, 48, 72);
    switch (number) {
    case 1:
        for (int y = 0; y < image.height(); ++y)
            painter.fillRect(0, y, image.width(), 1, QColor(250 - y * 3, 252 - y * 2, 255 - y));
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

// Program icon n (from 1): a 16 x 16 square with a darker rim, each number in a
// colour of its own; the grey twin (the disabled look) has the same shape.
inline QColor IconColour(int number, bool grey)
{
    const QColor colour(QColor::fromHsv((number * 47) % 360, 190, 215).rgb());
    if (!grey)
        return colour;
    const int level = qGray(colour.rgb());
    return QColor(level, level, level);
}

inline QPixmap DrawnIcon(int number, bool grey)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(IconColour(number, grey).darker(160));
    QPainter painter(&image);
    painter.fillRect(1, 1, 14, 14, IconColour(number, grey));
    painter.end();
    return QPixmap::fromImage(image);
}

// The program's own window icon: a white square in an orange rim.
inline QColor ProgramIconColour() { return QColor(255, 255, 255); }

inline QPixmap DrawnProgramIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(232, 120, 24));
    QPainter painter(&image);
    painter.fillRect(3, 3, 10, 10, ProgramIconColour());
    painter.end();
    return QPixmap::fromImage(image);
}

// Highlighted theme picture 2: the side strip of the dialog panels.
inline QColor SideStripColour() { return QColor(64, 88, 136); }

inline QPixmap DrawnSideStrip()
{
    QImage image(21, 32, QImage::Format_ARGB32);
    image.fill(SideStripColour());
    return QPixmap::fromImage(image);
}

constexpr int DrawnIconCount = 12;

struct ControlWorld {
    appearance::ThemeSettings theme = SampleTheme();
    appearance::PictureLoader pictures;
    core::PixelTwips pixels = core::ComputePixelTwips(15.0);
    platform::text::TextMeasurer measurer { 15.0 };
    appearance::ThemeMeasures measures;
    bool startingUp = false;
    bool scrollBarBusy = false;

    ControlWorld()
    {
        pictures.Add(appearance::NormalThemePictures, DrawnGlyph(1));
        for (int n = 1; n <= 9; ++n)
            pictures.Add(appearance::ThemeGlyphs, DrawnGlyph(n));
        pictures.Add(appearance::HighlightedThemePictures, DrawnGlyph(1));
        pictures.Add(appearance::HighlightedThemePictures, DrawnSideStrip());
        for (int n = 1; n <= DrawnIconCount; ++n) {
            pictures.Add(appearance::ColourIcons, DrawnIcon(n, false));
            pictures.Add(appearance::GreyIcons, DrawnIcon(n, true));
        }
        appearance::MeasureTheme(theme, pixels, measurer, measures);
    }

    controls::ControlContext Context()
    {
        return controls::ControlContext { theme, pictures, pixels, measurer, measures, startingUp, scrollBarBusy };
    }
};

// The colour of one pixel of a widget as drawn.
inline QColor PixelAt(QWidget& widget, int x, int y) { return widget.grab().toImage().pixelColor(x, y); }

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
