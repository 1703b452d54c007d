// The help window's page index and word search over generated pages, next to
// "grep -ric" of the same words over the same folder, both as whole processes
// (the index and search run in build/tools/bench/help-search, which does what
// the help window does on its first search), in pairs taken in turn, at 500
// and 8,000 pages. Run by hand:
//   build/tools/bench/help_search_bench
// HelpProcessAgainstGrep reports the ratio (targets: at most 2 at 500 pages and
// 2.5 at 8,000). HelpIndexAndSearch times the same work inside this process.
#include "help/page_index.h"
#include "paired_ratio.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <sys/resource.h>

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

// Processor time (user and system) of the processes this one has waited for.
double ChildProcessorMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One run of a program to its end: milliseconds of wall clock and of processor
// time; negative when it failed.
struct ProcessTime {
    double wall = -1;
    double processor = -1;
};

ProcessTime RunProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const double processorBefore = ChildProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    process.readAllStandardOutput();
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { wall, ChildProcessorMilliseconds() - processorBefore };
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
    const std::string label = "help/grep ms at " + std::to_string(state.range(0)) + " pages";
    // The processor times of the same pairs too: on a busy machine the wall
    // clock also counts the waits for a processor and the drive.
    std::vector<double> helpProcessor, grepProcessor;
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            7,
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
BENCHMARK(HelpProcessAgainstGrep)->Arg(500)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
