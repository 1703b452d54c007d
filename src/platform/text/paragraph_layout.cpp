// Wrapping a paragraph: the lines that can show at once with one text layout, the
// rest of a long paragraph by the advances of its words.
#include "platform/text/paragraph_layout.h"

#include "platform/text/text_measurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace platform::text {

namespace {
thread_local qint64 laidOut = 0;

// Characters whose words' advances, added one after another with the blanks', are
// the width a text layout gives them: the Latin letters, digits and signs,
// without tabs, soft hyphens or control characters, the blank the only breakable
// space.
constexpr char16_t SimpleEnd = 0x250;
bool Simple(char16_t c) { return c >= 0x20 && c < SimpleEnd && !(c >= 0x7F && c < 0xA0) && c != 0xAD; }

bool AllSimple(QStringView text)
{
    for (const QChar c : text)
        if (!Simple(c.unicode()))
            return false;
    return true;
}

// The advances of the words of a text and of its blanks, and the overhang past
// its advance (a negative right bearing) of a word's last character, each asked
// of the font once: a text of thousands of words that repeat costs a lookup for
// most of them, not a layout. A word is measured whole, so that what its letters
// join into (a ligature) is measured as drawn.
class Advances {
public:
    explicit Advances(const QFont& font)
        : metrics(font)
    {
        overhang.fill(-1);
    }

    double OfWord(const QString& text, qsizetype start, qsizetype length)
    {
        const QString word = text.mid(start, length);
        if (const auto known = words.constFind(word); known != words.constEnd())
            return *known;
        CountLaidOut(length);
        return *words.insert(word, metrics.horizontalAdvance(word));
    }
    double OfBlank()
    {
        if (blank < 0) {
            CountLaidOut(1);
            blank = metrics.horizontalAdvance(QChar(' '));
        }
        return blank;
    }
    double OverhangOf(char16_t c)
    {
        if (overhang[c] < 0)
            overhang[c] = std::max(0.0, -metrics.rightBearing(QChar(c)));
        return overhang[c];
    }

private:
    QFontMetricsF metrics;
    QHash<QString, double> words;
    double blank = -1;
    std::array<double, SimpleEnd> overhang {};
};

// The lines of text from start on, broken as a word-wrapping text layout breaks
// them: a word goes to the next line when the line's text, the blanks before the
// word and the word with its overhang are wider than the limit; a line's first
// word stays on it however wide; blanks hang past the limit and count in no width.
void WrapSimple(const QString& text, qsizetype start, double limit, const QFont& font, double tpp, Paragraph& paragraph)
{
    Advances advances(font);
    // Where a line may break besides before a word after blanks: after a hyphen,
    // and wherever else the line-breaking rules allow.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    breaks.setPosition(start);
    qsizetype nextBreak = breaks.toNextBoundary();
    const qsizetype end = text.size();
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype lineStart = start;
    double lineWidth = 0; // without the blanks it ends in
    double blanks = 0; // the blanks after the line's last word
    bool hasWord = false;
    double lastOverhang = 0;
    const auto endLine = [&](qsizetype next) {
        QString piece = text.mid(lineStart, next - lineStart);
        while (!piece.isEmpty() && piece.back() == QChar(' '))
            piece.chop(1);
        paragraph.lines.append(piece);
        // With the last letter's overhang, which a layout counts in some lines and
        // not in others: the line's width is never less than the layout's, so
        // nothing of it is cut off, and a pixel more at most.
        paragraph.widths.append(piece.isEmpty() ? 0 : int(std::lround(std::ceil(lineWidth + lastOverhang) * tpp)));
        lineStart = next;
        lineWidth = 0;
        blanks = 0;
        hasWord = false;
    };
    qsizetype pos = start;
    while (pos < end) {
        if (chars[pos] == u' ') {
            while (pos < end && chars[pos] == u' ') {
                blanks += advances.OfBlank();
                ++pos;
            }
            if (blanks > limit)
                endLine(pos);
            continue;
        }
        const qsizetype wordStart = pos;
        do {
            ++pos;
            while (nextBreak >= 0 && nextBreak < pos)
                nextBreak = breaks.toNextBoundary();
        } while (pos < end && chars[pos] != u' ' && pos != nextBreak);
        const double word = advances.OfWord(text, wordStart, pos - wordStart);
        const double overhang = advances.OverhangOf(chars[pos - 1]);
        if (hasWord && lineWidth + blanks + word + overhang > limit) {
            endLine(wordStart);
            lineWidth = word;
        } else {
            lineWidth += blanks + word;
        }
        lastOverhang = overhang;
        blanks = 0;
        hasWord = true;
    }
    if (pos > lineStart || paragraph.lines.isEmpty())
        endLine(pos);
}
}

qint64 LaidOutCharacters() { return laidOut; }

void CountLaidOut(qint64 characters) { laidOut += characters; }

Paragraph WrapParagraph(const TextMeasurer& measurer, const QString& text, int widthLimit, const QFont& font, int laidOutLines)
{
    const double tpp = measurer.TwipsPerPixel();
    const double limit = std::round(widthLimit / tpp * 64) / 64;
    Paragraph paragraph;
    // The lines that can show at once are laid out, from as much of the text as
    // they can hold. The last line of that part may have been cut short, so the
    // lines from it on are broken from the advances of their words, each measured
    // once, where those add up as in a layout (Latin text); other text is laid
    // out whole.
    const bool simple = laidOutLines >= 0 && AllSimple(text);
    // First guess: twice as many characters a line as an average one holds.
    const qsizetype perLine = 8 + 2 * qsizetype(limit / std::max(1.0, QFontMetricsF(font).averageCharWidth()));
    const qsizetype length = simple ? std::min<qsizetype>(text.size(), perLine * (laidOutLines + 2)) : text.size();
    const QString part = text.left(length);
    CountLaidOut(part.size());
    QTextLayout layout(part, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(limit);
    layout.endLayout();
    const bool whole = length == text.size();
    // Of a part, the last line may have been cut short; the lines before it stand.
    const int kept = whole ? layout.lineCount() : std::clamp(layout.lineCount() - 1, 0, laidOutLines);
    for (int n = 0; n < kept; ++n) {
        const QTextLine line = layout.lineAt(n);
        QString piece = part.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        paragraph.lines.append(piece);
        // Whole pixels first, as a label's width is measured.
        paragraph.widths.append(piece.isEmpty() ? 0 : int(std::lround(qRound(line.naturalTextWidth()) * tpp)));
    }
    if (!whole)
        WrapSimple(text, kept < layout.lineCount() ? layout.lineAt(kept).textStart() : 0, limit, font, tpp, paragraph);
    if (paragraph.lines.isEmpty()) {
        paragraph.lines.append(QString());
        paragraph.widths.append(0);
    }
    return paragraph;
}

} // namespace platform::text
