// Cost of a 50-row ComplexList: painting it as the window system asks, and
// submitting the table (every cell cut to its column).
#include "controls/complex_list.h"
#include "support/control_fixture.h"
#include "widget_paint.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_PaintComplexList50Rows(benchmark::State& state)
{
    testing_support::ControlWorld world;
    controls::ComplexList list(world.Context());
    list.MoveTwips(0, 0, 6000, 4500);
    list.ResetControl();
    list.Setup_Cols_Headers(testing_support::ColumnSpec({{"User", "3"}, {"Score", "2"}, {"Consistency", "3"}}));
    core::TextTable rows(3, 50);
    for (int r = 0; r < 50; ++r) {
        rows.Cell(0, r) = QStringLiteral("Workstation %1").arg(r + 1);
        rows.Cell(1, r) = QStringLiteral("%1 MB/s").arg(1000 + 17 * r);
        rows.Cell(2, r) = QStringLiteral("98.%1 % (normal priority run)").arg(r % 10);
    }
    list.Submit_Data_Array(rows, -1, 2);
    QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintInto(list, image);
}
BENCHMARK(BM_PaintComplexList50Rows);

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
