// Fitting texts to widths in twips: word wrapping, shortening with "...", and the
// height of one line. All three measure with the shared TextMeasurer.
#pragma once

#include "platform/text/text_measurer.h"

#include <QString>

namespace core {

struct WrappedText {
    QString text; // lines separated by CR
    int lineCount = 0;
};

WrappedText WrapText(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit, const QString& fontName,
    bool bold);

// ellipsisWidth is the theme's EllipsisWidth: "..." in the body font, not bold.
QString FitWithEllipsis(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit, const QString& fontName,
    bool bold, int ellipsisWidth);

// As FitWithEllipsis, but a single word that is too wide is shortened too: a
// list cell never reaches into the next column.
QString CutWithEllipsis(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit,
    const QString& fontName, bool bold, int ellipsisWidth);

int MeasureLineHeight(platform::text::TextMeasurer& measurer, const QString& fontName, bool bold);

} // namespace core
