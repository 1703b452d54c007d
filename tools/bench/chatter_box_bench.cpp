// Cost of one more chat line in a full log: a ChatterBox holding 1000 lines gets
// the whole transcript with one line more (as the chat log hands it over) and is
// painted as the window system asks; the same with long lines, as a host's log of
// flooding members; and the painting alone.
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

// The host's transcript as members flood it: 100 lines of 4,000 characters, and
// one more of state.range(0) characters handed over each round.
QString LongLine(int n, int length)
{
    static const QStringList words { "drive", "memory", "score", "the", "of", "benchmark", "window", "a",
        "processor", "run", "again", "test" };
    QString line;
    while (line.size() < length)
        line += words[(n++ * 7) % words.size()] + QLatin1Char(' ');
    line.truncate(length);
    return line;
}

void BM_ChatterBoxOneMoreLongLine(benchmark::State& state)
{
    const int length = int(state.range(0));
    ChatWindow window;
    controls::ChatRows log(2, 100);
    for (int r = 0; r < log.Rows(); ++r) {
        log.Cell(0, r) = QStringLiteral("User%1").arg(r % 20);
        log.Cell(1, r) = LongLine(r, 4000);
    }
    window.box.Submit_Data_Array(log);
    int n = 0;
    for (auto _ : state) {
        // A full log: every line moves up one place and a new one comes last.
        for (int r = 3; r < log.Rows() - 1; ++r) {
            log.Cell(0, r).swap(log.Cell(0, r + 1));
            log.Cell(1, r).swap(log.Cell(1, r + 1));
        }
        log.Cell(0, log.LastRow()) = QStringLiteral("User%1").arg(n % 20);
        log.Cell(1, log.LastRow()) = LongLine(1000 + n++, length);
        window.box.Submit_Data_Array(log);
        PaintInto(window.box, window.image);
    }
}
BENCHMARK(BM_ChatterBoxOneMoreLongLine)->Arg(4000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ChatterBoxPaint1000(benchmark::State& state)
{
    ChatWindow window;
    for (auto _ : state)
        PaintInto(window.box, window.image);
}
BENCHMARK(BM_ChatterBoxPaint1000)->Unit(benchmark::kMillisecond);

} // namespace
