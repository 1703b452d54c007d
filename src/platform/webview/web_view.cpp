// The page view on the browser engine.
#include "platform/webview/web_view.h"

#include "platform/netif/interfaces.h"
#include "platform/netif/ip_address.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace platform::webview {

namespace {

bool WebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QUrl WithoutFragment(QUrl url)
{
    url.setFragment(QString());
    return url;
}

QString LocalContentType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Pages and sheets are read as the program writes them: UTF-8 unless they say otherwise.
    if (suffix == u"html" || suffix == u"htm")
        return QStringLiteral("text/html;charset=utf-8");
    if (suffix == u"css")
        return QStringLiteral("text/css;charset=utf-8");
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

QString NoticePage(const QString& text)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family:sans-serif;white-space:pre-wrap\">")
        + text.toHtmlEscaped() + QStringLiteral("</body></html>");
}

} // namespace

// One request of a page: a transfer, or a local read made on the next turn of
// the event loop. Deleting it ends it without an answer.
class WebView::Pending final : public QObject, public PendingRequest {
public:
    Pending(WebView& view, std::function<void(const RequestAnswer&)> done)
        : view(view)
        , done(std::move(done))
    {
        view.requests.insert(this);
    }
    ~Pending() override { view.requests.erase(this); }

    void Answer(const RequestAnswer& answer)
    {
        if (!done)
            return;
        auto told = std::move(done);
        done = nullptr;
        job.reset();
        told(answer); // may delete this
    }

    WebView& view;
    std::function<void(const RequestAnswer&)> done;
    std::unique_ptr<platform::inet::TransferJob> job;
};

WebView::WebView(platform::inet::Transfer& transfer, QWidget* parent)
    : QWidget(parent)
    , transfer(transfer)
{
    pageTimer.setSingleShot(true);
    graceTimer.setSingleShot(true);
    connect(&pageTimer, &QTimer::timeout, this, &WebView::OnPageTimeout);
    connect(&graceTimer, &QTimer::timeout, this, &WebView::OnStopGraceOver);
}

WebView::~WebView()
{
    // The engine's requests end with it, before the rest of the view goes.
    engine.reset();
    EndRequests();
    // Its window goes before the frame that holds it.
    delete engineHolder;
}

QWidget* WebView::EngineWidget() const { return engine ? engine->Widget() : nullptr; }

qint64 WebView::RendererProcess() const { return engine ? engine->RendererProcess() : 0; }

bool WebView::Navigate(const QString& text)
{
    return Load(QUrl::fromUserInput(text), QString());
}

void WebView::Refresh()
{
    if (address.isValid())
        Load(address, localFolder);
}

bool WebView::Load(const QUrl& url, const QString& folder)
{
    // A page under way gives way to the next one asked for.
    if (busy) {
        EndRequests();
        if (engine)
            engine->Stop();
        busy = false;
        pendingStart = false;
    }
    pageText.clear();
    failure.clear();
    ++loadSerial;
    if (!url.isLocalFile() && !WebScheme(url)) {
        ShowNotice(texts.onlyWebPages);
        emit NavigateComplete(url);
        return false;
    }
    if (WebScheme(url) && offline) {
        ShowNotice(texts.offline);
        emit NavigateComplete(url);
        return false;
    }
    address = url;
    notice.clear();
    if (url.isLocalFile())
        // A page named by the caller sets the folder its pictures and links stay in; a link keeps it.
        localFolder = folder.isEmpty() ? QFileInfo(url.toLocalFile()).absolutePath() : folder;
    pageOnThisMachine = true;
    if (loadWhenShown && !isVisible()) {
        pendingStart = true;
        return true;
    }
    StartLoad();
    return true;
}

bool WebView::Engine()
{
    if (engine)
        return true;
    if (!engineMissing.isEmpty() || engineStarting)
        return false;
    if (!BackendReady()) {
        // The module's files load away from the window's thread, which goes on
        // answering; the view is made once they are in.
        engineStarting = true;
        LoadBackendInBackground(this, [this] { EngineLoaded(); });
        return false;
    }
    return CreateEngine();
}

bool WebView::CreateEngine()
{
    QString why;
    EngineBackend* backend = Backend(&why);
    if (!backend) {
        engineMissing = why;
        update();
        return false;
    }
    // The engine draws with OpenGL, for which Qt would make the window that holds
    // its view anew (a new window, off the screen for a moment, losing its
    // maximised state). On a window system its view has a window of its own, set
    // inside this view, and the program's window keeps its own as it is. Drawn
    // off any screen (offscreen), there is no window to keep.
    if (!engineHolder && QGuiApplication::platformName() != u"offscreen") {
        engineHolder = new QWidget;
        auto* layout = new QVBoxLayout(engineHolder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    engine = backend->NewView(engineHolder ? engineHolder : this, *this, *this);
    if (!engineHolder) {
        engine->Widget()->setGeometry(rect());
        engine->Widget()->show();
        return true;
    }
    engineHolder->layout()->addWidget(engine->Widget());
    if (!engineFrame) {
        engineHolder->winId();
        engineFrame = QWidget::createWindowContainer(engineHolder->windowHandle(), this);
        engineFrame->setGeometry(rect());
        engineFrame->show();
    }
    engineHolder->resize(size());
    if (isVisible())
        engineHolder->show();
    return true;
}

void WebView::EngineLoaded()
{
    engineStarting = false;
    if (!engine && !CreateEngine()) {
        // No engine: a load waiting for it ends, and the view says why.
        if (pendingStart) {
            pendingStart = false;
            busy = false;
            emit NavigateComplete(address);
        }
        return;
    }
    // The page on the next turn: the window answers between the engine's start and its first page.
    QTimer::singleShot(0, this, [this] {
        if (!engine)
            return;
        if (pendingStart && (isVisible() || !loadWhenShown))
            StartLoad();
        else if (!notice.isEmpty())
            engine->ShowHtml(NoticePage(notice));
    });
}

void WebView::StartLoad()
{
    pendingStart = false;
    if (freshEachLoad && engine)
        engine.reset();
    if (!Engine()) {
        if (engineStarting) {
            // Under way as soon as the engine is in.
            pendingStart = true;
            busy = true;
            return;
        }
        emit NavigateComplete(address);
        return;
    }
    busy = true;
    stoppedForTime = false;
    graceTimer.stop();
    pageTimer.start(pageTimeoutMs);
    engine->Load(address);
}

void WebView::Stop()
{
    if (!busy)
        return;
    if (!engine) {
        // Still waiting for the engine: the load ends before it starts.
        pendingStart = false;
        Finish(QString());
        return;
    }
    EndRequests();
    engine->Stop();
}

void WebView::LoadFinished(const QUrl& url, bool ok)
{
    if (!busy || WithoutFragment(url) != WithoutFragment(address))
        return;
    // A page stopped at its bound is not shown, even where the stop let the rest of
    // it end, and its renderer, which may still be at work on it, is ended: the
    // next page starts in a new one.
    if (stoppedForTime) {
        OnStopGraceOver();
        return;
    }
    if (!ok) {
        const QString why = stoppedForTime ? texts.stopped : failure;
        if (!why.isEmpty())
            ShowNotice(why);
        Finish(QString());
        return;
    }
    pageTimer.stop();
    const quint64 serial = loadSerial;
    engine->PlainText([this, serial](const QString& text) {
        if (serial == loadSerial && busy)
            Finish(text);
    });
}

void WebView::Finish(const QString& text)
{
    pageTimer.stop();
    graceTimer.stop();
    busy = false;
    pageText = text;
    emit NavigateComplete(address);
}

void WebView::FrameAnswered(const QUrl& url)
{
    emit FrameComplete(url);
}

void WebView::LinkActivated(const QUrl& url)
{
    emit LinkClicked(url);
    if (!followLinks)
        return;
    // A page from the web never leads to a file of this machine.
    if (WebScheme(url) || (url.isLocalFile() && address.isLocalFile()))
        Load(url, localFolder);
}

void WebView::OnPageTimeout()
{
    if (!busy)
        return;
    stoppedForTime = true;
    EndRequests();
    engine->Stop();
    graceTimer.start(stopGraceMs);
}

// Ends the renderer of a page stopped at its bound, which did not stop or may
// still be at work on it; RendererEnded tells the end and finishes the load.
void WebView::OnStopGraceOver()
{
    if (!busy)
        return;
    const qint64 pid = engine->RendererProcess();
    if (pid <= 0) {
        RendererEnded(false);
        return;
    }
    ::kill(pid_t(pid), SIGKILL);
    graceTimer.start(stopGraceMs); // in case the end is never told
}

void WebView::RendererEnded(bool crashed)
{
    Q_UNUSED(crashed);
    const bool loading = busy;
    // A renderer ended for a page stopped at its bound says only that.
    ShowNotice(loading && stoppedForTime ? texts.stopped : texts.rendererEnded);
    if (loading)
        Finish(QString());
}

void WebView::ShowNotice(const QString& text)
{
    if (busy) {
        // Called by the program, it ends the load under way.
        EndRequests();
        busy = false;
        pendingStart = false;
        ++loadSerial;
        pageTimer.stop();
        graceTimer.stop();
    }
    pageText.clear();
    notice = text;
    // A view not shown (the hidden page) starts no engine for a notice.
    if (engine || (isVisible() && Engine()))
        engine->ShowHtml(NoticePage(text));
}

void WebView::EndRequests()
{
    const std::set<Pending*> under = requests;
    for (Pending* request : under) {
        if (!requests.count(request))
            continue; // ended by an answer before it
        RequestAnswer refused;
        request->Answer(refused);
    }
}

std::unique_ptr<PendingRequest> WebView::Request(
    const QUrl& url, bool page, std::function<void(const RequestAnswer&)> done)
{
    if (url.isLocalFile())
        return LocalAnswer(url, std::move(done));
    return WebAnswer(url, page, std::move(done));
}

std::unique_ptr<PendingRequest> WebView::LocalAnswer(const QUrl& url, std::function<void(const RequestAnswer&)> done)
{
    auto pending = std::make_unique<Pending>(*this, std::move(done));
    Pending* request = pending.get();
    // Only a local page reads files, and only below its folder.
    QTimer::singleShot(0, request, [this, request, url] {
        RequestAnswer answer;
        const QString path = url.toLocalFile();
        files::FileAccess access = files::FileAccess::Refused;
        if (address.isLocalFile()) {
            access = localReader ? localReader(path, answer.body)
                                 : files::ReadFileBelow(localFolder, path, MaxViewBytes, answer.body);
        }
        answer.ok = access == files::FileAccess::Allowed;
        answer.refused = access == files::FileAccess::Refused;
        if (answer.ok)
            answer.contentType = LocalContentType(path);
        else if (WithoutFragment(url) == WithoutFragment(address))
            failure = texts.notRead + QLatin1Char(' ') + path;
        request->Answer(answer);
    });
    return pending;
}

std::unique_ptr<PendingRequest> WebView::WebAnswer(
    const QUrl& url, bool page, std::function<void(const RequestAnswer&)> done)
{
    auto pending = std::make_unique<Pending>(*this, std::move(done));
    Pending* request = pending.get();
    const bool thePage = page && WithoutFragment(url) == WithoutFragment(address);
    platform::inet::TransferLimits limits { 0 };
    limits.maxBytes = MaxViewBytes;
    limits.publicTargetsOnly = publicOnly && publicOnly();
    if (thePage) {
        // Where the page itself lies decides where it may lead: a page not on
        // this machine, its redirects and all it loads stay off it, and a name
        // that is partly this machine's is no page's.
        limits.addressRule = [this](const QStringList& addresses, int hop) {
            const auto mine = std::count_if(addresses.begin(), addresses.end(),
                [this](const QString& a) { return ThisMachine(a); });
            if (hop == 0) {
                pageOnThisMachine = mine == addresses.size();
                return mine == 0 || pageOnThisMachine;
            }
            return pageOnThisMachine || mine == 0;
        };
    } else if (!WebScheme(address) || offline) {
        // A local page shows what lies beside it only.
        QTimer::singleShot(0, request, [request] {
            RequestAnswer refused;
            refused.refused = true;
            request->Answer(refused);
        });
        return pending;
    } else if (!pageOnThisMachine) {
        limits.addressRule = [this](const QStringList& addresses, int) {
            return std::none_of(addresses.begin(), addresses.end(), [this](const QString& a) { return ThisMachine(a); });
        };
    }
    request->job = transfer.Start(url, std::move(limits));
    auto answer = [this, request, url, thePage] {
        const platform::inet::TransferResult& result = request->job->Result();
        RequestAnswer answer;
        answer.ok = result.ok;
        answer.refused = result.failure == platform::inet::TransferFailure::Refused;
        answer.body = result.body;
        answer.contentType = result.contentType;
        if (thePage && answer.contentType.isEmpty())
            answer.contentType = QStringLiteral("text/html");
        if (thePage && !result.ok)
            failure = LoadFailure(url, result);
        request->Answer(answer);
    };
    if (request->job->Done())
        QTimer::singleShot(0, request, answer);
    else
        connect(request->job.get(), &platform::inet::TransferJob::Finished, request, answer);
    return pending;
}

bool WebView::ThisMachine(const QString& text) const
{
    if (thisMachine)
        return thisMachine(text);
    const std::optional<netif::IpAddress> parsed = netif::ParseIpAddress(text);
    if (!parsed)
        return false;
    const std::optional<uint32_t> v4 = parsed->V4();
    if (!v4) {
        static const std::array<uint8_t, 16> loopback6 { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        return parsed->bytes == loopback6;
    }
    if (*v4 == 0 || (*v4 >> 24) == 127)
        return true;
    for (const netif::InterfaceAddress& own : netif::ReadInterfaceAddresses()) {
        const std::optional<netif::IpAddress> mine = netif::ParseIpAddress(own.address);
        if (mine && mine->V4() == v4)
            return true;
    }
    return false;
}

QString WebView::LoadFailure(const QUrl& url, const platform::inet::TransferResult& result) const
{
    const size_t kind = size_t(result.failure);
    QString why = kind < texts.reasons.size() ? texts.reasons[kind] : QString();
    if (result.failure == platform::inet::TransferFailure::ServerStatus)
        why += QLatin1Char(' ') + QString::number(result.status);
    return texts.notLoaded + QLatin1Char(' ') + url.toString() + QLatin1Char('\n') + why;
}

bool WebView::PrintOn(QPagedPaintDevice& device)
{
    if (!engine)
        return false;
    bool printed = false;
    bool done = false;
    QEventLoop loop;
    engine->Print(&device, [&](bool ok) {
        printed = ok;
        done = true;
        loop.quit();
    });
    // The engine prints in its renderer; a renderer that never answers ends the wait.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return printed;
}

void WebView::PrintPreview()
{
    if (printing::PrintingBackend* backend = printing::Backend())
        backend->Preview(this, [this](QPagedPaintDevice& target) { PrintOn(target); });
}

printing::PrintOutcome WebView::Print(const QString& docName, printing::PrintDialog* dialog)
{
    printing::PrintingBackend* backend = printing::Backend();
    if (!backend || !engine)
        return printing::PrintOutcome::Failed;
    return backend->Print(docName, dialog, this, [this](QPagedPaintDevice& target) { return PrintOn(target); });
}

void WebView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The engine starts once the window is on the screen, not before it is mapped.
    QWindow* top = window()->windowHandle();
    if (top && !top->isExposed() && !engine && (pendingStart || !notice.isEmpty())) {
        top->installEventFilter(this);
        return;
    }
    StartWhenShown();
}

void WebView::StartWhenShown()
{
    if (pendingStart)
        StartLoad();
    else if (!engine && !notice.isEmpty() && Engine())
        engine->ShowHtml(NoticePage(notice));
}

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                StartWhenShown();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (engineFrame) {
        engineFrame->setGeometry(rect());
        engineHolder->resize(size());
    } else if (engine)
        engine->Widget()->setGeometry(rect());
}

void WebView::paintEvent(QPaintEvent*)
{
    // Without the engine the view says why it shows no page.
    if (engine || engineMissing.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, texts.noEngine + QLatin1Char(' ') + engineMissing);
}

} // namespace platform::webview
