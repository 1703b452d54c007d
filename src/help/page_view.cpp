// The page view's loading rules.
#include "help/page_view.h"

#include "platform/richtext/page_content.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace help {

namespace {

QString DecodePage(const QByteArray& bytes)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

HelpPageView::HelpPageView(QWidget* parent)
    : QTextBrowser(parent)
{
    platform::richtext::DrawPicturesFromAnswersOnly(*document());
}

QUrl HelpPageView::Resolved(const QUrl& address) const
{
    return address.isRelative() ? source().resolved(address) : address;
}

HelpFileAccess HelpPageView::Access(const QUrl& address) const
{
    const QUrl url = Resolved(address);
    return url.isLocalFile() ? CheckHelpFile(helpFolder, url.toLocalFile()) : HelpFileAccess::Refused;
}

QVariant HelpPageView::loadResource(int type, const QUrl& name)
{
    const QUrl url = Resolved(name);
    if (!url.isLocalFile())
        return platform::richtext::RefusedResource(type);
    if (type == QTextDocument::ImageResource) {
        const QPixmap picture = Picture(url.toLocalFile());
        return picture.isNull() ? platform::richtext::RefusedResource(type) : QVariant(picture);
    }
    if (type == QTextDocument::StyleSheetResource)
        return platform::richtext::StyleSheetAnswer(style, helpFolder, url.toLocalFile());
    QByteArray bytes;
    const HelpFileAccess access = ReadHelpFile(helpFolder, url.toLocalFile(), bytes);
    // A page that grew past the cap after it was judged says so, as one judged too large does.
    if (access == HelpFileAccess::TooLarge && type == QTextDocument::HtmlResource)
        return QString(QLatin1String("<p>") + PageTooLargeMessage(url.toLocalFile()).toHtmlEscaped()
            + QLatin1String("</p>"));
    if (access != HelpFileAccess::Allowed)
        return platform::richtext::RefusedResource(type);
    if (type != QTextDocument::HtmlResource)
        return bytes;
    // A new page: its pictures start afresh.
    pictures.clear();
    pictureBudget = appearance::PictureBudget { MaxPagePicturePixels };
    return platform::richtext::PageForLayout(DecodePage(bytes), TableCutNotice(), style);
}

void HelpPageView::doSetSource(const QUrl& name, QTextDocument::ResourceType)
{
    style = platform::richtext::PageStyle();
    // Every help page is read as a page, a file named like markdown too, so each meets the same bounds.
    QTextBrowser::doSetSource(name, QTextDocument::HtmlResource);
    // Linked sheets are taken while the page is read: only now is all left out known.
    if (style.LeftOut())
        platform::richtext::SayStyleLeftOut(*document(), StyleLeftOutNotice());
}

QPixmap HelpPageView::Picture(const QString& path)
{
    if (CheckHelpFile(helpFolder, path) != HelpFileAccess::Allowed)
        return QPixmap();
    // The same file under another address (a query, "./", a link) is the same picture.
    const QString file = QFileInfo(path).canonicalFilePath();
    const auto known = pictures.constFind(file);
    if (known != pictures.cend())
        return *known;
    const QPixmap picture = QPixmap::fromImage(appearance::LoadPictureImage(file, 3, &pictureBudget));
    pictures.insert(file, picture);
    return picture;
}

} // namespace help
