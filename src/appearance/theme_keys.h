// The theme_* keys of a theme file: each sets one field of ThemeSettings.
#pragma once

#include "appearance/theme_settings.h"
#include "core/key_value.h"

namespace appearance {

// Font names longer than this are ignored and the font keeps its value.
inline constexpr qsizetype MaxFontNameLength = 256;

// Sets the field the key names; a number that is not whole or does not fit its
// field, or a font name over MaxFontNameLength, is ignored and the field keeps its
// value. False for a key that names no field.
bool ApplyThemeKey(ThemeSettings& theme, const QString& key, const QString& value);

// Hands a theme file's keys to one ThemeSettings.
class ThemeSettingsSink : public core::ThemeKeySink {
public:
    explicit ThemeSettingsSink(ThemeSettings& theme) : theme(theme) {}
    void ApplyThemeKey(const QString& key, const QString& value) override { appearance::ApplyThemeKey(theme, key, value); }

private:
    ThemeSettings& theme;
};

} // namespace appearance
