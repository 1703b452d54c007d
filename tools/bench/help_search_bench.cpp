// The help window's page index and word search over 500 generated pages, next to
// "grep -ric" of the same words over the same folder. Run by hand, for example:
//   build/tools/bench/help_search_bench --benchmark_repetitions=5
// HelpVersusGrep reports the ratio of the two (target: at most 2).
#include "help/page_index.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int PageCount = 500;
constexpr int FolderCount = 10;
constexpr int WordsPerPage = 600; // about 4 KB of text, a little above the shipped pages
const QString SearchText = QStringLiteral("Disk memory");

const char* const Vocabulary[] = { "the", "test", "score", "runs", "window", "disk", "memory", "drive",
    "session", "chat", "result", "&amp;", "processor", "speed", "file", "<b>", "sound", "video", "network",
    "page", "option", "menu", "theme", "language", "Disk", "MEMORY", "graph", "report", "user", "server" };

// The generated help folder, made once per run.
class PageFolder {
public:
    PageFolder()
    {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<size_t> pick(0, std::size(Vocabulary) - 1);
        for (int page = 0; page < PageCount; ++page) {
            const QString folder = page < PageCount / 2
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

const PageFolder& Pages()
{
    static const auto pages = std::make_unique<PageFolder>();
    return *pages;
}

// What the window does on the first switch to the search view and one search.
int IndexAndSearch()
{
    help::HelpIndexTables tables;
    help::FillPageIndex(Pages().Folder(), tables.PageIndex);
    return help::SearchHelpPages(SearchText, QStringLiteral("none"), tables).resultCount;
}

// grep with the same words, case ignored, counting per file (process start included).
QString GrepProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("grep"));
}

int RunGrep(const QString& grep)
{
    QStringList arguments { QStringLiteral("-ric") };
    for (const QString& word : SearchText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        arguments << QStringLiteral("-e") << word;
    arguments << Pages().Folder();
    QProcess process;
    process.start(grep, arguments);
    process.waitForFinished(60000);
    return int(process.readAllStandardOutput().count('\n'));
}

void HelpIndexAndSearch(benchmark::State& state)
{
    Pages();
    for (auto _ : state)
        benchmark::DoNotOptimize(IndexAndSearch());
}
BENCHMARK(HelpIndexAndSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void GrepCount(benchmark::State& state)
{
    const QString grep = GrepProgram();
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    Pages();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunGrep(grep));
}
BENCHMARK(GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in the same iteration, wall clock; "ratio" is our time over grep's.
void HelpVersusGrep(benchmark::State& state)
{
    const QString grep = GrepProgram();
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    Pages();
    qint64 helpNs = 0;
    qint64 grepNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(IndexAndSearch());
        helpNs += timer.nsecsElapsed();
        timer.restart();
        benchmark::DoNotOptimize(RunGrep(grep));
        grepNs += timer.nsecsElapsed();
    }
    const double iterations = double(state.iterations());
    state.counters["help_ms"] = double(helpNs) / 1e6 / iterations;
    state.counters["grep_ms"] = double(grepNs) / 1e6 / iterations;
    state.counters["ratio"] = grepNs > 0 ? double(helpNs) / double(grepNs) : 0.0;
}
BENCHMARK(HelpVersusGrep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
