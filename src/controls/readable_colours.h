// Colours for text on faces that mix theme colours: what an inverting bar shows,
// and the black or white that reads best on a colour.
#pragma once

#include <QColor>

namespace controls {

// What a pen drawn with NOT (pen XOR back) over under shows.
QColor InvertedOver(const QColor& pen, const QColor& under);
// The contrast ratio of two colours (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever contrasts more with back: at least 4.58:1 on any colour.
QColor ReadableOn(const QColor& back);
// wanted where it reads on back at 4.5:1 or better, otherwise black or white.
QColor ReadableOn(const QColor& back, const QColor& wanted);

} // namespace controls
