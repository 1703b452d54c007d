// Processor identification on x86 through the cpuid instruction, elsewhere
// through /proc/cpuinfo; the clock through the time-stamp counter or cpufreq.
#include "platform/cpuid/cpuid.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define BRONTAL_X86 1
#endif

namespace platform::cpuid {

namespace {

// An unreadable file gives an empty string, which the parsers treat as having no fields.
QString ReadProcText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc and /sys report size 0, so read until the end.
    return QString::fromUtf8(file.readAll());
}

int32_t OnlineProcessors()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // The count is never below 1, even when sysconf fails or reports 0.
    return n > 0 ? int32_t(n) : 1;
}

// The value of every "key : value" line, keys compared without case; only the
// first block (the first processor) is used except for the processor count.
struct CpuInfoFields {
    // Lookup is a linear search that returns the first matching key, or an empty string when none
    // matches.
    QString Value(const QString& key) const
    {
        for (const auto& [k, v] : fields)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    QList<std::pair<QString, QString>> fields;
    int processorLines = 0;
};

CpuInfoFields SplitCpuInfo(const QString& text)
{
    CpuInfoFields info;
    bool firstBlock = true;
    // A blank line ends the first block only once some field has been stored, so leading blank
    // lines are skipped. Processor lines are counted in every block, but only with a numeric
    // value: an ARM "Processor : name" line matches the key without case and is not counted.
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty()) {
            if (!info.fields.isEmpty())
                firstBlock = false;
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key.compare(QLatin1String("processor"), Qt::CaseInsensitive) == 0) {
            bool numeric = false;
            value.toInt(&numeric);
            if (numeric)
                ++info.processorLines;
        }
        if (firstBlock)
            info.fields.append({key, value});
    }
    return info;
}

int ParseInt(const QString& text)
{
    bool ok = false;
    // "0x41" parses as hex to 65 and "65" as decimal to 65; anything unparsable gives 0.
    const int value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                                 : text.toInt(&ok, 10);
    return ok ? value : 0;
}

#ifdef BRONTAL_X86
// Each register's bytes are taken low byte first, the text is cut at the first NUL, and
// simplified() drops the brand string's padding blanks.
QString RegisterText(std::initializer_list<uint32_t> registers)
{
    QByteArray bytes;
    for (uint32_t r : registers)
        for (int i = 0; i < 4; ++i)
            bytes.append(char((r >> (8 * i)) & 0xFF));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes).simplified();
}

CpuIdentity IdentifyX86()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0 gives the highest basic leaf in a and the vendor text in b, d, c, in that order.
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return {};
    const QString vendor = RegisterText({b, d, c});
    if (a < 1 || !__get_cpuid(1, &a, &b, &c, &d))
        return {};
    CpuIdentity identity = IdentityFromSignature(a, d);
    identity.vendorIdentifier = vendor;
    // The brand string needs the extended leaves 0x80000002 to 0x80000004, 48 bytes in all, so it
    // is read only when the highest extended leaf reaches 0x80000004.
    if (__get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000004) {
        unsigned r[12];
        for (unsigned leaf = 0; leaf < 3; ++leaf)
            __get_cpuid(0x80000002 + leaf, &r[leaf * 4], &r[leaf * 4 + 1], &r[leaf * 4 + 2], &r[leaf * 4 + 3]);
        identity.processorNameString
            = RegisterText({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]});
    }
    return identity;
}

// Time-stamp counter ticks against the steady clock over a tenth of a second.
double MeasureTimeStampMegahertz()
{
    using Clock = std::chrono::steady_clock;
    // Ticks per microsecond equal MHz: 300,000,000 ticks over 100,000 µs give 3000. The call
    // sleeps for 100 ms.
    const auto start = Clock::now();
    const unsigned long long startTicks = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const unsigned long long endTicks = __rdtsc();
    const auto micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // The result is 0 when no time passed or the counter did not move forward, so the callers fall
    // back to other sources.
    return micros > 0 && endTicks > startTicks ? double(endTicks - startTicks) / micros : 0.0;
}
#endif

double CpufreqMegahertz()
{
    const QString text
        = ReadProcText(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed();
    bool ok = false;
    const double kilohertz = text.toDouble(&ok);
    // cpuinfo_max_freq is in kHz: 3600000 gives 3600 MHz.
    return ok && kilohertz > 0 ? kilohertz / 1000.0 : 0.0;
}

} // namespace

CpuIdentity IdentityFromSignature(uint32_t signature, uint32_t featureFlags)
{
    CpuIdentity identity;
    const int32_t baseFamily = int32_t((signature >> 8) & 0xF);
    const int32_t extendedFamily = int32_t((signature >> 20) & 0xFF);
    // The extended family, bits 20-27, is added only when the base family, bits 8-11, is 15: base
    // 15 with extended 8 gives 23.
    identity.family = baseFamily == 15 ? baseFamily + extendedFamily : baseFamily;
    identity.extendedId = int32_t(signature);
    identity.features = int32_t(featureFlags);
    identity.processorCount = OnlineProcessors();
    return identity;
}

CpuIdentity ParseCpuInfo(const QString& text)
{
    const CpuInfoFields info = SplitCpuInfo(text);
    CpuIdentity identity;
    // This may be 0 when no numeric processor lines exist; SystemCpu::Identity then uses the
    // online count.
    identity.processorCount = info.processorLines;

    const QString x86Family = info.Value(QStringLiteral("cpu family"));
    if (!x86Family.isEmpty()) {
        const int family = ParseInt(x86Family);
        const int model = ParseInt(info.Value(QStringLiteral("model")));
        const int stepping = ParseInt(info.Value(QStringLiteral("stepping")));
        // This rebuilds the signature from the display family. Family 23 splits into base 15 plus
        // extended 8; model 0x31 puts 1 in bits 4-7 and 3 in bits 16-19.
        const int baseFamily = family >= 15 ? 15 : family;
        const int extendedFamily = family >= 15 ? family - 15 : 0;
        identity.family = family;
        identity.extendedId = (stepping & 0xF) | ((model & 0xF) << 4) | ((baseFamily & 0xF) << 8)
            | (((model >> 4) & 0xF) << 16) | ((extendedFamily & 0xFF) << 20);
        const QStringList flags = info.Value(QStringLiteral("flags")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only the MMX bit is derived from the flags, so features is either 0 or that single bit.
        if (flags.contains(QLatin1String("mmx")))
            identity.features = int32_t(1u << MmxFeatureBit);
        identity.vendorIdentifier = info.Value(QStringLiteral("vendor_id"));
        identity.processorNameString = info.Value(QStringLiteral("model name"));
        return identity;
    }

    // Other processors (ARM and the like): architecture as the family, the part
    // number's low nibbles as the model, the revision as the stepping.
    identity.family = ParseInt(info.Value(QStringLiteral("CPU architecture")));
    const int part = ParseInt(info.Value(QStringLiteral("CPU part")));
    const int revision = ParseInt(info.Value(QStringLiteral("CPU revision")));
    // Only two nibbles of the part number are kept: part 0xd03 puts 3 in bits 4-7 and 0 in bits
    // 16-19.
    identity.extendedId = (revision & 0xF) | ((part & 0xF) << 4) | (((part >> 4) & 0xF) << 16);
    identity.vendorIdentifier = info.Value(QStringLiteral("CPU implementer"));
    identity.processorNameString = info.Value(QStringLiteral("model name"));
    // The name is taken from "model name", then "Processor", then "Hardware", whichever is found
    // first.
    if (identity.processorNameString.isEmpty())
        identity.processorNameString = info.Value(QStringLiteral("Processor"));
    if (identity.processorNameString.isEmpty())
        identity.processorNameString = info.Value(QStringLiteral("Hardware"));
    return identity;
}

double CpuInfoMegahertz(const QString& text)
{
    bool ok = false;
    const double value = SplitCpuInfo(text).Value(QStringLiteral("cpu MHz")).toDouble(&ok);
    return ok && value > 0 ? value : 0.0;
}

int32_t NormaliseSpeed(double megahertz)
{
    // The negated test also turns NaN into 0, and any figure above 1e6 MHz gives 0.
    if (!(megahertz > 0) || megahertz > 1e6)
        return 0;
    // Below 25 MHz the figure is only rounded to a whole number.
    if (megahertz < 25)
        return int32_t(std::lround(megahertz));
    const double fifty = std::round(megahertz / 50.0) * 50.0;
    // For 2666.4, the nearest multiple of 50 is 2650, 16.4 away, and the nearest third-of-100 step
    // is 2666.67, 0.27 away. The third wins and rounds to 2667.
    const double third = std::round(megahertz * 3.0 / 100.0) * 100.0 / 3.0;
    // Ties go to the multiple of 50, the more common step.
    const double nearest = std::abs(third - megahertz) < std::abs(fifty - megahertz) ? third : fifty;
    return int32_t(std::lround(nearest));
}

const CpuIdentity& SystemCpu::Identity()
{
    // Identification runs once. The optional keeps the result, and a processor count below 1 is
    // replaced by the online count.
    if (!identity) {
#ifdef BRONTAL_X86
        identity = IdentifyX86();
#else
        identity = ParseCpuInfo(ReadProcText(QStringLiteral("/proc/cpuinfo")));
#endif
        if (identity->processorCount < 1)
            identity->processorCount = OnlineProcessors();
    }
    return *identity;
}

int32_t SystemCpu::NormalisedSpeed()
{
    // The first result is kept even when it is 0, so a failed measurement is not retried. The
    // sources are tried in order: time-stamp counter, then cpufreq, then /proc/cpuinfo.
    if (!speed) {
        double megahertz = 0;
#ifdef BRONTAL_X86
        megahertz = MeasureTimeStampMegahertz();
#endif
        if (megahertz <= 0)
            megahertz = CpufreqMegahertz();
        if (megahertz <= 0)
            megahertz = CpuInfoMegahertz(ReadProcText(QStringLiteral("/proc/cpuinfo")));
        speed = NormaliseSpeed(megahertz);
    }
    return *speed;
}

} // namespace platform::cpuid
