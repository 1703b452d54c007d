// The twenty-four tests: each one's preparation before every run and its timed
// body, which leaves the run's measurement in RunValues::RunCounts. Memory and
// arithmetic, the window list, scratch files and file picks on the chosen
// drives, wave audio and video, line drawing, web pages, round trips to the
// session's host and input latency, all on the program's real layers through
// TestHost, RunSession and RunEnvironment.
#pragma once

#include "appearance/text_tables.h"
#include "bench/growing_array.h"
#include "bench/run_session.h"
#include "bench/run_values.h"
#include "bench/scratch_files.h"
#include "bench/scratch_io.h"
#include "bench/test_host.h"
#include "core/random_source.h"
#include "core/string_tables.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace bench {

inline constexpr int TestCount = 24;

// Waits on something outside the program end after this long (clock seconds).
inline constexpr double RoundTripTimeout = 10.0;
inline constexpr double WebBusyTimeout = 30.0;
inline constexpr double PageLoadTimeout = 30.0;
// The pause before the input tests, so the user can read the notice.
inline constexpr double InputTestPause = 4.0;
// A one-pass timing shorter than this counts as this long: the clock cannot
// tell shorter times apart, and a rate must stay finite.
inline constexpr double ShortestTiming = 0.001;
// In normal mode a timed window serves the event queue after an iteration only
// when this much clock time has passed since it last did: a yield after every
// iteration costs several times a memory test's step, and a window served 200
// times a second looks as alive to the user as one served after every step.
inline constexpr double WindowYieldInterval = 0.005;
// FileCounter goes back to 0 above this (3FFFFFFE hex).
inline constexpr int32_t FileCounterLimit = 0x3FFFFFFE;

// Language texts the tests use.
namespace lang {
inline constexpr int ErrorPageMarker = 18;
inline constexpr int LinkReachable = 44;
inline constexpr int WritingScratch = 177;
inline constexpr int ListingFixedDrive = 178;
inline constexpr int ListingCdRom = 179;
inline constexpr int NoCdRom = 180;
inline constexpr int CannotRunTitle = 181;
inline constexpr int NoWaveDevice = 182;
inline constexpr int NoVideoDevice = 183;
inline constexpr int LoadingPages = 184;
inline constexpr int NoReachableLink = 185;
inline constexpr int FirstLinkEmpty = 186;
inline constexpr int RoundTrips = 187;
inline constexpr int FirstInputNotice = 188; // 188 to 191, tests 20 to 23
inline constexpr int FirstInputCaption = 192; // 192 to 195
inline constexpr int NoOtherWindow = 381;
// Why a disk test did not run: the scratch files could not be written, did not
// fit, could not be read back, or another copy is testing with that folder.
inline constexpr int CannotWriteScratch = 463;
inline constexpr int NoScratchRoom = 464;
inline constexpr int CannotReadScratch = 465;
inline constexpr int ScratchInUse = 466;
// Why a test that needs files, a CD-ROM or a media output did not run.
inline constexpr int NoFilesOnDrive = 640;
inline constexpr int NoCdRomChosen = 641;
inline constexpr int NoFilesOnDisc = 642;
inline constexpr int NoSoundOutput = 643;
inline constexpr int NoVideoPlayback = 644;
inline constexpr int ModuleMissing = 645;
} // namespace lang

// ShowBenchmarkStatus code of a preparation notice.
inline constexpr int PreparationStatus = -2;

// Seconds from start to now on the seconds-since-midnight clock; a reading below
// start has passed midnight.
double ElapsedSeconds(double start, double now);
// amount / elapsed, with elapsed taken as at least ShortestTiming.
double TimedRate(double amount, double elapsedSeconds);
// Test 2's value for index i, computed in double precision.
double Test2Value(int64_t i);

// The program's uniform random numbers for the tests: fast, seeded once from the
// system's source.
class TestRandom final : public core::RandomSource {
public:
    TestRandom();
    double NextUnit() override { return std::generate_canonical<double, 32>(engine); }

private:
    std::mt19937 engine;
};

class TestBodies : public TestBodyRunner {
public:
    // Everything is kept by reference: texts and programFolder are read when used,
    // so they may be filled after construction. scratchFiles is the record the
    // result row's clean-up deletes from.
    TestBodies(RunValues& values, RunEnvironment& environment, RunStatus& status, RunSession& session,
        TestHost& host, ScratchFiles& scratchFiles, core::RandomSource& random,
        const appearance::TextTables& texts, const QString& programFolder);

    // The writer of the read tests' scratch files; WriteScratchFile unless a test
    // hands in another.
    void SetScratchWriter(ScratchWriter writer) { scratchWriter = std::move(writer); }

    void ResetBenchmarkBuffers() override;
    bool PrepareBenchmarkRun() override;
    bool RunTimedBody() override;
    void FinishTest() override;
    void RemoveLeftScratchFiles() override;
    QString ScratchRoot() const override { return scratchRoot; }
    QString NotRunReason() const override { return notRunReason; }

    // The work values, as the tests leave them (the text of tests 1 and 5).
    QString WorkText() const;
    int64_t WorkCount() const { return workCount; }
    size_t WorkBytesSize() const { return workBytes.Size(); }
    size_t WorkSinglesSize() const { return workSingles.Size(); }
    size_t WorkIntegersSize() const { return workIntegers.Size(); }
    // Bytes the memory tests (0 to 3, and 5's blanks) copied since the run began.
    uint64_t CopiedBytes() const;
    // The memory tests' work values themselves.
    const GrowingArray<uint8_t>& WorkBytes() const { return workBytes; }
    const GrowingArray<float>& WorkSingles() const { return workSingles; }
    const GrowingArray<int16_t>& WorkIntegers() const { return workIntegers; }
    const QByteArray& FileBytes() const { return fileBytes; }
    const core::TextTable& FileList() const { return fileList; }
    ScratchSize ScratchSizeNow() const { return scratchSize; }
    int DrawWidth() const { return drawWidth; }
    int DrawHeight() const { return drawHeight; }
    int32_t FileCounter() const { return fileCounter; }
    void SetFileCounter(int32_t value) { fileCounter = value; }
    // Where the scratch file of a run goes.
    QString ScratchPath(int run) const { return scratchFolder + ScratchFileName(run); }
    // The sample media files.
    QString SamplePath(int n) const;

private:
    // One iteration of a windowed test: i is the run's count so far; the result
    // is the amount to add, or a negative number when the run gives up.
    using Iteration = std::function<double(int64_t i)>;
    // Runs the one-second window; false when an iteration gave up.
    bool RunWindow(bool yields, const Iteration& iteration);
    // The clock has passed the window's end (or midnight).
    bool WindowOver() const;
    bool WindowOver(double reading) const;
    // Seconds since the window began, for the tests that turn its total into a rate.
    double WindowSeconds() const;
    bool NormalMode() const { return values.RunMode == NormalRunMode; }
    QString Lang(int n) const { return texts.LanguageText(n); }
    void Notice(int text);
    void CannotRun(int text);
    // A media test that cannot run: the device's text, or the missing codec module
    // named; the run list gives reason (or that a module is missing).
    void CannotRunMedia(int deviceText, int reason);
    // Yields until done() holds, the time-out passes or the user cancels.
    enum class WaitEnd { Done, TimedOut, Cancelled };
    WaitEnd WaitFor(const std::function<bool()>& done, double timeoutSeconds);
    // The measurement of the current run.
    double Measurement() const;
    void SetMeasurement(double value);

    bool Prepare();

    // Memory, arithmetic and windows (tests 0 to 6).
    bool PrepareWindows();
    // Scratch files and file picks (tests 7 to 12).
    bool PrepareScratchWrite();
    bool PrepareScratchRead();
    bool PrepareScratchSize(const QString& root);
    bool PrepareFixedDriveFiles();
    bool PrepareCdRomFiles();
    // Between the pieces of long disk work: the event queue runs, and the work
    // stops once the user has cancelled.
    bench::KeepGoing UntilCancelled();
    bool ScratchWriteBody();
    bool ScratchReadBody();
    bool CdRomLoadBody();
    double PickFile();
    int NextFileRow();
    // Media (tests 13 to 15) and input (20 to 23).
    bool PrepareWave();
    bool PrepareVideo();
    bool PrepareInput();
    bool WaveBody();
    bool LinesBody();
    bool VideoBody();
    bool InputBody();
    // Online (tests 16 to 19).
    bool PrepareWebPages();
    bool PrepareRoundTrips();
    bool WebPagesBody();
    bool RoundTripBody();
    bool RoundTrip(const QString& message);

    RunValues& values;
    RunEnvironment& environment;
    RunStatus& status;
    RunSession& session;
    TestHost& host;
    ScratchFiles& scratchFiles;
    core::RandomSource& random;
    const appearance::TextTables& texts;
    const QString& programFolder;

    // The text grown by tests 1 and 5, and the round-trip payload of tests 18 and 19.
    GrowingArray<char16_t> workText;
    QString payloadText;
    int64_t workCount = 0;
    GrowingArray<uint8_t> workBytes;
    GrowingArray<float> workSingles;
    GrowingArray<int16_t> workIntegers;
    QByteArray fileBytes; // the scratch buffer, a loaded file, the round-trip payload
    core::TextTable fileList { 2, 1 };
    int32_t fileCounter = 0;
    ScratchWriter scratchWriter;
    QString scratchRoot;
    QString scratchFolder;
    QString notRunReason;
    ScratchSize scratchSize;
    int drawWidth = 0;
    int drawHeight = 0;
    float windowStart = 0;
};

} // namespace bench
