// Showing a page in the two page views, Brontal's web view and Quorva's help page
// view (loaded from a local file, laid out and painted once), from 64 KB to 4 MB:
// pages that once laid out in more than linear time against ordinary words of the
// same bytes laid out alike. One word as long as the page, and a letter followed
// by letters that each carry a combining mark, against one paragraph of words;
// an inline style sheet of class rules with as many paragraphs using them, and one
// table of rows of 50 cells, against paragraphs of words. Processor time, in 7
// pairs taken in turn; the goal is each within three times its words, at every
// size.
#include "help/page_view.h"
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"

#include "paired_ratio.h"
#include "support/process_usage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

enum class View { Brontal, Quorva };

constexpr int Pairs = 7;

// Processor seconds to open the file in a new view of that kind and paint it once.
double Show(View kind, const QString& folder, const QString& file)
{
    const double start = testsupport::ProcessorSeconds();
    if (kind == View::Brontal) {
        platform::inet::Transfer transfer;
        platform::webview::WebView view(transfer);
        view.resize(800, 600);
        view.Navigate(QUrl::fromLocalFile(folder + file).toString());
        view.grab();
    } else {
        help::HelpPageView view;
        view.resize(800, 600);
        view.SetHelpFolder(folder);
        view.setSource(QUrl::fromLocalFile(folder + file));
        view.grab();
    }
    return testsupport::ProcessorSeconds() - start;
}

// The page as the bytes of a file, exactly that many: the part repeated between
// head and tail as often as it fits, then spaces.
QByteArray Page(qsizetype bytes, const QByteArray& head, const QByteArray& part, const QByteArray& tail)
{
    const qsizetype room = bytes - head.size() - tail.size();
    const QByteArray parts = part.repeated(room / part.size());
    return head + parts + QByteArray(room - parts.size(), ' ') + tail;
}

const QByteArray Head = "<html><head><meta charset=\"utf-8\"></head><body>";
const QByteArray Tail = "</body></html>";

// Paragraphs of ordinary words: the reference of a page of many elements.
QByteArray Paragraphs(qsizetype bytes)
{
    return Page(bytes, Head, "<p>" + QByteArray("letters ").repeated(80) + "</p>\n", Tail);
}

// One paragraph of ordinary words: the reference of a page that is one paragraph,
// which the document lays out whole before it paints any of it.
QByteArray Paragraph(qsizetype bytes)
{
    return Page(bytes, Head + "<p>", "letters ", "</p>" + Tail);
}

QByteArray LongWord(qsizetype bytes)
{
    return Page(bytes, Head + "<p>", "w", "</p>" + Tail);
}

// "x" and then letters each followed by a combining acute accent.
QByteArray MarkedLetters(qsizetype bytes)
{
    return Page(bytes, Head + "<p>x", "e\xCC\x81", "</p>" + Tail);
}

// Half the bytes a style sheet of class rules, half paragraphs each naming one.
QByteArray StyleRules(qsizetype bytes)
{
    const QByteArray rule = ".c%1 { color: #204060; margin-left: 2px }\n";
    const QByteArray element = "<p class=\"c%1\">styled words</p>\n";
    const int count = int(bytes / 2 / (rule.size() + 4));
    QByteArray rules, elements;
    for (int i = 0; i < count; ++i) {
        rules += QString::fromLatin1(rule).arg(i).toLatin1();
        elements += QString::fromLatin1(element).arg(i).toLatin1();
    }
    const QByteArray head = "<html><head><meta charset=\"utf-8\"><style>" + rules + "</style></head><body>";
    return Page(bytes, head + elements.left(bytes - head.size() - Tail.size()), " ", Tail);
}

QByteArray Table(qsizetype bytes)
{
    return Page(bytes, Head + "<table>", "<tr>" + QByteArray("<td>cell</td>").repeated(50) + "</tr>\n",
        "</table>" + Tail);
}

using PageMaker = QByteArray (*)(qsizetype);

void Case(benchmark::State& state, View kind, PageMaker measured, PageMaker reference)
{
    const qsizetype bytes = std::min<qsizetype>(state.range(0), platform::webview::MaxViewBytes);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    for (const auto& [name, page] : { std::pair { "measured.html", measured(bytes) },
             std::pair { "reference.html", reference(bytes) } }) {
        QFile file(folder + QLatin1String(name));
        if (page.size() != bytes || !file.open(QIODevice::WriteOnly) || file.write(page) != bytes) {
            state.SkipWithError("the pages could not be written");
            return;
        }
    }
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            Pairs, [&] { return Show(kind, folder, QStringLiteral("measured.html")); },
            [&] { return Show(kind, folder, QStringLiteral("reference.html")); });
        ReportPairs(state, pairs, "case_s", "paragraphs_s");
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

#define PAGE_CASE(name, reference)                                                                    \
    BENCHMARK_CAPTURE(Case, name##_Brontal, View::Brontal, name, reference)                           \
        ->RangeMultiplier(4)                                                                          \
        ->Range(64 << 10, 4 << 20)                                                                    \
        ->Iterations(1)                                                                               \
        ->Unit(benchmark::kSecond);                                                                   \
    BENCHMARK_CAPTURE(Case, name##_Quorva, View::Quorva, name, reference)                             \
        ->RangeMultiplier(4)                                                                          \
        ->Range(64 << 10, 4 << 20)                                                                    \
        ->Iterations(1)                                                                               \
        ->Unit(benchmark::kSecond)

PAGE_CASE(LongWord, Paragraph);
PAGE_CASE(MarkedLetters, Paragraph);
PAGE_CASE(StyleRules, Paragraphs);
PAGE_CASE(Table, Paragraphs);
