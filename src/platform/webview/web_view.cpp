// The page view.
#include "platform/webview/web_view.h"

#include "platform/printing/printing.h"
#include "platform/richtext/page_content.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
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
            Navigate(target.toString());
    });
}

bool WebView::Navigate(const QString& text)
{
    if (busy)
        return false;
    const QUrl url = QUrl::fromUserInput(text);
    busy = true;
    bool shown = false;
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (file.size() <= MaxViewBytes && file.open(QIODevice::ReadOnly)) {
            address = url;
            setHtml(richtext::FlattenDeepNesting(DecodePage(file.readAll(), QString())));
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
                setPlainText(page);
            else
                setHtml(richtext::FlattenDeepNesting(page));
            shown = true;
        } else {
            ShowError(LoadFailure(url, result));
        }
    }
    busy = false;
    emit NavigateComplete(url);
    return shown;
}

void WebView::Refresh()
{
    if (address.isValid())
        Navigate(address.toString());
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
    if (resolved.isLocalFile() && address.isLocalFile() && (type == QTextDocument::ImageResource
            || type == QTextDocument::StyleSheetResource)) {
        QFile file(resolved.toLocalFile());
        if (file.size() <= MaxViewBytes && file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (type != QTextDocument::ImageResource)
                return bytes;
            // Bytes that are no picture would send the document to the address itself.
            const QImage picture = QImage::fromData(bytes);
            if (!picture.isNull())
                return picture;
        }
    }
    return richtext::RefusedResource(type);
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
    setPlainText(why);
}

} // namespace platform::webview
