// Twips and screen pixels: the one rounding rule that every place and size of the
// forms layer goes through on its way to the screen.
#pragma once

#include <QRect>
#include <QRectF>
#include <cmath>

namespace platform::forms {

// Nearest whole pixel, halves away from zero on the positive side (floor of x + 0.5).
inline int TwipsToPixels(double twips, double twipsPerPixel)
{
    return int(std::floor(twips / twipsPerPixel + 0.5));
}

inline double PixelsToTwips(double pixels, double twipsPerPixel) { return pixels * twipsPerPixel; }

// Left, top, width and height are each rounded on their own, as the places are.
inline QRect TwipsRectToPixels(const QRectF& twips, double twipsPerPixel)
{
    return QRect(TwipsToPixels(twips.left(), twipsPerPixel), TwipsToPixels(twips.top(), twipsPerPixel),
        TwipsToPixels(twips.width(), twipsPerPixel), TwipsToPixels(twips.height(), twipsPerPixel));
}

} // namespace platform::forms
