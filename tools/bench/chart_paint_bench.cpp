// Cost of painting a 24-run, 8-user chart at 900 x 500 pixels in each style,
// with its legend, straight into an image as the report or a copy would.
#include "platform/chart/chart_painter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using platform::chart::ChartType;

platform::chart::ChartData Scores24x8()
{
    platform::chart::ChartData data(25, 9);
    for (int u = 1; u <= 8; ++u)
        data.SetText(0, u, QStringLiteral("Workstation %1").arg(u));
    for (int r = 1; r <= 24; ++r) {
        data.SetText(r, 0, QStringLiteral("Run %1").arg(r));
        for (int u = 1; u <= 8; ++u)
            data.SetValue(r, u, 400 + 37 * u + (r * 53 + u * 29) % 120);
    }
    return data;
}

void BM_PaintChart(benchmark::State& state, ChartType type)
{
    const platform::chart::ChartData data = Scores24x8();
    platform::chart::ChartOptions options;
    options.type = type;
    options.showLegend = true;
    QImage image(900, 500, QImage::Format_RGB32);
    const QRectF bounds(0, 0, 900, 500);
    for (auto _ : state) {
        QPainter painter(&image);
        platform::chart::PaintChart(painter, bounds, data, options);
    }
}
BENCHMARK_CAPTURE(BM_PaintChart, Bars2D, ChartType::Bars2D);
BENCHMARK_CAPTURE(BM_PaintChart, Bars3D, ChartType::Bars3D);
BENCHMARK_CAPTURE(BM_PaintChart, Lines2D, ChartType::Lines2D);
BENCHMARK_CAPTURE(BM_PaintChart, Lines3D, ChartType::Lines3D);

} // namespace
