// Rounding to whole numbers as the program's arithmetic does it: to the nearest,
// halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace core {

inline int64_t RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return int64_t(std::nearbyint(value));
}

} // namespace core
