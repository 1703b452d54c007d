// What the page view needs of the browser engine, and the loader of the module
// that holds it. Qt WebEngine and the Chromium it carries live in a module of
// their own, loaded when a page is first needed, not at the program's start.
// The engine is never let onto the network or the disk: every request a page
// makes comes back to the program through RequestSource, with its real address.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;
class QPagedPaintDevice;
class QWidget;

namespace platform::webview {

// The answer to one request of a page.
struct RequestAnswer {
    bool ok = false;
    QByteArray body;
    QString contentType; // as the server or the file's name gives it; may name a charset
    bool refused = false; // an address the page may not reach, rather than one that failed
    // Set (with ok): the request goes on at this address, which the engine asks
    // for anew, so a page's base is where it ended and every hop is judged.
    QUrl redirect;
};

// What made a request, as the engine tells it (real addresses).
struct RequestOrigin {
    enum class Kind {
        Page, // the document of the view's own navigation, or a redirect of it
        Frame, // a frame's document
        Resource, // anything a document loads
    };
    Kind kind = Kind::Resource;
    // The top page the request is made for; for the view's navigation, its first
    // address. Empty when the engine names none of ours.
    QUrl page;
    // The origin (scheme, host, port) of the document that asked; empty for the
    // view's own navigation.
    QUrl initiator;
    // A hop of the view's navigation that the previous answer redirected.
    bool redirected = false;
};

// A request under way; deleting it ends it without an answer.
class PendingRequest {
public:
    virtual ~PendingRequest() = default;
};

// Where the engine takes every request of a page from: the page itself, its
// frames, pictures, style sheets, fonts and redirects.
class RequestSource {
public:
    virtual ~RequestSource() = default;
    // url is http, https or a local file. done is called once, later, on the
    // calling thread, unless the returned request was deleted first.
    virtual std::unique_ptr<PendingRequest> Request(const QUrl& url, const RequestOrigin& origin,
        std::function<void(const RequestAnswer&)> done) = 0;
};

// What an engine view tells the program.
class EngineEvents {
public:
    virtual ~EngineEvents() = default;
    // The navigation of the last Load ended, where it ended (ok false: stopped or
    // failed); the program's own notices are not told.
    virtual void LoadFinished(const QUrl& url, bool ok) = 0;
    // A link, a form or a refresh of the page asks to show url in the view; the
    // engine does not follow it itself.
    virtual void LinkActivated(const QUrl& url) = 0;
    // The pointer is on a link (empty: it left).
    virtual void LinkHovered(const QString& url) = 0;
    // The page's renderer ended (crashed: it was not ended on purpose).
    virtual void RendererEnded(bool crashed) = 0;
};

// One page view of the engine: its widget and its page, with an off-the-record
// profile of its own (no cache, no cookies, no storage, no scripts, no plug-ins).
class EngineView {
public:
    virtual ~EngineView() = default;
    virtual QWidget* Widget() = 0;
    // Shows url (http, https or a local file), every request going to the source.
    virtual void Load(const QUrl& url) = 0;
    // Shows a page of the program's own (a notice) in place of the page shown,
    // with no address of the web and no requests.
    virtual void ShowHtml(const QString& html) = 0;
    virtual void Stop() = 0;
    // The process id of the page's renderer; 0 when there is none.
    virtual qint64 RendererProcess() = 0;
    // The text of the page shown, later.
    virtual void PlainText(std::function<void(const QString&)> done) = 0;
    // Prints the page on a printer (a device that is none fails); done tells
    // whether it was printed.
    virtual void Print(QPagedPaintDevice* printer, std::function<void(bool)> done) = 0;
};

class EngineBackend {
public:
    virtual ~EngineBackend() = default;
    virtual std::unique_ptr<EngineView> NewView(QWidget* parent, RequestSource& source, EngineEvents& events) = 0;
};

// The module's file name and the function it exports, which returns its backend.
inline constexpr char BackendModuleName[] = "libbrontal-web.so";
inline constexpr char BackendEntry[] = "brontal_web_backend";

// Where Backend looks for the module: the installation's lib/brontal/ by
// default; the program sets it from its installation prefix.
QString BackendModulePath();
void SetBackendModulePath(const QString& path);
// The backend, loading the module on the first call. Null, with the reason in
// error, when the module cannot be loaded; it is not tried again.
EngineBackend* Backend(QString* error = nullptr);
// A backend linked into the program (tests): later Backend calls return it.
void UseBackend(EngineBackend* backend);
// The backend of the module at path, loaded now; null, with the reason, when it cannot be.
EngineBackend* LoadBackendModule(const QString& path, QString& error);
// Whether Backend answers at once: the module was loaded (or failed), or a
// backend was handed in.
bool BackendReady();
// Loads the module's files, and the graphics libraries the engine's start looks
// into, on a thread of their own, so that the window's event loop goes on meanwhile;
// loaded is then called on receiver's thread, after which Backend answers at
// once. Called while a load is under way, it waits for that one.
void LoadBackendInBackground(QObject* receiver, std::function<void()> loaded);

// Made ready before the engine's module loads, on the thread that calls (the
// loading thread, away from the window's): Qt's shared OpenGL context, which the
// engine looks into as it loads and starts although it draws without it, and with
// it the system's OpenGL libraries; and should anything of the engine's still reach
// OpenGL, it keeps no compiled shaders under the user's cache folder. Once only.
void PrepareEngineGraphics();

} // namespace platform::webview
