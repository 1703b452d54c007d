// Page markup made ready for layout: long runs of text get break points (never
// inside an entity, a style sheet or a script, and only between characters, a
// surrogate pair, a letter with its marks, a flag or a joined emoji staying
// whole), a character keeps a bounded number of code points, and the tables of a
// page are cut where their cells, as the document fills every row out to the
// widest, pass the bound, with the notice said once where they are cut and the
// rest of the page kept.
#include "platform/richtext/page_content.h"

#include "support/table_cells.h"
#include "support/whole_characters.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using platform::richtext::MaxClusterCodePoints;
using platform::richtext::MaxPageTableCells;
using platform::richtext::MaxUnbrokenRun;
using platform::richtext::PageForLayout;
using platform::richtext::PlainTextForLayout;

const QString Notice = QStringLiteral("Cut here");
const QChar Break(0x200B);

QString Letters(int length, char c = 'a')
{
    return QString(length, QLatin1Char(c));
}

// Combining acute accents.
QString Marks(int count)
{
    return QString(count, QChar(0x301));
}

QString Of(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct LayoutCase {
    const char* name;
    QString page;
    QString shown;
};

void PrintTo(const LayoutCase& value, std::ostream* out)
{
    *out << value.name;
}

class Layout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(Layout, WritesThePageAsItWillBeLaidOut)
{
    EXPECT_EQ(PageForLayout(GetParam().page, Notice), GetParam().shown);
}

const int N = MaxUnbrokenRun;

INSTANTIATE_TEST_SUITE_P(Cases, Layout,
    ::testing::Values(LayoutCase { "ShortWordsStayAsTheyAre", "<p>short words " + Letters(N) + "</p>",
                          "<p>short words " + Letters(N) + "</p>" },
        LayoutCase { "ALongWordGetsABreakAfterEveryRun", "<p>" + Letters(2 * N + 5) + "</p>",
            "<p>" + Letters(N) + Break + Letters(N) + Break + Letters(5) + "</p>" },
        LayoutCase { "AWordAcrossMarksIsOneRun", "<b>" + Letters(N - 6) + "</b>" + Letters(10) + " x",
            "<b>" + Letters(N - 6) + "</b>" + Letters(6) + Break + Letters(4) + " x" },
        LayoutCase { "SpacesAndLineEndsEndARun",
            Letters(N - 1) + "\n" + Letters(N - 1) + "\t" + Letters(N - 1),
            Letters(N - 1) + "\n" + Letters(N - 1) + "\t" + Letters(N - 1) },
        LayoutCase { "AnEntityIsOneCodePointNeverSplit", Letters(N - 1) + "&amp;" + Letters(3),
            Letters(N - 1) + "&amp;" + Break + Letters(3) },
        LayoutCase { "ABreakWaitsForTheEndOfACharacter", Letters(N - 1) + "e" + Marks(2) + "z",
            Letters(N - 1) + "e" + Marks(2) + Break + "z" },
        LayoutCase { "ACharacterKeepsItsFirstCodePoints", "<p>a" + Marks(1000) + " b</p>",
            "<p>a" + Marks(MaxClusterCodePoints - 1) + " b</p>" },
        LayoutCase { "MarksWrittenAsEntitiesCountToo", "<p>a" + QStringLiteral("&#769;").repeated(40) + "</p>",
            "<p>a" + QStringLiteral("&#769;").repeated(MaxClusterCodePoints - 1) + "</p>" },
        LayoutCase { "AJoinedEmojiPastTheBoundIsCut", "<p>" + Of(u"\U0001F468\u200D").repeated(40) + "x</p>",
            "<p>" + Of(u"\U0001F468\u200D").repeated(MaxClusterCodePoints / 2) + "x</p>" },
        LayoutCase { "AnEndlessEntityIsNoEntity", "&" + Letters(2 * N),
            "&" + Letters(N - 1) + Break + Letters(N) + Break + Letters(1) },
        LayoutCase { "StyleSheetsAndScriptsKeepTheirText",
            "<style>" + Letters(2 * N, 'p') + "</style><script>" + Letters(2 * N, 's') + "</script>",
            "<style>" + Letters(2 * N, 'p') + "</style><script>" + Letters(2 * N, 's') + "</script>" },
        LayoutCase { "MarksAndAttributesAreNotBroken", "<a href=\"" + Letters(2 * N) + "\">x</a>",
            "<a href=\"" + Letters(2 * N) + "\">x</a>" },
        LayoutCase { "ATableWithinTheBoundStays",
            "<table><tr><td>a</td><td colspan=\"2\">b</td></tr></table>",
            "<table><tr><td>a</td><td colspan=\"2\">b</td></tr></table>" }));

TEST(PlainTextForLayout, GetsTheSameBreakPoints)
{
    EXPECT_EQ(PlainTextForLayout(Letters(N + 3) + " b &" + Letters(N)),
        Letters(N) + Break + Letters(3) + " b &" + Letters(N - 1) + Break + Letters(1));
    EXPECT_EQ(PlainTextForLayout("a" + Marks(1000) + " b"), "a" + Marks(MaxClusterCodePoints - 1) + " b");
}

// An entity that names no character would put half a pair, or no character at
// all, into the page's text; the page shows the replacement character there. The
// halves of one pair written as two entities still make their character.
TEST(PageForLayout, EntitiesThatNameNoCharacterShowTheReplacementCharacter)
{
    const QString replacement(QChar(0xFFFD));
    const std::pair<QString, QString> cases[] = {
        { "&#xD83D;x", replacement + "x" },
        { "x&#xDE00;", "x" + replacement },
        { "&#xDE00;&#xD83D;", replacement + replacement },
        { "&#xD83D;&amp;", replacement + "&" },
        { "&#xD83D;", replacement },
        { "&#x110000;", replacement },
        { "&#0;", replacement },
        { "&&#xD83D;", "&" + replacement },
        { "&#&#xDE00;", "&#" + replacement },
        { "&#<tabl%>xD83D;", replacement },
        { "&#55357;&#56832;", Of(u"\U0001F600") },
        { "&#xD83D;&#xDE00;", Of(u"\U0001F600") },
    };
    for (const auto& [entities, shown] : cases) {
        SCOPED_TRACE(entities.toStdString());
        QTextDocument document;
        document.setHtml(PageForLayout("<p>" + entities + "</p>", Notice));
        EXPECT_EQ(document.toPlainText(), shown);
    }
    // The reader also takes an entity that the end of the page closes, also
    // where a mark cut short by the end is left out after it. (Where marks are
    // left out, pieces of text can come together into one entity, as above.)
    for (const QString& end : { QStringLiteral("&#xD83D"), QStringLiteral("&#55357"), QStringLiteral("&#x110000"),
             QStringLiteral("&#xD83D<td&#xDE00;") }) {
        SCOPED_TRACE(end.toStdString());
        QTextDocument document;
        document.setHtml(PageForLayout("<p>x" + end, Notice));
        EXPECT_EQ(document.toPlainText(), "x" + replacement);
    }
    // The reader also takes an entity that the end of the page closes.
    for (const QString& end : { QStringLiteral("&#xD83D"), QStringLiteral("&#55357"), QStringLiteral("&#x110000") }) {
        SCOPED_TRACE(end.toStdString());
        QTextDocument document;
        document.setHtml(PageForLayout("<p>x" + end, Notice));
        EXPECT_EQ(document.toPlainText(), "x" + replacement);
    }
}

// Text of one character over and over after a start, as a page and as plain text.
struct CharacterCase {
    const char* name;
    QString pageStart; // markup before the characters
    QString textStart; // the same as plain text
    QString character;
    int count = 3000;
    bool whole = true; // false: the character is past the bound and loses code points
};

void PrintTo(const CharacterCase& value, std::ostream* out)
{
    *out << value.name;
}

class Characters : public ::testing::TestWithParam<CharacterCase> { };

// The document shows every character whole: no half of a surrogate pair alone, no
// break between a letter and its marks or inside a flag or joined emoji. Runs
// between break points and each character stay within the bounds, so that the
// layout's work grows with the text's length.
TEST_P(Characters, StayWholeAndRunsStayShort)
{
    const CharacterCase& param = GetParam();
    const QString characters = param.character.repeated(param.count);
    const QString page = "<p>" + param.pageStart + characters + "</p>";
    QTextDocument original;
    original.setHtml(page);
    QTextDocument document;
    document.setHtml(PageForLayout(page, Notice));
    const QString plain = PlainTextForLayout(param.textStart + characters);
    const std::pair<const char*, QString> shownTexts[] = { { "page", document.toPlainText() },
        { "plain text", plain } };
    for (const auto& [kind, shown] : shownTexts) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(testsupport::SplitCharacter(shown), "");
        if (param.whole) {
            EXPECT_GT(testsupport::BreaksIn(shown), 0);
        }
        EXPECT_LE(testsupport::LongestCharacter(shown), MaxClusterCodePoints);
        EXPECT_LE(testsupport::LongestRun(shown), MaxUnbrokenRun + MaxClusterCodePoints);
    }
    if (param.whole) {
        EXPECT_EQ(document.toPlainText().remove(Break), original.toPlainText());
        EXPECT_EQ(QString(plain).remove(Break), param.textStart + characters);
    }
}

const QString Emoji = Of(u"\U0001F600");
const QString Flag = Of(u"\U0001F1EB\U0001F1F7");
const QString Family = Of(u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
const QString MarkedLetter = "e" + Marks(1);

INSTANTIATE_TEST_SUITE_P(Cases, Characters,
    ::testing::Values(CharacterCase { "EmojiAfterAnOddStart", "x", "x", Emoji },
        CharacterCase { "EmojiAfterMarkup", "<b>x</b>", "x", Emoji },
        CharacterCase { "EmojiAfterAnEntity", "&lt;", "<", Emoji },
        CharacterCase { "EmojiWrittenAsEntities", "x", "x", QStringLiteral("&#x1F600;") },
        CharacterCase { "HalvesWrittenAsEntities", "x", "x", QStringLiteral("&#xD83D;&#xDE00;") },
        CharacterCase { "EmojiWithSkinTones", "x", "x", Of(u"\U0001F44D\U0001F3FD") },
        CharacterCase { "Flags", "x", "x", Flag },
        CharacterCase { "FlagsAfterMarkup", "<i>x</i>yz", "xyz", Flag },
        CharacterCase { "FlagsAfterAPictograph", Of(u"\U0001F0EB"), Of(u"\U0001F0EB"), Flag },
        CharacterCase { "Families", "x", "x", Family },
        CharacterCase { "FamiliesJoinedByEntities", "x", "x",
            QStringLiteral("&#x1F468;&zwj;&#x1F469;&zwj;&#x1F467;&zwj;&#x1F466;") },
        CharacterCase { "MarkedLetters", "x", "x", MarkedLetter },
        CharacterCase { "MarkedLettersAfterMarkup", "<b>x</b>", "x", MarkedLetter },
        CharacterCase { "HangulSyllablesOfLetters", "x", "x", Of(u"\u1100\u1161\u11A8") },
        CharacterCase { "ALetterWithAHundredThousandMarks", "x ", "x ", "a" + Marks(100000), 1, false },
        CharacterCase { "AMarkOnEveryLetterThenOnlyMarks", "x", "x", MarkedLetter + Marks(300), 300, false },
        CharacterCase { "EmojiJoinedWithoutEnd", "x", "x", Of(u"\U0001F468\u200D"), 3000, false }));

QString Table(int rows, int cells, const QString& first = QString())
{
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < cells; ++i)
        row += QStringLiteral("<td>c</td>");
    return "<table>" + first + row.repeated(rows) + "</table>";
}

// A table full to the bound, 50 cells wide: a first row of plain cells, then
// rows whose first cell holds `first`.
QString DefinitionRows(const QString& first)
{
    const QString cells = QStringLiteral("<td>c</td>").repeated(49);
    return "<table><tr>" + cells + "<td>c</td></tr>"
        + ("<tr><td>" + first + "</td>" + cells + "</tr>").repeated(MaxPageTableCells / 50 - 1) + "</table>";
}

struct TableCase {
    const char* name;
    QString tables;
    bool cut;
    bool closed = true; // false: what follows belongs to the last table, as the document reads it
};

void PrintTo(const TableCase& value, std::ostream* out)
{
    *out << value.name;
}

class Tables : public ::testing::TestWithParam<TableCase> { };

TEST_P(Tables, StayWithinTheBoundAndSayWhereTheyAreCut)
{
    QTextDocument document;
    document.setHtml(PageForLayout("<p>before</p>" + GetParam().tables + "<p>after</p>", Notice));
    EXPECT_LE(testsupport::TableCellsLaidOut(document), MaxPageTableCells);
    const QString text = document.toPlainText();
    EXPECT_EQ(text.count(Notice), GetParam().cut ? 1 : 0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("before")));
    EXPECT_EQ(text.endsWith(QStringLiteral("after")), GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tables,
    ::testing::Values(TableCase { "ALargeTableWithinTheBound", Table(MaxPageTableCells / 50, 50), false },
        TableCase { "ALongTable", Table(MaxPageTableCells / 50 + 1, 50), true },
        TableCase { "AWideRow", Table(1, MaxPageTableCells + 1), true },
        // The document fills every row out to the widest: 20 rows of one cell under
        // a row 20,000 columns wide are 420,000 cells.
        TableCase {
            "ARowWideByItsColspanOverNarrowRows", Table(20, 1, "<tr><td colspan=20000>w</td></tr>"), true },
        TableCase {
            "AColspanTheReaderDecodes", Table(20, 1, "<tr><td colspan='&#50;0000'>w</td></tr>"), true },
        TableCase { "NarrowRowsUnderAWideOne",
            Table(MaxPageTableCells / 500, 1, "<tr>" + QStringLiteral("<td>c</td>").repeated(500)), true },
        // Each row's cell reaching down pushes the cells of the rows below aside: 200 x 200.
        TableCase { "CellsReachingDownIntoLaterRows",
            "<table>" + QStringLiteral("<tr><td rowspan=1000>x</td></tr>").repeated(200) + "</table>", true },
        TableCase { "ManySmallTables", Table(1, 1).repeated(MaxPageTableCells + 1), true },
        TableCase {
            "CellsWithoutTables", QStringLiteral("<td>c</td>").repeated(MaxPageTableCells + 1), true, false },
        TableCase { "NestedTables",
            "<table><tr><td>" + Table(MaxPageTableCells / 10, 10) + "</td></tr></table>", true },
        // A term or description outside its list ends the table for the reader, and
        // the cells after it make a table of their own: rows full to the bound, each
        // starting so, would double the cells laid out.
        TableCase { "DefinitionTermsInCells", DefinitionRows(QStringLiteral("<dt>t</dt>")), false },
        TableCase { "DefinitionsInCells", DefinitionRows(QStringLiteral("<dd>d</dd>")), false },
        TableCase { "DefinitionListsInCells", DefinitionRows(QStringLiteral("<dl><dt>t</dt><dd>d</dd></dl>")), false }));

} // namespace
