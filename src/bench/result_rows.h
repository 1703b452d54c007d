// The result row of a finished test: score and consistency texts from the five
// run measurements, the memory, window and drive fields, and the mode word.
#pragma once

#include "appearance/text_tables.h"
#include "bench/scratch_files.h"
#include "core/string_tables.h"

#include <QString>
#include <array>
#include <cstdint>

namespace bench {

inline constexpr int ResultFieldCount = 6;
inline constexpr int RunCountCount = 5;
// RunMode values.
inline constexpr int NormalRunMode = 0;
inline constexpr int ExclusiveRunMode = -1;
// Shown for a score or consistency figure that has no value: a measurement that
// failed or is not finite, or a consistency over runs that all measured 0.
inline const QString UndefinedMeasureText = QStringLiteral("n/a");

// Kept in double precision: a count in single precision stops growing at 2^24
// (16777216), which a fast machine passes inside one second.
using RunCountArray = std::array<double, RunCountCount>;

// What the run hands over when a test has finished its five runs.
struct ResultRowInput {
    int currentTest = 0;
    RunCountArray runCounts{};
    int runMode = NormalRunMode;
    QString scratchRoot; // the tested drive of tests 7 to 12, ending in "/"
    QString userName;    // UserTable row 0, field 0
};

struct MemoryFacts {
    int memoryLoad = 0;        // percent of physical memory in use
    int64_t totalPhysical = 0; // bytes
};

// The machine and window services a result row reads or drives; the program
// implements them over its platform layers, tests with a fake.
class ResultRowServices {
public:
    virtual ~ResultRowServices() = default;
    virtual MemoryFacts ReadMemoryStatus() = 0;
    // How many top-level windows other than the main window are listed: visible
    // windows only, or every window.
    virtual int WindowCount(bool visibleOnly) = 0;
    virtual QString VolumeLabel(const QString& path) = 0;
    // -1 shows the full-screen media window, any other value hides it.
    virtual void ShowMediaWindow(int flag) = 0;
};

// x rounded to two decimals, "." as separator, at least one digit before it.
QString FormatTwoDecimals(double x);
// The score text without its unit, by test group.
QString ScoreText(int test, const RunCountArray& runCounts);
// The consistency figure with "%" (runs 0 to 4, 0 to 2 for test 5).
QString ConsistencyText(int test, const RunCountArray& runCounts);
// True for the tests whose consistency field carries the mode word.
bool HasModeWord(int test);
// The drive field of tests 7 to 12: a "c:/" style root gives "C:", any other
// root (a mount point) is named as it stands without its trailing "/".
QString DriveFieldText(const QString& scratchRoot, const QString& volumeLabel);

// The measurement of a one-pass timing: amount / elapsed seconds. A failed
// write or read gives NaN and an elapsed time of 0 or less gives infinity, so
// that neither can pass for a fast run; the score then reads UndefinedMeasureText.
double OnePassRate(bool succeeded, double amount, double elapsedSeconds);

// Appends " (" + mode word + ")" to field 2.
void AppendModeNote(core::TextList& resultRow, int runMode, const appearance::TextTables& texts);

// Fills the six fields of resultRow; after tests 7 to 9 deletes the scratch files
// this run wrote, after tests 14, 15 and 20 to 23 hides the media window.
void ComputeResultRow(const ResultRowInput& input, const appearance::TextTables& texts,
                      ResultRowServices& services, ScratchFiles& scratchFiles, core::TextList& resultRow);

} // namespace bench
