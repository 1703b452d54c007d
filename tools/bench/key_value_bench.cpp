// Cost of reading key-value text: line marks turned into line breaks, and a whole
// language-sized file split into its lines, at growing sizes.
#include "core/key_value.h"
#include "core/text_helpers.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LineMarkToCr(benchmark::State& state)
{
    const QString value = QStringLiteral("word</b>").repeated(int(state.range(0)));
    for (auto _ : state) {
        QString copy = value;
        benchmark::DoNotOptimize(core::LineMarkToCr(copy));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineMarkToCr)->RangeMultiplier(8)->Range(64, 1 << 18)->Complexity();

void BM_ParseKeyValueLines(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < state.range(0); ++i)
        text += QStringLiteral("lang%1=A text of line %1</b>with a second line\r\n").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::ParseKeyValueLines(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseKeyValueLines)->RangeMultiplier(8)->Range(64, 1 << 16)->Complexity();

} // namespace
