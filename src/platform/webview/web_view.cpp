// The page view on the browser engine.
#include "platform/webview/web_view.h"

#include "platform/netif/interfaces.h"
#include "platform/netif/ip_address.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <malloc.h>
#include <sys/types.h>
#include <unistd.h>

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

// No charset is named: a page's own byte order mark or meta decides, and the
// engine reads one that names none as UTF-8.
QString LocalContentType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm")
        return QStringLiteral("text/html");
    if (suffix == u"css")
        return QStringLiteral("text/css");
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

// Names that are this machine's wherever they are looked up.
bool LocalhostName(const QString& host)
{
    const QString name = host.toLower();
    return name == u"localhost" || name == u"localhost." || name.endsWith(QLatin1String(".localhost"))
        || name.endsWith(QLatin1String(".localhost."));
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) { return url.scheme().toLower() == u"https" ? 443 : 80; };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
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
        view.loadBytes += answer.body.size();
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
}

QWidget* WebView::EngineWidget() const { return engine ? engine->Widget() : nullptr; }

qint64 WebView::RendererProcess() const { return engine ? engine->RendererProcess() : 0; }

WebView::Place WebView::NavigationState::Where() const
{
    if (address.isLocalFile())
        return { Reach::ThisMachine, true, folder };
    return { arrived ? reach : Reach::Public, false, QString() };
}

WebView::Place WebView::Farther(const Place& a, const Place& b)
{
    // Files are opened only where both pages are files of one folder.
    const bool local = a.local && b.local && a.folder == b.folder;
    return { std::max(a.reach, b.reach), local, local ? a.folder : QString() };
}

bool WebView::Busy() const
{
    using Stage = NavigationState::Stage;
    return navigation.stage != Stage::Ended && navigation.stage != Stage::Waiting;
}

bool WebView::Navigate(const QString& text)
{
    return Load(QUrl::fromUserInput(text), QString(), Reach::ThisMachine);
}

void WebView::Refresh()
{
    if (navigation.address.isValid())
        Load(navigation.address, navigation.folder, navigation.floor);
}

// floor: how near to this machine the page may lie (a link leads no nearer than its page).
bool WebView::Load(const QUrl& url, const QString& folder, Reach floor)
{
    // A page under way gives way to the next one asked for.
    if (Busy()) {
        EndRequests();
        if (engine)
            engine->Stop();
        Stopped();
    }
    pageText.clear();
    const quint64 serial = navigation.serial + 1;
    if ((!url.isLocalFile() && !WebScheme(url)) || (WebScheme(url) && offline)) {
        navigation.serial = serial;
        navigation.stage = NavigationState::Stage::Ended;
        ShowNotice(WebScheme(url) ? texts.offline + QLatin1Char('\n') + texts.goOnline : texts.onlyWebPages);
        emit NavigateComplete(url);
        return false;
    }
    notice.clear();
    NavigationState next;
    next.serial = serial;
    next.address = url;
    // A page named by the caller sets the folder its pictures and links stay in; a link keeps it.
    next.folder = url.isLocalFile() && folder.isEmpty() ? QFileInfo(url.toLocalFile()).absolutePath() : folder;
    next.floor = floor;
    next.reach = floor;
    next.stage = loadWhenShown && !isVisible() ? NavigationState::Stage::Waiting : NavigationState::Stage::Ended;
    navigation = std::move(next);
    if (navigation.stage != NavigationState::Stage::Waiting)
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
    // The engine's view is a widget among the window's others, drawn in software
    // into the window's own surface: the window keeps its X window and its
    // maximised state, and every frame, question, menu and drop-down the window
    // puts over the page is drawn over it and takes the input there. While the
    // window locks what lies under a question, the page is locked with it.
    engine = backend->NewView(this, *this, *this);
    pagesOnEngine = 0;
    engine->Widget()->setGeometry(rect());
    engine->Widget()->show();
    return true;
}

void WebView::EngineLoaded()
{
    engineStarting = false;
    if (!engine && !CreateEngine()) {
        // No engine: a load waiting for it ends, and the view says why.
        if (WaitsToStart()) {
            navigation.stage = NavigationState::Stage::Ended;
            emit NavigateComplete(navigation.address);
        }
        return;
    }
    // The page on the next turn: the window answers between the engine's start and its first page.
    QTimer::singleShot(0, this, [this] {
        if (!engine)
            return;
        if (WaitsToStart() && (isVisible() || !loadWhenShown))
            StartLoad();
        else if (!notice.isEmpty())
            engine->ShowHtml(NoticePage(notice));
    });
}

void WebView::StartLoad()
{
    using Stage = NavigationState::Stage;
    // What the engine keeps of the pages before (its page, its profile and the
    // renderer's memory) goes after a page that was stopped, ended its renderer
    // or was large, after every so many pages (or every page, where each load
    // must start afresh) and once the renderer has grown past its bound (a small
    // page may make it hold much): the next page starts afresh.
    renewEngine = renewEngine || freshEachLoad || loadBytes > RenewAfterBytes || pagesOnEngine >= RenewEveryPages
        || RendererOverBound();
    loadBytes = 0;
    if (engine && renewEngine) {
        // This may run inside a call of the engine's: the old one goes on the next turn.
        navigation.stage = Stage::Renewing;
        const quint64 serial = navigation.serial;
        QTimer::singleShot(0, this, [this, serial] {
            if (serial != navigation.serial || navigation.stage != Stage::Renewing)
                return;
            engine.reset();
            ::malloc_trim(0); // the heap it freed goes back to the system
            StartLoad();
        });
        return;
    }
    renewEngine = false;
    if (!Engine()) {
        if (engineStarting) {
            // Under way as soon as the engine is in.
            navigation.stage = Stage::WaitsForEngine;
            return;
        }
        navigation.stage = Stage::Ended;
        emit NavigateComplete(navigation.address);
        return;
    }
    ++pagesOnEngine;
    navigation.stage = Stage::Loading;
    graceTimer.stop();
    pageTimer.start(pageTimeoutMs);
    engine->Load(navigation.address);
}

bool WebView::WaitsToStart() const
{
    return navigation.stage == NavigationState::Stage::Waiting || navigation.stage == NavigationState::Stage::WaitsForEngine;
}

// The renderer's own memory: what it holds resident less what it shares with
// others (the engine's libraries, shared memory); read from its process's
// statm, which the renderer's sandbox leaves readable.
bool WebView::RendererOverBound() const
{
    const qint64 pid = RendererProcess();
    if (pid <= 0)
        return false;
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QList<QByteArray> pages = statm.read(256).split(' ');
    const qint64 own = pages.value(1).toLongLong() - pages.value(2).toLongLong();
    return own * (::sysconf(_SC_PAGESIZE) / 1024) > RenewAfterRendererKb;
}

void WebView::Stop()
{
    using Stage = NavigationState::Stage;
    if (!Busy())
        return;
    navigation.stopAsked = true;
    if (navigation.stage == Stage::Renewing || navigation.stage == Stage::WaitsForEngine) {
        // Stopped before it started.
        if (navigation.stage == Stage::Renewing)
            ++navigation.serial;
        Stopped();
        Finish(QString());
        return;
    }
    EndRequests();
    engine->Stop();
}

// Whatever the engine shows now may be of the page shown or of the one it was
// loading: its links lead no nearer than the farther of the two.
void WebView::Stopped()
{
    shown = Farther(shown, navigation.Where());
}

// The end of the navigation in hand, wherever it ended (an address without a
// path, a redirect, a fragment: the engine's address need not be the one asked).
void WebView::LoadFinished(const QUrl&, bool ok)
{
    using Stage = NavigationState::Stage;
    if (navigation.stage != Stage::Loading && navigation.stage != Stage::Stopping)
        return;
    // A page stopped at its bound is not shown, even where the stop let the rest of
    // it end, and its renderer, which may still be at work on it, is ended: the
    // next page starts in a new one.
    if (navigation.stage == Stage::Stopping) {
        OnStopGraceOver();
        return;
    }
    if (!ok) {
        // A load the caller stopped leaves what is shown; any other says why it failed.
        if (navigation.stopAsked)
            Stopped();
        else
            ShowNotice(navigation.failure.isEmpty() ? texts.notLoaded + QLatin1Char(' ') + navigation.address.toString()
                                                    : navigation.failure);
        Finish(QString());
        return;
    }
    pageTimer.stop();
    // The page is shown: its links lead from where it lies, and the documents of
    // the page before make no more requests.
    shown = navigation.Where();
    const quint64 serial = navigation.serial;
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                        [serial](const Document& document) { return document.navigation != serial; }),
        documents.end());
    engine->PlainText([this, serial](const QString& text) {
        if (serial == navigation.serial && navigation.stage == Stage::Loading)
            Finish(text);
    });
}

void WebView::Finish(const QString& text)
{
    pageTimer.stop();
    graceTimer.stop();
    navigation.stage = NavigationState::Stage::Ended;
    pageText = text;
    emit NavigateComplete(navigation.address);
}

// The engine does not tell which document a link, a form or a refresh is on: it
// may be the page shown or one of its frames or, while the next page is on its
// way, that page or its frames. It counts as the farthest of them all.
WebView::Place WebView::LinkPlace() const
{
    Place from = navigation.stage == NavigationState::Stage::Ended ? shown : Farther(shown, navigation.Where());
    for (const Document& document : documents)
        from = Farther(from, { document.reach, document.local, document.folder });
    return from;
}

void WebView::LinkActivated(const QUrl& url)
{
    // A link leads no nearer to this machine than the page it may be on, only a
    // file of this machine opens files, and anything else starts nothing.
    const Place from = LinkPlace();
    if (!WebScheme(url) && !(url.isLocalFile() && from.local))
        return;
    emit LinkClicked(url);
    if (followLinks)
        Load(url, from.folder, url.isLocalFile() ? Reach::ThisMachine : from.reach);
}

void WebView::OnPageTimeout()
{
    if (navigation.stage != NavigationState::Stage::Loading)
        return;
    navigation.stage = NavigationState::Stage::Stopping;
    renewEngine = true;
    EndRequests();
    engine->Stop();
    graceTimer.start(stopGraceMs);
}

// Ends the renderer of a page stopped at its bound, which did not stop or may
// still be at work on it; RendererEnded tells the end and finishes the load.
void WebView::OnStopGraceOver()
{
    if (navigation.stage != NavigationState::Stage::Stopping)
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
    if (navigation.stage == NavigationState::Stage::Renewing)
        return; // the engine on its way out
    renewEngine = true;
    const bool loading = Busy();
    // A renderer ended for a page stopped at its bound says only that.
    ShowNotice(navigation.stage == NavigationState::Stage::Stopping ? texts.stopped : texts.rendererEnded);
    if (loading)
        Finish(QString());
}

void WebView::ShowNotice(const QString& text)
{
    if (Busy()) {
        // Called by the program, it ends the load under way.
        EndRequests();
        navigation.stage = NavigationState::Stage::Ended;
        ++navigation.serial;
        pageTimer.stop();
        graceTimer.stop();
    }
    pageText.clear();
    notice = text;
    // The notice takes the place of the page: its documents make no more requests,
    // and it has no links.
    documents.clear();
    shown = Place();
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
    const QUrl& url, const RequestOrigin& origin, std::function<void(const RequestAnswer&)> done)
{
    auto pending = std::make_unique<Pending>(*this, std::move(done));
    if (origin.kind == RequestOrigin::Kind::Page)
        PageRequest(url, origin, pending.get());
    else
        DocumentRequest(url, origin, pending.get());
    return pending;
}

void WebView::Refuse(Pending* request)
{
    QTimer::singleShot(0, request, [request] {
        RequestAnswer refused;
        refused.refused = true;
        request->Answer(refused);
    });
}

// The document of the navigation in hand, or a hop of its redirects: each hop
// lies no nearer to this machine than the one before, nor than the navigation may.
void WebView::PageRequest(const QUrl& url, const RequestOrigin& origin, Pending* request)
{
    // A page no navigation of the view asked for is no page's.
    if (navigation.stage != NavigationState::Stage::Loading) {
        Refuse(request);
        return;
    }
    if (!origin.redirected) {
        navigation.hops = 0;
        navigation.reach = navigation.floor;
        navigation.arrived = false;
    } else if (++navigation.hops > MaxViewRedirects) {
        platform::inet::TransferResult tooMany;
        tooMany.failure = platform::inet::TransferFailure::TooManyRedirects;
        navigation.failure = LoadFailure(url, tooMany);
        Refuse(request);
        return;
    }
    const quint64 serial = navigation.serial;
    if (url.isLocalFile()) {
        // A file is a page only where the view was sent to one, never at the end of a redirect.
        if (!navigation.address.isLocalFile() || origin.redirected) {
            Refuse(request);
            return;
        }
        const QString folder = navigation.folder;
        LocalAnswer(url, folder, request, [this, url, folder, serial](const RequestAnswer& answer) {
            if (serial != navigation.serial)
                return;
            if (answer.ok)
                documents.push_back({ WithoutFragment(url), Reach::ThisMachine, true, folder, serial });
            else
                navigation.failure = texts.notRead + QLatin1Char(' ') + url.toLocalFile();
        });
        return;
    }
    if (offline) {
        Refuse(request);
        return;
    }
    WebAnswer(url, navigation.reach, true, request,
        [this, url, serial](const platform::inet::TransferResult& result, Reach reach) {
            if (serial != navigation.serial)
                return;
            if (!result.ok) {
                navigation.failure = LoadFailure(url, result);
                return;
            }
            navigation.reach = std::max(navigation.reach, reach);
            if (!result.redirect.isValid()) {
                navigation.arrived = true;
                documents.push_back({ WithoutFragment(url), navigation.reach, false, QString(), serial });
            }
        });
}

// What a document loads (a frame, a picture, a sheet...): judged as the documents
// that made it, never as whatever the view shows or loads meanwhile.
void WebView::DocumentRequest(const QUrl& url, const RequestOrigin& origin, Pending* request)
{
    const Document who = Requester(origin);
    const bool frame = origin.kind == RequestOrigin::Kind::Frame;
    if (url.isLocalFile()) {
        // Only a local page reads files, and only below its folder.
        if (!who.local) {
            Refuse(request);
            return;
        }
        LocalAnswer(url, who.folder, request, [this, url, who, frame](const RequestAnswer& answer) {
            if (!frame || !answer.ok)
                return;
            documents.push_back({ WithoutFragment(url), Reach::ThisMachine, true, who.folder, who.navigation });
            QMetaObject::invokeMethod(this, [this, url] { emit FrameComplete(url, true); }, Qt::QueuedConnection);
        });
        return;
    }
    // A local page shows what lies beside it only; offline nothing comes from the web.
    if (who.local || offline) {
        Refuse(request);
        return;
    }
    WebAnswer(url, who.reach, frame, request,
        [this, url, who, frame](const platform::inet::TransferResult& result, Reach reach) {
            if (!frame || !result.ok || result.redirect.isValid())
                return;
            documents.push_back({ WithoutFragment(url), std::max(who.reach, reach), false, QString(), who.navigation });
            QMetaObject::invokeMethod(this, [this, url] { emit FrameComplete(url, false); }, Qt::QueuedConnection);
        });
}

// The top page a request names and the frame that asked, if another: where the
// farthest of their documents lies. A page the view does not know (its place not
// known for sure, or gone) counts as public and as no file of this machine.
WebView::Document WebView::Requester(const RequestOrigin& origin) const
{
    const QUrl page = WithoutFragment(origin.page);
    Document who;
    bool found = false;
    for (const Document& document : documents) {
        if (document.url != page)
            continue;
        if (!found)
            who = document;
        who.reach = std::max(who.reach, document.reach);
        who.local = who.local && document.local;
        found = true;
    }
    // A document with no origin of its own (a sandboxed frame, its srcdoc) tells
    // none: it may be any frame's, and counts as unknown.
    if (!found || !origin.initiator.isValid())
        return Document();
    if (SameOrigin(origin.initiator, page))
        return who;
    bool frameFound = false;
    for (const Document& document : documents) {
        if (document.navigation != who.navigation || !SameOrigin(document.url, origin.initiator))
            continue;
        who.reach = std::max(who.reach, document.reach);
        who.local = who.local && document.local;
        frameFound = true;
    }
    return frameFound ? who : Document();
}

void WebView::LocalAnswer(
    const QUrl& url, const QString& folder, Pending* request, std::function<void(const RequestAnswer&)> before)
{
    // Read on the next turn of the event loop: the engine is answered later, never at once.
    QTimer::singleShot(0, request, [this, request, url, folder, before = std::move(before)] {
        RequestAnswer answer;
        const QString path = url.toLocalFile();
        const files::FileAccess access = localReader ? localReader(path, answer.body)
                                                     : files::ReadFileBelow(folder, path, MaxViewBytes, answer.body);
        answer.ok = access == files::FileAccess::Allowed;
        answer.refused = access == files::FileAccess::Refused;
        if (answer.ok)
            answer.contentType = LocalContentType(path);
        before(answer);
        request->Answer(answer); // may delete request and this lambda
    });
}

// Sends a request to the web: every address it reaches must lie no nearer to this
// machine than floor. Numeric hosts and localhost names are judged here, also
// through a named proxy; another name through the proxy is the proxy's, and lies
// as far as can be. before is told the result and where the address lay.
void WebView::WebAnswer(const QUrl& url, Reach floor, bool document, Pending* request,
    std::function<void(const platform::inet::TransferResult&, Reach)> before)
{
    auto reach = std::make_shared<Reach>(Reach::Public);
    platform::inet::TransferLimits limits { 0 };
    limits.maxBytes = MaxViewBytes;
    limits.followRedirects = false; // the engine asks for each hop itself
    limits.publicTargetsOnly = publicOnly && publicOnly();
    limits.addressRule = [this, floor, reach](const QStringList& addresses, int) {
        Reach nearest = Reach::Public;
        Reach farthest = Reach::ThisMachine;
        for (const QString& address : addresses) {
            const Reach lies = ReachOf(address);
            nearest = std::min(nearest, lies);
            farthest = std::max(farthest, lies);
        }
        *reach = farthest;
        // A name that is partly this machine's is no one's.
        const bool split = nearest == Reach::ThisMachine && farthest != Reach::ThisMachine;
        return !addresses.isEmpty() && nearest >= floor && !split;
    };
    if (LocalhostName(url.host())) {
        *reach = Reach::ThisMachine;
        if (floor != Reach::ThisMachine)
            limits.targetCheck = [](const QUrl&) { return false; };
    }
    request->job = transfer.Start(url, std::move(limits));
    auto answer = [request, document, reach, before = std::move(before)] {
        platform::inet::TransferResult result = request->job->Result();
        // A redirect leads to a web address or nowhere.
        if (result.ok && result.redirect.isValid() && !WebScheme(result.redirect)) {
            result.ok = false;
            result.failure = platform::inet::TransferFailure::Refused;
        }
        RequestAnswer answer;
        answer.ok = result.ok;
        answer.refused = result.failure == platform::inet::TransferFailure::Refused;
        answer.body = result.body;
        answer.contentType = result.contentType;
        answer.redirect = result.ok ? result.redirect : QUrl();
        if (document && answer.contentType.isEmpty())
            answer.contentType = QStringLiteral("text/html");
        before(result, *reach);
        request->Answer(answer); // may delete request and this lambda
    };
    if (request->job->Done())
        QTimer::singleShot(0, request, answer);
    else
        connect(request->job.get(), &platform::inet::TransferJob::Finished, request, answer);
}

bool WebView::ThisMachine(const QString& text) const
{
    if (thisMachine)
        return thisMachine(text);
    if (LocalhostName(text))
        return true;
    const std::optional<netif::IpAddress> parsed = netif::ParseIpAddress(text);
    if (!parsed)
        return false;
    // IPv4 also as IPv4-mapped IPv6 and as "::", which V4 reads as 0.0.0.0.
    const std::optional<uint32_t> v4 = parsed->V4();
    if (v4 && (*v4 == 0 || (*v4 >> 24) == 127))
        return true;
    static const std::array<uint8_t, 16> loopback6 { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    if (!v4 && parsed->bytes == loopback6)
        return true;
    for (const netif::IpAddress& own : netif::ReadOwnAddresses()) {
        if (v4 ? !own.v6 && own.V4() == v4 : own.v6 && own.bytes == parsed->bytes)
            return true;
    }
    return false;
}

WebView::Reach WebView::ReachOf(const QString& address) const
{
    if (ThisMachine(address))
        return Reach::ThisMachine;
    return transfer.PublicAddress(address) ? Reach::Public : Reach::Private;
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
    // What the engine tells may come after the wait gave up.
    struct Outcome {
        bool done = false;
        bool printed = false;
        QEventLoop loop;
    };
    auto outcome = std::make_shared<Outcome>();
    engine->Print(&device, [outcome](bool ok) {
        outcome->printed = ok;
        outcome->done = true;
        outcome->loop.quit();
    });
    // The engine prints in its renderer; a renderer that never answers ends the wait.
    QTimer::singleShot(60000, &outcome->loop, &QEventLoop::quit);
    if (!outcome->done)
        outcome->loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome->printed;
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
    if (top && !top->isExposed() && !engine && (WaitsToStart() || !notice.isEmpty())) {
        top->installEventFilter(this);
        return;
    }
    StartWhenShown();
}

void WebView::StartWhenShown()
{
    if (WaitsToStart())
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
    if (engine)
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
