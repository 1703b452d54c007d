// Checks on text shown with break points (zero-width spaces) added for layout:
// that each break stands between two characters as the text segments them
// (grapheme clusters, in the text without the breaks), that no half of a
// surrogate pair stands alone, and how long characters and runs are.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace testsupport {

inline constexpr char16_t ZeroWidthSpace = 0x200B;

// Where a half of a surrogate pair stands alone in the text; -1 for nowhere.
inline qsizetype LoneSurrogateAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired = text[i].isHighSurrogate() ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
            : text[i].isLowSurrogate()                ? i > 0 && text[i - 1].isHighSurrogate()
                                                      : true;
        if (!paired)
            return i;
    }
    return -1;
}

// How many regional indicators (the letters of flags) stand right before at.
inline qsizetype FlagLettersBefore(QStringView text, qsizetype at)
{
    qsizetype letters = 0;
    for (; at >= 2 && at <= text.size(); at -= 2) {
        if (!text[at - 2].isHighSurrogate() || !text[at - 1].isLowSurrogate())
            break;
        const char32_t code = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
        if (code < 0x1F1E6 || code > 0x1F1FF)
            break;
        ++letters;
    }
    return letters;
}

// The first place where the text splits a character, described; empty when none does.
inline std::string SplitCharacter(const QString& shown)
{
    if (const qsizetype lone = LoneSurrogateAt(shown); lone >= 0)
        return "a lone surrogate half at " + std::to_string(lone);
    QString whole = shown;
    whole.remove(QChar(ZeroWidthSpace));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != QChar(ZeroWidthSpace))
            continue;
        const qsizetype at = i - breaks++;
        characters.setPosition(at);
        bool between = characters.isAtBoundary();
        // Flags pair their letters from the start of the run, as fonts draw them;
        // the finder starts a run after a pictograph one letter late.
        if (const qsizetype run = FlagLettersBefore(whole, at); run > 0 && FlagLettersBefore(whole, at + 2) > 0)
            between = run % 2 == 0;
        if (!between)
            return "a break inside a character at " + std::to_string(i);
    }
    return std::string();
}

inline qsizetype BreaksIn(const QString& shown)
{
    return shown.count(QChar(ZeroWidthSpace));
}

// The most code points one character of the text holds.
inline qsizetype LongestCharacter(const QString& text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype longest = 0;
    for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0; from = to, to = characters.toNextBoundary())
        longest = std::max(longest, QStringView(text).mid(from, to - from).toUcs4().size());
    return longest;
}

// The most code points that stand together without a space or a break point.
inline qsizetype LongestRun(const QString& text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSpace() || c == QChar(ZeroWidthSpace) || c == QChar::ParagraphSeparator)
            run = 0;
        else if (!c.isLowSurrogate())
            longest = std::max(longest, ++run);
    }
    return longest;
}

// Long runs of emoji after an odd start and after markup, of flags, of joined
// families and of letters each with a mark: text whose break points must split
// none of its characters.
inline QByteArray RunsOfCharactersToKeepWhole()
{
    return QStringLiteral("x%1 <b>x</b>%1 x%2 x%3 x%4")
        .arg(QString::fromUtf16(u"\U0001F600").repeated(300),
            QString::fromUtf16(u"\U0001F1EB\U0001F1F7").repeated(300),
            QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(100),
            QString::fromUtf16(u"e\u0301").repeated(300))
        .toUtf8();
}

} // namespace testsupport
