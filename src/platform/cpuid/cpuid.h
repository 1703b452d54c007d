// What the processor says about itself: family, extended identification
// (stepping, model, family and type packed as the x86 signature register),
// feature bits (bit 23 = MMX), a normalised speed in MHz and the number of
// processors. x86 asks the processor; other processors are read from
// /proc/cpuinfo and cpufreq.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::cpuid {

inline constexpr int MmxFeatureBit = 23;

struct CpuIdentity {
    int32_t family = 0; // the display family (base family plus extended family from 15 on)
    int32_t extendedId = 0; // bits 0-3 stepping, 4-7 model, 8-11 base family, 12-13 type, 16-19 ext. model
    int32_t features = 0; // 0: no flags known
    int32_t processorCount = 0;
    QString vendorIdentifier;
    QString processorNameString;
};

// The five figures and two texts the program asks of a processor. The speed is
// the one expensive question: it is measured only when asked.
class CpuSource {
public:
    virtual ~CpuSource() = default;
    virtual int32_t Family() = 0;
    virtual int32_t ExtendedId() = 0;
    virtual int32_t Features() = 0;
    // MHz, normalised to the usual clock steps; 0 when no figure can be had.
    virtual int32_t NormalisedSpeed() = 0;
    virtual int32_t ProcessorCount() = 0;
    virtual QString VendorIdentifier() = 0;
    virtual QString ProcessorNameString() = 0;
};

// The processor this program runs on. Identification is read once, on first use;
// the speed is measured on the first NormalisedSpeed() and kept.
class SystemCpu final : public CpuSource {
public:
    int32_t Family() override { return Identity().family; }
    int32_t ExtendedId() override { return Identity().extendedId; }
    int32_t Features() override { return Identity().features; }
    int32_t NormalisedSpeed() override;
    int32_t ProcessorCount() override { return Identity().processorCount; }
    QString VendorIdentifier() override { return Identity().vendorIdentifier; }
    QString ProcessorNameString() override { return Identity().processorNameString; }

private:
    const CpuIdentity& Identity();
    std::optional<CpuIdentity> identity;
    std::optional<int32_t> speed;
};

// Identity from the x86 signature register (leaf 1 EAX) and feature register (leaf 1 EDX).
CpuIdentity IdentityFromSignature(uint32_t signature, uint32_t featureFlags);
// Identity from the text of /proc/cpuinfo; unknown fields stay 0 or empty.
CpuIdentity ParseCpuInfo(const QString& text);
// The first "cpu MHz" figure of /proc/cpuinfo; 0 when there is none.
double CpuInfoMegahertz(const QString& text);
// A measured clock rounded to the nearest usual step: a multiple of 50 MHz or
// of 33 1/3 MHz (shown rounded, 2667 for 2666.7); 0 for 0 or less.
int32_t NormaliseSpeed(double megahertz);

} // namespace platform::cpuid
