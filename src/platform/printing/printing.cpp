// Loading the printing module on first use.
#include "platform/printing/printing.h"

#include "platform/modules/loadable_module.h"

namespace platform::printing {
namespace {

// The service is built on the first call, as a function-local static, and every function below
// shares it. Its construction takes the module's file name, its entry function and the label
// "printing".
modules::ModuleService<PrintingBackend>& Printing()
{
    static modules::ModuleService<PrintingBackend> printing(BackendModuleName, BackendEntry, "printing");
    return printing;
}

} // namespace

// Each call forwards to the shared service; none keeps any state of its own.
PrintingBackend* LoadBackendModule(const QString& path, QString& error) { return Printing().Load(path, error); }
QString BackendModulePath() { return Printing().Path(); }
void SetBackendModulePath(const QString& path) { Printing().SetPath(path); }
PrintingBackend* Backend(QString* error) { return Printing().Get(error); }
void UseBackend(PrintingBackend* backend) { Printing().Use(backend); }

} // namespace platform::printing
