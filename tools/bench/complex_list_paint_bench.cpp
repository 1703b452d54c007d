// Cost of a ComplexList: painting it as the window system asks (50 rows, and
// 5,000 rows against 50 in pairs taken in turn: only the rows in view are
// painted, so the two should cost about the same; target ratio at most 1.2),
// and submitting the table (every cell cut to its column).
#include "controls/complex_list.h"
#include "paired_ratio.h"
#include "support/control_fixture.h"
#include "widget_paint.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// A three-column result list of the given rows, filled as the result lists are.
std::unique_ptr<controls::ComplexList> FilledList(testing_support::ControlWorld& world, int rowCount)
{
    auto list = std::make_unique<controls::ComplexList>(world.Context());
    list->MoveTwips(0, 0, 6000, 4500);
    list->ResetControl();
    list->Setup_Cols_Headers(testing_support::ColumnSpec({{"User", "3"}, {"Score", "2"}, {"Consistency", "3"}}));
    core::TextTable rows(3, rowCount);
    for (int r = 0; r < rowCount; ++r) {
        rows.Cell(0, r) = QStringLiteral("Workstation %1").arg(r + 1);
        rows.Cell(1, r) = QStringLiteral("%1 MB/s").arg(1000 + 17 * r);
        rows.Cell(2, r) = QStringLiteral("98.%1 % (normal priority run)").arg(r % 10);
    }
    list->Submit_Data_Array(rows, -1, 2);
    return list;
}

void BM_PaintComplexList50Rows(benchmark::State& state)
{
    testing_support::ControlWorld world;
    const auto list = FilledList(world, 50);
    QImage image(list->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state)
        PaintInto(*list, image);
}
BENCHMARK(BM_PaintComplexList50Rows);

// Milliseconds per paint over a batch of paints.
double PaintMilliseconds(controls::ComplexList& list, QImage& image)
{
    constexpr int Paints = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Paints; ++i)
        PaintInto(list, image);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Paints;
}

void BM_PaintComplexList5000Against50Rows(benchmark::State& state)
{
    testing_support::ControlWorld world;
    const auto many = FilledList(world, 5000);
    const auto few = FilledList(world, 50);
    QImage image(many->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The first paint of each cuts its columns into lines once.
    PaintInto(*many, image);
    PaintInto(*few, image);
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            7, [&] { return PaintMilliseconds(*many, image); }, [&] { return PaintMilliseconds(*few, image); },
            "paint_ms 5000/50 rows");
        ReportPairs(state, pairs, "ms_5000_rows", "ms_50_rows");
    }
}
BENCHMARK(BM_PaintComplexList5000Against50Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SubmitComplexList50Rows(benchmark::State& state)
{
    testing_support::ControlWorld world;
    controls::ComplexList list(world.Context());
    list.MoveTwips(0, 0, 6000, 4500);
    list.ResetControl();
    list.Setup_Cols_Headers(testing_support::ColumnSpec({{"User", "1"}, {"Score", "1"}}));
    core::TextTable rows(2, 50);
    for (int r = 0; r < 50; ++r) {
        rows.Cell(0, r) = QStringLiteral("Workstation number %1 of the session").arg(r + 1);
        rows.Cell(1, r) = QStringLiteral("%1 MB/s with a long unit text").arg(1000 + 17 * r);
    }
    for (auto _ : state)
        list.Submit_Data_Array(rows, -1, 1);
}
BENCHMARK(BM_SubmitComplexList50Rows);

} // namespace
