// The theme's derived measures.
#include "appearance/theme_measures.h"

#include "core/text_fitting.h"

namespace appearance {

void MeasureTheme(const ThemeSettings& theme, const core::PixelTwips& pixels, platform::text::TextMeasurer& measurer,
    ThemeMeasures& measures)
{
    // SetFont comes first so the width of "..." is taken in the body font; ExplorerScrollTop comes
    // from pixels alone and does not depend on the font.
    measurer.SetFont(theme.theme_text, false);
    measures.EllipsisWidth = measurer.CaptionWidth(QStringLiteral("..."));
    measures.ExplorerScrollTop = pixels.px8;
    measures.TextLineHeight = core::MeasureLineHeight(measurer, theme.theme_text, false);
}

} // namespace appearance
