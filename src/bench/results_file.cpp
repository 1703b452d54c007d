// Saving and opening results files: the record text, its compression, the
// password record and the handling of damaged and oversized files.
#include "bench/results_file.h"

#include "bench/document_password.h"
#include "bench/result_rows.h"
#include "core/compressed_buffers.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bzlib.h>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace bench {

namespace {

const QString VersionTag = QStringLiteral("verz");
const QString PasswordTag = QStringLiteral("pass");
const QString ChatTag = QStringLiteral("chat");
const QString ScoreTagStart = QStringLiteral("sc");

// The first 2 MiB of text of any stream a writer makes come from far fewer
// compressed bytes than this (bzip2 grows incompressible data by about 1%).
// Reading no further keeps a wrongly chosen huge file from exhausting memory.
constexpr qint64 ResultsFileReadLimit = qint64(16) * core::ResultsFileMaxLength;

// Inside a cell a record separator is written as the four-character separator
// escape, as on the wire; a code 30 of the cell's own is written as code 30 and
// a marker, so that it cannot merge with an escape next to it. A NUL, which ends
// a cell, is dropped.
const QChar EscapeMark(30);
const QChar OwnCodeMarker(1);

bool CellNeedsEscape(const QString& cell)
{
    for (const QChar c : cell) {
        if (c.unicode() == 0 || c == EscapeMark || c == core::RecordSeparator)
            return true;
    }
    return false;
}

void EscapeCell(QString& cell)
{
    QString escaped;
    escaped.reserve(cell.size() + 8);
    for (const QChar c : cell) {
        if (c.unicode() == 0)
            continue;
        if (c == core::RecordSeparator)
            escaped += core::SeparatorEscape;
        else if (c == EscapeMark)
            escaped.append(EscapeMark).append(OwnCodeMarker);
        else
            escaped += c;
    }
    cell = std::move(escaped);
}

// Older files hold only the separator escape; a lone code 30 there stays as it is.
void UnescapeCell(QString& cell)
{
    if (!cell.contains(EscapeMark))
        return;
    QString plain;
    plain.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] == EscapeMark && QStringView(cell).mid(i).startsWith(core::SeparatorEscape)) {
            plain += core::RecordSeparator;
            i += core::SeparatorEscape.size() - 1;
        } else if (cell[i] == EscapeMark && i + 1 < cell.size() && cell[i + 1] == OwnCodeMarker) {
            plain += EscapeMark;
            ++i;
        } else {
            plain += cell[i];
        }
    }
    cell = std::move(plain);
}

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString ChatRecordPayload(const core::TextTable& chat)
{
    bool escape = false;
    for (int row = 0; row < chat.Rows() && !escape; ++row) {
        for (int column = 0; column < chat.Columns() && !escape; ++column)
            escape = CellNeedsEscape(chat.Cell(column, row));
    }
    if (!escape)
        return core::JoinTable(chat);
    core::TextTable copy = chat;
    for (int row = 0; row < copy.Rows(); ++row) {
        for (int column = 0; column < copy.Columns(); ++column)
            EscapeCell(copy.Cell(column, row));
    }
    return core::JoinTable(copy);
}

QString ScoreRecordPayload(const core::TextTable3D& scores, int test)
{
    bool escape = false;
    for (int row = 0; row < scores.Rows() && !escape; ++row) {
        for (int field = 0; field < scores.Columns() && !escape; ++field)
            escape = CellNeedsEscape(scores.Cell(test, field, row));
    }
    if (!escape)
        return core::JoinTable3D(scores, test);
    core::TextTable section(scores.Columns(), scores.Rows());
    for (int row = 0; row < scores.Rows(); ++row) {
        for (int field = 0; field < scores.Columns(); ++field) {
            QString& cell = section.Cell(field, row);
            cell = scores.Cell(test, field, row);
            EscapeCell(cell);
        }
    }
    return core::JoinTable(section);
}

void AppendRecord(QString& text, const QString& tag, const QString& payload)
{
    text += tag;
    text += payload;
    text += core::RecordSeparator;
}

void UnescapeTable(core::TextTable& table)
{
    for (int row = 0; row < table.Rows(); ++row) {
        for (int column = 0; column < table.Columns(); ++column)
            UnescapeCell(table.Cell(column, row));
    }
}

// A record whose rows stop at the row limit with more of them left in the text
// brought only part of what it holds.
bool CutAtRowLimit(bool whole, const core::TextTable& read)
{
    return !whole && read.Rows() >= core::SplitRowLimit;
}

// False when the record held more rows than a record brings: the first of them are loaded.
bool LoadChatRecord(QStringView payload, ResultsFileContext& context)
{
    core::TextTable read;
    const bool whole = !CutAtRowLimit(core::SplitTable(payload, read), read);
    if (read.Columns() < 2)
        return whole;
    core::TextTable rows;
    if (read.Columns() == 2) {
        rows = std::move(read);
    } else {
        rows.Reset(2, read.Rows());
        for (int row = 0; row < read.Rows(); ++row) {
            rows.Cell(0, row) = std::move(read.Cell(0, row));
            rows.Cell(1, row) = std::move(read.Cell(1, row));
        }
    }
    if (payload.contains(EscapeMark))
        UnescapeTable(rows);
    context.ui.AddChatLines(rows);
    return whole;
}

// The filled rows of the record past the rows the score table keeps are not
// loaded: their count, 0 when none.
int LoadScoreRecord(QStringView tag, QStringView payload, ResultsFileContext& context)
{
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1; };
    const int tens = digit(tag[2]);
    const int ones = digit(tag[3]);
    if (tens < 0 || ones < 0)
        return 0;
    const int test = tens * 10 + ones;
    core::TextTable3D& scores = context.scoreTable;
    if (test < 0 || test >= appearance::TestCount || test >= scores.Groups() || !scores.IsSized())
        return 0;

    core::TextTable read;
    core::SplitTable(payload, read);
    if (read.Columns() < ResultFieldCount)
        return 0;
    if (payload.contains(EscapeMark))
        UnescapeTable(read);
    const int rows = std::min(read.Rows(), scores.Rows());
    const int fields = std::min(ResultFieldCount, scores.Columns());
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < fields; ++field)
            scores.Cell(test, field, row) = std::move(read.Cell(field, row));
    }
    context.ui.RefreshTestViews(test);
    // A writer keeps every row of its table, the empty ones too: only rows that
    // hold something are results.
    int leftOut = 0;
    for (int row = rows; row < read.Rows(); ++row) {
        for (int field = 0; field < ResultFieldCount; ++field) {
            if (!read.Cell(field, row).isEmpty()) {
                ++leftOut;
                break;
            }
        }
    }
    return leftOut;
}

// Asks until the answer matches; false when the user cancels.
bool CheckPassword(const QString& payload, ResultsFileContext& context)
{
    QString answer;
    while (!PasswordMatches(payload, answer)) {
        const std::optional<QString> typed = context.ui.PromptForText();
        if (!typed)
            return false;
        answer = *typed;
    }
    context.documentPassword = answer.toLower();
    return true;
}

// Takes in what a results file holds without touching the open document: the
// password prompt and messages go to the window, the chat rows and the loaded
// tests are kept aside.
class StagingUi : public DocumentUi {
public:
    explicit StagingUi(DocumentUi& real)
        : real(real)
    {
    }
    void ShowMessage(const QString& text, const QString& title, int iconKind) override
    {
        real.ShowMessage(text, title, iconKind);
    }
    std::optional<QString> PromptForText() override { return real.PromptForText(); }
    void EnableMainWindow(bool, int, int) override { }
    void SetStatusText(int, const QString&) override { }
    void LayoutCurrentPage() override { }
    void AddChatLines(const core::TextTable& rows) override
    {
        // The rows are kept as they come, in one table: a long chat is held once.
        const int first = chat.Rows();
        chat.ResizeRows(first + rows.Rows());
        for (int row = 0; row < rows.Rows(); ++row) {
            chat.Cell(0, first + row) = rows.CellOr(0, row);
            chat.Cell(1, first + row) = rows.CellOr(1, row);
        }
    }
    void RefreshTestViews(int test) override { loaded.insert(test); }

    const core::TextTable& ChatRows() const { return chat; }
    bool Loaded(int test) const { return loaded.contains(test); }

private:
    DocumentUi& real;
    core::TextTable chat { 2, 0 };
    QSet<int> loaded;
};

// How far the text of a file past the reader's limit is read for the records
// after a long chat. A stream can grow a thousandfold and more, so its text is
// read no further than this, whatever the file's size.
constexpr qint64 OversizeScanLimit = qint64(32) * core::ResultsFileMaxLength;
constexpr char RecordByte = 31;

// One record of an oversized text as it is kept: the chat's first cells, any
// other record whole.
struct KeptRecord {
    QByteArray bytes; // tag and payload, without the separator
    bool chat = false;
    qint64 cells = 0; // of a chat record: all its cells (NUL-ended), kept or not
};

// The rows of a chat payload kept in at most `room` bytes of the record (tag
// included): it is cut after the last whole row within them. Returns the rows
// left out.
qint64 CutChatRecord(KeptRecord& record, qint64 room)
{
    const QByteArray& bytes = record.bytes;
    const qsizetype headerEnd = bytes.indexOf('\0', 4);
    if (headerEnd < 0 || headerEnd + 1 > room) {
        record.bytes.truncate(std::min<qsizetype>(bytes.size(), 4));
        return std::max<qint64>(0, (record.cells - 1) / 2);
    }
    bool number = false;
    const int lastField = bytes.mid(4, headerEnd - 4).toInt(&number);
    const qint64 columns = number && lastField >= 0 && lastField < 1000 ? lastField + 1 : 2;
    const qint64 rows = (record.cells - 1) / columns;
    // Whole rows end at every columns-th NUL after the header's.
    qsizetype end = headerEnd + 1;
    qint64 kept = 0;
    qint64 cellsInRow = 0;
    for (qsizetype i = headerEnd + 1; i < bytes.size() && i < room; ++i) {
        if (bytes[i] != '\0')
            continue;
        if (++cellsInRow == columns) {
            cellsInRow = 0;
            ++kept;
            end = i + 1;
        }
    }
    record.bytes.truncate(end);
    return std::max<qint64>(0, rows - kept);
}

// Reads the whole stream of a file whose text passes the reader's limit.
ResultsFileText DecodeOversize(const QByteArray& compressed)
{
    ResultsFileText result;
    result.status = ResultsFileText::Status::Cut;
    bz_stream stream {};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        result.recordsLeftOut = true;
        return result;
    }
    stream.next_in = const_cast<char*>(compressed.constData());
    stream.avail_in = unsigned(compressed.size());

    // The chat's cells are gathered to the reader's limit, the other records whole
    // while they fit in it together; the first of them that does not ends the
    // reading, as the limit ends the text of a smaller file.
    const qint64 limit = core::ResultsFileMaxLength;
    std::vector<KeptRecord> kept;
    KeptRecord current;
    bool tagged = false; // the current record's tag is in
    bool ended = false; // a record that does not fit was met
    qint64 chatBytes = 0;
    qint64 otherBytes = 0;
    qint64 scanned = 0;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    int code = BZ_OK;
    while (code == BZ_OK && !ended && scanned < OversizeScanLimit) {
        stream.next_out = buffer.data();
        stream.avail_out = unsigned(buffer.size());
        code = BZ2_bzDecompress(&stream);
        if (code != BZ_OK && code != BZ_STREAM_END)
            break;
        const qsizetype produced = buffer.size() - qsizetype(stream.avail_out);
        // A file that ends before its stream does gives nothing more.
        if (produced == 0 && code == BZ_OK)
            break;
        scanned += produced;
        const char* at = buffer.constData();
        const char* end = at + produced;
        while (at < end && !ended) {
            const char* separator = static_cast<const char*>(std::memchr(at, RecordByte, size_t(end - at)));
            const char* stop = separator ? separator : end;
            // The tag tells the kind once its four characters are in.
            while (!tagged && at < stop && current.bytes.size() < 4)
                current.bytes.append(*at++);
            if (!tagged && current.bytes.size() >= 4) {
                tagged = true;
                current.chat = current.bytes.startsWith("chat");
            }
            if (current.chat) {
                current.cells += std::count(at, stop, '\0');
                const qint64 room = std::max<qint64>(limit - chatBytes - current.bytes.size(), 0);
                current.bytes.append(at, qsizetype(std::min<qint64>(stop - at, room)));
            } else if (otherBytes + current.bytes.size() + (stop - at) + 1 > limit) {
                ended = true;
                break;
            } else {
                current.bytes.append(at, qsizetype(stop - at));
            }
            at = stop;
            if (!separator)
                break;
            ++at;
            (current.chat ? chatBytes : otherBytes) += current.bytes.size() + 1;
            kept.push_back(std::move(current));
            current = KeptRecord();
            tagged = false;
        }
    }
    BZ2_bzDecompressEnd(&stream);
    // A record that did not fit, a stream that breaks off, or one read no further
    // loses the record it was in and any after it.
    if (ended || code != BZ_STREAM_END)
        result.recordsLeftOut = true;

    // The chat keeps the room the other records leave.
    qint64 room = limit - otherBytes;
    QByteArray text;
    for (KeptRecord& record : kept) {
        if (record.chat) {
            result.chatLinesLeftOut += CutChatRecord(record, std::max<qint64>(room - 1, 0));
            room -= record.bytes.size() + 1;
        }
        text += record.bytes;
        text += RecordByte;
    }
    if (!result.recordsLeftOut && result.chatLinesLeftOut == 0)
        result.status = ResultsFileText::Status::Whole;
    core::BytesToText(text, result.text);
    return result;
}

} // namespace

int CompressionBlockSize(int chosenEntry)
{
    constexpr std::array<int, 4> blockSizes{9, 7, 4, 1};
    if (chosenEntry < 0 || chosenEntry >= int(blockSizes.size()))
        chosenEntry = 0;
    return blockSizes[size_t(chosenEntry)];
}

int64_t VersionNumber(const QString& text)
{
    int64_t value = 0;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max();
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int digit = c.unicode() - '0';
        if (value > (limit - digit) / 10)
            return limit;
        value = value * 10 + digit;
    }
    return value;
}

QString BuildResultsText(const ResultsFileContext& context)
{
    QString text;
    AppendRecord(text, VersionTag, core::DigitsOnly(context.versionText));
    if (!context.documentPassword.isEmpty())
        AppendRecord(text, PasswordTag, StoredPasswordForm(context.documentPassword));
    AppendRecord(text, ChatTag,
        ChatRecordPayload(context.fileChat ? core::DocumentChat(context.chatTable, *context.fileChat)
                                           : context.chatTable));
    const core::TextTable3D& scores = context.scoreTable;
    if (scores.IsSized()) {
        for (int test = 0; test < std::min(scores.Groups(), int(appearance::TestCount)); ++test) {
            if (scores.Cell(test, 0, 0).isEmpty())
                continue;
            AppendRecord(text, ScoreTagStart + TwoDigits(test), ScoreRecordPayload(scores, test));
        }
    }
    return text;
}

ResultsFileText DecodeResultsBytes(QByteArray bytes)
{
    ResultsFileText result;
    if (bytes.isEmpty()) {
        result.status = ResultsFileText::Status::Unreadable;
        return result;
    }
    const QByteArray compressed = bytes;
    int length = core::ResultsFileMaxLength;
    const int code = core::DecompressBuffer(bytes, length);
    if (code == BZ_OK) {
        result.status = ResultsFileText::Status::Whole;
    } else if (code == BZ_OUTBUFF_FULL) {
        return DecodeOversize(compressed);
    } else {
        result.status = ResultsFileText::Status::NotResultsFile;
        return result;
    }
    core::BytesToText(bytes, result.text);
    return result;
}

ResultsFileText ReadResultsFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return ResultsFileText();
    const bool whole = file.size() <= ResultsFileReadLimit;
    QByteArray bytes = file.read(std::min(file.size(), ResultsFileReadLimit));
    if (file.error() != QFileDevice::NoError)
        return ResultsFileText();
    const core::FileStamp stamp = whole ? core::StampFile(path, bytes) : core::FileStamp();
    ResultsFileText read = DecodeResultsBytes(std::move(bytes));
    read.stamp = stamp;
    return read;
}

QString ResultsMessageText(const appearance::TextTables& texts, int number, const QString& fallback)
{
    const QString text = texts.LanguageText(number);
    return text.isEmpty() ? fallback : text;
}

bool SaveResultsFile(const QString& path, ResultsFileContext& context)
{
    DocumentUi& ui = context.ui;
    ui.EnableMainWindow(false, -1, 0);
    ui.SetStatusText(1, path);

    QByteArray bytes;
    core::TextToBytes(BuildResultsText(context), bytes);
    QString failure;
    if (bytes.size() > core::ResultsFileMaxLength)
        failure = ResultsMessageText(context.texts, TooLargeTextNumber, TooLargeText);
    else if (core::CompressBuffer(bytes, context.blockSize) != BZ_OK || !core::SaveBytes(path, bytes))
        failure = ResultsMessageText(context.texts, SaveFailedTextNumber, SaveFailedText);

    if (failure.isEmpty()) {
        context.lastSavePath = core::FolderOfPath(path);
        context.documentFileName = path;
        if (context.documentStamp)
            *context.documentStamp = core::StampFile(path, bytes);
        ui.SetStatusText(2, QString());
    } else {
        ui.SetStatusText(SaveFailedStatus, failure);
    }
    ui.EnableMainWindow(true, -1, 0);
    if (!failure.isEmpty())
        ui.ShowMessage(failure, ResultsMessageText(context.texts, SaveFailedTitleNumber, SaveFailedTitle), ErrorIcon);
    return failure.isEmpty();
}

std::vector<RowsLeftOut> RowsPast(const core::TextTable3D& scores, int rows)
{
    std::vector<RowsLeftOut> past;
    if (!scores.IsSized())
        return past;
    for (int test = 0; test < scores.Groups(); ++test) {
        int filled = 0;
        for (int row = std::max(rows, 0); row < scores.HeldRows(test); ++row)
            for (int field = 0; field < scores.Columns(); ++field)
                if (!scores.Cell(test, field, row).isEmpty()) {
                    ++filled;
                    break;
                }
        if (filled > 0)
            past.push_back({test, filled});
    }
    return past;
}

QString RowsLeftOutMessage(const appearance::TextTables& texts, const std::vector<RowsLeftOut>& rowsLeftOut)
{
    QString rows = ResultsMessageText(texts, RowsLeftOutTextNumber, RowsLeftOutText);
    for (const RowsLeftOut& test : rowsLeftOut) {
        QString name = texts.TestName(test.test);
        name.replace(QLatin1String("&&"), QLatin1String("&"));
        if (name.isEmpty())
            name = QString::number(test.test + 1);
        rows += QLatin1Char('\n') + name + QLatin1String(": ") + QString::number(test.rows);
    }
    return rows + QStringLiteral("\n\n")
        + ResultsMessageText(texts, RowsLeftOutAdviceNumber, RowsLeftOutAdvice);
}

OpenOutcome LoadResultsText(const QString& text, ResultsFileContext& context, int64_t& fileVersion,
                            RecordsLeftOut* leftOut)
{
    fileVersion = 0;
    QList<QStringView> records;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(core::RecordSeparator, start);
        if (end < 0)
            break;
        const QStringView record = QStringView(text).mid(start, end - start);
        start = end + 1;
        if (record.size() >= 4)
            records.append(record);
    }

    // The password guards the whole document, wherever its record stands: nothing is
    // loaded before it has been given.
    for (const QStringView record : records) {
        if (record.left(4) == PasswordTag) {
            if (!CheckPassword(record.mid(4).toString(), context))
                return OpenOutcome::Cancelled;
            break;
        }
    }

    bool cut = false;
    for (const QStringView record : records) {
        const QStringView tag = record.left(4);
        const QStringView payload = record.mid(4);
        if (tag == VersionTag)
            fileVersion = VersionNumber(payload.toString());
        else if (tag == ChatTag && !LoadChatRecord(payload, context)) {
            cut = true;
            if (leftOut)
                leftOut->chatRows = true;
        }
        else if (tag.startsWith(ScoreTagStart)) {
            const int rows = LoadScoreRecord(tag, payload, context);
            if (rows > 0) {
                cut = true;
                if (leftOut)
                    leftOut->scoreRows.push_back({(tag[2].unicode() - '0') * 10 + tag[3].unicode() - '0', rows});
            }
        }
    }
    return cut ? OpenOutcome::Cut : OpenOutcome::Opened;
}

OpenOutcome OpenResultsFile(const QString& path, ResultsFileContext& context, const std::function<void()>& startDocument)
{
    DocumentUi& ui = context.ui;
    const ResultsFileText read = ReadResultsFile(path);
    if (read.status == ResultsFileText::Status::Unreadable || read.status == ResultsFileText::Status::NotResultsFile) {
        ui.ShowMessage(ResultsMessageText(context.texts, OpenFailedTextNumber, OpenFailedText),
                       ResultsMessageText(context.texts, OpenFailedTitleNumber, OpenFailedTitle), ErrorIcon);
        return OpenOutcome::Failed;
    }

    // The records go into a document of their own first, so that a cancelled
    // password leaves the open document, and the caller's, as they were.
    core::TextTable3D& target = context.scoreTable;
    core::TextTable3D scores;
    if (target.IsSized())
        scores.Reset(target.Groups(), target.Columns(), target.Rows());
    const core::TextTable noChat(2, 1);
    QString fileName;
    QString password;
    QString folder;
    StagingUi staging(ui);
    ResultsFileContext staged{scores, noChat, fileName, password, folder, context.texts, context.versionText,
                              context.blockSize, staging};
    int64_t fileVersion = 0;
    RecordsLeftOut leftOut;
    const OpenOutcome loaded = LoadResultsText(read.text, staged, fileVersion, &leftOut);
    const std::vector<RowsLeftOut>& rowsLeftOut = leftOut.scoreRows;
    if (loaded == OpenOutcome::Cancelled)
        return OpenOutcome::Cancelled;

    if (startDocument)
        startDocument();
    ui.EnableMainWindow(false, -1, 1);
    ui.SetStatusText(3, path);

    // The file's document replaces the score table whole: its tests row for row,
    // every other test emptied. Past the rows either table holds, both are empty.
    QList<int> changed;
    const core::TextTable3D& held = target;
    const core::TextTable3D& fromFile = scores;
    const QString none;
    for (int test = 0; test < target.Groups(); ++test) {
        bool differs = staging.Loaded(test);
        const int rows = std::min(target.Rows(), std::max(held.HeldRows(test), fromFile.HeldRows(test)));
        for (int row = 0; row < rows; ++row) {
            for (int field = 0; field < target.Columns(); ++field) {
                const QString& cell = field < fromFile.Columns() ? fromFile.Cell(test, field, row) : none;
                if (held.Cell(test, field, row) != cell) {
                    differs = true;
                    target.Cell(test, field, row) = cell;
                }
            }
        }
        if (differs)
            changed.append(test);
    }
    context.documentPassword = password;
    ui.AddChatLines(staging.ChatRows());
    for (const int test : changed)
        ui.RefreshTestViews(test);

    const bool sizeCut = read.status == ResultsFileText::Status::Cut;
    const bool cut = sizeCut || loaded == OpenOutcome::Cut;
    context.lastSavePath = core::FolderOfPath(path);
    // Whatever name the caller's document had, a part of a file has none.
    context.documentFileName = cut ? QString() : path;
    if (context.documentStamp)
        *context.documentStamp = cut ? core::FileStamp() : read.stamp;
    ui.SetStatusText(2, QString());
    ui.EnableMainWindow(true, -1, 0);
    ui.LayoutCurrentPage();

    const bool newer = VersionNumber(context.versionText) < fileVersion;
    // The message box shows one message at a time, so a cut newer file gets all in one.
    if (cut) {
        const appearance::TextTables& texts = context.texts;
        QStringList parts;
        if (sizeCut && (read.recordsLeftOut || read.chatLinesLeftOut == 0))
            parts << ResultsMessageText(texts, CutTextNumber, CutText);
        else if (sizeCut)
            parts << ResultsMessageText(texts, ChatOversizeTextNumber, ChatOversizeText) + QLatin1Char(' ')
                    + QString::number(read.chatLinesLeftOut);
        if (leftOut.chatRows)
            parts << ResultsMessageText(texts, ChatCutTextNumber, ChatCutText);
        if (!rowsLeftOut.empty())
            parts << RowsLeftOutMessage(texts, rowsLeftOut);
        if (newer)
            parts << texts.LanguageText(237);
        const QString title = !sizeCut && !leftOut.chatRows
            ? ResultsMessageText(texts, RowsLeftOutTitleNumber, RowsLeftOutTitle)
            : ResultsMessageText(texts, CutTitleNumber, CutTitle);
        ui.ShowMessage(parts.join(QStringLiteral("\n\n")), title, ErrorIcon);
        return OpenOutcome::Cut;
    }
    if (newer)
        ui.ShowMessage(context.texts.LanguageText(237), context.texts.LanguageText(238), InformationIcon);
    return OpenOutcome::Opened;
}

} // namespace bench
