// Fuzz target: a test-selection file of any content, loaded as a session member
// and as not one: a load succeeds only for 24 characters before the line end,
// changes nothing otherwise, and never sets the session tests for a non-member.
#include "bench/fake_document_ui.h"
#include "bench/test_selection_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const appearance::TextTables texts = benchtest::NumberedTexts();
    const QString path = dir.filePath(QStringLiteral("selection.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const bool member : { true, false }) {
        bench::TestSelection before {};
        for (size_t i = 0; i < before.size(); i += 3)
            before[i] = true;
        bench::TestSelection selection = before;
        benchtest::FakeDocumentUi ui;
        const bool loaded = bench::LoadTestSelection(path, selection, member, texts, ui);
        if (ui.messages.size() != 1)
            std::abort();
        if (!loaded && selection != before)
            std::abort();
        // 24 characters and a line end, each character one to four bytes.
        if (loaded && (size < 25 || size > 24 * 4 + 2 * 4))
            std::abort();
        for (int test = 17; test <= 19 && !member; ++test)
            if (selection[size_t(test)] && !before[size_t(test)])
                std::abort();
    }
    return 0;
}
