// The cpuid layer: identity from the signature register and from /proc/cpuinfo
// text, speed normalisation, and the real processor's answers.
#include "platform/cpuid/cpuid.h"

#include <gtest/gtest.h>

using namespace platform::cpuid;

namespace {

struct SignatureCase {
    const char* name;
    uint32_t signatureRegister;
    int32_t family;
};

void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class CpuidSignatureTest : public ::testing::TestWithParam<SignatureCase> { };

TEST_P(CpuidSignatureTest, AddsExtendedFamilyFromFifteenOn)
{
    // Bit 23 is passed as the feature word so that the test can check it comes back unchanged in
    // the identity's features.
    const CpuIdentity identity = IdentityFromSignature(GetParam().signatureRegister, 1u << 23);
    EXPECT_EQ(identity.family, GetParam().family);
    // The raw signature register is kept whole as the extended identifier, whatever family is
    // derived from it.
    EXPECT_EQ(uint32_t(identity.extendedId), GetParam().signatureRegister);
    EXPECT_EQ(identity.features, 1 << 23);
    // No count is given to this call, yet the identity still reports at least one processor.
    EXPECT_GE(identity.processorCount, 1);
}

// The base family is bits 8–11; the extended family, bits 20–27, is added only when the base is
// 15. For example, 0xB00F21 gives 15 + 0x0B = 26, and 0x0F906EA has base 6, so its 0x0F stays out.
INSTANTIATE_TEST_SUITE_P(Cases, CpuidSignatureTest,
    ::testing::Values(SignatureCase{"pentium", 0x0543, 5},
        // An extended family beside a base family below 15 is not added.
        SignatureCase{"family_6_ignores_extended_family", 0x0F906EA, 6},
        SignatureCase{"pentium_4", 0x0F29, 15},
        SignatureCase{"k10", 0x100F42, 16},
        SignatureCase{"zen_5", 0xB00F21, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cpuid, ReadsX86CpuInfo)
{
    const QString text = QStringLiteral("processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 113\n"
                                        "model name\t: AMD Ryzen 7 3700X 8-Core Processor\nstepping\t: 0\n"
                                        "cpu MHz\t\t: 3593.250\nflags\t\t: fpu vme mmx sse\n\n"
                                        "processor\t: 1\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\n"
                                        "flags\t\t: fpu\n\n");
    const CpuIdentity identity = ParseCpuInfo(text);
    EXPECT_EQ(identity.family, 23);
    // Family 23 is base 15 plus extended 8, and model 113 is 0x71, split into nibbles at bits 4–7
    // and 16–19, which gives 0x870F10.
    EXPECT_EQ(identity.extendedId, 0x870F10); // the same as the processor's own signature register
    // Of the listed flags, only mmx sets a bit in the expected features.
    EXPECT_EQ(identity.features, 1 << 23);
    // Each "processor" line counts once, and the second block has only some fields.
    EXPECT_EQ(identity.processorCount, 2);
    EXPECT_EQ(identity.vendorIdentifier, "AuthenticAMD");
    EXPECT_EQ(identity.processorNameString, "AMD Ryzen 7 3700X 8-Core Processor");
    EXPECT_DOUBLE_EQ(CpuInfoMegahertz(text), 3593.25);
}

TEST(Cpuid, ReadsArmCpuInfoAndToleratesGarbage)
{
    const CpuIdentity arm = ParseCpuInfo(QStringLiteral("processor\t: 0\nBogoMIPS\t: 48.00\nFeatures\t: fp asimd\n"
                                                        "CPU implementer\t: 0x41\nCPU architecture: 8\n"
                                                        "CPU variant\t: 0x0\nCPU part\t: 0xd08\nCPU revision\t: 3\n\n"
                                                        "processor\t: 1\n"));
    EXPECT_EQ(arm.family, 8);
    // The expected value packs the revision at bits 0–3, the architecture at bits 4–7 and the
    // variant at bit 16.
    EXPECT_EQ(arm.extendedId, 0x3 | (0x8 << 4) | (0x0 << 16));
    EXPECT_EQ(arm.features, 0);
    EXPECT_EQ(arm.processorCount, 2);
    // The implementer value is kept exactly as written, as text.
    EXPECT_EQ(arm.vendorIdentifier, "0x41");

    // Lines with no colon, an empty key or non-numeric values leave every field at zero, and with
    // no "processor" line the count stays 0.
    const CpuIdentity garbage = ParseCpuInfo(QStringLiteral("no colon here\n:\ncpu family: many\nmodel: -\n"));
    EXPECT_EQ(garbage.family, 0);
    EXPECT_EQ(garbage.processorCount, 0);
    EXPECT_EQ(CpuInfoMegahertz(QString()), 0.0);
}

struct SpeedCase {
    const char* name;
    double measured;
    int32_t normalised;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class NormaliseSpeedTest : public ::testing::TestWithParam<SpeedCase> { };

TEST_P(NormaliseSpeedTest, RoundsToTheNearestClockStep)
{
    EXPECT_EQ(NormaliseSpeed(GetParam().measured), GetParam().normalised);
}

// Speeds land on 50 MHz steps or on thirds of 100 MHz (2666.4 becomes 2667, 733.9 becomes 733).
// Tiny speeds are rounded to whole megahertz, and values that are zero, negative or absurdly large
// give 0.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseSpeedTest,
    ::testing::Values(SpeedCase{"fifty_step", 2096.011, 2100}, SpeedCase{"just_under", 1995.2, 2000},
        SpeedCase{"third_step", 2666.4, 2667}, SpeedCase{"two_thirds_step", 733.9, 733},
        SpeedCase{"one_third_above_hundred", 866.0, 867}, SpeedCase{"slow", 12.4, 12},
        SpeedCase{"nothing", 0.0, 0}, SpeedCase{"negative", -5.0, 0}, SpeedCase{"absurd", 1e12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// This test queries the real processor, so only the bounds every machine meets are checked.
TEST(Cpuid, SystemProcessorAnswers)
{
    SystemCpu cpu;
    EXPECT_GE(cpu.ProcessorCount(), 1);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_GE(cpu.Family(), 3);
    EXPECT_FALSE(cpu.VendorIdentifier().isEmpty());
    EXPECT_TRUE((cpu.Features() >> 23) & 1); // every 64-bit x86 has MMX
#endif
}

} // namespace
