// What every skinned control reads of program-wide state, handed in by reference:
// the theme's values and measures, the picture lists, the pixel sizes, the shared
// text measurer, the start-up flag and the registry that theme changes walk.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/theme_measures.h"
#include "appearance/theme_settings.h"
#include "appearance/themed_controls.h"
#include "core/pixel_twips.h"
#include "platform/text/text_measurer.h"

namespace controls {

struct ControlContext {
    const appearance::ThemeSettings& theme;
    const appearance::PictureLoader& pictures;
    const core::PixelTwips& pixels;
    platform::text::TextMeasurer& measurer;
    const appearance::ThemeMeasures& measures;
    const bool& startingUp;
    // Busy flag shared by the part handlers of every scroll bar: a move that arrives
    // while another is being handled (a SliderDrag handler may yield) is ignored.
    bool& scrollBarBusy;
    // Where the control joins the program's live themed controls; none, when null.
    appearance::ThemedControlRegistry* themedControls = nullptr;
};

} // namespace controls
