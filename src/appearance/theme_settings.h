// The current theme's values: two font names and the colours every skinned
// control reads. Colours are kept as the theme files give them (0x00BBGGRR,
// red in the lowest byte); ThemeColor turns one into a QColor.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace appearance {

struct ThemeSettings {
    QString theme_text; // body font
    QString theme_font; // heading font
    int32_t theme_icon = 0;
    int32_t theme_invert = 0;
    int32_t theme_invertlight = 0;
    int32_t theme_high = 0;
    int32_t theme_highlight = 0;
    int32_t theme_light = 0;
    int32_t theme_shade = 0;
    int32_t theme_vague = 0;
    int32_t theme_color = 0;
    int32_t theme_shadow = 0;
    int32_t theme_dark = 0;
    int32_t theme_pitch = 0;
    int16_t theme_vague_r = 0;
    int16_t theme_vague_g = 0;
    int16_t theme_vague_b = 0;
};

// A theme value from its red, green and blue parts.
constexpr int32_t Bgr(int r, int g, int b)
{
    return int32_t(r | (g << 8) | (b << 16));
}

inline QColor ThemeColor(int32_t bgr)
{
    const auto v = uint32_t(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace appearance
