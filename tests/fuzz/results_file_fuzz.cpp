// Fuzz target: the results-file reader on arbitrary bytes, both as a
// compressed file and as an already decompressed record text. The password
// prompt is always cancelled; the tables must keep their shape and every call
// into the window must name a real test. Whatever was loaded is then saved and
// opened again, and must come back cell for cell, rows with an empty first cell
// (a chat row without speaker, a result row without user) as the table reader
// treats them.
#include "bench/results_file.h"

#include "appearance/text_tables.h"
#include "core/compressed_buffers.h"
#include "core/text_helpers.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int ScoreRows = 20;

class CancellingUi : public bench::DocumentUi {
public:
    void ShowMessage(const QString&, const QString&, int) override {}
    std::optional<QString> PromptForText() override { return std::nullopt; }
    void EnableMainWindow(bool, int, int) override {}
    void SetStatusText(int, const QString&) override {}
    void LayoutCurrentPage() override {}
    void AddChatLines(const core::TextTable& rows) override
    {
        if (rows.Columns() != 2 || rows.Rows() < 1)
            std::abort();
        for (int row = 0; row < rows.Rows(); ++row) {
            chat.ResizeRows(chat.Rows() + 1);
            chat.Cell(0, chat.LastRow()) = rows.Cell(0, row);
            chat.Cell(1, chat.LastRow()) = rows.Cell(1, row);
        }
    }
    void RefreshTestViews(int test) override
    {
        if (test < 0 || test >= appearance::TestCount)
            std::abort();
    }

    core::TextTable chat{2, 0}; // every row handed over, banner rows included
};

struct Document {
    core::TextTable3D scores{24, 6, ScoreRows};
    core::TextTable chat;
};

Document Load(const QString& text)
{
    Document loaded;
    const core::TextTable noChat(2, 1);
    QString fileName, password, lastSavePath;
    const appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    CancellingUi ui;
    bench::ResultsFileContext context{loaded.scores, noChat, fileName, password, lastSavePath, texts, version, 9, ui};
    int64_t fileVersion = 0;
    bench::LoadResultsText(text, context, fileVersion);
    if (loaded.scores.Groups() != 24 || loaded.scores.Columns() != 6 || loaded.scores.Rows() != ScoreRows
        || fileVersion < 0)
        std::abort();
    loaded.chat = ui.chat;
    return loaded;
}

// The rows of one table as the reader gives them back from one record. The table
// reader adds a row only after one whose first cell is filled, so a row whose
// first cell is empty is overwritten by the row after it; only a last row keeps
// it. The rows handed over from several records (or from one record whose last
// row had an empty first cell) can hold such rows in the middle: written
// together as one record, they come back without them.
std::vector<QStringList> AsReadBack(const std::vector<QStringList>& rows)
{
    std::vector<QStringList> read;
    for (const QStringList& row : rows) {
        if (!read.empty() && read.back().first().isEmpty())
            read.back() = row;
        else
            read.push_back(row);
    }
    return read;
}

// A chat with no row at all is written as one empty row.
core::TextTable ChatAsReadBack(const core::TextTable& chat)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < chat.Rows(); ++row)
        rows.push_back({ chat.Cell(0, row), chat.Cell(1, row) });
    rows = AsReadBack(rows);
    core::TextTable read(2, std::max(int(rows.size()), 1));
    for (size_t row = 0; row < rows.size(); ++row) {
        read.Cell(0, int(row)) = rows[row][0];
        read.Cell(1, int(row)) = rows[row][1];
    }
    return read;
}

// Each test's rows as read back, within the table's rows; a test is written only
// when its first row names a user.
core::TextTable3D ScoresAsReadBack(const core::TextTable3D& scores)
{
    core::TextTable3D read(scores.Groups(), scores.Columns(), scores.Rows());
    for (int test = 0; test < scores.Groups(); ++test) {
        if (scores.Cell(test, 0, 0).isEmpty())
            continue;
        std::vector<QStringList> rows;
        for (int row = 0; row < scores.Rows(); ++row) {
            QStringList fields;
            for (int field = 0; field < scores.Columns(); ++field)
                fields << scores.Cell(test, field, row);
            rows.push_back(fields);
        }
        rows = AsReadBack(rows);
        for (size_t row = 0; row < rows.size() && int(row) < scores.Rows(); ++row)
            for (int field = 0; field < scores.Columns(); ++field)
                read.Cell(test, field, int(row)) = rows[row][field];
    }
    return read;
}

// Saves the document as the writer does and opens the bytes again.
void SaveAndOpenAgain(const Document& document)
{
    // The chat log of a window never holds more rows than one record may carry.
    if (document.chat.Rows() > core::SplitRowLimit)
        return;
    core::TextTable chat = document.chat.Rows() > 0 ? document.chat : core::TextTable(2, 1);
    core::TextTable3D scores = document.scores;
    QString fileName, password, lastSavePath;
    const appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    CancellingUi ui;
    bench::ResultsFileContext context{scores, chat, fileName, password, lastSavePath, texts, version, 1, ui};
    QByteArray bytes;
    core::TextToBytes(bench::BuildResultsText(context), bytes);
    if (bytes.size() > core::ResultsFileMaxLength)
        return; // the writer refuses this one
    // The bytes as the reader has them once decompressed: a compression round trip
    // here (bzip2 and the reader's 2 MiB buffer under the sanitizers) would cost
    // each run far more than the records do, and the compressed form has a target
    // of its own.
    QString reread;
    core::BytesToText(bytes, reread);
    const Document again = Load(reread);

    if (again.scores != ScoresAsReadBack(document.scores) || again.chat != ChatAsReadBack(chat))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bench::ResultsFileText decoded = bench::DecodeResultsBytes(bytes);
    if (decoded.text.size() > core::ResultsFileMaxLength)
        std::abort();
    SaveAndOpenAgain(Load(decoded.text));

    QString plain;
    core::BytesToText(bytes, plain);
    SaveAndOpenAgain(Load(plain));
    return 0;
}
