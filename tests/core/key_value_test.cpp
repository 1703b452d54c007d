// Key-value text: line ends, used lines, the per-source key dispatcher and the
// bad-word filter.
#include "core/key_value.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

struct LinesCase {
    const char* name;
    QString text;
    QList<QPair<QString, QString>> pairs;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class KeyValueLinesTest : public ::testing::TestWithParam<LinesCase> { };

TEST_P(KeyValueLinesTest, ReadsUsedLines)
{
    QList<QPair<QString, QString>> got;
    for (const KeyValuePair& pair : ParseKeyValueLines(GetParam().text))
        got << qMakePair(pair.key, pair.value);
    EXPECT_EQ(got, GetParam().pairs);
}

// Keys and values have blanks trimmed at both ends but keep tabs, and a line splits at its first
// equals sign. A quote marks a comment only as the line's very first character. A line with no
// equals sign yields nothing, while a leading equals sign yields an empty key. In a value, the
// text </b> becomes a carriage return, and a bare carriage return ends a line just as CRLF or LF
// does.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueLinesTest,
    ::testing::Values(
        LinesCase{"crlf", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        LinesCase{"lf_only", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        LinesCase{"last_line_without_end", "a=1\r\nb=2", {{"a", "1"}, {"b", "2"}}},
        LinesCase{"bare_cr_keeps_first_character", "ab=1\rcd=2\r", {{"ab", "1"}, {"cd", "2"}}},
        LinesCase{"blank_lines", "\r\n\r\na=1\r\n\r\n", {{"a", "1"}}},
        LinesCase{"short_and_blank_lines_skipped", "x\r\n   \r\nab\r\n", {}},
        LinesCase{"comment", "'a=1\r\n", {}},
        LinesCase{"blank_then_quote_is_a_line", " 'a=1\r\n", {{"'a", "1"}}},
        LinesCase{"second_equals_in_value", "k = a=b\r\n", {{"k", "a=b"}}},
        LinesCase{"line_mark_in_value", "k=one</b>two\r\n", {{"k", QString("one\rtwo")}}},
        LinesCase{"tab_is_not_a_blank", "\tk=v\t\r\n", {{"\tk", "v\t"}}},
        LinesCase{"empty_key", "=v\r\n", {{"", "v"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file holds a comment line, an upper-case key, an empty key, an LF-only line and a last line
// with no line end. Three rows result: K, 1234 and 5678 in the key column, with case kept and the
// </b> mark turned into a carriage return.
TEST(KeyValue, ReadKeyValueFileKeepsCaseAndFollowsAddRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config0.dat");
    TextTable table(1, 1);
    table.Cell(0, 0) = "untouched";
    // A missing file returns false and leaves the table's existing cell as it was.
    EXPECT_FALSE(ReadKeyValueFile(dir.filePath("missing.dat"), table));
    EXPECT_EQ(table.Cell(0, 0), "untouched");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("' CPU database\r\nK=v\r\n=lost\r\n1234=Chip</b>Two\n5678=Last");
    file.close();
    ASSERT_TRUE(ReadKeyValueFile(path, table));
    ASSERT_EQ(table.Columns(), 2);
    ASSERT_EQ(table.Rows(), 3);
    EXPECT_EQ(table.Cell(0, 0), "K");
    // The row with an empty key is overwritten by the line after it.
    EXPECT_EQ(table.Cell(0, 1), "1234");
    EXPECT_EQ(table.Cell(1, 1), QString("Chip\rTwo"));
    EXPECT_EQ(table.Cell(1, 2), "Last");
}

// A file at or below MaxKeyValueFileSize is read, and one line more makes every reader refuse it
// with TooLarge, leaving its output untouched.
TEST(KeyValue, FilesAboveTheSizeLimitAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bntcpudb.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line = "bwf=word\r\n";
    // Integer division writes only whole lines, so the file ends at or below the limit and never
    // above it.
    file.write(line.repeated(int(MaxKeyValueFileSize / line.size())));
    file.close();
    ASSERT_LE(QFileInfo(path).size(), MaxKeyValueFileSize);

    QString text;
    EXPECT_EQ(ReadKeyValueText(path, text), KeyValueFileStatus::Read);
    TextTable table;
    // The status starts value-initialised, so the check shows that ReadKeyValueFile itself stores
    // Read.
    KeyValueFileStatus status{};
    EXPECT_TRUE(ReadKeyValueFile(path, table, &status));
    EXPECT_EQ(status, KeyValueFileStatus::Read);

    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(line); // now above the limit
    file.close();
    ASSERT_GT(QFileInfo(path).size(), MaxKeyValueFileSize);
    EXPECT_EQ(ReadKeyValueText(path, text), KeyValueFileStatus::TooLarge);
    // A refused read also leaves the text empty rather than holding a partial read.
    EXPECT_TRUE(text.isEmpty());
    table = TextTable(1, 1);
    table.Cell(0, 0) = "untouched";
    EXPECT_FALSE(ReadKeyValueFile(path, table, &status));
    EXPECT_EQ(status, KeyValueFileStatus::TooLarge);
    EXPECT_EQ(table.Cell(0, 0), "untouched");
    TextList words{""};
    EXPECT_EQ(LoadBadWords(path, words), KeyValueFileStatus::TooLarge);
    EXPECT_EQ(words, TextList{""});

    // A missing path is reported as MissingOrEmpty, not TooLarge.
    EXPECT_EQ(ReadKeyValueText(dir.filePath("missing.dat"), text), KeyValueFileStatus::MissingOrEmpty);
}

// Records each country entry as "shown|tag" in call order, so both the split and the order can be
// compared.
class RecordingSelectors : public CountrySelectors {
public:
    void AddNewVersionEntry() override { ++newVersionEntries; }
    void AddCountryEntry(const QString& shown, const QString& tag) override { entries << shown + "|" + tag; }
    int newVersionEntries = 0;
    QStringList entries;
};

class RecordingThemeKeys : public ThemeKeySink {
public:
    void ApplyThemeKey(const QString& key, const QString& value) override { keys << key + "=" + value; }
    QStringList keys;
};

// Gathers every sink in one place, so each test can show which sinks a source reaches and which it
// leaves alone. The bad-word list starts with one empty entry, the form the checks below expect
// when no word has been added.
struct Targets {
    TextList badWords{""};
    UpdateRecord update;
    RecordingThemeKeys themeKeys;
    RecordingSelectors selectors;
    ConfigTargets all{&badWords, &update, &themeKeys, &selectors};

    void Parse(ConfigSource source, QString text)
    {
        // Every parsed key and value goes through ApplyConfigKey with the given source. The text
        // is taken by reference and must be empty afterwards.
        ParseKeyValueText(text, [&](const QString& k, const QString& v) { ApplyConfigKey(source, k, v, all); });
        EXPECT_TRUE(text.isEmpty());
    }
};

// Keys match in any case, and each add_www value is split at its first semicolon into shown text
// and tag. A value with no semicolon adds no entry, and a bad word is lower-cased and replaces the
// lone empty entry.
TEST(ConfigKeys, SiteFileSetsOnlyItsOwnKeys)
{
    Targets t;
    t.Parse(ConfigSource::SiteFile, "NEW_VER=1.0.2\r\nnew_cpu=4096\r\nnew_bwf=512\r\n"
                                    "add_www=Norway;no\r\nadd_www=A;b;c\r\nadd_www=nosemicolon\r\n"
                                    "bwf=WORD\r\ntheme_light=255\r\ntheme_font=Evil\r\n");
    EXPECT_EQ(t.update.programVersion, "1.0.2");
    EXPECT_EQ(t.update.cpuDatabaseSize, "4096");
    EXPECT_EQ(t.update.badWordListSize, "512");
    EXPECT_EQ(t.selectors.newVersionEntries, 1);
    EXPECT_EQ(t.selectors.entries, (QStringList{"Norway|no", "A|b;c"}));
    EXPECT_EQ(t.badWords, TextList{"word"});
    // A downloaded file cannot restyle the program.
    EXPECT_TRUE(t.themeKeys.keys.isEmpty());
}

// Only bwf lines count here: the two words are lower-cased and kept in file order, and version and
// theme keys are ignored.
TEST(ConfigKeys, BadWordFileAddsWordsOnly)
{
    Targets t;
    t.Parse(ConfigSource::BadWordFile, "bwf=First\r\nbwf=second\r\nnew_ver=9.9.9\r\ntheme_dark=1\r\n");
    EXPECT_EQ(t.badWords, (TextList{"first", "second"}));
    EXPECT_TRUE(t.update.programVersion.isEmpty());
    EXPECT_TRUE(t.themeKeys.keys.isEmpty());
}

// Theme keys reach the sink lower-cased, with values kept as written and in file order. Every
// other key is dropped.
TEST(ConfigKeys, ThemeFileHandsOnlyThemeKeysToItsSink)
{
    Targets t;
    t.Parse(ConfigSource::ThemeFile, "Theme_Text=Verdana\r\ntheme_light=&H10\r\nbwf=nope\r\nnew_ver=2\r\n");
    EXPECT_EQ(t.themeKeys.keys, (QStringList{"theme_text=Verdana", "theme_light=&H10"}));
    EXPECT_EQ(t.badWords, TextList{""});
    EXPECT_TRUE(t.update.programVersion.isEmpty());
}

// Blanks around the number are trimmed, and &H or &h starts a hexadecimal value read as 32 bits,
// so &HFFFFFFFF gives -1. Nine hex digits, trailing letters or an empty string give no value.
TEST(ConfigKeys, WholeNumbers)
{
    EXPECT_EQ(ParseWholeNumber(" 42 "), 42);
    EXPECT_EQ(ParseWholeNumber("-1"), -1);
    EXPECT_EQ(ParseWholeNumber("&HFFFFFFFF"), -1);
    EXPECT_EQ(ParseWholeNumber("&h10"), 16);
    EXPECT_FALSE(ParseWholeNumber("&H100000000"));
    EXPECT_FALSE(ParseWholeNumber("12abc"));
    EXPECT_FALSE(ParseWholeNumber(""));
}

// A missing file leaves the list as it was. The comment line is skipped, LF-only lines and a final
// unterminated line are read, and words are lower-cased.
TEST(BadWords, LoadBadWordsFromFile)
{
    QTemporaryDir dir;
    TextList list{""};
    LoadBadWords(dir.filePath("missing.dat"), list);
    EXPECT_EQ(list, TextList{""});

    QFile file(dir.filePath("bntbadlg.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("' bad words\nbwf=Darn\nbwf=heck");
    file.close();
    LoadBadWords(file.fileName(), list);
    EXPECT_EQ(list, (TextList{"darn", "heck"}));
}

struct FilterCase {
    const char* name;
    TextList words;
    QString text;
    QString expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterBadWordsTest : public ::testing::TestWithParam<FilterCase> { };

TEST_P(FilterBadWordsTest, Masks)
{
    QString text = GetParam().text;
    // FilterBadWords both changes the text in place and returns the masked result.
    EXPECT_EQ(FilterBadWords(text, GetParam().words, true), GetParam().expected);
    EXPECT_EQ(text, GetParam().expected);
}

// Matching ignores case, and each occurrence keeps its first character while the rest become ø;
// one-character and empty words are skipped. Words apply in list order: in "abcbc", "abc" gives
// "aøøbc" and then "bc" gives "aøøbø". In "AAAAA", "aa" masks at 0 and again at 2, giving "AøAøA".
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterBadWordsTest,
    ::testing::Values(
        FilterCase{"inside_words_keep_first_case", {"bad"}, "Badge badly", QString::fromUtf8("Bøøge bøøly")},
        FilterCase{"short_and_empty_words_ignored", {"", "a", "ok"}, "a ok", QString::fromUtf8("a oø")},
        FilterCase{"already_masked_word_skipped", {QString::fromUtf8("xøø")}, QString::fromUtf8("xøø"),
                   QString::fromUtf8("xøø")},
        FilterCase{"list_order", {"abc", "bc"}, "abcbc", QString::fromUtf8("aøøbø")},
        FilterCase{"other_scripts", {QString::fromUtf8("плохо")}, QString::fromUtf8("Плохо!"),
                   QString::fromUtf8("Пøøøø!")},
        // Masking at 1 makes "aaø" appear at 0, which is masked in turn.
        FilterCase{"masking_reveals_an_earlier_occurrence", {QString::fromUtf8("aaø")}, QString::fromUtf8("aaaø"),
                   QString::fromUtf8("aøøø")},
        FilterCase{"overlapping_occurrences", {"aa"}, "AAAAA", QString::fromUtf8("AøAøA")}),
    [](const auto& info) { return std::string(info.param.name); });

// Chat lines also come from opened results files, up to the reader's 2 MiB limit.
TEST(BadWords, LongLinesAreMaskedWhole)
{
    // 2^20 pairs make 2^21 characters, which is 2 MiB as QChars. Each pair keeps its first letter
    // and gains one ø, so the length stays the same and the ø count equals the pair count.
    const int pairs = 1 << 20;
    QString text;
    text.reserve(2 * pairs);
    for (int i = 0; i < pairs; ++i)
        text += i % 2 ? QStringLiteral("Ab") : QStringLiteral("ab");
    FilterBadWords(text, TextList{"ab"}, true);
    ASSERT_EQ(text.size(), 2 * pairs);
    EXPECT_EQ(text.count(QChar(0x00F8)), pairs);
    EXPECT_EQ(text.left(6), QString::fromUtf8("aøAøaø"));
}

// With the filter flag false, nothing is masked.
TEST(BadWords, FilterOffLeavesTextUnchanged)
{
    QString text = "Badge";
    EXPECT_EQ(FilterBadWords(text, TextList{"bad"}, false), "Badge");
    EXPECT_EQ(text, "Badge");
}

} // namespace
