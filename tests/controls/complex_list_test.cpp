// ComplexList: column weights and layout, rows and selection, keys, the weight
// drag (with an injected timer) and its end on a lost capture or focus, the
// scroll bar decision and the cut widths that follow it, the selected row's
// contrast from the first paint, scrolling to the selection and with the wheel,
// and the range-checked mapping of a selection to a row.
#include "controls/complex_list.h"
#include "controls/readable_colours.h"
#include "core/rounding.h"
#include "support/control_fixture.h"
#include "support/pixel_probe.h"
#include "support/qt_printers.h"
#include "support/wheel.h"

#include <QSignalSpy>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <gtest/gtest.h>

using testing_support::ColumnSpec;
using testing_support::ControlWorld;
using testing_support::ThemeColour;
using testing_support::WheelNotch;

namespace {

core::TextTable Rows(int count, int emptyEvery = 0)
{
    core::TextTable table(2, count);
    for (int r = 0; r < count; ++r) {
        const bool empty = emptyEvery > 0 && r % emptyEvery == 0;
        table.Cell(0, r) = empty ? QString() : QStringLiteral("Row %1").arg(r);
        table.Cell(1, r) = QStringLiteral("value of row %1").arg(r);
    }
    return table;
}

class ComplexListTest : public ::testing::Test {
protected:
    ControlWorld world;
    platform::forms::ManualTimer* timer = new platform::forms::ManualTimer;
    controls::ComplexList list { world.Context(), controls::ComplexList::Options {}, nullptr,
        std::unique_ptr<platform::forms::Timer>(timer) };

    void SetUp() override
    {
        list.MoveTwips(0, 0, 4500, 3000); // 300 x 200 px
        list.ResetControl();
        list.Setup_Cols_Headers(ColumnSpec({ { "Name", "4" }, { "Value", "1" } }));
        list.Submit_Data_Array(Rows(5), -1, 1);
        list.show();
    }
    QPoint CaptionPoint(int column)
    {
        const QRect hot = list.CxLColHotSpot[size_t(column)]->PixelRect();
        return hot.center() + list.CxLHeader.PixelRect().topLeft();
    }
};

TEST_F(ComplexListTest, WeightsShareTheUsableWidth)
{
    const double u = 4500 - 75;
    EXPECT_DOUBLE_EQ(list.UsableWidth(), u);
    EXPECT_DOUBLE_EQ(list.Weight(0), 400);
    EXPECT_DOUBLE_EQ(list.Weight(1), 100);
    EXPECT_DOUBLE_EQ(list.CxLColHead[0]->Width(), u * 4 / 5);
    EXPECT_DOUBLE_EQ(list.CxLColHead[1]->Width(), u / 5);
    EXPECT_DOUBLE_EQ(list.CxLColHead[0]->Left(), 30);
    EXPECT_DOUBLE_EQ(list.CxLColText[0]->Left(), 75);
    const double second = double(core::RoundHalfEven(u * 4 / 5 + 15));
    EXPECT_DOUBLE_EQ(list.CxLColHotSpot[1]->Left(), second);
    EXPECT_DOUBLE_EQ(list.CxLColText[1]->Left(), second + 75);
    EXPECT_TRUE(list.CxLColLine[0]->Visible());
    EXPECT_DOUBLE_EQ(list.CxLColLine[0]->Start().x(), second + 30);
    for (int c = 2; c < 6; ++c)
        EXPECT_FALSE(list.ColumnShown(c));
    EXPECT_FALSE(list.ScrollBar.isVisible());
}

TEST_F(ComplexListTest, RowsWithEmptyFirstCellsAreSkippedAndCellsAreCut)
{
    list.Submit_Data_Array(Rows(6, 3), -1, 1);
    EXPECT_EQ(list.CxLColText[0]->Caption(), QStringLiteral("Row 1\rRow 2\rRow 4\rRow 5"));
    for (const QString& cell : list.CxLColText[1]->Caption().split(QChar(13)))
        EXPECT_TRUE(cell.endsWith(QStringLiteral("..."))) << cell.toStdString();
    core::TextTable allEmpty = Rows(3, 1);
    list.Submit_Data_Array(allEmpty, -1, 1);
    EXPECT_EQ(list.CxLColText[0]->Caption(), QString());
    EXPECT_EQ(controls::DisplayRowToTableRow(Rows(6, 3), 2), 4);
}

TEST_F(ComplexListTest, ALongSingleWordIsCutToItsColumnToo)
{
    core::TextTable table(2, 1);
    table.Cell(0, 0) = QStringLiteral("Ada");
    table.Cell(1, 0) = QString(60, QLatin1Char('W')); // a user name without a blank
    list.Submit_Data_Array(table, -1, 1);
    const QString cell = list.CxLColText[1]->Caption();
    EXPECT_TRUE(cell.endsWith(QStringLiteral("..."))) << cell.toStdString();
    // The cut cell stays inside its column: it ends before the list does.
    EXPECT_LE(list.CxLColText[1]->Left() + list.CxLColText[1]->Width(), list.UsableWidth() + 75);
}

struct MapCase {
    const char* name;
    int section;
    int listIndex;
    int row;
};

class SelectionToRow : public ::testing::TestWithParam<MapCase> { };

TEST_P(SelectionToRow, IsRangeChecked)
{
    core::TextTable3D table(2, 2, 4);
    table.Cell(1, 0, 1) = QStringLiteral("a");
    table.Cell(1, 0, 3) = QStringLiteral("b");
    EXPECT_EQ(
        controls::DisplayRowToTableRow(table, GetParam().section, GetParam().listIndex), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Controls, SelectionToRow,
    ::testing::Values(MapCase { "first", 1, 0, 1 }, MapCase { "second", 1, 1, 3 },
        MapCase { "beyond_rows", 1, 2, -1 }, MapCase { "negative", 1, -1, -1 },
        MapCase { "empty_section", 0, 0, -1 }, MapCase { "section_outside", 5, 0, -1 },
        MapCase { "negative_section", -1, 0, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComplexListTest, ClickSelectsTheRowUnderThePointerAndKeysMoveWithinTheRows)
{
    QSignalSpy downs(&list, &controls::ComplexList::MouseDown);
    QSignalSpy clicks(&list, &controls::ComplexList::Click);
    const QRect text = list.CxLColText[0]->PixelRect();
    const int row = list.RowHeight() / 15;
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(text.left() + 2, text.top() + 2 * row + row / 2));
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_DOUBLE_EQ(list.CxLSelector->Top(), 2 * list.RowHeight() + list.CxLColText[0]->Top());
    // A click below the texts reaches the row hot spot: Click, no move.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(text.left() + 2, 190));
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(clicks.count(), 2);

    struct KeyStep {
        Qt::Key key;
        int index;
    };
    for (const KeyStep& step : { KeyStep { Qt::Key_Down, 3 }, KeyStep { Qt::Key_Down, 4 },
             KeyStep { Qt::Key_Down, 4 }, KeyStep { Qt::Key_Return, 4 }, KeyStep { Qt::Key_Up, 3 } }) {
        QTest::keyClick(&list, step.key);
        EXPECT_EQ(list.ListIndex(), step.index);
    }
    list.SetListIndex(0);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.ListIndex(), 0);
    list.SetListIndex(40); // no check: the bar goes below the rows
    EXPECT_DOUBLE_EQ(list.CxLSelector->Top(), 40 * list.RowHeight() + list.CxLColText[0]->Top());
}

TEST_F(ComplexListTest, DoubleClickReportsTheSelection)
{
    QSignalSpy doubles(&list, &controls::ComplexList::DoubleClick);
    const QRect text = list.CxLColText[0]->PixelRect();
    testing_support::DoubleClick(&list, QPoint(text.left() + 2, text.top() + 2));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 0);
}

TEST_F(ComplexListTest, CaptionPressWidensItsColumnAndRaisesInOrder)
{
    QStringList events;
    QObject::connect(&list, &controls::ComplexList::MouseDown, [&] { events << "MouseDown"; });
    QObject::connect(&list, &controls::ComplexList::Resized, [&] { events << "Resized"; });
    QObject::connect(&list, &controls::ComplexList::HeaderClick,
        [&](int i) { events << QStringLiteral("HeaderClick%1").arg(i); });
    const double before = list.CxLColHead[0]->Width();
    QTest::mouseClick(&list, Qt::LeftButton, {}, CaptionPoint(0));
    EXPECT_EQ(list.Weight(0), 401);
    EXPECT_GT(list.CxLColHead[0]->Width(), before);
    EXPECT_EQ(events, QStringList({ "MouseDown", "Resized", "HeaderClick0" }));
    EXPECT_FALSE(list.WeightDragging());
    EXPECT_EQ(timer->Interval(), 0);
}

TEST_F(ComplexListTest, HoldingGrowsUpToTheLimitAndTheRightButtonShrinks)
{
    QTest::mousePress(&list, Qt::LeftButton, {}, CaptionPoint(1));
    for (int i = 0; i < 1000; ++i)
        timer->Fire();
    EXPECT_EQ(list.Weight(1), 1000);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, CaptionPoint(1));
    QTest::mousePress(&list, Qt::RightButton, {}, CaptionPoint(0));
    for (int i = 0; i < 1000; ++i)
        timer->Fire();
    EXPECT_EQ(list.Weight(0), 100);
    QTest::mouseRelease(&list, Qt::RightButton, {}, CaptionPoint(0));
}

TEST_F(ComplexListTest, WeightDragEndsWhenTheFocusOrTheCaptureIsLost)
{
    QTest::mousePress(&list, Qt::LeftButton, {}, CaptionPoint(0));
    EXPECT_TRUE(list.WeightDragging());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&list, &out);
    EXPECT_FALSE(list.WeightDragging());
    EXPECT_EQ(timer->Interval(), 0);
    const double weight = list.Weight(0);
    timer->Fire();
    EXPECT_EQ(list.Weight(0), weight);

    QTest::mousePress(&list, Qt::LeftButton, {}, CaptionPoint(0));
    EXPECT_TRUE(list.WeightDragging());
    list.hide(); // the window goes away under the pressed button
    EXPECT_FALSE(list.WeightDragging());
}

TEST(ComplexListHelpProgram, KeepsWeightsAsGivenAndWidthsFixed)
{
    ControlWorld world;
    controls::ComplexList list(world.Context(), controls::ComplexList::Options { true });
    list.MoveTwips(0, 0, 4500, 3000);
    list.ResetControl();
    list.Setup_Cols_Headers(ColumnSpec({ { "Page", "3" }, { "Hits", "1" } }));
    list.show();
    QStringList events;
    QObject::connect(&list, &controls::ComplexList::MouseDown, [&] { events << "MouseDown"; });
    QObject::connect(&list, &controls::ComplexList::Resized, [&] { events << "Resized"; });
    QObject::connect(&list, &controls::ComplexList::HeaderClick, [&](int) { events << "HeaderClick"; });
    EXPECT_EQ(list.Weight(0), 3);
    const QRect hot = list.CxLColHotSpot[0]->PixelRect().translated(list.CxLHeader.PixelRect().topLeft());
    QTest::mouseClick(&list, Qt::LeftButton, {}, hot.center());
    EXPECT_EQ(list.Weight(0), 3);
    EXPECT_EQ(events, QStringList({ "MouseDown", "HeaderClick" }));
}

TEST_F(ComplexListTest, TallRowsShowTheScrollBarAndNarrowTheColumns)
{
    const double wide = list.UsableWidth();
    list.Submit_Data_Array(Rows(40), -1, 1);
    list.Align_Columns();
    EXPECT_TRUE(list.ScrollBar.isVisible());
    EXPECT_DOUBLE_EQ(list.UsableWidth(), wide - 255);
    EXPECT_EQ(list.ScrollBar.Play(), int32_t(list.CxLColText[0]->Height()));
    // Scrolling moves the texts up by the whole rows nearest the reported offset.
    list.ScrollBar.Submit_New_Coord(300);
    EXPECT_NEAR(list.CxLColText[0]->Top(), 240 + 45 - std::round(300 / list.RowHeight()) * list.RowHeight(), 1e-6);
    EXPECT_LT(list.CxLColText[0]->Top(), 240 + 45);
}

TEST_F(ComplexListTest, ScrollBarFollowsRowsSubmittedWhileItIsShown)
{
    list.Submit_Data_Array(Rows(40), -1, 1);
    list.Align_Columns();
    ASSERT_TRUE(list.ScrollBar.isVisible());
    const double usable = list.UsableWidth();
    // More rows at the same width: the next alignment sizes the bar for them.
    list.Submit_Data_Array(Rows(80), -1, 1);
    list.Align_Columns();
    EXPECT_DOUBLE_EQ(list.UsableWidth(), usable);
    EXPECT_EQ(list.ScrollBar.Play(), int32_t(list.CxLColText[0]->Height()));
    EXPECT_EQ(list.ScrollBar.Gap(), int32_t(list.ScaleHeight() - (30 + 240 + 60)));
}

TEST_F(ComplexListTest, CaptionHoverHighlightsAndClears)
{
    QMouseEvent over(QEvent::MouseMove, QPointF(CaptionPoint(1)), list.mapToGlobal(QPointF(CaptionPoint(1))),
        Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&list, &over);
    EXPECT_TRUE(list.CxLColShape[1]->Visible());
    // The highlight colour where it reads on the caption's face, else black or white.
    EXPECT_EQ(list.CxLColHead[1]->ForeColor(),
        controls::ReadableOn(ThemeColour(world.theme.theme_shade), ThemeColour(world.theme.theme_high)));
    EXPECT_TRUE(list.ImHigh());
    list.SetImHigh(false);
    EXPECT_FALSE(list.CxLColShape[1]->Visible());
    EXPECT_EQ(list.CxLColHead[1]->ForeColor(), ThemeColour(world.theme.theme_pitch));
}

TEST_F(ComplexListTest, SelectorLooksWithAndWithoutFocus)
{
    const auto& t = world.theme;
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&list, &in);
    EXPECT_TRUE(list.CxLSelector->Visible());
    // Drawn solid in the look of NOT (pen XOR back): the fill over the back, the border over the fill.
    const QColor focusedFace = controls::InvertedOver(ThemeColour(t.theme_highlight), ThemeColour(t.theme_vague));
    EXPECT_EQ(list.CxLSelector->FillColor(), focusedFace);
    EXPECT_EQ(list.CxLSelector->BorderColor(), controls::InvertedOver(ThemeColour(t.theme_high), focusedFace));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&list, &out);
    EXPECT_FALSE(list.CxLSelector->Visible());
    list.SetKeepFocus(true);
    QApplication::sendEvent(&list, &in);
    QApplication::sendEvent(&list, &out);
    EXPECT_TRUE(list.CxLSelector->Visible());
    EXPECT_EQ(list.CxLSelector->FillColor(), controls::InvertedOver(ThemeColour(t.theme_color), ThemeColour(t.theme_vague)));
    // Looks as NOT (fill XOR background) over the list's back colour, away from any text.
    const QRect bar = list.CxLSelector->PixelRect();
    const QColor fill = ThemeColour(t.theme_color);
    const QColor back = ThemeColour(t.theme_vague);
    const QColor expected(0xFF & ~(fill.red() ^ back.red()), 0xFF & ~(fill.green() ^ back.green()),
        0xFF & ~(fill.blue() ^ back.blue()));
    EXPECT_EQ(list.grab().toImage().pixelColor(bar.right() - 3, bar.center().y()), expected);
}

// The selected row as drawn, inside the bar's border.
double SelectedRowContrast(controls::ComplexList& list)
{
    const QRect bar = list.CxLSelector->PixelRect().adjusted(2, 2, -2, -2);
    return testing_support::TextContrastIn(list.grab().toImage(), bar);
}

TEST_F(ComplexListTest, SelectedRowReadsFromTheFirstPaint)
{
    // A list that keeps its selection shows the bar before it ever had the focus,
    // in the look it keeps without the focus.
    list.SetKeepFocus(true);
    list.SetListIndex(1);
    const QColor back = ThemeColour(world.theme.theme_vague);
    const QColor face = controls::InvertedOver(ThemeColour(world.theme.theme_color), back);
    EXPECT_EQ(list.CxLSelector->FillColor(), face);
    EXPECT_EQ(list.CxLSelector->BorderColor(), controls::InvertedOver(ThemeColour(world.theme.theme_dark), face));
    const double first = SelectedRowContrast(list);
    EXPECT_GE(first, 4.5);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&list, &in);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&list, &out);
    EXPECT_DOUBLE_EQ(SelectedRowContrast(list), first);
    // A new theme recolours the bar for the state it is in.
    world.theme.theme_color = appearance::Bgr(120, 40, 40);
    list.ResetControl();
    EXPECT_EQ(list.CxLSelector->FillColor(), controls::InvertedOver(ThemeColour(world.theme.theme_color), back));
    EXPECT_GE(SelectedRowContrast(list), 4.5);
    QApplication::sendEvent(&list, &in);
    world.theme.theme_highlight = appearance::Bgr(40, 120, 40);
    list.ResetControl();
    EXPECT_EQ(list.CxLSelector->FillColor(), controls::InvertedOver(ThemeColour(world.theme.theme_highlight), back));
    EXPECT_GE(SelectedRowContrast(list), 4.5);
}

core::TextTable LongTitles(int count)
{
    core::TextTable table(2, count);
    for (int r = 0; r < count; ++r) {
        table.Cell(0, r) = QStringLiteral("A rather long page title that cannot fit its column %1").arg(r);
        table.Cell(1, r) = QString::number(r);
    }
    return table;
}

TEST_F(ComplexListTest, CellsAreCutToTheWidthsLeftBesideAScrollBarTheyBroughtIn)
{
    // One submission brings the rows that need the bar: the cells fit the narrower columns at once.
    controls::ComplexList fresh(world.Context());
    fresh.MoveTwips(0, 0, 4500, 3000);
    fresh.ResetControl();
    fresh.Setup_Cols_Headers(ColumnSpec({ { "Page", "4" }, { "Hits", "1" } }));
    fresh.Submit_Data_Array(LongTitles(40), -1, 1);
    ASSERT_FALSE(fresh.ScrollBar.isHidden());
    const double room = fresh.CxLColHead[1]->Left() - fresh.CxLColText[0]->Left();
    const QFont font = world.measurer.LabelFont(world.theme.theme_text, platform::text::LabelPointSize, false);
    const QStringList cells = fresh.CxLColText[0]->Caption().split(QChar(13));
    ASSERT_FALSE(cells.first().isEmpty());
    for (const QString& cell : cells) {
        if (cell.isEmpty())
            continue; // a row far from the view, not cut yet
        EXPECT_TRUE(cell.endsWith(QStringLiteral("...")));
        EXPECT_LE(world.measurer.LabelSize(cell, font).width(), room) << cell.toStdString();
    }
    // Back to a few rows: the bar goes and the cells take the wider columns, as
    // in a list that never had the bar.
    fresh.Submit_Data_Array(Rows(3), -1, 1);
    EXPECT_TRUE(fresh.ScrollBar.isHidden());
    controls::ComplexList never(world.Context());
    never.MoveTwips(0, 0, 4500, 3000);
    never.ResetControl();
    never.Setup_Cols_Headers(ColumnSpec({ { "Page", "4" }, { "Hits", "1" } }));
    never.Submit_Data_Array(Rows(3), -1, 1);
    EXPECT_EQ(fresh.CxLColText[1]->Caption(), never.CxLColText[1]->Caption());
}

// A long list that changes often cuts what can be seen, not every row it holds:
// the rows far from the view stand as empty lines (the rows keep their height and
// the bar its play) until they are scrolled to.
TEST_F(ComplexListTest, OnlyTheRowsInAndNearTheViewAreCut)
{
    const core::TextTable table = LongTitles(1000);
    list.Submit_Data_Array(table, -1, 1);
    const auto lines = [&] { return list.CxLColText[0]->Caption().split(QChar(13)); };
    ASSERT_EQ(lines().size(), 1000);
    const auto cutRows = [&] {
        int count = 0;
        for (const QString& line : lines())
            count += line.isEmpty() ? 0 : 1;
        return count;
    };
    EXPECT_FALSE(lines().first().isEmpty());
    EXPECT_TRUE(lines().last().isEmpty());
    EXPECT_LT(cutRows(), 100);

    // At the end the last rows show, cut as the first were, their whole text in the tooltip.
    list.ScrollBar.Submit_New_Coord(100000000);
    const QString last = lines().last();
    ASSERT_TRUE(last.endsWith(QStringLiteral("..."))) << last.toStdString();
    EXPECT_TRUE(table.Cell(0, 999).startsWith(last.chopped(3)));
    const double lastRowMiddle = list.CxLColText[0]->Top() + 999.5 * list.RowHeight();
    EXPECT_EQ(list.CutCellAt(list.CxLColText[0]->Left() + 150, lastRowMiddle), table.Cell(0, 999));
    EXPECT_LT(cutRows(), 100);
    list.ScrollToTop();
    EXPECT_FALSE(lines().first().isEmpty());
}

TEST_F(ComplexListTest, ScrollingToTheSelectionShowsTheWholeRow)
{
    list.Submit_Data_Array(Rows(60), -1, 1);
    ASSERT_FALSE(list.ScrollBar.isHidden());
    const double rowsTop = list.CxLHeader.Height() + 45;
    const double view = list.ScaleHeight() - (list.CxLHeader.Top() + list.CxLHeader.Height() + 60);
    auto shownFrom = [&] { return rowsTop - list.CxLColText[0]->Top(); };
    for (int row : { 45, 59, 2, 0 }) {
        SCOPED_TRACE(row);
        list.SetListIndex(row);
        list.ScrollToSelection();
        const double top = row * list.RowHeight();
        // Within one step of the thumb's resolution.
        const double slack = double(list.ScrollBar.Play()) / (list.ScrollBar.Gap() - (list.ScrollBar.ScaleHeight()
                                                                   - list.ScrollBar.TrackLength()));
        EXPECT_GE(top + slack, shownFrom());
        EXPECT_LE(top + list.RowHeight(), shownFrom() + view + slack);
    }
    // A row already in view does not move the rows.
    const double before = list.CxLColText[0]->Top();
    list.SetListIndex(1);
    list.ScrollToSelection();
    EXPECT_EQ(list.CxLColText[0]->Top(), before);
}

TEST_F(ComplexListTest, WheelScrollsAsTheArrowsDoAndALeftoverTurnGoesToTheContainer)
{
    struct Page : QWidget {
        int turns = 0;
        void wheelEvent(QWheelEvent* event) override
        {
            ++turns;
            event->accept();
        }
    } page;
    page.resize(400, 300);
    auto* rows = new controls::ComplexList(world.Context(), &page);
    rows->MoveTwips(0, 0, 4500, 3000);
    rows->ResetControl();
    rows->Setup_Cols_Headers(ColumnSpec({ { "Name", "4" }, { "Value", "1" } }));
    rows->Submit_Data_Array(Rows(5), -1, 1);
    page.show();
    // Rows that fit: the list has no bar and the page behind gets the turn.
    testing_support::TurnWheelOver(page, *rows, -WheelNotch);
    EXPECT_EQ(page.turns, 1);

    rows->Submit_Data_Array(Rows(60), -1, 1);
    ASSERT_FALSE(rows->ScrollBar.isHidden());
    const double top = rows->CxLColText[0]->Top();
    const int32_t step = rows->ScrollBar.Step();
    ASSERT_GT(step, 0);
    const double thumb = rows->ScrollBar.ScbFrame[2]->Top();
    // A notch towards the user moves the thumb down by the desktop's lines per notch, in arrow steps.
    testing_support::TurnWheelOver(page, *rows, -WheelNotch);
    EXPECT_EQ(rows->ScrollBar.ScbFrame[2]->Top(), thumb + QApplication::wheelScrollLines() * step);
    EXPECT_LT(rows->CxLColText[0]->Top(), top);
    EXPECT_EQ(page.turns, 1) << "the list took the turn";
    // The same over the bar itself, and back up to the top.
    testing_support::TurnWheelOver(page, rows->ScrollBar, 3 * WheelNotch);
    EXPECT_EQ(rows->CxLColText[0]->Top(), top);
    EXPECT_EQ(page.turns, 1);
}
} // namespace

namespace {

// Score-list-like rows: a name, a long key figure and a column left empty.
core::TextTable FigureRows(int count)
{
    core::TextTable table(3, count);
    for (int r = 0; r < count; ++r) {
        table.Cell(0, r) = QStringLiteral("User %1").arg(r);
        table.Cell(1, r) = QStringLiteral("2940%1 elements per second (measured twice)").arg(r);
        table.Cell(2, r) = QString();
    }
    return table;
}

class ComplexListFit : public ::testing::Test {
protected:
    ControlWorld world;
    controls::ComplexList list { world.Context() };
    void SetUp() override
    {
        list.MoveTwips(0, 0, 4500, 3000);
        list.ResetControl();
        list.Setup_Cols_Headers(ColumnSpec({ { "User", "1" }, { "Score", "1" }, { "Drive", "1" } }));
        list.show();
    }
    QPoint InHeader(double twipsX) const
    {
        return QPoint(int(twipsX / 15), list.CxLHeader.PixelRect().center().y());
    }
};

TEST_F(ComplexListFit, AnEmptyColumnNarrowsToItsCaptionAndTheOthersShareTheRest)
{
    const double even = list.CxLColHead[2]->Width();
    list.Submit_Data_Array(FigureRows(3), -1, 2);
    EXPECT_TRUE(list.ColumnEmpty(2));
    EXPECT_FALSE(list.ColumnEmpty(1));
    const double caption = list.CxLColHead[2]->MeasureText("Drive").width();
    EXPECT_GE(list.CxLColHead[2]->Width(), caption);
    EXPECT_LT(list.CxLColHead[2]->Width(), even / 2);
    // The room it gave goes to the columns with text, by their weights.
    EXPECT_GT(list.CxLColHead[1]->Width(), even);
    EXPECT_DOUBLE_EQ(list.CxLColHead[0]->Width(), list.CxLColHead[1]->Width());
    // Text in it again: it takes its weighted share back.
    core::TextTable filled = FigureRows(3);
    filled.Cell(2, 1) = "C:";
    list.Submit_Data_Array(filled, -1, 2);
    EXPECT_FALSE(list.ColumnEmpty(2));
    EXPECT_NEAR(list.CxLColHead[2]->Width(), even, 1);
}

// A run list: short test names have room to spare, the statuses beside them would
// be cut at their weighted width. A list that lends spare width shows the statuses
// whole; a text too long for the whole list is still cut, with its tooltip.
TEST(ComplexListLending, AColumnWithRoomToSpareLendsItToOneThatWouldCut)
{
    ControlWorld world;
    controls::ComplexList::Options options;
    options.lendSpareWidth = true;
    controls::ComplexList list { world.Context(), options };
    controls::ComplexList weighted { world.Context() };
    core::TextTable rows(3, 3);
    const char* const cells[3][3] = { { "Byte Array", "Not run: no disc", "Memory Speed" },
        { "CD-ROM Read", "Preparing files", "Drive Speed" }, { "Web Pages", "Unreachable", "Network Speed" } };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows.Cell(c, r) = QString::fromLatin1(cells[r][c]);
    for (controls::ComplexList* each : { &list, &weighted }) {
        each->MoveTwips(0, 0, 6900, 3000); // the run dialog's list, 460 px
        each->ResetControl();
        each->Setup_Cols_Headers(ColumnSpec({ { "Test", "4" }, { "Status", "1" }, { "Group", "2" } }));
        each->show();
        each->Submit_Data_Array(rows, -1, 2);
    }
    // By weight alone the statuses are cut.
    ASSERT_TRUE(weighted.CxLColText[1]->Caption().contains(QStringLiteral("...")));
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(list.CxLColText[size_t(c)]->Caption().contains(QStringLiteral("..."))) << c;
    EXPECT_GE(list.CxLColHead[1]->Width(), list.CxLColHead[1]->MeasureText("Not run: no disc").width());
    // The columns share the same width as before, less the dividers between them,
    // so the last one ends at the list's edge (the weighted one overflows it).
    double lent = 0;
    double weighedOut = 0;
    for (int c = 0; c < 3; ++c) {
        lent += list.CxLColHead[size_t(c)]->Width();
        weighedOut += weighted.CxLColHead[size_t(c)]->Width();
    }
    EXPECT_NEAR(lent + 3 * 15, weighedOut, 1);
    const auto& last = *list.CxLColHotSpot[2];
    EXPECT_NEAR(last.Left() + last.Width(), list.UsableWidth(), 8);

    rows.Cell(1, 0) = QStringLiteral("Not run: ") + QStringLiteral("the disc could not be read ").repeated(8);
    list.Submit_Data_Array(rows, -1, 2);
    EXPECT_TRUE(list.CxLColText[1]->Caption().contains(QStringLiteral("...")));
    EXPECT_FALSE(list.CxLColText[0]->Caption().contains(QStringLiteral("...")));
    EXPECT_FALSE(
        list.CutCellAt(list.CxLColHotSpot[1]->Left() + 150, list.CxLColText[1]->Top() + 0.5 * list.RowHeight())
            .isEmpty());
}

// Two columns with the same room to spare lend it in proportion to that room:
// each gives the same part of what the two columns beside them lack, and both of
// those show their texts whole. Neither lender gives it all.
TEST(ComplexListLending, ColumnsLendInProportionToTheirRoomAndEachBorrowerGetsWhatItLacks)
{
    ControlWorld world;
    controls::ComplexList::Options options;
    options.lendSpareWidth = true;
    controls::ComplexList list { world.Context(), options };
    list.MoveTwips(0, 0, 9000, 3000);
    list.ResetControl();
    list.Setup_Cols_Headers(ColumnSpec({ { "Kind", "1" }, { "Status", "1" }, { "Kind", "1" }, { "Status", "1" } }));
    list.show();
    const auto widths = [&list](const char* status) {
        core::TextTable rows(4, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                rows.Cell(c, r) = c % 2 ? QString::fromLatin1(status) : QStringLiteral("Disk");
        list.Submit_Data_Array(rows, -1, 3);
        std::array<double, 4> each {};
        for (int c = 0; c < 4; ++c)
            each[size_t(c)] = list.CxLColHead[size_t(c)]->Width();
        return each;
    };
    const std::array<double, 4> fitting = widths("Done"); // nothing lacks: the weighted widths
    const std::array<double, 4> lent = widths("Not run: no disc in the drive");
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(list.CxLColText[size_t(c)]->Caption().contains(QStringLiteral("..."))) << c;
    const double first = fitting[0] - lent[0];
    const double second = fitting[2] - lent[2];
    // In twips: one pixel is 15.
    EXPECT_GT(first, 60);
    EXPECT_NEAR(first, second, 15);
    EXPECT_NEAR(lent[1], lent[3], 15);
    EXPECT_NEAR(lent[0] + lent[1] + lent[2] + lent[3], fitting[0] + fitting[1] + fitting[2] + fitting[3], 15);
}

TEST_F(ComplexListFit, ACutCellShowsItsWholeTextInATooltipAndAWholeOneNone)
{
    list.Submit_Data_Array(FigureRows(3), -1, 2);
    ASSERT_TRUE(list.CxLColText[1]->Caption().contains(QStringLiteral("...")));
    const double rowY = list.CxLColText[1]->Top() + 1.5 * list.RowHeight();
    const double scoreX = list.CxLColHotSpot[1]->Left() + 150;
    const double userX = list.CxLColHotSpot[0]->Left() + 150;
    EXPECT_EQ(list.CutCellAt(scoreX, rowY), QStringLiteral("29401 elements per second (measured twice)"));
    EXPECT_EQ(list.CutCellAt(userX, rowY), QString());
    // Below the last row, or on the captions, there is no cell.
    EXPECT_EQ(list.CutCellAt(scoreX, list.CxLColText[1]->Top() + 5 * list.RowHeight()), QString());
    EXPECT_EQ(list.CutCellAt(scoreX, 60), QString());

    // The tooltip event shows it as it stands.
    const QPoint at(int(scoreX / 15), int(rowY / 15));
    QHelpEvent help(QEvent::ToolTip, at, list.mapToGlobal(at));
    QApplication::sendEvent(&list, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("29401 elements per second")));
    QToolTip::hideText();
}

TEST_F(ComplexListFit, APressOnADividerWidensTheColumnOnItsLeft)
{
    list.Submit_Data_Array(FigureRows(3), -1, 2);
    const double divider = list.CxLColHotSpot[1]->Left() + list.CxLHeader.Left();
    struct Case {
        const char* where;
        double x;
        int widened;
    };
    const Case cases[] = {
        { "just right of the divider between User and Score", divider + 15, 0 },
        { "just left of it", divider - 15, 0 },
        { "in the middle of Score", divider + 600, 1 },
        { "on the divider between Score and Drive", list.CxLColHotSpot[2]->Left() + list.CxLHeader.Left() + 15, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::array<double, 3> before {};
        for (int i = 0; i < 3; ++i)
            before[size_t(i)] = list.Weight(i);
        QTest::mouseClick(&list, Qt::LeftButton, {}, InHeader(c.x));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.Weight(i), before[size_t(i)] + (i == c.widened ? 1 : 0)) << "column " << i;
    }
}

TEST_F(ComplexListFit, RowsThatGoAwayTakeTheSelectionToTheLastRowLeft)
{
    list.SetKeepFocus(true);
    list.Submit_Data_Array(FigureRows(4), -1, 2);
    list.SetListIndex(3);
    list.Submit_Data_Array(FigureRows(2), -1, 2);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_DOUBLE_EQ(list.CxLSelector->Top(), list.CxLColText[0]->Top() + list.RowHeight());
    EXPECT_TRUE(list.CxLSelector->Visible());
    list.Submit_Data_Array(FigureRows(0), -1, 2);
    EXPECT_FALSE(list.CxLSelector->Visible()) << "no empty row stays selected";
}

TEST_F(ComplexListFit, AfterAResizeTheRowsNeverStayScrolledPastTheirEnd)
{
    list.Submit_Data_Array(FigureRows(40), -1, 2);
    ASSERT_FALSE(list.ScrollBar.isHidden());
    list.ScrollBar.Submit_New_Coord(100000); // to the end
    const double rowsTop = list.CxLHeader.Height() + 45;
    for (const int height : { 4500, 9000, 3000, 12000, 2400 }) {
        SCOPED_TRACE(height);
        list.ResizeTwips(4500, height);
        const double top = list.CxLColText[0]->Top();
        const double lastRowBottom = top + list.CxLColText[0]->Height();
        EXPECT_LE(top, rowsTop);
        // Scrolled, the rows reach the bottom of the view (within a row of the
        // thumb's resolution): no empty band under the last row.
        if (top < rowsTop) {
            EXPECT_GE(lastRowBottom, list.ScaleHeight() - 45 - list.RowHeight());
        }
    }
}

TEST_F(ComplexListFit, ScrollToTopShowsTheFirstRows)
{
    list.Submit_Data_Array(FigureRows(40), -1, 2);
    list.ScrollBar.Submit_New_Coord(100000);
    ASSERT_LT(list.CxLColText[0]->Top(), 0);
    list.ScrollToTop();
    EXPECT_DOUBLE_EQ(list.CxLColText[0]->Top(), list.CxLHeader.Height() + 45);
    EXPECT_EQ(list.ScrollBar.Value(), 0);
}

} // namespace
