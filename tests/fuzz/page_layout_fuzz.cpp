// Fuzz target: a page and plain text made ready for layout and laid out for real
// in a narrow document, checked against the bounds: the page's tables hold no more
// cells than the bound, the break points add at most one character a run and
// stand between characters, no character holds more code points than the bound,
// and no half of a surrogate pair is left alone, in the text made ready or in
// the page shown (the input, read as UTF-8, has none; an entity in the page that
// names one alone shows the replacement character). libFuzzer's time-out catches a
// page whose layout grows faster than its length. Inputs are bounded at a
// kilobyte, enough to pass every bound, so that each run lays out quickly and the
// fuzzer explores.
#include "platform/richtext/page_content.h"

#include "support/table_cells.h"
#include "support/whole_characters.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// Past this many bytes an input is not tried: a kilobyte holds longer runs and
// more marks than their bounds allow, and more table cells (a "<td>" each, or rows
// filled out to the widest), yet lays out in a few milliseconds.
constexpr size_t MaxInputBytes = 1024;

void LayOut(QTextDocument& document)
{
    document.setTextWidth(120);
    document.size(); // lays out the whole document
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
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
    Check(plain.size() <= text.size() + text.size() / MaxUnbrokenRun);
    // Breaks the text brought along are no break points of ours.
    if (!text.contains(QChar(testsupport::ZeroWidthSpace)))
        Check(testsupport::SplitCharacter(plain).empty());
    Check(testsupport::LoneSurrogateAt(plain) < 0);
    Check(testsupport::LongestCharacter(plain) <= MaxClusterCodePoints);
    const QString html = PageForLayout(text, QStringLiteral("Cut here."));
    Check(testsupport::LoneSurrogateAt(html) < 0);
    QTextDocument page;
    page.setHtml(html);
    LayOut(page);
    Check(testsupport::TableCellsLaidOut(page) <= MaxPageTableCells);
    Check(testsupport::LoneSurrogateAt(page.toPlainText()) < 0);
    QTextDocument plainText;
    plainText.setPlainText(plain);
    LayOut(plainText);
    return 0;
}
