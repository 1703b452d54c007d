// The page index: which pages the walk takes, in which order, and the title and
// key of each.
#include "help/page_index.h"

#include "help_pages.h"
#include "support/process_usage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace help;
using help_test::HelpPages;

namespace {

// One index row's title, key and path cells.
struct Row {
    QString title;
    QString key;
    QString path;
};

// Rows whose first cell is empty are skipped, so rows the table holds but the walk did not fill
// are not counted.
std::vector<Row> Rows(const core::TextTable& index)
{
    std::vector<Row> rows;
    for (int r = 0; r < index.Rows(); ++r)
        if (!index.Cell(0, r).isEmpty())
            rows.push_back(
                { index.Cell(TitleColumn, r), index.Cell(KeyColumn, r), index.Cell(PathColumn, r) });
    return rows;
}

// Gives the first row with exactly this path, or null. The comparison is case sensitive.
const Row* FindByPath(const std::vector<Row>& rows, const QString& path)
{
    for (const Row& row : rows)
        if (row.path == path)
            return &row;
    return nullptr;
}

// A PageWork whose yield callback does nothing. Its other members keep PageWork's defaults, which
// later tests replace one at a time.
PageWork Quiet()
{
    PageWork work;
    work.yield = [] {};
    return work;
}

TEST(HelpIndex, WalksFolderAfterFolderAndTakesOnlyHtmlPages)
{
    HelpPages pages;
    pages.Page("index.html", "Start");
    pages.Page("faq.html", "Questions");
    pages.Page("tests/disk.html", "Disk");
    pages.Page("tests/deep/cd.html", "Cd");
    pages.Page("old.htm", "Old");
    pages.Write("brontal.rlp", "lang0=Help\r\n");
    pages.Write("notes.txt", "<o:subject>Notes</o:subject>");

    // The table starts with three columns and one row, and the walk grows it. Of the seven files
    // only the four ".html" pages count. "old.htm", "brontal.rlp" and "notes.txt" stay out,
    // although "notes.txt" holds a title marker.
    core::TextTable index(3, 1);
    ASSERT_TRUE(FillPageIndex(pages.Folder(), index, Quiet()));
    const std::vector<Row> rows = Rows(index);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(index.Rows(), 4); // no empty row left behind

    // Breadth first: the folder's own pages (in the listing's order), then each level below.
    const QSet<QString> top { rows[0].path, rows[1].path };
    // A set, because the test does not fix the order of the two top pages; only the folder levels
    // are ordered.
    EXPECT_EQ(top, (QSet<QString> { pages.Path("index.html"), pages.Path("faq.html") }));
    EXPECT_EQ(rows[2].path, pages.Path("tests/disk.html"));
    EXPECT_EQ(rows[3].path, pages.Path("tests/deep/cd.html"));
    EXPECT_EQ(UsedRows(index), 4);
    EXPECT_EQ(CountCaption("Pages:", UsedRows(index)), "Pages: 4");
}

TEST(HelpIndex, TitlesAreLowerCasedAndMadeListSafe)
{
    HelpPages pages;
    pages.Page("amp.html", "Tips &amp; Tricks");
    pages.Page("single.html", "Save & Load");
    pages.Page("soft.html", "Long=\r\nTitle");
    pages.Page("blanks.html", "  Spaced Out ");
    pages.Write("upper.html", "<O:SUBJECT>Shouting</O:SUBJECT>");
    pages.Write("twice.html", "<o:subject>First</o:subject><o:subject>Second</o:subject>");
    pages.Write("accents.html", "<O:Subject>Grüße & ÉTÉ</O:Subject>");

    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, Quiet());
    const std::vector<Row> rows = Rows(index);
    // "&amp;" becomes "and" and a lone '&' becomes "&&". "=\r\n" is removed, blanks are kept,
    // markers match in any letter case, the first pair wins, and non-ASCII letters are lowered as
    // well.
    const struct {
        const char* file;
        QString title;
    } cases[] = {
        { "amp.html", "tips and tricks" },
        { "single.html", "save && load" },
        { "soft.html", "longtitle" },
        { "blanks.html", "  spaced out " }, // untrimmed
        { "upper.html", "shouting" },
        { "twice.html", "first" },
        { "accents.html", QString::fromUtf8("grüße && été") },
    };
    for (const auto& c : cases) {
        const Row* row = FindByPath(rows, pages.Path(c.file));
        ASSERT_NE(row, nullptr) << c.file;
        EXPECT_EQ(row->title, c.title) << c.file;
    }
}

TEST(HelpIndex, PageWithoutUsableTitleIsIndexedUnderItsFileName)
{
    HelpPages pages;
    pages.Write("no_marker.html", "<html><body>nothing</body></html>");
    pages.Write("unclosed.html", "<o:subject>Never closed");
    pages.Write("closed_before.html", "</o:subject> then <o:subject>open");
    pages.Write("empty_title.html", "<o:subject></o:subject>");
    pages.Write("blank_title.html", "<o:subject>   </o:subject>");
    pages.Write("Empty_File.html", "");

    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, Quiet());
    // Each page falls back to its lower-cased file name, for example "Empty_File.html" to
    // "empty_file.html". A title of three blanks counts as unusable, although the blanks around
    // "Spaced Out" in the earlier test are kept.
    const std::vector<Row> rows = Rows(index);
    ASSERT_EQ(rows.size(), 6u);
    for (const char* file : { "no_marker.html", "unclosed.html", "closed_before.html", "empty_title.html",
             "blank_title.html", "Empty_File.html" }) {
        const Row* row = FindByPath(rows, pages.Path(file));
        ASSERT_NE(row, nullptr) << file;
        EXPECT_EQ(row->title, QString(file).toLower()) << file;
    }
}

TEST(HelpIndex, KeyIsTheNameWithoutEndingAndPathKeepsItsLetterCase)
{
    HelpPages pages;
    pages.Page("Sub/Test2_Disk.HTML", "Disk");
    pages.Page("a.html.html", "Twice");

    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, Quiet());
    const std::vector<Row> rows = Rows(index);
    const Row* upper = FindByPath(rows, pages.Path("Sub/Test2_Disk.HTML"));
    ASSERT_NE(upper, nullptr);
    // The digit goes, "_" is kept like the letters; the path still opens the file.
    EXPECT_EQ(upper->key, "test_disk");
    EXPECT_TRUE(QFile::exists(upper->path));
    const Row* twice = FindByPath(rows, pages.Path("a.html.html"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->key, "a");
}

TEST(HelpIndex, FollowsNoSymbolicLink)
{
    HelpPages pages;
    pages.Page("index.html", "Start");
    pages.Page("sub/page.html", "Sub page");
    HelpPages outside;
    outside.Page("secret.html", "Outside");
    // A folder link back up to the help folder would loop for ever if followed.
    ASSERT_TRUE(QFile::link(pages.Folder(), pages.Path("sub/loop")));
    ASSERT_TRUE(QFile::link(outside.Folder(), pages.Path("elsewhere")));
    ASSERT_TRUE(QFile::link(outside.Path("secret.html"), pages.Path("linked.html")));
    ASSERT_TRUE(QFile::link(pages.Path("gone.html"), pages.Path("dangling.html")));

    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, Quiet());
    const std::vector<Row> rows = Rows(index);
    // Only the two real pages remain. The links to a folder, to the outside folder, to a file and
    // to a missing file are all skipped.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(FindByPath(rows, pages.Path("index.html")), nullptr);
    EXPECT_NE(FindByPath(rows, pages.Path("sub/page.html")), nullptr);
}

TEST(HelpIndex, PageThatCannotBeReadIsLeftOut)
{
    HelpPages pages;
    pages.Page("good.html", "Good");
    const QString locked = pages.Page("locked.html", "Locked");

    PageWork work = Quiet();
    // The replaced reader fails for one page only. That page is left out entirely, not listed
    // under its file name as a page without a title is.
    work.readPage = [&](const QString& path) -> std::optional<QString> {
        if (path == locked)
            return std::nullopt;
        return ReadPageFile(path);
    };
    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, work);
    const std::vector<Row> rows = Rows(index);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "good");
}

// Pages whose opening or reading fails, for any user: a folder under a page's name
// cannot be opened as a file; the process's own memory file opens and then fails
// on the first read.
TEST(HelpIndex, PageFilesThatCannotBeReadGiveNothing)
{
    HelpPages pages;
    ASSERT_TRUE(QDir().mkpath(pages.Path("folder.html")));
    EXPECT_FALSE(ReadPageFile(pages.Path("folder.html")).has_value());
    EXPECT_FALSE(ReadPageFile(pages.Path("missing.html")).has_value());
    EXPECT_FALSE(ReadPageFile(QString()).has_value());
    // A pipe in a page's place is neither waited on nor read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pages.Path("pipe.html")).constData(), 0600), 0);
    EXPECT_FALSE(ReadPageFile(pages.Path("pipe.html")).has_value());
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc/self/mem")).isFile());
    EXPECT_FALSE(ReadPageFile(QStringLiteral("/proc/self/mem")).has_value());
    EXPECT_EQ(ReadPageFile(pages.Page("good.html", "Good")).value_or(QString()).contains("Good"), true);

    core::TextTable index(3, 1);
    FillPageIndex(pages.Folder(), index, Quiet());
    const std::vector<Row> rows = Rows(index);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "good");
}

// The counter shows which fills read pages. The first fill finds no page, returns true and marks
// nothing built. The second reads the one page. The third returns false, reads nothing and ignores
// "later.html".
TEST(HelpIndex, BuiltOnceAndWalkedAgainOnlyWhileEmpty)
{
    HelpPages pages;
    core::TextTable index(3, 1);
    int reads = 0;
    PageWork work = Quiet();
    work.readPage = [&](const QString& path) {
        ++reads;
        return ReadPageFile(path);
    };

    // No page yet: nothing is marked built, so the next switch walks again.
    EXPECT_TRUE(FillPageIndex(pages.Folder(), index, work));
    EXPECT_FALSE(IsPageIndexBuilt(index));
    EXPECT_EQ(UsedRows(index), 0);
    EXPECT_EQ(CountCaption("Pages:", UsedRows(index)), "Pages: 0");

    pages.Page("index.html", "Start");
    EXPECT_TRUE(FillPageIndex(pages.Folder(), index, work));
    EXPECT_TRUE(IsPageIndexBuilt(index));
    EXPECT_EQ(reads, 1);

    pages.Page("later.html", "Later");
    EXPECT_FALSE(FillPageIndex(pages.Folder(), index, work));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(UsedRows(index), 1);
}

TEST(HelpIndex, MissingFolderGivesAnEmptyIndex)
{
    // A table built with no sizes still ends with one row and three columns after a walk of a
    // missing folder.
    core::TextTable index;
    HelpPages pages;
    FillPageIndex(pages.Path("no-such-folder/"), index, Quiet());
    EXPECT_EQ(index.Rows(), 1);
    EXPECT_EQ(index.Columns(), 3);
    EXPECT_FALSE(IsPageIndexBuilt(index));
}

TEST(HelpIndex, ShippedPagesAllCarryTheirOwnTitles)
{
    // The folder is found relative to the fixtures folder. A title equal to the lower-cased file
    // name would mean the page fell back to its name, so every shipped page must have a marked
    // title and a key that is not empty.
    const QString folder = QStringLiteral(BRONTAL_FIXTURES_DIR "/../../data/program/data/languages/english/");
    const QStringList files = QDir(folder).entryList({ "*.html" }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    core::TextTable index(3, 1);
    FillPageIndex(folder, index, Quiet());
    const std::vector<Row> rows = Rows(index);
    EXPECT_EQ(int(rows.size()), files.size());
    for (const Row& row : rows) {
        EXPECT_NE(row.title, QFileInfo(row.path).fileName().toLower()) << row.path.toStdString();
        EXPECT_FALSE(row.key.isEmpty()) << row.path.toStdString();
    }
}

// The index finds an ASCII page's title in its bytes; a page in any other
// script goes through the lower-cased text. Both give the same title.
TEST(HelpIndex, TitleFromBytesEqualsTitleFromText)
{
    // Both routes must agree on each page. In "near_misses_then_pair" the stray '<' before the
    // opening marker is skipped, while the '<' before the closing marker stays, giving "e<". In
    // "near_misses_first" the closing marker lacks '>', so there is no pair. Entities stay as
    // written in a title found here, unlike in the index, where "amp.html" gives "and".
    const struct {
        const char* name;
        QString page;
        QString title;
    } cases[] = {
        { "plain", "x<o:subject>Tips</o:subject>y", "tips" },
        { "markers_in_capitals", "<O:SUBJECT>Loud</O:Subject>", "loud" },
        { "first_pair_wins", "<o:subject>A</o:subject><o:subject>B</o:subject>", "a" },
        { "close_before_open_is_skipped", "</o:subject><o:subject>C</o:subject>", "c" },
        { "no_close", "<o:subject>open end", "" },
        { "no_open", "text</o:subject>", "" },
        { "cut_marker", "<o:subjec", "" },
        { "untrimmed_entities_kept", "<o:subject> A &amp; B </o:subject>", " a &amp; b " },
        { "near_misses_first", "<o:subj <o:subject>D</o:subject", "" },
        { "near_misses_then_pair", "<o:subj <<o:subject>E<</o:subject>", "e<" },
        { "non_ascii", QString::fromUtf8("<O:Subject>Grüße ÉTÉ</O:Subject>"), QString::fromUtf8("grüße été") },
        { "empty", "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageTitleOfText(c.page), c.title) << c.name;
        EXPECT_EQ(PageTitleOfBytes(c.page.toUtf8()), c.title) << c.name;
    }
}

TEST(HelpIndex, TextCleanUps)
{
    // "&amp;amp;" gives "andamp;": one pass from left to right, with no second look at the output.
    // "=\n" without "\r" is not a soft break. LettersOnly keeps ASCII letters, CR, LF and "[]^_`",
    // and drops digits, blanks, '&', ';', '=', braces and the non-ASCII 'é'.
    const struct {
        QString in;
        QString safe;
        QString letters;
    } cases[] = {
        { "a &amp; b", "a and b", "aampb" },
        { "&amp;amp;", "andamp;", "ampamp" },
        { "R&D", "R&&D", "RD" },
        { QString("x=\r\ny"), "xy", QString("x\r\ny") },
        { QString("x=\ny"), QString("x=\ny"), QString("x\ny") },
        { "[a]_^`{z}", "[a]_^`{z}", "[a]_^`z" },
        { QString::fromUtf8("café 9"), QString::fromUtf8("café 9"), "caf" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeTitleListSafe(c.in), c.safe) << c.in.toStdString();
        EXPECT_EQ(LettersOnly(c.in), c.letters) << c.in.toStdString();
    }
}

} // namespace

namespace {

// A 200 MB page cost 0.85 GB to index or search; over the cap it is left out
// unread, named for the user, and scores nothing.
TEST(HelpIndex, APageOverTheCapIsLeftOutUnread)
{
    HelpPages pages;
    pages.Page("index.html", "Start");
    const QString huge = pages.Page("huge.html", "Huge");
    // The file is grown to 200 MB after its title is written. The index keeps only "start",
    // scoring gives 0, and under 1 MB is read in all. The left-out list names the page by file
    // name, not by path.
    ASSERT_TRUE(QFile(huge).resize(200 * 1024 * 1024)); // sparse: no disk space used
    core::TextTable index(3, 1);
    QStringList leftOut;
    const qint64 before = testsupport::BytesReadSoFar();
    FillPageIndex(pages.Folder(), index, Quiet(), &leftOut);
    EXPECT_EQ(ScorePage(huge, { QStringLiteral("huge") }, Quiet()), 0);
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
    const std::vector<Row> rows = Rows(index);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "start");
    EXPECT_EQ(leftOut, QStringList { QStringLiteral("huge.html") });
    EXPECT_TRUE(LeftOutPagesMessage(leftOut).contains(QStringLiteral("huge.html")));
}

// A page whose name is not UTF-8 cannot be opened by the name the walk gets back;
// it was left out without a word. Now it is named among the pages left out.
TEST(HelpIndex, APageNamedInBytesThatAreNotUtf8IsNamedAsLeftOut)
{
    HelpPages pages;
    pages.Page("index.html", "Start");
    // The name is built from raw bytes and written with open, because the name holds a byte that
    // is not valid UTF-8. The test checks only the start and end of the listed name, not how the
    // middle byte is shown.
    const QByteArray name = QFile::encodeName(pages.Folder()) + "caf\xe9.html";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "<o:subject>Cafe</o:subject>", 27), 27);
    ::close(fd);
    core::TextTable index(3, 1);
    QStringList leftOut;
    FillPageIndex(pages.Folder(), index, Quiet(), &leftOut);
    EXPECT_EQ(Rows(index).size(), 1u);
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_TRUE(leftOut[0].startsWith(QStringLiteral("caf")));
    EXPECT_TRUE(leftOut[0].endsWith(QStringLiteral(".html")));
    ::unlink(name.constData()); // the temporary folder cannot remove what it cannot name
}

} // namespace
