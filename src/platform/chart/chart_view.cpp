// The chart window: painting, pointer reports and the clipboard copy.
#include "platform/chart/chart_view.h"

#include "platform/chart/chart_painter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace platform::chart {

// Mouse tracking delivers moves with no button held, so PointerMoved reports every move. The
// opaque-paint flag fits because PaintChart fills the whole rect with the backdrop.
ChartView::ChartView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Each setter keeps its own copy of the value and schedules a repaint.
void ChartView::SetData(const ChartData& value)
{
    data = value;
    update();
}

void ChartView::SetType(ChartType type)
{
    options.type = type;
    update();
}

void ChartView::SetShowLegend(bool show)
{
    options.showLegend = show;
    update();
}

void ChartView::SetBackdrop(const QColor& color)
{
    options.backdrop = color;
    update();
}

ChartGeometry ChartView::Geometry() const
{
    return ComputeChartGeometry(data, options, QRectF(rect()));
}

void ChartView::CopyToClipboard() const
{
    // The clipboard takes ownership of the mime data. The picture uses the widget's current pixel
    // size.
    QGuiApplication::clipboard()->setMimeData(ChartMimeData(data, options, size()));
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintChart(painter, Geometry(), options);
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed = true;
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press on this widget, and it emits Clicked only when the
    // pointer is still inside it.
    if (event->button() != Qt::LeftButton || !leftPressed)
        return;
    leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        emit Clicked();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    emit PointerMoved(event->buttons(), event->modifiers(), event->position());
}

} // namespace platform::chart
