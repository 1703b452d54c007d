// Processor signature, CPU database lookup, the name words and the own-system row.
#include "core/cpu_identification.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

// A processor whose every answer the test chooses; counts speed measurements.
class FakeCpu final : public platform::cpuid::CpuSource {
public:
    // The defaults are family 6, no extended id or features, speed 0 and one processor; each test
    // sets only the fields it needs.
    int32_t family = 6;
    int32_t extendedId = 0;
    int32_t features = 0;
    int32_t speed = 0;
    int32_t processors = 1;
    // Counts calls to NormalisedSpeed, so tests can check that the speed is measured once and then
    // reused.
    int speedCalls = 0;

    int32_t Family() override { return family; }
    int32_t ExtendedId() override { return extendedId; }
    int32_t Features() override { return features; }
    int32_t NormalisedSpeed() override
    {
        ++speedCalls;
        return speed;
    }
    int32_t ProcessorCount() override { return processors; }
    // Both strings are padded, so UnknownCpuDescription must trim each one before joining them
    // with one space.
    QString VendorIdentifier() override { return QStringLiteral("  GenuineTest "); }
    QString ProcessorNameString() override { return QStringLiteral(" Test Chip 3000  "); }
};

// Builds a list of ManyProcessorsText + 1 empty texts and fills in only the entries that
// identification and the own-system row read.
TextList LanguageTexts()
{
    TextList texts;
    for (int i = 0; i <= ManyProcessorsText; ++i)
        texts << QString();
    texts[NotMeasuredText] = QStringLiteral("Unknown");
    texts[CpuUnknownText] = QStringLiteral("Unknown processor");
    texts[SpeedUnitText] = QStringLiteral(" MHz");
    texts[MemoryUnitText] = QStringLiteral("MB");
    texts[MmxText] = QStringLiteral("MMX");
    texts[TwoProcessorsText] = QStringLiteral("Dual");
    texts[ManyProcessorsText] = QStringLiteral("Multi");
    return texts;
}

// Returns the full path, which is passed straight to LookUpCpuName or used as the database in a
// folder.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// ---- signature arithmetic ---------------------------------------------------

struct SignatureCase {
    const char* name;
    int32_t family;
    int32_t extendedId;
    int32_t type;
    int32_t model;
    int32_t signature;
};

// gtest prints the case name instead of the struct's bytes when a case fails.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class CpuSignatureTest : public ::testing::TestWithParam<SignatureCase> { };

TEST_P(CpuSignatureTest, FoldsFamilyModelAndType)
{
    const SignatureCase& c = GetParam();
    EXPECT_EQ(CpuTypeField(c.extendedId), c.type);
    EXPECT_EQ(CpuModel(c.extendedId), c.model);
    EXPECT_EQ(CpuSignatureOf(c.family, c.extendedId), c.signature);
}

// The cases fit signature = type × 256 + family × 16 + model, with the type in bits 12–13 and the
// model in bits 4–7 of the extended id. For example, 0x1531 with family 5 gives 256 + 80 + 3 =
// 339. INT32_MAX × 16 wraps to −16, plus 5 gives −11.
INSTANTIATE_TEST_SUITE_P(Cases, CpuSignatureTest,
    ::testing::Values(SignatureCase{"pentium_mmx", 5, 0x0543, 0, 4, 84},
        SignatureCase{"overdrive_type_1", 5, 0x1531, 1, 3, 339},
        SignatureCase{"dual_processor_type_2", 5, 0x2543, 2, 4, 596},
        SignatureCase{"reserved_type_3", 6, 0x3681, 3, 8, 872},
        // Extended model and family sit above bit 15 and are not looked at.
        SignatureCase{"upper_half_ignored", 26, int32_t(0xFFB00F21), 0, 2, 418},
        SignatureCase{"stepping_ignored", 6, 0x06EF, 0, 14, 110},
        SignatureCase{"all_zero", 0, 0, 0, 0, 0},
        // A family read from a damaged system file: the sum keeps its low 32 bits.
        SignatureCase{"huge_family_wraps_to_32_bits", INT32_MAX, 0x0050, 0, 5, -11},
        SignatureCase{"negative_family", -1, 0x1050, 1, 5, 245}),
    [](const auto& info) { return std::string(info.param.name); });

// Bits outside 0 to 31 count as clear even on an all-ones value. MMX is bit 23 of the features,
// and clearing only that bit is enough to read as no MMX.
TEST(CpuIdentification, BitIsSetOnlyForBitsZeroToThirtyOne)
{
    EXPECT_TRUE(BitIsSet(int32_t(0x80000000), 31));
    EXPECT_TRUE(BitIsSet(1, 0));
    EXPECT_FALSE(BitIsSet(1, 1));
    EXPECT_FALSE(BitIsSet(-1, 32));
    EXPECT_FALSE(BitIsSet(-1, -1));
    EXPECT_TRUE(HasMmx(1 << 23));
    EXPECT_FALSE(HasMmx(0));
    EXPECT_FALSE(HasMmx(~(1 << 23)));
}

// ---- the shipped database on real processors ----------------------------------

struct ShippedCase {
    const char* name;
    uint32_t signatureRegister; // what the processor reports in leaf 1 EAX
    int32_t signature;
    const char* nameContains;
};

void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.name; }

class ShippedCpuDatabaseTest : public ::testing::TestWithParam<ShippedCase> { };

TEST_P(ShippedCpuDatabaseTest, NamesCommonProcessors)
{
    const ShippedCase& c = GetParam();
    // The numbers show the family from this split taking in the extended family: the Phenom's
    // 0x100F42 gives (15 + 1) × 16 + 4 = 260. The extended model is dropped, so Skylake's 0x506E3
    // gives 6 × 16 + 14 = 110.
    const auto identity = platform::cpuid::IdentityFromSignature(c.signatureRegister, 0);
    const int32_t signature = CpuSignatureOf(identity.family, identity.extendedId);
    EXPECT_EQ(signature, c.signature);
    const QString name = LookUpCpuName(QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/bntcpudb.dat"), signature);
    EXPECT_TRUE(name.contains(QLatin1String(c.nameContains))) << name.toStdString();
}

// The Sandy Bridge and Athlon XP cases both come out as 106, so the shipped name for 106 must
// contain both words.
INSTANTIATE_TEST_SUITE_P(Cases, ShippedCpuDatabaseTest,
    ::testing::Values(ShippedCase{"pentium_iii_coppermine", 0x0683, 104, "Pentium III"},
        ShippedCase{"pentium_4_northwood", 0x0F29, 242, "Northwood"},
        ShippedCase{"athlon_xp_barton", 0x06A0, 106, "Athlon XP"},
        ShippedCase{"athlon_64_x2_manchester", 0x20FB1, 251, "Athlon 64 X2"},
        ShippedCase{"core_2_conroe", 0x06F6, 111, "Core 2"},
        ShippedCase{"phenom_ii_deneb", 0x100F42, 260, "Phenom II"},
        ShippedCase{"sandy_bridge", 0x206A7, 106, "Sandy Bridge"},
        ShippedCase{"skylake", 0x506E3, 110, "Skylake"},
        ShippedCase{"raptor_lake", 0xB0671, 103, "14th gen"},
        ShippedCase{"ryzen_3000_matisse", 0x870F10, 369, "Zen 2"},
        ShippedCase{"ryzen_7000_raphael", 0xA60F12, 401, "Zen 4"},
        ShippedCase{"epyc_turin", 0xB00F21, 418, "Turin"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- lookup and name words -----------------------------------------------------

TEST(CpuIdentification, LookUpTakesTheLastMatchAndLeadingDigits)
{
    QTemporaryDir dir;
    // "'" marks a comment line. Keys and names are trimmed, and a later line for the same key
    // wins. The key is read from its leading digits with blanks inside dropped ("1 2" is 12); a
    // key with no digits counts as 0. A missing file, an empty file or an absent key gives an
    // empty name.
    const QString path = WriteFile(dir, "db.dat",
        "' comment\r\n418=First\r\n 418 = Second \r\n419abc=Digits first\r\nabc=No digits\r\n"
        "1 2=Blank inside\r\n");
    EXPECT_EQ(LookUpCpuName(path, 418), "Second");
    EXPECT_EQ(LookUpCpuName(path, 419), "Digits first");
    EXPECT_EQ(LookUpCpuName(path, 0), "No digits");
    EXPECT_EQ(LookUpCpuName(path, 12), "Blank inside");
    EXPECT_EQ(LookUpCpuName(path, 420), "");
    EXPECT_EQ(LookUpCpuName(dir.filePath("missing.dat"), 418), "");
    EXPECT_EQ(LookUpCpuName(WriteFile(dir, "empty.dat", ""), 418), "");
}

struct NameCase {
    const char* name;
    bool inDatabase;
    bool mmx;
    int32_t processors;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CpuNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(CpuNameTest, AddsMmxAndProcessorWords)
{
    const NameCase& c = GetParam();
    QTemporaryDir dir;
    WriteFile(dir, CpuDatabaseFileName, c.inDatabase ? "110=Test Core\r\n" : "111=Other\r\n");
    FakeCpu cpu;
    cpu.family = 6;
    // Family 6 with model E gives 6 × 16 + 14 = 110, the signature the database file is written
    // for.
    cpu.extendedId = 0x06E3;
    // Bit 0 is set in every case, so only bit 23 decides the MMX word.
    cpu.features = c.mmx ? (1 << 23) | 1 : 1;
    cpu.processors = c.processors;
    OwnSystem own;
    CoreValues values;
    values.programFolder = dir.path(); // folder without "/": one is added
    IdentifyCpu(own, cpu, values, LanguageTexts());
    EXPECT_EQ(own.cpuSignature, 110);
    EXPECT_EQ(own.cpuName, QString::fromUtf8(c.expected));
}

// The MMX word comes before the processor word. Two processors add "Dual", three or more add
// "Multi", and 0 or 1 add nothing. A processor missing from the database takes the unknown text.
INSTANTIATE_TEST_SUITE_P(Cases, CpuNameTest,
    ::testing::Values(NameCase{"known_single_without_mmx", true, false, 1, "Test Core"},
        NameCase{"known_mmx_two_processors", true, true, 2, "Test Core MMX Dual"},
        NameCase{"four_processors", true, false, 4, "Test Core Multi"},
        NameCase{"three_processors", true, false, 3, "Test Core Multi"},
        NameCase{"no_count_adds_nothing", true, false, 0, "Test Core"},
        NameCase{"unknown_mmx_two", false, true, 2, "Unknown processor MMX Dual"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DatabaseCase {
    const char* name;
    const char* updatedCopy; // nullptr: none in the user's data folder
    const char* expectedName;
};

void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.name; }

class CpuDatabaseChoiceTest : public ::testing::TestWithParam<DatabaseCase> { };

// The user data folder's copy is read first. An empty copy falls back to the installed file, but a
// copy that only lacks this processor does not.
TEST_P(CpuDatabaseChoiceTest, UpdatedCopyFirst)
{
    QTemporaryDir program;
    QTemporaryDir user;
    WriteFile(program, CpuDatabaseFileName, "110=Installed Core\r\n");
    if (GetParam().updatedCopy)
        WriteFile(user, CpuDatabaseFileName, GetParam().updatedCopy);
    CoreValues values;
    values.programFolder = program.path() + "/";
    values.userDataFolder = user.path() + "/";
    FakeCpu cpu;
    cpu.extendedId = 0x06E3;
    OwnSystem own;
    IdentifyCpu(own, cpu, values, LanguageTexts());
    EXPECT_EQ(own.cpuName, GetParam().expectedName);
}

INSTANTIATE_TEST_SUITE_P(Cases, CpuDatabaseChoiceTest,
    ::testing::Values(DatabaseCase{"update_replaces_installed", "110=Updated Core\r\n", "Updated Core"},
        DatabaseCase{"update_without_the_processor", "111=Other\r\n", "Unknown processor"},
        DatabaseCase{"empty_update_falls_back", "", "Installed Core"},
        DatabaseCase{"no_update", nullptr, "Installed Core"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CpuIdentification, UnknownProcessorQuestion)
{
    TextList texts = LanguageTexts();
    // A name starting with the unknown text still matches with the MMX word after it. The setting
    // "0" or empty asks the question; "1" does not.
    EXPECT_TRUE(ShouldPromptUnknownCpu("Unknown processor MMX", texts, "0"));
    EXPECT_TRUE(ShouldPromptUnknownCpu("Unknown processor", texts, ""));
    EXPECT_FALSE(ShouldPromptUnknownCpu("Unknown processor", texts, "1"));
    EXPECT_FALSE(ShouldPromptUnknownCpu("Test Core", texts, "0"));

    // A language without text 8: the empty marker matches no name, known or not.
    texts[CpuUnknownText].clear();
    EXPECT_FALSE(IsUnknownCpuName("Test Core", texts));
    EXPECT_FALSE(IsUnknownCpuName("", texts));
    EXPECT_FALSE(ShouldPromptUnknownCpu("Test Core MMX", texts, "0"));
    EXPECT_FALSE(IsUnknownCpuName("Test Core", TextList{}));

    FakeCpu cpu;
    EXPECT_EQ(UnknownCpuDescription(cpu), "GenuineTest Test Chip 3000");
}

// ---- own-system row ---------------------------------------------------------

TEST(CpuIdentification, OwnSystemRowMeasuresSpeedOnceAfterStartUp)
{
    FakeCpu cpu;
    cpu.speed = 2100;
    OwnSystem own;
    own.cpuName = QStringLiteral("Test Core MMX");
    platform::sysinfo::MemoryStatus memory;
    memory.totalPhysical = 512LL * 1048576;
    // 1229.4 MiB rounds to 1229 in the row.
    memory.totalPageFile = int64_t(1229.4 * 1048576);
    int memoryReads = 0;
    const MemoryReader readMemory = [&] {
        ++memoryReads;
        return memory;
    };
    CoreValues values;
    values.osName = QStringLiteral("Debian GNU/Linux 12");
    values.servicePackText = QStringLiteral("6.1");
    // While starting up the speed is not measured; the row shows the not-measured word and
    // speedCalls stays 0.
    values.startingUp = true;
    const UserFields user{"Ada", "fast box"};
    SharedTables tables;
    ResetSharedTables(tables, FullReset);
    // These cells are set beforehand to show that only the user name cell and hardware row 0 are
    // written.
    tables.userTable.Cell(1, 0) = QStringLiteral("PEERID1234");
    tables.hardwareTable.Cell(0, 1) = QStringLiteral("peer row");

    DescribeOwnSystem(own, tables, values, user, cpu, readMemory, LanguageTexts());
    EXPECT_EQ(cpu.speedCalls, 0);
    // The fields are user name, system name with version, processor name, speed, "physical (page
    // file)" memory, and the user's description.
    const QStringList expected{"Ada", "Debian GNU/Linux 12 6.1", "Test Core MMX", "Unknown", "512MB (1229MB)", "fast box"};
    for (int field = 0; field < 6; ++field)
        EXPECT_EQ(tables.hardwareTable.Cell(field, 0), expected[field]) << field;
    EXPECT_EQ(tables.userTable.Cell(0, 0), "Ada");
    EXPECT_EQ(tables.userTable.Cell(1, 0), "PEERID1234");
    EXPECT_EQ(tables.hardwareTable.Cell(0, 1), "peer row");

    values.startingUp = false;
    DescribeOwnSystem(own, tables, values, user, cpu, readMemory, LanguageTexts());
    memory.totalPhysical = 2 * 1048576 + 524288; // 2.5 MiB: halves go to even
    memory.totalPageFile = 3 * 1048576 + 524288;
    DescribeOwnSystem(own, tables, values, user, cpu, readMemory, LanguageTexts());
    // Of the two calls after start-up, only the first measures the speed and the second reuses it,
    // while memory is read on every call (3 times).
    EXPECT_EQ(cpu.speedCalls, 1);
    EXPECT_EQ(memoryReads, 3);
    EXPECT_EQ(tables.hardwareTable.Cell(3, 0), "2100 MHz");
    // 2.5 MiB rounds to 2 and 3.5 MiB to 4.
    EXPECT_EQ(tables.hardwareTable.Cell(4, 0), "2MB (4MB)");
}

TEST(CpuIdentification, OwnSystemRowShapesUnsizedTables)
{
    FakeCpu cpu;
    OwnSystem own;
    SharedTables tables; // never reset
    // Gives the hardware table two columns, fewer than the six fields the row needs.
    tables.hardwareTable.Reset(2, 1); // too narrow for six fields
    // The tables were never sized by ResetSharedTables, and an empty memory reader is passed.
    DescribeOwnSystem(own, tables, CoreValues{}, UserFields{"Ada", ""}, cpu, {}, LanguageTexts());
    // The call reshapes the user table to 2 × 256 and widens the hardware table to 6 columns
    // before writing the row.
    EXPECT_EQ(tables.userTable.Columns(), 2);
    EXPECT_EQ(tables.userTable.Rows(), 256);
    EXPECT_EQ(tables.hardwareTable.Columns(), 6);
    EXPECT_EQ(tables.hardwareTable.Cell(0, 0), "Ada");
    EXPECT_EQ(tables.hardwareTable.Cell(3, 0), "Unknown"); // a speed of 0 shows the unknown word
}

} // namespace
