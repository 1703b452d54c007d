// GraphBox: border and chart layout, theme colours, the chart style from the
// three flags, the legend kept through a theme change, data copies, the
// clipboard copy and the chart's pointer events.
#include "controls/graph_box.h"
#include "platform/chart/chart_painter.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"
#include "support/staged_modules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::chart::ChartData;
using platform::chart::ChartType;
using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// Row 0 holds the series names and column 0 the category names, so cell (0,0) stays empty. Three
// values are set: Run 1 for Alice is 120.5, Run 2 for Alice is 98, and Run 1 for Bob is 77. Bob
// has no Run 2 value, so the chart has three bars, not four, and the copied text has an empty last
// field.
ChartData TwoUsers()
{
    ChartData data(3, 3);
    data.SetText(0, 1, QStringLiteral("Alice"));
    data.SetText(0, 2, QStringLiteral("Bob"));
    data.SetText(1, 0, QStringLiteral("Run 1"));
    data.SetText(2, 0, QStringLiteral("Run 2"));
    data.SetValue(1, 1, 120.5);
    data.SetValue(2, 1, 98);
    data.SetValue(1, 2, 77);
    return data;
}

class GraphBoxTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the box exists before the backdrop colour is
    // set. That colour only shows once a test calls ResetControl.
    GraphBoxTest()
    {
        // A chart backdrop that differs from every border colour.
        world.theme.theme_vague_r = 250;
        world.theme.theme_vague_g = 236;
        world.theme.theme_vague_b = 180;
        // 6000 × 4500 twips at 15 twips per pixel is 400 × 300 pixels, the size the chart geometry
        // below is measured against.
        box.MoveTwips(0, 0, 6000, 4500);
    }

    ControlWorld world;
    controls::GraphBox box { world.Context() };
};

TEST_F(GraphBoxTest, BorderAndChartFollowTheSize)
{
    // Effect 0 fills the whole place. Effect 1 is inset by 15 twips, one pixel, on each side, so
    // 6000 − 30 = 5970. The chart sits 2 px in from each edge, so 400 − 4 = 396 and 300 − 4 = 296.
    EXPECT_EQ(box.GrBEffect[0]->Place(), QRectF(0, 0, 6000, 4500));
    EXPECT_EQ(box.GrBEffect[1]->Place(), QRectF(15, 15, 5970, 4470));
    EXPECT_EQ(box.GrBChart.geometry(), QRect(2, 2, 396, 296));
    // At half the size the same insets give 200 − 4 = 196 and 100 − 4 = 96 pixels for the chart.
    box.MoveTwips(0, 0, 3000, 1500);
    EXPECT_EQ(box.GrBEffect[1]->Place(), QRectF(15, 15, 2970, 1470));
    EXPECT_EQ(box.GrBChart.geometry(), QRect(2, 2, 196, 96));
}

TEST_F(GraphBoxTest, ResetControlDressesBorderAndBackdropInTheTheme)
{
    box.show();
    // Before ResetControl the border uses the design colour and the backdrop is white; the theme
    // only arrives with the reset.
    EXPECT_EQ(testing_support::PixelAt(box, 0, 0), controls::design::Border);
    EXPECT_EQ(box.GrBChart.Backdrop(), QColor(255, 255, 255));
    box.ResetControl();
    const QImage image = box.grab().toImage();
    // Column 0 is the outer border in theme_color and column 1 the inner border in theme_shade.
    // Pixel (4,4) lies inside the chart, which shows the backdrop set in the fixture.
    EXPECT_EQ(image.pixelColor(0, 150), ThemeColour(world.theme.theme_color));
    EXPECT_EQ(image.pixelColor(1, 150), ThemeColour(world.theme.theme_shade));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(250, 236, 180));
    EXPECT_EQ(box.GrBEffect[1]->FillColor(), ThemeColour(world.theme.theme_vague));

    // A theme change re-dresses it with the new theme's values.
    world.theme.theme_color = testing_support::Bgr(200, 0, 0);
    world.theme.theme_vague_r = 20;
    world.theme.theme_vague_g = 40;
    world.theme.theme_vague_b = 60;
    // A second ResetControl must pick up the changed theme values, not the ones read the first
    // time.
    box.ResetControl();
    EXPECT_EQ(testing_support::PixelAt(box, 0, 150), QColor(200, 0, 0));
    EXPECT_EQ(box.GrBChart.Backdrop(), QColor(20, 40, 60));
}

// The name becomes the generated test's name; threeD and lineGraph are set in that order, and type
// is the chart type expected from the pair.
struct StyleCase {
    const char* name;
    bool threeD;
    bool lineGraph;
    ChartType type;
};

class GraphBoxStyle : public ::testing::TestWithParam<StyleCase> { };

TEST_P(GraphBoxStyle, FlagsChooseTheChartType)
{
    ControlWorld world;
    // Each case builds its own world and box, so every case starts from the default flags.
    controls::GraphBox box(world.Context());
    box.SetThreeD(GetParam().threeD);
    box.SetLineGraph(GetParam().lineGraph);
    EXPECT_EQ(box.ThreeD(), GetParam().threeD);
    EXPECT_EQ(box.LineGraph(), GetParam().lineGraph);
    EXPECT_EQ(box.GrBChart.Type(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Controls, GraphBoxStyle,
    ::testing::Values(StyleCase { "flat_bars", false, false, ChartType::Bars2D },
        StyleCase { "deep_bars", true, false, ChartType::Bars3D },
        StyleCase { "flat_lines", false, true, ChartType::Lines2D },
        StyleCase { "ribbons", true, true, ChartType::Lines3D }),
    [](const auto& info) { return std::string(info.param.name); });

// Each setter changes only its own part of the chart type. Showing the legend leaves the type as
// it was.
TEST_F(GraphBoxTest, FlagsChangeTheStyleOneAtATime)
{
    EXPECT_FALSE(box.ThreeD());
    EXPECT_FALSE(box.LineGraph());
    EXPECT_FALSE(box.ShowLedgend());
    EXPECT_EQ(box.GrBChart.Type(), ChartType::Bars2D);
    box.SetLineGraph(true);
    EXPECT_EQ(box.GrBChart.Type(), ChartType::Lines2D);
    box.SetThreeD(true);
    EXPECT_EQ(box.GrBChart.Type(), ChartType::Lines3D);
    box.SetShowLedgend(true);
    EXPECT_TRUE(box.GrBChart.ShowLegend());
    EXPECT_EQ(box.GrBChart.Type(), ChartType::Lines3D);
}

TEST_F(GraphBoxTest, ResetControlKeepsTheUsersLegendChoice)
{
    // The legend flag and the 3D flag, set between two resets, must both outlive the second reset.
    // ThreeD true with LineGraph false gives Bars3D.
    box.Submit_Data_Array(TwoUsers());
    box.ResetControl();
    box.SetShowLedgend(false);
    box.SetThreeD(true);
    box.ResetControl(); // a theme change
    EXPECT_FALSE(box.ShowLedgend());
    EXPECT_FALSE(box.GrBChart.ShowLegend());
    // A hidden legend takes no room in the geometry. After it is shown again and the box is reset,
    // the legend has area once more.
    EXPECT_TRUE(box.GrBChart.Geometry().legend.isEmpty());
    EXPECT_EQ(box.GrBChart.Type(), ChartType::Bars3D);

    box.SetShowLedgend(true);
    box.ResetControl();
    EXPECT_TRUE(box.ShowLedgend());
    EXPECT_FALSE(box.GrBChart.Geometry().legend.isEmpty());
}

TEST_F(GraphBoxTest, LegendShowsInThePicture)
{
    box.Submit_Data_Array(TwoUsers());
    box.ResetControl();
    box.SetShowLedgend(true);
    box.show();
    const platform::chart::ChartGeometry g = box.GrBChart.Geometry();
    // Two entries, one for each series of TwoUsers (Alice and Bob). The centre of each swatch must
    // be painted in that series' colour.
    ASSERT_EQ(g.legendEntries.size(), 2u);
    const QImage image = box.GrBChart.grab().toImage();
    for (const auto& entry : g.legendEntries)
        EXPECT_EQ(
            image.pixelColor(entry.swatch.center().toPoint()), platform::chart::SeriesColor(entry.series));
}

TEST_F(GraphBoxTest, SubmittedDataIsCopied)
{
    ChartData data = TwoUsers();
    box.Submit_Data_Array(data);
    // Changing the caller's table after submitting it leaves the chart's data as it was, so the
    // chart holds its own copy.
    data.SetValue(1, 1, 5);
    EXPECT_EQ(box.GrBChart.Data(), TwoUsers());
    EXPECT_EQ(box.GrBChart.Geometry().bars.size(), 3u);
}

TEST_F(GraphBoxTest, TheSingleEmptyCellShowsAnEmptyChart)
{
    // A default ChartData with the legend on gives no bars, yet the ticks and the axis are still
    // drawn.
    box.ResetControl();
    box.SetShowLedgend(true);
    box.Submit_Data_Array(ChartData());
    box.show();
    const QImage image = box.grab().toImage();
    const platform::chart::ChartGeometry g = box.GrBChart.Geometry();
    EXPECT_TRUE(g.bars.empty());
    EXPECT_FALSE(g.ticks.empty());
    // The plot rectangle is in chart coordinates; adding the chart's position maps the axis point
    // into the grab of the whole box.
    const QPoint axis = QPoint(int(g.plot.left()), int(g.plot.center().y())) + box.GrBChart.pos();
    EXPECT_EQ(image.pixelColor(axis), platform::chart::ink::Axis);
}

TEST_F(GraphBoxTest, EditCopyNowPutsTheChartOnTheClipboard)
{
    QString error;
    // The clipboard copy relies on the staged printing module, so the test stops if that cannot be
    // set up.
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    box.ResetControl();
    box.SetLineGraph(true);
    box.Submit_Data_Array(TwoUsers());
    // The clipboard is seeded with text first, so the later checks show that EditCopyNow replaced
    // it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    box.EditCopyNow();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(image.size(), box.GrBChart.size());
    // The image is the chart alone, at the chart's size; pixel (1,1) shows the fixture's backdrop
    // colour.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(250, 236, 180));
    const QByteArray svg = mime->data(platform::chart::SvgMimeType);
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("Run 1"));
    // Each row is tab-separated and ends in a newline. The empty corner cell leads the header row,
    // and Bob's missing Run 2 value leaves an empty field before the last newline.
    EXPECT_EQ(mime->text(), QStringLiteral("\tAlice\tBob\nRun 1\t120.5\t77\nRun 2\t98\t\n"));
}

TEST_F(GraphBoxTest, ChartPointerMovesAndClicksBecomeEvents)
{
    box.show();
    QSignalSpy moves(&box, &controls::GraphBox::MouseMove);
    QSignalSpy clicks(&box, &controls::GraphBox::Click);
    QTest::mouseMove(&box.GrBChart, QPoint(10, 20));
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(moves.last().at(0).toInt(), 0);
    // Pixel (10,20) in the chart is reported as 150 and 300 twips, 15 per pixel. Argument 0 is 0
    // here, since no button is down during the move.
    EXPECT_EQ(moves.last().at(2).toFloat(), 150.0f); // twips from the chart's corner
    EXPECT_EQ(moves.last().at(3).toFloat(), 300.0f);
    QTest::mouseClick(&box.GrBChart, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_EQ(clicks.count(), 1);
    // A right click adds no Click, so the count stays at one from the shifted left click.
    QTest::mouseClick(&box.GrBChart, Qt::RightButton, {}, QPoint(30, 40));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
