// Rounding to whole numbers as the program's arithmetic does it: to the nearest,
// halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace core {

// Values beyond the 64-bit range give its nearest end and NaN gives 0, so no
// input (a screen factor, a memory size from a system file) converts out of range.
inline int64_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double above the range; everything below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<int64_t>::min();
    // The default floating-point rounding mode rounds halves to even.
    return int64_t(std::nearbyint(value));
}

} // namespace core
