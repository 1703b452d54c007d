// The help page view's reader.
#include "help/page_view.h"

namespace help {

HelpPageView::HelpPageView(QWidget* parent)
    : WebView(offlineTransfer, parent)
{
    SetOffline(true);
    SetFollowLinks(false);
    // The engine starts once the window is up, not before it is shown.
    SetLoadWhenShown(true);
    SetLocalReader([this](const QString& path, QByteArray& bytes) { return ReadHelpFile(helpFolder, path, bytes); });
}

HelpFileAccess HelpPageView::Access(const QUrl& address) const
{
    const QUrl url = address.isRelative() ? Address().resolved(address) : address;
    return url.isLocalFile() ? CheckHelpFile(helpFolder, url.toLocalFile()) : HelpFileAccess::Refused;
}

void HelpPageView::Show(const QUrl& address)
{
    if (Access(address) == HelpFileAccess::TooLarge) {
        ShowNotice(PageTooLargeMessage(address.toLocalFile()));
        return;
    }
    Navigate(address.toString());
}

} // namespace help
