// Loading a module file and calling its entry.
#include "platform/modules/loadable_module.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform::modules {

QString DefaultModuleFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/brontal/");
}

void* LoadModuleEntry(const QString& path, const char* entry, QString& error)
{
    // QLibrary's destructor leaves the file loaded.
    QLibrary module(path);
    using Entry = void* (*)();
    auto function = module.load() ? reinterpret_cast<Entry>(module.resolve(entry)) : nullptr;
    void* service = function ? function() : nullptr;
    if (!service)
        error = module.errorString();
    return service;
}

} // namespace platform::modules
