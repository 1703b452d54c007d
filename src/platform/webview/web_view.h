// The page view of both programs (the main window's web page, the hidden page
// of the web test, the help window's pages) on the browser engine, which is
// loaded the first time a page is needed. The engine runs no scripts and no
// plug-ins, keeps no cache, cookies or storage, and reaches nothing itself:
// every request of a page comes here and goes through the inet layer (its proxy,
// time-outs and byte bounds) or, for a local page, through the bounded reader
// below the page's folder. Each request is judged by the document that made it:
// a page from the public network never loads from a private address, one from a
// private address never from this machine, a page whose place is not known for
// sure (or a frame that tells no origin of its own) counts as public, and a
// redirect is answered hop by hop, each hop judged. A link, a form or a refresh
// is judged as the farthest page it may be on: while the next page is on its
// way, or after it was stopped, that page as well as the one shown. The window never waits
// on a page: a load that will not finish is stopped, and a renderer that will
// not stop is ended; either is said in the view, and the next page loads.
#pragma once

#include "platform/files/local_files.h"
#include "platform/inet/transfer.h"
#include "platform/printing/printing.h"
#include "platform/webview/engine_backend.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform::webview {

// A page, and each thing a page loads, larger than this is not shown.
inline constexpr qint64 MaxViewBytes = 4 * 1024 * 1024;
// A page still loading this long after it was asked for is stopped.
inline constexpr int PageTimeoutMs = 10000;
// A renderer that has not stopped this long after it was told to is ended.
inline constexpr int StopGraceMs = 2000;
// The engine's page, profile and renderer are made anew after a page that took
// in more than this, after this many pages, and once the renderer holds more
// memory of its own than this (a small page can make it grow without bound).
inline constexpr qint64 RenewAfterBytes = 1024 * 1024;
inline constexpr int RenewEveryPages = 16;
inline constexpr qint64 RenewAfterRendererKb = 96 * 1024;
// A navigation redirected more often than this is not shown.
inline constexpr int MaxViewRedirects = 5;

// What the view says in place of a page it does not show; the program gives
// them in its language.
struct PageTexts {
    QString notRead = QStringLiteral("The page could not be read:"); // then the file
    QString onlyWebPages = QStringLiteral("Only web pages (http and https) are shown here.");
    QString offline = QStringLiteral("The program is offline.");
    QString goOnline = QStringLiteral("Go online to see pages of the web."); // after offline
    QString notLoaded = QStringLiteral("The page could not be loaded:"); // then the address and why
    // Why, by platform::inet::TransferFailure; the server's status number follows its text.
    std::array<QString, 9> reasons { QString(), QStringLiteral("the transfer took too long"),
        QStringLiteral("the transfer was cancelled"), QStringLiteral("the reply is too large"),
        QStringLiteral("too many redirects"), QStringLiteral("the connection failed"),
        QStringLiteral("the server answered"), QStringLiteral("the address is not loaded here"),
        QStringLiteral("the network module cannot be loaded") };
    QString stopped = QStringLiteral("The page took too long and was stopped.");
    QString rendererEnded = QStringLiteral("The page's renderer ended; the page is not shown.");
    QString noEngine = QStringLiteral("Pages cannot be shown:"); // then why the engine is missing
};

// Reads a local page or what it loads; the default keeps every read below the
// folder of the local page first opened.
using LocalReader = std::function<files::FileAccess(const QString& path, QByteArray& bytes)>;

class WebView : public QWidget, private EngineEvents, private RequestSource {
    Q_OBJECT
public:
    explicit WebView(platform::inet::Transfer& transfer, QWidget* parent = nullptr);
    ~WebView() override;

    // Starts showing the address (a local file, http or https); false, with a
    // notice shown, when it is refused at once. The end is NavigateComplete.
    bool Navigate(const QString& address);
    void Refresh();
    // Ends the load under way; NavigateComplete follows.
    void Stop();
    // A load is under way (until its text is read).
    bool Busy() const;
    // While offline only local pages load.
    void SetOffline(bool offline) { this->offline = offline; }
    bool Offline() const { return offline; }
    // The address of the page asked for last.
    const QUrl& Address() const { return navigation.address; }
    // Tells the view's navigations (and notices) apart: it changes with each.
    quint64 Navigation() const { return navigation.serial; }
    // The text of the page shown, read as its load ended; empty when it failed.
    const QString& PageText() const { return pageText; }
    // What the view says in place of a page (empty while it shows one).
    const QString& Notice() const { return notice; }
    // Shows the program's own text in place of a page (empty: a blank view).
    void ShowNotice(const QString& text);
    // Prints the page shown on a printer, waiting for the engine; false when it could not.
    bool PrintOn(QPagedPaintDevice& device);
    // The print preview of the page shown.
    void PrintPreview();
    // Prints the page shown (dialog null: the system's print dialog).
    printing::PrintOutcome Print(const QString& docName, printing::PrintDialog* dialog);
    // The texts it shows (from the next notice on).
    void SetTexts(PageTexts texts) { this->texts = std::move(texts); }

    // The view loads its pages only once it has been shown (the main window's web page).
    void SetLoadWhenShown(bool whenShown) { loadWhenShown = whenShown; }
    // Each page loads with all it references from the network: the engine's page
    // and renderer, which keep what a page loaded in memory for the next, are new
    // for every load (the web test's hidden page).
    void SetFreshEngineEachLoad(bool fresh) { freshEachLoad = fresh; }
    // Links clicked in a page that the view's rule lets through: followed by
    // the view, or only told (LinkClicked).
    void SetFollowLinks(bool follow) { followLinks = follow; }
    void SetLocalReader(LocalReader reader) { localReader = std::move(reader); }
    // Asked as each request starts: whether it and its redirects may reach public
    // addresses only (TransferLimits::publicTargetsOnly); none: the view's own rule alone.
    void SetPublicTargetsOnly(std::function<bool()> when) { publicOnly = std::move(when); }
    // Tests shorten the bounds.
    void SetPageTimeoutMs(int ms) { pageTimeoutMs = ms; }
    void SetStopGraceMs(int ms) { stopGraceMs = ms; }
    // Whether an address is this machine's (loopback, unspecified, one of its
    // interfaces', v4 or v6, also IPv4-mapped; localhost names); tests, with
    // loopback only, name which stand for others.
    void SetThisMachineRule(std::function<bool(const QString& address)> rule) { thisMachine = std::move(rule); }
    // The engine's view, once started (null before the first page).
    QWidget* EngineWidget() const;
    // The renderer's process id; 0 when none runs.
    qint64 RendererProcess() const;

signals:
    // A navigation ended, shown or not.
    void NavigateComplete(const QUrl& address);
    // A frame of a page was answered; localPage: the page it is in is a file of this machine.
    void FrameComplete(const QUrl& address, bool localPage);
    // A link clicked in the page that may be followed (before it is, if it is).
    void LinkClicked(const QUrl& address);
    // The status text: the link under the pointer, or empty.
    void StatusTextChange(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Pending;

    // How far from this machine a document or an address lies; a document never
    // loads from nearer than itself.
    enum class Reach { ThisMachine, Private, Public };
    // Where a page lies, as far as the view knows, and so where its links may lead.
    struct Place {
        Reach reach = Reach::Public;
        bool local = false; // a file of this machine: its links may open files below folder
        QString folder;
    };
    // A link of a page that may be either of two is judged as the farther.
    static Place Farther(const Place& a, const Place& b);
    // A navigation of the view, from the Load that asked for it to its end.
    struct NavigationState {
        enum class Stage {
            Ended, // shown, stopped, refused or failed
            Waiting, // for the view to be shown
            WaitsForEngine, // for the engine's module to come in
            Renewing, // the engine's old view goes on the next turn
            Loading,
            Stopping, // stopped at its bound: its renderer is being ended
        };
        quint64 serial = 0; // tells a late answer from one of the navigation in hand
        Stage stage = Stage::Ended;
        QUrl address;
        QString folder; // a local page's: it and what it opens stay below it
        Reach floor = Reach::ThisMachine; // how near it may reach
        Reach reach = Reach::ThisMachine; // how near its hops reached
        bool arrived = false; // its page came from where reach says
        int hops = 0;
        bool stopAsked = false; // the caller stopped it
        QString failure; // why its page failed, said when it ends
        // A page of the web lies as far as can be until it has come.
        Place Where() const;
    };
    // A document the engine was given (a page or a frame) and where it lies.
    struct Document {
        QUrl url; // without its fragment
        Reach reach = Reach::Public;
        bool local = false; // a file of this machine
        QString folder; // a local one's: what it loads stays below it
        quint64 navigation = 0; // the navigation of the view it came with
    };

    // EngineEvents
    void LoadFinished(const QUrl& url, bool ok) override;
    void LinkActivated(const QUrl& url) override;
    void LinkHovered(const QString& url) override { emit StatusTextChange(url); }
    void RendererEnded(bool crashed) override;
    // RequestSource
    std::unique_ptr<PendingRequest> Request(const QUrl& url, const RequestOrigin& origin,
        std::function<void(const RequestAnswer&)> done) override;

    bool Load(const QUrl& url, const QString& folder, Reach floor);
    // The engine's view; false while its module loads (the view goes on once it
    // is in) or when it cannot be had.
    bool Engine();
    bool CreateEngine();
    void EngineLoaded();
    void StartLoad();
    // A load waits for the view to be shown or for the engine.
    bool WaitsToStart() const;
    void StartWhenShown();
    void paintEvent(QPaintEvent* event) override;
    void Finish(const QString& text);
    // The navigation in hand ended where the engine may show some of its page.
    void Stopped();
    // Where the document that a link of the view comes from may lie.
    Place LinkPlace() const;
    bool RendererOverBound() const;
    void OnPageTimeout();
    void OnStopGraceOver();
    void EndRequests();
    void PageRequest(const QUrl& url, const RequestOrigin& origin, Pending* request);
    void DocumentRequest(const QUrl& url, const RequestOrigin& origin, Pending* request);
    // The documents that made a request: where the farthest of them lies.
    Document Requester(const RequestOrigin& origin) const;
    void Refuse(Pending* request);
    void LocalAnswer(const QUrl& url, const QString& folder, Pending* request,
        std::function<void(const RequestAnswer&)> before);
    void WebAnswer(const QUrl& url, Reach floor, bool document, Pending* request,
        std::function<void(const platform::inet::TransferResult&, Reach)> before);
    QString LoadFailure(const QUrl& url, const platform::inet::TransferResult& result) const;
    bool ThisMachine(const QString& address) const;
    Reach ReachOf(const QString& address) const;

    platform::inet::Transfer& transfer;
    std::unique_ptr<EngineView> engine;
    bool engineStarting = false;
    bool freshEachLoad = false;
    QString engineMissing;
    LocalReader localReader;
    bool offline = true;
    bool loadWhenShown = false;
    bool followLinks = true;
    bool renewEngine = false; // the next page starts in a new engine view
    int pagesOnEngine = 0;
    qint64 loadBytes = 0; // what the page under way or the last one took in
    // The navigation asked for last (in hand until it has ended), and the page
    // shown: each replaced whole.
    NavigationState navigation;
    Place shown;
    // The documents of the page shown and of the navigation in hand.
    std::vector<Document> documents;
    QString pageText;
    QString notice;
    PageTexts texts;
    int pageTimeoutMs = PageTimeoutMs;
    int stopGraceMs = StopGraceMs;
    QTimer pageTimer;
    QTimer graceTimer;
    std::set<Pending*> requests;
    std::function<bool(const QString&)> thisMachine;
    std::function<bool()> publicOnly;
};

} // namespace platform::webview
