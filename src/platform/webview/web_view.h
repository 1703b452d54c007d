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
#include "platform/richtext/page_style.h"

#include <QHash>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <array>

namespace platform::webview {

// A page larger than this is not shown.
inline constexpr qint64 MaxViewBytes = 4 * 1024 * 1024;
// A picture wider or taller than this is not shown; its size is read before a
// byte of it is decoded.
inline constexpr int MaxPagePictureSide = 4096;
// The pixels all pictures of one page may hold once decoded (about 128 MiB at
// four bytes a pixel); pictures past it are shown empty. Each picture file is
// decoded once a page, however many addresses name it.
inline constexpr qint64 MaxPagePicturePixels = qint64(32) * 1024 * 1024;

// What the view says in place of a page it does not show; the program gives
// them in its language.
struct PageTexts {
    QString notRead = QStringLiteral("The page could not be read:"); // then the file
    QString onlyWebPages = QStringLiteral("Only web pages (http and https) are shown here.");
    QString offline = QStringLiteral("The program is offline.");
    QString notLoaded = QStringLiteral("The page could not be loaded:"); // then the address and why
    // Why, by platform::inet::TransferFailure; the server's status number follows its text.
    std::array<QString, 9> reasons { QString(), QStringLiteral("the transfer took too long"),
        QStringLiteral("the transfer was cancelled"), QStringLiteral("the reply is too large"),
        QStringLiteral("too many redirects"), QStringLiteral("the connection failed"),
        QStringLiteral("the server answered"), QStringLiteral("the address is not loaded here"),
        QStringLiteral("the network module cannot be loaded") };
    QString tableCut = QStringLiteral("The tables of this page are cut short here.");
    QString styleLeftOut = QStringLiteral("Some of the style of this page is left out.");
};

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
    // The texts it shows (from the next page on).
    void SetTexts(PageTexts texts) { this->texts = std::move(texts); }

    QVariant loadResource(int type, const QUrl& name) override;

    // The pixels decoded for the pictures of the page shown.
    qint64 PicturePixelsDecoded() const { return MaxPagePicturePixels - pixelsLeft; }

signals:
    void NavigateComplete(const QUrl& address);

private:
    // Navigate, with links and resources of a local page kept below folder
    // (empty: the page's own folder).
    bool Load(const QString& address, const QString& folder);
    void ShowError(const QString& why);
    void ShowPlainText(const QString& text);
    // The page, laid out within bounds, with its style and pictures starting afresh.
    void ShowPage(const QString& html);
    QVariant Picture(const QString& path);
    QString LoadFailure(const QUrl& url, const platform::inet::TransferResult& result) const;

    platform::inet::Transfer& transfer;
    QUrl address;
    QString localFolder; // of the local page first opened; its links and resources stay below it
    bool busy = false;
    bool offline = true;
    PageTexts texts;
    richtext::PageStyle style; // of the page shown
    QHash<QString, QImage> pictures; // of the page shown, by the file's real path
    qint64 pixelsLeft = MaxPagePicturePixels;
};

} // namespace platform::webview
