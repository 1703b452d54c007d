// Text, path and byte helpers.
#include "core/text_helpers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// One table row: a case name, the input text, and the expected output.
struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProperCaseTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(ProperCaseTest, Capitalises)
{
    EXPECT_EQ(ProperCase(GetParam().input), GetParam().expected);
}

// A capital follows each blank, hyphen and CR, and the first letter is capitalised too. The line
// mark becomes a blank. Only blanks are trimmed, so a tab or a lone CR stays.
INSTANTIATE_TEST_SUITE_P(Cases, ProperCaseTest,
    ::testing::Values(TextCase { "capitals", "JOHN SMITH-JONES", "John Smith-Jones" },
        TextCase { "one_letter", "a", "A" }, TextCase { "last_letter_too", "a b", "A B" },
        TextCase { "blanks_only", "   ", "" }, TextCase { "empty", "", "" },
        TextCase { "line_mark_becomes_blank", "ann</b>lee", "Ann Lee" },
        TextCase { "after_cr", QString("ann\rlee"), QString("Ann\rLee") },
        TextCase { "outer_blanks_trimmed", "  kim  ", "Kim" },
        // Only blanks count as blank: other white space stays.
        TextCase { "cr_only_is_not_blank", QString("\r"), QString("\r") },
        TextCase { "tab_kept", QString("\tann "), QString("\tann") }),
    [](const auto& info) { return std::string(info.param.name); });

class DigitsOnlyTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(DigitsOnlyTest, KeepsDigitsAndControlCharacters)
{
    EXPECT_EQ(DigitsOnly(GetParam().input), GetParam().expected);
}

// The sign, the point, blanks, letters and non-ASCII characters are dropped, while control
// characters such as tab are kept. So "12.5 %" becomes "125".
INSTANTIATE_TEST_SUITE_P(Cases, DigitsOnlyTest,
    ::testing::Values(TextCase { "score", "12.5 %", "125" }, TextCase { "negative", "-3.5", "35" },
        TextCase { "empty", "", "" }, TextCase { "control_kept", QString("1\t2"), QString("1\t2") },
        TextCase { "letters_and_wide", QString::fromUtf8("7 ops Ω"), "7" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextHelpers, RecordSeparatorRoundTrip)
{
    // The text holds two code-31 separators; escaping replaces each with SeparatorEscape, and
    // unescaping brings the original back.
    QString text = QString("a") + QChar(31) + "b" + QChar(31);
    const QString original = text;
    EscapeRecordSeparator(text);
    EXPECT_FALSE(text.contains(QChar(31)));
    EXPECT_EQ(text, "a" + SeparatorEscape + "b" + SeparatorEscape);
    EXPECT_EQ(UnescapeRecordSeparator(text), original);

    // Four code-30 characters already in the text come back as one separator.
    QString run = SeparatorEscape;
    // Unescaping cannot tell an escape made by EscapeRecordSeparator from the same four characters
    // already in the text, so the round trip is exact only for text without them.
    EXPECT_EQ(UnescapeRecordSeparator(run), QString(QChar(31)));
}

TEST(TextHelpers, LineMarksAndAmpersands)
{
    // LineMarkToSpace replaces only the exact lowercase mark, so "</B>" stays.
    EXPECT_EQ(LineMarkToSpace("a</b>b</B>"), "a b</B>");
    QString text = "x</b>y";
    EXPECT_EQ(LineMarkToCr(text), QString("x\ry"));
    // Each row is checked twice, because LineMarkToCr changes its argument in place and also
    // returns it. An unfinished mark stays as it is, and only the exact inner mark inside "<</b>>"
    // is replaced.
    const struct {
        QString in;
        QString out;
    } marks[] = {
        {"", ""},
        {"</b>", "\r"},
        {"</b></b>end", "\r\rend"},
        {"a</b", "a</b"},
        {"<</b>>", "<\r>"},
        {"</B>", "</B>"}, // the mark is exact
    };
    for (const auto& mark : marks) {
        QString copy = mark.in;
        EXPECT_EQ(LineMarkToCr(copy), mark.out) << mark.in.toStdString();
        EXPECT_EQ(copy, mark.out);
    }
    // A long value made only of marks keeps every break.
    QString many = LineMark.repeated(200000);
    // The 200000 marks make 800000 characters, and they must become exactly 200000 CRs.
    EXPECT_EQ(LineMarkToCr(many), QString(200000, QChar('\r')));
    // Each pair of ampersands becomes one, taken from the left, so "&&&" becomes "&&".
    EXPECT_EQ(UnescapeAmpersand("R&&D &&& x"), "R&D && x");
    EXPECT_EQ(CutAtNul(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(CutAtNul("abc"), "abc");
}

TEST(TextHelpers, CapLengthKeepsWholeCharacters)
{
    // The clef takes two UTF-16 units, so a limit of 3 would split it. The whole character is
    // dropped instead, giving "ab".
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // two UTF-16 units
    EXPECT_EQ(CapLength("short", 10), "short");
    EXPECT_EQ(CapLength("exactly", 7), "exactly");
    EXPECT_EQ(CapLength("longer text", 6), "longer");
    EXPECT_EQ(CapLength("ab" + clef, 3), "ab");
    EXPECT_EQ(CapLength("ab" + clef, 4), "ab" + clef);
    EXPECT_EQ(CapLength("abc", 0), "");
}

TEST(TextHelpers, Paths)
{
    QString path = "";
    // AddBackslash appends a slash only when one is missing, so empty becomes "/".
    EXPECT_EQ(AddBackslash(path), "/");
    path = "/a/b/";
    EXPECT_EQ(AddBackslash(path), "/a/b/");
    path = "/a/b//";
    // Only one trailing slash is removed.
    EXPECT_EQ(RemoveBackslash(path), "/a/b/");
    // FolderOfPath keeps everything up to and including the last slash, and gives empty when there
    // is no slash.
    EXPECT_EQ(FolderOfPath("file.txt"), "");
    EXPECT_EQ(FolderOfPath(""), "");
    EXPECT_EQ(FolderOfPath("/a/b/"), "/a/b/");
    EXPECT_EQ(FolderOfPath("/a/b/c.bnt"), "/a/b/");
    // LastPathPart ignores a trailing slash and keeps blanks inside the name.
    EXPECT_EQ(LastPathPart("/a/themes/blue steel/"), "blue steel");
    EXPECT_EQ(LastPathPart("name"), "name");
}

TEST(TextHelpers, TextAndBytes)
{
    QByteArray bytes("stale");
    // Empty text clears stale bytes, but empty bytes leave the target text as it was.
    TextToBytes("", bytes);
    EXPECT_TRUE(bytes.isEmpty());

    QString text = "keep";
    BytesToText(QByteArray(), text);
    EXPECT_EQ(text, "keep");

    // Names in any script survive the trip through bytes.
    const QString name = QString::fromUtf8("Zoë Ωmega 名前");
    TextToBytes(name, bytes);
    QString back;
    BytesToText(bytes, back);
    EXPECT_EQ(back, name);

    // Binary payloads travel one byte per character.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // Each of the 256 byte values maps to one character and back unchanged.
    EXPECT_EQ(LatinTextToBytes(BytesToLatinText(binary)), binary);
}

TEST(TextHelpers, ReplyTest)
{
    const QString marker = "404 not found";
    // A one-character reply is rejected while "ok" is accepted. The marker matches regardless of
    // case, since "404 Not Found" is caught by "404 not found". A page containing "Cannot Find
    // Server" is rejected even with a different marker.
    EXPECT_FALSE(ReplyTextUsable("x", marker));
    EXPECT_TRUE(ReplyTextUsable("ok", marker));
    EXPECT_FALSE(ReplyTextUsable("<h1>Cannot Find Server</h1>", marker));
    EXPECT_FALSE(ReplyTextUsable("Error: 404 Not Found", marker));
    // An empty marker matches nothing instead of rejecting every reply.
    EXPECT_TRUE(ReplyTextUsable("new_ver=1.0.1", QString()));
    EXPECT_TRUE(ReplyBytesUsable(QByteArray("bwf=word\r\n"), QString()));
    EXPECT_FALSE(ReplyBytesUsable(QByteArray("a"), QString()));
}

TEST(TextHelpers, NotFlag)
{
    // Only -1 gives 0; every other value, 1 included, gives -1.
    EXPECT_EQ(NotFlag(-1), 0);
    EXPECT_EQ(NotFlag(0), -1);
    EXPECT_EQ(NotFlag(1), -1);
}

struct NumberCase {
    const char* name;
    QString text;
    double value;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(LeadingNumberTest, Reads)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().text), GetParam().value);
}

// Blanks are skipped even inside the digits. A second point ends the number. "&H" reads
// hexadecimal and "&O" reads octal, stopping at the first character that is not a valid digit.
// Three hundred F digits overflow, which gives 0, and text before any digit also gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumberTest,
    ::testing::Values(NumberCase { "plain", "1234 ops", 1234 }, NumberCase { "decimal", "12.5%", 12.5 },
        NumberCase { "leading_blanks", "   7", 7 }, NumberCase { "blanks_inside", "1 000", 1000 },
        NumberCase { "negative", "-3.5x", -3.5 }, NumberCase { "exponent", "1.5E3 units", 1500 },
        NumberCase { "second_point_stops", "1.2.3", 1.2 }, NumberCase { "hex", "&HFF", 255 },
        NumberCase { "hex_too_long_for_a_number", "&H" + QString(300, QChar('F')), 0 },
        NumberCase { "octal", "&O17", 15 }, NumberCase { "octal_stops_at_8", "&O178", 15 },
        // Digits of other scripts end a hexadecimal number.
        NumberCase { "hex_stops_at_other_digits", QString::fromUtf8("&H1٢"), 1 },
        NumberCase { "text", "abc 12", 0 }, NumberCase { "empty", "", 0 },
        NumberCase { "sign_only", "-", 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
