// results-file [--rows N] TEXT FILE: saving and opening a results document as a
// process of its own. TEXT holds a document's record text, as a results file
// holds it once decompressed; the document it describes, N score rows per test
// (the Score lines setting, 1000 when not given), is saved as FILE as the
// window saves (compressed, flushed to the disk, put in place), and FILE is
// opened into a fresh document. Prints the chat lines opened.
// The results file bench sets it against the bzip2 program.
#include "results_document.h"

#include "core/settings.h"
#include "core/text_helpers.h"

#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

// The chat lines of the record text, kept as the document's chat (a results
// text holds one chat record).
class GatheringUi : public SilentUi {
public:
    void AddChatLines(const core::TextTable& rows) override { chat = rows; }
    core::TextTable chat { 2, 0 };
};

int Usage()
{
    std::fputs("usage: results-file [--rows N] TEXT FILE\n", stderr);
    return 2;
}

} // namespace

// No QCoreApplication: saving and opening need no event loop, and setting one
// up would be counted as their work.
int main(int argc, char** argv)
{
    int rows = core::ScoreLinesCeiling;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--rows") == 0) {
        bool number = false;
        rows = QByteArray(argv[2]).toInt(&number);
        if (!number || rows < 1 || rows > core::ScoreLinesCeiling)
            return Usage();
        first = 3;
    }
    if (argc != first + 2)
        return Usage();
    QFile input(QFile::decodeName(argv[first]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "results-file: cannot read %s\n", argv[first]);
        return 1;
    }
    QString text;
    core::BytesToText(input.readAll(), text);

    const appearance::TextTables texts;
    const QString version = QStringLiteral("1.0.0");
    core::TextTable3D scores(24, 6, rows);
    GatheringUi document;
    QString fileName, password, lastSavePath;
    bench::ResultsFileContext loadContext { scores, document.chat, fileName, password, lastSavePath, texts,
        version, ResultsBlockSize, document };
    int64_t fileVersion = 0;
    if (bench::LoadResultsText(text, loadContext, fileVersion) != bench::OpenOutcome::Opened) {
        std::fputs("results-file: the text is no whole results document\n", stderr);
        return 1;
    }

    const QString path = QFile::decodeName(argv[first + 1]);
    if (!bench::SaveResultsFile(path, loadContext)) {
        std::fprintf(stderr, "results-file: %s\n", qPrintable(document.lastMessage));
        return 1;
    }

    core::TextTable3D opened(24, 6, rows);
    const core::TextTable noChat(2, 1);
    SilentUi openUi;
    QString openedName, openedPassword, openedFolder;
    bench::ResultsFileContext openContext { opened, noChat, openedName, openedPassword, openedFolder, texts,
        version, ResultsBlockSize, openUi };
    if (bench::OpenResultsFile(path, openContext) != bench::OpenOutcome::Opened) {
        std::fprintf(stderr, "results-file: %s\n", qPrintable(openUi.lastMessage));
        return 1;
    }
    std::printf("%d chat lines\n", openUi.chatRows);
    return 0;
}
