// The modules the program loads, as the build stages them beside the program:
// the media codecs for tests that play or decode real files, printing for those
// that print or make SVG pictures, the network for those that open sockets or
// load pages.
#pragma once

#include "platform/media/media_backend.h"
#include "platform/netmodule/network_module.h"
#include "platform/printing/printing.h"
#include "platform/webview/engine_backend.h"

#include <QString>

namespace testsupport {

inline QString StageFolder()
{
    const QString stage = qEnvironmentVariable("BRONTAL_STAGE_DIR");
    return stage.isEmpty() ? QStringLiteral(BRONTAL_STAGE_DIR) : stage;
}

// Loads the staged module of that file name and hands its backend to the
// layer; false with the reason when it cannot be loaded.
template <typename Backend>
bool UseStagedModule(const char* fileName, Backend* (*load)(const QString&, QString&), void (*use)(Backend*),
    QString& error)
{
    Backend* backend = load(StageFolder() + QStringLiteral("/lib/brontal/") + QLatin1String(fileName), error);
    if (backend)
        use(backend);
    return backend != nullptr;
}

inline bool UseStagedCodecs(QString& error)
{
    return UseStagedModule(platform::media::BackendModuleName, &platform::media::LoadBackendModule,
        &platform::media::UseBackend, error);
}

inline bool UseStagedPrinting(QString& error)
{
    return UseStagedModule(platform::printing::BackendModuleName, &platform::printing::LoadBackendModule,
        &platform::printing::UseBackend, error);
}

inline bool UseStagedNetwork(QString& error)
{
    return UseStagedModule(platform::netmodule::BackendModuleName, &platform::netmodule::LoadBackendModule,
        &platform::netmodule::UseBackend, error);
}

// Points the page views at the staged engine module, loaded when a page is first needed.
inline void UseStagedEngine()
{
    platform::webview::SetBackendModulePath(StageFolder() + QStringLiteral("/lib/brontal/")
        + QLatin1String(platform::webview::BackendModuleName));
}

} // namespace testsupport
