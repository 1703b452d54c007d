// Page markup made ready for layout: long runs of text get break points (never
// inside an entity, a style sheet or a script), and the tables of a page are cut
// where their cells, as the document fills every row out to the widest, pass the
// bound, with the notice said once where they are cut and the rest of the page kept.
#include "platform/richtext/page_content.h"

#include "support/table_cells.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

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
                          "<p>short words " + Letters(N) + Break + "</p>" },
        LayoutCase { "ALongWordGetsABreakAfterEveryRun", "<p>" + Letters(2 * N + 5) + "</p>",
            "<p>" + Letters(N) + Break + Letters(N) + Break + Letters(5) + "</p>" },
        LayoutCase { "AWordAcrossMarksIsOneRun", "<b>" + Letters(N - 6) + "</b>" + Letters(10) + " x",
            "<b>" + Letters(N - 6) + "</b>" + Letters(6) + Break + Letters(4) + " x" },
        LayoutCase { "SpacesAndLineEndsEndARun",
            Letters(N - 1) + "\n" + Letters(N - 1) + "\t" + Letters(N - 1),
            Letters(N - 1) + "\n" + Letters(N - 1) + "\t" + Letters(N - 1) },
        LayoutCase { "AnEntityIsNeverSplit", Letters(N - 2) + "&amp;" + Letters(3),
            Letters(N - 2) + "&amp;" + Break + Letters(3) },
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
}

QString Table(int rows, int cells, const QString& first = QString())
{
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < cells; ++i)
        row += QStringLiteral("<td>c</td>");
    return "<table>" + first + row.repeated(rows) + "</table>";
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
            "<table><tr><td>" + Table(MaxPageTableCells / 10, 10) + "</td></tr></table>", true }));

} // namespace
