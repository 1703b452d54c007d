// Draws a chart into any QPainter (a widget, an image, an SVG generator, a
// printer) and makes the pictures and the text that a copy puts on the clipboard.
#pragma once

#include "platform/chart/chart_data.h"
#include "platform/chart/chart_geometry.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class QMimeData;
class QPainter;

namespace platform::chart {

// Colours of the chart's furniture.
namespace ink {
inline const QColor Text = QColor(0, 0, 0);
inline const QColor Axis = QColor(96, 96, 96);
inline const QColor Grid = QColor(208, 208, 208);
inline const QColor LegendFrame = QColor(128, 128, 128);
}

// The faces of a 3-D bar beside its front.
QColor TopFaceColor(const QColor& color);
QColor SideFaceColor(const QColor& color);

// The bounds and the font's pixel size are in the painter's logical units: to print,
// map a screen-sized window onto the page (QPainter::setWindow) first.
void PaintChart(QPainter& painter, const ChartGeometry& geometry, const ChartOptions& options);
void PaintChart(QPainter& painter, const QRectF& bounds, const ChartData& data, const ChartOptions& options);

QImage RenderChartImage(const ChartData& data, const ChartOptions& options, QSize size);
// Empty when SVG pictures cannot be made (the printing module is missing).
QByteArray RenderChartSvg(const ChartData& data, const ChartOptions& options, QSize size);
// The table as tab-separated text, one line per row, each ending with a line feed;
// tabs and line ends inside a cell become blanks.
QString ChartDataText(const ChartData& data);

// What a copy puts on the clipboard: the picture as PNG image and as SVG, and the
// data as text. The caller owns the result.
QMimeData* ChartMimeData(const ChartData& data, const ChartOptions& options, QSize size);
inline const QString SvgMimeType = QStringLiteral("image/svg+xml");

} // namespace platform::chart
