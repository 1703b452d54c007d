// The sizes of a few screen pixels in twips, computed once from the screen's
// twips-per-pixel factor and used by every control for borders, gaps and margins.
#pragma once

#include <cstdint>

namespace core {

struct PixelTwips {
    int32_t px1 = 15;
    int32_t px2 = 30;
    int32_t px3 = 45;
    int32_t px4 = 60;
    int32_t px5 = 75;
    int32_t px6 = 90;
    int32_t px8 = 120;
    int32_t px16 = 240;
    // The twips-per-pixel factor the sizes came from; drawing converts with it.
    double twipsPerPixel = 15.0;
};

// Each size is the factor times n, rounded to the nearest whole twip, halves to even.
PixelTwips ComputePixelTwips(double twipsPerPixel);

} // namespace core
