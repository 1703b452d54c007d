// Saving and opening results documents of a sixteenth, a quarter and all of the
// largest text a results file holds (2 MiB), repetitive and varied (block size
// 9): warm in this process next to libbz2 on the same text, and as a process of
// its own (results-file) next to the bzip2 program; and opening the largest
// chat a results file can hold into the chat log at its highest line limit.
#include "bench/results_file.h"

#include "core/compressed_buffers.h"
#include "core/file_helpers.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "network/chat_log.h"
#include "paired_ratio.h"
#include "process_run.h"
#include "results_document.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <bzlib.h>

namespace {

constexpr int Rows = core::ScoreLinesCeiling;

// What a results file is saved from: score rows, chat and the document's names.
struct DocumentFields {
    DocumentFields(int scoreRows, int chatRows)
        : scores(24, 6, scoreRows)
        , chat(2, chatRows)
    {
    }
    bench::ResultsFileContext Context(SilentUi& ui)
    {
        return bench::ResultsFileContext { scores, chat, fileName, password, lastSavePath, texts, version,
            ResultsBlockSize, ui };
    }
    QByteArray Bytes()
    {
        SilentUi ui;
        QByteArray bytes;
        core::TextToBytes(bench::BuildResultsText(Context(ui)), bytes);
        return bytes;
    }

    core::TextTable3D scores;
    core::TextTable chat;
    QString fileName, password, lastSavePath;
    appearance::TextTables texts;
    QString version = "1.0.0";
};

// Two kinds of document. A repetitive one: every test's rows from the same few
// users and numbers that repeat, and a chat of lines that differ only in their
// number, as a long session of one group leaves it. A varied one: users,
// figures and chat words drawn at random, as many groups' results gathered in
// one file leave it.
enum class Kind { Repetitive, Varied };

const char* KindName(Kind kind)
{
    return kind == Kind::Repetitive ? "repetitive" : "varied";
}

// A document whose text is exactly `bytes` long: about seven tenths of it score
// rows (all 24 tests, at most the row ceiling), the rest chat, the last line
// made up to the exact size.
struct SizedDocument : DocumentFields {
    SizedDocument(Kind kind, qsizetype bytes)
        : DocumentFields(ScoreRows(bytes), 1)
        , random(kind == Kind::Repetitive ? 1 : 20240611)
    {
        const QStringList fewUsers { "Alice", "Bob", "Carol", "Dmitri", "Eve", "Frank" };
        const bool varied = kind == Kind::Varied;
        const int rows = scores.Rows();
        for (int test = 0; test < 24; ++test) {
            for (int row = 0; row < rows; ++row) {
                auto cell = [&](int field) -> QString& { return scores.Cell(test, field, row); };
                if (varied) {
                    cell(0) = Word(3) + QString::number(Pick(1000));
                    cell(1) = QString::number(Pick(9000000)) + " it/s";
                    cell(2) = QString::number(Pick(100)) + "." + QString::number(Pick(100)) + "% (normal)";
                    cell(3) = QString::number(Pick(100)) + "% of " + QString::number(1024 << Pick(6)) + "MiB";
                    cell(4) = QString::number(Pick(60)) + " (" + QString::number(Pick(600)) + ")";
                    cell(5) = test >= 7 && test <= 12 ? "/mnt/" + Word(2) : "";
                } else {
                    cell(0) = fewUsers[(row + test) % fewUsers.size()];
                    cell(1) = QString::number(1000 + (row * 37 + test) % 9000) + " it/s";
                    cell(2) = QString::number(80 + row % 20) + ".25% (normal)";
                    cell(3) = QString::number(row % 100) + "% of 16384MiB";
                    cell(4) = QString::number(row % 30) + " (" + QString::number(row % 90) + ")";
                    cell(5) = test >= 7 && test <= 12 ? "/ (root)" : "";
                }
            }
        }
        // Chat lines to within two lines of the size, then a last line of the
        // rest, its length corrected to the exact size by measuring.
        const QChar pad = QLatin1Char(varied ? char('a' + Pick(26)) : '.');
        qsizetype size = Bytes().size();
        for (int line = 0; size < bytes; ++line) {
            const QString speaker = varied ? Word(2) + QString::number(Pick(100)) : fewUsers[line % fewUsers.size()];
            QString text = varied ? Sentence() : "line " + QString::number(line) + " of the evening's chat, all fine";
            const qsizetype lineBytes = speaker.toUtf8().size() + text.toUtf8().size() + 2;
            if (size + 2 * lineBytes > bytes)
                text = QString(std::max<qsizetype>(0, bytes - size - speaker.size() - 2), pad);
            core::AddRow(chat);
            chat.Cell(0, chat.LastRow()) = speaker;
            chat.Cell(1, chat.LastRow()) = text;
            size += speaker.toUtf8().size() + text.toUtf8().size() + 2;
        }
        QString& last = chat.Cell(1, chat.LastRow());
        const qsizetype off = Bytes().size() - bytes;
        if (off > 0)
            last.chop(std::min(off, last.size()));
        else
            last += QString(-off, pad);
    }

private:
    // The score rows kept per test (the table's size: every row is saved, also
    // an empty one): a full row of the repetitive document is about 62 bytes.
    static int ScoreRows(qsizetype bytes) { return std::clamp<int>(int(bytes * 7 / 10 / (24 * 62)), 1, Rows); }
    int Pick(int below) { return int(random() % unsigned(below)); }
    // A made-up word of `syllables` syllables.
    QString Word(int syllables)
    {
        static const char* const parts[] = { "ba", "ke", "ri", "so", "tu", "lan", "mor", "vex", "qui", "dra", "pel",
            "zon", "fi", "gra", "hu", "jo", "nei", "wy", "ost", "cal" };
        QString word;
        for (int i = 0; i < syllables; ++i)
            word += QLatin1String(parts[Pick(int(std::size(parts)))]);
        return word;
    }
    QString Sentence()
    {
        QString text;
        const int words = 4 + Pick(12);
        for (int i = 0; i < words; ++i)
            text += (i ? " " : "") + Word(1 + Pick(3));
        return text + (Pick(3) ? "." : "?");
    }
    std::mt19937 random;
};

// The sizes of the bench: a sixteenth, a quarter and all of the largest text a
// results file holds.
qsizetype SizeOf(int divisor)
{
    return core::ResultsFileMaxLength / divisor;
}

SizedDocument& Document(Kind kind = Kind::Repetitive, int divisor = 1)
{
    static std::map<std::pair<Kind, int>, std::unique_ptr<SizedDocument>> documents;
    auto& document = documents[{ kind, divisor }];
    if (!document)
        document = std::make_unique<SizedDocument>(kind, SizeOf(divisor));
    return *document;
}

QByteArray DocumentBytes()
{
    return Document().Bytes();
}

void SaveFullDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("full.bnt");
    SilentUi ui;
    auto context = Document().Context(ui);
    for (auto _ : state) {
        if (!bench::SaveResultsFile(path, context)) {
            state.SkipWithError(qPrintable(ui.lastMessage));
            break;
        }
    }
    state.counters["text_bytes"] = double(DocumentBytes().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * DocumentBytes().size());
}
BENCHMARK(SaveFullDocument)->Unit(benchmark::kMillisecond);

void OpenFullDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("full.bnt");
    SilentUi ui;
    auto saveContext = Document().Context(ui);
    if (!bench::SaveResultsFile(path, saveContext)) {
        state.SkipWithError(qPrintable(ui.lastMessage));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        core::TextTable3D scores(24, 6, Rows);
        const core::TextTable chat(2, 1);
        QString fileName, password, lastSavePath;
        SilentUi openUi;
        bench::ResultsFileContext context { scores, chat, fileName, password, lastSavePath, Document().texts,
            Document().version, ResultsBlockSize, openUi };
        state.ResumeTiming();
        if (bench::OpenResultsFile(path, context) != bench::OpenOutcome::Opened) {
            state.SkipWithError("the saved document did not open whole");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * DocumentBytes().size());
}
BENCHMARK(OpenFullDocument)->Unit(benchmark::kMillisecond);

// The two halves of opening: decompressing the file's bytes, and reading the
// records of the text into fresh tables.
void DecompressFullDocument(benchmark::State& state)
{
    QByteArray compressed = DocumentBytes();
    core::CompressBuffer(compressed, ResultsBlockSize);
    for (auto _ : state) {
        QByteArray bytes = compressed;
        int length = core::ResultsFileMaxLength;
        benchmark::DoNotOptimize(core::DecompressBuffer(bytes, length));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * DocumentBytes().size());
}
BENCHMARK(DecompressFullDocument)->Unit(benchmark::kMillisecond);

void ReadFullDocumentRecords(benchmark::State& state)
{
    SilentUi ui;
    const QString text = bench::BuildResultsText(Document().Context(ui));
    for (auto _ : state) {
        state.PauseTiming();
        core::TextTable3D scores(24, 6, Rows);
        const core::TextTable chat(2, 1);
        QString fileName, password, lastSavePath;
        SilentUi openUi;
        bench::ResultsFileContext context { scores, chat, fileName, password, lastSavePath, Document().texts,
            Document().version, ResultsBlockSize, openUi };
        state.ResumeTiming();
        int64_t version = 0;
        benchmark::DoNotOptimize(bench::LoadResultsText(text, context, version));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * DocumentBytes().size());
}
BENCHMARK(ReadFullDocumentRecords)->Unit(benchmark::kMillisecond);

// Our compression alone, for a like-for-like look at libbz2's below.
void CompressBlock9(benchmark::State& state)
{
    const QByteArray text = DocumentBytes();
    for (auto _ : state) {
        QByteArray bytes = text;
        core::CompressBuffer(bytes, ResultsBlockSize);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(CompressBlock9)->Unit(benchmark::kMillisecond);

// --- Against libbz2 and the bzip2 program --------------------------------------------

// libbz2's one-call functions at the block size results files are saved at:
// one block after another on the calling thread, where our compression spreads
// its blocks over threads. Empty when the library refused.
QByteArray Libbz2Compressed(const QByteArray& text)
{
    QByteArray out(qsizetype(core::CompressCapacity(text.size())), Qt::Uninitialized);
    unsigned int length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.constData()),
            unsigned(text.size()), ResultsBlockSize, 0, 0)
        != BZ_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

QByteArray Libbz2Decompressed(const QByteArray& compressed)
{
    QByteArray out(core::ResultsFileMaxLength, Qt::Uninitialized);
    unsigned int length = unsigned(out.size());
    if (compressed.isEmpty()
        || BZ2_bzBuffToBuffDecompress(out.data(), &length, const_cast<char*>(compressed.constData()),
               unsigned(compressed.size()), 0, 0)
            != BZ_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

void Libbz2Compress(benchmark::State& state)
{
    const QByteArray text = DocumentBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Libbz2Compressed(text).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Libbz2Compress)->Unit(benchmark::kMillisecond);

void Libbz2Decompress(benchmark::State& state)
{
    const QByteArray text = DocumentBytes();
    const QByteArray compressed = Libbz2Compressed(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(Libbz2Decompressed(compressed).size());
    state.counters["compressed_bytes"] = double(compressed.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Libbz2Decompress)->Unit(benchmark::kMillisecond);

// Milliseconds of wall clock and of this process's processor time (all its
// threads) that `work` takes; negative when it failed.
ProcessTime TimeHere(const std::function<bool()>& work)
{
    const auto processorMs = [] {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    const double processor = processorMs();
    QElapsedTimer timer;
    timer.start();
    const bool done = work();
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    return done ? ProcessTime { wall, processorMs() - processor } : ProcessTime {};
}

// One side of a comparison: its name in the counters (NAME_ms, NAME_cpu_ms,
// NAME_file_bytes), one timed round and the file it saves.
struct Side {
    std::string name;
    std::function<ProcessTime()> measure;
    QString file;
};

// Short runs scatter most on a shared machine: more pairs for them.
int PairCount(int divisor)
{
    return divisor >= 16 ? 15 : divisor >= 4 ? 11 : 9;
}

// The benchmark's one iteration: pairs taken in turn, "ratio" ours over
// theirs by the wall clock, the time a user waits, and "cpu_ratio" by
// processor time, each the median of the pairs with their spread, and ours in
// milliseconds per MiB of text, which stays put as the size grows where the
// time grows linearly.
void ComparePairs(benchmark::State& state, const std::string& label, qsizetype textBytes, const Side& ours,
    const Side& theirs)
{
    std::vector<double> oursProcessor, theirsProcessor;
    const auto wallOf = [](const Side& side, std::vector<double>& processor) {
        return [&side, &processor] {
            const ProcessTime time = side.measure();
            processor.push_back(time.processor);
            return time.wall;
        };
    };
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(PairCount(int(state.range(1))), wallOf(ours, oursProcessor),
            wallOf(theirs, theirsProcessor), label.c_str());
        if (pairs.ratios.empty()) {
            state.SkipWithError("a side did not save and read back the document whole");
            break;
        }
        ReportPairs(state, pairs, ours.name + "_ms", theirs.name + "_ms");
        const PairedRatio processor = PairFigures(oursProcessor, theirsProcessor, pairs.ratios.size());
        ReportRatio(state, processor, "cpu_ratio");
        state.counters[ours.name + "_cpu_ms"] = processor.measured;
        state.counters[theirs.name + "_cpu_ms"] = processor.reference;
        state.counters[ours.name + "_ms_per_MiB"] = pairs.measured / (double(textBytes) / (1024 * 1024));
    }
    for (const Side* side : { &ours, &theirs })
        state.counters[side->name + "_file_bytes"] = double(QFileInfo(side->file).size());
}

// Each comparison at a sixteenth, a quarter and all of the largest text, for
// both kinds of document.
void ComparedSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({ { 0, 1 }, { 16, 4, 1 } })
        ->ArgNames({ "varied", "divisor" })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// A saved file reaches the disk, with its folder's entry, as our save does for
// its own file before it counts as saved.
void SyncFileAndFolder(const QString& path)
{
    for (const QString& name : { path, QFileInfo(path).absolutePath() }) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One document of the comparisons: its kind and size from the benchmark's
// arguments, its text checked to be the size the bench names.
SizedDocument* ComparedDocument(benchmark::State& state, std::string& name)
{
    const Kind kind = state.range(0) == 0 ? Kind::Repetitive : Kind::Varied;
    const int divisor = int(state.range(1));
    SizedDocument& document = Document(kind, divisor);
    const qsizetype bytes = document.Bytes().size();
    if (bytes != SizeOf(divisor)) {
        state.SkipWithError("the document's text is not the size the bench names");
        return nullptr;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s, 1/%d of the largest text (%lld bytes)", KindName(kind), divisor,
        (long long)bytes);
    name = text;
    state.counters["text_bytes"] = double(bytes);
    return &document;
}

// Both sides warm in this process, after one untimed round each, from the
// document in memory to the document read back from a file on the disk: our
// save (record text, compression, a new file flushed to the disk and put in
// place, its folder flushed) and open (read, decompression, the records into
// fresh tables), against libbz2 compressing the same text at the same block
// size, written by the same save, read back and decompressed.
void SaveOpenVersusLibbz2(benchmark::State& state)
{
    std::string name;
    SizedDocument* document = ComparedDocument(state, name);
    if (!document)
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath("full.bnt");
    const QString libbz2Path = dir.filePath("full.txt.bz2");
    SilentUi ui;
    auto saveContext = document->Context(ui);
    const QByteArray text = document->Bytes();
    auto ours = [&] {
        core::TextTable3D scores(24, 6, Rows);
        const core::TextTable chat(2, 1);
        QString fileName, password, lastSavePath;
        SilentUi openUi;
        bench::ResultsFileContext openContext { scores, chat, fileName, password, lastSavePath,
            document->texts, document->version, ResultsBlockSize, openUi };
        return TimeHere([&] {
            return bench::SaveResultsFile(path, saveContext)
                && bench::OpenResultsFile(path, openContext) == bench::OpenOutcome::Opened;
        });
    };
    QByteArray readBack;
    auto libbz2 = [&] {
        return TimeHere([&] {
            readBack = QByteArray();
            const QByteArray compressed = Libbz2Compressed(text);
            if (compressed.isEmpty() || !core::SaveBytes(libbz2Path, compressed))
                return false;
            readBack = Libbz2Decompressed(ReadWhole(libbz2Path));
            return !readBack.isEmpty();
        });
    };
    if (ours().wall < 0 || libbz2().wall < 0 || readBack != text) {
        state.SkipWithError("a side did not save and read back the document whole");
        return;
    }
    ComparePairs(state,
        name + ", save+open / libbz2 at block size 9 + save + decompress (both warm in this process)",
        text.size(), { "ours", ours, path }, { "libbz2", libbz2, libbz2Path });
    state.SetLabel(name + "; both warm in this process");
}
BENCHMARK(SaveOpenVersusLibbz2)->Apply(ComparedSizes);

// Both sides as new processes, from the text in a file to the document read
// back from a file on the disk: results-file (its start, the text read into a
// document, our save and open as above) against the bzip2 program, -9, from
// the text file to a compressed file, which this bench then flushes to the
// disk with its folder (no process of its own), and -d from that file to a
// text file. Our side starts one process, bzip2's two. The programs and files
// are in the page cache after one untimed round each.
void SaveOpenProcessVersusBzip2(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable("bzip2");
    if (program.isEmpty()) {
        state.SkipWithError("bzip2 not found");
        return;
    }
    std::string name;
    SizedDocument* document = ComparedDocument(state, name);
    if (!document)
        return;
    QTemporaryDir dir;
    const QString textPath = dir.filePath("full.txt");
    const QString path = dir.filePath("full.bnt");
    const QString compressedPath = dir.filePath("full.txt.bz2");
    const QString outputPath = dir.filePath("out.txt");
    const QByteArray text = document->Bytes();
    {
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("the text could not be written for the processes");
            return;
        }
    }
    const QString tool = QStringLiteral(BRONTAL_RESULTS_FILE);
    const QStringList toolArguments { "--rows", QString::number(document->scores.Rows()), textPath, path };
    auto ours = [&] { return RunProcess(tool, toolArguments); };
    auto bzip2 = [&]() -> ProcessTime {
        QElapsedTimer timer;
        timer.start();
        const ProcessTime compress = RunProcess(program, { "-9", "-c", textPath }, compressedPath);
        SyncFileAndFolder(compressedPath);
        const ProcessTime decompress = RunProcess(program, { "-d", "-c", compressedPath }, outputPath);
        if (compress.wall < 0 || decompress.wall < 0)
            return {};
        return { double(timer.nsecsElapsed()) / 1e6, compress.processor + decompress.processor };
    };
    // Each side's file holds the same text: ours decompressed is the text it was given.
    const auto savedText = [&] {
        QByteArray bytes = ReadWhole(path);
        int length = core::ResultsFileMaxLength;
        return core::DecompressBuffer(bytes, length) == BZ_OK ? bytes : QByteArray();
    };
    if (ours().wall < 0 || bzip2().wall < 0 || savedText() != text || ReadWhole(outputPath) != text) {
        state.SkipWithError("a process did not save and read back the document whole");
        return;
    }
    ComparePairs(state, name + ", results-file / bzip2 -9 + sync + bzip2 -d (each a new process)",
        text.size(), { "ours", ours, path }, { "bzip2", bzip2, compressedPath });
    state.SetLabel(name + "; each side from new processes");
}
BENCHMARK(SaveOpenProcessVersusBzip2)->Apply(ComparedSizes);

// --- The largest chat a results file holds ------------------------------------------

// A record holds at most SplitRowLimit rows and the reader takes at most
// ResultsFileMaxLength bytes of text, so the largest chat a file brings is
// SplitRowLimit lines whose texts fill the 2 MiB. Opening appends each line to
// the chat log at the highest line limit, as the window does (bad-word filter
// on); the log is full after its first 5,000 lines, so every later line drops
// the oldest. The smaller documents hold the same lines, fewer of them, and the
// largest is opened once more at the default limit of 100: the time following
// the number of lines and not the limit is the open growing linearly.
class ChatLogUi : public SilentUi {
public:
    explicit ChatLogUi(int limit)
    {
        rules.maxLines = limit;
        network::ResetChatTable(chat, "banner", " ", rules);
    }
    void AddChatLines(const core::TextTable& rows) override { network::AppendFileChatLines(chat, rows, rules); }

    core::TextList badWords { "blorp", "snarf", "wuzzle", "grint", "flob" };
    core::TextTable chat { 2, 1 };
    core::FileChatLines fileChat;
    network::ChatLogRules rules { core::ChatLinesCeiling, &badWords, true, &fileChat };
};

struct ChatDocument : DocumentFields {
    ChatDocument(int lines, int textLength)
        : DocumentFields(1, lines)
    {
        const QStringList users { "Alice", "Bob", "Carol", "Dmitri", "Eve", "Frank" };
        for (int line = 0; line < lines; ++line) {
            chat.Cell(0, line) = users[line % users.size()];
            chat.Cell(1, line) = QString::number(line) + QString(textLength, QLatin1Char('.'));
        }
    }
};

// The text length that makes SplitRowLimit chat lines fill the reader's limit.
int LargestChatTextLength()
{
    const int lines = core::SplitRowLimit;
    const qsizetype bare = ChatDocument(lines, 0).Bytes().size();
    return int((core::ResultsFileMaxLength - bare) / lines);
}

void OpenLargestChat(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int limit = int(state.range(1));
    const int textLength = LargestChatTextLength();
    ChatDocument document(lines, textLength);
    QTemporaryDir dir;
    const QString path = dir.filePath("chat.bnt");
    SilentUi saveUi;
    auto saveContext = document.Context(saveUi);
    const qsizetype textBytes = document.Bytes().size();
    if (textBytes > core::ResultsFileMaxLength || !bench::SaveResultsFile(path, saveContext)) {
        state.SkipWithError("the chat document does not fit one results file");
        return;
    }
    const int kept = std::min(lines, limit - 1) + 3;
    for (auto _ : state) {
        state.PauseTiming();
        core::TextTable3D scores(24, 6, 1);
        const core::TextTable chat(2, 1);
        QString fileName, password, lastSavePath;
        auto ui = std::make_unique<ChatLogUi>(limit);
        bench::ResultsFileContext context { scores, chat, fileName, password, lastSavePath, document.texts,
            document.version, ResultsBlockSize, *ui };
        state.ResumeTiming();
        const bool opened = bench::OpenResultsFile(path, context) == bench::OpenOutcome::Opened;
        state.PauseTiming();
        if (!opened || ui->chat.Rows() != kept || ui->fileChat.rows.Rows() != lines) {
            state.SkipWithError("the chat did not open whole");
            break;
        }
        ui.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["text_bytes"] = double(textBytes);
    state.counters["per_line"]
        = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("a file holds at most " + std::to_string(core::ResultsFileMaxLength) + " bytes of text");
}
BENCHMARK(OpenLargestChat)
    ->Args({ core::SplitRowLimit / 8, core::ChatLinesCeiling })
    ->Args({ core::SplitRowLimit / 4, core::ChatLinesCeiling })
    ->Args({ core::SplitRowLimit / 2, core::ChatLinesCeiling })
    ->Args({ core::SplitRowLimit, core::ChatLinesCeiling })
    ->Args({ core::SplitRowLimit, 100 })
    ->ArgNames({ "chat_lines", "limit" })
    ->Unit(benchmark::kMillisecond);

} // namespace
