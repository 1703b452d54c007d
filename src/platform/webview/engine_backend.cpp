// Loading the browser engine's module on first use.
#include "platform/webview/engine_backend.h"

#include "platform/modules/loadable_module.h"

namespace platform::webview {
namespace {

modules::ModuleService<EngineBackend>& Engine()
{
    static modules::ModuleService<EngineBackend> engine(BackendModuleName, BackendEntry, "the page view");
    return engine;
}

} // namespace

QString BackendModulePath() { return Engine().Path(); }
void SetBackendModulePath(const QString& path) { Engine().SetPath(path); }
EngineBackend* Backend(QString* error) { return Engine().Get(error); }
void UseBackend(EngineBackend* backend) { Engine().Use(backend); }
EngineBackend* LoadBackendModule(const QString& path, QString& error) { return Engine().Load(path, error); }

} // namespace platform::webview
