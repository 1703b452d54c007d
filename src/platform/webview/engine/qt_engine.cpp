// The page views on Qt WebEngine.
#include "qt_engine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QOpenGLContext>
#include <QPointer>
#include <QPrinter>
#include <QWebEngineLoadingInfo>
#include <QQuickWidget>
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
#include <unistd.h>

// Qt's own hand-over of the context that its engine shares its drawing with; the
// engine asks for it, and the program, which starts without the engine, sets up
// none before its window system is up.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform::webview::engine {

namespace {

const QString HttpScheme = QStringLiteral("page-http");
const QString HttpsScheme = QStringLiteral("page-https");
const QString FileScheme = QStringLiteral("page-file");
const QString FileHost = QStringLiteral("local");

bool EngineScheme(const QString& scheme)
{
    return scheme == HttpScheme || scheme == HttpsScheme || scheme == FileScheme;
}

void AppendFlag(QByteArray& flags, const char* flag)
{
    if (!flags.contains(flag))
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

// The engine draws through Qt Quick and, in its GPU process, through the
// system's OpenGL, both of which would keep their compiled shaders under the
// user's cache folder: a page view leaves nothing behind. Set before any of
// them starts; the engine's processes inherit it.
void KeepNoShadersOnDisk()
{
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("MESA_GLSL_CACHE_DISABLE", "true"); // the older Mesa's name for it
}

// The context the engine shares its drawing with; made on the thread that calls
// (the module's loading thread, or the window's), then handed to the window's.
void MakeShareContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext;
    context->create(); // without OpenGL the engine draws in software all the same
    if (QCoreApplication* app = QCoreApplication::instance())
        context->moveToThread(app->thread());
    qt_gl_set_global_share_context(context);
}

// Once, before the engine starts: what Chromium needs here, and our schemes.
void PrepareEngine()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Chromium's sandbox cannot run as root; for every other user it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without a window system there is no GPU to draw with.
    if (QGuiApplication::platformName() == u"offscreen")
        AppendFlag(flags, "--disable-gpu");
    AppendFlag(flags, "--disable-gpu-shader-disk-cache");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    KeepNoShadersOnDisk();
    MakeShareContext();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    RegisterScheme(HttpScheme, QWebEngineUrlScheme::Syntax::HostAndPort, 80, true);
    RegisterScheme(HttpsScheme, QWebEngineUrlScheme::Syntax::HostAndPort, 443, true);
    RegisterScheme(FileScheme, QWebEngineUrlScheme::Syntax::Host, 0, false);
}

// Serves every request of our schemes from the program's source.
class SchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    SchemeHandler(RequestSource& source, EngineEvents& events, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent)
        , source(source)
        , events(events)
    {
    }

    // Frame documents seen by the interceptor, which alone knows a request's kind.
    QSet<QUrl> frames;
    QSet<QUrl> pages;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl engineUrl = job->requestUrl();
        const QUrl real = RealAddress(engineUrl);
        if (!real.isValid() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const bool page = pages.remove(engineUrl);
        const bool frame = frames.remove(engineUrl);
        QPointer<QWebEngineUrlRequestJob> alive(job);
        auto request = source.Request(real, page, [this, alive, frame, real](const RequestAnswer& answer) {
            if (!alive)
                return;
            QWebEngineUrlRequestJob* job = alive.data();
            const auto pending = requests.take(job);
            if (!answer.ok) {
                job->fail(answer.refused ? QWebEngineUrlRequestJob::RequestDenied
                                         : QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            auto* body = new QBuffer(job);
            body->setData(answer.body);
            const QByteArray type = answer.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                 : answer.contentType.toLatin1();
            job->reply(type, body);
            if (frame)
                events.FrameAnswered(real);
        });
        if (alive && request) {
            // A job the engine drops (the page stopped or left) ends its transfer.
            connect(job, &QObject::destroyed, this, [this, job] { requests.remove(job); });
            requests.insert(job, std::shared_ptr<PendingRequest>(std::move(request)));
        }
    }

private:
    RequestSource& source;
    EngineEvents& events;
    QHash<QWebEngineUrlRequestJob*, std::shared_ptr<PendingRequest>> requests;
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
        if (!EngineScheme(scheme)) {
            info.block(true);
            return;
        }
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            handler.pages.insert(url);
        else if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
            handler.frames.insert(url);
    }

private:
    SchemeHandler& handler;
};

// Links and forms go back to the program; the view goes only where it is sent.
class Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, EngineEvents& events, QObject* parent)
        : QWebEnginePage(profile, parent)
        , events(events)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (url.scheme() == u"data")
            return isMainFrame && type == NavigationTypeTyped; // the program's own notices
        const bool ours = EngineScheme(url.scheme()) || url.scheme() == u"http" || url.scheme() == u"https";
        if (!ours)
            return false;
        if (isMainFrame && (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)) {
            const QUrl real = EngineScheme(url.scheme()) ? RealAddress(url) : url;
            events.LinkActivated(real);
            return false;
        }
        return true;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    EngineEvents& events;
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
        handler = new SchemeHandler(source, events, profile);
        for (const QString& scheme : { HttpScheme, HttpsScheme, FileScheme })
            profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
        profile->setUrlRequestInterceptor(new Interceptor(*handler, profile));
        Configure(*profile->settings());

        // A window made for the view (not yet made on the screen) is made for
        // drawing with OpenGL from the start: the engine's drawing, which comes
        // once the page has a renderer, would otherwise make Qt make it anew.
        if (parent && parent->isWindow() && !parent->testAttribute(Qt::WA_WState_Created)) {
            auto* openGl = new QQuickWidget(parent);
            openGl->setAttribute(Qt::WA_DontShowOnScreen);
            openGl->resize(0, 0);
        }
        view = new QWebEngineView(parent);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        page = new Page(profile, events, view);
        Configure(*page->settings());
        view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadingChanged, view, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                return;
            const QUrl real = RealAddress(info.url());
            if (real.isValid())
                this->events.LoadFinished(real, info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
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
    void Load(const QUrl& url) override { page->load(EngineAddress(url)); }
    void ShowHtml(const QString& html) override { page->setHtml(html); }
    void Stop() override { page->triggerAction(QWebEnginePage::Stop); }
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

void WarmEngine()
{
    KeepNoShadersOnDisk();
    MakeShareContext();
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
