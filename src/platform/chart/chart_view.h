// The chart as a window of its own: keeps a copy of its data and its options,
// paints itself, reports pointer moves and clicks, and copies itself to the
// clipboard.
#pragma once

#include "platform/chart/chart_data.h"
#include "platform/chart/chart_geometry.h"

#include <QWidget>

namespace platform::chart {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void SetData(const ChartData& data);
    const ChartData& Data() const { return data; }
    void SetType(ChartType type);
    ChartType Type() const { return options.type; }
    void SetShowLegend(bool show);
    bool ShowLegend() const { return options.showLegend; }
    void SetBackdrop(const QColor& color);
    QColor Backdrop() const { return options.backdrop; }
    const ChartOptions& Options() const { return options; }

    // Where everything lies at the chart's current size.
    ChartGeometry Geometry() const;
    // Puts the picture (PNG and SVG) and the data (tab-separated text) on the clipboard.
    void CopyToClipboard() const;

signals:
    // Every pointer move over the chart, in pixels from its top-left corner.
    void PointerMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF at);
    // A left press released over the chart.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ChartData data;
    ChartOptions options;
    bool leftPressed = false;
};

} // namespace platform::chart
