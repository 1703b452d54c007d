// The test bodies against the system's own tools on the same work:
// - the scratch-file write (test 7) against dd if=/dev/zero bs=1M conv=fdatasync
//   of the same size in the same folder (BRONTAL_BENCH_DIR, default the system's
//   temporary folder); both wait until the data is on the drive, they take turns,
//   and the drive settles before each write (a file system that has just freed
//   the previous file's room writes much faster or slower than a settled one);
// - the memory tests (0 to 3) against memcpy of the same bytes in the same run:
//   each test copies its buffer once per iteration, so the bytes it moves in its
//   one-second window are timed again as plain memcpy calls of the same sizes;
//   the share of the window that the copy takes (target: at least 0.7), window
//   and memcpy in turn, in both run modes;
// - the memory tests' scores here against those of tools/run-all (build/tools/
//   run-all/run-all --tests N, a process with the program's window on a private
//   X server), in turn, in both run modes (target: within 15%).
// - the time a cancel takes to act in the disk tests (7 and 8) with 2-GiB files,
//   against the time the body had left at the click; and while test 8 writes its
//   scratch files before its first run, alone on the drive or with another
//   writer on it, with the time until the files are gone;
// Every timing reads the program's own clock through the engine's environment.
// - the wave-audio test (13) on the default sound output with the staged sample:
//   the plays it manages in its window (skipped without a sound output).
// Run by hand: build/tools/bench/test_bodies_bench
#include "bench/platform_devices.h"
#include "bench/test_bodies.h"
#include "platform/media/media_backend.h"
#include "core/text_helpers.h"
#include "mainwindow/engine.h"
#include "paired_ratio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using bench::BytesPerMiB;

class NullStatus : public bench::RunStatus {
public:
    void ShowBenchmarkStatus(int, const QString&) override { }
    void SetProgressRowStatus(int) override { }
};

// A host whose fixed drive is the benchmark folder, with 2560 MiB of memory unless
// told otherwise: test 7 writes 256-MiB files.
class FolderHost : public bench::TestHost {
public:
    explicit FolderHost(const QString& folder)
        : folder(folder)
    {
    }
    int CollectWindows() override { return 1; }
    void RepaintWindows() override { }
    QString FixedDriveRoot() override { return folder; }
    QString CdDriveText() override { return {}; }
    QString CdDriveRoot() override { return {}; }
    int64_t memory = 2560 * BytesPerMiB;
    int64_t TotalPhysicalMemory() override { return memory; }
    int64_t DriveFreeBytes(const QString&) override { return int64_t(1) << 50; }
    int64_t DriveTotalBytes(const QString&) override { return int64_t(1) << 50; }
    QString ScratchFolder(const QString&) override { return folder; }
    void ShowMessage(const QString&, const QString&, int) override { }
    void ShowMediaWindow(int) override { }
    QSize MediaDrawArea() override { return {}; }
    void DrawMediaLine(QPoint, QPoint, const QColor&) override { }
    QWidget* ShowVideoArea() override { return nullptr; }
    void ShowMediaCaption(const QString&) override { }
    bool MediaFlag(bench::MediaInput) override { return false; }
    void SetMediaFlag(bench::MediaInput, bool) override { }
    bench::MediaDevice* player = nullptr;
    bench::MediaDevice& MediaPlayer() override { return *player; }
    bool WebBusy() override { return false; }
    int LinkState() override { return 0; }
    core::TextTable LinkList() override { return {}; }
    void GoOnline(int) override { }
    void RelockMainWindow(int, int) override { }
    bench::PageLoader& Pages() override { std::abort(); }

private:
    QString folder;
};

QString BenchFolder()
{
    const QString base = qEnvironmentVariable("BRONTAL_BENCH_DIR", QDir::tempPath());
    return base + QStringLiteral("/brontal-bench/");
}

struct World {
    bench::RunValues values;
    platform::forms::SystemClock clock;
    mainwindow::ProgramRunEnvironment environment { clock };
    NullStatus status;
    bench::NoRunSession session;
    QString folder = BenchFolder();
    FolderHost host { folder };
    bench::ScratchFiles scratchFiles;
    bench::TestRandom random;
    appearance::TextTables texts;
    QString programFolder;
    bench::TestBodies bodies { values, environment, status, session, host, scratchFiles, random, texts,
        programFolder };

    World()
    {
        QDir().mkpath(folder);
        values.RunMode = bench::ExclusiveRunMode;
    }
    ~World() { scratchFiles.RemoveAll(); }
};

// Lets the drive settle: what is written is on it, and the room of the files
// removed before is free again (the file system's journal has committed), so
// every timed write meets the drive in the same state.
void SettleDrive()
{
    ::sync();
    QThread::sleep(6);
}

// Seconds dd takes to write mib MiB of zeros to target and wait for the drive; negative on failure.
double DdSeconds(const QString& target, int mib)
{
    QFile::remove(target);
    SettleDrive();
    QProcess dd;
    const auto start = std::chrono::steady_clock::now();
    dd.start(QStringLiteral("dd"),
        { QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + target, QStringLiteral("bs=1M"),
            QStringLiteral("count=%1").arg(mib), QStringLiteral("conv=fdatasync") });
    const bool ok = dd.waitForFinished(-1) && dd.exitCode() == 0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QFile::remove(target);
    return ok ? elapsed : -1;
}

// Test 7's write and dd take turns (which one goes first alternates), so that
// both meet the drive in the same state; the time shown is the test's.
void ScratchWriteAgainstDd(benchmark::State& state)
{
    World world;
    const QString ddTarget = world.folder + QStringLiteral("dd.bnttemp");
    double testSeconds = 0, ddSeconds = 0;
    int mib = 0;
    int turn = 0;
    for (auto _ : state) {
        world.values.CurrentTest = 7;
        world.bodies.ResetBenchmarkBuffers();
        world.values.CurrentRun = 0;
        if (!world.bodies.PrepareBenchmarkRun()) {
            state.SkipWithError("the scratch file cannot be prepared");
            break;
        }
        mib = world.bodies.ScratchSizeNow().mib;
        double dd = 0;
        if (turn % 2 == 0)
            dd = DdSeconds(ddTarget, mib);
        SettleDrive();
        const auto start = std::chrono::steady_clock::now();
        const bool written = world.bodies.RunTimedBody();
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        world.scratchFiles.RemoveAll();
        if (turn % 2 == 1)
            dd = DdSeconds(ddTarget, mib);
        ++turn;
        state.SetIterationTime(elapsed);
        if (!written || dd < 0) {
            state.SkipWithError(written ? "dd failed" : "the scratch file cannot be written");
            break;
        }
        testSeconds += elapsed;
        ddSeconds += dd;
        if (qEnvironmentVariableIsSet("BRONTAL_BENCH_VERBOSE"))
            std::fprintf(stderr, "turn %d: test %.3f s, dd %.3f s\n", turn, elapsed, dd);
    }
    state.counters["MiB"] = mib;
    state.counters["test_MiB_per_s"] = testSeconds > 0 ? mib * turn / testSeconds : 0;
    state.counters["dd_MiB_per_s"] = ddSeconds > 0 ? mib * turn / ddSeconds : 0;
    state.counters["ratio"] = testSeconds > 0 ? ddSeconds / testSeconds : 0;
}
BENCHMARK(ScratchWriteAgainstDd)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One timed body of test 7 or 8 that the user cancels `after` seconds into it,
// the click waiting in the event queue as a real one does: the seconds from the
// click to the body's return. Negative when the body ended before the click.
double SecondsToAct(World& world, double after)
{
    world.values.CancelRequested = false;
    const auto start = std::chrono::steady_clock::now();
    QTimer click;
    click.setSingleShot(true);
    click.setTimerType(Qt::PreciseTimer);
    QObject::connect(&click, &QTimer::timeout, [&world] { world.values.CancelRequested = true; });
    click.start(int(after * 1000));
    world.bodies.RunTimedBody();
    const double elapsed = SecondsSince(start);
    const bool acted = world.values.CancelRequested;
    world.values.CancelRequested = false;
    return acted ? elapsed - after : -1;
}

// The same body run whole: the seconds it still had to go `after` seconds in,
// which is what a cancel waited for while the work did not look at it.
double SecondsLeftWhole(World& world, double after)
{
    world.values.CancelRequested = false;
    const auto start = std::chrono::steady_clock::now();
    const bool done = world.bodies.RunTimedBody();
    const double left = SecondsSince(start) - after;
    return done && left > 0 ? left : -1;
}

// The time a cancel takes to act in the disk tests with 2-GiB scratch files (the
// largest; BRONTAL_BENCH_DIR must hold 11 GB): the click comes 0.5 s (or
// BRONTAL_BENCH_CANCEL_MS) into the read of test 8, from a file the system has
// forgotten, or into the write of test 7. Beside each, the same body run whole:
// the time it had left at the click, which a cancel waited for before the work
// looked for it. Pairs alternate which side goes first; ratio = to act / left.
// Argument: the test (7 write, 8 read).
void CancelInDiskTests(benchmark::State& state)
{
    const int test = int(state.range(0));
    World world;
    world.host.memory = int64_t(24) << 30; // the 2-GiB bound, not the memory, sets the size
    world.values.RunMode = bench::NormalRunMode;
    world.values.CurrentTest = test;
    world.bodies.ResetBenchmarkBuffers();
    world.values.CurrentRun = 0;
    if (!world.bodies.PrepareBenchmarkRun()) {
        state.SkipWithError("the scratch files cannot be prepared");
        return;
    }
    const double after = qEnvironmentVariableIntValue("BRONTAL_BENCH_CANCEL_MS") > 0
        ? qEnvironmentVariableIntValue("BRONTAL_BENCH_CANCEL_MS") / 1000.0
        : 0.5;
    int run = 0;
    // Every timing starts from the same drive state: the read's file is read
    // from the drive, the write meets a settled drive without the last file.
    const auto next = [&world, &run, test] {
        world.values.CurrentRun = 1 + run++ % 4;
        if (test == 7) {
            QFile::remove(world.bodies.ScratchPath(world.values.CurrentRun));
            SettleDrive();
        }
    };
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            7,
            [&] {
                next();
                return SecondsToAct(world, after);
            },
            [&] {
                next();
                return SecondsLeftWhole(world, after);
            },
            test == 7 ? "write: s to act / s left" : "read: s to act / s left");
        if (pairs.ratios.size() < 7) {
            state.SkipWithError("a body ended before the click: give BRONTAL_BENCH_CANCEL_MS less");
            break;
        }
        ReportPairs(state, pairs, "to_act_s", "left_s");
        state.counters["MiB"] = world.bodies.ScratchSizeNow().mib;
    }
    world.scratchFiles.RemoveAll();
}
BENCHMARK(CancelInDiskTests)->Arg(8)->Arg(7)->ArgName("test")->Iterations(1)->Unit(benchmark::kMillisecond);

// The seconds from a click on Cancel, `after` seconds into the preparation of
// test 8 (its five scratch files being written), to the end of the preparation,
// where the run driver marks the row cancelled and says so without more disk
// work; and to the files being gone, by the clean-up the run's end makes.
struct CancelTimes {
    double toAct = -1;
    double gone = -1;
};

CancelTimes CancelWhileWriting(World& world, double after)
{
    world.values.CancelRequested = false;
    world.values.CurrentTest = 8;
    world.bodies.ResetBenchmarkBuffers();
    world.values.CurrentRun = 0;
    QTimer click;
    click.setSingleShot(true);
    click.setTimerType(Qt::PreciseTimer);
    QObject::connect(&click, &QTimer::timeout, [&world] { world.values.CancelRequested = true; });
    const auto start = std::chrono::steady_clock::now();
    click.start(int(after * 1000));
    world.bodies.PrepareBenchmarkRun();
    const double prepared = SecondsSince(start);
    const bool acted = world.values.CancelRequested;
    world.scratchFiles.RemoveAll();
    const double removed = SecondsSince(start);
    world.values.CancelRequested = false;
    CancelTimes times;
    if (acted) {
        times.toAct = prepared - after;
        times.gone = removed - after;
    }
    return times;
}

// The time a cancel takes to act while test 8 writes its scratch files on the
// drive of BRONTAL_BENCH_DIR (five 256-MiB files; the click 0.5 s, or
// BRONTAL_BENCH_CANCEL_MS, into the writing), and the time until its files are
// gone. Argument other: how many other programs write their own files to the same
// drive meanwhile (each a dd of 2 GiB with conv=fdatasync in a folder of its
// own, started with the preparation), as another copy of Brontal running its
// disk tests does. Seven trials, each on a settled drive; the medians and the
// slowest.
void CancelWhileScratchFilesAreWritten(benchmark::State& state)
{
    const int others = int(state.range(0));
    World world;
    const double after = qEnvironmentVariableIntValue("BRONTAL_BENCH_CANCEL_MS") > 0
        ? qEnvironmentVariableIntValue("BRONTAL_BENCH_CANCEL_MS") / 1000.0
        : 0.5;
    const QString otherFolder = world.folder + QStringLiteral("other/");
    QDir().mkpath(otherFolder);
    for (auto _ : state) {
        std::vector<double> toAct, gone;
        for (int trial = 0; trial < 7; ++trial) {
            SettleDrive();
            std::vector<std::unique_ptr<QProcess>> writers;
            for (int n = 0; n < others; ++n) {
                writers.push_back(std::make_unique<QProcess>());
                writers.back()->start(QStringLiteral("dd"),
                    { QStringLiteral("if=/dev/zero"), QStringLiteral("of=%1other%2.bnttemp").arg(otherFolder).arg(n),
                        QStringLiteral("bs=1M"), QStringLiteral("count=2048"), QStringLiteral("conv=fdatasync") });
                writers.back()->waitForStarted();
            }
            const CancelTimes times = CancelWhileWriting(world, after);
            bool othersStillWriting = true;
            for (auto& writer : writers) {
                othersStillWriting = othersStillWriting && writer->state() == QProcess::Running;
                writer->kill();
                writer->waitForFinished(-1);
            }
            for (const QString& name : QDir(otherFolder).entryList(QDir::Files))
                QFile::remove(otherFolder + name);
            if (times.toAct < 0) {
                state.SkipWithError("the files were written before the click: give BRONTAL_BENCH_CANCEL_MS less");
                break;
            }
            if (!othersStillWriting)
                std::fprintf(stderr, "trial %d: another writer ended before the cancel had acted\n", trial + 1);
            toAct.push_back(times.toAct);
            gone.push_back(times.gone);
            std::fprintf(stderr, "%d other writers, trial %d: to act %.3f s, files gone %.3f s\n", others, trial + 1,
                times.toAct, times.gone);
        }
        if (toAct.empty())
            break;
        state.counters["to_act_s"] = PairedRatio::MedianOf(toAct);
        state.counters["to_act_slowest_s"] = *std::max_element(toAct.begin(), toAct.end());
        state.counters["gone_s"] = PairedRatio::MedianOf(gone);
        state.counters["gone_slowest_s"] = *std::max_element(gone.begin(), gone.end());
    }
    QDir(otherFolder).removeRecursively();
}
BENCHMARK(CancelWhileScratchFilesAreWritten)->Arg(0)->Arg(1)->Arg(4)->ArgName("other")->Iterations(1)->Unit(
    benchmark::kMillisecond);

// The same copies as plain memcpy calls between two ready buffers: seconds taken.
// A test that grew to n elements copied 1, 2, ... n - 1 of them (and its start).
double MemcpySeconds(int64_t n, size_t elementSize)
{
    std::vector<char> from(size_t(n) * elementSize, 1), to(size_t(n) * elementSize);
    const auto start = std::chrono::steady_clock::now();
    for (int64_t k = 1; k < n; ++k) {
        std::memcpy(to.data(), from.data(), size_t(k) * elementSize);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr size_t MemoryElementSizes[] = { 1, 2, 4, 2 };

// One run of a memory test (its preparation and its window): the seconds the
// window took and the count it made.
struct MemoryRun {
    double seconds = 0;
    double count = 0;
    uint64_t copiedBytes = 0;
};

MemoryRun RunMemoryTest(World& world, int test, int run)
{
    world.values.CurrentTest = test;
    world.values.CurrentRun = run;
    // Each run counts from 0, as in a benchmark run, also when the pairs take a
    // run number again.
    world.values.RunCounts[size_t(run)] = 0;
    world.bodies.PrepareBenchmarkRun();
    const auto start = std::chrono::steady_clock::now();
    world.bodies.RunTimedBody();
    MemoryRun result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.count = double(world.values.RunCounts[size_t(run)]);
    result.copiedBytes = world.bodies.CopiedBytes();
    return result;
}

// Arguments: the test (0 to 3) and the run mode (0 normal, 1 exclusive).
void MemoryCopyShare(benchmark::State& state)
{
    const int test = int(state.range(0));
    const size_t elementSize = MemoryElementSizes[test];
    World world;
    world.values.RunMode = state.range(1) ? bench::ExclusiveRunMode : bench::NormalRunMode;
    world.values.CurrentTest = test;
    world.bodies.ResetBenchmarkBuffers();
    const bool verbose = qEnvironmentVariableIsSet("BRONTAL_BENCH_VERBOSE");
    for (auto _ : state) {
        std::vector<double> shares, counts, windows, copies;
        // The window, then memcpy of the same sizes, pair after pair.
        for (int pair = 0; pair < 7; ++pair) {
            const MemoryRun run = RunMemoryTest(world, test, pair % 5);
            const double copySeconds = MemcpySeconds(int64_t(run.count), elementSize);
            shares.push_back(copySeconds / run.seconds);
            counts.push_back(run.count);
            windows.push_back(run.seconds);
            copies.push_back(copySeconds);
            if (verbose)
                std::fprintf(stderr, "test %d pair %d: count %.0f, %.1f MiB copied, window %.3f s, memcpy %.3f s\n",
                    test, pair + 1, run.count, double(run.copiedBytes) / double(1 << 20), run.seconds, copySeconds);
        }
        PairedRatio pairs;
        pairs.ratios = shares;
        pairs.measured = PairedRatio::MedianOf(copies);
        pairs.reference = PairedRatio::MedianOf(windows);
        ReportPairs(state, pairs, "memcpy_s", "window_s");
        state.counters["count"] = PairedRatio::MedianOf(counts);
    }
}
BENCHMARK(MemoryCopyShare)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 0, 1 } })
    ->ArgNames({ "test", "exclusive" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The score of one test as run-all reports it (the number in its score field);
// negative when it did not run.
double RunAllScore(int test, bool exclusive)
{
    QStringList arguments { QStringLiteral("--tests"), QString::number(test) };
    if (exclusive)
        arguments << QStringLiteral("--exclusive");
    QProcess runAll;
    runAll.start(QStringLiteral(BRONTAL_RUN_ALL), arguments);
    if (!runAll.waitForFinished(120000) || runAll.exitCode() != 0)
        return -1;
    const QString prefix = QStringLiteral("%1 ").arg(test, 2);
    for (const QString& line : QString::fromUtf8(runAll.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const QStringList fields = line.split(QStringLiteral(" | "));
        return fields.size() > 1 ? core::LeadingNumber(fields[1]) : -1;
    }
    return -1;
}

// The score of one test here: five runs as the run driver makes them, scored as
// its result row scores them.
double BenchScore(World& world, int test)
{
    world.values.CurrentTest = test;
    world.bodies.ResetBenchmarkBuffers();
    for (int run = 0; run < 5; ++run)
        RunMemoryTest(world, test, run);
    return core::LeadingNumber(bench::ScoreText(test, world.values.RunCounts));
}

// Arguments: the test (0 to 3) and the run mode (0 normal, 1 exclusive).
void MemoryScoreAgainstRunAll(benchmark::State& state)
{
    const int test = int(state.range(0));
    const bool exclusive = state.range(1) != 0;
    World world;
    world.values.RunMode = exclusive ? bench::ExclusiveRunMode : bench::NormalRunMode;
    const std::string label
        = "test " + std::to_string(test) + (exclusive ? " exclusive" : " normal") + " score bench/run-all";
    for (auto _ : state) {
        const PairedRatio pairs
            = TakePairs(5, [&] { return BenchScore(world, test); }, [&] { return RunAllScore(test, exclusive); },
                label.c_str());
        if (pairs.ratios.empty()) {
            state.SkipWithError("run-all gave no score (no X server?)");
            break;
        }
        ReportPairs(state, pairs, "bench_score", "run_all_score");
    }
}
BENCHMARK(MemoryScoreAgainstRunAll)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 0, 1 } })
    ->ArgNames({ "test", "exclusive" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void WaveTest(benchmark::State& state)
{
    World world;
    world.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
    platform::media::SetBackendModulePath(QStringLiteral(BRONTAL_STAGE_DIR "/lib/brontal/") +
        QLatin1String(platform::media::BackendModuleName));
    platform::media::QtAudioOutput audio;
    platform::media::MediaPlayer player(audio);
    bench::PlayerDevice device(player);
    world.host.player = &device;
    world.values.RunMode = bench::NormalRunMode;
    double plays = 0;
    for (auto _ : state) {
        world.values.CurrentTest = 13;
        world.bodies.ResetBenchmarkBuffers();
        world.values.CurrentRun = 0;
        if (!world.bodies.PrepareBenchmarkRun()) {
            state.SkipWithError("no sound output: the wave test does not run");
            break;
        }
        world.bodies.RunTimedBody();
        plays = double(world.values.RunCounts[0]);
        world.bodies.FinishTest();
    }
    state.counters["plays"] = plays;
}
BENCHMARK(WaveTest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
