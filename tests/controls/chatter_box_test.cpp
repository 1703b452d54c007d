// ChatterBox: bottom anchoring, rows measured in the drawn font, wrapping with the
// speaker column sized first (long, wide and three-line messages), the scroll bar
// that follows the newest line or keeps the reader's place, the selector, the
// looks in pixels, and peers' texts shown as plain text.
#include "controls/chatter_box.h"
#include "core/text_fitting.h"
#include "platform/text/paragraph_layout.h"
#include "platform/text/text_measurer.h"
#include "support/control_fixture.h"
#include "support/wheel.h"
#include "support/qt_printers.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

const QChar Cr = QChar(13);

controls::ChatRows Chat(std::initializer_list<std::pair<QString, QString>> rows)
{
    controls::ChatRows table(2, int(rows.size()));
    int r = 0;
    for (const auto& [speaker, text] : rows) {
        table.Cell(0, r) = speaker;
        table.Cell(1, r) = text;
        ++r;
    }
    return table;
}

controls::ChatRows ManyRows(int count)
{
    controls::ChatRows table(2, count);
    for (int r = 0; r < count; ++r) {
        table.Cell(0, r) = QStringLiteral("User%1").arg(r % 7);
        table.Cell(1, r) = QStringLiteral("Line %1 of the chat").arg(r);
    }
    return table;
}

void Append(controls::ChatRows& table, const QString& speaker, const QString& text)
{
    table.ResizeRows(table.Rows() + 1);
    table.Cell(0, table.LastRow()) = speaker;
    table.Cell(1, table.LastRow()) = text;
}

int LinesOf(const QString& column)
{
    return int(column.count(Cr)) + 1;
}

class ChatterBoxTest : public ::testing::Test {
protected:
    ControlWorld world;
    controls::ChatterBox box { world.Context() };

    void SetUp() override
    {
        box.MoveTwips(0, 0, 4500, 3000); // 300 x 200 px
        box.ResetControl();
        box.show();
    }
    double TextBottom() const { return box.CtBText[0]->Top() + box.CtBText[0]->Height(); }
    // Characters laid out to show the rows with one more and draw the box.
    qint64 LaidOutAdding(controls::ChatRows& rows, const QString& speaker, const QString& text)
    {
        Append(rows, speaker, text);
        const qint64 before = platform::text::LaidOutCharacters();
        box.Submit_Data_Array(rows);
        box.grab();
        return platform::text::LaidOutCharacters() - before;
    }
    QColor Pixel(int x, int y) { return testing_support::PixelAt(box, x, y); }
    void CheckColumnsInStep()
    {
        EXPECT_EQ(LinesOf(box.CtBText[0]->Caption()), LinesOf(box.CtBText[1]->Caption()));
        EXPECT_DOUBLE_EQ(box.CtBText[0]->Top(), box.CtBText[1]->Top());
        EXPECT_DOUBLE_EQ(box.CtBText[0]->Height(), box.CtBText[1]->Height());
        // Each column is as large as its text, as an auto-sized label is.
        for (const platform::forms::Label* column : box.CtBText)
            EXPECT_EQ(QSizeF(column->Width(), column->Height()), column->TextSize());
    }
};

TEST_F(ChatterBoxTest, ShortRowsSitAgainstTheBottomWithoutAScrollBar)
{
    box.Submit_Data_Array(Chat({ { " ", "Welcome" }, { "Ann", "hi" }, { "Bob", "hello" } }));
    EXPECT_TRUE(box.ScrollBar.isHidden());
    EXPECT_DOUBLE_EQ(box.UsableWidth(), 4500 - 60);
    EXPECT_DOUBLE_EQ(TextBottom(), 3000 - 60);
    EXPECT_DOUBLE_EQ(box.CtBText[0]->Left(), 75);
    EXPECT_DOUBLE_EQ(box.CtBText[1]->Left(), box.CtBText[0]->Width() + 240);
    EXPECT_EQ(box.CtBText[0]->Caption(), QStringLiteral(" \rAnn\rBob"));
    EXPECT_EQ(box.CtBText[1]->Caption(), QStringLiteral("Welcome\rhi\rhello"));
    CheckColumnsInStep();
}

struct LayoutCase {
    const char* name;
    int rows;
    int part; // 0 outer border, 1 inner border, 2 selector (left and width), 3 scroll bar
    QRectF expected; // twips
};

class ChatterBoxLayout : public ChatterBoxTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(ChatterBoxLayout, PlacesEveryPart)
{
    box.Submit_Data_Array(ManyRows(GetParam().rows));
    box.Do_Resize();
    const QRectF bar(box.ScrollBar.geometry().left() * 15.0, box.ScrollBar.geometry().top() * 15.0,
        box.ScrollBar.ScaleWidth(), box.ScrollBar.ScaleHeight());
    const QRectF selector(box.CtBSelector.Left(), 0, box.CtBSelector.Width(), 0);
    const QRectF parts[] = { box.CtBEffect[0]->Place(), box.CtBEffect[1]->Place(), selector, bar };
    EXPECT_EQ(parts[GetParam().part], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, ChatterBoxLayout,
    ::testing::Values(LayoutCase { "outer_border", 3, 0, { 0, 0, 4500, 3000 } },
        LayoutCase { "inner_border", 3, 1, { 15, 15, 4470, 2970 } },
        LayoutCase { "selector_without_bar", 3, 2, { 45, 0, 4500 - 60 - 30, 0 } },
        LayoutCase { "selector_beside_the_bar", 40, 2, { 45, 0, 4500 - 255 - 75 - 30, 0 } },
        LayoutCase { "scroll_bar", 40, 3, { 4500 - 255 - 45, 45, 255, 3000 - 90 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatterBoxTest, RowsAreMeasuredInTheFontTheyAreDrawnIn)
{
    const int drawn = core::MeasureLineHeight(world.measurer, world.theme.theme_font, false);
    ASSERT_NE(drawn, core::MeasureLineHeight(world.measurer, world.theme.theme_text, false))
        << "the test theme must use two fonts of different heights";
    EXPECT_DOUBLE_EQ(box.RowHeight(), drawn);
    box.Submit_Data_Array(ManyRows(6));
    EXPECT_DOUBLE_EQ(box.CtBText[1]->Height(), 6 * box.RowHeight());
    // A press in the middle of the fifth drawn line selects that line.
    const QRect text = box.CtBText[1]->PixelRect();
    const int line = text.height() / 6;
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&box, &in);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(text.left() + 3, text.top() + 4 * line + line / 2));
    EXPECT_EQ(box.SelectedRow(), 4);
    EXPECT_DOUBLE_EQ(box.CtBSelector.Top(), box.CtBText[0]->Top() + 4 * box.RowHeight());
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(text.left() + 3, text.top() + 4 * line + line / 2));
    // The bar covers exactly that line's pixels (and one more row of pixels).
    const QRect bar = box.CtBSelector.PixelRect();
    EXPECT_EQ(bar.top(), text.top() + 4 * line);
    EXPECT_EQ(bar.height(), line + 1);
}

struct WrapCase {
    const char* name;
    const char* message;
    int lines; // of the second row, in a box 200 px wide
};

class ChatterBoxWrapping : public ChatterBoxTest, public ::testing::WithParamInterface<WrapCase> { };

TEST_P(ChatterBoxWrapping, EachRowTakesItsWrappedLinesInBothColumns)
{
    const WrapCase& c = GetParam();
    box.MoveTwips(0, 0, 3000, 4500);
    box.Submit_Data_Array(
        Chat({ { "Ann", "before" }, { "Bob", QString::fromUtf8(c.message) }, { "Cy", "after" } }));
    CheckColumnsInStep();
    const QStringList speakers = box.CtBText[0]->Caption().split(Cr);
    const QStringList messages = box.CtBText[1]->Caption().split(Cr);
    ASSERT_EQ(speakers.size(), 1 + c.lines + 1);
    EXPECT_EQ(speakers[1], QStringLiteral("Bob"));
    for (int i = 2; i <= c.lines; ++i)
        EXPECT_EQ(speakers[i], QString()) << "line " << i;
    EXPECT_EQ(speakers[c.lines + 1], QStringLiteral("Cy"));
    EXPECT_EQ(messages[c.lines + 1], QStringLiteral("after"));
    // Every line fits the wrap width, unless it is one word wider than the view.
    world.measurer.SetFont(world.theme.theme_font, false);
    for (const QString& line : messages) {
        if (!line.contains(QChar(' ')))
            continue;
        EXPECT_LE(world.measurer.CaptionWidth(line), box.WrapWidth()) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ChatterBoxWrapping,
    ::testing::Values(WrapCase { "short", "hi there", 1 }, WrapCase { "empty", "", 1 },
        WrapCase {
            "three_lines", "one two three four five six seven eight nine ten eleven twelve thirteen", 3 },
        WrapCase { "long",
            "the quick brown fox jumps over the lazy dog while the chat goes on and on and on "
            "without any sign of stopping before the end of the evening",
            5 },
        WrapCase {
            "wide_word", "look: Pneumonoultramicroscopicsilicovolcanoconiosis!!!!!!!!!!!!!!!!!!! ok", 3 },
        WrapCase { "line_breaks_become_blanks", "a\nb\r\nc\rd", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatterBoxTest, ThreeLineMessageLeavesTwoEmptySpeakerLines)
{
    box.MoveTwips(0, 0, 3000, 4500);
    box.Submit_Data_Array(
        Chat({ { "Ann", "one two three four five six seven eight nine ten eleven twelve thirteen" },
            { "Bob", "next" } }));
    EXPECT_EQ(box.CtBText[0]->Caption(), QStringLiteral("Ann\r\r\rBob"));
    EXPECT_EQ(LinesOf(box.CtBText[1]->Caption()), 4);
    EXPECT_TRUE(box.CtBText[1]->Caption().endsWith(QStringLiteral("\rnext")));
}

TEST_F(ChatterBoxTest, MessagesWrapToTheSpeakerColumnOfTheirOwnRows)
{
    box.Submit_Data_Array(Chat({ { "Al", "hi" } }));
    const double narrowSpeakers = box.CtBText[0]->Width();
    const QString longText
        = QStringLiteral("every word of this message has to stay left of the box's right edge so "
                         "that nothing is drawn past the usable width of the box");
    box.Submit_Data_Array(Chat({ { "Al", "hi" }, { "Maximilian Longname-Smith", longText } }));
    ASSERT_GT(box.CtBText[0]->Width(), narrowSpeakers);
    EXPECT_EQ(box.WrapWidth(), int(box.UsableWidth() - box.CtBText[0]->Width() - 240));
    EXPECT_LE(box.CtBText[1]->Left() + box.CtBText[1]->Width(), box.UsableWidth());
    CheckColumnsInStep();
}

TEST_F(ChatterBoxTest, FirstRowThatOverflowsShowsTheBarTheEndAndWrapsBesideIt)
{
    controls::ChatRows rows = ManyRows(1);
    box.Submit_Data_Array(rows);
    while (box.ScrollBar.isHidden() && rows.Rows() < 100) {
        Append(rows, QStringLiteral("Dee"),
            QStringLiteral("and one more line that is long enough to wrap in the box"));
        box.Submit_Data_Array(rows);
    }
    ASSERT_FALSE(box.ScrollBar.isHidden());
    EXPECT_DOUBLE_EQ(box.UsableWidth(), 4500 - 255 - 75);
    EXPECT_LE(box.CtBText[1]->Left() + box.CtBText[1]->Width(), box.UsableWidth());
    EXPECT_TRUE(box.ScrollBar.VeryBottom());
    EXPECT_NEAR(TextBottom(), 3000 - 45, box.RowHeight() / 2);
    CheckColumnsInStep();
}

TEST_F(ChatterBoxTest, ViewAtTheEndFollowsNewLinesOfEveryShape)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    for (const char* text :
        { "short", "", "one two three four five six seven eight nine ten eleven twelve thirteen",
            "Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemoretomakeitwiderthantheview" }) {
        Append(rows, QStringLiteral("Eve"), QString::fromUtf8(text));
        box.Submit_Data_Array(rows);
        EXPECT_TRUE(box.ScrollBar.VeryBottom()) << text;
        EXPECT_NEAR(TextBottom(), 3000 - 45, box.RowHeight() / 2) << text;
        CheckColumnsInStep();
    }
}

// A line far longer than the box shows is laid out once as it comes, and not
// again while later lines come: a host's log of flooding members costs what
// the new lines hold, not what they hold again and again.
TEST_F(ChatterBoxTest, ALongLineIsLaidOutOnce)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    QString line;
    for (int n = 0; line.size() < 60000; ++n)
        line += QStringLiteral("word%1 and some more of the long line ").arg(n % 97);
    Append(rows, QStringLiteral("Eve"), line);
    const auto laidOut = [&] {
        const qint64 before = platform::text::LaidOutCharacters();
        box.Submit_Data_Array(rows);
        return platform::text::LaidOutCharacters() - before;
    };
    // The line and its speaker; nothing of the rows laid out before.
    EXPECT_LE(laidOut(), line.size() + 100);
    EXPECT_TRUE(box.ScrollBar.VeryBottom());
    EXPECT_NEAR(TextBottom(), 3000 - 45, box.RowHeight() / 2);
    EXPECT_GT(LinesOf(box.CtBText[1]->Caption()), 500);
    CheckColumnsInStep();
    // A short line after it costs that line.
    Append(rows, QStringLiteral("Fay"), QStringLiteral("short"));
    EXPECT_LE(laidOut(), 100);
    EXPECT_TRUE(box.CtBText[1]->Caption().endsWith(QStringLiteral("\rshort")));
}

// A line far longer than the box costs, as it comes and is drawn, about what a
// line that fits costs: only what the box can show is laid out, and the rest is
// broken into the lines a layout of the whole message would give.
TEST_F(ChatterBoxTest, ALineLongerThanTheBoxCostsAboutWhatAShortOneCosts)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    box.grab();
    const qint64 shortLine
        = LaidOutAdding(rows, QStringLiteral("Fay"), QStringLiteral("a short line that still takes two lines of the box"));
    const auto longLine = [](int length) {
        QString line;
        for (int n = 0; line.size() < length; ++n)
            line += QStringLiteral("word%1 and some more of the long line ").arg(n % 97);
        return line;
    };
    const qint64 tenScreens = LaidOutAdding(rows, QStringLiteral("Dee"), longLine(6000));
    const QString line = longLine(60000);
    const qint64 hundredScreens = LaidOutAdding(rows, QStringLiteral("Eve"), line);
    // Past what the box shows, the length costs nothing: at most a screenful of
    // characters apart, and a few screenfuls beyond a short line.
    const qint64 screenful = qint64(box.ScaleHeight() / box.RowHeight() + 1) * 60;
    EXPECT_LE(std::abs(hundredScreens - tenScreens), screenful) << tenScreens << " " << hundredScreens;
    EXPECT_LE(hundredScreens, shortLine + 4 * screenful) << shortLine << " " << hundredScreens;
    // The lines shown are those of the whole message laid out.
    const auto whole = platform::text::WrapParagraph(world.Context().measurer, line, box.WrapWidth(),
        world.Context().measurer.LabelFont(box.CtBText[1]->FontName(), platform::text::LabelPointSize, false));
    ASSERT_GT(whole.Lines(), 500);
    EXPECT_TRUE(box.CtBText[1]->Caption().endsWith(whole.text));
    EXPECT_TRUE(box.ScrollBar.VeryBottom());
    EXPECT_NEAR(TextBottom(), 3000 - 45, box.RowHeight() / 2);
    CheckColumnsInStep();
}

// The same for a line whose words never repeat, as a flooder may send: past the
// first such line, the font's letters and pairs are known, and the words of the
// next one are summed from them, not measured one by one.
TEST_F(ChatterBoxTest, ALongLineOfWordsThatNeverRepeatCostsAboutWhatAShortOneCosts)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    box.grab();
    const qint64 shortLine
        = LaidOutAdding(rows, QStringLiteral("Fay"), QStringLiteral("a short line that still takes two lines of the box"));
    const auto neverRepeating = [](int from) {
        QString line;
        for (int n = from; line.size() < 60000; ++n)
            line += QStringLiteral("Score%1 run%2, x%3.%4 ").arg(n).arg(n * 7).arg(n % 97).arg(n * 3);
        return line;
    };
    LaidOutAdding(rows, QStringLiteral("Dee"), neverRepeating(0));
    const QString line = neverRepeating(1000000);
    const qint64 hundredScreens = LaidOutAdding(rows, QStringLiteral("Eve"), line);
    const qint64 screenful = qint64(box.ScaleHeight() / box.RowHeight() + 1) * 60;
    EXPECT_LE(hundredScreens, shortLine + 4 * screenful) << shortLine << " " << hundredScreens;
    const auto whole = platform::text::WrapParagraph(world.Context().measurer, line, box.WrapWidth(),
        world.Context().measurer.LabelFont(box.CtBText[1]->FontName(), platform::text::LabelPointSize, false));
    ASSERT_GT(whole.Lines(), 500);
    EXPECT_TRUE(box.CtBText[1]->Caption().endsWith(whole.text));
    CheckColumnsInStep();
}

// A flooder's line of 60,000 characters without a blank is one line of the
// message column, wider than the box: it is laid out once when first drawn, and
// each line that comes after it while it stays in view costs what that line
// holds, drawn, not the long line again.
TEST_F(ChatterBoxTest, AWideLineInViewIsLaidOutOnceAsLinesComeAfterIt)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    box.grab();
    const QString wide(60000, QLatin1Char('c'));
    LaidOutAdding(rows, QStringLiteral("Eve"), wide);
    // The column is as wide as the line measures whole, or a pixel more.
    const auto& measurer = world.Context().measurer;
    const double measured = QFontMetricsF(measurer.LabelFont(box.CtBText[1]->FontName(), platform::text::LabelPointSize, false))
                                .horizontalAdvance(wide) * measurer.TwipsPerPixel();
    EXPECT_GE(box.CtBText[1]->Width(), measured);
    EXPECT_LE(box.CtBText[1]->Width(), measured + 2 * measurer.TwipsPerPixel());
    // Each short line: itself wrapped and drawn, and the speaker and message
    // lines that moved up drawn again, a screenful at most.
    const qint64 screenful = qint64(box.ScaleHeight() / box.RowHeight() + 1) * 40;
    for (int n = 0; n < 3; ++n)
        EXPECT_LE(LaidOutAdding(rows, QStringLiteral("Fay"), QStringLiteral("short line %1").arg(n)), screenful) << n;
    EXPECT_TRUE(box.CtBText[1]->Caption().contains(QStringLiteral("\r") + wide + QStringLiteral("\r")));
    EXPECT_TRUE(box.ScrollBar.VeryBottom());
    CheckColumnsInStep();
}

TEST_F(ChatterBoxTest, ReaderWhoScrolledUpKeepsThePlace)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    box.ScrollBar.Submit_New_Coord(600);
    const double top = box.CtBText[0]->Top();
    ASSERT_LT(top, 45 - 500);
    ASSERT_FALSE(box.ScrollBar.VeryBottom());
    for (const char* text :
        { "short", "one two three four five six seven eight nine ten eleven twelve thirteen",
            "Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemoretomakeitwiderthantheview" }) {
        Append(rows, QStringLiteral("Eve"), QString::fromUtf8(text));
        box.Submit_Data_Array(rows);
        EXPECT_DOUBLE_EQ(box.CtBText[0]->Top(), top) << text;
        EXPECT_DOUBLE_EQ(box.CtBText[1]->Top(), top) << text;
    }
    // Back at the end, the view follows again.
    box.ScrollBar.Submit_New_Coord(int32_t(box.CtBText[0]->Height()));
    Append(rows, QStringLiteral("Eve"), QStringLiteral("last"));
    box.Submit_Data_Array(rows);
    EXPECT_NEAR(TextBottom(), 3000 - 45, box.RowHeight() / 2);
}

TEST_F(ChatterBoxTest, WheelScrollsTheLog)
{
    QWidget host;
    host.resize(300, 200);
    auto* log = new controls::ChatterBox(world.Context(), &host);
    log->MoveTwips(0, 0, 4500, 3000);
    log->ResetControl();
    host.show();
    log->Submit_Data_Array(ManyRows(40));
    ASSERT_FALSE(log->ScrollBar.isHidden());
    const double end = log->CtBText[0]->Top();
    testing_support::TurnWheelOver(host, *log, 2 * testing_support::WheelNotch);
    EXPECT_GT(log->CtBText[0]->Top(), end);
    EXPECT_DOUBLE_EQ(log->CtBText[1]->Top(), log->CtBText[0]->Top());
    EXPECT_FALSE(log->ScrollBar.VeryBottom());
    testing_support::TurnWheelOver(host, *log, -100 * testing_support::WheelNotch);
    EXPECT_DOUBLE_EQ(log->CtBText[0]->Top(), end);
}

TEST_F(ChatterBoxTest, EmptyFirstSpeakerKeepsTheTranscript)
{
    box.Submit_Data_Array(Chat({ { "Ann", "hi" } }));
    box.Submit_Data_Array(Chat({ { "", "lost" }, { "Bob", "ignored" } }));
    box.Submit_Data_Array(controls::ChatRows());
    EXPECT_EQ(box.CtBText[0]->Caption(), QStringLiteral("Ann"));
    EXPECT_EQ(box.CtBText[1]->Caption(), QStringLiteral("hi"));
    // A table of speakers only shows empty messages.
    controls::ChatRows speakersOnly(1, 2);
    speakersOnly.Cell(0, 0) = QStringLiteral("Cy");
    speakersOnly.Cell(0, 1) = QStringLiteral("Di");
    box.Submit_Data_Array(speakersOnly);
    EXPECT_EQ(box.CtBText[0]->Caption(), QStringLiteral("Cy\rDi"));
    EXPECT_EQ(box.CtBText[1]->Caption(), QStringLiteral("\r"));
}

TEST_F(ChatterBoxTest, NarrowerThanItsScrollBarWidens)
{
    box.MoveTwips(0, 0, 150, 3000);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 255);
    box.Do_Resize();
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 255);
}

TEST_F(ChatterBoxTest, PeersTextsAreShownAsPlainText)
{
    const QString speaker = QStringLiteral("<b>Eve</b> &Co");
    const QString message = QStringLiteral("<i>hi</i> R&&D &amp; <a href=\"x\">link</a>");
    box.Submit_Data_Array(Chat({ { speaker, message }, { QStringLiteral("Mal\rlory\nX"), QStringLiteral("one") },
        { QStringLiteral("Eve\u2028Al\u2029ice"), QStringLiteral("two") } }));
    // A speaker's line breaks would push the speaker column out of step, or draw
    // the rest of a name as the next line's speaker: a name is one line.
    EXPECT_TRUE(box.CtBText[0]->Caption().startsWith(speaker + Cr));
    EXPECT_TRUE(box.CtBText[0]->Caption().endsWith(Cr + QStringLiteral("Mal lory X") + Cr + QStringLiteral("Eve Al ice")));
    // Wrapping breaks only at blanks: the lines joined again are the message as sent.
    EXPECT_EQ(box.CtBText[1]->Caption().section(Cr, 0, -3).replace(Cr, QChar(' ')), message);
    const QFont bold = world.measurer.LabelFont(world.theme.theme_font, platform::text::LabelPointSize, true);
    EXPECT_DOUBLE_EQ(box.CtBText[0]->Width(), world.measurer.LabelSize(speaker, bold).width());
    CheckColumnsInStep();
}

// The selected line, drawn again over the bar, is the line under it as lines
// come and the oldest leave a full log.
TEST_F(ChatterBoxTest, TheSelectedLineIsTheLineUnderTheBarAsLinesComeAndGo)
{
    controls::ChatRows rows = ManyRows(40);
    box.Submit_Data_Array(rows);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&box, &in);
    const QRect text = box.CtBText[1]->PixelRect();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(text.left() + 3, box.height() - 20));
    const auto checkSelected = [&](int step) {
        for (int column = 0; column < 2; ++column) {
            const QStringList lines = box.CtBText[size_t(column)]->Caption().split(Cr);
            ASSERT_LT(box.SelectedRow(), lines.size());
            EXPECT_TRUE(box.CtBSelectedText[size_t(column)]->Visible()) << step;
            EXPECT_EQ(box.CtBSelectedText[size_t(column)]->Caption(), lines[box.SelectedRow()]) << step << " " << column;
        }
    };
    checkSelected(0);
    for (int step = 1; step <= 6; ++step) {
        rows.EraseRows(3, 1);
        Append(rows, QStringLiteral("Eve%1").arg(step),
            step % 2 ? QStringLiteral("short %1").arg(step) : QString(3000, QLatin1Char('w')) + QStringLiteral(" and %1 more words").arg(step));
        box.Submit_Data_Array(rows);
        checkSelected(step);
    }
}

TEST_F(ChatterBoxTest, SelectorPastTheEndMovesToTheLastLine)
{
    box.Submit_Data_Array(ManyRows(8));
    const QRect text = box.CtBText[1]->PixelRect();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(text.left() + 3, text.bottom() - 2));
    EXPECT_EQ(box.SelectedRow(), 7);
    box.Submit_Data_Array(ManyRows(3));
    EXPECT_EQ(box.SelectedRow(), 2);
    EXPECT_DOUBLE_EQ(box.CtBSelector.Top(), TextBottom() - box.CtBSelector.Height());
}

TEST_F(ChatterBoxTest, LooksInPixels)
{
    const auto& t = world.theme;
    box.Submit_Data_Array(Chat({ { "Ann", "hello there" } }));
    EXPECT_EQ(Pixel(0, 100), ThemeColour(t.theme_color));
    EXPECT_EQ(Pixel(1, 100), ThemeColour(t.theme_shade));
    EXPECT_EQ(Pixel(150, 20), ThemeColour(t.theme_light));
    const QImage shown = box.grab().toImage();
    const QRect line = box.CtBText[1]->PixelRect();
    // The darkest pixel of the antialiased text is the text colour.
    const QColor ink = ThemeColour(t.theme_shadow);
    int nearest = 255;
    for (int x = line.left(); x <= line.right(); ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y) {
            const QColor c = shown.pixelColor(x, y);
            nearest = std::min(nearest,
                std::max({ std::abs(c.red() - ink.red()), std::abs(c.green() - ink.green()),
                    std::abs(c.blue() - ink.blue()) }));
        }
    }
    EXPECT_LE(nearest, 8);
    // Focused: the selector combines with what lies under it by NOT (pen XOR
    // background): its fill over the back shows NOT (fill XOR back), its border
    // over that shows NOT (border XOR it).
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&box, &in);
    ASSERT_TRUE(box.CtBSelector.Visible());
    const auto notXor = [](const QColor& pen, const QColor& under) {
        return QColor(0xFF & ~(pen.red() ^ under.red()), 0xFF & ~(pen.green() ^ under.green()),
            0xFF & ~(pen.blue() ^ under.blue()));
    };
    const QRect bar = box.CtBSelector.PixelRect();
    const QColor fill = notXor(ThemeColour(t.theme_highlight), ThemeColour(t.theme_light));
    EXPECT_EQ(Pixel(bar.right() - 3, bar.center().y()), fill);
    EXPECT_EQ(Pixel(bar.left(), bar.center().y()), notXor(ThemeColour(t.theme_high), fill));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.CtBSelector.Visible());
}

TEST_F(ChatterBoxTest, MouseEventsAndTheScrollBarHighlight)
{
    box.Submit_Data_Array(ManyRows(40));
    QSignalSpy downs(&box, &controls::ChatterBox::MouseDown);
    QSignalSpy moves(&box, &controls::ChatterBox::MouseMove);
    QSignalSpy clicks(&box, &controls::ChatterBox::Click);
    const QPoint surface(150, 1);
    const QRect text = box.CtBText[1]->PixelRect().intersected(box.rect());
    QTest::mouseClick(&box, Qt::LeftButton, {}, surface);
    QTest::mouseClick(&box, Qt::LeftButton, {}, text.center());
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(clicks.count(), 2);
    // Over the scroll bar the box is highlighted; the hover routine clears it.
    const QPoint overBar = box.ScrollBar.geometry().center();
    QMouseEvent barMove(QEvent::MouseMove, QPointF(box.ScrollBar.mapFrom(&box, overBar)),
        box.mapToGlobal(QPointF(overBar)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&box.ScrollBar, &barMove);
    EXPECT_TRUE(box.ImHigh());
    box.SetImHigh(false);
    EXPECT_FALSE(box.ImHigh());
    QMouseEvent over(QEvent::MouseMove, QPointF(surface), box.mapToGlobal(QPointF(surface)), Qt::NoButton,
        Qt::NoButton, {});
    const int before = int(moves.count());
    QApplication::sendEvent(&box, &over);
    ASSERT_EQ(moves.count(), before + 1);
    EXPECT_EQ(moves.last(), QVariantList({ 0, 0, 2250.0f, 15.0f }));
}

TEST_F(ChatterBoxTest, ThemeChangeKeepsTheTranscript)
{
    box.Submit_Data_Array(Chat({ { "Ann", "hi" }, { "Bob", "hello" } }));
    world.theme = testing_support::OtherTheme();
    box.ResetControl();
    EXPECT_EQ(box.CtBText[1]->Caption(), QStringLiteral("hi\rhello"));
    EXPECT_DOUBLE_EQ(TextBottom(), 3000 - 60);
}

TEST_F(ChatterBoxTest, NewFontWrapsTheSameRowsAgain)
{
    const controls::ChatRows rows = Chat({ { "Ann",
        "the quick brown fox jumps over the lazy dog while the chat goes on "
        "and on and on without any sign of stopping" } });
    box.Submit_Data_Array(rows);
    const QString before = box.CtBText[1]->Caption();
    world.theme.theme_font = QStringLiteral("DejaVu Sans"); // wider than the first font
    box.ResetControl();
    box.Submit_Data_Array(rows);
    EXPECT_NE(box.CtBText[1]->Caption(), before);
    world.measurer.SetFont(world.theme.theme_font, false);
    for (const QString& line : box.CtBText[1]->Caption().split(Cr))
        EXPECT_LE(world.measurer.CaptionWidth(line), box.WrapWidth()) << line.toStdString();
    EXPECT_DOUBLE_EQ(box.RowHeight(), core::MeasureLineHeight(world.measurer, world.theme.theme_font, false));
    EXPECT_DOUBLE_EQ(box.CtBText[1]->Height(), box.CtBText[1]->TextSize().height());
    EXPECT_DOUBLE_EQ(box.CtBText[0]->Width(), box.CtBText[0]->TextSize().width());
}

TEST_F(ChatterBoxTest, WhileStartingUpOnlyResetAndSubmitLayOut)
{
    box.Submit_Data_Array(Chat({ { "Ann", "hi" } }));
    world.startingUp = true;
    box.MoveTwips(0, 0, 4500, 4500);
    EXPECT_DOUBLE_EQ(TextBottom(), 3000 - 60); // still where the old height put it
    EXPECT_DOUBLE_EQ(box.CtBEffect[0]->Height(), 4500);
    box.Submit_Data_Array(Chat({ { "Ann", "hi" }, { "Bob", "hello" } }));
    EXPECT_DOUBLE_EQ(TextBottom(), 4500 - 60);
}

// The log as the chat keeps it: a full log drops its oldest row after the three
// banner rows for each new one.
void AppendToFullLog(controls::ChatRows& table, const QString& speaker, const QString& text)
{
    table.EraseRows(3, 1);
    Append(table, speaker, text);
}

QString WordsOfLength(int length)
{
    QString line;
    for (int n = 0; line.size() < length; ++n)
        line += QStringLiteral("word%1 and some more of the long line ").arg(n % 97);
    line.truncate(length);
    return line;
}

// One more row costs, as it comes and is drawn, what it holds: the rows before it
// are not read again, however long they are, whether the log grows or is full.
TEST_F(ChatterBoxTest, OneMoreRowCostsTheSameAfterLongRowsAsAfterShortOnes)
{
    const auto work = [&](int earlierLength, bool fullLog) {
        controls::ChatterBox chat { world.Context() };
        chat.MoveTwips(0, 0, 4500, 3000);
        chat.ResetControl();
        chat.show();
        controls::ChatRows rows = Chat({ { " ", "Welcome" }, { " ", "to the chat" }, { " ", " " } });
        for (int n = 0; n < 30; ++n)
            Append(rows, QStringLiteral("User%1").arg(n % 5), WordsOfLength(earlierLength));
        chat.Submit_Data_Array(rows);
        chat.grab();
        qint64 most = 0;
        for (int n = 0; n < 3; ++n) {
            const QString line = QStringLiteral("a new line %1 of the chat").arg(n);
            if (fullLog)
                AppendToFullLog(rows, QStringLiteral("Fay"), line);
            else
                Append(rows, QStringLiteral("Fay"), line);
            const qint64 before = platform::text::LaidOutCharacters() + platform::text::LineSpanCharacters();
            chat.Submit_Data_Array(rows);
            chat.grab();
            most = std::max(most,
                platform::text::LaidOutCharacters() + platform::text::LineSpanCharacters() - before);
            EXPECT_TRUE(chat.CtBText[1]->Caption().endsWith(Cr + line));
        }
        return most;
    };
    for (const bool fullLog : { false, true }) {
        const qint64 afterShort = work(40, fullLog);
        const qint64 afterLong = work(20000, fullLog);
        // What the box shows of the rows that moved up is drawn again, a screenful.
        const qint64 screenful = qint64(box.ScaleHeight() / box.RowHeight() + 1) * 60;
        EXPECT_LE(afterLong, afterShort + screenful) << fullLog << " " << afterShort << " " << afterLong;
    }
}

// Whatever the change to the transcript, the box shows what a box handed only
// the new transcript shows: rows added and dropped, edited, taken away, the
// whole log replaced.
TEST_F(ChatterBoxTest, EveryChangeOfTheTranscriptShowsAsTheNewTranscriptAlone)
{
    struct Change {
        const char* name;
        std::function<void(controls::ChatRows&)> apply;
    };
    const Change changes[] = {
        { "added", [](controls::ChatRows& t) { Append(t, QStringLiteral("Gus"), QStringLiteral("one more")); } },
        { "added_to_a_full_log",
            [](controls::ChatRows& t) { AppendToFullLog(t, QStringLiteral("Gus"), WordsOfLength(300)); } },
        { "two_added_to_a_full_log",
            [](controls::ChatRows& t) {
                t.EraseRows(3, 2);
                Append(t, QStringLiteral("Gus"), QStringLiteral("one"));
                Append(t, QStringLiteral("Hal"), QStringLiteral("two"));
            } },
        { "last_row_edited", [](controls::ChatRows& t) { t.Cell(1, t.LastRow()) = QStringLiteral("edited"); } },
        { "middle_row_edited", [](controls::ChatRows& t) { t.Cell(1, 10) = WordsOfLength(500); } },
        { "speaker_renamed", [](controls::ChatRows& t) { t.Cell(0, 12) = QStringLiteral("Alexandrina"); } },
        { "last_row_gone", [](controls::ChatRows& t) { t.ResizeRows(t.Rows() - 1); } },
        { "row_dropped_and_last_edited",
            [](controls::ChatRows& t) {
                t.EraseRows(3, 1);
                t.Cell(1, t.LastRow()) = QStringLiteral("edited");
            } },
        { "cleared_to_the_banner", [](controls::ChatRows& t) { t.ResizeRows(3); } },
        { "replaced", [](controls::ChatRows& t) { t = ManyRows(25); } },
        { "long_speaker_added",
            [](controls::ChatRows& t) { Append(t, QStringLiteral("Maximiliana-Wolkenstein"), QStringLiteral("hi")); } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        controls::ChatRows rows = Chat({ { " ", "Welcome" }, { " ", "to the chat" }, { " ", " " } });
        for (int n = 0; n < 30; ++n)
            Append(rows, QStringLiteral("User%1").arg(n % 5), WordsOfLength(n % 3 == 0 ? 200 : 20));
        box.Submit_Data_Array(rows);
        box.grab();
        change.apply(rows);
        box.Submit_Data_Array(rows);
        controls::ChatterBox alone { world.Context() };
        alone.MoveTwips(0, 0, 4500, 3000);
        alone.ResetControl();
        alone.show();
        alone.Submit_Data_Array(rows);
        for (size_t column = 0; column < 2; ++column) {
            EXPECT_EQ(box.CtBText[column]->Caption(), alone.CtBText[column]->Caption());
            EXPECT_EQ(box.CtBText[column]->Place(), alone.CtBText[column]->Place());
        }
        EXPECT_EQ(box.WrapWidth(), alone.WrapWidth());
        EXPECT_EQ(box.ScrollBar.isHidden(), alone.ScrollBar.isHidden());
        EXPECT_TRUE(box.grab().toImage() == alone.grab().toImage());
        CheckColumnsInStep();
    }
}

} // namespace
