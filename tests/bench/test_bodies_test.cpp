// The test bodies with an injected clock, a fake host, session and run status:
// the measurement arithmetic of each kind of test and their failure paths. Web
// pages come from a loopback server started here.
#include "bench/drive_lists.h"
#include "bench/platform_devices.h"
#include "platform/inet/page_fetch.h"
#include "bench/test_bodies.h"
#include "sample_media.h"
#include "support/staged_modules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <gtest/gtest.h>
#include <map>

using namespace bench;

namespace {

// The clock moves by readStep at every reading and by yieldStep at every yield;
// onYield lets a test answer what the program waits for.
class FakeEnvironment : public RunEnvironment {
public:
    double now = 36000;
    double readStep = 0.001;
    double yieldStep = 0.001;
    int yields = 0;
    bool processEvents = false;
    std::function<void()> onYield;

    double Clock() override
    {
        const double reading = now;
        now += readStep;
        return reading;
    }
    void Yield() override
    {
        ++yields;
        now += yieldStep;
        if (processEvents)
            QCoreApplication::processEvents();
        if (onYield)
            onYield();
    }
    // With sleeps, a wait for a mark sleeps as the program's does: one turn takes
    // the clock to just short of the mark.
    void YieldUntil(double mark) override
    {
        marks.push_back(mark);
        if (!sleeps || now >= mark - 0.002) {
            Yield();
            return;
        }
        ++yields;
        now = mark - 0.002;
        if (onYield)
            onYield();
    }
    bool sleeps = false;
    std::vector<double> marks;
};

struct StatusCall {
    int code;
    QString text;
};

class FakeStatus : public RunStatus {
public:
    std::vector<StatusCall> shown;
    std::vector<int> rows;
    void ShowBenchmarkStatus(int code, const QString& text) override { shown.push_back({ code, text }); }
    void SetProgressRowStatus(int kind) override { rows.push_back(kind); }
};

class FakeSession : public NoRunSession {
public:
    bool joined = true;
    bool pending = false;
    QStringList sent;
    std::function<void()> onSend;
    bool IsJoined() const override { return joined; }
    QString PeerId() const override { return QStringLiteral("ABCDE12345"); }
    void SendNetMessage(const QString& text, int, int) override
    {
        sent << text;
        if (onSend)
            onSend();
    }
    bool PingPending() const override { return pending; }
    void SetPingPending(bool value) override { pending = value; }
};

class FakePlayer : public MediaDevice {
public:
    QString deviceType, fileName;
    int timeFormat = -1;
    int64_t length = 1000;
    bool canPlay = true, canStep = true;
    QStringList commands;
    std::vector<int64_t> froms;
    QWidget* display = nullptr;

    void SetDeviceType(const QString& type) override { deviceType = type; }
    void SetFileName(const QString& path) override { fileName = path; }
    QString FileName() const override { return fileName; }
    void SetTimeFormat(int format) override { timeFormat = format; }
    void SetWait(bool) override { }
    void SetDisplayWindow(QWidget* window) override { display = window; }
    void SetFrom(int64_t position) override { froms.push_back(position); }
    int64_t Length() const override { return length; }
    bool CanPlay() const override { return canPlay; }
    bool CanStep() const override { return canStep; }
    bool Command(const QString& command) override
    {
        commands << command;
        return true;
    }
    QString MissingModule() const override { return missingModule; }
    QString missingModule;
};

// Pages answered at once from a table of address -> text.
class FakePages : public PageLoader {
public:
    std::map<QString, QString> pages;
    QString text;
    QStringList loaded;
    bool offline = true;
    void SetOffline(bool offline) override { this->offline = offline; }
    bool Offline() const override { return offline; }
    void Navigate(const QString& address) override
    {
        loaded << address;
        const auto it = pages.find(address);
        text = offline || it == pages.end() ? QString() : it->second;
    }
    bool Busy() const override { return false; }
    QString PageText() const override { return text; }
    void Abort() override { }
};

struct Message {
    QString text, title;
    int kind;
};

class FakeHost : public TestHost {
public:
    int windowsListed = 4;
    int collects = 0, repaints = 0;
    QString fixedRoot, cdText, cdRoot, scratchFolder;
    int64_t memory = 256 * BytesPerMiB;
    int64_t freeBytes = int64_t(1) << 40;
    int64_t totalBytes = int64_t(1) << 41;
    std::vector<Message> messages;
    std::vector<int> mediaShows;
    QSize drawArea { 800, 600 };
    int lines = 0;
    QPoint lastFrom, lastTo;
    QColor lastColour;
    QString caption;
    bool videoShown = false;
    std::array<bool, MediaInputCount> flags {};
    FakePlayer player;
    bool webBusy = false;
    int linkState = 2;
    core::TextTable links { 2, 1 };
    int goOnlineCalls = 0;
    int linkStateAfterOnline = 2;
    std::vector<std::pair<int, int>> relocks;
    PageLoader* pages = nullptr;
    FakePages fakePages;

    int CollectWindows() override
    {
        ++collects;
        return windowsListed;
    }
    void RepaintWindows() override { ++repaints; }
    QString FixedDriveRoot() override { return fixedRoot; }
    QString CdDriveText() override { return cdText; }
    QString CdDriveRoot() override { return cdRoot; }
    int64_t TotalPhysicalMemory() override { return memory; }
    int64_t DriveFreeBytes(const QString&) override { return freeBytes; }
    int64_t DriveTotalBytes(const QString&) override { return totalBytes; }
    QString ScratchFolder(const QString&) override { return scratchFolder; }
    void ShowMessage(const QString& text, const QString& title, int kind) override
    {
        messages.push_back({ text, title, kind });
    }
    void ShowMediaWindow(int flag) override { mediaShows.push_back(flag); }
    QSize MediaDrawArea() override { return drawArea; }
    void DrawMediaLine(QPoint from, QPoint to, const QColor& colour) override
    {
        ++lines;
        lastFrom = from;
        lastTo = to;
        lastColour = colour;
    }
    QWidget* ShowVideoArea() override
    {
        videoShown = true;
        return nullptr;
    }
    void ShowMediaCaption(const QString& text) override { caption = text; }
    bool MediaFlag(MediaInput flag) override { return flags[size_t(flag)]; }
    void SetMediaFlag(MediaInput flag, bool value) override { flags[size_t(flag)] = value; }
    MediaDevice* device = nullptr; // when set, the player the tests drive
    MediaDevice& MediaPlayer() override { return device ? *device : player; }
    bool WebBusy() override { return webBusy; }
    int LinkState() override { return linkState; }
    core::TextTable LinkList() override { return links; }
    void GoOnline(int) override
    {
        ++goOnlineCalls;
        linkState = linkStateAfterOnline;
    }
    void RelockMainWindow(int keepFrame, int firstIndex) override
    {
        relocks.emplace_back(keepFrame, firstIndex);
    }
    PageLoader& Pages() override { return pages ? *pages : fakePages; }
};

class FixedRandom : public core::RandomSource {
public:
    double value = 0.5;
    double NextUnit() override { return value; }
};

appearance::TextTables NumberedTexts()
{
    appearance::TextTables texts;
    for (int n = 0; n < 260; ++n)
        texts.SetLanguageText(n, QStringLiteral("lang%1").arg(n));
    for (int n = lang::CannotWriteScratch; n <= lang::ScratchInUse; ++n)
        texts.SetLanguageText(n, QStringLiteral("lang%1").arg(n));
    for (int n = lang::NoFilesOnDrive; n <= lang::ModuleMissing; ++n)
        texts.SetLanguageText(n, QStringLiteral("lang%1").arg(n));
    texts.SetLanguageText(lang::ErrorPageMarker, QStringLiteral("page not found"));
    texts.SetLanguageText(lang::LinkReachable, QStringLiteral("reachable"));
    return texts;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class Bodies : public ::testing::Test {
protected:
    RunValues values;
    FakeEnvironment environment;
    FakeStatus status;
    FakeSession session;
    FakeHost host;
    ScratchFiles scratchFiles;
    FixedRandom random;
    appearance::TextTables texts = NumberedTexts();
    QString programFolder = QStringLiteral("/nonexistent/brontal/");
    QTemporaryDir temp;
    TestBodies bodies { values, environment, status, session, host, scratchFiles, random, texts,
        programFolder };

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        host.fixedRoot = temp.path() + QStringLiteral("/");
        host.scratchFolder = temp.path() + QStringLiteral("/scratch/");
    }

    void StartTest(int test)
    {
        values.CurrentTest = test;
        bodies.ResetBenchmarkBuffers();
    }
    // Prepares and runs one run; false when either step refused.
    bool Run(int run)
    {
        values.CurrentRun = run;
        return bodies.PrepareBenchmarkRun() && bodies.RunTimedBody();
    }
    double Count(int run) const { return double(values.RunCounts[size_t(run)]); }
    QString Lang(int n) const { return texts.LanguageText(n); }
};

// --- Helpers -------------------------------------------------------------------------

struct SizeCase {
    const char* name;
    int test;
    int64_t memory;
    int mib;
};

class ScratchSizes : public ::testing::TestWithParam<SizeCase> { };

TEST_P(ScratchSizes, FollowTheMemory)
{
    const SizeCase& c = GetParam();
    const ScratchSize size = ScratchSizeForMemory(c.test, c.memory);
    EXPECT_EQ(size.mib, c.mib);
    EXPECT_EQ(size.bytes, int64_t(c.mib) * BytesPerMiB);
}

INSTANTIATE_TEST_SUITE_P(Bench, ScratchSizes,
    ::testing::Values(SizeCase { "tenth_of_256MiB", 7, 256 * BytesPerMiB, 26 },
        SizeCase { "twentieth_of_256MiB", 9, 256 * BytesPerMiB, 13 },
        SizeCase { "tenth_of_1GiB", 8, 1024 * BytesPerMiB, 102 },
        SizeCase { "tenth_of_64GiB", 7, 65536 * BytesPerMiB, 6554 }, SizeCase { "no_memory_known", 7, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScratchBound, KeepsFiveFilesAndTheMarginInTheFreeSpaceAndEachBelow2GiB)
{
    const ScratchSize wanted { 6554, 6554 * BytesPerMiB };
    EXPECT_EQ(BoundScratchSize(wanted, int64_t(1) << 50, int64_t(1) << 50).mib, MaxScratchMiB);
    // 1 GiB free on a 10 GiB drive: 1024 - 256 (margin) = 768 MiB for five files.
    EXPECT_EQ(BoundScratchSize(wanted, 1024 * BytesPerMiB, 10240 * BytesPerMiB).mib, 153);
    // On a large drive the margin is a fiftieth of it.
    EXPECT_EQ(BoundScratchSize({ 1000, 1000 * BytesPerMiB }, 4096 * BytesPerMiB, 51200 * BytesPerMiB).mib,
        (4096 - 1024) / 5);
    EXPECT_EQ(BoundScratchSize(wanted, 200 * BytesPerMiB, 10240 * BytesPerMiB).mib, 0);
    EXPECT_EQ(BoundScratchSize(wanted, -1, -1).mib, 0);
    EXPECT_EQ(BoundScratchSize({ 26, 26 * BytesPerMiB }, int64_t(1) << 40, int64_t(1) << 41).mib, 26);
}

TEST(Timing, PassesMidnightAndNeverDividesByZero)
{
    EXPECT_DOUBLE_EQ(ElapsedSeconds(100.0, 101.5), 1.5);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(86399.5, 0.25), 0.75);
    EXPECT_DOUBLE_EQ(TimedRate(26, 0), 26 / ShortestTiming);
    EXPECT_DOUBLE_EQ(TimedRate(26, 2), 13);
    EXPECT_TRUE(std::isfinite(TimedRate(26, -1)));
}

TEST(DriveEntries, OfferMountedFixedAndCdRomDrivesOnly)
{
    using platform::drives::DriveInfo;
    using platform::drives::DriveKind;
    const appearance::TextTables texts = NumberedTexts();
    auto drive = [](const char* root, DriveKind kind, bool ready = true) {
        DriveInfo info;
        info.rootPath = QString::fromLatin1(root);
        info.kind = kind;
        info.ready = ready;
        return info;
    };
    const DriveChoices choices
        = DriveListEntries({ drive("/", DriveKind::Fixed), drive("/run/", DriveKind::RamDisk),
                               drive("/media/cd/", DriveKind::CdRom), drive("/home/", DriveKind::Fixed),
                               drive("/mnt/gone/", DriveKind::Fixed, false) },
            texts);
    ASSERT_EQ(choices.fixed.size(), 2);
    EXPECT_EQ(choices.fixed[0].text, QStringLiteral("/ (lang245 lang225)"));
    EXPECT_EQ(choices.fixed[0].tag, QStringLiteral("/"));
    EXPECT_EQ(choices.fixed[1].text, QStringLiteral("/home (lang245 lang225)"));
    EXPECT_EQ(choices.fixed[1].tag, QStringLiteral("/home/"));
    ASSERT_EQ(choices.cdRom.size(), 1);
    EXPECT_EQ(choices.cdRom[0].text, QStringLiteral("/media/cd (lang247 lang225)"));
    EXPECT_EQ(choices.cdRom[0].tag, QStringLiteral("/media/cd/"));
}

TEST(DriveFiles, ListsEveryFileBreadthFirstWithAnEmptyLastRow)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    QDir(root).mkpath(QStringLiteral("sub/deeper"));
    WriteFile(root + QStringLiteral("A.txt"), "a");
    WriteFile(root + QStringLiteral("sub/b.txt"), "b");
    WriteFile(root + QStringLiteral("sub/deeper/c.txt"), "c");
    QFile::link(root + QStringLiteral("sub"), root + QStringLiteral("link"));
    core::TextTable listing;
    int folders = 0;
    ListDriveFiles(listing, root, [&folders] {
        ++folders;
        return true;
    });
    ASSERT_EQ(listing.LastRow(), 3);
    EXPECT_EQ(listing.Cell(0, 0), root);
    EXPECT_EQ(listing.Cell(1, 0), QStringLiteral("A.txt")); // names keep their case: they open files
    EXPECT_EQ(listing.Cell(0, 1), root + QStringLiteral("sub/"));
    EXPECT_EQ(listing.Cell(0, 2), root + QStringLiteral("sub/deeper/"));
    EXPECT_TRUE(listing.Cell(0, 3).isEmpty());
    EXPECT_EQ(folders, 3);
}

// --- Memory, arithmetic and windows ------------------------------------------------

// The growth with a copy at every step: after each step the contents stand in
// the other buffer, whole, one element longer; past the room taken at the
// start both buffers are taken again larger and the steps go on.
TEST(GrowingArrays, CopyTheWholeContentsIntoTheOtherBufferAtEveryStep)
{
    const struct {
        const char* name;
        size_t room;
        size_t steps;
    } cases[] = {
        { "one_step", 8, 1 },
        { "two_steps", 8, 2 },
        { "up_to_the_room", 8, 7 },
        { "past_the_room", 8, 40 },
        { "many_steps", 5000, 4000 },
    };
    for (const auto& c : cases) {
        GrowingArray<uint16_t> array;
        array.Restart(c.room);
        ASSERT_EQ(array.Size(), 1u) << c.name;
        EXPECT_EQ(array[0], 0) << c.name;
        const uint16_t* previous = array.Data();
        uint64_t copied = 0;
        bool sameStorage = false;
        for (size_t step = 1; step <= c.steps; ++step) {
            array.Resize(step + 1);
            array[step] = uint16_t(step);
            copied += step;
            sameStorage = sameStorage || array.Data() == previous;
            previous = array.Data();
        }
        EXPECT_FALSE(sameStorage) << c.name;
        EXPECT_EQ(array.Size(), c.steps + 1) << c.name;
        EXPECT_EQ(array.CopiedElements(), copied) << c.name;
        EXPECT_GE(array.Capacity(), c.steps + 1) << c.name;
        for (size_t i = 0; i <= c.steps; ++i)
            ASSERT_EQ(array[i], uint16_t(i)) << c.name << " element " << i;
    }
}

TEST_F(Bodies, MemoryTestsGrowTheirBuffersByOneElementWithACopyPerIteration)
{
    const struct {
        int test;
        size_t elementSize;
        size_t startSize; // after the preparation: one element, or the empty text
    } cases[] = { { 0, 1, 1 }, { 1, 2, 0 }, { 2, 4, 1 }, { 3, 2, 1 } };
    for (const auto& c : cases) {
        StartTest(c.test);
        ASSERT_TRUE(Run(0)) << c.test;
        const double count = Count(0);
        EXPECT_GT(count, 100) << c.test;
        const size_t sizes[] = { bodies.WorkBytesSize(), size_t(bodies.WorkText().size()),
            bodies.WorkSinglesSize(), bodies.WorkIntegersSize() };
        EXPECT_EQ(double(sizes[c.test]), count) << c.test;
        // Iteration i copies the i elements before it (the first one, the start).
        const auto n = uint64_t(count);
        const uint64_t elements = std::min<uint64_t>(c.startSize, 1) + n * (n - 1) / 2;
        EXPECT_EQ(bodies.CopiedBytes(), elements * c.elementSize) << c.test;
    }
    // What the iterations stored, from the first to the last.
    StartTest(0);
    ASSERT_TRUE(Run(0));
    for (size_t i = 0; i < bodies.WorkBytesSize(); ++i)
        ASSERT_EQ(bodies.WorkBytes()[i], uint8_t(i % 255)) << i;
    StartTest(2);
    ASSERT_TRUE(Run(0));
    for (size_t i = 0; i < bodies.WorkSinglesSize(); i += 97)
        ASSERT_EQ(bodies.WorkSingles()[i], float(Test2Value(int64_t(i)))) << i;
    StartTest(3);
    ASSERT_TRUE(Run(0));
    for (size_t i = 0; i < bodies.WorkIntegersSize(); ++i)
        ASSERT_EQ(bodies.WorkIntegers()[i], 0) << i;
}

TEST_F(Bodies, TheWindowEndsOneSecondAfterItsStartAndYieldsOnlyInNormalMode)
{
    environment.readStep = 0.01;
    environment.yieldStep = 0;
    StartTest(0);
    values.RunMode = NormalRunMode;
    ASSERT_TRUE(Run(0));
    // Readings at +0.00 (start), +0.01 ... +1.00 run; +1.01 ends the window.
    EXPECT_NEAR(Count(0), 101, 1);
    // Each step takes longer than the yield interval: a yield after every one.
    EXPECT_GE(environment.yields, int(Count(0)));

    environment.yields = 0;
    values.RunMode = ExclusiveRunMode;
    values.CurrentRun = 1;
    ASSERT_TRUE(bodies.RunTimedBody());
    EXPECT_EQ(environment.yields, 0);
}

TEST_F(Bodies, NormalModeYieldsOncePerIntervalOfTheClockWhateverTheStepsTake)
{
    environment.yieldStep = 0;
    for (const double step : { 0.0001, 0.0007, 0.003 }) {
        environment.readStep = step;
        for (const int test : { 0, 1, 2, 3, 4, 5, 6 }) {
            StartTest(test);
            values.RunMode = NormalRunMode;
            values.CurrentRun = 0;
            ASSERT_TRUE(bodies.PrepareBenchmarkRun()) << test;
            environment.yields = 0;
            const double start = environment.now;
            ASSERT_TRUE(bodies.RunTimedBody()) << test;
            const double seconds = environment.now - start;
            EXPECT_NEAR(seconds, 1.0, 0.01 + step) << test << " step " << step;
            // No more than one yield per interval, and one as soon as the
            // interval has passed (a step late at most).
            EXPECT_LE(environment.yields, int(seconds / WindowYieldInterval) + 1) << test << " step " << step;
            EXPECT_GE(environment.yields, int(seconds / (WindowYieldInterval + step)) - 1)
                << test << " step " << step;
        }
    }
}

// Delivers what the window would get while a test runs, and notes the clock then.
class ClockedReceiver : public QObject {
public:
    explicit ClockedReceiver(FakeEnvironment& environment)
        : environment(environment)
    {
    }
    std::vector<double> deliveredAt;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        deliveredAt.push_back(environment.now);
        return true;
    }

private:
    FakeEnvironment& environment;
};

TEST_F(Bodies, TheWindowGetsItsEventsDuringANormalModeMemoryTest)
{
    environment.readStep = 0.0001; // a cheap step: ten thousand in the window
    environment.yieldStep = 0;
    environment.processEvents = true;
    for (const int test : { 0, 1, 2, 3 }) {
        ClockedReceiver receiver(environment);
        StartTest(test);
        values.RunMode = NormalRunMode;
        values.CurrentRun = 0;
        ASSERT_TRUE(bodies.PrepareBenchmarkRun()) << test;
        const double start = environment.now;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        ASSERT_TRUE(bodies.RunTimedBody()) << test;
        ASSERT_EQ(receiver.deliveredAt.size(), 1u) << test;
        // Delivered within the first yield interval of the window, not after it.
        EXPECT_LE(receiver.deliveredAt[0] - start, WindowYieldInterval + 3 * environment.readStep) << test;
    }
}

TEST_F(Bodies, AnEventPostedDuringTheWindowIsDeliveredAtTheNextInterval)
{
    environment.readStep = 0.0001;
    environment.yieldStep = 0;
    environment.processEvents = true;
    ClockedReceiver receiver(environment);
    StartTest(0);
    values.RunMode = NormalRunMode;
    ASSERT_TRUE(bodies.PrepareBenchmarkRun());
    const double start = environment.now;
    double postedAt = 0;
    environment.onYield = [&] {
        if (postedAt == 0 && environment.now > start + 0.5) {
            postedAt = environment.now;
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        }
    };
    ASSERT_TRUE(bodies.RunTimedBody());
    ASSERT_GT(postedAt, 0);
    ASSERT_EQ(receiver.deliveredAt.size(), 1u);
    // The next yield serves it: one interval later, within the window.
    EXPECT_GT(receiver.deliveredAt[0], postedAt);
    EXPECT_LE(receiver.deliveredAt[0] - postedAt, WindowYieldInterval + 3 * environment.readStep);
    EXPECT_LT(receiver.deliveredAt[0], start + 1);

    // Exclusive mode: nothing is served inside the window.
    ClockedReceiver held(environment);
    environment.onYield = nullptr;
    values.RunMode = ExclusiveRunMode;
    values.CurrentRun = 1;
    QCoreApplication::postEvent(&held, new QEvent(QEvent::User));
    ASSERT_TRUE(bodies.RunTimedBody());
    EXPECT_TRUE(held.deliveredAt.empty());
    QCoreApplication::sendPostedEvents(&held);
    EXPECT_EQ(held.deliveredAt.size(), 1u);
}

TEST_F(Bodies, Test2StoresItsValueAndTest1TakesCharactersBelow255)
{
    EXPECT_NEAR(Test2Value(0), std::exp(std::atan(std::sqrt(std::sqrt(std::cos(std::sin(0.0)))))), 1e-12);
    random.value = 0.9999;
    StartTest(1);
    ASSERT_TRUE(Run(0));
    ASSERT_FALSE(bodies.WorkText().isEmpty());
    EXPECT_EQ(bodies.WorkText().at(0).unicode(), 254);
}

TEST_F(Bodies, WindowTestsCountTheWindowsListedAndRepaintEveryRun)
{
    environment.readStep = 0.1;
    for (int test : { 4, 6 }) {
        host.collects = host.repaints = 0;
        StartTest(test);
        ASSERT_TRUE(Run(0));
        const int iterations = int(Count(0)) / host.windowsListed;
        EXPECT_EQ(Count(0), iterations * host.windowsListed);
        EXPECT_EQ(host.collects, iterations + 1); // the preparation lists once
        EXPECT_EQ(host.repaints, (test == 6 ? iterations : 0) + 1);
    }
}

TEST_F(Bodies, WindowTestsWithNoOtherWindowDoNotRunAndSayWhy)
{
    texts.SetLanguageText(lang::NoOtherWindow, QStringLiteral("no other window is open"));
    host.windowsListed = 0;
    for (int test : { 4, 6 }) {
        host.repaints = 0;
        StartTest(test);
        EXPECT_FALSE(bodies.PrepareBenchmarkRun()) << test;
        EXPECT_EQ(bodies.NotRunReason(), QStringLiteral("no other window is open"));
        EXPECT_EQ(host.repaints, 0);
        EXPECT_TRUE(host.messages.empty());
    }
    // One window is something to work on.
    host.windowsListed = 1;
    StartTest(4);
    EXPECT_TRUE(bodies.PrepareBenchmarkRun());
    EXPECT_EQ(bodies.NotRunReason(), QString());
}

TEST_F(Bodies, Test5AddsOneBlankPerIterationOfRuns3And4)
{
    StartTest(5);
    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(Run(run));
    EXPECT_TRUE(bodies.WorkText().isEmpty());
    ASSERT_TRUE(Run(3));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(double(bodies.WorkText().size()), Count(3) + Count(4));
    EXPECT_EQ(bodies.WorkText().count(QLatin1Char(' ')), bodies.WorkText().size());
}

// --- Scratch files ------------------------------------------------------------------

TEST_F(Bodies, ReadTestWritesFiveScratchFilesSizedFromTheMemoryInTheProgramsFolder)
{
    environment.readStep = 0.0001;
    StartTest(8);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(bodies.ScratchSizeNow().mib, 26);
    EXPECT_EQ(bodies.ScratchRoot(), host.fixedRoot);
    ASSERT_EQ(scratchFiles.Paths().size(), ScratchFileCount);
    for (int run = 0; run < ScratchFileCount; ++run) {
        const QString path = host.scratchFolder + ScratchFileName(run);
        EXPECT_EQ(scratchFiles.Paths()[run], path);
        EXPECT_EQ(QFileInfo(path).size(), 27262977);
    }
    EXPECT_EQ(status.rows, (std::vector<int> { RowPreparing, RowRunning }));
    ASSERT_FALSE(status.shown.empty());
    EXPECT_EQ(status.shown[0].code, PreparationStatus);
    EXPECT_EQ(status.shown[0].text, Lang(lang::WritingScratch));
    // The rate: 26 MiB over the clock's time for the read.
    EXPECT_GT(Count(0), 0);
    EXPECT_TRUE(std::isfinite(Count(0)));
    EXPECT_EQ(scratchFiles.RemoveAll(), 0);
}

// A copy killed during the disk tests left its files; the next run's start
// takes them, and only them.
TEST_F(Bodies, TheScratchFilesAKilledCopyLeftGo)
{
    ASSERT_TRUE(QDir().mkpath(host.scratchFolder));
    const QStringList names { ScratchFileName(0), ScratchFileName(4), QStringLiteral("notes.bnttemp") };
    for (const QString& name : names) {
        QFile file(host.scratchFolder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bodies.RemoveLeftScratchFiles();
    EXPECT_FALSE(QFile::exists(host.scratchFolder + names[0]));
    EXPECT_FALSE(QFile::exists(host.scratchFolder + names[1]));
    EXPECT_TRUE(QFile::exists(host.scratchFolder + names[2]));
}

TEST_F(Bodies, WriteTestMeasuresMiBPerSecondOfTheClock)
{
    environment.readStep = 0.5; // the pass reads the clock twice: 0.5 s for 26 MiB
    environment.yieldStep = 0;
    StartTest(7);
    ASSERT_TRUE(Run(0));
    EXPECT_FLOAT_EQ(float(Count(0)), 52.0f);
    EXPECT_EQ(QFileInfo(host.scratchFolder + ScratchFileName(0)).size(), 27262977);
}

TEST_F(Bodies, AFailedScratchWriteMarksTheRunNotRunAndLeavesNoFile)
{
    StartTest(7);
    values.CurrentRun = 0;
    ASSERT_TRUE(bodies.PrepareBenchmarkRun());
    // A folder where the file should go: the write cannot happen.
    ASSERT_TRUE(QDir().mkpath(host.scratchFolder + ScratchFileName(0)));
    EXPECT_FALSE(bodies.RunTimedBody());
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(bodies.NotRunReason(), Lang(lang::CannotWriteScratch));
}

TEST_F(Bodies, AFailedScratchReadMarksTheRunNotRun)
{
    StartTest(9);
    ASSERT_TRUE(Run(0));
    ASSERT_TRUE(QFile::remove(host.scratchFolder + ScratchFileName(1)));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(Count(1), 0);
    // A file cut short is a failed read too.
    QFile cut(host.scratchFolder + ScratchFileName(2));
    ASSERT_TRUE(cut.resize(100));
    EXPECT_FALSE(Run(2));
    EXPECT_EQ(bodies.NotRunReason(), Lang(lang::CannotReadScratch));
}

// Another copy of the program is running its disk tests in the same folder: this
// copy's disk test does not run, and neither copy's files are touched.
TEST_F(Bodies, ADiskTestDoesNotRunWhereAnotherCopyIsTesting)
{
    ASSERT_TRUE(QDir().mkpath(host.scratchFolder));
    ScratchFiles otherCopy;
    ASSERT_EQ(otherCopy.Claim(host.scratchFolder), ScratchFolderLock::Outcome::Taken);
    const QString theirs = host.scratchFolder + ScratchFileName(0);
    otherCopy.Remember(theirs);
    ASSERT_EQ(WriteScratchFile(theirs, 10), ScratchOutcome::Done);

    for (int test : { 7, 8 }) {
        StartTest(test);
        EXPECT_FALSE(Run(0));
        EXPECT_EQ(bodies.NotRunReason(), Lang(lang::ScratchInUse));
        EXPECT_TRUE(scratchFiles.Paths().isEmpty());
        EXPECT_EQ(QFileInfo(theirs).size(), 10);
    }
    bodies.RemoveLeftScratchFiles();
    EXPECT_TRUE(QFile::exists(theirs));

    // Once the other copy is done, the folder is this copy's.
    EXPECT_EQ(otherCopy.RemoveAll(), 0);
    StartTest(7);
    EXPECT_TRUE(Run(0));
}

// A scratch write and read look whether to go on after every ScratchPollBytes
// (the write once more at its end), however large the file: a cancel is seen
// within a piece, not after gigabytes. Told to stop, they stop at that look.
TEST(ScratchPieces, AWriteAndAReadLookAfterEveryPieceAndStopWhenTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(ScratchFileName(0));
    const int64_t length = 3 * ScratchPollBytes + 5;
    int looks = 0;
    const auto count = [&looks] {
        ++looks;
        return true;
    };
    EXPECT_EQ(WriteScratchFile(path, length, count), ScratchOutcome::Done);
    EXPECT_EQ(looks, 4);
    EXPECT_EQ(QFileInfo(path).size(), length);
    QByteArray bytes;
    looks = 0;
    EXPECT_EQ(ReadScratchFile(path, length, bytes, count), ScratchOutcome::Done);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(bytes.size(), length);

    const auto stopAtTheSecond = [&looks] { return ++looks < 2; };
    QByteArray untouched("kept");
    looks = 0;
    EXPECT_EQ(ReadScratchFile(path, length, untouched, stopAtTheSecond), ScratchOutcome::Stopped);
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(untouched, "kept");
    looks = 0;
    EXPECT_EQ(WriteScratchFile(path, length, stopAtTheSecond), ScratchOutcome::Stopped);
    EXPECT_EQ(looks, 2);
    EXPECT_FALSE(QFile::exists(path)) << "a stopped write leaves no file";
}

// The user cancels while test 8 writes its files or reads one: the work stops at
// the next piece, the run gets no measurement and there is no failure to tell.
TEST_F(Bodies, ACancelStopsTheScratchFilesWithinAPiece)
{
    StartTest(8);
    ASSERT_TRUE(Run(0)); // five 26-MiB files
    values.CurrentRun = 1;
    ASSERT_TRUE(bodies.PrepareBenchmarkRun());
    int yields = 0;
    environment.onYield = [&] {
        if (++yields == 1)
            values.CancelRequested = true;
    };
    EXPECT_FALSE(bodies.RunTimedBody());
    EXPECT_EQ(yields, 1) << "the read went on past the look after the cancel";
    EXPECT_EQ(Count(1), 0);
    EXPECT_TRUE(bodies.NotRunReason().isEmpty());
    EXPECT_TRUE(bodies.FileBytes().isEmpty());

    // The cancel while the files are written: the preparation ends at the first
    // turn of the window; the writing stops at its next piece, and what it wrote
    // goes with the run's clean-up, the folder's lock with it.
    EXPECT_EQ(scratchFiles.RemoveAll(), 0);
    values.CancelRequested = false;
    yields = 0;
    StartTest(9);
    values.CurrentRun = 0;
    EXPECT_FALSE(bodies.PrepareBenchmarkRun());
    EXPECT_EQ(yields, 2) << "the first turn of the wait, then the preparation's own";
    EXPECT_TRUE(bodies.NotRunReason().isEmpty());
    EXPECT_EQ(scratchFiles.RemoveAll(), 0);
    EXPECT_TRUE(QDir(host.scratchFolder).entryList(QDir::Files).isEmpty());
}

// A drive that holds each scratch file until the test lets it go, as a drive
// that another program writes to holds a write for seconds. So that a write made
// on the window's own thread cannot hang the test, it gives up waiting after a
// long while, and says so.
class HeldDrive {
public:
    ScratchWriter Writer()
    {
        return [this](const QString& path, int64_t, const KeepGoing& keepGoing) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write("held") != 4)
                return ScratchOutcome::Failed;
            file.close();
            std::unique_lock<std::mutex> lock(mutex);
            ++begun;
            if (!released.wait_for(lock, std::chrono::seconds(10), [this] { return letGo; }))
                heldTheWindow = true;
            lock.unlock();
            if (keepGoing())
                return ScratchOutcome::Done;
            QFile::remove(path);
            return ScratchOutcome::Stopped;
        };
    }
    int Begun()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return begun;
    }
    void LetGo()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
        }
        released.notify_all();
    }
    bool heldTheWindow = false; // read once the writing has ended

private:
    std::mutex mutex;
    std::condition_variable released;
    bool letGo = false;
    int begun = 0;
};

// The user cancels test 8 while the drive holds its first scratch file: the
// preparation ends before the drive has done anything more, with nothing to tell
// but the cancel, and the files go once the drive lets go of them; no other file
// is begun.
TEST_F(Bodies, ACancelWhileTheDriveHoldsAScratchFileActsAtOnceAndTheFilesGoAfter)
{
    HeldDrive drive;
    bodies.SetScratchWriter(drive.Writer());
    int turnsWhileHeld = 0;
    environment.onYield = [&] {
        if (drive.Begun() == 1 && !values.CancelRequested) {
            ++turnsWhileHeld;
            values.CancelRequested = true; // the click
        }
    };
    StartTest(8);
    values.CurrentRun = 0;
    EXPECT_FALSE(bodies.PrepareBenchmarkRun());
    EXPECT_EQ(turnsWhileHeld, 1);
    EXPECT_EQ(drive.Begun(), 1);
    EXPECT_TRUE(bodies.NotRunReason().isEmpty());
    EXPECT_TRUE(QFile::exists(host.scratchFolder + ScratchFileName(0))) << "the drive still holds it";

    drive.LetGo();
    EXPECT_EQ(scratchFiles.RemoveAll(), 0);
    EXPECT_EQ(drive.Begun(), 1);
    EXPECT_FALSE(drive.heldTheWindow) << "the window waited for the drive";
    EXPECT_TRUE(QDir(host.scratchFolder).entryList(QDir::Files).isEmpty());
}

// Test 10 lists a whole drive before its first run: a cancel stops the listing
// after the folder it is in, and the test does not go on with a part of it.
TEST_F(Bodies, ACancelStopsTheDriveListing)
{
    for (const char* folder : { "a", "b", "c", "a/d" }) {
        ASSERT_TRUE(QDir(host.fixedRoot).mkpath(QString::fromLatin1(folder)));
        WriteFile(host.fixedRoot + QString::fromLatin1(folder) + QStringLiteral("/f.txt"), "f");
    }
    int yields = 0;
    environment.onYield = [&] {
        if (++yields == 1)
            values.CancelRequested = true;
    };
    StartTest(10);
    values.CurrentRun = 0;
    EXPECT_FALSE(bodies.PrepareBenchmarkRun());
    EXPECT_EQ(yields, 2) << "the root's folder, then the preparation's own yield";
    EXPECT_LE(bodies.FileList().LastRow(), 1);
}

// The input tests' pause and their wait for an event sleep until just short of
// the clock mark they wait for, instead of spinning turn after turn: with a clock
// that moves two milliseconds a turn, a spinning pause alone takes 2,000 turns.
TEST_F(Bodies, TheInputPauseAndTheWaitForAnEventSleepUntilTheirMark)
{
    environment.sleeps = true;
    StartTest(20);
    values.CurrentRun = 0;
    ASSERT_TRUE(bodies.PrepareBenchmarkRun());
    const int pauseTurns = environment.yields;
    ASSERT_FALSE(environment.marks.empty());
    EXPECT_LE(pauseTurns, 5);
    ASSERT_TRUE(bodies.RunTimedBody());
    EXPECT_EQ(Count(0), 1);
    EXPECT_LE(environment.yields - pauseTurns, 5);
    EXPECT_DOUBLE_EQ(environment.marks.back(), values.TimingMark);
}

TEST_F(Bodies, ScratchTestsDoNotRunWithoutRoomOrAFolderOfTheirOwn)
{
    host.freeBytes = 300 * BytesPerMiB; // less than the margin and five 1-MiB files
    StartTest(8);
    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(scratchFiles.Paths().isEmpty());
    EXPECT_EQ(bodies.NotRunReason(), Lang(lang::NoScratchRoom));

    // The data folder cannot hold a folder of its own: a file is in the way.
    host.freeBytes = int64_t(1) << 40;
    WriteFile(temp.path() + QStringLiteral("/plain"), "x");
    host.scratchFolder = temp.path() + QStringLiteral("/plain/scratch/");
    StartTest(7);
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(bodies.NotRunReason(), Lang(lang::CannotWriteScratch));

    host.fixedRoot.clear();
    StartTest(7);
    EXPECT_FALSE(Run(0));
}

TEST_F(Bodies, ScratchFilesLeftByAnEarlierPassAreReplaced)
{
    ASSERT_TRUE(QDir().mkpath(host.scratchFolder));
    WriteFile(host.scratchFolder + ScratchFileName(3), QByteArray(1000, 'x'));
    StartTest(9);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(QFileInfo(host.scratchFolder + ScratchFileName(3)).size(), 13 * BytesPerMiB + 1);
}

// --- File picks -----------------------------------------------------------------------

TEST_F(Bodies, FixedDriveFilePicksCountEveryIterationAndNeedAFile)
{
    environment.readStep = 0.01;
    StartTest(10);
    EXPECT_FALSE(Run(0)) << "an empty drive has nothing to pick";

    WriteFile(host.fixedRoot + QStringLiteral("one"), "1");
    WriteFile(host.fixedRoot + QStringLiteral("empty"), "");
    environment.yields = 0;
    StartTest(10);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(bodies.FileList().LastRow(), 2);
    EXPECT_NEAR(Count(0), 101, 1);
    EXPECT_EQ(environment.yields, 2); // once after the only folder, once at the end of the preparation
}

TEST_F(Bodies, FileCounterStartsAgainAboveItsLimit)
{
    WriteFile(host.fixedRoot + QStringLiteral("a"), "a");
    WriteFile(host.fixedRoot + QStringLiteral("b"), "b");
    environment.readStep = 0.6; // one iteration
    bodies.SetFileCounter(FileCounterLimit + 1);
    StartTest(10);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(bodies.FileCounter(), 1);
    bodies.SetFileCounter(FileCounterLimit);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(bodies.FileCounter(), FileCounterLimit + 1);
}

TEST_F(Bodies, NoCdRomDriveOrAnEmptyDiscCannotRun)
{
    StartTest(11);
    EXPECT_FALSE(Run(0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, Lang(lang::NoCdRom));
    EXPECT_EQ(host.messages[0].title, Lang(lang::CannotRunTitle));
    EXPECT_EQ(host.messages[0].kind, 0);
    EXPECT_EQ(status.rows, (std::vector<int> { RowPreparing, RowRunning }));

    QTemporaryDir disc;
    host.cdText = QStringLiteral("/media/cd (cd-rom drive)");
    host.cdRoot = disc.path() + QStringLiteral("/");
    StartTest(12);
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(Bodies, AOneFileDiscGivesEveryPickThatFileAndLoadsMiBPerSecond)
{
    QTemporaryDir disc;
    host.cdText = QStringLiteral("/media/cd (cd-rom drive)");
    host.cdRoot = disc.path() + QStringLiteral("/");
    WriteFile(host.cdRoot + QStringLiteral("track.dat"), QByteArray(4096, 'x'));
    environment.readStep = 0.01;
    environment.yieldStep = 0;
    StartTest(11);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(bodies.FileList().LastRow(), 1);
    // 101 loads of 4096 bytes each over 1.02 s (from the start to the reading after the window).
    const int64_t loads = bodies.WorkCount() / 4096;
    EXPECT_EQ(bodies.WorkCount(), loads * 4096);
    EXPECT_NEAR(loads, 101, 1);
    EXPECT_NEAR(Count(0), double(bodies.WorkCount()) / 1048576 / 1.02, 1e-6);

    StartTest(12);
    ASSERT_TRUE(Run(0));
    EXPECT_NEAR(Count(0), 101, 1);
}

// A test that cannot run for want of files, a CD-ROM or a media output says why
// in the run list, as the disk tests do.
struct ReasonCase {
    const char* name;
    int test;
    std::function<void(FakeHost&, const QString& emptyFolder)> setup;
    int reason;
};

class NotRunReasons : public Bodies, public ::testing::WithParamInterface<ReasonCase> { };

TEST_P(NotRunReasons, NameWhatTheTestLacks)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    if (GetParam().setup)
        GetParam().setup(host, empty.path() + QStringLiteral("/"));
    StartTest(GetParam().test);
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(bodies.NotRunReason(), Lang(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(Bodies, NotRunReasons,
    ::testing::Values(ReasonCase { "NoFileOnTheFixedDrive", 10, {}, lang::NoFilesOnDrive },
        ReasonCase { "NoCdRomDriveChosen", 11, {}, lang::NoCdRomChosen },
        ReasonCase { "NoFileOnTheDisc", 12,
            [](FakeHost& host, const QString& empty) {
                host.cdText = QStringLiteral("/media/cd (cd-rom drive)");
                host.cdRoot = empty;
            },
            lang::NoFilesOnDisc },
        ReasonCase { "NoSoundOutput", 13, [](FakeHost& host, const QString&) { host.player.canPlay = false; },
            lang::NoSoundOutput },
        ReasonCase { "NoVideoPlayback", 15, [](FakeHost& host, const QString&) { host.player.canStep = false; },
            lang::NoVideoPlayback },
        ReasonCase { "NoMediaModule", 13,
            [](FakeHost& host, const QString&) {
                host.player.canPlay = false;
                host.player.missingModule = QStringLiteral("/opt/brontal/lib/brontal/libbrontal-media.so");
            },
            lang::ModuleMissing }),
    [](const auto& info) { return std::string(info.param.name); });

// --- Media ----------------------------------------------------------------------------

TEST_F(Bodies, WaveTestPlaysFromPositionsThatWrapAtTheMediaLength)
{
    host.player.length = 3;
    environment.readStep = 0.1;
    StartTest(13);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(host.player.deviceType, QStringLiteral("Waveaudio"));
    EXPECT_EQ(host.player.timeFormat, MediaTimeMilliseconds);
    EXPECT_EQ(host.player.fileName, programFolder + QStringLiteral("data/samples/sample0.dat"));
    ASSERT_GE(host.player.froms.size(), 5u);
    EXPECT_EQ(host.player.froms[0], 0);
    EXPECT_EQ(host.player.froms[3], 0);
    EXPECT_EQ(host.player.froms[4], 1);
    EXPECT_EQ(double(host.player.froms.size()), Count(0));
    bodies.FinishTest();
    EXPECT_EQ(host.player.commands.mid(host.player.commands.size() - 2),
        (QStringList { QStringLiteral("stop"), QStringLiteral("close") }));
}

TEST_F(Bodies, MediaOfNoLengthOrNoDeviceDoesNotRun)
{
    host.player.length = 0;
    StartTest(13);
    EXPECT_FALSE(Run(0));
    StartTest(15);
    EXPECT_FALSE(Run(0));
    host.player.length = 10;
    host.player.canPlay = false;
    StartTest(13);
    EXPECT_FALSE(Run(0));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, Lang(lang::NoWaveDevice));
    EXPECT_EQ(host.messages[1].text, Lang(lang::NoVideoDevice));
    EXPECT_EQ(host.messages[2].text, Lang(lang::NoWaveDevice));
    // The video test's failed preparation leaves no media window loaded.
    EXPECT_EQ(host.mediaShows, std::vector<int> { 0 });
}

// Without the codec module the media tests name it, and do not blame the sound or video device.
TEST_F(Bodies, MediaTestsNameAMissingCodecModule)
{
    for (int n : { 414, 415 })
        texts.SetLanguageText(n, QStringLiteral("lang%1").arg(n));
    host.player.canPlay = false;
    host.player.missingModule = QStringLiteral("/opt/brontal/lib/brontal/libbrontal-media.so");
    for (int test : { 13, 15 }) {
        StartTest(test);
        EXPECT_FALSE(Run(0));
    }
    ASSERT_EQ(host.messages.size(), 2u);
    for (const auto& message : host.messages) {
        EXPECT_EQ(message.text, QStringLiteral("lang414 lang415 (/opt/brontal/lib/brontal/libbrontal-media.so)"));
        EXPECT_EQ(message.title, Lang(lang::CannotRunTitle));
    }
}

TEST_F(Bodies, VideoTestStepsAndRewindsEveryLengthFrames)
{
    const QString sample = temp.path() + QStringLiteral("/data/samples/sample1.dat");
    QDir().mkpath(QFileInfo(sample).path());
    WriteFile(sample, "RIFF");
    programFolder = temp.path() + QStringLiteral("/");
    host.player.length = 4;
    environment.readStep = 0.1;
    StartTest(15);
    ASSERT_TRUE(Run(0));
    EXPECT_TRUE(host.videoShown);
    EXPECT_EQ(host.mediaShows, std::vector<int> { -1 });
    EXPECT_EQ(host.player.timeFormat, MediaTimeFrames);
    const QStringList& c = host.player.commands;
    ASSERT_GE(c.size(), 8);
    // open, prev, then step with a prev after the steps at i = 0, 4, 8 ...
    EXPECT_EQ(c.mid(0, 8), (QStringList { "open", "prev", "step", "prev", "step", "step", "step", "step" }));
    EXPECT_EQ(c.mid(8, 1), QStringList { "prev" });
    EXPECT_EQ(double(c.count(QStringLiteral("step"))), Count(0));
}

TEST_F(Bodies, LineTestDrawsRandomLinesOverTheWholeArea)
{
    host.drawArea = QSize(40000, 30000); // wider than 16 bits
    random.value = 0.75;
    environment.readStep = 0.1;
    StartTest(14);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(host.mediaShows, std::vector<int> { -1 });
    EXPECT_EQ(bodies.DrawWidth(), 40000);
    EXPECT_EQ(double(host.lines), Count(0));
    EXPECT_EQ(host.lastFrom, QPoint(30000, 22500));
    EXPECT_EQ(host.lastColour, QColor(191, 191, 191));
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(host.mediaShows, std::vector<int> { -1 }); // shown once, at run 0
}

TEST_F(Bodies, InputTestWithoutInputCountsOneAndCountsEveryEvent)
{
    StartTest(20);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(host.caption, Lang(lang::FirstInputCaption));
    EXPECT_EQ(host.mediaShows, std::vector<int> { -1 });
    EXPECT_EQ(status.shown.back().text, Lang(lang::FirstInputNotice));

    // A key release at every yield: one count per wait, each wait two clock readings long.
    environment.onYield = [this] { host.flags[size_t(MediaInput::KeyReleased)] = true; };
    environment.readStep = 0.01;
    environment.yieldStep = 0;
    StartTest(23);
    ASSERT_TRUE(Run(0));
    EXPECT_NEAR(Count(0), 50, 2);
}

TEST_F(Bodies, CancelDuringTheInputPauseLeavesNoMediaWindow)
{
    environment.onYield = [this] { values.CancelRequested = true; };
    StartTest(21);
    values.CurrentRun = 0;
    EXPECT_TRUE(bodies.PrepareBenchmarkRun());
    EXPECT_EQ(host.mediaShows, std::vector<int> { 0 });
}

// A sound output that takes every sound and plays it for ever.
class EndlessAudio : public platform::media::AudioOutput {
public:
    bool available = true;
    int starts = 0;
    bool Available() const override { return available; }
    bool Start(int, int, const QByteArray&, qint64) override
    {
        ++starts;
        return available;
    }
    void Stop() override { }
    bool IsPlaying() const override { return available; }
    qint64 PlayedMs() const override { return 0; }
};

TEST_F(Bodies, TheSampleMediaPlayAndStepOnTheRealPlayer)
{
    QString error;
    ASSERT_TRUE(testsupport::UseStagedCodecs(error)) << error.toStdString();
    ASSERT_TRUE(samples::WriteSamples(temp.path() + QStringLiteral("/data/samples"), error))
        << error.toStdString();
    programFolder = temp.path() + QStringLiteral("/");
    EndlessAudio audio;
    qint64 ms = 0;
    platform::media::MediaPlayer player(audio, [&ms] { return ms; });
    PlayerDevice device(player);
    host.device = &device;
    environment.readStep = 0.01;

    StartTest(13);
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(Run(run)) << run;
    EXPECT_GT(Count(1), 50);
    EXPECT_EQ(player.Length(), 2000);
    EXPECT_GE(audio.starts, int(Count(0) + Count(1)));
    bodies.FinishTest();
    EXPECT_EQ(player.Mode(), platform::media::PlayerMode::NotOpen);

    StartTest(15);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(player.Length(), 50);
    EXPECT_GT(Count(0), 50);
    EXPECT_FALSE(player.CurrentFrame().isNull());
    bodies.FinishTest();

    // Without a sound device the wave test says so and does not run.
    audio.available = false;
    StartTest(13);
    EXPECT_FALSE(Run(0));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, Lang(lang::NoWaveDevice));
}

// --- Round trips ----------------------------------------------------------------------

TEST_F(Bodies, RoundTripsNeedASessionOfAnotherHost)
{
    session.joined = false;
    StartTest(17);
    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(session.sent.isEmpty());
}

TEST_F(Bodies, RoundTripsCountAnsweredPingsAndTurnThemIntoARate)
{
    int yieldsToAnswer = 0;
    session.onSend = [&] { yieldsToAnswer = 3; };
    environment.onYield = [&] {
        if (yieldsToAnswer > 0 && --yieldsToAnswer == 0)
            session.pending = false;
    };
    environment.readStep = 0;
    environment.yieldStep = 0.01; // a round trip takes 0.03 s
    StartTest(17);
    ASSERT_TRUE(Run(0));
    EXPECT_NEAR(Count(0), 34, 1);
    EXPECT_EQ(session.sent[0], QStringLiteral("pingABCDE12345"));

    random.value = 0.5;
    StartTest(18);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(session.sent.back().size(), 4 + 10 + 1024);
    EXPECT_EQ(session.sent.back().back(), QChar(127));
    // The window's start is read in single precision: a few milliseconds either way.
    EXPECT_NEAR(Count(0), double(bodies.WorkCount()) / 1.02, 0.2);
    EXPECT_NEAR(double(bodies.WorkCount()), 34, 1);

    StartTest(19);
    ASSERT_TRUE(Run(0));
    const QString payload = session.sent.back().mid(14);
    EXPECT_TRUE(payload.startsWith(QStringLiteral("BZh9")));
    EXPECT_LT(payload.size(), 1025);
}

TEST_F(Bodies, AnUnansweredRoundTripTimesOutAsAFailure)
{
    environment.readStep = 0;
    environment.yieldStep = 0.5;
    StartTest(17);
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(Count(0), 0);
    EXPECT_FALSE(session.pending);
    EXPECT_EQ(session.sent.size(), 1);
    EXPECT_GE(environment.now - 36000, RoundTripTimeout);
}

TEST_F(Bodies, CancelEndsARoundTripWaitAsAFailure)
{
    environment.onYield = [this] { values.CancelRequested = true; };
    StartTest(18);
    ASSERT_TRUE(bodies.PrepareBenchmarkRun());
    EXPECT_FALSE(bodies.RunTimedBody());
    EXPECT_LT(environment.now - 36000, 1.0);

    // The session ends while the host's answer is awaited.
    values.CancelRequested = false;
    environment.onYield = [this] { session.joined = false; };
    StartTest(17);
    values.CurrentRun = 1;
    EXPECT_FALSE(bodies.RunTimedBody());
}

// --- Web pages -------------------------------------------------------------------------

TEST_F(Bodies, WebPagePreparationGoesOnlineAndRelocksTheWindow)
{
    host.linkState = 0;
    host.linkStateAfterOnline = 0;
    StartTest(16);
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(host.goOnlineCalls, 1);
    EXPECT_EQ(host.relocks, (std::vector<std::pair<int, int>> { { 9, 0 } }));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, Lang(lang::NoReachableLink));

    host.linkStateAfterOnline = 2;
    values.LoopMode = true;
    StartTest(16);
    EXPECT_FALSE(Run(0)) << "the first link has no address";
    EXPECT_EQ(host.relocks.back(), std::make_pair(9, 1));
    EXPECT_EQ(host.messages.back().text, Lang(lang::FirstLinkEmpty));
}

TEST_F(Bodies, WebPageWaitForABusyBrowserIsBounded)
{
    host.webBusy = true;
    host.links.Cell(0, 0) = QStringLiteral("http://127.0.0.1/");
    environment.readStep = 0.5;
    StartTest(16);
    values.CurrentRun = 0;
    EXPECT_TRUE(bodies.PrepareBenchmarkRun());
    EXPECT_GE(environment.now - 36000, WebBusyTimeout);
}

TEST_F(Bodies, WebPagesCountUsablePagesPerMinuteAndGiveUpWithoutOne)
{
    host.links.Reset(2, 3);
    host.links.Cell(0, 0) = QStringLiteral("http://a.invalid/");
    host.links.Cell(1, 0) = Lang(lang::LinkReachable);
    host.links.Cell(0, 1) = QStringLiteral("http://b.invalid/");
    host.links.Cell(1, 1) = Lang(lang::LinkReachable);
    host.links.Cell(0, 2) = QStringLiteral("http://c.invalid/");
    host.links.Cell(1, 2) = QStringLiteral("unreachable");
    host.fakePages.pages[QStringLiteral("http://a.invalid/")] = QStringLiteral("Welcome\r");
    host.fakePages.pages[QStringLiteral("http://b.invalid/")] = QStringLiteral("Page Not Found\r");
    environment.readStep = 0.25;
    environment.yieldStep = 0;
    StartTest(16);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(host.fakePages.loaded, (QStringList { "http://a.invalid/", "http://b.invalid/" }));
    EXPECT_EQ(bodies.WorkCount(), 1);
    // One usable page in 0.75 s (each page's wait reads the clock once more): 80 a minute.
    EXPECT_FLOAT_EQ(float(Count(0)), 80.0f);

    host.fakePages.pages[QStringLiteral("http://a.invalid/")] = QStringLiteral("x");
    values.CurrentRun = 1;
    EXPECT_FALSE(bodies.RunTimedBody());
}

// A web server on 127.0.0.1 that answers every request from a table of paths.
class LoopbackServer : public QObject {
public:
    struct Page {
        int status;
        QByteArray contentType;
        QByteArray body;
        int delayMs = 0; // the answer comes this long after the request
    };
    std::map<QByteArray, Page> pages;
    std::map<QByteArray, int> asked; // requests by path

    LoopbackServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(*socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Address(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }

private:
    void Answer(QTcpSocket& socket)
    {
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        request.clear();
        ++asked[path];
        const auto it = pages.find(path);
        const Page page = it == pages.end() ? Page { 404, "text/plain", "no such page", 0 } : it->second;
        if (page.delayMs > 0) {
            QTimer::singleShot(page.delayMs, &socket, [this, &socket, page] { Send(socket, page); });
            return;
        }
        Send(socket, page);
    }

    void Send(QTcpSocket& socket, const Page& page)
    {
        socket.write("HTTP/1.1 " + QByteArray::number(page.status) + " X\r\nContent-Type: " + page.contentType
            + "\r\nContent-Length: " + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n"
            + page.body);
        socket.disconnectFromHost();
    }

    QTcpServer server;
    QByteArray request;
};

// The hidden page loads each link with all it loads, scripts never run, and
// counts the pages whose text is usable; what is no page, a missing page and a
// local file count for nothing.
TEST_F(Bodies, WebPagesLoadInTheHiddenPageWithAllTheyLoad)
{
    LoopbackServer server;
    server.pages["/good"] = { 200, "text/html; charset=utf-8",
        "<html><head><title>Scores</title></head><body><p>Fast &amp; steady</p>"
        "<script>document.write('<p>scripted</p>')</script><img src='/pic.png'></body></html>" };
    server.pages["/pic.png"] = { 200, "image/png", QByteArray(64, '\x89') };
    server.pages["/picture"] = { 200, "image/png", QByteArray(64, '\x89') };
    server.pages["/missing-marker"] = { 200, "text/plain", "Sorry: page not found here" };
    platform::inet::Transfer transfer;
    platform::webview::WebView page(transfer);
    page.SetThisMachineRule([](const QString&) { return false; });
    EngineLoader loader(page);
    host.pages = &loader;
    const std::vector<QString> addresses { server.Address("/good"), server.Address("/picture"),
        server.Address("/missing-marker"), server.Address("/absent"), QStringLiteral("file:///etc/hostname") };
    host.links.Reset(2, int(addresses.size()));
    for (int row = 0; row < int(addresses.size()); ++row) {
        host.links.Cell(0, row) = addresses[size_t(row)];
        host.links.Cell(1, row) = Lang(lang::LinkReachable);
    }
    environment.processEvents = true;
    environment.readStep = 0.00001;
    environment.yieldStep = 0;
    QString goodText;
    environment.onYield = [&] {
        if (!page.Busy() && goodText.isEmpty())
            goodText = page.PageText();
    };
    StartTest(16);
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(goodText.trimmed(), QStringLiteral("Fast & steady"));
    EXPECT_EQ(bodies.WorkCount(), 1);
    EXPECT_GT(Count(0), 0);
}

// A page waits for its pictures: on the run's real clock, the page with a slow
// picture scores below what the picture's delay leaves, whatever else keeps the
// machine busy.
TEST_F(Bodies, APageWithASlowPictureScoresBelowWhatThePicturesDelayLeaves)
{
    constexpr int PictureDelayMs = 1500;
    LoopbackServer server;
    server.pages["/fast"] = { 200, "text/html", "<p>Fast page</p><img src='/quick.png'>" };
    server.pages["/slow"] = { 200, "text/html", "<p>Fast page</p><img src='/late.png'>" };
    server.pages["/quick.png"] = { 200, "image/png", QByteArray(64, '\x89') };
    server.pages["/late.png"] = { 200, "image/png", QByteArray(64, '\x89'), PictureDelayMs };
    platform::inet::Transfer transfer;
    platform::webview::WebView page(transfer);
    page.SetThisMachineRule([](const QString&) { return false; });
    EngineLoader loader(page);
    host.pages = &loader;
    QElapsedTimer real;
    real.start();
    environment.processEvents = true;
    environment.readStep = 0;
    environment.yieldStep = 0;
    environment.onYield = [&] { environment.now = 36000 + double(real.nsecsElapsed()) / 1e9; };
    for (const char* path : { "/fast", "/slow" }) {
        host.links.Reset(2, 1);
        host.links.Cell(0, 0) = server.Address(path);
        host.links.Cell(1, 0) = Lang(lang::LinkReachable);
        StartTest(16);
        environment.onYield();
        ASSERT_TRUE(Run(0)) << path;
        EXPECT_EQ(bodies.WorkCount(), 1) << path;
    }
    // One page in more than the picture's delay: fewer than 60 / 1.5 a minute.
    EXPECT_LT(Count(0), 60.0 / (PictureDelayMs / 1000.0));
    EXPECT_EQ(server.asked["/quick.png"], 1);
    EXPECT_EQ(server.asked["/late.png"], 1);
}

// Every run loads each page with all it loads from the network: a slow picture
// lowers each of the five runs' figures, not only the first's.
TEST_F(Bodies, EachOfTheFiveRunsLoadsThePagesWithAllTheyLoad)
{
    constexpr int PictureDelayMs = 700;
    // Real pictures: the engine keeps no picture it could not decode.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    LoopbackServer server;
    server.pages["/first"] = { 200, "text/html", "<p>First page</p><img src='/late.png'><img src='/shared.png'>" };
    server.pages["/second"] = { 200, "text/html", "<p>Second page</p><img src='/shared.png'>" };
    server.pages["/late.png"] = { 200, "image/png", png, PictureDelayMs };
    server.pages["/shared.png"] = { 200, "image/png", png };
    platform::inet::Transfer transfer;
    platform::webview::WebView page(transfer);
    page.SetThisMachineRule([](const QString&) { return false; });
    EngineLoader loader(page);
    host.pages = &loader;
    host.links.Reset(2, 2);
    host.links.Cell(0, 0) = server.Address("/first");
    host.links.Cell(0, 1) = server.Address("/second");
    host.links.Cell(1, 0) = host.links.Cell(1, 1) = Lang(lang::LinkReachable);
    // The run's clock is the real one here: what a run waits for is in its figure.
    QElapsedTimer real;
    real.start();
    environment.processEvents = true;
    environment.readStep = 0;
    environment.yieldStep = 0;
    environment.onYield = [&] { environment.now = 36000 + double(real.nsecsElapsed()) / 1e9; };
    StartTest(16);
    for (int run = 0; run < 5; ++run) {
        environment.onYield();
        ASSERT_TRUE(Run(run)) << run;
        EXPECT_EQ(bodies.WorkCount(), 2) << run;
        // Two pages in more than the picture's delay: fewer than 2 * 60 / 0.7 a minute.
        EXPECT_LT(Count(run), 2 * 60.0 / (PictureDelayMs / 1000.0)) << run;
        EXPECT_EQ(server.asked["/late.png"], run + 1) << run;
        EXPECT_EQ(server.asked["/shared.png"], 2 * (run + 1)) << run;
    }
}

TEST(PageText, HtmlBecomesTheTextOfItsElements)
{
    using platform::inet::HtmlToText;
    EXPECT_EQ(HtmlToText(QStringLiteral("<p>a<br>b</p><!-- <p>c</p> --><style>p{}</style>&lt;d&#62; &#x41;")),
        QStringLiteral("a\rb\r<d> A\r"));
    EXPECT_TRUE(HtmlToText(QStringLiteral("<html><body></body></html>")).isEmpty());
    EXPECT_TRUE(platform::inet::FetchableAddress(QStringLiteral("https://example.invalid/x")));
    EXPECT_FALSE(platform::inet::FetchableAddress(QStringLiteral("ftp://example.invalid/x")));
    EXPECT_FALSE(platform::inet::FetchableAddress(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(platform::inet::IsTextContent(QStringLiteral("application/octet-stream")));
    EXPECT_EQ(platform::inet::ReplyBodyText("caf\xe9", QStringLiteral("text/plain; charset=ISO-8859-1")),
        QStringLiteral("caf\u00e9"));
}

} // namespace
