// The page views on Qt WebEngine.
#include "qt_engine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPointer>
#include <QPrinter>
#include <QWebEngineLoadingInfo>
#include <QQuickWindow>
#include <QSet>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <map>
#include <unistd.h>
#include <utility>

namespace platform::webview::engine {

namespace {

const QString HttpScheme = QStringLiteral("page-http");
const QString HttpsScheme = QStringLiteral("page-https");
const QString FileScheme = QStringLiteral("page-file");
const QString FileHost = QStringLiteral("local");
// The resolutions the page's pictures are drawn at for a printer and for the preview.
constexpr int PrintDpi = 300;
constexpr int PreviewDpi = 96;
// The program's own notices, which no page reaches.
const QString NoticeScheme = QStringLiteral("page-notice");
// Carries, from the interceptor to the scheme handler, the number under which
// the interceptor noted what made the request.
const QByteArray RequestHeader = "X-Page-Request";
// Requests noted whose job never came (the engine dropped them) are forgotten past this many.
constexpr size_t MaxNotedRequests = 4096;

// An address as the engine and the program write it alike, to be compared.
QByteArray Comparable(const QUrl& url)
{
    return url.toEncoded(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

bool EngineScheme(const QString& scheme)
{
    return scheme == HttpScheme || scheme == HttpsScheme || scheme == FileScheme;
}

void AppendFlag(QByteArray& flags, const char* flag)
{
    if (!flags.split(' ').contains(flag))
        flags += QByteArray(flags.isEmpty() ? "" : " ") + flag;
}

void RegisterScheme(const QString& name, QWebEngineUrlScheme::Syntax syntax, int port, bool cors)
{
    QWebEngineUrlScheme scheme(name.toLatin1());
    scheme.setSyntax(syntax);
    if (port > 0)
        scheme.setDefaultPort(port);
    scheme.setFlags(cors ? QWebEngineUrlScheme::CorsEnabled : QWebEngineUrlScheme::Flags());
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Once, before the engine starts: what Chromium needs here, and our schemes.
void PrepareEngine()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Chromium's sandbox cannot run as root; for every other user it stays on.
    // Turned off by its flag, the engine does not say so on the terminal.
    if (geteuid() == 0)
        AppendFlag(flags, "--no-sandbox");
    // Pages are drawn in software, by Chromium's compositor and Qt Quick's own
    // renderer, never with OpenGL: the first show of a page then compiles no
    // shaders on the window's thread (a software OpenGL, as under a virtual
    // display, takes hundreds of milliseconds for them), keeps none on disk, and
    // leaves the program's window as it was made. The pages shown here (no
    // scripts, no WebGL) ask nothing of a GPU.
    AppendFlag(flags, "--disable-gpu");
    AppendFlag(flags, "--disable-gpu-shader-disk-cache");
    // Without the sandbox (as root) the zygote, which forks the engine's
    // processes into it, isolates nothing, and the engine's start would hold the
    // window's thread until it is up: each process is started on its own instead.
    // With the sandbox it stays, which the sandbox needs.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || flags.split(' ').contains("--no-sandbox"))
        AppendFlag(flags, "--no-zygote");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    PrepareEngineGraphics();
    // The engine's start says nothing on the terminal (it would print a page of
    // its graphics set-up); QT_LOGGING_RULES can still ask for it.
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    RegisterScheme(HttpScheme, QWebEngineUrlScheme::Syntax::HostAndPort, 80, true);
    RegisterScheme(HttpsScheme, QWebEngineUrlScheme::Syntax::HostAndPort, 443, true);
    RegisterScheme(FileScheme, QWebEngineUrlScheme::Syntax::Host, 0, false);
    RegisterScheme(NoticeScheme, QWebEngineUrlScheme::Syntax::Host, 0, false);
}

// Serves every request of our schemes from the program's source, each as what
// the interceptor saw make it; and the program's notices.
class SchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    SchemeHandler(RequestSource& source, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent)
        , source(source)
    {
    }

    // A redirect of the view's own navigation was answered; its next hop is
    // still to come. The view's next Load forgets it.
    bool mainRedirect = false;
    // The addresses the view's navigation in hand was asked for, the first and each hop.
    QSet<QByteArray> mainAddresses;

    // Notes what made a request of our schemes and marks the request with it.
    // False for a request no one may make: the view's page asked for by a page
    // (its navigations reach the program as links instead).
    bool Note(QWebEngineUrlRequestInfo& info)
    {
        RequestOrigin origin;
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
            origin.kind = RequestOrigin::Kind::Page;
            break;
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            origin.kind = RequestOrigin::Kind::Frame;
            break;
        default:
            origin.kind = RequestOrigin::Kind::Resource;
        }
        if (origin.kind == RequestOrigin::Kind::Page) {
            if (!info.initiator().isEmpty())
                return false;
            origin.redirected = std::exchange(mainRedirect, false);
            mainAddresses.insert(Comparable(info.requestUrl()));
        }
        origin.page = RealAddress(info.firstPartyUrl());
        origin.initiator = RealAddress(info.initiator());
        const quint64 serial = ++lastSerial;
        noted.emplace(serial, origin);
        while (noted.size() > MaxNotedRequests)
            noted.erase(noted.begin());
        info.setHttpHeader(RequestHeader, QByteArray::number(serial));
        return true;
    }

    // The next notice; the view loads it under the address returned.
    QUrl NewNotice(const QString& html)
    {
        notice = html.toUtf8();
        return QUrl(NoticeScheme + QStringLiteral("://notice/") + QString::number(++noticeSerial));
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl engineUrl = job->requestUrl();
        if (engineUrl.scheme() == NoticeScheme) {
            ServeNotice(job);
            return;
        }
        const QUrl real = RealAddress(engineUrl);
        // Pages send nothing: only plain reads are answered.
        if (!real.isValid() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // A request the interceptor did not note is no page's.
        const auto found = noted.find(job->requestHeaders().value(RequestHeader).toULongLong());
        if (found == noted.end()) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const quint64 serial = found->first;
        const RequestOrigin origin = found->second;
        noted.erase(found);
        QPointer<QWebEngineUrlRequestJob> alive(job);
        auto request = source.Request(real, origin, [this, alive, serial, origin](const RequestAnswer& answer) {
            if (!alive)
                return;
            QWebEngineUrlRequestJob* job = alive.data();
            const auto pending = requests.take(job);
            if (!answer.ok) {
                job->fail(answer.refused ? QWebEngineUrlRequestJob::RequestDenied
                                         : QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            if (answer.redirect.isValid()) {
                // The engine asks for the next hop itself, as a request of its own.
                const QUrl next = EngineAddress(answer.redirect);
                if (!next.isValid()) {
                    job->fail(QWebEngineUrlRequestJob::RequestDenied);
                    return;
                }
                // The view's page comes back noted anew, as a hop; anything else
                // comes back under the same mark, made by the same document.
                if (origin.kind == RequestOrigin::Kind::Page)
                    mainRedirect = true;
                else
                    noted.emplace(serial, origin);
                job->redirect(next);
                return;
            }
            auto* body = new QBuffer(job);
            body->setData(answer.body);
            const QByteArray type = answer.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                 : answer.contentType.toLatin1();
            job->reply(type, body);
        });
        if (alive && request) {
            // A job the engine drops (the page stopped or left) ends its transfer.
            connect(job, &QObject::destroyed, this, [this, job] { requests.remove(job); });
            requests.insert(job, std::shared_ptr<PendingRequest>(std::move(request)));
        }
    }

private:
    void ServeNotice(QWebEngineUrlRequestJob* job)
    {
        if (job->requestUrl().path() != QLatin1Char('/') + QString::number(noticeSerial)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto* body = new QBuffer(job);
        body->setData(notice);
        job->reply("text/html;charset=utf-8", body);
    }

    RequestSource& source;
    QHash<QWebEngineUrlRequestJob*, std::shared_ptr<PendingRequest>> requests;
    std::map<quint64, RequestOrigin> noted;
    quint64 lastSerial = 0;
    QByteArray notice;
    quint64 noticeSerial = 0;
};

// The engine reaches nothing but our schemes: http and https requests are sent
// there, everything else is blocked.
class Interceptor final : public QWebEngineUrlRequestInterceptor {
public:
    Interceptor(SchemeHandler& handler, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , handler(handler)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        if (scheme == u"http" || scheme == u"https") {
            info.redirect(EngineAddress(url));
            return;
        }
        if (scheme == NoticeScheme) {
            // Only the view itself shows a notice.
            info.block(info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame
                || !info.initiator().isEmpty());
            return;
        }
        if (!EngineScheme(scheme) || !handler.Note(info))
            info.block(true);
    }

private:
    SchemeHandler& handler;
};

// Links, forms and refreshes of the page go back to the program; the view goes
// only where it is sent, and through the redirects its requests were answered with.
class Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, EngineEvents& events, SchemeHandler& handler, QObject* parent)
        : QWebEnginePage(profile, parent)
        , events(events)
        , handler(handler)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (url.scheme() == NoticeScheme)
            return isMainFrame && type == NavigationTypeTyped; // the program's own notices
        const bool ours = EngineScheme(url.scheme()) || url.scheme() == u"http" || url.scheme() == u"https";
        if (!ours)
            return false;
        // A frame's navigations stay in the frame, each request judged as the frame's.
        if (!isMainFrame)
            return true;
        // Only the view loads a page, and follows the redirects it was answered with.
        if (type == NavigationTypeTyped || (type == NavigationTypeRedirect && handler.mainRedirect))
            return true;
        events.LinkActivated(EngineScheme(url.scheme()) ? RealAddress(url) : url);
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    EngineEvents& events;
    SchemeHandler& handler;
};

void Configure(QWebEngineSettings& settings)
{
    using S = QWebEngineSettings;
    for (S::WebAttribute off : { S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
             S::PluginsEnabled, S::LocalStorageEnabled, S::AutoLoadIconsForPage, S::ErrorPageEnabled,
             S::PdfViewerEnabled, S::LocalContentCanAccessRemoteUrls, S::LocalContentCanAccessFileUrls,
             S::HyperlinkAuditingEnabled, S::WebGLEnabled, S::Accelerated2dCanvasEnabled, S::DnsPrefetchEnabled,
             S::FullScreenSupportEnabled, S::ScreenCaptureEnabled, S::NavigateOnDropEnabled,
             S::TouchIconsEnabled, S::FocusOnNavigationEnabled,
             S::AllowWindowActivationFromJavaScript, S::SpatialNavigationEnabled })
        settings.setAttribute(off, false);
    settings.setAttribute(S::AutoLoadImages, true);
    settings.setAttribute(S::PlaybackRequiresUserGesture, true);
    settings.setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);
    // A page that names no charset of its own (no byte order mark, no meta) is read
    // as the program writes its pages; one that names it is read as it says.
    settings.setDefaultTextEncoding(QStringLiteral("utf-8"));
}

class QtEngineView final : public EngineView {
public:
    QtEngineView(QWidget* parent, RequestSource& source, EngineEvents& events)
        : events(events)
    {
        profile = new QWebEngineProfile(); // no storage name: off the record
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setSpellCheckEnabled(false);
        profile->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest&) { return false; });
        // Nothing a page offers is saved.
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
        handler = new SchemeHandler(source, profile);
        for (const QString& scheme : { HttpScheme, HttpsScheme, FileScheme, NoticeScheme })
            profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
        profile->setUrlRequestInterceptor(new Interceptor(*handler, profile));
        Configure(*profile->settings());

        view = new QWebEngineView(parent);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        page = new Page(profile, events, *handler, view);
        Configure(*page->settings());
        view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadingChanged, view, [this](const QWebEngineLoadingInfo& info) {
            // A later address replaces an earlier one without an end of its own.
            // The end of the navigation in hand: at one of its addresses, and aborted
            // only when it was stopped (an end an older navigation tells late is not it).
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || !inHand
                || (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus && !stopping)
                || !handler->mainAddresses.contains(Comparable(info.url())))
                return;
            inHand = false;
            this->events.LoadFinished(RealAddress(info.url()), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
        });
        QObject::connect(page, &QWebEnginePage::linkHovered, view, [this](const QString& url) {
            const QUrl real = RealAddress(QUrl(url));
            this->events.LinkHovered(real.isValid() ? real.toString() : url);
        });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                this->events.RendererEnded(status != QWebEnginePage::KilledTerminationStatus);
            });
    }

    ~QtEngineView() override
    {
        // The page goes before its profile.
        delete view;
        delete profile;
    }

    QWidget* Widget() override { return view; }
    void Load(const QUrl& url) override
    {
        handler->mainRedirect = false;
        handler->mainAddresses = { Comparable(EngineAddress(url)) };
        inHand = true;
        stopping = false;
        page->load(EngineAddress(url));
    }
    void ShowHtml(const QString& html) override
    {
        handler->mainRedirect = false;
        inHand = false;
        page->load(handler->NewNotice(html));
    }
    void Stop() override
    {
        stopping = true;
        page->triggerAction(QWebEnginePage::Stop);
    }
    qint64 RendererProcess() override { return page->renderProcessPid(); }

    void PlainText(std::function<void(const QString&)> done) override
    {
        page->toPlainText([done = std::move(done)](const QString& text) { done(text); });
    }

    void Print(QPagedPaintDevice* device, std::function<void(bool)> done) override
    {
        auto* printer = dynamic_cast<QPrinter*>(device);
        if (!printer) {
            done(false);
            return;
        }
        // The print preview draws on pictures of its own paint engine.
        const bool preview = printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
        if (!preview && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
            // A PDF file is the engine's own PDF of the page: its words stay words.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, view,
                [connection, done = std::move(done)](const QString&, bool printed) {
                    QObject::disconnect(*connection);
                    done(printed);
                });
            page->printToPdf(printer->outputFileName(), printer->pageLayout());
            return;
        }
        // A printer and the preview get the page as pictures, one a page, drawn at
        // a resolution that prints sharp and a preview that shows the page soon.
        printer->setResolution(preview ? PreviewDpi : PrintDpi);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(view, &QWebEngineView::printFinished, view,
            [connection, done = std::move(done)](bool printed) {
                QObject::disconnect(*connection);
                done(printed);
            });
        view->print(printer);
    }

private:
    EngineEvents& events;
    QWebEngineProfile* profile = nullptr;
    SchemeHandler* handler = nullptr;
    QWebEngineView* view = nullptr;
    Page* page = nullptr;
    bool inHand = false; // a navigation of Load has not ended yet
    bool stopping = false; // and it was told to stop
};

class QtEngine final : public EngineBackend {
public:
    std::unique_ptr<EngineView> NewView(QWidget* parent, RequestSource& source, EngineEvents& events) override
    {
        return std::make_unique<QtEngineView>(parent, source, events);
    }
};

} // namespace

QUrl EngineAddress(const QUrl& real)
{
    QUrl url = real;
    const QString scheme = real.scheme().toLower();
    if (scheme == u"http")
        url.setScheme(HttpScheme);
    else if (scheme == u"https")
        url.setScheme(HttpsScheme);
    else if (scheme == u"file") {
        url.setScheme(FileScheme);
        url.setHost(FileHost);
    } else
        return QUrl();
    return url;
}

QUrl RealAddress(const QUrl& engine)
{
    QUrl url = engine;
    const QString scheme = engine.scheme();
    if (scheme == HttpScheme)
        url.setScheme(QStringLiteral("http"));
    else if (scheme == HttpsScheme)
        url.setScheme(QStringLiteral("https"));
    else if (scheme == FileScheme) {
        url.setScheme(QStringLiteral("file"));
        url.setHost(QString());
    } else
        return QUrl();
    return url;
}

EngineBackend& LinkedEngine()
{
    static QtEngine* engine = [] {
        PrepareEngine();
        return new QtEngine;
    }();
    return *engine;
}

} // namespace platform::webview::engine
