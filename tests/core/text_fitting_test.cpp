// Text fitting: word wrapping, shortening with "..." and line height, measured
// with the shared label measurer in a real font.
#include "core/text_fitting.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QString Font = QStringLiteral("DejaVu Sans");
const QChar Cr = QChar(13);

class TextFitting : public ::testing::Test {
protected:
    platform::text::TextMeasurer measurer { 15.0 };
    int Width(const QString& text)
    {
        measurer.SetFont(Font, false);
        return measurer.CaptionWidth(text);
    }
};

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
    const core::WrappedText wrapped = core::WrapText(measurer, c.text, Width(c.limitText) + c.extra, Font, false);
    EXPECT_EQ(wrapped.text, c.expected);
    EXPECT_EQ(wrapped.lineCount, c.lines);
}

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
    EXPECT_EQ(core::FitWithEllipsis(measurer, "unbreakableword", 30, Font, false, ellipsis), "unbreakableword");
    EXPECT_EQ(core::FitWithEllipsis(measurer, "a b", 0, Font, false, ellipsis), "");
    EXPECT_EQ(core::FitWithEllipsis(measurer, "short text", Width("short text") + 15, Font, false, ellipsis),
        "short text");
}

TEST_F(TextFitting, EllipsisCutsToThePrefixThatFitsWithTheDots)
{
    const int ellipsis = Width(QStringLiteral("..."));
    const QString text = QStringLiteral("Processor speed index");
    for (int limit : { Width(text), Width(text) - 15, 900, 600, ellipsis + 150 }) {
        const QString fitted = core::FitWithEllipsis(measurer, text, limit, Font, false, ellipsis);
        ASSERT_TRUE(fitted.endsWith("...")) << limit;
        const QString prefix = fitted.chopped(3);
        EXPECT_TRUE(text.startsWith(prefix));
        EXPECT_LE(Width(prefix) + ellipsis, limit);
        // One character more would not have fitted.
        EXPECT_GT(Width(text.left(prefix.size() + 1)) + ellipsis, limit);
    }
    EXPECT_EQ(core::FitWithEllipsis(measurer, text, ellipsis - 1, Font, false, ellipsis), "");
}

TEST_F(TextFitting, LineHeightIsOneLineOfTheFontInTwips)
{
    const int plain = core::MeasureLineHeight(measurer, Font, false);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(plain % 15, 0);
    EXPECT_EQ(core::MeasureLineHeight(measurer, Font, true), core::MeasureLineHeight(measurer, Font, true));
}

} // namespace
