// Loading the browser engine's module on first use.
#include "platform/webview/engine_backend.h"

#include "platform/modules/loadable_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
#include <QOpenGLContext>
#include <QThread>
#include <utility>
#include <vector>

// Qt's own hand-over of the OpenGL context that its engine shares its drawing with.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform::webview {
namespace {

modules::ModuleService<EngineBackend>& Engine()
{
    static modules::ModuleService<EngineBackend> engine(BackendModuleName, BackendEntry, "the page view");
    return engine;
}

// Loads the module's files (its libraries are some hundred megabytes) away from
// the window's thread. A failure is left for Backend to find and say.
void LoadFiles(const QString& path)
{
    QLibrary module(path); // its destructor leaves the file loaded
    module.load();
}

} // namespace

QString BackendModulePath() { return Engine().Path(); }
void SetBackendModulePath(const QString& path) { Engine().SetPath(path); }
EngineBackend* Backend(QString* error) { return Engine().Get(error); }
void UseBackend(EngineBackend* backend) { Engine().Use(backend); }
EngineBackend* LoadBackendModule(const QString& path, QString& error) { return Engine().Load(path, error); }

bool BackendReady() { return Engine().Tried(); }

void PrepareEngineGraphics()
{
    // The program and the module each hold this code; the context is Qt's, one for both.
    if (qt_gl_global_share_context())
        return;
    // Set before any OpenGL starts; the engine's processes inherit it.
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("MESA_GLSL_CACHE_DISABLE", "true"); // the older Mesa's name for it
    // Without OpenGL the context stays unmade, which the engine takes as well;
    // it draws nothing, so no shader is compiled.
    auto* context = new QOpenGLContext;
    context->create();
    if (QCoreApplication* app = QCoreApplication::instance())
        context->moveToThread(app->thread());
    qt_gl_set_global_share_context(context);
}

void LoadBackendInBackground(QObject* receiver, std::function<void()> loaded)
{
    // Kept and told on the window's thread only.
    static bool started = false;
    static bool filesLoaded = false;
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    if (BackendReady() || filesLoaded) {
        QMetaObject::invokeMethod(receiver, std::move(loaded), Qt::QueuedConnection);
        return;
    }
    waiting.emplace_back(receiver, std::move(loaded));
    if (started)
        return;
    started = true;
    // The engine's module finds Qt's shared OpenGL context as it loads. Its
    // set-up talks to the window system over the window's own X connection, so
    // it is made here, on the window's thread: made beside the window's own
    // handling of its events, Xlib lost count of the connection's replies.
    PrepareEngineGraphics();
    QThread* loader = QThread::create(LoadFiles, Engine().Path());
    QObject::connect(loader, &QThread::finished, QCoreApplication::instance(), [loader] {
        loader->wait();
        delete loader;
        filesLoaded = true;
        for (auto& [to, told] : std::exchange(waiting, {}))
            if (to)
                told();
    }, Qt::QueuedConnection);
    loader->start();
}

} // namespace platform::webview
