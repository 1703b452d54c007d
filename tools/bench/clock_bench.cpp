// One reading of the program's clock, as the timed loops read it (through the
// engine's run environment on the forms layer's system clock), against one
// reading of std::chrono::steady_clock, in pairs taken in turn.
// Run by hand: build/tools/bench/clock_bench (target: ratio at most 2).
#include "mainwindow/engine.h"
#include "paired_ratio.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Reads = 2'000'000;
constexpr int Pairs = 9;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ClockReadAgainstSteadyClock(benchmark::State& state)
{
    platform::forms::SystemClock clock;
    mainwindow::ProgramRunEnvironment program(clock);
    bench::RunEnvironment* environment = &program;
    // The loops below see only the interface, as the test bodies do.
    benchmark::DoNotOptimize(environment);
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            Pairs,
            [environment] {
                const auto start = std::chrono::steady_clock::now();
                double sum = 0;
                for (int i = 0; i < Reads; ++i)
                    sum += environment->Clock();
                benchmark::DoNotOptimize(sum);
                return SecondsSince(start) / Reads * 1e9;
            },
            [] {
                const auto start = std::chrono::steady_clock::now();
                int64_t sum = 0;
                for (int i = 0; i < Reads; ++i)
                    sum += std::chrono::steady_clock::now().time_since_epoch().count();
                benchmark::DoNotOptimize(sum);
                return SecondsSince(start) / Reads * 1e9;
            },
            "clock_ns/steady_ns");
        ReportPairs(state, pairs, "clock_ns", "steady_ns");
    }
}
BENCHMARK(ClockReadAgainstSteadyClock)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
