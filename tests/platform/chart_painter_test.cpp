// The chart layer: axis ticks, the geometry of bars, lines, depth and legend
// checked against the pixels drawn, gaps for empty cells, empty tables, plain
// labels and what a copy puts on the clipboard.
#include "platform/chart/chart_axis.h"
#include "platform/chart/chart_data.h"
#include "platform/chart/chart_geometry.h"
#include "platform/chart/chart_painter.h"
#include "platform/chart/chart_view.h"
#include "support/qt_printers.h"
#include "support/staged_modules.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::chart;

namespace {

const QSize Size(400, 300);

// Three runs of two users; Bob has no value in the second run.
ChartData Sample()
{
    // A 4 x 3 table where row 0 holds the series names and column 0 the run labels, so the values
    // sit in rows 1 to 3 and columns 1 and 2; cell (0, 0) stays empty, which the copy test expects
    // as the leading tab of the text.
    ChartData data(4, 3);
    data.SetText(0, 1, QStringLiteral("Alice"));
    data.SetText(0, 2, QStringLiteral("Bob"));
    // The largest value in the sample is Bob's 100, so the axis top comes out at 100 and every bar
    // height is its value as a share of the plot height.
    const double alice[] = { 40, 80, 20 };
    for (int r = 1; r <= 3; ++r) {
        data.SetText(r, 0, QStringLiteral("Run %1").arg(r));
        data.SetValue(r, 1, alice[r - 1]);
    }
    // Cell (2, 2) is left unset on purpose: it is the gap the gap tests look for.
    data.SetValue(1, 2, 60);
    data.SetValue(3, 2, 100);
    return data;
}

// The legend is off by default, so layouts without a legend leave the whole width to the plot.
ChartOptions Options(ChartType type, bool legend = false)
{
    ChartOptions options;
    options.type = type;
    options.showLegend = legend;
    return options;
}

ChartGeometry Layout(const ChartData& data, const ChartOptions& options)
{
    // The layout box starts at the origin and has the same size as Render's image, so geometry
    // coordinates can be used directly as pixel coordinates.
    return ComputeChartGeometry(data, options, QRectF(QPointF(0, 0), QSizeF(Size)));
}

QImage Render(const ChartData& data, const ChartOptions& options)
{
    return RenderChartImage(data, options, Size);
}

int Distance(const QColor& a, const QColor& b)
{
    // Sum of the channel differences, ignoring alpha; for example (255, 0, 0) against (200, 10, 0)
    // gives 55 + 10 = 65, just over the default tolerance of 60.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether a colour close to the given one lies within one pixel of the point.
bool ColorNear(const QImage& image, QPointF at, const QColor& color, int tolerance = 60)
{
    // floor rather than a cast, so a negative coordinate falls to the pixel on its left; pixels of
    // the 3 x 3 block that lie off the image are skipped rather than read.
    const int x0 = int(std::floor(at.x()));
    const int y0 = int(std::floor(at.y()));
    for (int y = y0 - 1; y <= y0 + 1; ++y) {
        for (int x = x0 - 1; x <= x0 + 1; ++x) {
            if (image.rect().contains(x, y) && Distance(image.pixelColor(x, y), color) <= tolerance)
                return true;
        }
    }
    return false;
}

// Returns a pointer into g.bars, so it stays valid only while g lives; null means no bar was laid
// out for that cell.
const Bar* FindBar(const ChartGeometry& g, int series, int category)
{
    for (const Bar& bar : g.bars) {
        if (bar.series == series && bar.category == category)
            return &bar;
    }
    return nullptr;
}

struct AxisCase {
    // name becomes the test's suffix; low and high go into NiceAxis; the rest are the expected
    // step, bottom, top and the text of the top tick.
    const char* name;
    double low;
    double high;
    double step;
    double bottom;
    double top;
    QString topText;
};

class AxisTicks : public ::testing::TestWithParam<AxisCase> { };

TEST_P(AxisTicks, StepAndTop)
{
    const AxisCase& c = GetParam();
    // TickText(Intervals()) is the label of the highest tick: in the fractions case 0 to 0.3 in
    // steps of 0.05 gives six intervals and a top label of "0.30".
    const ValueAxis axis = NiceAxis(c.low, c.high);
    EXPECT_DOUBLE_EQ(axis.step, c.step);
    EXPECT_DOUBLE_EQ(axis.bottom, c.bottom);
    EXPECT_DOUBLE_EQ(axis.top, c.top);
    EXPECT_EQ(axis.TickText(axis.Intervals()), c.topText);
    EXPECT_GE(axis.Intervals(), 3);
    EXPECT_LE(axis.Intervals(), 8);
}

INSTANTIATE_TEST_SUITE_P(Chart, AxisTicks,
    ::testing::Values(AxisCase { "hundred", 0, 100, 20, 0, 100, "100" },
        AxisCase { "just_under_hundred", 0, 97, 20, 0, 100, "100" }, AxisCase { "seven", 0, 7, 1, 0, 7, "7" },
        AxisCase { "one", 0, 1, 0.2, 0, 1, "1.0" }, AxisCase { "fractions", 0, 0.3, 0.05, 0, 0.3, "0.30" },
        AxisCase { "two_fifty", 0, 250, 50, 0, 250, "250" },
        AxisCase { "nine_ninety_nine", 0, 999, 200, 0, 1000, "1000" },
        AxisCase { "thousands", 0, 12345, 2000, 0, 14000, "14000" },
        AxisCase { "a_million", 0, 1e6, 200000, 0, 1e6, "1000000" },
        AxisCase { "no_values", 0, 0, 0.2, 0, 1, "1.0" },
        AxisCase { "below_zero", -50, 100, 50, -50, 100, "100" },
        AxisCase { "only_below_zero", -7, -2, 1, -7, 0, "0" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartAxis, TickTextsHaveTheStepsDecimalsAndNoNegativeZero)
{
    // The tick labels carry as many decimals as the step needs: a step of 0.05 gives two, so even
    // 0 prints as "0.00".
    const ValueAxis axis = NiceAxis(0, 0.3);
    QStringList texts;
    for (int i = 0; i <= axis.Intervals(); ++i)
        texts << axis.TickText(i);
    EXPECT_EQ(texts.join(QLatin1Char(' ')), QStringLiteral("0.00 0.05 0.10 0.15 0.20 0.25 0.30"));
    // Tick 7 of the -7 to 0 axis is zero, and it must print as "0", not as "-0".
    EXPECT_EQ(NiceAxis(-7, -2).TickText(7), QStringLiteral("0"));
}

TEST(ChartData, KeepsTextsAndNumbersAndIgnoresPlacesOutside)
{
    ChartData data(2, 2);
    data.SetValue(1, 1, 123.45);
    data.SetText(0, 1, QStringLiteral("Alice"));
    // Writing outside the table changes nothing and reading outside returns an empty value or
    // text.
    data.SetValue(5, 5, 1); // outside: ignored
    data.SetValue(1, 0, std::nan(""));
    EXPECT_EQ(data.Value(1, 1), 123.45);
    EXPECT_EQ(data.Text(1, 1), QStringLiteral("123.45"));
    // A cell holding text, a cell set to NaN and a cell outside the table all read as having no
    // value.
    EXPECT_FALSE(data.Value(0, 1));
    EXPECT_FALSE(data.Value(1, 0));
    EXPECT_FALSE(data.Value(5, 5));
    EXPECT_EQ(data.Text(-1, 0), QString());
    // A table asked for zero or negative rows still has one row.
    EXPECT_EQ(ChartData(0, -3).Rows(), 1);
}

TEST(ChartPainter, BarHeightsInPixelsFollowTheValues)
{
    const ChartData data = Sample();
    const ChartGeometry g = Layout(data, Options(ChartType::Bars2D));
    const QImage image = Render(data, Options(ChartType::Bars2D));
    // Alice has three bars and Bob two: his empty second run yields no bar at all.
    ASSERT_EQ(g.bars.size(), 5u);
    EXPECT_EQ(g.axis.top, 100);
    EXPECT_EQ(g.baseline, g.plot.bottom());
    for (const Bar& bar : g.bars) {
        // The trace shows series * 10 + category, so Bob's third bar reports 12.
        SCOPED_TRACE(bar.series * 10 + bar.category);
        EXPECT_NEAR(bar.front.height(), bar.value / 100 * g.plot.height(), 1.0);
        EXPECT_EQ(bar.front.bottom(), g.baseline);
        const int x = int(bar.front.center().x());
        const QColor color = SeriesColor(bar.series);
        // Measure the bar in the picture: the run of its colour up from the baseline.
        int top = int(g.baseline) - 1;
        while (top > 0 && image.pixelColor(x, top - 1) == color)
            --top;
        EXPECT_EQ(image.pixelColor(x, int(g.baseline) - 1), color);
        EXPECT_EQ(top, int(bar.front.top()));
    }
    // Bars of one run stand side by side, series in column order.
    EXPECT_LT(FindBar(g, 0, 0)->front.right(), FindBar(g, 1, 0)->front.right());
    EXPECT_LT(FindBar(g, 1, 0)->front.right(), FindBar(g, 0, 1)->front.left());
}

TEST(ChartPainter, AnEmptyCellIsAGapNotAZero)
{
    const ChartData data = Sample();
    const ChartGeometry bars = Layout(data, Options(ChartType::Bars2D));
    EXPECT_EQ(FindBar(bars, 1, 1), nullptr);
    // Where Bob's second bar would stand, the backdrop shows.
    const QImage image = Render(data, Options(ChartType::Bars2D));
    // Three pixels right of Alice's second bar and two above the baseline is where Bob's second
    // bar would begin; the default backdrop there is white.
    const double x = FindBar(bars, 0, 1)->front.right() + 3;
    EXPECT_EQ(image.pixelColor(int(x), int(bars.baseline) - 2), QColor(255, 255, 255));

    const ChartGeometry lines = Layout(data, Options(ChartType::Lines2D));
    ASSERT_EQ(lines.lines.size(), 2u);
    const SeriesLine& bob = lines.lines[1];
    ASSERT_EQ(bob.series, 1);
    // Bob's line is broken at the missing run into two runs of one point each, while Alice's line
    // is one unbroken run.
    ASSERT_EQ(bob.runs.size(), 2u);
    EXPECT_EQ(bob.runs[0].size(), 1u);
    EXPECT_EQ(bob.runs[1].size(), 1u);
    EXPECT_EQ(lines.lines[0].runs.size(), 1u);
    const QImage drawn = Render(data, Options(ChartType::Lines2D));
    // The two single values show as dots; nothing joins them across the gap.
    EXPECT_TRUE(ColorNear(drawn, bob.runs[0][0], SeriesColor(1)));
    EXPECT_TRUE(ColorNear(drawn, bob.runs[1][0], SeriesColor(1)));
    const QPointF middle = (bob.runs[0][0] + bob.runs[1][0]) / 2;
    // The wider tolerance of 120 makes this check stricter: even a faint tint of Bob's colour at
    // the midpoint fails it.
    EXPECT_FALSE(ColorNear(drawn, middle, SeriesColor(1), 120));
}

TEST(ChartPainter, LinePointsSitOnTheirValuesInPixels)
{
    const ChartData data = Sample();
    const ChartGeometry g = Layout(data, Options(ChartType::Lines2D));
    const QImage image = Render(data, Options(ChartType::Lines2D));
    // In 2D the lines keep the column order, so lines[0] is Alice; the 3D test expects the
    // reverse.
    const std::vector<QPointF>& alice = g.lines[0].runs[0];
    ASSERT_EQ(alice.size(), 3u);
    const double values[] = { 40, 80, 20 };
    for (int c = 0; c < 3; ++c) {
        EXPECT_DOUBLE_EQ(alice[size_t(c)].x(), g.CategoryX(c));
        // y is measured up from the plot's bottom edge: Alice's 80 sits at bottom minus 0.8 of the
        // plot height.
        EXPECT_DOUBLE_EQ(alice[size_t(c)].y(), g.plot.bottom() - values[c] / 100 * g.plot.height());
        EXPECT_TRUE(ColorNear(image, alice[size_t(c)], SeriesColor(0))) << c;
    }
    // Halfway between two points the line passes too.
    EXPECT_TRUE(ColorNear(image, (alice[0] + alice[1]) / 2, SeriesColor(0)));
    // A line chart lays out no bars.
    EXPECT_TRUE(g.bars.empty());
}

TEST(ChartPainter, ThreeDimensionalBarsShowTopAndSideFaces)
{
    const ChartData data = Sample();
    const ChartGeometry flat = Layout(data, Options(ChartType::Bars2D));
    const ChartGeometry g = Layout(data, Options(ChartType::Bars3D));
    // A 2D chart has no depth; in 3D the depth points right and up, up being negative y in Qt's
    // coordinates.
    EXPECT_EQ(flat.depth, QPointF());
    ASSERT_GT(g.depth.x(), 3);
    ASSERT_LT(g.depth.y(), -1);
    // The depth takes room from the front face.
    EXPECT_LT(g.plot.width(), flat.plot.width());
    const QImage image = Render(data, Options(ChartType::Bars3D));
    const Bar& bob = *FindBar(g, 1, 0); // the right-hand bar of its run: its side is not hidden
    const QColor color = SeriesColor(1);
    const QRectF& f = bob.front;
    // Half the depth offset from the middle of the front's right edge or top edge lands inside the
    // side face or the top face.
    const QPointF half = g.depth / 2;
    EXPECT_EQ(image.pixelColor(f.center().toPoint()), color);
    // Exact equality needs the faces filled flat, in colours derived from the series colour.
    EXPECT_EQ(image.pixelColor((QPointF(f.right(), f.center().y()) + half).toPoint()), SideFaceColor(color));
    EXPECT_EQ(image.pixelColor((QPointF(f.center().x(), f.top()) + half).toPoint()), TopFaceColor(color));
}

TEST(ChartPainter, ThreeDimensionalLinesAreRibbonsOneBehindTheOther)
{
    // No names or run labels are set; every cell holds a value, so each line is one run.
    ChartData data(4, 3);
    for (int r = 1; r <= 3; ++r) {
        data.SetValue(r, 1, 50);
        data.SetValue(r, 2, 30);
    }
    const ChartGeometry g = Layout(data, Options(ChartType::Lines3D));
    ASSERT_EQ(g.lines.size(), 2u);
    // Drawn from the back: the second series first, the first one in front.
    EXPECT_EQ(g.lines[0].series, 1);
    EXPECT_EQ(g.lines[1].series, 0);
    const SeriesLine& front = g.lines[1];
    const SeriesLine& back = g.lines[0];
    EXPECT_GT(front.ribbon.x(), 2);
    // The back line is shifted by one ribbon vector: Bob's 30 at the first run sits at its 2D
    // position plus the front line's ribbon offset.
    EXPECT_EQ(back.runs[0][0], QPointF(g.CategoryX(0), g.ValueToY(30)) + front.ribbon);
    const QImage image = Render(data, Options(ChartType::Lines3D));
    for (const SeriesLine* line : { &front, &back }) {
        // The midpoint of the first segment, pushed half a ribbon inward, lies inside that
        // ribbon's face.
        const QPointF inside = (line->runs[0][0] + line->runs[0][1]) / 2 + line->ribbon / 2;
        EXPECT_EQ(image.pixelColor(inside.toPoint()), SeriesColor(line->series)) << line->series;
    }
}

TEST(ChartPainter, LegendNamesTheSeriesInTheirColoursAndTakesRoom)
{
    const ChartData data = Sample();
    const ChartGeometry without = Layout(data, Options(ChartType::Bars2D, false));
    const ChartGeometry with = Layout(data, Options(ChartType::Bars2D, true));
    EXPECT_TRUE(without.legend.isEmpty());
    ASSERT_FALSE(with.legend.isEmpty());
    // The legend stands right of the plot and takes its room from the plot's width.
    EXPECT_LT(with.plot.width(), without.plot.width());
    EXPECT_LT(with.plot.right(), with.legend.left());
    ASSERT_EQ(with.legendEntries.size(), 2u);
    EXPECT_EQ(with.legendEntries[0].text, QStringLiteral("Alice"));
    EXPECT_EQ(with.legendEntries[1].text, QStringLiteral("Bob"));

    const QImage shown = Render(data, Options(ChartType::Bars2D, true));
    for (const LegendEntry& entry : with.legendEntries) {
        EXPECT_EQ(shown.pixelColor(entry.swatch.center().toPoint()), SeriesColor(entry.series));
        int ink = 0;
        const QRect box = entry.textBox.toRect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                ink += shown.pixelColor(x, y).lightness() < 100;
        }
        EXPECT_GT(ink, 5) << entry.series;
    }
    // Without the legend the strip right of the plot is bare backdrop.
    const QImage bare = Render(data, Options(ChartType::Bars2D, false));
    // Every third row is checked, from two pixels right of the plot's edge to the image's edge.
    for (int y = 0; y < Size.height(); y += 3) {
        for (int x = int(without.plot.right()) + 2; x < Size.width(); ++x)
            ASSERT_EQ(bare.pixelColor(x, y), QColor(255, 255, 255)) << x << "," << y;
    }
}

TEST(ChartPainter, BackdropFillsTheChart)
{
    for (const ChartType type :
        { ChartType::Bars2D, ChartType::Bars3D, ChartType::Lines2D, ChartType::Lines3D }) {
        // The legend is on, so the backdrop must also cover the legend's area, checked at opposite
        // corners.
        ChartOptions options = Options(type, true);
        options.backdrop = QColor(10, 200, 30);
        const QImage image = Render(Sample(), options);
        EXPECT_EQ(image.pixelColor(1, 1), options.backdrop);
        EXPECT_EQ(image.pixelColor(Size.width() - 2, Size.height() - 2), options.backdrop);
    }
}

TEST(ChartPainter, AnEmptyTableDrawsAxesOnly)
{
    // Tables with no runs and no series: only a header row (1 x 3), only a label column (3 x 1),
    // and the default-built table.
    for (const ChartData& data : { ChartData(), ChartData(1, 3), ChartData(3, 1) }) {
        for (const ChartType type :
            { ChartType::Bars2D, ChartType::Bars3D, ChartType::Lines2D, ChartType::Lines3D }) {
            const ChartGeometry g = Layout(data, Options(type, true));
            EXPECT_TRUE(g.bars.empty());
            for (const SeriesLine& line : g.lines)
                EXPECT_TRUE(line.runs.empty());
            // With no values the axis falls back to 0 to 1 in steps of 0.2, five intervals, so six
            // ticks.
            EXPECT_EQ(g.ticks.size(), 6u);
            const QImage image = Render(data, Options(type, true));
            // The plot's left edge at mid-height is the value axis, drawn in the axis colour.
            EXPECT_EQ(image.pixelColor(int(g.plot.left()), int(g.plot.center().y())), ink::Axis);
        }
    }
    EXPECT_TRUE(Layout(ChartData(), Options(ChartType::Bars2D, true)).legend.isEmpty());
}

TEST(ChartPainter, ATinyBoxDrawsWithoutFault)
{
    // Zero, one-pixel and cramped boxes: the plot must not get a negative size and the image must
    // still be created.
    for (const QSize size : { QSize(1, 1), QSize(20, 10), QSize(0, 0) }) {
        const ChartGeometry g = ComputeChartGeometry(
            Sample(), Options(ChartType::Lines3D, true), QRectF(QPointF(), QSizeF(size)));
        EXPECT_GE(g.plot.width(), 0);
        EXPECT_GE(g.plot.height(), 0);
        EXPECT_FALSE(RenderChartImage(Sample(), Options(ChartType::Bars3D, true), size).isNull());
    }
}

TEST(ChartPainter, ExtremeValuesStayOnTheChart)
{
    ChartData data(4, 2);
    // 1e308 and -1e308 are a span larger than a double can hold, and 5e-324 is the smallest
    // positive double.
    data.SetValue(1, 1, 1e308);
    data.SetValue(2, 1, -1e308);
    data.SetValue(3, 1, 5e-324);
    const ChartGeometry g = Layout(data, Options(ChartType::Bars2D));
    EXPECT_GE(g.axis.Intervals(), 2);
    EXPECT_LE(g.axis.Intervals(), 8);
    ASSERT_EQ(g.bars.size(), 3u);
    // The largest bar reaches the plot's top and the negative one reaches its bottom, while the
    // tiny value yields a bar about zero pixels high.
    EXPECT_DOUBLE_EQ(g.bars[0].front.top(), g.plot.top());
    EXPECT_DOUBLE_EQ(g.bars[1].front.bottom(), g.plot.bottom());
    EXPECT_NEAR(g.bars[2].front.height(), 0, 1);

    ChartData tiny(2, 2);
    tiny.SetValue(1, 1, 5e-324);
    const ValueAxis axis = NiceAxis(0, 5e-324);
    EXPECT_EQ(axis.top, 1); // a span too small to divide counts as none
    EXPECT_EQ(axis.Intervals(), 5);
    EXPECT_FALSE(Render(tiny, Options(ChartType::Lines3D, true)).isNull());
}

TEST(ChartPainter, PaintsIntoAPrinterLikeDeviceWithoutAWidget)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    // At 600 dpi a page has many more device pixels than 400 x 300, so the window mapping is what
    // makes the chart fill the page.
    writer.setResolution(600);
    QPainter painter(&writer);
    // The chart's units are the painter's logical ones: 400 x 300 across the page.
    painter.setWindow(QRect(QPoint(0, 0), Size));
    PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(Size)), Sample(), Options(ChartType::Bars3D, true));
    // end() returns true when the painter finished without error; a PDF stream starts with "%PDF".
    EXPECT_TRUE(painter.end());
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
}

TEST(ChartPainter, ManyRowsThinTheRowLabels)
{
    // Twenty-four runs in a 400-pixel-wide chart is more labels than fit side by side.
    ChartData data(25, 2);
    for (int r = 1; r <= 24; ++r) {
        data.SetText(r, 0, QStringLiteral("Run %1").arg(r));
        data.SetValue(r, 1, r);
    }
    const ChartGeometry g = Layout(data, Options(ChartType::Bars2D));
    ASSERT_GT(g.categories.size(), 1u);
    // Some labels are dropped, and those kept run left to right without overlapping.
    EXPECT_LT(g.categories.size(), 24u);
    for (size_t i = 1; i < g.categories.size(); ++i)
        EXPECT_LE(g.categories[i - 1].textBox.right(), g.categories[i].textBox.left());
}

TEST(ChartPainter, LabelsAreOneLineOfPlainText)
{
    ChartData data = Sample();
    // The label mixes markup, an ampersand, a quote, a tab, a newline and a Unicode line
    // separator; each of the last three is expected to become one space while the markup stays
    // literal text.
    const QString label = QStringLiteral("<b>Bold</b> & \"q\"\tx\nnext") + QChar(QChar::LineSeparator);
    data.SetText(0, 1, label);
    data.SetText(1, 0, QStringLiteral("<i>Run</i>"));
    // A box wider than Size; its size is also the SVG picture's size below.
    const QRectF wide(0, 0, 900, 300);
    const ChartGeometry g = ComputeChartGeometry(data, Options(ChartType::Bars2D, true), wide);
    EXPECT_EQ(g.legendEntries[0].text, QStringLiteral("<b>Bold</b> & \"q\" x next "));
    EXPECT_EQ(g.categories[0].text, QStringLiteral("<i>Run</i>"));

    // The picture stays well-formed SVG, with the label as text, not markup.
    QString error;
    // UseStagedPrinting reports the reason in error when it fails; the test without a printing
    // backend expects no SVG from a copy.
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    const QByteArray svg = RenderChartSvg(data, Options(ChartType::Bars2D, true), wide.size().toSize());
    QXmlStreamReader reader(svg);
    QString texts;
    // Collects all character data; since no element named b may appear, the label's markup must
    // have been escaped rather than emitted.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            texts += reader.text();
        EXPECT_NE(reader.name(), QStringLiteral("b"));
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("<b>Bold</b> & \"q\" x next ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("<i>Run</i>")));

    // The first line of the tab text starts with the empty corner cell, then the series names with
    // their control characters flattened.
    EXPECT_EQ(ChartDataText(data).section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("\t<b>Bold</b> & \"q\" x next \tBob"));
}

TEST(ChartView, CopyPutsPictureSvgAndTabTextOnTheClipboard)
{
    QString error;
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    ChartView view;
    view.resize(360, 240);
    view.SetData(Sample());
    view.SetShowLegend(true);
    view.SetBackdrop(QColor(250, 240, 200));
    // Cleared first, so the checks below see only what CopyToClipboard put there.
    QGuiApplication::clipboard()->clear();
    view.CopyToClipboard();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(image.size(), QSize(360, 240));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(250, 240, 200));
    // The copied image equals a fresh render of the view's data and options at the widget's size,
    // so the legend and backdrop set above are in it.
    EXPECT_EQ(image, RenderChartImage(view.Data(), view.Options(), view.size()));

    const QByteArray svg = mime->data(SvgMimeType);
    ASSERT_FALSE(svg.isEmpty());
    QXmlStreamReader reader(svg);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QStringLiteral("svg"));
    // The SVG's viewBox has the widget's size.
    EXPECT_EQ(reader.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 360 240"));
    EXPECT_TRUE(svg.contains("Alice"));

    // Bob's missing second value is an empty field, and every row, the last one included, ends
    // with a newline.
    EXPECT_EQ(mime->text(),
        QStringLiteral("\tAlice\tBob\n"
                       "Run 1\t40\t60\n"
                       "Run 2\t80\t\n"
                       "Run 3\t20\t100\n"));
}

// Without the printing module a copy still holds the picture and the text.
TEST(ChartView, CopyWithoutSvgPicturesKeepsThePictureAndText)
{
    // This removes the printing backend for the whole process, which is why the tests that need
    // SVG call UseStagedPrinting first.
    platform::printing::UseBackend(nullptr);
    ChartView view;
    view.resize(360, 240);
    view.SetData(Sample());
    QGuiApplication::clipboard()->clear();
    view.CopyToClipboard();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    EXPECT_FALSE(mime->hasFormat(SvgMimeType));
    // The clipboard text is the same tab text that ChartDataText builds from the view's data.
    EXPECT_EQ(mime->text(), ChartDataText(view.Data()));
}

TEST(ChartView, KeepsItsOwnCopyOfTheData)
{
    ChartView view;
    ChartData data = Sample();
    view.SetData(data);
    // Changing the caller's table after SetData leaves the view's table alone: Alice's first run
    // still reads 40.
    data.SetValue(1, 1, 999);
    EXPECT_EQ(view.Data().Value(1, 1), 40);
}

} // namespace
