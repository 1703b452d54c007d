// Two timings taken in turn, pair after pair, in one run: what the machine does
// meanwhile falls on both sides alike, and the ratio of each pair tells how the
// two compare. Which side goes first alternates from pair to pair.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct PairedRatio {
    std::vector<double> ratios; // measured / reference, one per pair
    double measured = 0; // medians of each side
    double reference = 0;

    double Median() const { return MedianOf(ratios); }
    double Lowest() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
    double Highest() const { return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()); }

    static double MedianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }
};

// Each side returns what it measured (seconds, a count); a negative figure ends
// the pairs early.
inline PairedRatio TakePairs(int pairs, const std::function<double()>& measured,
    const std::function<double()>& reference, const char* label = nullptr)
{
    PairedRatio result;
    std::vector<double> measuredFigures, referenceFigures;
    for (int pair = 0; pair < pairs; ++pair) {
        double a = 0, b = 0;
        if (pair % 2 == 0) {
            a = measured();
            b = reference();
        } else {
            b = reference();
            a = measured();
        }
        if (a < 0 || b < 0 || b == 0)
            break;
        measuredFigures.push_back(a);
        referenceFigures.push_back(b);
        result.ratios.push_back(a / b);
        if (label)
            std::fprintf(stderr, "%s pair %d: %.6g / %.6g = %.3f\n", label, pair + 1, a, b, a / b);
    }
    result.measured = PairedRatio::MedianOf(measuredFigures);
    result.reference = PairedRatio::MedianOf(referenceFigures);
    return result;
}

// A second figure of the same pairs (their processor times, say), each side's
// gathered in the order the pairs were taken: the first `pairs` of them, their
// ratios pair by pair and each side's median. A reference figure below
// `referenceFloor` counts as that floor.
inline PairedRatio PairFigures(const std::vector<double>& measured, const std::vector<double>& reference,
    size_t pairs, double referenceFloor = 0)
{
    PairedRatio result;
    pairs = std::min({ pairs, measured.size(), reference.size() });
    for (size_t i = 0; i < pairs; ++i)
        result.ratios.push_back(measured[i] / std::max(reference[i], referenceFloor));
    result.measured = PairedRatio::MedianOf({ measured.begin(), measured.begin() + long(pairs) });
    result.reference = PairedRatio::MedianOf({ reference.begin(), reference.begin() + long(pairs) });
    return result;
}

// A ratio's median and spread as the counters NAME, NAME_low and NAME_high.
inline void ReportRatio(benchmark::State& state, const PairedRatio& pairs, const std::string& name)
{
    state.counters[name] = pairs.Median();
    state.counters[name + "_low"] = pairs.Lowest();
    state.counters[name + "_high"] = pairs.Highest();
}

// The figures of a paired run as the benchmark's counters.
inline void ReportPairs(benchmark::State& state, const PairedRatio& pairs, const std::string& measuredName,
    const std::string& referenceName)
{
    state.counters[measuredName] = pairs.measured;
    state.counters[referenceName] = pairs.reference;
    state.counters["pairs"] = double(pairs.ratios.size());
    state.counters["ratio"] = pairs.Median();
    state.counters["ratio_low"] = pairs.Lowest();
    state.counters["ratio_high"] = pairs.Highest();
}
