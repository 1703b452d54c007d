// Word wrapping, ellipsis fitting and line height, measured with the shared label.
#include "core/text_fitting.h"

#include <algorithm>

namespace core {

namespace {

    const QChar Cr = QChar(13);
    const QChar Blank = QChar(' ');

    // Most captions and cells are shorter: one measuring of the whole text tells
    // that they fit.
    constexpr qsizetype FirstProbeLength = 64;

    // Replaces every pair in one left-to-right pass, as a plain text replace does.
    QString ReplaceOnce(const QString& text, const QString& pair, const QString& with)
    {
        QString out = text;
        return out.replace(pair, with);
    }

    QString TrimBlanks(const QString& text)
    {
        qsizetype first = 0;
        qsizetype last = text.size();
        while (first < last && text.at(first) == Blank)
            ++first;
        while (last > first && text.at(last - 1) == Blank)
            --last;
        return text.mid(first, last - first);
    }

} // namespace

WrappedText WrapText(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit, const QString& fontName,
    bool bold)
{
    WrappedText result;
    if (text.isEmpty())
        return result;
    measurer.SetFont(fontName, bold);

    QString stream = text;
    stream.replace(Cr, Blank);
    stream += Blank;
    stream = ReplaceOnce(stream, QStringLiteral("  "), QStringLiteral(" "));

    QString out;
    QString rest;
    QString head;
    int lines = 1;
    for (;;) {
        const qsizetype blankAt = stream.indexOf(Blank);
        const QString word = blankAt < 0 ? stream : stream.left(blankAt + 1);
        const int wordWidth = measurer.CaptionWidth(word);
        if (wordWidth > widthLimit) {
            out += rest + Cr + word;
            rest.clear();
            head = word;
            ++lines;
        } else {
            const int lineWidth = measurer.CaptionWidth(head + rest);
            if (widthLimit >= lineWidth + wordWidth) {
                rest += word;
            } else {
                out += TrimBlanks(rest) + Cr + word;
                rest.clear();
                head = word;
                ++lines;
            }
        }
        if (stream.isEmpty())
            break;
        stream.remove(0, word.size());
    }
    if (!rest.isEmpty())
        out += TrimBlanks(rest);
    if (!out.isEmpty()) {
        out = ReplaceOnce(out, QString(Blank) + Cr, QString(Cr));
        while (!out.isEmpty() && out.front() == Cr) {
            out.remove(0, 1);
            --lines;
        }
        while (!out.isEmpty() && out.back() == Cr) {
            out.chop(1);
            --lines;
        }
    }
    result.text = TrimBlanks(out);
    result.lineCount = lines;
    return result;
}

QString FitWithEllipsis(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit, const QString& fontName,
    bool bold, int ellipsisWidth)
{
    if (widthLimit == 0)
        return QString();
    if (!text.contains(Blank))
        return text;
    return CutWithEllipsis(measurer, text, widthLimit, fontName, bold, ellipsisWidth);
}

QString CutWithEllipsis(platform::text::TextMeasurer& measurer, const QString& text, int widthLimit,
    const QString& fontName, bool bold, int ellipsisWidth)
{
    if (widthLimit == 0)
        return QString();
    measurer.SetFont(fontName, bold);
    // A longer prefix never measures narrower, so the longest prefix that fits with
    // the dots is found by halving. The text may be far longer than a cell can show
    // (a name from the network, a caption from a file): prefixes are measured at
    // most about twice as long as what fits, never the whole of such a text.
    const qsizetype length = text.size();
    const auto widthOf = [&](qsizetype n) { return measurer.CaptionWidth(n == length ? text : text.left(n)); };
    const auto fitsWithDots = [&](int width) { return widthLimit >= ellipsisWidth + width; };

    qsizetype fitting = 0; // longest prefix known to fit with the dots (0: none)
    qsizetype failing = length + 1; // shortest prefix known not to
    for (qsizetype probe = std::min(length, FirstProbeLength);; probe = std::min(length, probe * 2)) {
        const int width = widthOf(probe);
        if (fitsWithDots(width))
            fitting = probe;
        else
            failing = std::min(failing, probe);
        // Too wide for the whole text and for any longer prefix with the dots.
        if (width >= widthLimit && !fitsWithDots(width))
            break;
        if (probe == length) {
            if (widthLimit > width)
                return text;
            break;
        }
    }
    while (failing - fitting > 1) {
        const qsizetype middle = fitting + (failing - fitting) / 2;
        if (fitsWithDots(widthOf(middle)))
            fitting = middle;
        else
            failing = middle;
    }
    return fitting > 0 ? text.left(fitting) + QStringLiteral("...") : QString();
}

int MeasureLineHeight(platform::text::TextMeasurer& measurer, const QString& fontName, bool bold)
{
    measurer.SetFont(fontName, bold);
    return measurer.CaptionLineHeight();
}

} // namespace core
