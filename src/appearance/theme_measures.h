// Measures derived from the current theme's body font, recomputed every time a
// theme is applied: the width of "...", one line's height and where the explorer
// bar's first frame starts.
#pragma once

#include "appearance/theme_settings.h"
#include "core/pixel_twips.h"
#include "platform/text/text_measurer.h"

#include <cstdint>

namespace appearance {

struct ThemeMeasures {
    int32_t EllipsisWidth = 0;
    int32_t TextLineHeight = 0;
    int32_t ExplorerScrollTop = 0;
};

void MeasureTheme(const ThemeSettings& theme, const core::PixelTwips& pixels, platform::text::TextMeasurer& measurer,
    ThemeMeasures& measures);

} // namespace appearance
