// The help window's page view: the program's page view with the help folder's
// rules (help_files.h) as its only reader. Whatever a page points to, a device,
// a pipe, a file elsewhere on the disk or an address on the web is never opened.
#pragma once

#include "help/help_files.h"
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"

namespace help {

namespace detail {
// The view never goes online; its transfers exist for the view's sake alone.
struct OfflineTransfer {
    platform::inet::Transfer offlineTransfer;
};
} // namespace detail

class HelpPageView : private detail::OfflineTransfer, public platform::webview::WebView {
public:
    explicit HelpPageView(QWidget* parent = nullptr);

    // The folder whose files may be shown, ending in "/".
    void SetHelpFolder(const QString& folder) { helpFolder = folder; }
    // What loading the address (relative ones against the page shown) would meet;
    // any address that is not a local file is refused.
    HelpFileAccess Access(const QUrl& address) const;
    // Shows a help page (a page too large to open says so).
    void Show(const QUrl& address);
    // Empties the view.
    void Clear() { ShowNotice(QString()); }

private:
    QString helpFolder;
};

} // namespace help
