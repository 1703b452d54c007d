// Where everything of a chart goes, computed from its data, options and box
// alone: the plot area, the value axis and its ticks, the row labels, the bars,
// the points of the lines, the depth of the 3-D views and the legend. The
// painter draws exactly this, so tests can check it against the pixels.
#pragma once

#include "platform/chart/chart_axis.h"
#include "platform/chart/chart_data.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <vector>

namespace platform::chart {

enum class ChartType { Bars2D, Bars3D, Lines2D, Lines3D };

inline bool IsThreeD(ChartType type)
{
    return type == ChartType::Bars3D || type == ChartType::Lines3D;
}
inline bool IsLines(ChartType type)
{
    return type == ChartType::Lines2D || type == ChartType::Lines3D;
}

// The chart's own font: the same on every machine.
QFont DefaultChartFont();

struct ChartOptions {
    ChartType type = ChartType::Bars2D;
    bool showLegend = false;
    QColor backdrop = QColor(255, 255, 255);
    QFont font = DefaultChartFont();
};

struct TickMark {
    double value = 0;
    double y = 0;
    QString text;
    QRectF textBox;
};

struct CategoryLabel {
    int category = 0;
    QString text; // single line, cut to its box
    QRectF textBox;
};

struct Bar {
    int series = 0;
    int category = 0;
    double value = 0;
    QRectF front; // whole pixels
};

// One series' line: runs of neighbouring values; an empty cell ends a run.
struct SeriesLine {
    int series = 0;
    std::vector<std::vector<QPointF>> runs;
    QPointF ribbon; // the ribbon's extent into the depth (3-D lines), else zero
};

struct LegendEntry {
    int series = 0;
    QRectF swatch; // whole pixels
    QString text;
    QRectF textBox;
};

struct ChartGeometry {
    QRectF bounds;
    ChartType type = ChartType::Bars2D;
    int categoryCount = 0;
    int seriesCount = 0;
    // Front face of the plot area, in whole pixels; the back wall is this moved by depth.
    QRectF plot;
    QPointF depth; // (right, up) offset of the back wall; zero in 2-D
    ValueAxis axis;
    double baseline = 0; // y of the value 0
    std::vector<TickMark> ticks;
    std::vector<CategoryLabel> categories;
    std::vector<Bar> bars; // in drawing order
    std::vector<SeriesLine> lines; // in drawing order: back to front
    QRectF legend; // empty when no legend is shown
    std::vector<LegendEntry> legendEntries;

    double ValueToY(double value) const;
    // The centre of a category on the front face.
    double CategoryX(int category) const;
};

// Every text in the result is one line of plain text: control characters
// (line ends, tabs) become blanks.
ChartGeometry ComputeChartGeometry(const ChartData& data, const ChartOptions& options, const QRectF& bounds);

// The colour of series s (cycling through a fixed palette of sixteen).
QColor SeriesColor(int series);

} // namespace platform::chart
