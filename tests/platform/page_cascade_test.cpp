// A page's simple inline style sheets are resolved before the document reads the
// page: each element gets the declarations it matches as a style attribute of its
// own, and the sheets are taken out. What the document shows must not change: each
// page below is drawn once as the document applies its sheets itself and once as
// the views hand it over, and the two pictures must be the same. Sheets outside the
// simple kind stay with the document, within its bounds.
#include "platform/richtext/page_cascade.h"
#include "platform/richtext/page_content.h"
#include "platform/richtext/page_style.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using platform::richtext::CascadeElement;
using platform::richtext::FlattenDeepNesting;
using platform::richtext::PageForLayout;
using platform::richtext::PageStyle;
using platform::richtext::SimpleCascade;

QImage Drawn(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(400);
    QImage image(400, int(document.size().height()) + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

struct Case {
    const char* what;
    const char* page;
};

// Each page differs from plain text in what its sheets do, so that a cascade
// applied in another order, or not at all, draws another picture.
const Case Simple[] = {
    { "id over class over name",
        "<html><head><style>#i{color:#0000ff} .c{color:#00ff00} p{color:#ff0000;font-size:20px}</style></head>"
        "<body><p id=i class=c>id</p><p class=c>class</p><p>name</p></body></html>" },
    { "id over class over name, written the other way round",
        "<html><head><style>p{color:#ff0000;font-size:20px} .c{color:#00ff00} #i{color:#0000ff}</style></head>"
        "<body><p id=i class=c>id</p><p class=c>class</p><p>name</p></body></html>" },
    { "the later of equal rules wins",
        "<html><head><style>.a{color:#ff0000} .b{color:#0000ff} p{font-size:22px} p{font-size:12px}</style>"
        "</head><body><p class=\"a b\">both</p><p class=\"b a\">both again</p></body></html>" },
    { "the element's own style wins, whatever stands before it",
        "<html><head><style>.a{color:#ff0000;font-size:30px} .r{text-align:right}</style></head><body>"
        "<p class=a style=\"color:#0000ff\">own</p><p align=center class=r>align after</p>"
        "<p class=r align=center>align before</p><p style=\"text-align:left\" class=r>own left</p></body></html>" },
    { "several classes",
        "<html><head><style>.a.b{font-weight:bold;color:#008000} .a{font-size:24px} .b{color:#ff0000}</style>"
        "</head><body><p class=\"a b\">a b</p><p class=\"b  a\">b a</p><p class=a>a</p><p class=b>b</p>"
        "<p class=\"a\tb\">tab</p></body></html>" },
    { "rules on body and html",
        "<html><head><style>body{background-color:#ffff00;color:#008000;font-size:18px} html{color:#ff0000}"
        "</style></head><body><p>words</p><p style=\"color:#0000ff\">blue</p></body></html>" },
    { "inheritance",
        "<html><head><style>div.x{color:#ff0000;font-size:24px;background-color:#c0c0ff} .y{color:#0000ff}"
        "</style></head><body><div class=x><p>child <b>bold</b> <span class=y>blue</span></p></div>"
        "<div class=x style=\"color:#00ff00\"><p>own over sheet</p></div></body></html>" },
    { "shared by several elements, on a page without a body",
        "<style>.a{color:#ff0000;font-size:20px} p{margin-left:30px}</style><p class=a>one</p><p class=a>two</p>"
        "<p class=a style=\"color:#0000ff\">own</p>text" },
    { "a page without a body",
        "<style>body{color:#ff0000} p{font-size:20px;margin-left:30px} i{color:#0000ff}</style>"
        "<p>words <i>italic</i></p>text" },
    { "any element, and names in capitals",
        "<html><head><style>*{color:#ff0000} P{color:#0000ff} *.k{font-size:26px} H2{margin-left:40px}</style>"
        "</head><body><p>p</p><h2 class=k>h2</h2><div>div</div></body></html>" },
    { "sheets in the body apply after them; equal weights in two sheets",
        "<html><body><p class=a>before</p><style>.a{color:#ff0000} p{font-size:20px}</style>"
        "<p class=a>after</p><style>.a{color:#0000ff} .b{color:#00ff00}</style><p class=\"a b\">last</p><p class=a>tie</p>"
        "</body></html>" },
    { "selector lists, spaces and comments",
        "<html><head><style>/* heads */ h1 , .a {color:#ff0000} p{ color : #0000ff ; /* size */ font-size: 20px ; }"
        "\n.b,.c{font-style:italic}</style></head><body><h1>h1</h1><p class=a>a</p><p class=c>c</p></body></html>" },
    { "quoted values and functions",
        "<html><head><style>.f{font-family:\"DejaVu Serif\", serif;font-size:20px} .g{color:rgb(0,128,0);"
        "font-family:'DejaVu Sans Mono'}</style></head><body><p class=f>serif</p><p class=g>mono</p></body></html>" },
    { "a comment's opening within quoted values",
        "<html><head><style>.q{font-family:\"/*\";color:#ff0000} .r{font-family:'/*x', serif;/* note */"
        "font-size:20px}</style></head><body><p class=q>q</p><p class=r>r</p></body></html>" },
    { "tables, lists and links",
        "<html><head><style>td{background-color:#cccccc;padding:4px} table{margin-left:20px} .h{font-weight:bold}"
        " li{color:#800000} ul{margin-left:30px} a{color:#008000} a.x{color:#ff00ff}</style></head><body>"
        "<table border=1><tr><td class=h>one</td><td>two</td></tr></table><ul><li>item</li><li class=h>bold</li>"
        "</ul><p><a href=\"x.html\">link</a> <a class=x href=\"y.html\">other</a></p></body></html>" },
    { "an id with a class, and spacing",
        "<html><head><style>#i.c{color:#ff0000} #i{font-size:22px} p.c{margin-top:30px;line-height:150%}"
        " .c{padding-left:10px}</style></head><body><p id=i class=c>both</p><p id=i>id</p><p class=c>class</p>"
        "</body></html>" },
};

// The simple sheets are taken out of the page, and the page draws as the document
// draws it with them.
TEST(PageCascade, ASimpleSheetDrawsAsTheDocumentAppliesIt)
{
    for (const Case& c : Simple) {
        const QString page = QString::fromUtf8(c.page);
        PageStyle style;
        const QString ready = PageForLayout(page, QStringLiteral("cut"), style);
        const QRegularExpression sheet(QStringLiteral("<style>([^<]*)</style>"));
        for (const QRegularExpressionMatch& found : sheet.globalMatch(page))
            EXPECT_FALSE(ready.contains(found.captured(1))) << c.what << ": the sheet was left with the document";
        EXPECT_FALSE(style.LeftOut()) << c.what;
        const QImage expected = Drawn(FlattenDeepNesting(page));
        EXPECT_NE(expected, Drawn(FlattenDeepNesting(page).remove(QRegularExpression("<style>[^<]*</style>"))))
            << c.what << ": the page shows nothing of its style";
        EXPECT_EQ(Drawn(ready), expected) << c.what << "\n" << ready.toStdString();
    }
}

// Sheets with anything past simple selectors and declarations stay with the
// document, as written.
TEST(PageCascade, OtherSheetsStayWithTheDocument)
{
    const char* const pages[] = {
        "<style>div p{color:red}</style><div><p>x</p></div>",
        "<style>p > b{color:red}</style><p><b>x</b></p>",
        "<style>a:hover{color:red}</style><a href=x>x</a>",
        "<style>p[title]{color:red}</style><p title=t>x</p>",
        "<style>p{color:red !important}</style><p>x</p>",
        "<style>@media screen { p{color:red} }</style><p>x</p>",
        "<style>.a{color:red}</style><link rel=stylesheet type=\"text/css\" href=\"x.css\"><p class=a>x</p>",
        "<style><!-- .a{color:red} --></style><p class=a>x</p>",
        "<style>.a{content:\"&amp;\"}</style><p class=a>x</p>",
        "<style>.a{color:red}</style><p class=\"&#97;\">x</p>",
        "<style>.a{color:red}</style><p cl&#97;ss=a>x</p>",
        "<style>.a{color:red;;font-size:2px}</style><p class=a>x</p>",
        "<style>.1a{color:red}</style><p class=1a>x</p>",
        "<style>#a#b{color:red}</style><p id=a>x</p>",
    };
    for (const char* page : pages) {
        PageStyle style;
        const QString ready = PageForLayout(QString::fromUtf8(page), QStringLiteral("cut"), style);
        EXPECT_TRUE(ready.contains(u'{')) << page;
        EXPECT_FALSE(style.LeftOut()) << page;
    }
}

// A help page of a few dozen rules, some with descendant selectors, over a few
// thousand elements keeps its style, applied by the document.
TEST(PageCascade, AnOrdinaryPageWithDescendantRulesKeepsItsStyle)
{
    QString sheet;
    for (int i = 0; i < 30; ++i)
        sheet += QStringLiteral(".k%1{color:#ff0000}").arg(i);
    sheet += QStringLiteral("div p{font-size:20px} .note b{color:#0000ff} ul li{margin-left:4px} h2{color:#008000}");
    QString body;
    for (int i = 0; i < 500; ++i)
        body += QStringLiteral("<div class=note><h2>Head</h2><p class=k%1>Some <b>bold</b> words</p><ul><li>item</li>"
                               "</ul></div>")
                    .arg(i % 30);
    const QString page = "<html><head><style>" + sheet + "</style></head><body>" + body + "</body></html>";
    PageStyle style;
    const QString ready = PageForLayout(page, QStringLiteral("cut"), style);
    EXPECT_FALSE(style.LeftOut());
    EXPECT_TRUE(ready.contains(sheet));
}

QString Rules(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(".c%1{color:#ff0000}").arg(i);
    return text;
}

// N class rules over N elements using them cost the document N squared tests;
// resolved here they cost a few tests an element.
TEST(PageCascade, ClassRulesCostAFewTestsAnElement)
{
    for (const int count : { 1000, 20000 }) {
        const QString sheet = Rules(count);
        SimpleCascade cascade;
        ASSERT_TRUE(cascade.AddSheet(sheet));
        QString declarations;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            declarations.clear();
            ASSERT_TRUE(cascade.Resolve(CascadeElement { QStringLiteral("p"), name, {}, 1 }, declarations));
            ASSERT_EQ(declarations, QStringLiteral("color:#ff0000"));
        }
        EXPECT_LE(cascade.Tests(), 3 * count) << count;
    }
}

// Rules that all match every element, or all need testing on it, pass the
// cascade's bounds: the page's style then goes the document's way and its bounds,
// and a page past those says so.
TEST(PageCascade, APagePastTheCascadeBoundsGoesTheDocumentsWay)
{
    const QString same = QStringLiteral(".c{color:#ff0000}").repeated(20000);
    const QString tested = [] {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral(".c.d%1{color:#ff0000}").arg(i);
        return text;
    }();
    for (const QString& sheet : { same, tested }) {
        const QString page = "<html><head><style>" + sheet + "</style></head><body>"
            + QStringLiteral("<p class=c>x</p>").repeated(20000) + "</body></html>";
        PageStyle style;
        const QString ready = PageForLayout(page, QStringLiteral("cut"), style);
        EXPECT_TRUE(style.LeftOut());
        EXPECT_FALSE(ready.contains(QStringLiteral("style=\"")));
    }

    SimpleCascade cascade;
    ASSERT_TRUE(cascade.AddSheet(same));
    QString declarations;
    bool resolved = true;
    for (int i = 0; i < 20000 && resolved; ++i)
        resolved = cascade.Resolve(CascadeElement { QStringLiteral("p"), u"c", {}, 1 }, declarations);
    EXPECT_FALSE(resolved);
    EXPECT_LE(declarations.size(), platform::richtext::MaxCascadeChars + 64);
}

} // namespace
