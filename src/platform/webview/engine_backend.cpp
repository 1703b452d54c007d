// Loading the browser engine's module on first use.
#include "platform/webview/engine_backend.h"

#include "platform/modules/loadable_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
#include <QThread>
#include <utility>
#include <vector>

namespace platform::webview {
namespace {

modules::ModuleService<EngineBackend>& Engine()
{
    static modules::ModuleService<EngineBackend> engine(BackendModuleName, BackendEntry, "the page view");
    return engine;
}

// Loads the module's files (its libraries are some hundred megabytes) and lets
// it make ready what it can away from the window's thread. A failure is left
// for Backend to find and say.
void LoadFiles(const QString& path)
{
    QLibrary module(path); // its destructor leaves the file loaded
    if (!module.load())
        return;
    using Warm = void (*)();
    if (auto warm = reinterpret_cast<Warm>(module.resolve(BackendWarmEntry)))
        warm();
}

} // namespace

QString BackendModulePath() { return Engine().Path(); }
void SetBackendModulePath(const QString& path) { Engine().SetPath(path); }
EngineBackend* Backend(QString* error) { return Engine().Get(error); }
void UseBackend(EngineBackend* backend) { Engine().Use(backend); }
EngineBackend* LoadBackendModule(const QString& path, QString& error) { return Engine().Load(path, error); }

bool BackendReady() { return Engine().Tried(); }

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
