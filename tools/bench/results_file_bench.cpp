// Saving and opening results documents of a sixteenth, a quarter and all of the
// largest text a results file holds (2 MiB), repetitive and varied (block size
// 9), next to the bzip2 program on the same text; and opening the largest chat a
// results file can hold into the chat log at its highest line limit.
#include "bench/results_file.h"

#include "core/compressed_buffers.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "network/chat_log.h"
#include "paired_ratio.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class SilentUi : public bench::DocumentUi {
public:
    void ShowMessage(const QString& text, const QString&, int) override { lastMessage = text; }
    std::optional<QString> PromptForText() override { return std::nullopt; }
    void EnableMainWindow(bool, int, int) override {}
    void SetStatusText(int, const QString&) override {}
    void LayoutCurrentPage() override {}
    void AddChatLines(const core::TextTable& rows) override { chatRows += rows.Rows(); }
    void RefreshTestViews(int) override {}
    QString lastMessage;
    int chatRows = 0;
};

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
        return bench::ResultsFileContext { scores, chat, fileName, password, lastSavePath, texts, version, 9, ui };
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
        bench::ResultsFileContext context{scores,       chat, fileName, password, lastSavePath, Document().texts,
                                          Document().version, 9, openUi};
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
    core::CompressBuffer(compressed, 9);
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
        bench::ResultsFileContext context{scores,       chat, fileName, password, lastSavePath, Document().texts,
                                          Document().version, 9, openUi};
        state.ResumeTiming();
        int64_t version = 0;
        benchmark::DoNotOptimize(bench::LoadResultsText(text, context, version));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * DocumentBytes().size());
}
BENCHMARK(ReadFullDocumentRecords)->Unit(benchmark::kMillisecond);

// Our compression alone, for a like-for-like look at the bzip2 program below.
void CompressBlock9(benchmark::State& state)
{
    const QByteArray text = DocumentBytes();
    for (auto _ : state) {
        QByteArray bytes = text;
        core::CompressBuffer(bytes, 9);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(CompressBlock9)->Unit(benchmark::kMillisecond);

// Wall-clock time is the fair comparison for the bzip2 program: its work is done
// in another process, which this process's CPU time does not see.

QByteArray RunBzip2(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The bzip2 program's path; the comparison is skipped where it is not installed.
QString Bzip2Program(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable("bzip2");
    if (program.isEmpty())
        state.SkipWithError("bzip2 not found");
    return program;
}

// The bzip2 program, -9, with the same text on its standard input (process start included).
void Bzip2ProgramCompress(benchmark::State& state)
{
    const QString program = Bzip2Program(state);
    if (program.isEmpty())
        return;
    const QByteArray text = DocumentBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunBzip2(program, {"-9", "-c"}, text).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Bzip2ProgramCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void Bzip2ProgramDecompress(benchmark::State& state)
{
    const QString program = Bzip2Program(state);
    if (program.isEmpty())
        return;
    const QByteArray text = DocumentBytes();
    const QByteArray compressed = RunBzip2(program, {"-9", "-c"}, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunBzip2(program, {"-d", "-c"}, compressed).size());
    state.counters["compressed_bytes"] = double(compressed.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Bzip2ProgramDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bzip2 program from file to file, as a user runs it: no pipe for this
// process to drain, so the program's time is its own work and its start.
void RunBzip2Files(const QString& program, const QStringList& arguments, const QString& input, const QString& output)
{
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(output);
    process.start(program, arguments);
    process.waitForFinished(60000);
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

// The whole comparison, at a sixteenth, a quarter and all of the largest text a
// results file holds (2 MiB), for a repetitive and a varied document: pairs
// taken in turn, each one our save plus open against the bzip2 program's
// compress (-9) plus decompress (-d) of the same text, file to file. Both sides
// do the same durable work: our save puts its file and folder entry on the disk
// before it counts as saved, and so is the bzip2 program's compressed file
// before it is read back. Our side is warm: it runs in this process, whose code
// and tables are loaded, after one untimed save and open. The bzip2 side starts
// a new process for every call (its binary and the files are in the page cache,
// nothing else carries over). "ratio" is the median of ours over theirs, with
// the spread of the pairs.
void SaveOpenVersusBzip2(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString program = Bzip2Program(state);
    if (program.isEmpty())
        return;
    const Kind kind = state.range(0) == 0 ? Kind::Repetitive : Kind::Varied;
    const int divisor = int(state.range(1));
    SizedDocument& document = Document(kind, divisor);
    QTemporaryDir dir;
    const QString path = dir.filePath("full.bnt");
    SilentUi ui;
    auto saveContext = document.Context(ui);
    const QByteArray text = document.Bytes();
    if (text.size() != SizeOf(divisor)) {
        state.SkipWithError("the document's text is not the size the bench names");
        return;
    }
    const QString textPath = dir.filePath("full.txt");
    const QString compressedPath = dir.filePath("full.txt.bz2");
    const QString outputPath = dir.filePath("out");
    {
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("the text could not be written for the bzip2 program");
            return;
        }
    }
    RunBzip2Files(program, {"-9", "-c"}, textPath, compressedPath);
    auto saveAndOpen = [&]() -> double {
        core::TextTable3D scores(24, 6, Rows);
        const core::TextTable chat(2, 1);
        QString fileName, password, lastSavePath;
        SilentUi openUi;
        bench::ResultsFileContext openContext{scores, chat, fileName, password, lastSavePath, document.texts,
                                              document.version, 9, openUi};
        const auto t0 = Clock::now();
        const bool whole = bench::SaveResultsFile(path, saveContext)
            && bench::OpenResultsFile(path, openContext) == bench::OpenOutcome::Opened;
        const auto t1 = Clock::now();
        return whole ? std::chrono::duration<double>(t1 - t0).count() : -1;
    };
    auto bzip2 = [&] {
        const auto t0 = Clock::now();
        RunBzip2Files(program, {"-9", "-c"}, textPath, outputPath);
        SyncFileAndFolder(outputPath);
        RunBzip2Files(program, {"-d", "-c"}, compressedPath, outputPath);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    if (saveAndOpen() < 0) {
        state.SkipWithError("the document did not save and open whole");
        return;
    }
    const qsizetype fileBytes = QFileInfo(path).size();
    char sizeText[128];
    std::snprintf(sizeText, sizeof sizeText, "%s, 1/%d of the largest text (%lld bytes, file %lld bytes)",
        KindName(kind), divisor, (long long)text.size(), (long long)fileBytes);
    const std::string label = std::string(sizeText) + ", save+open (warm) / bzip2 -9 + sync + -d (new processes)";
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(9, saveAndOpen, bzip2, label.c_str());
        if (pairs.ratios.empty()) {
            state.SkipWithError("the document did not save and open whole");
            break;
        }
        ReportPairs(state, pairs, "ours_s", "bzip2_s");
    }
    state.counters["text_bytes"] = double(text.size());
    state.counters["file_bytes"] = double(fileBytes);
    state.SetLabel(std::string(sizeText) + "; ours warm in this process; bzip2 a new process per call");
}
BENCHMARK(SaveOpenVersusBzip2)
    ->ArgsProduct({ { 0, 1 }, { 16, 4, 1 } })
    ->ArgNames({ "varied", "divisor" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
            document.version, 9, *ui };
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
