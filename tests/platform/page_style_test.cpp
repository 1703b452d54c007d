// What a page's style sheets cost on a page of a given shape: each selector
// costs the page's elements times its weight (its compounds, the page's depth
// for a descendant part, the siblings searched for a sibling part), and only
// selectors count, wherever braces and commas stand in comments and strings.
#include "platform/richtext/page_style.h"

#include <gtest/gtest.h>

namespace {

using platform::richtext::PageShape;
using platform::richtext::PageStyle;
using platform::richtext::StyleSheetTests;

TEST(StyleSheetTests, CountSelectorsTimesElements)
{
    const PageShape page { 100, 10 };
    const struct {
        const char* sheet;
        qint64 tests;
    } cases[] = {
        { "", 0 },
        { ".a{color:red}", 100 },
        { ".a, .b ,#c{color:red}", 300 },
        { "p.a#b[x=\"1,2\"]:hover{color:red}", 100 },
        { "a > b{color:red}", 200 },
        { "a b{color:red}", (2 + 10) * 100 },
        { "a  >  b c{color:red}", (3 + 10) * 100 },
        { "a + b{color:red}", (2 + 1 + 100 / 32) * 100 },
        { "a ~ b{color:red}", (2 + (1 + 100 / 32) * 100) * 100 },
        { "@media screen { .a{color:red} .b{color:blue} }", 200 },
        { "@import url(\"x{.css\"); .a{color:red}", 100 },
        { "/* .x{} , */ .a{content:\"}{\"} .b{color:red}", 200 },
        { ".a{color:red;} } .b{}", 200 },
        { ".a{", 100 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleSheetTests(QString::fromUtf8(c.sheet), page), c.tests) << c.sheet;
}

// Past either bound a sheet is left out whole; the sheets after it may still fit.
TEST(PageStyleBounds, ASheetPastABoundIsLeftOutAndTheRestStillTaken)
{
    PageStyle style(PageShape { 1000, 5 });
    const qint64 perRule = 1000;
    QString many;
    for (qint64 i = 0; i < platform::richtext::MaxPageStyleTests / perRule + 1; ++i)
        many += QStringLiteral(".c%1{}").arg(i);
    EXPECT_TRUE(style.Take(u".a{color:red}"));
    EXPECT_FALSE(style.LeftOut());
    EXPECT_FALSE(style.Take(many));
    EXPECT_TRUE(style.LeftOut());
    EXPECT_TRUE(style.Take(u".b{color:red}"));

    PageStyle text(PageShape { 1, 1 });
    const QString half(platform::richtext::MaxPageStyleChars / 2, QLatin1Char(' '));
    EXPECT_TRUE(text.Take(half));
    EXPECT_TRUE(text.Take(half));
    EXPECT_FALSE(text.LeftOut());
    EXPECT_EQ(text.CharsLeft(), 0);
    EXPECT_FALSE(text.Take(u"x"));
    EXPECT_TRUE(text.LeftOut());

    PageStyle count(PageShape { 1, 1 });
    for (qint64 i = 0; i < platform::richtext::MaxPageStyleSheets; ++i)
        EXPECT_TRUE(count.Take(u"a{}"));
    EXPECT_FALSE(count.LeftOut());
    EXPECT_FALSE(count.Take(u""));
    EXPECT_TRUE(count.LeftOut());

    EXPECT_TRUE(text.FirstRead(QStringLiteral("/a/b.css")));
    EXPECT_FALSE(text.FirstRead(QStringLiteral("/a/b.css")));
    EXPECT_TRUE(text.FirstRead(QStringLiteral("/a/c.css")));
}

} // namespace
