// Quorva's page view on its own: a hostile help page whose pictures, backgrounds
// and style sheet point at a FIFO, a device, files outside the help folder (by
// absolute and relative paths and through a link) opens none of them and is
// painted with its own pictures; a page nested 60,000 deep, a word of a million
// letters and a 4 MB table open within bounded work; and pictures share one
// budget per page, each file decoded once.
#include "help/page_view.h"

#include "platform/files/local_files.h"
#include "platform/richtext/page_content.h"
#include "platform/richtext/page_style.h"

#include "support/open_watch.h"
#include "support/page_sources.h"
#include "support/pixel_probe.h"
#include "support/process_usage.h"
#include "support/table_cells.h"
#include "support/whole_characters.h"
#include "support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using help::HelpPageView;

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QImage Filled(int side, Qt::GlobalColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

using testing_support::CountPixels;

bool Red(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool Green(QColor c)
{
    return c.green() > 100 && c.red() < 60 && c.blue() < 60;
}
bool Blue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

using testsupport::WorkingFolder;

struct PageWorld {
    QTemporaryDir dir;
    QString root = dir.path();
    QString folder = root + QStringLiteral("/Help Pages/");
    HelpPageView view;

    PageWorld()
    {
        QDir().mkpath(folder);
        view.SetHelpFolder(folder);
        view.resize(600, 500);
    }
    QImage Show(const char* page)
    {
        view.setSource(QUrl::fromLocalFile(folder + QString::fromUtf8(page)));
        return view.grab().toImage();
    }
};

TEST(HelpPageView, AHostilePageOpensNoFileItMayNotShowAndIsStillPainted)
{
    PageWorld world;
    const QString& root = world.root;
    ASSERT_TRUE(Filled(40, Qt::red).save(root + "/outside.png", "PNG"));
    ASSERT_TRUE(Filled(40, Qt::green).save(world.folder + "inside.png", "PNG"));
    ASSERT_TRUE(QFile::link(root + "/outside.png", world.folder + "link.png"));
    testsupport::FifoWatch pipeOutside(root + "/pipe.png");
    testsupport::FifoWatch pipeInside(world.folder + "pipe.png");
    testsupport::FifoWatch styles(root + "/pipe.css");
    ASSERT_TRUE(pipeOutside.Made() && pipeInside.Made() && styles.Made());
    testsupport::FileOpenWatch files;
    ASSERT_TRUE(files.Watch(root + "/outside.png"));
    const QByteArray at = QFile::encodeName(root);
    Write(world.folder + "hostile.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
            + "/pipe.css\"><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
            + "/outside.png\"><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
            + "/pipe.png\"></head><body><p style=\"font-size:40px\">Help words</p>"
              "<img src=\"inside.png\" width=\"40\" height=\"40\"><img src=\""
            + at + "/outside.png\"><img src=\"" + at
            + "/pipe.png\"><img src=\"pipe.png\"><img src=\"/dev/zero\"><img src=\"../outside.png\">"
              "<img src=\"link.png\"><table background=\"../outside.png\"><tr><td>cell</td></tr></table>"
              "</body></html>");

    // Relative to this working folder, "../outside.png" is the picture outside too.
    WorkingFolder work(root + "/work");
    const qint64 readBefore = testsupport::BytesReadSoFar();
    const QImage shown = world.Show("hostile.html");

    EXPECT_EQ(files.Opened().join(u',').toStdString(), "");
    EXPECT_FALSE(pipeOutside.OpenedByOthers());
    EXPECT_FALSE(pipeInside.OpenedByOthers());
    EXPECT_FALSE(styles.OpenedByOthers());
    EXPECT_LT(testsupport::BytesReadSoFar() - readBefore, 1024 * 1024);
    EXPECT_TRUE(world.view.toPlainText().contains(QStringLiteral("Help words")));
    EXPECT_EQ(CountPixels(shown, Red), 0);
    EXPECT_GT(CountPixels(shown, Green), 40 * 40 / 2);
    EXPECT_GT(CountPixels(shown, [](QColor c) { return c.lightness() < 100 && !Green(c); }), 50);
}

TEST(HelpPageView, APageNestedSixtyThousandDeepOpensWithinBoundedWork)
{
    PageWorld world;
    const int levels = 60000;
    Write(world.folder + "deep.html",
        QByteArray("<html><body>") + QByteArray("<table><tr><td>").repeated(levels) + "deepest"
            + QByteArray("</td></tr></table>").repeated(levels) + "</body></html>");
    const double before = testsupport::ProcessorSeconds();
    world.Show("deep.html");
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 30.0);
    EXPECT_TRUE(world.view.toPlainText().contains(QStringLiteral("deepest")));
}

// A word of a million letters took 94 s to lay out, and a 4 MB table of 8,000
// rows 24 s and 475 MB; a word in a file named like markdown is read as a page too.
TEST(HelpPageView, ALongWordAndALargeTableOpenWithinBoundedWork)
{
    PageWorld world;
    const QByteArray word(1024 * 1024, 'w');
    Write(world.folder + "word.html", "<html><body><p>" + word + "</p></body></html>");
    Write(world.folder + "word.md", word);
    Write(world.folder + "table.html",
        "<html><body><table>" + ("<tr>" + QByteArray("<td>x</td>").repeated(50) + "</tr>").repeated(8000)
            + "</table><p>after</p></body></html>");
    for (const char* page : { "word.html", "word.md", "table.html" }) {
        const double before = testsupport::ProcessorSeconds();
        world.Show(page);
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 15.0) << page;
    }
    EXPECT_LE(testsupport::TableCellsLaidOut(*world.view.document()), platform::richtext::MaxPageTableCells);
    EXPECT_TRUE(world.view.toPlainText().contains(help::TableCutNotice()));
    EXPECT_TRUE(world.view.toPlainText().endsWith(QStringLiteral("after")));
}

// Emoji, flags and joined families after an odd start or a mark, and letters with
// marks: the break points of long runs split none of them (the page showed "??"
// for an emoji). Letters with a mark after one letter took 25 s to lay out and
// one letter with a megabyte of marks 38 s.
TEST(HelpPageView, BreaksSplitNoCharacterAndMarksOpenWithinBoundedWork)
{
    PageWorld world;
    const QByteArray characters = testsupport::RunsOfCharactersToKeepWhole();
    const QByteArray head = "<html><head><meta charset=\"utf-8\"></head><body><p>";
    Write(world.folder + "characters.html", head + characters + "</p></body></html>");
    Write(world.folder + "marked.html",
        head + "x" + QString::fromUtf16(u"e\u0301").repeated(350000).toUtf8() + "</p></body></html>");
    Write(world.folder + "marks.html", head + "a" + QString(500000, QChar(0x301)).toUtf8() + "</p></body></html>");
    // The letter with its marks is one character cut short, with no run to break.
    const std::pair<const char*, bool> pages[] = { { "characters.html", true }, { "marked.html", true },
        { "marks.html", false } };
    for (const auto& [page, broken] : pages) {
        SCOPED_TRACE(page);
        const double before = testsupport::ProcessorSeconds();
        world.Show(page);
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 15.0);
        const QString shown = world.view.toPlainText();
        EXPECT_EQ(testsupport::SplitCharacter(shown), "");
        EXPECT_EQ(testsupport::BreaksIn(shown) > 0, broken);
        EXPECT_LE(testsupport::LongestCharacter(shown), platform::richtext::MaxClusterCodePoints);
    }
}

// Words standing in a table outside its cells (a row's before its first cell,
// the table's own) were dropped; spaces there stay out of the page.
TEST(HelpPageView, WordsInATableOutsideItsCellsAreShown)
{
    PageWorld world;
    Write(world.folder + "loose.html",
        "<html><body><table>\n <caption>Title</caption>\n <tr>\n  <td>a</td>\n </tr>\n lost?\n"
        " <tr>row words<td>b</td></tr></table><p>after</p></body></html>");
    world.Show("loose.html");
    EXPECT_EQ(world.view.toPlainText().simplified(), QStringLiteral("Title a lost? row words b after"));
    EXPECT_EQ(testsupport::TableCellsLaidOut(*world.view.document()), 6);
}

// A table of 64 KB, 100 rows of 50 cells, took 0.4 to 0.6 s to show, forty times a
// page of paragraphs of its size: it is cut, and the page says so.
TEST(HelpPageView, ATableOfSixtyFourKilobytesIsCutAndSaysSo)
{
    PageWorld world;
    Write(world.folder + "table.html",
        "<html><body><table>" + ("<tr>" + QByteArray("<td>cell</td>").repeated(50) + "</tr>").repeated(100)
            + "</table><p>after</p></body></html>");
    world.Show("table.html");
    EXPECT_LE(testsupport::TableCellsLaidOut(*world.view.document()), platform::richtext::MaxPageTableCells);
    EXPECT_TRUE(world.view.toPlainText().contains(help::TableCutNotice()));
    EXPECT_TRUE(world.view.toPlainText().endsWith(QStringLiteral("after")));
}

// One 4096 x 4096 picture named 40 times under different queries took 64 MiB
// for each name; now it is decoded once, and three such pictures on one page
// stop at the page's budget.
TEST(HelpPageView, PicturesOfAPageShareOneBudgetAndEachFileIsDecodedOnce)
{
    PageWorld world;
    const qint64 side = 4096;
    ASSERT_TRUE(Filled(int(side), Qt::blue).save(world.folder + "big.png", "PNG"));
    ASSERT_TRUE(QFile::copy(world.folder + "big.png", world.folder + "big2.png"));
    ASSERT_TRUE(QFile::copy(world.folder + "big.png", world.folder + "big3.png"));
    QByteArray many = "<html><body>";
    for (int i = 0; i < 40; ++i)
        many += "<img src=\"big.png?" + QByteArray::number(i) + "\" width=\"12\" height=\"12\">";
    Write(world.folder + "many.html", many + "</body></html>");
    Write(world.folder + "three.html",
        "<html><body><img src=\"big.png\" width=\"12\" height=\"12\"><img src=\"big2.png\" width=\"12\" "
        "height=\"12\"><img src=\"./big3.png\" width=\"12\" height=\"12\"></body></html>");

    EXPECT_GT(CountPixels(world.Show("many.html"), Blue), 40 * 12 * 12 / 2);
    EXPECT_EQ(world.view.PicturePixelsDecoded(), side * side);

    const QImage three = world.Show("three.html");
    EXPECT_LE(world.view.PicturePixelsDecoded(), help::MaxPagePicturePixels);
    EXPECT_EQ(world.view.PicturePixelsDecoded(), 2 * side * side);
    const int blue = CountPixels(three, Blue);
    EXPECT_GT(blue, 2 * 12 * 12 / 2);
    EXPECT_LT(blue, 3 * 12 * 12);
}

// 20,000 class rules over 20,000 elements took 24 s before the first paint, one
// "q ~ p" rule over 8,000 paragraphs 45 s, 20,000 small style sheets 16 s: such
// style, past simple selectors, is left out and said atop the page, while style
// within the bounds is applied.
TEST(HelpPageView, StyleIsAppliedWithinBoundedWorkAndSaysWhenItIsLeftOut)
{
    PageWorld world;
    Write(world.folder + "rules.html",
        "<html><head><style>" + testsupport::Repeated("body .c#{color:red}", 20000) + "</style></head><body>"
            + testsupport::Repeated("<p class=c#>x</p>", 20000) + "</body></html>");
    Write(world.folder + "siblings.html",
        "<html><head><style>q ~ p{color:red}</style></head><body>" + QByteArray("<p>x</p>").repeated(8000)
            + "</body></html>");
    Write(world.folder + "sheets.html",
        "<html><body>" + QByteArray("<style>.a{}</style>").repeated(20000) + "<p>x</p></body></html>");
    for (const char* page : { "rules.html", "siblings.html", "sheets.html" }) {
        const double before = testsupport::ProcessorSeconds();
        world.Show(page);
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 8.0) << page;
        EXPECT_TRUE(world.view.toPlainText().startsWith(help::StyleLeftOutNotice() + "\nx")) << page;
    }
    Write(world.folder + "small.html",
        "<html><head><style>.c{color:#ff0000} p ~ p{font-size:40px}</style></head><body>"
        "<p>first</p><p class=c>Red words</p></body></html>");
    EXPECT_GT(CountPixels(world.Show("small.html"), Red), 200);
    EXPECT_EQ(world.view.toPlainText(), QStringLiteral("first\nRed words"));
}

// 20,000 class rules over 20,000 elements using them, left out whole before (the
// document tests every class rule against every element), are applied now,
// within a few seconds of processor time, and nothing is said.
TEST(HelpPageView, ManySimpleRulesOverManyElementsAreApplied)
{
    PageWorld world;
    Write(world.folder + "rules.html",
        "<html><head><style>" + testsupport::Repeated(".c#{color:red;font-size:30px}", 20000)
            + "</style></head><body>" + testsupport::Repeated("<p class=c#>x</p>", 20000) + "</body></html>");
    const double before = testsupport::ProcessorSeconds();
    const QImage shown = world.Show("rules.html");
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 4.0);
    EXPECT_TRUE(world.view.toPlainText().startsWith(QStringLiteral("x\nx")));
    EXPECT_GT(CountPixels(shown, Red), 200);
}

// One sheet of 50,000 rules under twenty addresses was read and parsed twenty
// times (897 MB): now once, and a second large sheet is left out unread.
TEST(HelpPageView, AStyleSheetIsReadOnceAPageAndSheetsAreBoundedTogether)
{
    PageWorld world;
    const QByteArray rules = testsupport::Repeated(".k#{color:blue}", 50000);
    ASSERT_LT(rules.size() + 40, platform::richtext::MaxPageStyleChars);
    Write(world.folder + "big.css", rules + ".c{color:#ff0000}");
    Write(world.folder + "other.css", rules + ".d{color:#ff0000}");
    QByteArray links;
    for (int i = 1; i <= 20; ++i)
        links += "<link rel=\"stylesheet\" type=\"text/css\" href=\"big.css?" + QByteArray::number(i) + "\">";
    Write(world.folder + "many.html",
        "<html><head>" + links
            + "<link rel=\"stylesheet\" type=\"text/css\" href=\"./big.css\"></head><body><p class=c "
              "style=\"font-size:40px\">Red words</p></body></html>");
    const qint64 readBefore = testsupport::BytesReadSoFar();
    const double before = testsupport::ProcessorSeconds();
    EXPECT_GT(CountPixels(world.Show("many.html"), Red), 200);
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 6.0);
    EXPECT_LT(testsupport::BytesReadSoFar() - readBefore, 2 * rules.size());
    EXPECT_EQ(world.view.toPlainText(), QStringLiteral("Red words"));

    Write(world.folder + "two.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"big.css\"><link rel=\"stylesheet\" type=\"text/css\" href=\"other.css\">"
        "</head><body><p class=d style=\"font-size:40px\">Plain words</p></body></html>");
    const qint64 twoBefore = testsupport::BytesReadSoFar();
    EXPECT_EQ(CountPixels(world.Show("two.html"), Red), 0);
    EXPECT_LT(testsupport::BytesReadSoFar() - twoBefore, rules.size() + 64 * 1024);
    EXPECT_EQ(world.view.toPlainText(), help::StyleLeftOutNotice() + "\nPlain words");
}

// A page just past the cap showed an empty page with no word.
TEST(HelpPageView, APagePastTheCapSaysSo)
{
    PageWorld world;
    QFile page(world.folder + "huge.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    ASSERT_TRUE(page.write("<p>words</p>") > 0);
    ASSERT_TRUE(page.resize(help::MaxHelpFileBytes + 1));
    page.close();
    world.Show("huge.html");
    EXPECT_EQ(world.view.toPlainText(), help::PageTooLargeMessage(world.folder + "huge.html"));
}

// Forty references to a 5000 x 5000 picture, with the process's decoding limit
// left high: the view's own bound refuses it by its size, decoding nothing.
TEST(HelpPageView, PicturesAreBoundedByTheViewItself)
{
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4096);
    PageWorld world;
    ASSERT_TRUE(Filled(5000, Qt::blue).save(world.folder + "huge.png", "PNG"));
    Write(world.folder + "huge.html", testsupport::Repeated("<img src=\"huge.png?#\" width=\"12\" height=\"12\">", 40));
    const double before = testsupport::ProcessorSeconds();
    world.Show("huge.html");
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 10.0);
    EXPECT_EQ(world.view.PicturePixelsDecoded(), 0);
    QImageReader::setAllocationLimit(limit);
}

// A folder beside the help folder whose name starts with the help folder's own
// is outside it; a style sheet swapped for a link leading there after it was
// judged is not read.
TEST(HelpPageView, AFolderBesideWhoseNameStartsTheSameIsOutside)
{
    PageWorld world;
    const QString sibling = world.root + QStringLiteral("/Help Pages2/");
    ASSERT_TRUE(QDir().mkpath(sibling));
    ASSERT_TRUE(Filled(40, Qt::red).save(sibling + "red.png", "PNG"));
    Write(sibling + "secret.css", "p{color:#ff0000}");
    Write(world.folder + "style.css", "p{color:#000000}");
    ASSERT_TRUE(QFile::link(sibling + "red.png", world.folder + "link.png"));
    testsupport::FileOpenWatch files;
    ASSERT_TRUE(files.Watch(sibling + "red.png"));
    Write(world.folder + "index.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"../Help Pages2/secret.css\"><link rel=\"stylesheet\" "
        "type=\"text/css\" href=\"style.css\"></head><body><p style=\"font-size:40px\">Help words</p>"
        "<img src=\"../Help Pages2/red.png\"><img src=\"link.png\"><img src=\""
            + QFile::encodeName(sibling) + "red.png\"></body></html>");
    EXPECT_EQ(world.view.Access(QUrl::fromLocalFile(sibling + "secret.css")), help::HelpFileAccess::Refused);

    testsupport::swapPath = world.folder + "style.css";
    testsupport::swapTarget = sibling + "secret.css";
    platform::files::SetAfterCheckForTests(testsupport::SwapInLink);
    const QImage shown = world.Show("index.html");
    platform::files::SetAfterCheckForTests(nullptr);
    EXPECT_TRUE(QFileInfo(testsupport::swapPath).isSymLink());
    EXPECT_TRUE(world.view.toPlainText().contains(QStringLiteral("Help words")));
    EXPECT_EQ(CountPixels(shown, Red), 0);
    EXPECT_EQ(files.Opened().join(u',').toStdString(), "");
}

} // namespace
