// Pixel checks for controls that let their container show through: a plain host
// widget in a colour no theme uses, and a check of the colour of smoothed text.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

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

} // namespace testing_support
