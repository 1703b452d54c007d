// Cost of one more chat line in a full log: a ChatterBox holding 1000 lines gets
// the whole transcript with one line more (as the chat log hands it over) and is
// painted as the window system asks; and the painting alone.
#include "controls/chatter_box.h"
#include "support/control_fixture.h"
#include "widget_paint.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int FullLog = 1000;

QString ChatLine(int n)
{
    switch (n % 4) {
    case 0: return QStringLiteral("ok");
    case 1: return QStringLiteral("has anyone run the memory tests on the new machine yet? line %1").arg(n);
    case 2:
        return QStringLiteral("the drive test took longer than last time, maybe the scratch file landed on the slow disk "
                              "again; I will move it and run the whole selection once more (%1)")
            .arg(n);
    default: return QStringLiteral("%1 MB/s").arg(1000 + n);
    }
}

controls::ChatRows Log(int rows)
{
    controls::ChatRows table(2, rows);
    for (int r = 0; r < rows; ++r) {
        table.Cell(0, r) = QStringLiteral("User%1").arg(r % 9);
        table.Cell(1, r) = ChatLine(r);
    }
    return table;
}

struct ChatWindow {
    testing_support::ControlWorld world;
    controls::ChatterBox box { world.Context() };
    QImage image;

    ChatWindow()
    {
        box.MoveTwips(0, 0, 6000, 6000); // 400 x 400 px
        box.ResetControl();
        box.Submit_Data_Array(Log(FullLog));
        image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
    }
};

void BM_ChatterBoxOneMoreLineIn1000(benchmark::State& state)
{
    ChatWindow window;
    const controls::ChatRows full = Log(FullLog);
    const controls::ChatRows more = Log(FullLog + 1);
    bool grown = false;
    for (auto _ : state) {
        // Alternate, so that every round hands over a changed transcript.
        window.box.Submit_Data_Array(grown ? full : more);
        grown = !grown;
        PaintInto(window.box, window.image);
    }
}
BENCHMARK(BM_ChatterBoxOneMoreLineIn1000)->Unit(benchmark::kMillisecond);

void BM_ChatterBoxPaint1000(benchmark::State& state)
{
    ChatWindow window;
    for (auto _ : state)
        PaintInto(window.box, window.image);
}
BENCHMARK(BM_ChatterBoxPaint1000)->Unit(benchmark::kMillisecond);

} // namespace
