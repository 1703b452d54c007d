// Word wrapping, ellipsis fitting and line height, measured with the shared label.
#include "core/text_fitting.h"

namespace core {

namespace {

    const QChar Cr = QChar(13);
    const QChar Blank = QChar(' ');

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
    if (widthLimit > measurer.CaptionWidth(text))
        return text;
    QString caption = text;
    while (!caption.isEmpty()) {
        if (widthLimit >= ellipsisWidth + measurer.CaptionWidth(caption))
            return caption + QStringLiteral("...");
        caption.chop(1);
    }
    return QString();
}

int MeasureLineHeight(platform::text::TextMeasurer& measurer, const QString& fontName, bool bold)
{
    measurer.SetFont(fontName, bold);
    return measurer.CaptionLineHeight();
}

} // namespace core
