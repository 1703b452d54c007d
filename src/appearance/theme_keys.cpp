// Theme keys to ThemeSettings fields.
#include "appearance/theme_keys.h"

#include <limits>

namespace appearance {

namespace {

// Writes the parsed number only when core::ParseWholeNumber gives one and it lies within Field's
// own range; otherwise the field keeps its value. For an int16_t field, "236" is written while
// "40000", above 32767, is ignored.
template <typename Field>
void SetNumber(Field& field, const QString& value)
{
    const auto number = core::ParseWholeNumber(value);
    if (number && *number >= std::numeric_limits<Field>::min() && *number <= std::numeric_limits<Field>::max())
        field = Field(*number);
}

} // namespace

// Returns true for every key it knows, even when the value is ignored, so a too-long font name or
// a bad number still counts as a known key.
bool ApplyThemeKey(ThemeSettings& theme, const QString& key, const QString& value)
{
    if (key == QLatin1String("theme_text") || key == QLatin1String("theme_font")) {
        // No font has a name this long; looking one up would only cost the font matcher minutes.
        if (value.size() <= MaxFontNameLength)
            (key == QLatin1String("theme_text") ? theme.theme_text : theme.theme_font) = value;
        return true;
    }
    // Keys are matched exactly and case-sensitively against each entry in turn; the member pointer
    // says which int32_t field SetNumber writes.
    const struct {
        const char* key;
        int32_t ThemeSettings::*field;
    } colours[] = {
        {"theme_icon", &ThemeSettings::theme_icon},
        {"theme_invert", &ThemeSettings::theme_invert},
        {"theme_invertlight", &ThemeSettings::theme_invertlight},
        {"theme_high", &ThemeSettings::theme_high},
        {"theme_highlight", &ThemeSettings::theme_highlight},
        {"theme_light", &ThemeSettings::theme_light},
        {"theme_shade", &ThemeSettings::theme_shade},
        {"theme_vague", &ThemeSettings::theme_vague},
        {"theme_color", &ThemeSettings::theme_color},
        {"theme_shadow", &ThemeSettings::theme_shadow},
        {"theme_dark", &ThemeSettings::theme_dark},
        {"theme_pitch", &ThemeSettings::theme_pitch},
    };
    for (const auto& colour : colours) {
        if (key == QLatin1String(colour.key)) {
            SetNumber(theme.*colour.field, value);
            return true;
        }
    }
    // Kept apart from the colours because these fields are int16_t, so SetNumber checks against
    // that narrower range.
    const struct {
        const char* key;
        int16_t ThemeSettings::*field;
    } parts[] = {
        {"theme_vague_r", &ThemeSettings::theme_vague_r},
        {"theme_vague_g", &ThemeSettings::theme_vague_g},
        {"theme_vague_b", &ThemeSettings::theme_vague_b},
    };
    for (const auto& part : parts) {
        if (key == QLatin1String(part.key)) {
            SetNumber(theme.*part.field, value);
            return true;
        }
    }
    return false;
}

} // namespace appearance
