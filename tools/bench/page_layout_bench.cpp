// Showing a page in a page view (the markup made ready for layout, then set and
// painted once), from 64 KB to 4 MB: one word as long as the page against the
// same bytes as ordinary words, in a page and as plain text; and a page that is
// one table of 50 cells a row against a page of the same size without the table
// (the same words, one paragraph a row). Processor time, in pairs; the table
// pairs also give the memory the view holds once the page is shown.
#include "platform/richtext/page_content.h"

#include "paired_ratio.h"
#include "support/process_usage.h"

#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

enum class Kind { Page, PlainText };

// Processor seconds to show the page; memory, when asked, the most in MiB it took.
double Show(const QString& text, Kind kind, double* memoryMiB = nullptr)
{
    // What earlier pages freed goes back first, so that it is not counted as taken again.
    malloc_trim(0);
    testsupport::ResetPeakMemory();
    const qint64 before = testsupport::CurrentMemoryKiB();
    const double start = testsupport::ProcessorSeconds();
    QTextBrowser view;
    view.resize(800, 600);
    if (kind == Kind::Page)
        view.setHtml(platform::richtext::PageForLayout(text, QStringLiteral("Cut here.")));
    else
        view.setPlainText(platform::richtext::PlainTextForLayout(text));
    view.grab();
    const double seconds = testsupport::ProcessorSeconds() - start;
    if (memoryMiB)
        *memoryMiB = std::max(*memoryMiB, double(testsupport::PeakMemoryKiB() - before) / 1024);
    return seconds;
}

QString Words(qsizetype bytes)
{
    QString words = QStringLiteral("letters ").repeated(bytes / 8 + 1);
    words.truncate(bytes);
    return words;
}

QString InPage(const QString& body)
{
    return "<html><body><p>" + body + "</p></body></html>";
}

void LongWord(benchmark::State& state, Kind kind)
{
    const qsizetype bytes = state.range(0);
    const QString word(bytes, QLatin1Char('w'));
    const QString measured = kind == Kind::Page ? InPage(word) : word;
    const QString reference = kind == Kind::Page ? InPage(Words(bytes)) : Words(bytes);
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            3, [&] { return Show(measured, kind); }, [&] { return Show(reference, kind); });
        ReportPairs(state, pairs, "word_s", "words_s");
    }
}

void LongWordInAPage(benchmark::State& state)
{
    LongWord(state, Kind::Page);
}

void LongWordAsPlainText(benchmark::State& state)
{
    LongWord(state, Kind::PlainText);
}

// Rows of 50 cells of a short word each, as a table or as paragraphs.
void LargeTable(benchmark::State& state)
{
    const QString cells = QStringLiteral("<td>cell</td>").repeated(50);
    const QString words = QStringLiteral("cell ").repeated(50);
    const int rows = int(state.range(0) / (cells.size() + 9));
    const QString table
        = "<html><body><table>" + ("<tr>" + cells + "</tr>").repeated(rows) + "</table></body></html>";
    // The same size: paragraphs padded to the row's length.
    QString paragraph = "<p>" + words;
    paragraph += QString(cells.size() + 9 - paragraph.size() - 4, QLatin1Char(' ')) + "</p>";
    const QString page = "<html><body>" + paragraph.repeated(rows) + "</body></html>";
    double tableMiB = 0, pageMiB = 0;
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            3, [&] { return Show(table, Kind::Page, &tableMiB); },
            [&] { return Show(page, Kind::Page, &pageMiB); });
        ReportPairs(state, pairs, "table_s", "page_s");
    }
    state.counters["table_MiB"] = tableMiB;
    state.counters["page_MiB"] = pageMiB;
    state.counters["bytes"] = double(table.size());
}

} // namespace

BENCHMARK(LongWordInAPage)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(LongWordAsPlainText)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(LargeTable)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Iterations(1)->Unit(benchmark::kSecond);
