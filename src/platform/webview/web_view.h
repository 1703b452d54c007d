// The page view of the main window: HTML shown in a QTextBrowser, loaded over
// http and https through the inet layer (its proxy and time-out) or from a
// local file. Nothing in a page runs: no scripts, no plug-ins; pictures come
// only from local files and only for local pages. Links lead to other http,
// https or local pages. A local page and what it loads are regular files below
// the folder of the page first opened, read within the size cap without
// blocking. Tables and lists nested past a small depth are flattened, long
// words get break points and tables past a bound are cut (page_content.h).
#pragma once

#include "platform/inet/transfer.h"

#include <QTextBrowser>
#include <QUrl>

namespace platform::webview {

// A page larger than this is not shown.
inline constexpr qint64 MaxViewBytes = 4 * 1024 * 1024;

class WebView : public QTextBrowser {
    Q_OBJECT
public:
    WebView(platform::inet::Transfer& transfer, QWidget* parent = nullptr);

    // Loads and shows the address; false (with a short error page shown) when it failed.
    bool Navigate(const QString& address);
    void Refresh();
    bool Busy() const { return busy; }
    // While offline only local pages load.
    void SetOffline(bool offline) { this->offline = offline; }
    bool Offline() const { return offline; }
    const QUrl& Address() const { return address; }
    // The print preview of the page shown.
    void PrintPreview();
    // The words shown where a page's tables are cut short (from the next page on).
    void SetTableCutNotice(const QString& text) { tableCutNotice = text; }

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void NavigateComplete(const QUrl& address);

private:
    // Navigate, with links and resources of a local page kept below folder
    // (empty: the page's own folder).
    bool Load(const QString& address, const QString& folder);
    void ShowError(const QString& why);

    platform::inet::Transfer& transfer;
    QUrl address;
    QString localFolder; // of the local page first opened; its links and resources stay below it
    QString tableCutNotice = tr("The tables of this page are cut short here.");
    bool busy = false;
    bool offline = true;
};

} // namespace platform::webview
