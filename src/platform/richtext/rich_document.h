// The report document: plain-text lines and pictures in order, written out as
// RTF (our own writer: "\", "{" and "}" escaped, characters beyond ASCII as
// \uN, pictures as PNG) or printed page by page. Text is never read as markup,
// whoever wrote it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace platform::richtext {

class RichDocument {
public:
    struct Block {
        QString text; // lines end with CR LF, CR or LF; empty for a picture
        QImage picture; // null for text
        bool heading = false; // one line kept on the page of the block after it
    };

    void Clear() { blocks.clear(); }
    bool IsEmpty() const { return blocks.empty(); }
    // The whole content becomes the text.
    void SetText(const QString& text);
    void AppendText(const QString& text);
    // A heading line on a line of its own, kept on one page with what follows it:
    // a page break comes before the heading rather than between the two.
    void AppendHeading(const QString& line);
    // A picture on a line of its own after what is there.
    void AppendPicture(const QImage& picture);
    const std::vector<Block>& Blocks() const { return blocks; }

private:
    std::vector<Block> blocks;
};

// The text of one run in RTF: "\", "{" and "}" escaped, a tab as \tab, every line
// end (CR LF, CR or LF) as \par, UTF-16 units beyond ASCII as \uN? (N signed), and
// other control characters dropped so that they cannot change the document.
QByteArray RtfText(const QString& text);
// The whole document as an RTF file; a heading's paragraph keeps with the next (\keepn).
QByteArray ToRtf(const RichDocument& document);

// The document as a text document of plain lines and images (for printing and
// viewing); pictures wider than maxPictureWidth (pixels at 96 dpi, 0 for no limit)
// are shown smaller, keeping their shape.
std::unique_ptr<QTextDocument> ToTextDocument(const RichDocument& document, double maxPictureWidth = 0);
// Prints the document on the printer as it is set up, one page after another,
// every picture fitted into the printable width, every heading on the page of
// what follows it.
// False when the printer could not be started or failed; the caller says so in the
// language's words.
bool PrintDocument(const RichDocument& document, QPagedPaintDevice& printer);

} // namespace platform::richtext
