// Inverted faces and the text colour that reads on them.
#include "controls/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {
// sRGB relative luminance: each channel is linearised, then weighted with green heaviest.
double Luminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
}

// Works per channel, bit by bit: a pen of 255,0,0 over white gives NOT(0,255,255), which is
// 255,0,0.
QColor InvertedOver(const QColor& pen, const QColor& under)
{
    return QColor(0xFF & ~(pen.red() ^ under.red()), 0xFF & ~(pen.green() ^ under.green()),
        0xFF & ~(pen.blue() ^ under.blue()));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& back, const QColor& wanted)
{
    // A wanted colour below 4.5:1 falls back to black or white.
    return ContrastRatio(wanted, back) >= 4.5 ? wanted : ReadableOn(back);
}

QColor ReadableOn(const QColor& back)
{
    const double l = Luminance(back);
    // Compares the contrast with white against the contrast with black; a tie goes to white.
    return 1.05 / (l + 0.05) >= (l + 0.05) / 0.05 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

} // namespace controls
