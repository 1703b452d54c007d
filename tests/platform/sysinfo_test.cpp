// Tests of the system-facts layer: memory parsing beyond 4 GiB, os-release
// names, and the live facts of the machine running the tests.
#include "platform/sysinfo/sysinfo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::sysinfo;

namespace {

// Sizes are int64_t, so products such as 65793832 * KiB are computed in 64 bits rather than
// overflowing int.
constexpr int64_t KiB = 1024;
constexpr int64_t GiB = KiB * KiB * KiB;

// 65793832 kB is about 62.7 GiB, so a parser that kept sizes in 32 bits would fail here.
TEST(SysinfoMemory, SizesBeyondFourGiBAreKeptWhole)
{
    const MemoryStatus status = ParseMemInfo("MemTotal:       65793832 kB\n"
                                             "MemFree:         1000000 kB\n"
                                             "MemAvailable:   32896916 kB\n"
                                             "Buffers:          123456 kB\n"
                                             "SwapTotal:       8388604 kB\n"
                                             "SwapFree:        8388604 kB\n");
    EXPECT_EQ(status.totalPhysical, 65793832 * KiB);
    EXPECT_GT(status.totalPhysical, 4 * GiB);
    EXPECT_EQ(status.availablePhysical, 32896916 * KiB);
    EXPECT_EQ(status.totalSwap, 8388604 * KiB);
    EXPECT_EQ(status.availableSwap, 8388604 * KiB);
    // The page-file figures are physical plus swap: 65793832 + 8388604 = 74182436 kB in total.
    EXPECT_EQ(status.totalPageFile, (65793832 + 8388604) * KiB);
    EXPECT_EQ(status.availablePageFile, (32896916 + 8388604) * KiB);
    // MemAvailable is exactly half of MemTotal (32896916 × 2 = 65793832), so the expected load is
    // 50.
    EXPECT_EQ(status.memoryLoad, 50);
}

TEST(SysinfoMemory, OldKernelWithoutMemAvailableUsesFreeMemory)
{
    // Without a MemAvailable line, MemFree stands in: 250 of 1000 kB available gives a load of 75.
    const MemoryStatus status = ParseMemInfo("MemTotal: 1000 kB\nMemFree: 250 kB\n");
    EXPECT_EQ(status.availablePhysical, 250 * KiB);
    EXPECT_EQ(status.memoryLoad, 75);
}

TEST(SysinfoMemory, DamagedTextGivesZerosNotGarbage)
{
    // Each line is damaged differently: a word for a number, a negative size, an empty key, a
    // missing colon, and a value past 64 bits.
    const MemoryStatus status = ParseMemInfo("MemTotal: lots kB\nSwapTotal: -5 kB\n:\nMemFree 12\n"
                                             "MemAvailable: 99999999999999999999 kB\n");
    EXPECT_EQ(status.totalPhysical, 0);
    EXPECT_EQ(status.totalSwap, 0);
    EXPECT_EQ(status.availablePhysical, 0);
    EXPECT_EQ(status.memoryLoad, 0);
}

TEST(SysinfoMemory, HugeSizesSaturateInsteadOfOverflowing)
{
    // Each size fits in 64 bits on its own; their sum does not.
    const MemoryStatus status = ParseMemInfo(
        "MemTotal: 9007199254740990 kB\nMemAvailable: 9007199254740990 kB\n"
        "SwapTotal: 9007199254740990 kB\nSwapFree: 9007199254740990 kB\n");
    // 9007199254740990 × 1024 still fits below INT64_MAX, so a single size is kept exact.
    EXPECT_EQ(status.totalPhysical, 9007199254740990 * KiB);
    // The physical-plus-swap sums are expected to clamp at INT64_MAX.
    EXPECT_EQ(status.totalPageFile, INT64_MAX);
    EXPECT_EQ(status.availablePageFile, INT64_MAX);
    // Available equals total, so nothing counts as in use and the load is 0.
    EXPECT_EQ(status.memoryLoad, 0);
}

// Live values vary by machine, so only their ranges and their ordering are checked.
TEST(SysinfoMemory, LiveStatusIsPlausible)
{
    const MemoryStatus status = ReadMemoryStatus();
    EXPECT_GT(status.totalPhysical, 0);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    EXPECT_GE(status.memoryLoad, 0);
    EXPECT_LE(status.memoryLoad, 100);
}

// name becomes the generated test's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct OsReleaseCase {
    const char* name;
    const char* text;
    const char* expected;
};

class SysinfoOsRelease : public ::testing::TestWithParam<OsReleaseCase> {};

TEST_P(SysinfoOsRelease, Name)
{
    EXPECT_EQ(OsReleaseName(GetParam().text), QString::fromUtf8(GetParam().expected));
}

// PRETTY_NAME wins over NAME, and NAME is used only without it. Quotes of either kind are stripped
// and escaped quotes unescaped. Lines starting with # are skipped.
INSTANTIATE_TEST_SUITE_P(Cases, SysinfoOsRelease,
    ::testing::Values(
        OsReleaseCase{"QuotedPrettyName", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
            "Debian GNU/Linux 12 (bookworm)"},
        OsReleaseCase{"UnquotedAndSingleQuoted", "PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
        OsReleaseCase{"NameWhenNoPrettyName", "NAME=Fedora\nVERSION_ID=40", "Fedora"},
        OsReleaseCase{"EscapedQuote", "PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        OsReleaseCase{"CommentsIgnored", "#PRETTY_NAME=Wrong\nPRETTY_NAME=Right\n", "Right"},
        OsReleaseCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only non-emptiness is checked, since the actual names depend on the machine.
TEST(SysinfoNames, LiveNamesAreKnown)
{
    EXPECT_FALSE(LoginNameText().isEmpty());
    EXPECT_FALSE(ComputerNameText().isEmpty());
    EXPECT_FALSE(OsPrettyName().isEmpty());
    EXPECT_FALSE(KernelRelease().isEmpty());
}

TEST(SysinfoFolders, SpecialFoldersExistAndHaveNoTrailingSlash)
{
    // A fresh temporary HOME gives the folder lookups a tree the test controls from empty.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is pointed inside the temporary home as well, so no folder settings from the
    // real user are read.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // Without a desktop folder the home folder stands in; with one, it is used.
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::DesktopDirectory), home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir("Desktop"));
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::DesktopDirectory), home.path() + "/Desktop");
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::Documents), home.path() + "/Documents");
    // A SpecialFolder value with no mapping is expected to give an empty path, not the home
    // folder.
    EXPECT_TRUE(SpecialFolderPath(SpecialFolder(3)).isEmpty());
    // The saved values are put back so later tests see the original environment.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
