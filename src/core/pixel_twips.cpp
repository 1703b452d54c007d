// Pixel sizes in twips from the screen's twips-per-pixel factor.
#include "core/pixel_twips.h"
#include "core/rounding.h"

namespace core {

PixelTwips ComputePixelTwips(double twipsPerPixel)
{
    PixelTwips sizes;
    sizes.twipsPerPixel = twipsPerPixel;
    // With a factor of 15 the sizes equal the struct defaults (px1 15, px16 240); with 12.5, px1
    // is 12, px3 is 38 and px5 is 62, because halves go to the even neighbour.
    sizes.px1 = int32_t(RoundHalfEven(twipsPerPixel * 1));
    sizes.px2 = int32_t(RoundHalfEven(twipsPerPixel * 2));
    sizes.px3 = int32_t(RoundHalfEven(twipsPerPixel * 3));
    sizes.px4 = int32_t(RoundHalfEven(twipsPerPixel * 4));
    sizes.px5 = int32_t(RoundHalfEven(twipsPerPixel * 5));
    sizes.px6 = int32_t(RoundHalfEven(twipsPerPixel * 6));
    sizes.px8 = int32_t(RoundHalfEven(twipsPerPixel * 8));
    sizes.px16 = int32_t(RoundHalfEven(twipsPerPixel * 16));
    return sizes;
}

} // namespace core
