// Half-to-even rounding, including values no whole number can hold.
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace core;

namespace {

struct RoundingCase {
    const char* name;
    double value;
    int64_t expected;
};

class RoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, HalvesToEvenAndStaysInRange)
{
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

// The int64 limits are where out-of-range results must clamp.
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Halves go to the even neighbour, including -2.5 to -2. 9223372036854774784 is 2^63 minus 1024,
// the largest double below 2^63, so it converts exactly. 2^63 and larger, including infinity,
// clamp to Max, and their negatives clamp to Min. NaN gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, RoundingTest,
    ::testing::Values(RoundingCase{"HalfDown", 2.5, 2}, RoundingCase{"HalfUp", 3.5, 4},
        RoundingCase{"NegativeHalf", -2.5, -2}, RoundingCase{"Nearest", 1229.4, 1229},
        RoundingCase{"LargestBelowTheRange", 9223372036854774784.0, 9223372036854774784},
        RoundingCase{"TwoToThe63", 9223372036854775808.0, Max}, RoundingCase{"Huge", 1e300, Max},
        RoundingCase{"Infinity", Infinity, Max}, RoundingCase{"MinusHuge", -1e300, Min},
        RoundingCase{"MinusInfinity", -Infinity, Min},
        RoundingCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
