// The font configuration read ahead at start is the one the toolkit then uses.
#include "platform/text/font_config_warm_up.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

TEST(FontConfigWarmUpTest, TheToolkitFindsTheConfigurationReadAhead)
{
    // One left without a wait is joined when it goes.
    { platform::text::FontConfigWarmUp unused; }

    platform::text::FontConfigWarmUp warmUp;
    int argc = 1;
    char name[] = "font_config_warm_up_test";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);
    warmUp.Wait();
    warmUp.Wait(); // a second wait returns at once
    FcConfig* readAhead = FcConfigGetCurrent();
    ASSERT_NE(readAhead, nullptr);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    EXPECT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Brontal")), 0);
    // Had the toolkit read the configuration again, it would have made a new one.
    EXPECT_EQ(FcConfigGetCurrent(), readAhead);
}
