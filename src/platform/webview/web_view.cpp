// The page view.
#include "platform/webview/web_view.h"

#include "platform/files/local_files.h"
#include "platform/printing/printing.h"
#include "platform/richtext/page_content.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QStringDecoder>

namespace platform::webview {

namespace {

bool WebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QString DecodePage(const QByteArray& body, const QString& contentType)
{
    QString charset;
    for (const QString& part : contentType.split(QLatin1Char(';'))) {
        const QString trimmed = part.trimmed();
        if (trimmed.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            charset = trimmed.mid(8).remove(QLatin1Char('"'));
    }
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

// The picture, unless it is larger than MaxPagePictureSide or than the pixels
// left, which it then takes. The size is read before a byte of it is decoded;
// a format that does not tell it first is judged once decoded.
QImage DecodeWithin(const QByteArray& bytes, qint64& pixelsLeft)
{
    const auto fits = [&pixelsLeft](const QSize& size) {
        return size.width() <= MaxPagePictureSide && size.height() <= MaxPagePictureSide
            && qint64(size.width()) * size.height() <= pixelsLeft;
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize told = reader.size();
    if (told.isValid() && !fits(told))
        return QImage();
    const QImage picture = reader.read();
    if (picture.isNull() || !fits(picture.size()))
        return QImage();
    pixelsLeft -= qint64(picture.width()) * picture.height();
    return picture;
}

} // namespace

WebView::WebView(platform::inet::Transfer& transfer, QWidget* parent)
    : QTextBrowser(parent)
    , transfer(transfer)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    richtext::DrawPicturesFromAnswersOnly(*document());
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = address.resolved(link);
        // A page from the web never leads to a file of this machine.
        if (WebScheme(target) || (target.isLocalFile() && address.isLocalFile()))
            Load(target.toString(), localFolder);
    });
}

bool WebView::Navigate(const QString& text)
{
    return Load(text, QString());
}

bool WebView::Load(const QString& text, const QString& folder)
{
    if (busy)
        return false;
    const QUrl url = QUrl::fromUserInput(text);
    busy = true;
    bool shown = false;
    if (url.isLocalFile()) {
        // A page named by the caller sets the folder its pictures and links stay in; a link keeps it.
        const QString pageFolder = folder.isEmpty() ? QFileInfo(url.toLocalFile()).absolutePath() : folder;
        QByteArray page;
        if (files::ReadFileBelow(pageFolder, url.toLocalFile(), MaxViewBytes, page)
            == files::FileAccess::Allowed) {
            address = url;
            localFolder = pageFolder;
            ShowPage(DecodePage(page, QString()));
            shown = true;
        } else {
            ShowError(texts.notRead + QLatin1Char(' ') + url.toLocalFile());
        }
    } else if (!WebScheme(url)) {
        ShowError(texts.onlyWebPages);
    } else if (offline) {
        ShowError(texts.offline);
    } else {
        platform::inet::TransferLimits limits { 0 };
        limits.maxBytes = MaxViewBytes;
        const platform::inet::TransferResult result = transfer.Get(url, limits);
        if (result.ok) {
            address = url;
            const QString page = DecodePage(result.body, result.contentType);
            if (result.contentType.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive))
                ShowPlainText(richtext::PlainTextForLayout(page));
            else
                ShowPage(page);
            shown = true;
        } else {
            ShowError(LoadFailure(url, result));
        }
    }
    busy = false;
    emit NavigateComplete(url);
    return shown;
}

void WebView::ShowPage(const QString& html)
{
    pictures.clear();
    pixelsLeft = MaxPagePicturePixels;
    setHtml(richtext::PageForLayout(html, texts.tableCut, style));
    // Linked sheets are taken while the page is read: only now is all left out known.
    if (style.LeftOut())
        richtext::SayStyleLeftOut(*document(), texts.styleLeftOut);
}

void WebView::Refresh()
{
    if (address.isValid())
        Load(address.toString(), localFolder);
}

void WebView::PrintPreview()
{
    if (printing::PrintingBackend* backend = printing::Backend())
        backend->Preview(this, [this](QPagedPaintDevice& target) { print(&target); });
}

QVariant WebView::loadResource(int type, const QUrl& name)
{
    // Only pictures and style sheets of local pages load; a remote page shows its
    // text alone and never leads to a file of this machine being opened.
    const QUrl resolved = address.resolved(name);
    if (resolved.isLocalFile() && address.isLocalFile()) {
        if (type == QTextDocument::ImageResource)
            return Picture(resolved.toLocalFile());
        if (type == QTextDocument::StyleSheetResource)
            return richtext::StyleSheetAnswer(style, localFolder, resolved.toLocalFile());
    }
    return richtext::RefusedResource(type);
}

QVariant WebView::Picture(const QString& path)
{
    // The same file under another address is the same picture, decoded once.
    const QString file = QFileInfo(path).canonicalFilePath();
    auto known = pictures.constFind(file);
    if (known == pictures.cend()) {
        QByteArray bytes;
        QImage picture;
        if (files::ReadFileBelow(localFolder, path, MaxViewBytes, bytes) == files::FileAccess::Allowed)
            picture = DecodeWithin(bytes, pixelsLeft);
        known = pictures.insert(file, picture);
    }
    // Bytes that are no picture would send the document to the address itself.
    return known->isNull() ? richtext::RefusedResource(QTextDocument::ImageResource) : QVariant(*known);
}

QString WebView::LoadFailure(const QUrl& url, const platform::inet::TransferResult& result) const
{
    const size_t kind = size_t(result.failure);
    QString why = kind < texts.reasons.size() ? texts.reasons[kind] : QString();
    if (result.failure == platform::inet::TransferFailure::ServerStatus)
        why += QLatin1Char(' ') + QString::number(result.status);
    return texts.notLoaded + QLatin1Char(' ') + url.toString() + QLatin1Char('\n') + why;
}

void WebView::ShowError(const QString& why)
{
    ShowPlainText(why);
}

void WebView::ShowPlainText(const QString& text)
{
    // Plain text takes the look of where the cursor stood, which after a click
    // is the link's: the words would read as a link.
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(text);
}

} // namespace platform::webview
