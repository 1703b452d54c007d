// Chart layout: margins, legend, axis, categories, bars, line points and depth.
#include "platform/chart/chart_geometry.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace platform::chart {

namespace {
constexpr double Margin = 8;
constexpr double TickGap = 4; // between a tick text and the plot
constexpr double LabelGap = 4; // between the plot and the row labels
constexpr double LegendPad = 6;
constexpr double LegendGap = 5; // between a swatch and its text
constexpr double LegendShare = 0.3; // widest legend text, as a share of the chart's width
constexpr double BarGroupShare = 0.8; // share of a category that its bars fill
constexpr double BarDepthShare = 0.06; // 3-D bars: depth as a share of the plot's smaller side
constexpr double LaneShare = 0.04; // 3-D lines: depth of one ribbon
// This caps the total depth of all 3-D line ribbons together, however many series there are.
constexpr double MaxDepthShare = 0.3;
constexpr double DepthSlope = 0.6; // the depth rises this much per pixel to the right

// Replaces control characters, DEL and line or paragraph separators with spaces. A label then
// stays on one row, and its measured width matches what is drawn.
QString OneLine(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// Sixteen colours, which SeriesColor reuses in a cycle.
const QColor Palette[] = {
    QColor(38, 84, 166),
    QColor(230, 120, 30),
    QColor(60, 150, 70),
    QColor(200, 40, 50),
    QColor(120, 80, 170),
    QColor(20, 160, 170),
    QColor(210, 170, 20),
    QColor(150, 90, 60),
    QColor(230, 100, 170),
    QColor(90, 100, 110),
    QColor(140, 190, 40),
    QColor(0, 110, 220),
    QColor(170, 30, 110),
    QColor(100, 200, 150),
    QColor(250, 150, 110),
    QColor(60, 40, 120),
};
}

// The pixel size is fixed, so text does not scale with the screen's DPI.
QFont DefaultChartFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// The double modulo keeps negative numbers in range: -1 gives ((-1 % 16) + 16) % 16 = 15, and 17
// gives 1.
QColor SeriesColor(int series)
{
    constexpr int count = int(std::size(Palette));
    return Palette[((series % count) + count) % count];
}

double ChartGeometry::ValueToY(double value) const
{
    // Halved first so that the span between two huge values stays finite.
    const double span = axis.top / 2 - axis.bottom / 2;
    if (!(span > 0))
        return plot.bottom();
    return plot.bottom() - (value / 2 - axis.bottom / 2) / span * plot.height();
}

// Gives the centre of the category's slot. With 4 categories on a plot at left 0 and width 400,
// category 0 sits at 50 and category 3 at 350.
double ChartGeometry::CategoryX(int category) const
{
    if (categoryCount <= 0)
        return plot.center().x();
    return plot.left() + (category + 0.5) * plot.width() / categoryCount;
}

namespace {

// Only as many rows as fit in the height are placed; further series get no legend entry. For
// example, height 200 and line height 14 give (200 - 16 - 12) / 14, which is 12 rows. The box is
// right-aligned and centred vertically in bounds.
void PlaceLegend(ChartGeometry& g, const ChartData& data, const QFontMetricsF& metrics, double lineHeight)
{
    const QRectF& bounds = g.bounds;
    const double swatch = std::max(8.0, std::round(lineHeight * 0.7));
    const double widest = std::max(20.0, std::floor(bounds.width() * LegendShare));
    const int fit = std::max(0, int((bounds.height() - 2 * Margin - 2 * LegendPad) / lineHeight));
    const int shown = std::min(g.seriesCount, fit);
    std::vector<QString> texts;
    double textWidth = 0;
    for (int s = 0; s < shown; ++s) {
        texts.push_back(metrics.elidedText(OneLine(data.SeriesLabel(s)), Qt::ElideRight, widest));
        textWidth = std::max(textWidth, std::ceil(metrics.horizontalAdvance(texts.back())));
    }
    // Rounded so the legend's edges fall on whole pixels.
    const double width = std::round(2 * LegendPad + swatch + LegendGap + textWidth);
    const double height = 2 * LegendPad + shown * lineHeight;
    const double left = std::round(bounds.right() - Margin - width);
    const double top = std::round(bounds.top() + (bounds.height() - height) / 2);
    g.legend = QRectF(left, top, width, height);
    for (int s = 0; s < shown; ++s) {
        const double rowTop = top + LegendPad + s * lineHeight;
        LegendEntry entry;
        entry.series = s;
        entry.swatch
            = QRectF(left + LegendPad, rowTop + std::round((lineHeight - swatch) / 2), swatch, swatch);
        entry.text = texts[size_t(s)];
        entry.textBox = QRectF(entry.swatch.right() + LegendGap, rowTop, textWidth, lineHeight);
        g.legendEntries.push_back(entry);
    }
}

// With the widest label at 94 px and slots 50 px wide, stride is ceil(100 / 50) = 2. Every second
// label is placed, each with room 96.
void PlaceCategories(ChartGeometry& g, const ChartData& data, const QFontMetricsF& metrics, double lineHeight)
{
    if (g.categoryCount <= 0 || !(g.plot.width() > 0))
        return;
    const double width = g.plot.width() / g.categoryCount;
    std::vector<QString> texts;
    double widest = 0;
    for (int c = 0; c < g.categoryCount; ++c) {
        texts.push_back(OneLine(data.CategoryLabel(c)));
        widest = std::max(widest, metrics.horizontalAdvance(texts.back()));
    }
    // Labels that would overlap are thinned out to every n-th one.
    const int stride = std::max(1, int(std::ceil((widest + 6) / width)));
    const double room = std::max(1.0, width * stride - 4);
    for (int c = 0; c < g.categoryCount; c += stride) {
        CategoryLabel label;
        label.category = c;
        label.text = metrics.elidedText(texts[size_t(c)], Qt::ElideRight, room);
        label.textBox = QRectF(g.CategoryX(c) - room / 2, g.plot.bottom() + LabelGap, room, lineHeight);
        g.categories.push_back(label);
    }
}

// A category's bars fill 80% of its slot, centred, and are split evenly between the series. With a
// 100 px slot and 2 series, the bars run from 10 to 50 and from 50 to 90. An empty cell leaves a
// gap.
void PlaceBars(ChartGeometry& g, const ChartData& data)
{
    if (g.categoryCount <= 0 || g.seriesCount <= 0)
        return;
    const double width = g.plot.width() / g.categoryCount;
    const double group = width * BarGroupShare;
    const double barWidth = group / g.seriesCount;
    for (int c = 0; c < g.categoryCount; ++c) {
        for (int s = 0; s < g.seriesCount; ++s) {
            const std::optional<double> value = data.SeriesValue(s, c);
            if (!value)
                continue;
            const double x = g.plot.left() + c * width + (width - group) / 2 + s * barWidth;
            const double left = std::round(x);
            // Each bar stays at least 1 px wide after rounding.
            const double right = std::max(left + 1, std::round(x + barWidth));
            const double y = std::round(g.ValueToY(*value));
            Bar bar;
            bar.series = s;
            bar.category = c;
            bar.value = *value;
            // The box runs between the value and the baseline in either direction, so negative
            // values hang below zero.
            bar.front
                = QRectF(QPointF(left, std::min(y, g.baseline)), QPointF(right, std::max(y, g.baseline)));
            g.bars.push_back(bar);
        }
    }
}

// A missing value ends the current run, so a line is drawn in separate pieces across gaps.
void PlaceLines(ChartGeometry& g, const ChartData& data)
{
    if (g.categoryCount <= 0 || g.seriesCount <= 0)
        return;
    // Series s is shifted back by s lanes, so series 0 sits in front with no offset.
    const QPointF lane = g.depth / g.seriesCount;
    const bool threeD = IsThreeD(g.type);
    for (int i = 0; i < g.seriesCount; ++i) {
        // The first series is in front: in 3-D the others are drawn first, from the back.
        const int s = threeD ? g.seriesCount - 1 - i : i;
        SeriesLine line;
        line.series = s;
        const QPointF offset = threeD ? lane * s : QPointF();
        line.ribbon = threeD ? lane : QPointF();
        std::vector<QPointF> run;
        for (int c = 0; c < g.categoryCount; ++c) {
            const std::optional<double> value = data.SeriesValue(s, c);
            if (!value) {
                if (!run.empty())
                    line.runs.push_back(std::move(run));
                // The vector was moved from, so it is cleared before reuse.
                run.clear();
                continue;
            }
            run.push_back(QPointF(g.CategoryX(c), g.ValueToY(*value)) + offset);
        }
        if (!run.empty())
            line.runs.push_back(std::move(run));
        g.lines.push_back(std::move(line));
    }
}

} // namespace

// The order matters: the axis, legend and tick widths fix the plot's edges, and the depth then
// shrinks the plot. Only after that can ValueToY and CategoryX place the baseline, ticks, labels,
// bars and lines.
ChartGeometry ComputeChartGeometry(const ChartData& data, const ChartOptions& options, const QRectF& bounds)
{
    ChartGeometry g;
    g.bounds = bounds;
    g.type = options.type;
    g.categoryCount = std::max(0, data.CategoryCount());
    g.seriesCount = std::max(0, data.SeriesCount());
    const QFontMetricsF metrics(options.font);
    const double lineHeight = std::ceil(metrics.height());

    // Starting at 0 keeps zero in the range even when every value has the same sign.
    double low = 0;
    double high = 0;
    for (int c = 0; c < g.categoryCount; ++c) {
        for (int s = 0; s < g.seriesCount; ++s) {
            if (const std::optional<double> value = data.SeriesValue(s, c)) {
                low = std::min(low, *value);
                high = std::max(high, *value);
            }
        }
    }
    g.axis = NiceAxis(low, high);

    double right = bounds.right() - Margin;
    if (options.showLegend && g.seriesCount > 0) {
        PlaceLegend(g, data, metrics, lineHeight);
        // If no legend row fits, the legend is cleared and the right edge keeps its margin.
        if (!g.legendEntries.empty())
            right = g.legend.left() - Margin;
        else
            g.legend = QRectF();
    }

    const int intervals = g.axis.Intervals();
    std::vector<QString> tickTexts;
    double tickWidth = 0;
    for (int i = 0; i <= intervals; ++i) {
        tickTexts.push_back(g.axis.TickText(i));
        tickWidth = std::max(tickWidth, std::ceil(metrics.horizontalAdvance(tickTexts.back())));
    }
    // The left edge leaves room for the widest tick text plus TickGap.
    const double left = std::round(bounds.left() + Margin + tickWidth + TickGap);
    const double top = std::round(bounds.top() + Margin + lineHeight / 2);
    // The bottom leaves one text line for the category labels.
    const double bottom = std::round(bounds.bottom() - Margin - lineHeight - LabelGap);
    right = std::round(right);
    const QRectF area(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));

    const double side = std::min(area.width(), area.height());
    double depthX = 0;
    // For example, Bars3D with side 300 gives depth round(18) = 18 and depthY round(10.8) = 11.
    // Lines3D with 3 series gives min(3 × 12, 90) = 36. Other types have no depth.
    if (g.type == ChartType::Bars3D) {
        depthX = std::max(4.0, std::round(side * BarDepthShare));
    } else if (g.type == ChartType::Lines3D) {
        const int lanes = std::max(1, g.seriesCount);
        depthX = std::max(
            3.0, std::round(std::min(lanes * std::max(3.0, side * LaneShare), side * MaxDepthShare)));
    }
    // Depth is capped at a third of the smaller side, so the front face keeps at least two thirds
    // of it.
    depthX = std::min(depthX, std::floor(side / 3));
    const double depthY = std::round(depthX * DepthSlope);
    g.depth = QPointF(depthX, -depthY);
    // The front face gives up depthX on the right and depthY at the top, so the receding back
    // faces stay inside the area.
    g.plot = QRectF(area.left(), area.top() + depthY, area.width() - depthX, area.height() - depthY);
    // The baseline sits at zero, clamped into the axis range.
    g.baseline = std::round(g.ValueToY(std::clamp(0.0, g.axis.bottom, g.axis.top)));

    for (int i = 0; i <= intervals; ++i) {
        TickMark tick;
        tick.value = g.axis.TickValue(i);
        tick.y = std::round(g.ValueToY(tick.value));
        tick.text = tickTexts[size_t(i)];
        // The tick text boxes all start at the left margin, have the same width, and are centred
        // vertically on their tick.
        tick.textBox = QRectF(bounds.left() + Margin, tick.y - lineHeight / 2, tickWidth, lineHeight);
        g.ticks.push_back(tick);
    }
    PlaceCategories(g, data, metrics, lineHeight);
    // Any type that IsLines rejects is drawn as bars.
    if (IsLines(g.type))
        PlaceLines(g, data);
    else
        PlaceBars(g, data);
    return g;
}

} // namespace platform::chart
