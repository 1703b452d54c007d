// Cost of what the site sends growing without bound: a directory page of up to
// 250,000 server lines read into the found-server table and shown in its list,
// and one server name of up to 100,000 characters cut to a list cell. Each is
// timed in pairs against reading the same bytes as text (UTF-8 to UTF-16, one
// pass over them); a ratio that stays level as the size grows (or falls) means
// the work grows no faster than the bytes.
#include "controls/complex_list.h"
#include "core/text_fitting.h"
#include "core/text_helpers.h"
#include "network/server_directory.h"
#include "paired_ratio.h"
#include "support/control_fixture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

constexpr int Pairs = 9;

// Seconds one call of work takes, from at least the given calls and enough of
// them to last 20 ms, so that one interruption weighs little.
double SecondsPerCall(const std::function<void()>& work, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    int done = 0;
    while (done < calls || seconds < 0.02) {
        work();
        ++done;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds / done;
}

// Seconds one call of reading the bytes as text takes: the yardstick of both benches.
double SecondsReadingBytes(const QByteArray& bytes, int calls)
{
    return SecondsPerCall(
        [&] {
            QString text;
            core::BytesToText(bytes, text);
            benchmark::DoNotOptimize(text.data());
        },
        calls);
}

// A list.php page as the site sends it: each server line twice, CR LF after each.
QByteArray DirectoryPage(int lines)
{
    QByteArray page;
    page.reserve(qsizetype(lines) * 40);
    for (int i = 0; i < lines / 2; ++i) {
        const QByteArray line = "Server " + QByteArray::number(i) + ";10." + QByteArray::number(i >> 16) + '.'
            + QByteArray::number((i >> 8) & 255) + '.' + QByteArray::number(i & 255) + ";27960;0;eu;\r\n";
        page += line;
        page += line;
    }
    return page;
}

void BM_DirectoryReadAndShownAgainstReadingTheBytes(benchmark::State& state)
{
    const QByteArray page = DirectoryPage(int(state.range(0)));
    testing_support::ControlWorld world;
    controls::ComplexList list(world.Context());
    list.MoveTwips(0, 0, 6000, 4500);
    list.ResetControl();
    list.Setup_Cols_Headers(testing_support::ColumnSpec({ { "Server", "3" }, { "Kind", "2" } }));
    const int calls = std::max(1, int(2000000 / page.size()));
    core::TextTable found;
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            Pairs,
            [&] {
                return SecondsPerCall(
                    [&] {
                        QString text;
                        core::BytesToText(page, text);
                        network::ReadDirectoryList(text, QStringLiteral("Internet server"), found);
                        list.Submit_Data_Array(found, -1, 1);
                    },
                    calls);
            },
            [&] { return SecondsReadingBytes(page, calls); });
        ReportPairs(state, pairs, "s_read_and_shown", "s_bytes");
    }
    state.counters["rows_shown"] = found.Rows();
    state.counters["bytes"] = double(page.size());
}
BENCHMARK(BM_DirectoryReadAndShownAgainstReadingTheBytes)
    ->Arg(31250)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LongNameCutAgainstReadingTheBytes(benchmark::State& state)
{
    const QByteArray name = QByteArray("Hostile server name ").repeated(int(state.range(0)) / 20);
    const QString text = QString::fromUtf8(name);
    testing_support::ControlWorld world;
    platform::text::TextMeasurer measurer(15.0);
    measurer.SetFont(world.theme.theme_text, false);
    const int ellipsis = measurer.CaptionWidth(QStringLiteral("..."));
    const int calls = std::max(1, int(4000000 / name.size()));
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            Pairs,
            [&] {
                return SecondsPerCall(
                    [&] {
                        benchmark::DoNotOptimize(
                            core::CutWithEllipsis(measurer, text, 3000, world.theme.theme_text, false, ellipsis));
                    },
                    calls);
            },
            [&] { return SecondsReadingBytes(name, calls); });
        ReportPairs(state, pairs, "s_cut", "s_bytes");
    }
    state.counters["characters"] = double(text.size());
}
BENCHMARK(BM_LongNameCutAgainstReadingTheBytes)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
