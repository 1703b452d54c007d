// The processor's name from the CPU database, the unknown-processor question's
// facts, and the own-system row (row 0 of the user and hardware tables) that
// describes this user and machine to lists, reports and peers.
#pragma once

#include "core/app_values.h"
#include "core/shared_tables.h"
#include "core/string_tables.h"
#include "platform/cpuid/cpuid.h"
#include "platform/sysinfo/sysinfo.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace core {

inline constexpr int CpuUnknownText = 8; // language text: the name of a processor not in the database
inline constexpr int NotMeasuredText = 0;
inline constexpr int SpeedUnitText = 19;
inline constexpr int MemoryUnitText = 20;
inline constexpr int MmxText = 173;
inline constexpr int TwoProcessorsText = 174;
inline constexpr int ManyProcessorsText = 175;

// "bntcpudb.dat" in the program folder.
inline const QString CpuDatabaseFileName = QStringLiteral("bntcpudb.dat");

// What this machine's processor and memory are, kept for the whole run.
struct OwnSystem {
    int32_t cpuSignature = 0; // model + 16 x family + 256 x type
    QString cpuName;
    int32_t cpuSpeed = 0; // MHz; 0 until measured, measured at most once
    platform::sysinfo::MemoryStatus memoryInfo;
};

bool BitIsSet(int32_t value, int n);
bool HasMmx(int32_t features);
int32_t CpuTypeField(int32_t extendedId); // 0 to 3
int32_t CpuModel(int32_t extendedId); // 0 to 15
int32_t CpuSignatureOf(int32_t family, int32_t extendedId);

// The name of the last database line whose key has the signature's value; empty
// when the file is missing, empty or holds no such line.
QString LookUpCpuName(const QString& databasePath, int32_t signature);

// The CPU database in use: the copy an online update left in the user's data
// folder when it holds data, else the installation's copy in the program folder.
QString CpuDatabasePath(const CoreValues& values);

// Sets cpuSignature and cpuName: the name from the database at CpuDatabasePath (or
// language text 8) and the words for MMX and for two or more processors.
void IdentifyCpu(OwnSystem& own, platform::cpuid::CpuSource& cpu, const CoreValues& values,
    const TextList& languageTexts);

// Whether the name is the unknown-processor text. An empty language text 8
// matches nothing, so a language that lacks it does not ask about every processor.
bool IsUnknownCpuName(const QString& cpuName, const TextList& languageTexts);
// The unknown-processor question is asked when the processor is unknown and its
// description has not been mailed yet (setting SentCPUInfo = "1").
bool ShouldPromptUnknownCpu(const QString& cpuName, const TextList& languageTexts, const QString& sentCpuInfo);
// The processor's vendor and name, each trimmed, joined by a blank: the text the
// unknown-processor question shows.
QString UnknownCpuDescription(platform::cpuid::CpuSource& cpu);

// The user dialog's name and comment fields.
struct UserFields {
    QString userName;
    QString userComment;
};

using MemoryReader = std::function<platform::sysinfo::MemoryStatus()>;

// "512" + unit + " (" + "1229" + unit + ")": total physical memory and total page
// file in MiB, rounded halves to even.
QString MemoryText(const platform::sysinfo::MemoryStatus& memory, const TextList& languageTexts);

// Rebuilds row 0 of userTable (name) and of hardwareTable (name, OS with service
// pack, processor, speed, memory, comment). Measures the speed once, never while
// values.startingUp is set, and reads the memory status every time. Tables too
// small for row 0 are first given their full shape (2 x 256 and 6 x 256).
void DescribeOwnSystem(OwnSystem& own, SharedTables& tables, const CoreValues& values, const UserFields& user,
    platform::cpuid::CpuSource& cpu, const MemoryReader& readMemory, const TextList& languageTexts);

} // namespace core
