// Page markup before it reaches a text document: tables and lists nested past
// their limits become plain text, read the way the document reads marks (comments,
// attribute values, spaced, encoded and quoted names), so that no page, however
// it is written, reaches the document nested deeper; pages 60,000 levels deep
// load within a bounded amount of processor time. And the refused-resource answer.
#include "platform/richtext/page_content.h"

#include "support/process_usage.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

using platform::richtext::FlattenDeepNesting;
using platform::richtext::MaxPageElementDepth;
using platform::richtext::MaxPageListNesting;
using platform::richtext::MaxPageTableNesting;

// maxNesting is the limit for tables and for lists alike.
struct FlattenCase {
    // Each case's name is what PrintTo prints and what the name lambda at the end of
    // INSTANTIATE_TEST_SUITE_P makes the test's suffix, so it must be unique and usable as a test
    // name.
    const char* name;
    // Passed as both the table limit and the list limit, so one case cannot set them apart; the
    // default-limits test below checks that the two limits stay separate.
    int maxNesting;
    QString page;
    // The exact string FlattenDeepNesting must return, compared character for character, so
    // spacing and inserted closing marks all count.
    QString shown;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FlattenCase& value, std::ostream* out)
{
    *out << value.name;
}

class Flatten : public ::testing::TestWithParam<FlattenCase> { };

// Each case flattens its page and compares it with the expected markup.
TEST_P(Flatten, WritesThePageAsItWillBeShown)
{
    EXPECT_EQ(
        FlattenDeepNesting(GetParam().page, GetParam().maxNesting, GetParam().maxNesting), GetParam().shown);
}

// Two tables deep, with the inner table holding two rows. At a limit of 2 it comes back unchanged;
// at a limit of 1 the inner table's rows become line breaks and its cells become spaces.
const QString Nested = QStringLiteral(
    "<table><tr><td><table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table></td></tr></table>");

// Cases run in this order: limits, table structure repair, marks hidden in comments or attributes,
// odd spellings of names, fragments, and stray closers.
INSTANTIATE_TEST_SUITE_P(Cases, Flatten,
    ::testing::Values(FlattenCase { "ShallowPageStaysAsItIs", 2, Nested, Nested },
        FlattenCase { "TablePastTheLimitBecomesLinesAndSpaces", 1, Nested,
            QStringLiteral("<table><tr><td><br> a b<br> c</td></tr></table>") },
        FlattenCase { "ListPastTheLimitBecomesLines", 2,
            QStringLiteral("<ul><li><ol><li><ul><li>x</li></ul></li></ol></li></ul>"),
            QStringLiteral("<ul><li><ol><li><br>x</li></ol></li></ul>") },
        FlattenCase { "TableOutsideTheCellsIsFlattened", 2,
            QStringLiteral("<table><tr><table><tr><td>x</td></tr></table></tr></table>"),
            QStringLiteral("<table><tr><br> x</tr></table>") },
        FlattenCase { "CaptionHoldsNoTable", 3,
            QStringLiteral(
                "<table><caption><table><tr><td>c</td></tr></table></caption><tr><td>x</td></tr></table>"),
            QStringLiteral("<table><caption><br> c</caption><tr><td>x</td></tr></table>") },
        FlattenCase { "UnclosedPartsAreClosedByMarksOfTheirOwn", 2,
            QStringLiteral("<table><tr><td>a<td>b<tr><td>c</table>"),
            QStringLiteral("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>") },
        FlattenCase { "CellWithoutARowGetsOne", 2, QStringLiteral("<table><td>a</table>"),
            QStringLiteral("<table><tr><td>a</td></tr></table>") },
        FlattenCase { "CellOutsideATableGetsOneWhileOneMayOpen", 1, QStringLiteral("<td>a</td>"),
            QStringLiteral("<table><tr><td>a</td>") },
        FlattenCase { "CellOutsideATableAtTheLimitIsASpace", 1,
            QStringLiteral("<table><tr><td><ul><li><td>a</td></li></ul></td></tr></table>"),
            QStringLiteral("<table><tr><td><ul><li> a</li></ul></td></tr></table>") },
        FlattenCase { "ItemOutsideAListIsALineBreak", 2, QStringLiteral("<p><li>a</li></p>"),
            QStringLiteral("<p><br>a</p>") },
        FlattenCase { "MarksInCommentsAndAttributeValuesAreText", 1,
            QStringLiteral("<!-- <table><table> --><b title=\"<table>\" "
                           "alt='<ul>'>x</b><table><tr><td>y</td></tr></table>"),
            QStringLiteral("<!-- <table><table> --><b title=\"<table>\" "
                           "alt='<ul>'>x</b><table><tr><td>y</td></tr></table>") },
        FlattenCase { "SpacedNameIsStillATable", 1, QStringLiteral("<table><tr><td>< table\n><tr><td>x"),
            QStringLiteral("<table><tr><td><br> x") },
        FlattenCase { "EncodedAndQuotedNamesAreDropped", 2,
            QStringLiteral("<t&#97;ble>a</t&#97;ble><\"table\">b<ul\">c"), QStringLiteral("abc") },
        FlattenCase { "SelfClosedTablePartsAreDropped", 2, QStringLiteral("<table/><td/>x<br/><b/>"),
            QStringLiteral("x<br/><b/>") },
        FlattenCase { "ClosingAFlattenedTableClosesWhatItHolds", 1,
            QStringLiteral("<table><tr><td><table><b>x</table>y"),
            QStringLiteral("<table><tr><td><b>x</b>y") },
        FlattenCase { "FragmentIsCutAsTheDocumentCutsIt", 1,
            QStringLiteral("<table><tr><td><b title=\"<!--StartFragment--><table><tr><td><table><tr><td>x"
                           "<!--EndFragment-->\">y</b></td></tr></table>"),
            QStringLiteral("<!--StartFragment --><table><tr><td><br> x") },
        FlattenCase {
            "StrayClosingMarksAreDropped", 2, QStringLiteral("a</td></table></b>b"), QStringLiteral("ab") }),
    [](const auto& info) { return std::string(info.param.name); });

// The one-argument overload applies MaxPageElementDepth to plain elements. Every opening mark past
// that depth is dropped together with its matching closer, so the result stays balanced and keeps
// both x and y.
TEST(FlattenElements, ElementsPastTheDepthLoseTheirMarksNotTheirText)
{
    // Fifty levels past the depth, so the dropped marks are plainly more than a boundary
    // off-by-one.
    const QString page = QStringLiteral("<b>").repeated(MaxPageElementDepth + 50) + QStringLiteral("x")
        + QStringLiteral("</b>").repeated(MaxPageElementDepth + 50) + QStringLiteral("y");
    EXPECT_EQ(FlattenDeepNesting(page),
        QStringLiteral("<b>").repeated(MaxPageElementDepth) + QStringLiteral("x")
            + QStringLiteral("</b>").repeated(MaxPageElementDepth) + QStringLiteral("y"));
}

// How deep the document nests tables (frames within frames) and lists.
struct Depth {
    // Deepest count of tables found inside tables, counted from the root frame, which is zero.
    int tables = 0;
    // Deepest list nesting, read from the list format's indent.
    int lists = 0;
};

// Walks the frame tree, adding one only for frames that are tables. Other frames pass their count
// down unchanged, and each child is visited, so depth ends as the maximum over every path.
void Measure(QTextFrame* frame, int tables, Depth& depth)
{
    // Example: root (0) → table (1) → table nested in its cell (2), so two tables nested give 2.
    const int here = tables + (qobject_cast<QTextTable*>(frame) ? 1 : 0);
    depth.tables = std::max(depth.tables, here);
    for (QTextFrame* child : frame->childFrames())
        Measure(child, here, depth);
}

// Parses the markup with QTextDocument, the reader the flattened page will meet, so the count is
// what that reader builds rather than what the marks seem to say.
Depth Measure(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    Depth depth;
    Measure(document.rootFrame(), 0, depth);
    // Each block that belongs to a list reports that list's indent, and the test that follows
    // relies on four nested lists giving 4. Taking the maximum over all blocks gives the deepest
    // nesting.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.textList())
            depth.lists = std::max(depth.lists, block.textList()->format().indent());
    return depth;
}

// Pages written to pass a count that reads marks differently from the document.
TEST(FlattenedPage, NoHostilePageReachesTheDocumentNestedDeeper)
{
    const int limit = 3;
    // Each pattern repeats ten times, so read as written it would nest far past 3. Each one
    // targets a different way of hiding or implying a table or list: implied cells or rows,
    // unclosed parts, self-closed marks, odd spacing and case, captions and sections, and fragment
    // comments inside an attribute.
    const QStringList pages {
        QStringLiteral("<table><tr><td>").repeated(10),
        QStringLiteral("<td>").repeated(10),
        QStringLiteral("<tr>").repeated(10),
        QStringLiteral("<ul><li>").repeated(10),
        QStringLiteral("<table><tr><td><ul><li><td><table></ul>").repeated(10),
        QStringLiteral("<table><tr><td><p><table><tr><td></p>").repeated(10),
        QStringLiteral("<li><ol><li><ul>").repeated(10),
        QStringLiteral("<table><tr><td><table/><b><table x=\"/>\"><tr><td>").repeated(10),
        QStringLiteral("<table><tr><td><!-- --><!x><table\t><tr\n><td ").repeated(10),
        QStringLiteral("<table><caption><table><thead><tr><th><table><tbody><tr><td>").repeated(10),
        QStringLiteral("<TABLE><TR><TD></TBODY></B><Table><Tr><Td>").repeated(10),
        QStringLiteral("<!--EndFragment--><b title=\"<!--StartFragment-->")
            + QStringLiteral("<table><tr><td>").repeated(10) + QStringLiteral("<!--EndFragment-->\">"),
    };
    for (const QString& page : pages) {
        // The same limit is used for tables and for lists, and both must hold for every page.
        const Depth depth = Measure(FlattenDeepNesting(page, limit, limit));
        // On failure, the message prints the page that got through.
        EXPECT_LE(depth.tables, limit) << page.toStdString();
        EXPECT_LE(depth.lists, limit) << page.toStdString();
    }
}

// Tag soup from a fixed seed: whatever the order of marks, the document never
// nests deeper than the limit (the unflattened soup does, so the soup is a test).
TEST(FlattenedPage, TagSoupNeverNestsPastTheLimit)
{
    const int limit = 3;
    const QStringList marks { "<table>", "</table>", "<tr>", "</tr>", "<td>", "</td>", "<th>", "<ul>",
        "</ul>", "<ol>", "</ol>", "<li>", "</li>", "<p>", "</p>", "<b>", "</b>", "<div>", "</div>", "<thead>",
        "<tbody>", "</tbody>", "<caption>", "x", " ", "<td/>", "<br>", "<dl>", "<dd>", "<img>", "</img>",
        "<table border=1>", "</th>", "</thead>", "</caption>", "<tfoot>", "</tfoot>", "<dt>", "</dl>", "<p/>",
        "<li/>", "<ul type=a>", "<td colspan=2>", "<!--x-->" };
    // A fixed seed makes every run build the same thousand pages, so a failure repeats.
    QRandomGenerator random(2026);
    // Counts soups that nest too deep before flattening, showing that the soup really tests the
    // flattener.
    int rawTooDeep = 0;
    for (int page = 0; page < 1000; ++page) {
        QString html;
        // 120 marks drawn uniformly from the list above, text and comments included.
        for (int i = 0; i < 120; ++i)
            html += marks[random.bounded(int(marks.size()))];
        if (Measure(html).tables > limit)
            ++rawTooDeep;
        const Depth depth = Measure(FlattenDeepNesting(html, limit, limit));
        // ASSERT stops at the first page that gets through and prints it.
        ASSERT_LE(depth.tables, limit) << html.toStdString();
        ASSERT_LE(depth.lists, limit) << html.toStdString();
    }
    // More than 20 of the 1000 raw soups must exceed the limit, or the test would prove nothing.
    EXPECT_GT(rawTooDeep, 20);
}

// With the limits a page view uses, tables four deep are cut to three while lists
// four deep stay whole: a swap of the two limits, or one used for both, shows here.
TEST(FlattenedPage, TheDefaultLimitsCutTablesAndListsApart)
{
    // Ties the expected numbers below to the default limits: if either default changes, this fails
    // to compile instead of quietly testing something else.
    static_assert(MaxPageTableNesting == 3 && MaxPageListNesting > 4);
    const QString tables = QStringLiteral("<table><tr><td>").repeated(4) + QStringLiteral("x");
    const QString lists = QStringLiteral("<ul><li>").repeated(4) + QStringLiteral("y");
    // The unflattened pages really are four deep, so the results below come from flattening.
    ASSERT_EQ(Measure(tables).tables, 4);
    ASSERT_EQ(Measure(lists).lists, 4);

    const Depth cut = Measure(FlattenDeepNesting(tables));
    EXPECT_EQ(cut.tables, 3);
    const Depth kept = Measure(FlattenDeepNesting(lists));
    EXPECT_EQ(kept.lists, 4);
    // Both in one page: each limit holds for its own kind only.
    const Depth both = Measure(
        FlattenDeepNesting(lists + QStringLiteral("</li></ul>").repeated(4) + tables));
    EXPECT_EQ(both.tables, 3);
    EXPECT_EQ(both.lists, 4);
}

// 60,000 levels of tables, lists, both, and plain elements: the page is written,
// read and laid out within a processor-time bound far above what it takes (the
// layout alone would take hours at 26 levels of tables).
TEST(FlattenedPage, SixtyThousandLevelsLoadWithinBoundedWork)
{
    const int levels = 60000;
    const QStringList pages {
        QStringLiteral("<table><tr><td>x").repeated(levels),
        QStringLiteral("<ul><li>x").repeated(levels),
        QStringLiteral("<table><tr><td><ol><li>").repeated(levels / 2),
        QStringLiteral("<div>x").repeated(levels),
    };
    for (const QString& page : pages) {
        // Processor time, not wall time, is measured, and it spans flattening, parsing and layout
        // together.
        const double before = testsupport::ProcessorSeconds();
        const QString shown = FlattenDeepNesting(page);
        QTextDocument document;
        document.setHtml(shown);
        // Setting a width and asking for the document size makes the layout actually run on the
        // flattened page.
        document.setTextWidth(600);
        // A positive height shows the layout produced content rather than giving up.
        EXPECT_GT(document.documentLayout()->documentSize().height(), 0);
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 30.0) << page.left(40).toStdString();
        const Depth depth = Measure(shown);
        EXPECT_LE(depth.tables, MaxPageTableNesting);
        EXPECT_LE(depth.lists, MaxPageListNesting);
        // The mixed page contains no x, so only it is exempt from the text check.
        EXPECT_TRUE(
            document.toPlainText().contains(QLatin1Char('x')) || page.startsWith(u"<table><tr><td><ol>"));
    }
}

TEST(RefusedResource, IsAnEmptyValidPictureOrEmptyText)
{
    // The image answer must be a real QImage, not null, whose first pixel is fully transparent.
    const QVariant picture = platform::richtext::RefusedResource(QTextDocument::ImageResource);
    ASSERT_EQ(picture.userType(), QMetaType::QImage);
    EXPECT_FALSE(picture.value<QImage>().isNull());
    EXPECT_EQ(picture.value<QImage>().pixelColor(0, 0).alpha(), 0);
    // Both text kinds must get a valid, non-null variant that holds no bytes, not an empty
    // QVariant.
    for (int type : { int(QTextDocument::HtmlResource), int(QTextDocument::StyleSheetResource) }) {
        const QVariant text = platform::richtext::RefusedResource(type);
        EXPECT_TRUE(text.isValid());
        EXPECT_FALSE(text.isNull());
        EXPECT_TRUE(text.toByteArray().isEmpty());
    }
}

} // namespace
