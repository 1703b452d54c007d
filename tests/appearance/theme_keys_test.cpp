// Theme keys reaching ThemeSettings through the key-value reader.
#include "appearance/theme_keys.h"

#include <gtest/gtest.h>

TEST(ThemeKeys, ThemeFileSetsThemeValues)
{
    appearance::ThemeSettings theme;
    theme.theme_icon = 77;
    appearance::ThemeSettingsSink sink(theme);
    core::ConfigTargets targets;
    targets.themeKeys = &sink;
    QString text = "theme_text=Verdana\r\ntheme_font=Arial\r\n"
                   "theme_light=16777215\r\ntheme_dark=&H404040\r\ntheme_color=-1\r\n"
                   "theme_pitch=12abc\r\ntheme_high=99999999999\r\n"
                   "theme_vague_r=200\r\ntheme_vague_g=70000\r\ntheme_vague_b=&H10\r\n";
    core::ParseKeyValueText(text, [&](const QString& k, const QString& v) {
        core::ApplyConfigKey(core::ConfigSource::ThemeFile, k, v, targets);
    });
    EXPECT_EQ(theme.theme_text, "Verdana");
    EXPECT_EQ(theme.theme_font, "Arial");
    EXPECT_EQ(theme.theme_light, 16777215);
    EXPECT_EQ(theme.theme_dark, 0x404040);
    EXPECT_EQ(theme.theme_color, -1);
    EXPECT_EQ(theme.theme_icon, 77); // a key the file lacks keeps its value
    EXPECT_EQ(theme.theme_pitch, 0); // not a number: ignored
    EXPECT_EQ(theme.theme_high, 0);  // does not fit: ignored
    EXPECT_EQ(theme.theme_vague_r, 200);
    EXPECT_EQ(theme.theme_vague_g, 0);
    EXPECT_EQ(theme.theme_vague_b, 16);
    EXPECT_EQ(appearance::ThemeColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_FALSE(appearance::ApplyThemeKey(theme, "theme_unknown", "1"));
}

// A font name no font has: looking it up kept the program busy for a minute. It is
// ignored; the theme's other values still apply.
TEST(ThemeKeys, OverLongFontNamesAreIgnored)
{
    appearance::ThemeSettings theme;
    theme.theme_text = "DejaVu Sans";
    theme.theme_font = "Liberation Sans";
    appearance::ThemeSettingsSink sink(theme);
    core::ConfigTargets targets;
    targets.themeKeys = &sink;
    const QString longest(appearance::MaxFontNameLength, u'F');
    QString text = "theme_text=" + QString(3900000, u'x') + "\r\ntheme_font=" + longest + "X"
        + "\r\ntheme_light=255\r\n";
    core::ParseKeyValueText(text, [&](const QString& k, const QString& v) {
        core::ApplyConfigKey(core::ConfigSource::ThemeFile, k, v, targets);
    });
    EXPECT_EQ(theme.theme_text, "DejaVu Sans");
    EXPECT_EQ(theme.theme_font, "Liberation Sans");
    EXPECT_EQ(theme.theme_light, 255);
    EXPECT_TRUE(appearance::ApplyThemeKey(theme, "theme_font", longest));
    EXPECT_EQ(theme.theme_font, longest);
}
