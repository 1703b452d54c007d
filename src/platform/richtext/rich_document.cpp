// The report document, its RTF writer and its printing.
#include "platform/richtext/rich_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>

namespace platform::richtext {

namespace {

constexpr int TwipsPerPixel = 15; // at 96 dpi
// Pictures are never wider than this: the printable width of a Letter or an A4
// page inside the margins that RTF readers give a document by default.
constexpr double MaxPictureWidthTwips = 8300;
const char* const PictureScheme = "report-picture";
// The body font: Arial maps to Liberation Sans on our systems.
const QString BodyFontName = QStringLiteral("Arial");
constexpr int BodyPointSize = 10;

// Marks a heading's block in a text document.
constexpr int HeadingProperty = QTextFormat::UserProperty + 1;

bool IsLineEnd(char16_t u)
{
    return u == '\r' || u == '\n';
}

// Line ends as LF and other control characters (a tab aside) left out.
QString PlainLines(const QString& text)
{
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == '\r') {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            lines += QLatin1Char('\n');
        } else if (u == '\t' || u == '\n' || (u >= 0x20 && u != 0x7f)) {
            lines += QChar(u);
        }
    }
    return lines;
}

QByteArray PngBytes(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The size a picture is shown at, in units of which maxWidth is the widest:
// pictures wider than that are made smaller, keeping their shape.
QSizeF FittedSize(const QSize& size, double maxWidth)
{
    if (size.width() <= maxWidth || size.width() <= 0)
        return QSizeF(size);
    return QSizeF(maxWidth, size.height() * maxWidth / size.width());
}

void AppendPicture(QByteArray& rtf, const QImage& picture)
{
    const QByteArray png = PngBytes(picture);
    if (png.isEmpty())
        return;
    const QSizeF shown = FittedSize(picture.size() * TwipsPerPixel, MaxPictureWidthTwips);
    rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich"
        + QByteArray::number(picture.height()) + "\\picwgoal" + QByteArray::number(qRound(shown.width()))
        + "\\pichgoal" + QByteArray::number(qRound(shown.height())) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128) {
        rtf += hex.mid(at, 128);
        rtf += '\n';
    }
    rtf += "}\\par\n";
}

// A heading that would sit on another page than the end of the block after it
// starts a new page, when the two fit one page together. Pages are pageHeight
// high; each break moves what follows, so the headings are taken in order.
void KeepHeadingsWithNext(QTextDocument& text, double pageHeight)
{
    if (pageHeight <= 0)
        return;
    QAbstractTextDocumentLayout* layout = text.documentLayout();
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (!block.blockFormat().boolProperty(HeadingProperty) || !next.isValid())
            continue;
        const QRectF heading = layout->blockBoundingRect(block);
        const QRectF after = layout->blockBoundingRect(next);
        const int headingPage = int(heading.top() / pageHeight);
        const int endPage = int(std::max(after.bottom() - 1, after.top()) / pageHeight);
        if (endPage == headingPage || after.bottom() - heading.top() > pageHeight)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
        // The layout redoes only part of what follows on its own: all of it is
        // laid out again, so later pages and the page count are right.
        text.markContentsDirty(block.position(), text.characterCount() - block.position());
    }
}

} // namespace

void RichDocument::SetText(const QString& text)
{
    blocks.clear();
    AppendText(text);
}

void RichDocument::AppendText(const QString& text)
{
    if (!text.isEmpty())
        blocks.push_back(Block { text, QImage() });
}

void RichDocument::AppendHeading(const QString& line)
{
    QString text;
    for (const QChar c : line)
        if (!IsLineEnd(c.unicode()))
            text += c;
    if (!text.isEmpty())
        blocks.push_back(Block { text, QImage(), true });
}

void RichDocument::AppendPicture(const QImage& picture)
{
    if (!picture.isNull())
        blocks.push_back(Block { QString(), picture });
}

QByteArray RtfText(const QString& text)
{
    QByteArray rtf;
    rtf.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u == '\t') {
            rtf += "\\tab ";
        } else if (IsLineEnd(u)) {
            if (u == '\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            rtf += "\\par\n";
        } else if (u < 0x20 || u == 0x7f) {
            // A control character has no place in the text: left out.
        } else if (u < 0x80) {
            rtf += char(u);
        } else {
            // \u takes a signed 16-bit number; "?" is what readers without Unicode show.
            rtf += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return rtf;
}

QByteArray ToRtf(const RichDocument& document)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 "
        + BodyFontName.toLatin1() + ";}}\n\\pard\\f0\\fs" + QByteArray::number(BodyPointSize * 2) + "\n";
    bool lineOpen = false; // text written since the last line end
    for (const RichDocument::Block& block : document.Blocks()) {
        if (!block.picture.isNull()) {
            if (lineOpen)
                rtf += "\\par\n";
            AppendPicture(rtf, block.picture);
            lineOpen = false;
        } else if (block.heading) {
            if (lineOpen)
                rtf += "\\par\n";
            rtf += "\\pard\\keepn " + RtfText(block.text) + "\\par\n\\pard\n";
            lineOpen = false;
        } else {
            rtf += RtfText(block.text);
            lineOpen = !IsLineEnd(block.text.back().unicode());
        }
    }
    rtf += "}\n";
    return rtf;
}

std::unique_ptr<QTextDocument> ToTextDocument(const RichDocument& document, double maxPictureWidth)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(QFont(BodyFontName, BodyPointSize));
    text->setUndoRedoEnabled(false);
    QTextCursor cursor(text.get());
    int pictures = 0;
    for (const RichDocument::Block& block : document.Blocks()) {
        if (block.heading) {
            if (!cursor.block().text().isEmpty())
                cursor.insertBlock(QTextBlockFormat());
            QTextBlockFormat format;
            format.setProperty(HeadingProperty, true);
            cursor.setBlockFormat(format);
            cursor.insertText(PlainLines(block.text));
            cursor.insertBlock(QTextBlockFormat());
            continue;
        }
        if (block.picture.isNull()) {
            cursor.insertText(PlainLines(block.text));
            continue;
        }
        if (!cursor.block().text().isEmpty())
            cursor.insertBlock();
        const QUrl name(QStringLiteral("%1:%2").arg(QLatin1String(PictureScheme)).arg(pictures++));
        text->addResource(QTextDocument::ImageResource, name, QVariant(block.picture));
        QTextImageFormat format;
        format.setName(name.toString());
        const QSizeF shown = FittedSize(block.picture.size(), maxPictureWidth > 0 ? maxPictureWidth : 1e9);
        format.setWidth(shown.width());
        format.setHeight(shown.height());
        cursor.insertImage(format);
        cursor.insertBlock();
    }
    return text;
}

bool PrintDocument(const RichDocument& document, QPagedPaintDevice& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF body = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
    // Pictures are sized in pixels of 96 dpi, which the layout scales to the printer.
    const double scale = printer.logicalDpiY() / 96.0;
    const std::unique_ptr<QTextDocument> text
        = ToTextDocument(document, scale > 0 ? body.width() / scale : body.width());
    text->documentLayout()->setPaintDevice(&printer);
    text->setPageSize(body.size());
    KeepHeadingsWithNext(*text, body.height());
    const int pages = text->pageCount();
    bool ok = true;
    for (int page = 0; page < pages && ok; ++page) {
        if (page > 0 && !printer.newPage()) {
            ok = false;
            break;
        }
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -shown.top());
        text->drawContents(&painter, shown);
        painter.restore();
    }
    if (!painter.end())
        ok = false;
    return ok;
}

} // namespace platform::richtext
