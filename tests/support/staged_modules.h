// The modules the program loads, as the build stages them beside the program:
// the media codecs for tests that play or decode real files, printing for those
// that print or make SVG pictures, the network for those that open sockets or
// load pages.
#pragma once

#include "platform/media/media_backend.h"
#include "platform/netmodule/network_module.h"
#include "platform/printing/printing.h"

#include <QString>

namespace testsupport {

inline QString StageFolder()
{
    const QString stage = qEnvironmentVariable("BRONTAL_STAGE_DIR");
    return stage.isEmpty() ? QStringLiteral(BRONTAL_STAGE_DIR) : stage;
}

// Loads the staged codec module and hands it to the media layer; false with
// the reason when it cannot be loaded.
inline bool UseStagedCodecs(QString& error)
{
    platform::media::MediaBackend* backend = platform::media::LoadBackendModule(
        StageFolder() + QStringLiteral("/lib/brontal/") + QLatin1String(platform::media::BackendModuleName), error);
    if (backend)
        platform::media::UseBackend(backend);
    return backend != nullptr;
}

// Loads the staged printing module and hands it to the printing layer; false
// with the reason when it cannot be loaded.
inline bool UseStagedPrinting(QString& error)
{
    platform::printing::PrintingBackend* backend = platform::printing::LoadBackendModule(
        StageFolder() + QStringLiteral("/lib/brontal/") + QLatin1String(platform::printing::BackendModuleName),
        error);
    if (backend)
        platform::printing::UseBackend(backend);
    return backend != nullptr;
}

// Loads the staged network module and hands it to the network layers; false
// with the reason when it cannot be loaded.
inline bool UseStagedNetwork(QString& error)
{
    platform::netmodule::NetworkBackend* backend = platform::netmodule::LoadBackendModule(
        StageFolder() + QStringLiteral("/lib/brontal/") + QLatin1String(platform::netmodule::BackendModuleName),
        error);
    if (backend)
        platform::netmodule::UseBackend(backend);
    return backend != nullptr;
}

} // namespace testsupport
