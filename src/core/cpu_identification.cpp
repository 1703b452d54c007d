// Processor naming from the CPU database and the own-system row.
#include "core/cpu_identification.h"

#include "core/file_helpers.h"
#include "core/key_value.h"
#include "core/rounding.h"
#include "core/text_helpers.h"

namespace core {

namespace {

QString Text(const TextList& texts, int n)
{
    // An index outside the list gives empty text, so appended words then add only a blank.
    return n >= 0 && n < texts.size() ? texts[n] : QString();
}

constexpr int64_t Mebibyte = 1024 * 1024;

QString RoundedMebibytes(int64_t bytes)
{
    // Rounds half to even, for example 1.5 MiB (1572864 bytes) shows as 2.
    return QString::number(RoundHalfEven(double(bytes) / double(Mebibyte)));
}

void EnsureShape(TextTable& table, int columns, int rows)
{
    // A table already wide enough with a row 0 is left untouched here, so only row 0 is
    // overwritten below.
    if (table.Columns() < columns || table.Rows() < 1)
        table.Reset(columns, rows);
}

} // namespace

bool BitIsSet(int32_t value, int n)
{
    // Shifting a 32-bit value by a count outside 0 to 31 is undefined, so such a count gives false
    // instead. The unsigned copy keeps bit 31 testable.
    return n >= 0 && n <= 31 && ((uint32_t(value) >> n) & 1u) != 0;
}

bool HasMmx(int32_t features)
{
    return features != 0 && BitIsSet(features, platform::cpuid::MmxFeatureBit);
}

int32_t CpuTypeField(int32_t extendedId)
{
    const int32_t low = extendedId & 0xFFFF;
    // Bit 13 counts 2 and bit 12 counts 1. For example, 0x3000 gives type 3 and 0x1000 gives type
    // 1.
    return 2 * int32_t(BitIsSet(low, 13)) + int32_t(BitIsSet(low, 12));
}

int32_t CpuModel(int32_t extendedId)
{
    // Bits 4 to 7. Worked: extendedId 0x0633 gives model 3 and type 0, so family 6 makes signature
    // 3 + 96 + 0 = 99.
    return ((extendedId & 0xFFFF) >> 4) & 0xF;
}

int32_t CpuSignatureOf(int32_t family, int32_t extendedId)
{
    // Worked out in 64 bits: a family read from a system file can be any number, and
    // 16 x family must not overflow. The result keeps the low 32 bits.
    const int64_t signature
        = int64_t(CpuModel(extendedId)) + 16 * int64_t(family) + 256 * int64_t(CpuTypeField(extendedId));
    // Values past the int32 range wrap through the unsigned casts rather than overflow.
    return int32_t(uint32_t(uint64_t(signature)));
}

QString LookUpCpuName(const QString& databasePath, int32_t signature)
{
    TextTable database;
    if (!ReadKeyValueFile(databasePath, database))
        return {};
    QString name;
    // The loop has no break, so every row is compared and a later match overwrites an earlier one.
    // The key is compared by its leading number.
    for (int row = 0; row < database.Rows(); ++row)
        if (LeadingNumber(database.Cell(0, row)) == double(signature))
            name = database.Cell(1, row);
    return name;
}

QString CpuDatabasePath(const CoreValues& values)
{
    if (!values.userDataFolder.isEmpty()) {
        // AddBackslash changes its argument, so it gets a copy of the const setting.
        QString userFolder = values.userDataFolder;
        const QString updated = AddBackslash(userFolder) + CpuDatabaseFileName;
        // An updated copy that is empty or missing falls back to the program folder's copy.
        if (FileHasData(updated))
            return updated;
    }
    QString programFolder = values.programFolder;
    return AddBackslash(programFolder) + CpuDatabaseFileName;
}

void IdentifyCpu(OwnSystem& own, platform::cpuid::CpuSource& cpu, const CoreValues& values,
    const TextList& languageTexts)
{
    own.cpuSignature = CpuSignatureOf(cpu.Family(), cpu.ExtendedId());
    own.cpuName = LookUpCpuName(CpuDatabasePath(values), own.cpuSignature);
    // An empty name also covers a missing or unreadable database.
    if (own.cpuName.isEmpty())
        own.cpuName = Text(languageTexts, CpuUnknownText);
    if (HasMmx(cpu.Features()))
        own.cpuName += QLatin1Char(' ') + Text(languageTexts, MmxText);
    const int32_t processors = cpu.ProcessorCount();
    // A count of 1, 0 or negative adds no word.
    if (processors == 2)
        own.cpuName += QLatin1Char(' ') + Text(languageTexts, TwoProcessorsText);
    else if (processors >= 3)
        own.cpuName += QLatin1Char(' ') + Text(languageTexts, ManyProcessorsText);
}

bool IsUnknownCpuName(const QString& cpuName, const TextList& languageTexts)
{
    const QString marker = Text(languageTexts, CpuUnknownText);
    // Substring match, so the marker still counts after the MMX or processor words are appended.
    return !marker.isEmpty() && cpuName.contains(marker);
}

bool ShouldPromptUnknownCpu(const QString& cpuName, const TextList& languageTexts, const QString& sentCpuInfo)
{
    // Any value other than exactly "1", including empty, counts as not yet mailed.
    return IsUnknownCpuName(cpuName, languageTexts) && sentCpuInfo != QLatin1String("1");
}

QString UnknownCpuDescription(platform::cpuid::CpuSource& cpu)
{
    return cpu.VendorIdentifier().trimmed() + QLatin1Char(' ') + cpu.ProcessorNameString().trimmed();
}

QString MemoryText(const platform::sysinfo::MemoryStatus& memory, const TextList& languageTexts)
{
    const QString unit = Text(languageTexts, MemoryUnitText);
    return RoundedMebibytes(memory.totalPhysical) + unit + QStringLiteral(" (") + RoundedMebibytes(memory.totalPageFile)
        + unit + QLatin1Char(')');
}

void DescribeOwnSystem(OwnSystem& own, SharedTables& tables, const CoreValues& values, const UserFields& user,
    platform::cpuid::CpuSource& cpu, const MemoryReader& readMemory, const TextList& languageTexts)
{
    // Only a zero speed is measured, so a measurement that returns 0 is tried again on the next
    // call.
    if (!values.startingUp && own.cpuSpeed == 0)
        own.cpuSpeed = cpu.NormalisedSpeed();
    // An empty reader leaves the previous memory status in place.
    if (readMemory)
        own.memoryInfo = readMemory();

    TextTable& userTable = tables.userTable;
    TextTable& hardwareTable = tables.hardwareTable;
    EnsureShape(userTable, 2, SessionSlots);
    EnsureShape(hardwareTable, 6, SessionSlots);
    userTable.Cell(0, 0) = user.userName;
    hardwareTable.Cell(0, 0) = user.userName;
    // An empty service-pack text leaves a trailing blank.
    hardwareTable.Cell(1, 0) = values.osName + QLatin1Char(' ') + values.servicePackText;
    hardwareTable.Cell(2, 0) = own.cpuName;
    hardwareTable.Cell(3, 0) = own.cpuSpeed != 0 ? QString::number(own.cpuSpeed) + Text(languageTexts, SpeedUnitText)
                                                 : Text(languageTexts, NotMeasuredText);
    hardwareTable.Cell(4, 0) = MemoryText(own.memoryInfo, languageTexts);
    hardwareTable.Cell(5, 0) = user.userComment;
}

} // namespace core
