// Fuzz target: a page and plain text made ready for layout and laid out for real
// in a narrow document, checked against the bounds: the page's tables hold no more
// cells than the bound, and the break points add at most one character a run.
// libFuzzer's time-out catches a page whose layout grows faster than its length.
#include "platform/richtext/page_content.h"

#include "support/table_cells.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

void LayOut(QTextDocument& document)
{
    document.setTextWidth(120);
    document.size(); // lays out the whole document
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "page_layout_fuzz";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace platform::richtext;
    const QString plain = PlainTextForLayout(text);
    if (plain.size() > text.size() + text.size() / MaxUnbrokenRun)
        std::abort();
    QTextDocument page;
    page.setHtml(PageForLayout(text, QStringLiteral("Cut here.")));
    LayOut(page);
    if (testsupport::TableCellsLaidOut(page) > MaxPageTableCells)
        std::abort();
    QTextDocument plainText;
    plainText.setPlainText(plain);
    LayOut(plainText);
    return 0;
}
