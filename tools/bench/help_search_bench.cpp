// The help window's page index and word search over generated pages, next to
// "grep -ric" of the same words over the same folder, in pairs taken in turn, at
// 500 and 8,000 pages. Run by hand:
//   build/tools/bench/help_search_bench
// HelpInProcessAgainstGrep is the comparison of the work a user waits for: the
// first index build and one search, as the help window does them on its first
// search (fresh tables, the pages read from the folder), timed inside this
// process, against the grep program; grep's time holds its own process start,
// so its start over an empty folder is timed in the same rounds and "grep's
// work" is its time less that start. The help window's process is already up
// by then: the start it paid (loading Qt's libraries and relocating them, about
// 20-90 ms on this kind of machine, nearly all in the dynamic loader and its
// page faults) is not part of a search.
// HelpProcessAgainstGrep sets build/tools/bench/help-search, the same work as a
// process of its own, against grep as whole processes, and over an empty folder
// shows what starting each program costs. HelpIndexAndSearch times the index
// and search alone.
#include "help/page_index.h"
#include "paired_ratio.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <map>
#include <memory>
#include <random>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int FolderCount = 10;
constexpr int WordsPerPage = 600; // about 4 KB of text, a little above the shipped pages
const QString SearchText = QStringLiteral("Disk memory");

const char* const Vocabulary[] = { "the", "test", "score", "runs", "window", "disk", "memory", "drive",
    "session", "chat", "result", "&amp;", "processor", "speed", "file", "<b>", "sound", "video", "network",
    "page", "option", "menu", "theme", "language", "Disk", "MEMORY", "graph", "report", "user", "server" };

// A generated help folder: half the pages at the top, the rest in sub-folders.
class PageFolder {
public:
    explicit PageFolder(int pageCount)
    {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<size_t> pick(0, std::size(Vocabulary) - 1);
        for (int page = 0; page < pageCount; ++page) {
            const QString folder = page < pageCount / 2
                ? dir.path()
                : dir.path() + QStringLiteral("/part%1").arg(page % FolderCount);
            QDir().mkpath(folder);
            QByteArray text = "<html><head>\r\n<!--\r\n<o:subject>Generated page " + QByteArray::number(page)
                + " &amp; more</o:subject>\r\n-->\r\n</head><body>\r\n<p>";
            for (int word = 0; word < WordsPerPage; ++word) {
                text += Vocabulary[pick(random)];
                text += word % 14 == 13 ? "\r\n" : " ";
            }
            text += "</p></body></html>\r\n";
            QFile file(folder + QStringLiteral("/page%1.html").arg(page));
            if (file.open(QIODevice::WriteOnly))
                file.write(text);
        }
    }
    QString Folder() const { return dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir;
};

const PageFolder& Pages(int pageCount)
{
    static std::map<int, std::unique_ptr<PageFolder>> folders;
    auto& folder = folders[pageCount];
    if (!folder)
        folder = std::make_unique<PageFolder>(pageCount);
    return *folder;
}

// What the window does on the first switch to the search view and one search.
int IndexAndSearch(const QString& folder)
{
    help::HelpIndexTables tables;
    help::FillPageIndex(folder, tables.PageIndex);
    return help::SearchHelpPages(SearchText, QStringLiteral("none"), tables).resultCount;
}

void HelpIndexAndSearch(benchmark::State& state)
{
    const QString folder = Pages(int(state.range(0))).Folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(IndexAndSearch(folder));
}
BENCHMARK(HelpIndexAndSearch)->Arg(500)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of a program to its end: milliseconds of wall clock and of processor
// time (user and system); negative when it failed. Started with posix_spawn and
// reaped with wait4, the lightest launch there is, so that the launcher's own
// cost, which falls on both sides alike, does not flatten the ratio. The output
// goes to a file: grep sees /dev/null and stops at each file's first match,
// and a pipe nobody drains meanwhile would hold it up.
struct ProcessTime {
    double wall = -1;
    double processor = -1;
};

ProcessTime RunProcess(const QString& program, const QStringList& arguments)
{
    static const QTemporaryDir outputFolder;
    const QByteArray output = QFile::encodeName(outputFolder.filePath(QStringLiteral("output.txt")));
    std::vector<QByteArray> texts { QFile::encodeName(program) };
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage {};
    pid_t reaped;
    do
        reaped = wait4(child, &status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    if (reaped != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) // grep says 1 when nothing matched
        return {};
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return { wall, ms(usage.ru_utime) + ms(usage.ru_stime) };
}

QStringList GrepArguments(const QString& folder)
{
    QStringList arguments { QStringLiteral("-ric") };
    for (const QString& word : SearchText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        arguments << QStringLiteral("-e") << word;
    return arguments << folder;
}

void HelpProcessAgainstGrep(benchmark::State& state)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    const QString folder = Pages(int(state.range(0))).Folder();
    const QString helpSearch = QStringLiteral(BRONTAL_HELP_SEARCH);
    const QStringList helpArguments = QStringList { folder } + SearchText.split(QLatin1Char(' '));
    const QStringList grepArguments = GrepArguments(folder);
    // Both read the pages once before the pairs, so both find them in memory.
    if (RunProcess(helpSearch, helpArguments).wall < 0 || RunProcess(grep, grepArguments).wall < 0) {
        state.SkipWithError("help-search or grep failed");
        return;
    }
    // Short runs scatter most on a shared machine: more pairs for them.
    const int pairCount = state.range(0) > 1000 ? 9 : 25;
    const std::string label = "help/grep ms at " + std::to_string(state.range(0)) + " pages";
    // The processor times of the same pairs too: on a busy machine the wall
    // clock also counts the waits for a processor and the drive.
    std::vector<double> helpProcessor, grepProcessor;
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            pairCount,
            [&] {
                const ProcessTime time = RunProcess(helpSearch, helpArguments);
                helpProcessor.push_back(time.processor);
                return time.wall;
            },
            [&] {
                const ProcessTime time = RunProcess(grep, grepArguments);
                grepProcessor.push_back(time.processor);
                return time.wall;
            },
            label.c_str());
        ReportPairs(state, pairs, "help_ms", "grep_ms");
        PairedRatio processor;
        for (size_t i = 0; i < pairs.ratios.size(); ++i) {
            processor.ratios.push_back(helpProcessor[i] / std::max(grepProcessor[i], 1.0));
            std::fprintf(stderr, "%s pair %zu processor: %.1f / %.1f = %.3f\n", label.c_str(), i + 1,
                helpProcessor[i], grepProcessor[i], processor.ratios.back());
        }
        state.counters["help_cpu_ms"] = PairedRatio::MedianOf(helpProcessor);
        state.counters["grep_cpu_ms"] = PairedRatio::MedianOf(grepProcessor);
        state.counters["cpu_ratio"] = processor.Median();
    }
}
BENCHMARK(HelpProcessAgainstGrep)->Arg(0)->Arg(500)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Rounds in turn: the first index build and search in this process, against
// grep over the pages followed by grep over an empty folder (its start).
// "ratio" is ours over grep's whole run, "work_ratio" ours over grep's run less
// its start in the same round, each the median of the rounds with its spread.
void HelpInProcessAgainstGrep(benchmark::State& state)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    const QString folder = Pages(int(state.range(0))).Folder();
    const QStringList grepArguments = GrepArguments(folder);
    const QStringList grepStartArguments = GrepArguments(Pages(0).Folder());
    // Both read the pages once before the rounds, so both find them in memory.
    IndexAndSearch(folder);
    if (RunProcess(grep, grepArguments).wall < 0) {
        state.SkipWithError("grep failed");
        return;
    }
    const int pairCount = state.range(0) > 1000 ? 9 : 25;
    const std::string label = "help in process / grep ms at " + std::to_string(state.range(0)) + " pages";
    std::vector<double> ours, grepWork;
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            pairCount,
            [&] {
                QElapsedTimer timer;
                timer.start();
                benchmark::DoNotOptimize(IndexAndSearch(folder));
                ours.push_back(double(timer.nsecsElapsed()) / 1e6);
                return ours.back();
            },
            [&] {
                const double whole = RunProcess(grep, grepArguments).wall;
                const double start = RunProcess(grep, grepStartArguments).wall;
                grepWork.push_back(whole - start);
                return start < 0 ? -1 : whole;
            },
            label.c_str());
        ReportPairs(state, pairs, "help_ms", "grep_ms");
        PairedRatio work;
        for (size_t i = 0; i < pairs.ratios.size(); ++i) {
            work.ratios.push_back(ours[i] / std::max(grepWork[i], 0.1));
            std::fprintf(stderr, "%s pair %zu against grep's work: %.2f / %.2f = %.3f\n", label.c_str(), i + 1,
                ours[i], grepWork[i], work.ratios.back());
        }
        state.counters["grep_work_ms"] = PairedRatio::MedianOf(grepWork);
        state.counters["work_ratio"] = work.Median();
        state.counters["work_ratio_low"] = work.Lowest();
        state.counters["work_ratio_high"] = work.Highest();
    }
    state.SetLabel("first index build + search in this process; grep a new process per call");
}
BENCHMARK(HelpInProcessAgainstGrep)->Arg(500)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
