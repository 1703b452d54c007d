// The tests' dispatch, the one-second window and the waits, and the memory,
// arithmetic and window tests (0 to 6).
#include "bench/test_bodies.h"

#include <QRandomGenerator>
#include <cmath>
#include <type_traits>

namespace bench {

namespace {

constexpr double SecondsPerDay = 86400.0;

// Appends one character: the text moves into the other buffer one longer, as
// the text tests measure.
void GrowText(GrowingArray<char16_t>& text, char16_t character)
{
    const size_t size = text.Size();
    text.Resize(size + 1);
    text[size] = character;
}

} // namespace

// Unwraps the midnight reset of the seconds-since-midnight clock by adding SecondsPerDay. For
// example, start 86399.5 and now 0.5 give 0.5 + 86400 - 86399.5 = 1.0 s rather than a negative
// time.
double ElapsedSeconds(double start, double now)
{
    return now < start ? now + SecondsPerDay - start : now - start;
}

double TimedRate(double amount, double elapsedSeconds)
{
    // For example, 100 units timed at 0 s count as 100 / 0.001 = 100000 per second, so the rate
    // stays finite.
    return amount / std::max(elapsedSeconds, ShortestTiming);
}

double Test2Value(int64_t i)
{
    // Each step feeds the square of the one before into the next function, so the value depends
    // only on i; test 2 stores it narrowed to float.
    const double a = std::sqrt(double(i) * 2 / 2);
    const double b = std::tan(a * a);
    const double c = std::sin(b * b);
    const double d = std::cos(c * c);
    return std::exp(std::atan(std::sqrt(std::sqrt(d))));
}

TestRandom::TestRandom()
    : engine(QRandomGenerator::system()->generate())
{
}

TestBodies::TestBodies(RunValues& values, RunEnvironment& environment, RunStatus& status, RunSession& session,
    TestHost& host, ScratchFiles& scratchFiles, core::RandomSource& random,
    const appearance::TextTables& texts, const QString& programFolder)
    : values(values)
    , environment(environment)
    , status(status)
    , session(session)
    , host(host)
    , scratchFiles(scratchFiles)
    , random(random)
    , texts(texts)
    , programFolder(programFolder)
    , scratchWriter([](const QString& path, int64_t length, const KeepGoing& keepGoing) {
        return WriteScratchFile(path, length, keepGoing);
    })
{
}

QString TestBodies::SamplePath(int n) const
{
    // programFolder is joined with no separator added, so it must already end in one; n = 3 gives
    // programFolder + "data/samples/sample3.dat".
    return programFolder + QStringLiteral("data/samples/sample") + QString::number(n)
        + QStringLiteral(".dat");
}

QString TestBodies::WorkText() const
{
    // QChar and char16_t are both 16-bit units, so the growing buffer's Size() units are copied
    // into the QString as they are.
    return QString(reinterpret_cast<const QChar*>(workText.Data()), qsizetype(workText.Size()));
}

uint64_t TestBodies::CopiedBytes() const
{
    // Each array's copied element count is weighted by its element size. For example, 10 copied
    // bytes and 10 copied text units give 10 + 20 = 30 bytes.
    return workBytes.CopiedElements() * sizeof(uint8_t) + workText.CopiedElements() * sizeof(char16_t)
        + workSingles.CopiedElements() * sizeof(float) + workIntegers.CopiedElements() * sizeof(int16_t);
}

void TestBodies::ResetBenchmarkBuffers()
{
    // The memory tests take their buffers again in their preparation.
    workText.Release(0);
    payloadText.clear();
    workCount = 0;
    drawWidth = 0;
    drawHeight = 0;
    workIntegers.Release();
    workSingles.Release();
    workBytes.Release();
    fileBytes.clear();
    // The file list goes back to the shape it is constructed with, not to an empty table.
    fileList.Reset(2, 1);
    scratchRoot.clear();
    notRunReason.clear();
    scratchFolder.clear();
    scratchSize = {};
    // Measurements and the run index restart at 0, which is where RunWindow's count begins for the
    // next run.
    values.RunCounts = {};
    values.CurrentRun = 0;
}

bool TestBodies::PrepareBenchmarkRun()
{
    const bool ready = Prepare();
    // The event queue is served once after each preparation, before the timed body starts.
    environment.Yield();
    return ready;
}

bool TestBodies::Prepare()
{
    // Most tests from 8 on prepare only on run 0 and keep that state for later runs: the
    // `!firstRun ||` form returns true without preparing again.
    const bool firstRun = values.CurrentRun == 0;
    switch (values.CurrentTest) {
    case 0:
        // Tests 0 to 3 start their array again on every run, so each run counts its own growth
        // from index 0.
        workBytes.Restart(WindowReach<uint8_t>());
        return true;
    case 1:
        workText.Restart(WindowReach<char16_t>(), 0);
        return true;
    case 2:
        workSingles.Restart(WindowReach<float>());
        return true;
    case 3:
        workIntegers.Restart(WindowReach<int16_t>());
        return true;
    case 5:
        // Runs 3 and 4 grow the text, which goes on from run 3 into run 4.
        if (values.CurrentRun == 3)
            workText.Restart(WindowReach<char16_t>(), 0);
        return true;
    case 4:
    case 6:
        return PrepareWindows();
    case 7:
        return PrepareScratchWrite();
    case 8:
    case 9:
        return !firstRun || PrepareScratchRead();
    case 10:
        return !firstRun || PrepareFixedDriveFiles();
    case 11:
    case 12:
        return !firstRun || PrepareCdRomFiles();
    case 13:
        return PrepareWave();
    case 14:
        if (firstRun)
            host.ShowMediaWindow(-1);
        return true;
    case 15:
        return !firstRun || PrepareVideo();
    case 16:
        return !firstRun || PrepareWebPages();
    case 17:
    case 18:
    case 19:
        return !firstRun || PrepareRoundTrips();
    case 20:
    case 21:
    case 22:
    case 23:
        return !firstRun || PrepareInput();
    // Unknown test numbers pass preparation, but RunTimedBody returns false for them.
    default:
        return true;
    }
}

bool TestBodies::RunTimedBody()
{
    // Only normal mode serves the event queue during a window; other modes run the window without
    // yielding.
    const bool yields = NormalMode();
    switch (values.CurrentTest) {
    case 0:
        return RunWindow(yields, [this](int64_t i) {
            // i is the count so far, so the array grows by one element on each iteration. The
            // stored value cycles from 0 to 254: for example, i = 300 stores 45.
            workBytes.Resize(size_t(i) + 1);
            workBytes[size_t(i)] = uint8_t(i % 255);
            return 1.0;
        });
    case 1:
        return RunWindow(yields, [this](int64_t) {
            // NextUnit lies in [0, 1), so the truncated character falls from 0 to 254.
            GrowText(workText, char16_t(int(random.NextUnit() * 255)));
            return 1.0;
        });
    case 2:
        return RunWindow(yields, [this](int64_t i) {
            workSingles.Resize(size_t(i) + 1);
            workSingles[size_t(i)] = float(Test2Value(i));
            return 1.0;
        });
    case 3:
        return RunWindow(yields, [this](int64_t i) {
            workIntegers.Resize(size_t(i) + 1);
            // The step is added and then taken away again through two 16-bit stores; that pair of
            // stores is the work the test measures.
            const int step = int(i % 32767);
            int16_t& element = workIntegers[size_t(i)];
            element = int16_t(step + element);
            element = int16_t(element - step);
            return 1.0;
        });
    case 4:
        // The measurement adds the windows listed on each pass, not the number of passes;
        // PrepareWindows has made sure this is above 0.
        return RunWindow(yields, [this](int64_t) { return double(host.CollectWindows()); });
    case 5:
        return RunWindow(yields, [this](int64_t) {
            if (values.CurrentRun >= 3)
                GrowText(workText, u' ');
            return 1.0;
        });
    case 6:
        return RunWindow(yields, [this](int64_t) {
            const int listed = host.CollectWindows();
            host.RepaintWindows();
            return double(listed);
        });
    case 7:
        return ScratchWriteBody();
    case 8:
    case 9:
        return ScratchReadBody();
    case 10:
    case 12:
        // File picks never yield inside the window. PickFile's result is added to the count, and a
        // negative result ends the run.
        return RunWindow(false, [this](int64_t) { return PickFile(); });
    case 11:
        return CdRomLoadBody();
    case 13:
        return WaveBody();
    case 14:
        return LinesBody();
    case 15:
        return VideoBody();
    case 16:
        return WebPagesBody();
    case 17:
    case 18:
    case 19:
        return RoundTripBody();
    case 20:
    case 21:
    case 22:
    case 23:
        return InputBody();
    default:
        return false;
    }
}

void TestBodies::FinishTest()
{
    // Only the wave and video tests open the media player. Both stop it and then close it, and
    // video also detaches its display window.
    if (values.CurrentTest != 13 && values.CurrentTest != 15)
        return;
    MediaDevice& player = host.MediaPlayer();
    player.Command(QStringLiteral("stop"));
    player.Command(QStringLiteral("close"));
    if (values.CurrentTest == 15)
        player.SetDisplayWindow(nullptr);
}

double TestBodies::Measurement() const
{
    return double(values.RunCounts[size_t(values.CurrentRun)]);
}

void TestBodies::SetMeasurement(double value)
{
    auto& slot = values.RunCounts[size_t(values.CurrentRun)];
    // The count is narrowed to whatever element type RunCounts holds.
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(value);
}

bool TestBodies::RunWindow(bool yields, const Iteration& iteration)
{
    // The window's end and every reading in single precision, as the clock is read.
    const double startReading = environment.Clock();
    const float start = float(startReading);
    // Near 50000 s a float steps by 1/256 s, so the start, the end one second later and every
    // reading are only that fine.
    values.TimingMark = double(float(double(start) + 1));
    windowStart = start;
    // Counting goes on from the stored measurement, which ResetBenchmarkBuffers leaves at 0.
    double count = Measurement();
    double lastYield = startReading;
    bool ranThrough = true;
    // One reading per iteration ends the window and times the yields.
    for (double reading = environment.Clock(); !WindowOver(reading); reading = environment.Clock()) {
        const double amount = iteration(int64_t(count));
        if (amount < 0) {
            ranThrough = false;
            break;
        }
        count += amount;
        // The yield is timed from the loop's own reading, so no extra clock read is spent per
        // iteration.
        if (yields && reading - lastYield >= WindowYieldInterval) {
            environment.Yield();
            lastYield = reading;
        }
    }
    // The count is stored even when an iteration gave up, so a partial measurement remains.
    SetMeasurement(count);
    return ranThrough;
}

bool TestBodies::WindowOver() const
{
    return WindowOver(environment.Clock());
}

bool TestBodies::WindowOver(double reading) const
{
    const float single = float(reading);
    // A reading below the start has passed midnight: the window is over too.
    return float(values.TimingMark) < single || single < windowStart;
}

double TestBodies::WindowSeconds() const
{
    // Measured from the float start, so a rate uses the same rounded start that the window's end
    // was set from.
    return ElapsedSeconds(double(windowStart), environment.Clock());
}

TestBodies::WaitEnd TestBodies::WaitFor(const std::function<bool()>& done, double timeoutSeconds)
{
    const double start = environment.Clock();
    // done() is asked first, so a condition that already holds returns Done even after a cancel. A
    // cancel, in turn, is seen before the time-out.
    while (!done()) {
        if (values.CancelRequested)
            return WaitEnd::Cancelled;
        if (ElapsedSeconds(start, environment.Clock()) >= timeoutSeconds)
            return WaitEnd::TimedOut;
        // Each yield is bounded by the wait's deadline, so a late event cannot hold the wait past
        // its time-out.
        environment.YieldUntil(start + timeoutSeconds);
    }
    return WaitEnd::Done;
}

void TestBodies::Notice(int text)
{
    // The preparation code -2 marks this as a notice rather than a result.
    status.ShowBenchmarkStatus(PreparationStatus, Lang(text));
}

void TestBodies::CannotRun(int text)
{
    host.ShowMessage(Lang(text), Lang(lang::CannotRunTitle), 0);
}

bool TestBodies::PrepareWindows()
{
    // With no other window there is nothing to list or repaint: a score of 0
    // would stand for a measurement that was never made.
    if (host.CollectWindows() == 0) {
        // The reason is kept for the run list, and the false return keeps the test from running.
        notRunReason = Lang(lang::NoOtherWindow);
        return false;
    }
    host.RepaintWindows();
    return true;
}

} // namespace bench
