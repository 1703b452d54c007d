// Screen pixels in twips: the sizes of 1, 2, 3, 4, 5, 6, 8 and 16 pixels that
// every margin, border and gap of the skinned controls is built from.
#pragma once

namespace core {

inline constexpr double TwipsPerInch = 1440.0;

struct PixelTwips {
    double twipsPerPixel = 15.0; // the screen's horizontal factor, also used vertically
    int px1 = 15;
    int px2 = 30;
    int px3 = 45;
    int px4 = 60;
    int px5 = 75;
    int px6 = 90;
    int px8 = 120;
    int px16 = 240;
};

// Each size is the factor times n, rounded to the nearest integer, halves to even.
PixelTwips ComputePixelTwips(double twipsPerPixel);

// Twips per pixel for a logical dpi; 96 dpi gives 15, 120 dpi gives 12.
double TwipsPerPixelForDpi(double logicalDpi);

} // namespace core
