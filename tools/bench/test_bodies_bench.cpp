// The test bodies against the system's own tools on the same work:
// - the scratch-file write (test 7) against dd if=/dev/zero bs=1M conv=fdatasync
//   of the same size in the same folder (BRONTAL_BENCH_DIR, default the system's
//   temporary folder); both wait until the data is on the drive, they take turns,
//   and the drive settles before each write (a file system that has just freed
//   the previous file's room writes much faster or slower than a settled one);
// - the memory tests (0 to 3) against memcpy of the same bytes in the same run:
//   each test copies its buffer once per iteration, so the bytes it moves in its
//   one-second window are timed again as plain memcpy calls of the same sizes.
// - the wave-audio test (13) on the default sound output with the staged sample:
//   the plays it manages in its window (skipped without a sound output).
// Run by hand: build/tools/bench/test_bodies_bench
#include "bench/platform_devices.h"
#include "bench/test_bodies.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

using bench::BytesPerMiB;

// A clock in seconds with the steady timer's resolution; nothing to yield to.
class SteadyEnvironment : public bench::RunEnvironment {
public:
    SteadyEnvironment() { timer.start(); }
    double Clock() override { return 30000.0 + double(timer.nsecsElapsed()) / 1e9; }
    void Yield() override { }

private:
    QElapsedTimer timer;
};

class NullStatus : public bench::RunStatus {
public:
    void ShowBenchmarkStatus(int, const QString&) override { }
    void SetProgressRowStatus(int) override { }
};

// A host whose fixed drive is the benchmark folder, with 2560 MiB of memory: test 7
// writes 256-MiB files.
class FolderHost : public bench::TestHost {
public:
    explicit FolderHost(const QString& folder)
        : folder(folder)
    {
    }
    int CollectWindows() override { return 0; }
    void RepaintWindows() override { }
    QString FixedDriveRoot() override { return folder; }
    QString CdDriveText() override { return {}; }
    QString CdDriveRoot() override { return {}; }
    int64_t TotalPhysicalMemory() override { return 2560 * BytesPerMiB; }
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
    SteadyEnvironment environment;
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

// Bytes one memory test copies when it grows its buffer from 1 to n elements.
double CopiedBytes(double n, size_t elementSize)
{
    return n * (n - 1) / 2 * double(elementSize);
}

// The same copies as plain memcpy calls between two ready buffers: seconds taken.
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

void MemoryTest(benchmark::State& state)
{
    const int test = int(state.range(0));
    const size_t elementSizes[] = { 1, 2, 4, 2 };
    const size_t elementSize = elementSizes[test];
    World world;
    double count = 0;
    double testSeconds = 0;
    for (auto _ : state) {
        world.values.CurrentTest = test;
        world.bodies.ResetBenchmarkBuffers();
        world.values.CurrentRun = 0;
        world.bodies.PrepareBenchmarkRun();
        const auto start = std::chrono::steady_clock::now();
        world.bodies.RunTimedBody();
        testSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(testSeconds);
        count = double(world.values.RunCounts[0]);
    }
    const double bytes = CopiedBytes(count, elementSize);
    const double memcpySeconds = MemcpySeconds(int64_t(count), elementSize);
    state.counters["iterations"] = count;
    state.counters["test_GiB_per_s"] = bytes / testSeconds / double(1 << 30);
    state.counters["memcpy_GiB_per_s"] = bytes / memcpySeconds / double(1 << 30);
    state.counters["ratio"] = memcpySeconds / testSeconds;
}
BENCHMARK(MemoryTest)->DenseRange(0, 3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void WaveTest(benchmark::State& state)
{
    World world;
    world.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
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
