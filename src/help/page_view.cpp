// The page view's loading rules.
#include "help/page_view.h"

namespace help {

HelpPageView::HelpPageView(QWidget* parent)
    : QTextBrowser(parent)
{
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

QVariant HelpPageView::loadResource(int, const QUrl& name)
{
    const QUrl url = Resolved(name);
    QByteArray bytes;
    if (!url.isLocalFile() || ReadHelpFile(helpFolder, url.toLocalFile(), bytes) != HelpFileAccess::Allowed)
        // Not an empty variant: on one of those the document opens the file itself.
        return QByteArray("");
    return bytes;
}

} // namespace help
