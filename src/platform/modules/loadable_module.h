// The program's loadable modules: parts that bring large libraries with them
// (the media codecs, printing and SVG) live in files of their own under
// lib/brontal/, loaded the first time they are needed, not at the start.
#pragma once

#include <QString>

namespace platform::modules {

// Where an installation keeps the modules: <executable's folder>/../lib/brontal/.
QString DefaultModuleFolder();

// Loads the module file at path and returns what its entry function returns;
// null, with the loader's reason in error, when either cannot be had. A module
// is never unloaded: what it made outlives any caller.
void* LoadModuleEntry(const QString& path, const char* entry, QString& error);

// One service a module provides: loaded on the first Get, and not tried again
// when that failed; tools and tests may hand in one linked into them instead.
// what names it in the reason a load failed ("printing cannot be loaded (...)").
template <typename Service>
class ModuleService {
public:
    ModuleService(const char* fileName, const char* entry, const char* what)
        : fileName(fileName)
        , entry(entry)
        , what(what)
    {
    }

    Service* Load(const QString& path, QString& error) const
    {
        QString loader;
        auto* service = static_cast<Service*>(LoadModuleEntry(path, entry, loader));
        if (!service)
            error = QStringLiteral("%1 cannot be loaded (%2)").arg(QLatin1String(what), loader);
        return service;
    }

    QString Path() const { return path.isEmpty() ? DefaultModuleFolder() + QLatin1String(fileName) : path; }
    void SetPath(const QString& modulePath) { path = modulePath; }

    Service* Get(QString* why)
    {
        if (!tried) {
            tried = true;
            service = Load(Path(), error);
        }
        if (!service && why)
            *why = error;
        return service;
    }

    // Whether Get has been called, or a service handed in: Get then returns at once.
    bool Tried() const { return tried; }

    void Use(Service* linked)
    {
        service = linked;
        tried = true;
        error.clear();
    }

private:
    const char* fileName;
    const char* entry;
    const char* what;
    QString path;
    Service* service = nullptr;
    bool tried = false;
    QString error;
};

} // namespace platform::modules
