// Cost of one more chat line in a full log: a ChatterBox holding 1000 lines gets
// the whole transcript with one line more (as the chat log hands it over) and is
// painted as the window system asks; the same with long lines, as a host's log of
// flooding members; and the painting alone.
#include "controls/chatter_box.h"
#include "support/control_fixture.h"
#include "widget_paint.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <vector>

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
// one more of state.range(0) characters handed over each round; with
// state.range(1), of words that never come twice, each with signs in it.
QString LongLine(int n, int length, bool distinct = false)
{
    static const QStringList words { "drive", "memory", "score", "the", "of", "benchmark", "window", "a",
        "processor", "run", "again", "test" };
    static int serial = 0;
    QString line;
    while (line.size() < length) {
        line += words[(n++ * 7) % words.size()];
        line += distinct ? QStringLiteral("-x%1.%2, ").arg(serial++).arg(n) : QStringLiteral(" ");
    }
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
    // The new lines are made before the clock runs, more of them than the log
    // holds so that no line comes twice while its twin is still shown.
    std::vector<QString> lines;
    for (int n = 0; n < 2 * log.Rows(); ++n)
        lines.push_back(LongLine(1000 + n, length, state.range(1) != 0));
    size_t n = 0;
    for (auto _ : state) {
        // A full log: every line moves up one place and a new one comes last.
        for (int r = 3; r < log.Rows() - 1; ++r) {
            log.Cell(0, r).swap(log.Cell(0, r + 1));
            log.Cell(1, r).swap(log.Cell(1, r + 1));
        }
        log.Cell(0, log.LastRow()) = QStringLiteral("User%1").arg(n % 20);
        log.Cell(1, log.LastRow()) = lines[n++ % lines.size()];
        window.box.Submit_Data_Array(log);
        PaintInto(window.box, window.image);
    }
}
BENCHMARK(BM_ChatterBoxOneMoreLongLine)
    ->Args({ 4000, 0 })
    ->Args({ 60000, 0 })
    ->Args({ 60000, 1 })
    ->Unit(benchmark::kMillisecond);

void BM_ChatterBoxPaint1000(benchmark::State& state)
{
    ChatWindow window;
    for (auto _ : state)
        PaintInto(window.box, window.image);
}
BENCHMARK(BM_ChatterBoxPaint1000)->Unit(benchmark::kMillisecond);

} // namespace
