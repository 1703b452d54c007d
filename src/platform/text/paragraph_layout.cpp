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
#include <cstdint>
#include <memory>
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

bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters and digits, between which a line never breaks.
bool LetterOrDigit(char16_t c)
{
    return Digit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || (c >= 0xC0 && c < SimpleEnd && c != 0xD7 && c != 0xF7);
}

// Signs that close a word, before which a line never breaks.
bool Closing(char16_t c)
{
    return std::u16string_view(u".,:;!?)]'\"").find(c) != std::u16string_view::npos;
}

// A stretch of a word up to a place where a line may break, or the whole word.
struct Piece {
    qsizetype length = 0;
    double advance = 0;
    double overhang = 0; // past its advance, of its last character (a negative right bearing)
};

// What a font's characters measure, kept from one paragraph to the next: the
// advance and overhang of each character, the kerning of each pair of them met,
// and whether the font's words measure what their characters and pairs add up
// to. Once that sum has matched the font's own measure for enough different
// words, a word of it is summed rather than shaped: a text of words that never
// repeat then costs a lookup a character. A font that joins letters into one
// (a ligature) or moves them by more than their pairs is found out by the sum
// not matching, and its words go on being measured whole.
class FontAdvances {
public:
    explicit FontAdvances(const QFont& font)
        : metrics(font)
    {
        advance.fill(-1);
        overhang.fill(-1);
    }

    static FontAdvances& Of(const QFont& font)
    {
        thread_local std::unordered_map<QString, std::unique_ptr<FontAdvances>> fonts;
        auto& known = fonts[font.key()];
        if (!known)
            known = std::make_unique<FontAdvances>(font);
        return *known;
    }

    // Whether the font's words are summed: a word costs a lookup a character.
    bool Sums() const { return adds && agreed >= WordsToTrust; }
    double OfWord(std::u16string_view word)
    {
        // A font summed still has one word in a while measured as well.
        if (Sums() && ++sinceChecked < CheckEvery)
            return Sum(word);
        sinceChecked = 0;
        const double measured = Measure(word);
        if (adds && !Agrees(word, measured))
            adds = false;
        else if (adds && ++agreed == WordsToTrust)
            adds = std::all_of(std::begin(Ligatures), std::end(Ligatures),
                [this](std::u16string_view letters) { return Agrees(letters, Measure(letters)); });
        return measured;
    }
    double OfBlank() { return OfCharacter(u' '); }
    // Past its advance, of a character's ink (a negative right bearing).
    double OverhangOf(char16_t c)
    {
        if (overhang[c] < 0)
            overhang[c] = std::max(0.0, -metrics.rightBearing(QChar(c)));
        return overhang[c];
    }

private:
    // Advances are whole 64ths of a pixel.
    static constexpr double Exact = 1.0 / 128;
    static constexpr int WordsToTrust = 256;
    static constexpr int CheckEvery = 64;
    // The letters Latin fonts most often join, tried before a font is summed.
    static constexpr std::u16string_view Ligatures[] = { u"ff", u"fi", u"fl", u"ffi", u"ffl", u"fj", u"ft", u"Th", u"st", u"ct" };

    bool Agrees(std::u16string_view word, double measured) { return std::abs(Sum(word) - measured) < Exact; }
    static constexpr std::int16_t Unknown = -32768;

    double Measure(std::u16string_view text)
    {
        CountLaidOut(qsizetype(text.size()));
        return metrics.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())));
    }
    double OfCharacter(char16_t c)
    {
        if (advance[c] < 0)
            advance[c] = Measure(std::u16string_view(&c, 1));
        return advance[c];
    }
    double Kerning(char16_t a, char16_t b)
    {
        if (kerning.empty())
            kerning.assign(size_t(SimpleEnd) * SimpleEnd, Unknown);
        std::int16_t& kern = kerning[size_t(a) * SimpleEnd + b];
        if (kern == Unknown) {
            const char16_t both[] = { a, b };
            const double apart = Measure(std::u16string_view(both, 2)) - OfCharacter(a) - OfCharacter(b);
            // A kerning that whole 64ths do not hold makes the sums miss, and
            // the font is then no longer summed.
            kern = std::int16_t(std::clamp(std::lround(apart * 64), -32767L, 32767L));
        }
        return kern / 64.0;
    }
    double Sum(std::u16string_view word)
    {
        double sum = OfCharacter(word[0]);
        for (size_t n = 1; n < word.size(); ++n)
            sum += OfCharacter(word[n]) + Kerning(word[n - 1], word[n]);
        return sum;
    }

    QFontMetricsF metrics;
    std::array<double, SimpleEnd> advance {};
    std::array<double, SimpleEnd> overhang {};
    // Of each pair, in 64ths of a pixel, once met.
    std::vector<std::int16_t> kerning;
    int agreed = 0;
    int sinceChecked = 0;
    bool adds = true;
};

// The pieces of the words of a text, each word analysed and measured the first
// time it comes: a text of thousands of words that repeat costs a lookup for most
// of them. A piece of one word can be the whole of another, or a piece of it.
class Words {
public:
    Words(const QString& text, const QFont& font)
        : chars(reinterpret_cast<const char16_t*>(text.utf16()))
        , size(text.size())
        , font(FontAdvances::Of(font))
    {
        words.reserve(size_t(size / 16));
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
    double OfBlank() { return font.OfBlank(); }

private:
    struct Span {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    Span Analyse(qsizetype start, qsizetype end)
    {
        const qsizetype first = qsizetype(pieces.size());
        const auto add = [&](qsizetype from, qsizetype to, bool whole) {
            const std::u16string_view piece(chars + from, size_t(to - from));
            pieces.push_back({ to - from, whole ? font.OfWord(piece) : AdvanceOf(piece), font.OverhangOf(piece.back()) });
        };
        if (BreaksNowhereInside(QStringView(chars + start, end - start))) {
            add(start, end, true);
            return { first, 1 };
        }
        qsizetype from = start;
        for (qsizetype at = start + 1; at < end; ++at) {
            if (BreaksBefore(start, at)) {
                add(from, at, false);
                from = at;
            }
        }
        add(from, end, false);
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
    double AdvanceOf(std::u16string_view piece)
    {
        if (font.Sums())
            return font.OfWord(piece);
        auto known = advances.find(piece);
        if (known == advances.end())
            known = advances.emplace(piece, font.OfWord(piece)).first;
        return known->second;
    }

    static constexpr qsizetype StretchLength = 512;

    const char16_t* chars;
    qsizetype size;
    FontAdvances& font;
    // Views into the text wrapped.
    std::unordered_map<std::u16string_view, Span> words;
    std::unordered_map<std::u16string_view, double> advances;
    std::vector<Piece> pieces;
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

bool BreaksNowhereInside(QStringView word)
{
    const auto* chars = reinterpret_cast<const char16_t*>(word.utf16());
    const qsizetype size = word.size();
    qsizetype n = 0;
    while (n < size
        && (LetterOrDigit(chars[n])
            || ((chars[n] == u'.' || chars[n] == u',') && n > 0 && Digit(chars[n - 1]) && n + 1 < size
                && Digit(chars[n + 1]))))
        ++n;
    return std::all_of(chars + n, chars + size, Closing);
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
