// Loading the printing module on first use.
#include "platform/printing/printing.h"

#include "platform/modules/loadable_module.h"

namespace platform::printing {
namespace {

modules::ModuleService<PrintingBackend>& Printing()
{
    static modules::ModuleService<PrintingBackend> printing(BackendModuleName, BackendEntry);
    return printing;
}

QString Reason(const QString& loader)
{
    return QStringLiteral("printing cannot be loaded (%1)").arg(loader);
}

} // namespace

PrintingBackend* LoadBackendModule(const QString& path, QString& error)
{
    PrintingBackend* backend = Printing().Load(path, error);
    if (!backend)
        error = Reason(error);
    return backend;
}

void SetBackendModulePath(const QString& path)
{
    Printing().SetPath(path);
}

PrintingBackend* Backend(QString* error)
{
    PrintingBackend* backend = Printing().Get(error);
    if (!backend && error)
        *error = Reason(*error);
    return backend;
}

void UseBackend(PrintingBackend* backend)
{
    Printing().Use(backend);
}

} // namespace platform::printing
