// Wrapping a paragraph with one text layout.
#include "platform/text/paragraph_layout.h"

#include "platform/text/text_measurer.h"

#include <QTextLayout>
#include <cmath>

namespace platform::text {

namespace {
thread_local qint64 laidOut = 0;
}

qint64 LaidOutCharacters() { return laidOut; }

void CountLaidOut(qint64 characters) { laidOut += characters; }

Paragraph WrapParagraph(const TextMeasurer& measurer, const QString& text, int widthLimit, const QFont& font)
{
    CountLaidOut(text.size());
    const double tpp = measurer.TwipsPerPixel();
    Paragraph paragraph;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthLimit / tpp);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        paragraph.lines.append(piece);
        // Whole pixels first, as a label's width is measured.
        paragraph.widths.append(piece.isEmpty() ? 0 : int(std::lround(qRound(line.naturalTextWidth()) * tpp)));
    }
    layout.endLayout();
    if (paragraph.lines.isEmpty()) {
        paragraph.lines.append(QString());
        paragraph.widths.append(0);
    }
    return paragraph;
}

} // namespace platform::text
