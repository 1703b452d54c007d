// Fuzz target: the results-file reader on arbitrary bytes, both as a
// compressed file and as an already decompressed record text. The password
// prompt is always cancelled; the tables must keep their shape and every call
// into the window must name a real test.
#include "bench/results_file.h"

#include "appearance/text_tables.h"
#include "core/compressed_buffers.h"
#include "core/text_helpers.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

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
    }
    void RefreshTestViews(int test) override
    {
        if (test < 0 || test >= appearance::TestCount)
            std::abort();
    }
};

void Load(const QString& text)
{
    core::TextTable3D scores(24, 6, 20);
    const core::TextTable chat(2, 1);
    QString fileName, password, lastSavePath;
    const appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    CancellingUi ui;
    bench::ResultsFileContext context{scores, chat, fileName, password, lastSavePath, texts, version, 9, ui};
    int64_t fileVersion = 0;
    bench::LoadResultsText(text, context, fileVersion);
    if (scores.Groups() != 24 || scores.Columns() != 6 || scores.Rows() != 20 || fileVersion < 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bench::ResultsFileText decoded = bench::DecodeResultsBytes(bytes);
    if (decoded.text.size() > core::ResultsFileMaxLength)
        std::abort();
    Load(decoded.text);

    QString plain;
    core::BytesToText(bytes, plain);
    Load(plain);
    return 0;
}
