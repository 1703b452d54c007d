// Text fitting: word wrapping, shortening with "..." and line height, measured
// with the shared label measurer in a real font.
#include "core/text_fitting.h"
#include "support/process_usage.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Every measurement uses this font, so the expected cut points depend on it being installed.
const QString Font = QStringLiteral("DejaVu Sans");
// Code 13 is the line break that WrapText puts between output lines.
const QChar Cr = QChar(13);

class TextFitting : public ::testing::Test {
protected:
    platform::text::TextMeasurer measurer { 15.0 };
    // Width sets the font again before each measurement, so a call that left another setting on
    // the shared measurer does not change the result.
    int Width(const QString& text)
    {
        measurer.SetFont(Font, false);
        return measurer.CaptionWidth(text);
    }
};

// One wrap case: the input, a text whose measured width plus extra twips sets the limit, and the
// expected output and line count.
struct WrapCase {
    const char* name;
    QString text;
    // The width limit, from the measured widths of these texts plus extra twips.
    QString limitText;
    int extra;
    QString expected;
    int lines;
};

class WrapTable : public TextFitting, public ::testing::WithParamInterface<WrapCase> { };

TEST_P(WrapTable, BreaksAtBlanksWithinTheLimit)
{
    const WrapCase& c = GetParam();
    // For two_words_two_lines the limit is the width of "alpha " plus 15 twips. "alpha beta" is
    // wider than that, so "beta" goes onto a second line.
    const core::WrappedText wrapped = core::WrapText(measurer, c.text, Width(c.limitText) + c.extra, Font, false);
    EXPECT_EQ(wrapped.text, c.expected);
    EXPECT_EQ(wrapped.lineCount, c.lines);
}

// A word wider than the limit is kept whole on its own line, with no break before it when it comes
// first. Runs of blanks shrink to one and outer blanks go. A break already in the input counts as
// a blank.
INSTANTIATE_TEST_SUITE_P(Core, WrapTable,
    ::testing::Values(WrapCase { "empty", "", "x", 0, "", 0 },
        WrapCase { "fits_unchanged", "one two", "one two  ", 0, "one two", 1 },
        WrapCase { "blanks_collapsed_and_trimmed", " one  two ", "one two   ", 0, "one two", 1 },
        WrapCase { "two_words_two_lines", "alpha beta", "alpha ", 15, "alpha" + QString(Cr) + "beta", 2 },
        WrapCase { "first_word_too_wide_no_leading_break", "extraordinary a", "extra", 0,
            "extraordinary" + QString(Cr) + "a", 2 },
        WrapCase { "wide_word_in_middle_stands_alone", "a extraordinary b", "extra", 0,
            "a" + QString(Cr) + "extraordinary" + QString(Cr) + "b", 3 },
        WrapCase { "input_breaks_are_blanks", "one" + QString(Cr) + "two", "one two  ", 0, "one two", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFitting, EllipsisKeepsSingleWordsAndEmptiesAtZeroWidth)
{
    const int ellipsis = Width(QStringLiteral("..."));
    // A 30-twip limit is narrower than the single word, yet FitWithEllipsis returns the word
    // whole. A zero limit gives empty, and a text that fits comes back unchanged.
    EXPECT_EQ(core::FitWithEllipsis(measurer, "unbreakableword", 30, Font, false, ellipsis), "unbreakableword");
    EXPECT_EQ(core::FitWithEllipsis(measurer, "a b", 0, Font, false, ellipsis), "");
    EXPECT_EQ(core::FitWithEllipsis(measurer, "short text", Width("short text") + 15, Font, false, ellipsis),
        "short text");
}

TEST_F(TextFitting, EllipsisCutsToThePrefixThatFitsWithTheDots)
{
    const int ellipsis = Width(QStringLiteral("..."));
    const QString text = QStringLiteral("Processor speed index");
    // The limits run from the whole width down to 150 twips above the dots. Each result must be
    // the longest prefix whose width plus the dots still fits.
    for (int limit : { Width(text), Width(text) - 15, 900, 600, ellipsis + 150 }) {
        const QString fitted = core::FitWithEllipsis(measurer, text, limit, Font, false, ellipsis);
        ASSERT_TRUE(fitted.endsWith("...")) << limit;
        const QString prefix = fitted.chopped(3);
        EXPECT_TRUE(text.startsWith(prefix));
        EXPECT_LE(Width(prefix) + ellipsis, limit);
        // One character more would not have fitted.
        EXPECT_GT(Width(text.left(prefix.size() + 1)) + ellipsis, limit);
    }
    // A limit narrower than the dots leaves no room for any prefix, so the result is empty.
    EXPECT_EQ(core::FitWithEllipsis(measurer, text, ellipsis - 1, Font, false, ellipsis), "");
}

// The cut as it is defined: the text whole when it fits, else the longest prefix
// that fits with the dots, found by taking one character off at a time.
QString CutOneAtATime(platform::text::TextMeasurer& measurer, const QString& text, int limit, int ellipsis)
{
    // A zero limit gives empty before anything is measured.
    if (limit == 0)
        return QString();
    measurer.SetFont(Font, false);
    // The test is strictly greater, so a text exactly as wide as the limit is still cut.
    if (limit > measurer.CaptionWidth(text))
        return text;
    // Prefixes are tried from the whole text downward, and the first whose width plus the dots
    // fits is used. A negative limit never fits, so the loop ends with empty.
    for (QString caption = text; !caption.isEmpty(); caption.chop(1))
        if (limit >= ellipsis + measurer.CaptionWidth(caption))
            return caption + QStringLiteral("...");
    return QString();
}

struct CutCase {
    const char* name;
    QString text;
};

// PrintTo makes gtest print only the case name, not the text's raw contents.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutTable : public TextFitting, public ::testing::WithParamInterface<CutCase> { };

TEST_P(CutTable, GivesWhatCuttingOneCharacterAtATimeGives)
{
    const QString& text = GetParam().text;
    const int ellipsis = Width(QStringLiteral("..."));
    const int whole = Width(text);
    // Each text is checked once with the real dots width and once with zero. The limits sit on
    // both sides of the dots width and of the whole width, so every edge of the strict and
    // non-strict comparisons is reached.
    for (int ellipsisWidth : { ellipsis, 0 }) {
        for (int limit : { -15, 0, 1, ellipsis - 1, ellipsis, ellipsis + 1, ellipsis + 150, 600, 900, 2000, whole - 15,
                 whole - 1, whole, whole + 1, whole + 15, 100000 }) {
            EXPECT_EQ(core::CutWithEllipsis(measurer, text, limit, Font, false, ellipsisWidth),
                CutOneAtATime(measurer, text, limit, ellipsisWidth))
                << "limit " << limit << ", dots " << ellipsisWidth;
        }
    }
}

// Mixed widths and non-Latin scripts make the width per character uneven, so a cut point guessed
// from an average character would miss.
INSTANTIATE_TEST_SUITE_P(Core, CutTable,
    ::testing::Values(CutCase { "empty", "" }, CutCase { "one_character", "W" },
        CutCase { "words", "Processor speed index" }, CutCase { "one_word", "unbreakableword" },
        CutCase { "blanks_around", "   padded name   " }, CutCase { "only_blanks", "      " },
        CutCase { "two_lines", "first line" + QString(Cr) + "second" },
        CutCase { "accents", QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln und \u00C5rhus") },
        CutCase { "wide_script", QStringLiteral("\u670D\u52A1\u5668\u540D\u79F0\u5F88\u957F\u7684\u670D\u52A1\u5668") },
        CutCase { "longer_than_the_first_probe", QStringLiteral("Server of the week ").repeated(12) },
        CutCase { "narrow_then_wide", QStringLiteral("i").repeated(150) + QStringLiteral("W").repeated(150) }),
    [](const auto& info) { return std::string(info.param.name); });

// A name from the network can be any length; a list cell shows a few dozen
// characters of it. Cutting it costs what the cell shows, not what was sent.
TEST_F(TextFitting, AVeryLongTextIsCutWithinABoundOfProcessorTime)
{
    const int ellipsis = Width(QStringLiteral("..."));
    // The repeated phrase has 20 characters, so 5000 repeats give 100,000. The second text has no
    // blanks at all.
    const QString name = QStringLiteral("Hostile server name ").repeated(5000); // 100,000 characters
    const QString unbroken = QStringLiteral("W").repeated(100000);
    const double before = testsupport::ProcessorSeconds();
    QString cut;
    // At both limits the cut must fit with the dots, and one more character must not fit.
    for (int limit : { 3000, 20000 }) {
        cut = core::CutWithEllipsis(measurer, name, limit, Font, false, ellipsis);
        EXPECT_TRUE(cut.endsWith("...")) << limit;
        EXPECT_LE(Width(cut.chopped(3)) + ellipsis, limit);
        EXPECT_GT(Width(name.left(cut.size() - 3 + 1)) + ellipsis, limit);
        cut = core::CutWithEllipsis(measurer, unbroken, limit, Font, false, ellipsis);
        EXPECT_LE(Width(cut.chopped(3)) + ellipsis, limit);
    }
    // One character at a time takes minutes here; halving takes milliseconds.
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 1.0);
}

TEST_F(TextFitting, LineHeightIsOneLineOfTheFontInTwips)
{
    const int plain = core::MeasureLineHeight(measurer, Font, false);
    EXPECT_GT(plain, 0);
    // The plain height must be positive and a whole multiple of 15. Measuring the second setting
    // twice must give the same value both times.
    EXPECT_EQ(plain % 15, 0);
    EXPECT_EQ(core::MeasureLineHeight(measurer, Font, true), core::MeasureLineHeight(measurer, Font, true));
}

} // namespace
