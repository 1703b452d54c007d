// The help window's page index and word search over generated pages, next to
// "grep -ric" of the same words over the same folder, in rounds taken in turn,
// at 500 and 8,000 pages. Run by hand:
//   build/tools/bench/help_search_bench
// HelpProcessAgainstGrep, first, sets build/tools/bench/help-search, the work
// the help window does on its first search (the page index built, one search)
// as a process of its own, against grep as whole processes: each side pays its
// start, and over an empty folder that start is all there is.
// HelpInProcessAgainstGrep times the same work inside this process, warm, as
// the help window does it with its process already up (the start it paid,
// loading and relocating Qt's libraries, is not part of a search), against
// grep's whole run, and against grep's work: the median of its runs over the
// pages less the median of its runs over an empty folder, taken in the same
// rounds. Its ratio is printed only where the rounds pin that difference down
// well above the timer's floor; otherwise the output says it was dropped.
// HelpIndexAndSearch times the index and search alone.
#include "help/page_index.h"
#include "paired_ratio.h"
#include "process_run.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

QStringList GrepArguments(const QString& folder)
{
    QStringList arguments { QStringLiteral("-ric") };
    for (const QString& word : SearchText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        arguments << QStringLiteral("-e") << word;
    return arguments << folder;
}

// grep says 1 when nothing matched.
constexpr int GrepFoundNothing = 1;

ProcessTime RunGrep(const QString& grep, const QStringList& arguments)
{
    return RunProcess(grep, arguments, QString(), GrepFoundNothing);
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
    if (RunProcess(helpSearch, helpArguments).wall < 0 || RunGrep(grep, grepArguments).wall < 0) {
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
                const ProcessTime time = RunGrep(grep, grepArguments);
                grepProcessor.push_back(time.processor);
                return time.wall;
            },
            label.c_str());
        ReportPairs(state, pairs, "help_ms", "grep_ms");
        // grep's processor time counts as at least a millisecond, so that a run
        // of almost none does not blow one pair's ratio up.
        const PairedRatio processor = PairFigures(helpProcessor, grepProcessor, pairs.ratios.size(), 1.0);
        for (size_t i = 0; i < processor.ratios.size(); ++i)
            std::fprintf(stderr, "%s pair %zu processor: %.1f / %.1f = %.3f\n", label.c_str(), i + 1,
                helpProcessor[i], grepProcessor[i], processor.ratios[i]);
        state.counters["help_cpu_ms"] = processor.measured;
        state.counters["grep_cpu_ms"] = processor.reference;
        state.counters["cpu_ratio"] = processor.Median();
    }
    state.SetLabel("each a new process");
}
BENCHMARK(HelpProcessAgainstGrep)->Arg(0)->Arg(500)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Below this a difference of two process times is lost in the timer's and the
// launch's jitter.
constexpr double TimerFloorMs = 0.1;

// grep's work, the median of its runs over the pages less the median of its
// runs over an empty folder, and ours over it, each with an interval that 95%
// of the medians of resampled rounds fall in: the rounds are drawn again at
// random, each round's three figures together as they were taken, 2,000 times.
// A median moves little with the outliers of a shared machine, where a
// difference of single runs swings by whole milliseconds.
struct WorkEstimate {
    double work = 0, workLow = 0, workHigh = 0;
    double ratio = 0, ratioLow = 0, ratioHigh = 0;
    // The work lies above the timer's floor and is known to within a quarter
    // either way: the ratio means something.
    bool Measurable() const { return workLow > TimerFloorMs && workHigh - workLow <= work / 2; }
};

double Percentile(std::vector<double>& values, double fraction)
{
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(index), values.end());
    return values[index];
}

WorkEstimate EstimateWork(
    const std::vector<double>& ours, const std::vector<double>& whole, const std::vector<double>& start)
{
    WorkEstimate estimate;
    estimate.work = PairedRatio::MedianOf(whole) - PairedRatio::MedianOf(start);
    estimate.ratio = estimate.work > 0 ? PairedRatio::MedianOf(ours) / estimate.work : 0;
    constexpr int Resamples = 2000;
    std::mt19937 random(20240611); // the same draws every run
    std::uniform_int_distribution<size_t> pick(0, ours.size() - 1);
    std::vector<double> works, ratios, o(ours.size()), w(ours.size()), st(ours.size());
    for (int resample = 0; resample < Resamples; ++resample) {
        for (size_t i = 0; i < ours.size(); ++i) {
            const size_t round = pick(random);
            o[i] = ours[round];
            w[i] = whole[round];
            st[i] = start[round];
        }
        const double work = PairedRatio::MedianOf(w) - PairedRatio::MedianOf(st);
        works.push_back(work);
        ratios.push_back(
            work > 0 ? PairedRatio::MedianOf(o) / work : std::numeric_limits<double>::infinity());
    }
    estimate.workLow = Percentile(works, 0.025);
    estimate.workHigh = Percentile(works, 0.975);
    estimate.ratioLow = Percentile(ratios, 0.025);
    estimate.ratioHigh = Percentile(ratios, 0.975);
    return estimate;
}

// Rounds in turn: the first index build and search in this process, grep over
// the pages and grep over an empty folder (its start), which of the three goes
// first turning from round to round. "ratio" is ours over grep's whole run, the
// median of the rounds with its spread; "work_ratio" ours over grep's work (see
// WorkEstimate), taken from more rounds, up to 400, until the work is
// measurable, and left out, with a note, where it is not.
void HelpInProcessAgainstGrep(benchmark::State& state)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    const int pages = int(state.range(0));
    const QString folder = Pages(pages).Folder();
    const QStringList grepArguments = GrepArguments(folder);
    const QStringList grepStartArguments = GrepArguments(Pages(0).Folder());
    // Both read the pages once before the rounds, so both find them in memory.
    IndexAndSearch(folder);
    if (RunGrep(grep, grepArguments).wall < 0 || RunGrep(grep, grepStartArguments).wall < 0) {
        state.SkipWithError("grep failed");
        return;
    }
    const size_t batch = pages > 1000 ? 9 : 25;
    constexpr size_t MaxRounds = 400;
    const std::string label = "help in process / grep ms at " + std::to_string(pages) + " pages";
    std::vector<double> ours, whole, start;
    // One round; false when grep failed.
    const auto takeRound = [&] {
        const size_t index = ours.size();
        double figures[3] = {};
        for (size_t turn = 0; turn < 3; ++turn) {
            const size_t side = (index + turn) % 3;
            if (side == 0) {
                QElapsedTimer timer;
                timer.start();
                benchmark::DoNotOptimize(IndexAndSearch(folder));
                figures[0] = double(timer.nsecsElapsed()) / 1e6;
            } else {
                figures[side] = RunGrep(grep, side == 1 ? grepArguments : grepStartArguments).wall;
            }
        }
        if (figures[1] < 0 || figures[2] < 0)
            return false;
        ours.push_back(figures[0]);
        whole.push_back(figures[1]);
        start.push_back(figures[2]);
        std::fprintf(stderr, "%s round %zu: %.2f / %.2f, grep's start %.2f\n", label.c_str(), index + 1,
            figures[0], figures[1], figures[2]);
        return true;
    };
    for (auto _ : state) {
        WorkEstimate estimate;
        bool failed = false;
        do {
            for (size_t i = 0; i < batch && !failed; ++i)
                failed = !takeRound();
            if (!failed)
                estimate = EstimateWork(ours, whole, start);
        } while (!failed && !estimate.Measurable() && ours.size() < MaxRounds);
        if (failed) {
            state.SkipWithError("grep failed");
            break;
        }
        ReportPairs(state, PairFigures(ours, whole, ours.size()), "help_ms", "grep_ms");
        state.counters["grep_start_ms"] = PairedRatio::MedianOf(start);
        state.counters["grep_work_ms"] = estimate.work;
        state.counters["grep_work_low"] = estimate.workLow;
        state.counters["grep_work_high"] = estimate.workHigh;
        char note[200];
        if (estimate.Measurable()) {
            state.counters["work_ratio"] = estimate.ratio;
            state.counters["work_ratio_low"] = estimate.ratioLow;
            state.counters["work_ratio_high"] = estimate.ratioHigh;
            std::snprintf(note, sizeof note, "; against grep's work %.3f (95%%: %.3f to %.3f)",
                estimate.ratio, estimate.ratioLow, estimate.ratioHigh);
        } else {
            std::snprintf(note, sizeof note,
                "; no work ratio: grep's work %.2f ms (95%%: %.2f to %.2f) not pinned down after %zu rounds",
                estimate.work, estimate.workLow, estimate.workHigh, ours.size());
        }
        std::fprintf(stderr, "%s%s\n", label.c_str(), note);
        state.SetLabel(
            "first index build + search in this process; grep a new process per call" + std::string(note));
    }
}
BENCHMARK(HelpInProcessAgainstGrep)->Arg(500)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);

void HelpIndexAndSearch(benchmark::State& state)
{
    const QString folder = Pages(int(state.range(0))).Folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(IndexAndSearch(folder));
}
BENCHMARK(HelpIndexAndSearch)->Arg(500)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
