// Wrapping a paragraph: the lines that can show at once with one text layout, the
// rest of a long paragraph by the advances of its words.
#include "platform/text/paragraph_layout.h"

#include "platform/text/text_measurer.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::text {

namespace {
thread_local qint64 laidOut = 0;

// Characters whose words' advances, added one after another with the blanks', are
// the width a text layout gives them: the Latin letters, digits and signs,
// without tabs, soft hyphens or control characters, the blank the only breakable
// space.
constexpr char16_t SimpleEnd = 0x250;
bool Simple(char16_t c)
{
    return (char16_t(c - 0x20) < SimpleEnd - 0x20) & (char16_t(c - 0x7F) >= 0xA0 - 0x7F) & (c != 0xAD);
}

bool AllSimple(QStringView text)
{
    // Without a branch a character, so that many are taken a step.
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    bool simple = true;
    for (qsizetype i = 0; i < text.size(); ++i)
        simple &= Simple(chars[i]);
    return simple;
}

// Characters between which a line never breaks: a word of letters and digits
// alone breaks nowhere inside, and needs no analysis of where it may.
bool Unbreakable(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || (c >= 0xC0 && c < SimpleEnd && c != 0xD7 && c != 0xF7);
}

// A stretch of a word up to a place where a line may break, or the whole word.
struct Piece {
    qsizetype length = 0;
    double advance = 0;
    double overhang = 0; // past its advance, of its last character (a negative right bearing)
};

// The pieces of the words of a text, each word analysed and measured the first
// time it comes: a text of thousands of words that repeat costs a lookup for most
// of them, not a layout. A word is measured whole, so that what its letters join
// into (a ligature) is measured as drawn, and so is a piece of it that is a word
// or piece of its own elsewhere.
class Words {
public:
    Words(const QString& text, const QFont& font)
        : chars(reinterpret_cast<const char16_t*>(text.utf16()))
        , size(text.size())
        , metrics(font)
    {
        overhang.fill(-1);
    }

    // The pieces of the word from start to end, valid until the next call.
    const Piece* Of(qsizetype start, qsizetype end, qsizetype& count)
    {
        const std::u16string_view word(chars + start, size_t(end - start));
        auto known = words.find(word);
        if (known == words.end())
            known = words.emplace(word, Analyse(start, end)).first;
        count = known->second.count;
        return pieces.data() + known->second.first;
    }
    double OfBlank()
    {
        if (blank < 0) {
            CountLaidOut(1);
            blank = metrics.horizontalAdvance(QChar(' '));
        }
        return blank;
    }

private:
    struct Span {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    Span Analyse(qsizetype start, qsizetype end)
    {
        const qsizetype first = qsizetype(pieces.size());
        const auto add = [&](qsizetype from, qsizetype to) {
            const std::u16string_view piece(chars + from, size_t(to - from));
            pieces.push_back({ to - from, AdvanceOf(piece), OverhangOf(piece.back()) });
        };
        qsizetype from = start;
        if (!std::all_of(chars + start, chars + end, Unbreakable)) {
            for (qsizetype at = start + 1; at < end; ++at) {
                if (BreaksBefore(start, at)) {
                    add(from, at);
                    from = at;
                }
            }
        }
        add(from, end);
        return { first, qsizetype(pieces.size()) - first };
    }
    // Whether the rules let a line break before `at` in the word that starts at
    // wordStart. They are read over a stretch of text from the character before the
    // word to a blank some words on, so that a text of many words that need them
    // is read in stretches rather than word by word, and each word as it stands
    // in its text.
    bool BreaksBefore(qsizetype wordStart, qsizetype at)
    {
        if (at <= stretchStart || at >= stretchStart + qsizetype(stretch.size())) {
            stretchStart = std::max<qsizetype>(0, wordStart - 1);
            qsizetype stretchEnd = std::min(size, std::max(at, wordStart + StretchLength));
            while (stretchEnd < size && chars[stretchEnd] != u' ')
                ++stretchEnd;
            CountLaidOut(stretchEnd - stretchStart);
            QTextBoundaryFinder finder(
                QTextBoundaryFinder::Line, reinterpret_cast<const QChar*>(chars + stretchStart), stretchEnd - stretchStart);
            stretch.assign(size_t(stretchEnd - stretchStart), false);
            for (qsizetype next = finder.toNextBoundary(); next > 0 && next < qsizetype(stretch.size());
                 next = finder.toNextBoundary())
                stretch[size_t(next)] = true;
        }
        return stretch[size_t(at - stretchStart)];
    }
    // A piece of one word can be the whole of another, or a piece of it.
    double AdvanceOf(std::u16string_view piece)
    {
        auto known = advances.find(piece);
        if (known == advances.end()) {
            CountLaidOut(qsizetype(piece.size()));
            const QString text = QString::fromUtf16(piece.data(), qsizetype(piece.size()));
            known = advances.emplace(piece, metrics.horizontalAdvance(text)).first;
        }
        return known->second;
    }
    double OverhangOf(char16_t c)
    {
        if (overhang[c] < 0)
            overhang[c] = std::max(0.0, -metrics.rightBearing(QChar(c)));
        return overhang[c];
    }

    static constexpr qsizetype StretchLength = 512;

    const char16_t* chars;
    qsizetype size;
    QFontMetricsF metrics;
    // Views into the text wrapped.
    std::unordered_map<std::u16string_view, Span> words;
    std::unordered_map<std::u16string_view, double> advances;
    std::vector<Piece> pieces;
    double blank = -1;
    std::array<double, SimpleEnd> overhang {};
    // Where a line may break, from stretchStart on.
    qsizetype stretchStart = 0;
    std::vector<bool> stretch;
};

// The lines of text from start on, broken as a word-wrapping text layout breaks
// them: a piece of a word goes to the next line when the line's text, the blanks
// before it and the piece with its overhang are wider than the limit; a line's
// first piece stays on it however wide; blanks hang past the limit and count in
// no width.
void WrapSimple(const QString& text, qsizetype start, double limit, const QFont& font, double tpp, Paragraph& paragraph)
{
    Words words(text, font);
    const qsizetype end = text.size();
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype lineStart = start;
    double lineWidth = 0; // without the blanks it ends in
    double blanks = 0; // the blanks after the line's last piece
    bool hasWord = false;
    double lastOverhang = 0;
    paragraph.text.reserve(paragraph.text.size() + text.size() - start);
    const auto endLine = [&](qsizetype next) {
        qsizetype lineEnd = next;
        while (lineEnd > lineStart && chars[lineEnd - 1] == u' ')
            --lineEnd;
        // With the last letter's overhang, which a layout counts in some lines and
        // not in others: the line's width is never less than the layout's, so
        // nothing of it is cut off, and a pixel more at most.
        paragraph.AddLine(QStringView(chars + lineStart, lineEnd - lineStart),
            lineEnd == lineStart ? 0 : int(std::lround(std::ceil(lineWidth + lastOverhang) * tpp)));
        lineStart = next;
        lineWidth = 0;
        blanks = 0;
        hasWord = false;
    };
    qsizetype pos = start;
    while (pos < end) {
        if (chars[pos] == u' ') {
            while (pos < end && chars[pos] == u' ') {
                blanks += words.OfBlank();
                ++pos;
            }
            if (blanks > limit)
                endLine(pos);
            continue;
        }
        qsizetype wordEnd = pos;
        while (wordEnd < end && chars[wordEnd] != u' ')
            ++wordEnd;
        qsizetype count = 0;
        const Piece* piece = words.Of(pos, wordEnd, count);
        for (; count > 0; --count, ++piece) {
            if (hasWord && lineWidth + blanks + piece->advance + piece->overhang > limit) {
                endLine(pos);
                lineWidth = piece->advance;
            } else {
                lineWidth += blanks + piece->advance;
            }
            lastOverhang = piece->overhang;
            blanks = 0;
            hasWord = true;
            pos += piece->length;
        }
    }
    if (pos > lineStart || paragraph.Lines() == 0)
        endLine(pos);
}
}

void Paragraph::AddLine(QStringView line, int width)
{
    if (!widths.isEmpty())
        text += QChar(13);
    text += line;
    widths.append(width);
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
        QStringView piece = QStringView(part).mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        // Whole pixels first, as a label's width is measured.
        paragraph.AddLine(piece, piece.isEmpty() ? 0 : int(std::lround(qRound(line.naturalTextWidth()) * tpp)));
    }
    if (!whole)
        WrapSimple(text, kept < layout.lineCount() ? layout.lineAt(kept).textStart() : 0, limit, font, tpp, paragraph);
    if (paragraph.Lines() == 0)
        paragraph.AddLine({}, 0);
    return paragraph;
}

} // namespace platform::text
