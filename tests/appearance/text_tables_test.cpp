// The language text tables: reading by number, growing on write, resets.
#include "appearance/text_tables.h"

#include <gtest/gtest.h>

using appearance::TextTables;

namespace {

// A fresh table answers every number it does not hold, including a negative one, with an empty
// text rather than failing, and the two-number TestText lookup behaves the same way.
TEST(TextTables, ReadingBeyondTheEndGivesAnEmptyText)
{
    TextTables tables;
    EXPECT_EQ(tables.LanguageText(0), "");
    EXPECT_EQ(tables.LanguageText(286), "");
    EXPECT_EQ(tables.LanguageText(-1), "");
    EXPECT_EQ(tables.ToolTipText(201), "");
    EXPECT_EQ(tables.TestName(24), "");
    EXPECT_EQ(tables.TestText(5, 0), "");
}

TEST(TextTables, WritingASlotGrowsTheTableWithinItsBound)
{
    TextTables tables;
    // Writing slot 19 extends the list to 20 entries. Slots 0 to 18 are filled with empty texts,
    // which is why slot 5 reads empty afterwards.
    tables.SetLanguageText(19, "MHz");
    EXPECT_EQ(tables.languageTexts.size(), 20);
    EXPECT_EQ(tables.LanguageText(19), "MHz");
    EXPECT_EQ(tables.LanguageText(5), "");

    // A damaged language file cannot make the table grow without bound.
    tables.SetLanguageText(2000000000, "x");
    // Neither an enormous slot nor a negative one changes the sizes: the language texts stay at 20
    // entries and the short texts at one.
    tables.SetShortText(-4, "x");
    EXPECT_EQ(tables.languageTexts.size(), 20);
    EXPECT_EQ(tables.shortTexts.size(), 1);
}

TEST(TextTables, TestTextBands)
{
    TextTables tables;
    tables.testTexts[3] = "Memory copy";
    // TestUnit(3) reads slot 72 + 3, so each test's unit lies 72 slots after its name in the same
    // list.
    tables.testTexts[72 + 3] = "MB/s";
    EXPECT_EQ(tables.TestName(3), "Memory copy");
    EXPECT_EQ(tables.TestUnit(3), "MB/s");
    EXPECT_EQ(tables.TestText(0, -1), "");
}

TEST(TextTables, LanguageResetKeepsFixedTables)
{
    TextTables tables;
    tables.SetLanguageText(4, "x");
    tables.SetShortText(2, "y");
    tables.tipTexts = {"tip one", "tip two"};
    tables.tipIndex = 1;
    tables.toolTipTexts[50] = "Run";
    tables.testTexts[0] = "Name";
    // The reset shrinks the language, short and tip lists to one empty text each and puts tipIndex
    // back to 0, while the tool tips and test texts survive untouched.
    tables.ResetForLanguage();
    EXPECT_EQ(tables.languageTexts, QStringList{QString()});
    EXPECT_EQ(tables.shortTexts, QStringList{QString()});
    EXPECT_EQ(tables.tipTexts, QStringList{QString()}); // no tips: one empty tip
    EXPECT_EQ(tables.tipIndex, 0);
    EXPECT_EQ(tables.ToolTipText(50), "Run");
    EXPECT_EQ(tables.TestName(0), "Name");
}

} // namespace
