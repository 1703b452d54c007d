// Painting the four chart styles, and the chart's clipboard forms.
#include "platform/chart/chart_painter.h"

#include "platform/printing/printing.h"

#include <QMimeData>
#include <QPainter>
#include <QPolygonF>

namespace platform::chart {

namespace {

QPolygonF Quad(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return QPolygonF({ a, b, c, d });
}

// In 3-D this draws the back wall (the plot moved by depth), then the floor between the plot's
// bottom edge and that edge moved by depth, then the left side wall, so the floor and side overlap
// the back wall's edges; grid lines follow on top. In 2-D only flat grid lines across the plot are
// drawn.
void PaintWalls(QPainter& painter, const ChartGeometry& g, const ChartOptions& options)
{
    const QRectF& plot = g.plot;
    const QPointF depth = g.depth;
    // Lines are drawn without antialiasing, to match the whole-pixel rectangles of the geometry.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (IsThreeD(g.type)) {
        // A factor of 106 divides the brightness by 1.06, so a white backdrop of 255 gives walls
        // of about 240.
        const QColor wall = options.backdrop.darker(106);
        painter.setPen(ink::Axis);
        painter.setBrush(wall);
        painter.drawPolygon(Quad(plot.topLeft() + depth, plot.topRight() + depth, plot.bottomRight() + depth,
            plot.bottomLeft() + depth));
        painter.drawPolygon(Quad(
            plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + depth, plot.bottomLeft() + depth));
        painter.drawPolygon(
            Quad(plot.topLeft(), plot.topLeft() + depth, plot.bottomLeft() + depth, plot.bottomLeft()));
        painter.setPen(ink::Grid.darker(115));
        for (const TickMark& tick : g.ticks) {
            // Ticks on the plot's top or bottom edge, or outside it, get no grid line; the frame
            // and floor already lie there.
            if (tick.y >= plot.bottom() || tick.y <= plot.top())
                continue;
            const QPointF front(plot.left(), tick.y);
            // Each 3-D grid line has two segments: back along the left wall into the depth, then
            // across the back wall.
            painter.drawLine(front, front + depth);
            painter.drawLine(front + depth, QPointF(plot.right(), tick.y) + depth);
        }
    } else {
        painter.setPen(ink::Grid);
        for (const TickMark& tick : g.ticks) {
            if (tick.y >= plot.bottom() || tick.y <= plot.top())
                continue;
            painter.drawLine(QPointF(plot.left(), tick.y), QPointF(plot.right(), tick.y));
        }
    }
}

// The value axis runs down the plot's left edge, and the category axis lies at the baseline, the y
// of value 0, rather than at the plot's bottom. Each tick gets a 3-pixel mark to the left of the
// axis.
void PaintAxes(QPainter& painter, const ChartGeometry& g)
{
    const QRectF& plot = g.plot;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ink::Axis);
    painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    painter.drawLine(QPointF(plot.left(), g.baseline), QPointF(plot.right(), g.baseline));
    for (const TickMark& tick : g.ticks)
        painter.drawLine(QPointF(plot.left() - 3, tick.y), QPointF(plot.left(), tick.y));
}

void PaintTexts(QPainter& painter, const ChartGeometry& g, const ChartOptions& options)
{
    // drawText never reads markup: every label is shown as the plain text it is.
    painter.setFont(options.font);
    painter.setPen(ink::Text);
    for (const TickMark& tick : g.ticks)
        painter.drawText(tick.textBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, tick.text);
    for (const CategoryLabel& label : g.categories)
        painter.drawText(label.textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, label.text);
}

// Bars are painted in the geometry's order. In 3-D the top and side faces are drawn first and the
// front is filled last, so the front covers the edges it shares with them.
void PaintBars(QPainter& painter, const ChartGeometry& g)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool threeD = IsThreeD(g.type);
    const QPointF depth = g.depth;
    for (const Bar& bar : g.bars) {
        const QColor color = SeriesColor(bar.series);
        const QRectF& f = bar.front;
        if (threeD) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(TopFaceColor(color));
            painter.drawPolygon(Quad(f.topLeft(), f.topRight(), f.topRight() + depth, f.topLeft() + depth));
            painter.setBrush(SideFaceColor(color));
            painter.drawPolygon(
                Quad(f.topRight(), f.topRight() + depth, f.bottomRight() + depth, f.bottomRight()));
        }
        painter.fillRect(f, color);
    }
}

// In 3-D each segment of a run becomes a parallelogram from its two points out to the same points
// moved by the ribbon offset. In 2-D a run is a 2-pixel polyline with round caps and joins.
void PaintLines(QPainter& painter, const ChartGeometry& g)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const SeriesLine& line : g.lines) {
        const QColor color = SeriesColor(line.series);
        if (IsThreeD(g.type)) {
            const QPen edge(SideFaceColor(color), 1);
            for (const std::vector<QPointF>& run : line.runs) {
                painter.setPen(edge);
                painter.setBrush(color);
                if (run.size() == 1) {
                    // A value between two gaps still shows, as a short piece of ribbon.
                    const QPointF half(3, 0);
                    // The piece is 6 pixels wide, 3 on each side of the point.
                    const QPointF at = run[0];
                    painter.drawPolygon(
                        Quad(at - half, at + half, at + half + line.ribbon, at - half + line.ribbon));
                }
                for (size_t i = 1; i < run.size(); ++i)
                    painter.drawPolygon(
                        Quad(run[i - 1], run[i], run[i] + line.ribbon, run[i - 1] + line.ribbon));
            }
            // This skips the 2-D drawing below.
            continue;
        }
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(color);
        for (const std::vector<QPointF>& run : line.runs) {
            if (run.size() == 1)
                painter.drawEllipse(run[0], 2.5, 2.5); // a value between two gaps still shows
            else
                for (size_t i = 1; i < run.size(); ++i)
                    painter.drawLine(run[i - 1], run[i]);
        }
    }
}

// The legend frame is filled with the backdrop, so plot content beneath it does not show through.
void PaintLegend(QPainter& painter, const ChartGeometry& g, const ChartOptions& options)
{
    if (g.legend.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ink::LegendFrame);
    painter.setBrush(options.backdrop);
    painter.drawRect(g.legend);
    painter.setFont(options.font);
    for (const LegendEntry& entry : g.legendEntries) {
        painter.fillRect(entry.swatch, SeriesColor(entry.series));
        painter.setPen(ink::Text);
        painter.drawText(entry.textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.text);
    }
}

// Tabs and line or paragraph separators become blanks, so a cell stays one field of the
// tab-separated text.
QString OneCell(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// A copy of a chart that has no size yet still gives a picture.
QSize PictureSize(QSize size)
{
    // QSize::isEmpty is true when either side is zero or negative, so a 0x200 size also gives
    // 480x360.
    return size.isEmpty() ? QSize(480, 360) : size;
}

} // namespace

QColor TopFaceColor(const QColor& color)
{
    // rgb() carries full alpha, so the face stays opaque even when the series colour is
    // translucent.
    return QColor(color.lighter(130).rgb());
}
QColor SideFaceColor(const QColor& color)
{
    return QColor(color.darker(140).rgb());
}

// Lines are drawn after the axes so they stay on top of them. Bars are drawn before the axes so
// the baseline shows over their feet. Texts and then the legend come last. save and restore leave
// the caller's painter state as it was.
void PaintChart(QPainter& painter, const ChartGeometry& geometry, const ChartOptions& options)
{
    painter.save();
    painter.fillRect(geometry.bounds, options.backdrop);
    PaintWalls(painter, geometry, options);
    if (IsLines(geometry.type)) {
        PaintAxes(painter, geometry);
        PaintLines(painter, geometry);
    } else {
        PaintBars(painter, geometry);
        PaintAxes(painter, geometry);
    }
    PaintTexts(painter, geometry, options);
    PaintLegend(painter, geometry, options);
    painter.restore();
}

void PaintChart(QPainter& painter, const QRectF& bounds, const ChartData& data, const ChartOptions& options)
{
    PaintChart(painter, ComputeChartGeometry(data, options, bounds), options);
}

QImage RenderChartImage(const ChartData& data, const ChartOptions& options, QSize size)
{
    size = PictureSize(size);
    // RGB32 has no alpha channel, so the image is filled with the backdrop before painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(options.backdrop);
    QPainter painter(&image);
    PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, options);
    // Painting is ended before the image is returned.
    painter.end();
    return image;
}

QByteArray RenderChartSvg(const ChartData& data, const ChartOptions& options, QSize size)
{
    size = PictureSize(size);
    printing::PrintingBackend* backend = printing::Backend();
    // Without a printing backend, SVG output is not possible and the result is empty.
    if (!backend)
        return QByteArray();
    return backend->PaintToSvg(size, QStringLiteral("Chart"), [&](QPainter& painter) {
        PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, options);
    });
}

// Every row, the last included, ends with a line feed. With no rows the text is empty; with no
// columns each row is a bare line feed.
QString ChartDataText(const ChartData& data)
{
    QString text;
    for (int r = 0; r < data.Rows(); ++r) {
        for (int c = 0; c < data.Columns(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += OneCell(data.Text(r, c));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QMimeData* ChartMimeData(const ChartData& data, const ChartOptions& options, QSize size)
{
    auto* mime = new QMimeData;
    mime->setImageData(RenderChartImage(data, options, size));
    const QByteArray svg = RenderChartSvg(data, options, size);
    // The SVG form is added only when it could be made; the image and text forms are always set.
    if (!svg.isEmpty())
        mime->setData(SvgMimeType, svg);
    mime->setText(ChartDataText(data));
    return mime;
}

} // namespace platform::chart
