// The page views on Qt WebEngine: one off-the-record profile per view, with no
// cache, no cookies kept, no storage, no scripts and no plug-ins; the engine's
// own network and file access replaced by URL schemes of ours whose every
// request goes to the program's RequestSource.
#pragma once

#include "platform/webview/engine_backend.h"

namespace platform::webview::engine {

// The backend, the engine prepared (its flags, its drawing in software, the
// graphics context it looks into, our schemes) on the first call.
EngineBackend& LinkedEngine();

// The address the engine asks for in place of a real one, and back; an address
// of no scheme of ours comes back invalid.
QUrl EngineAddress(const QUrl& real);
QUrl RealAddress(const QUrl& engine);

} // namespace platform::webview::engine
