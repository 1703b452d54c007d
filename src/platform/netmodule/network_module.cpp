// Loading the network module on first use.
#include "platform/netmodule/network_module.h"

#include "platform/modules/loadable_module.h"

namespace platform::netmodule {
namespace {

// One ModuleService for the process, made on the first call. Every function below goes through it,
// so a path that is set or a backend handed in changes what later Backend calls return.
modules::ModuleService<NetworkBackend>& Network()
{
    static modules::ModuleService<NetworkBackend> network(BackendModuleName, BackendEntry, "network");
    return network;
}

} // namespace

// Loads the given file without touching the shared service's tried state or stored backend.
NetworkBackend* LoadBackendModule(const QString& path, QString& error) { return Network().Load(path, error); }
QString BackendModulePath() { return Network().Path(); }
void SetBackendModulePath(const QString& path) { Network().SetPath(path); }
NetworkBackend* Backend(QString* error) { return Network().Get(error); }
void UseBackend(NetworkBackend* backend) { Network().Use(backend); }

} // namespace platform::netmodule
