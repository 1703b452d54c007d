// Pixel checks for controls that let their container show through: a plain host
// widget in a colour no theme uses, and a check of the colour of smoothed text.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace testing_support {

// The pixels of image that match.
inline int CountPixels(const QImage& image, const std::function<bool(QColor)>& match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

inline QColor HostColour()
{
    return QColor(250, 0, 250);
}

class ColouredHost : public QWidget {
public:
    ColouredHost()
    {
        setAutoFillBackground(true);
        QPalette shades = palette();
        shades.setColor(QPalette::Window, HostColour());
        setPalette(shades);
        resize(800, 200);
    }
};

// Whether the text drawn in a box over a plain background is in the colour ink.
// Smoothed text mixes ink and background: the most covered pixel must lie on the
// way from the background to the ink, equally far along in every channel.
inline bool TextInk(const QImage& image, const QRect& box, const QColor& background, const QColor& ink)
{
    const QRect inside = box.intersected(image.rect());
    QColor most = background;
    int farthest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red())
                + std::abs(c.green() - background.green()) + std::abs(c.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                most = c;
            }
        }
    }
    double low = 2;
    double high = -1;
    const int pixel[3] = { most.red(), most.green(), most.blue() };
    const int back[3] = { background.red(), background.green(), background.blue() };
    const int want[3] = { ink.red(), ink.green(), ink.blue() };
    for (int i = 0; i < 3; ++i) {
        const int span = want[i] - back[i];
        if (std::abs(span) < 24) {
            if (std::abs(pixel[i] - back[i]) > 24)
                return false;
            continue;
        }
        const double along = double(pixel[i] - back[i]) / span;
        low = std::min(low, along);
        high = std::max(high, along);
    }
    return high >= 0 && low >= 0.35 && high <= 1.05 && high - low <= 0.12;
}

// The contrast of two colours as the accessibility guidelines reckon it: from 1
// (the same) to 21 (black on white); text wants 4.5 at least.
inline double RelativeLuminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double Contrast(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of text drawn in a box: the box's face is its most common colour,
// the text the pixel that stands out most from it (the fully covered ink of a glyph).
inline double TextContrastIn(const QImage& image, const QRect& box)
{
    const QRect inside = box.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor::fromRgb(face), QColor::fromRgb(it.key())));
    return best;
}

} // namespace testing_support
