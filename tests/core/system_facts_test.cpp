// Program-wide values: pixel sizes, screen extent, the installation's folders,
// the version text, the operating system's facts and the start-up computation.
#include "core/system_facts.h"
#include "core/text_helpers.h"
#include "support/scoped_env.h"

#include <QDir>
#include <array>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

struct PixelCase {
    const char* name;
    double dpi;
    std::array<int, 8> sizes; // 1, 2, 3, 4, 5, 6, 8 and 16 pixels
};

// Each instance takes one dpi, turns it into twips per pixel and then works out the twip sizes for
// eight pixel counts. At 96 dpi that is 1440 / 96 = 15 twips, so 16 pixels give 240. At 192 dpi it
// is 7.5 twips: 1 pixel gives 7.5, which becomes 8; 3 pixels give 22.5, which becomes 22; 5 pixels
// give 37.5, which becomes 38.
class SystemFactsPixelTwips : public ::testing::TestWithParam<PixelCase> {};

TEST_P(SystemFactsPixelTwips, SizesOfEightPixelCounts)
{
    const PixelTwips p = ComputePixelTwips(TwipsPerPixelForDpi(GetParam().dpi));
    // All eight sizes are compared as one array, so a failure prints every value together.
    EXPECT_EQ((std::array<int, 8>{p.px1, p.px2, p.px3, p.px4, p.px5, p.px6, p.px8, p.px16}), GetParam().sizes);
}

// The name generator gives each instance the name of its case, such as Dpi192_HalvesToEven,
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, SystemFactsPixelTwips,
    ::testing::Values(PixelCase{"Dpi96_15Twips", 96, {15, 30, 45, 60, 75, 90, 120, 240}},
        PixelCase{"Dpi120_12Twips", 120, {12, 24, 36, 48, 60, 72, 96, 192}},
        // 7.5 twips per pixel: halves go to the even neighbour.
        PixelCase{"Dpi192_HalvesToEven", 192, {8, 15, 22, 30, 38, 45, 60, 120}},
        PixelCase{"UnknownDpiFallsBackTo15", 0, {15, 30, 45, 60, 75, 90, 120, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

// The extent adds eight pixels to each pixel count before it converts to twips, and each axis uses
// its own dpi. In the mixed case, 120 dpi across gives 12 twips, so (1000 + 8) * 12 = 12096. The
// 96 dpi down gives 15 twips, so (700 + 8) * 15 = 10620.
TEST(SystemFactsScreen, ExtentIsScreenPlusEightPixelsInTwips)
{
    const ScreenExtent extent = ComputeScreenExtent({96, 96, 1920, 1080});
    EXPECT_EQ(extent.width, (1920 + 8) * 15);
    EXPECT_EQ(extent.height, (1080 + 8) * 15);
    const ScreenExtent mixed = ComputeScreenExtent({120, 96, 1000, 700});
    EXPECT_EQ(mixed.width, (1000 + 8) * 12);
    EXPECT_EQ(mixed.height, (700 + 8) * 15);
}

// Each test gets a fresh temporary root. Make creates a relative path inside it, fails the test if
// mkpath fails, and returns the full path.
class SystemFactsFolders : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString Make(const QString& relative)
    {
        EXPECT_TRUE(QDir().mkpath(root.filePath(relative)));
        return root.filePath(relative);
    }
};

TEST_F(SystemFactsFolders, InstalledLayoutFindsShareBesideBin)
{
    // Only bin and share/brontal exist beside each other, so the prefix is the parent of bin.
    const QString bin = Make("Opt/Bench/bin");
    Make("Opt/Bench/share/brontal");
    const QString prefix = FindInstallPrefix(bin, {});
    EXPECT_EQ(prefix, root.filePath("Opt/Bench"));
    // Case is kept: Linux file names are case-sensitive.
    EXPECT_EQ(ProgramFolderIn(prefix), root.filePath("Opt/Bench/share/brontal/"));
    EXPECT_EQ(SystemFolderIn(prefix), root.filePath("Opt/Bench/share/"));
}

TEST_F(SystemFactsFolders, BuildTreeFindsTheStagedShare)
{
    const QString exe = Make("build/src/apps/brontal");
    Make("build/stage/share/brontal");
    // The executable sits deep in a build tree, and the search still reaches build/stage because
    // share/brontal exists there.
    EXPECT_EQ(FindInstallPrefix(exe, {}), root.filePath("build/stage"));
}

TEST_F(SystemFactsFolders, OverrideWinsAndNothingFoundFallsBackToTheParent)
{
    const QString bin = Make("lonely/bin");
    // The override comes back without its trailing slash. When nothing is found and there is no
    // override, the result is the parent of the given folder.
    EXPECT_EQ(FindInstallPrefix(bin, root.filePath("elsewhere/")), root.filePath("elsewhere"));
    EXPECT_EQ(FindInstallPrefix(bin, {}), root.filePath("lonely"));
}

TEST(SystemFactsVersion, PlainDecimalPartsJoinedByDots)
{
    EXPECT_EQ(FormatVersionText(1, 0, 0), "1.0.0");
    EXPECT_EQ(FormatVersionText(2, 10, 7), "2.10.7");
    // Each of the three parts must be 0 or start with a nonzero digit, so a leading zero such as
    // 01 fails the match.
    EXPECT_TRUE(QRegularExpression("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$")
                    .match(ProgramVersionText())
                    .hasMatch())
        << ProgramVersionText().toStdString();
}

struct OsCase {
    const char* name;
    OsProbe probe;
    int code;
    QString osName;
    QString servicePack;
};

class SystemFactsOs : public ::testing::TestWithParam<OsCase> {};

TEST_P(SystemFactsOs, CodeAndTexts)
{
    // Filling both texts with "before" lets the failed-probe case show that DetectWindows leaves
    // them untouched.
    CoreValues values;
    values.osName = "before";
    values.servicePackText = "before";
    DetectWindows(values, GetParam().probe);
    EXPECT_EQ(values.osCode, GetParam().code);
    EXPECT_EQ(values.osName, GetParam().osName);
    EXPECT_EQ(values.servicePackText, GetParam().servicePack);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemFactsOs,
    ::testing::Values(
        OsCase{"Linux", {true, "Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"}, OsCodeLinux,
            "Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"},
        OsCase{"ReleaseCutAtNulAndTrimmed", {true, " Linux ", QString::fromLatin1(" 5.10.0\0junk", 12)}, OsCodeLinux, "Linux",
            "5.10.0"},
        // A kernel 4.1 must not fall into the failure code, which changes the text fields' look.
        OsCase{"KernelFourOneIsStillLinux", {true, "Linux", "4.1.0"}, OsCodeLinux, "Linux", "4.1.0"},
        OsCase{"ProbeFailedKeepsTexts", {false, "ignored", "ignored"}, OsCodeUnknown, "before", "before"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a probe, the live system is read, and the test expects the Linux code.
TEST(SystemFactsOs, LiveSystemIsLinux)
{
    CoreValues values;
    DetectWindows(values);
    EXPECT_EQ(values.osCode, OsCodeLinux);
    EXPECT_FALSE(values.osName.isEmpty());
    EXPECT_FALSE(values.servicePackText.isEmpty());
}

TEST(SystemFactsInit, StartUpValuesInOrder)
{
    // Both environment variables point into a temporary folder, so every folder that start-up
    // derives can be predicted.
    QTemporaryDir stage;
    ScopedEnv stageDir("BRONTAL_STAGE_DIR", stage.path().toUtf8());
    ScopedEnv dataHome("XDG_DATA_HOME", stage.filePath("data").toUtf8());
    CoreValues values;
    ScreenExtent seenByMainWindow;
    // The callback runs inside InitAppGlobals and records the extent at that moment, which shows
    // the extent is already set when it runs. The 60 it returns is stored as frameMetrics.
    InitAppGlobals(values, {120, 120, 800, 600}, [&] {
        seenByMainWindow = values.screenExtent;
        return int32_t(60);
    });
    EXPECT_EQ(values.pixelTwips.px1, 12);
    // At 120 dpi one pixel is 12 twips, so the width the callback saw is (800 + 8) * 12 = 9696.
    EXPECT_EQ(seenByMainWindow.width, (800 + 8) * 12);
    EXPECT_EQ(values.frameMetrics, 60);
    EXPECT_EQ(values.programFolder, stage.path() + "/share/brontal/");
    EXPECT_EQ(values.systemFolder, stage.path() + "/share/");
    // The user data folder is XDG_DATA_HOME plus brontal and a slash, and lastSavePath starts as
    // the program folder.
    EXPECT_EQ(values.userDataFolder, stage.filePath("data") + "/brontal/");
    EXPECT_EQ(values.lastSavePath, values.programFolder);
    EXPECT_EQ(values.versionText, ProgramVersionText());
    EXPECT_EQ(values.loginName, ProperCase(GetLoginName()));
    EXPECT_FALSE(values.loginName.isEmpty());
    EXPECT_EQ(values.machineName, ProperCase(GetComputerNameText()));
    // GetSystemFolder gives the staged share folder without the trailing slash that systemFolder
    // keeps.
    EXPECT_EQ(GetSystemFolder(), stage.path() + "/share");
}

TEST_F(SystemFactsFolders, SpecialFoldersByCallerIds)
{
    // HOME and XDG_CONFIG_HOME are redirected into the root, and the Documents folder is created
    // there, so the personal id resolves to it. The desktop id resolves to home itself, and the
    // unknown id 0 gives an empty text.
    ScopedEnv home("HOME", root.path().toUtf8());
    ScopedEnv config("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    const QString documents = Make("Documents");
    EXPECT_EQ(SpecialFolderPath(CsidlPersonal), documents);
    EXPECT_EQ(SpecialFolderPath(CsidlDesktopDirectory), root.path());
    EXPECT_TRUE(SpecialFolderPath(0).isEmpty());
}

} // namespace
