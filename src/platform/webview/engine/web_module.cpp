// The entry point of the loadable page-view module.
#include "qt_engine.h"

#include <QtGlobal>

// Returns the platform::webview::EngineBackend.
extern "C" Q_DECL_EXPORT void* brontal_web_backend()
{
    return static_cast<platform::webview::EngineBackend*>(&platform::webview::engine::LinkedEngine());
}
