// The network: TCP sockets for the sessions, HTTP for the transfers and name
// look-ups. Qt Network, and what it brings with it (Kerberos, proxy libraries),
// live in a module loaded the first time a socket listens or dials or a request
// is sent, not at the program's start.
#pragma once

#include "platform/inet/web_backend.h"
#include "platform/sockets/socket_backend.h"

#include <QString>

namespace platform::netmodule {

class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    virtual sockets::SocketBackend& Sockets() = 0;
    virtual inet::WebBackend& Web() = 0;
};

// The module's file name and the function it exports, which returns its backend.
inline constexpr char BackendModuleName[] = "libbrontal-net.so";
inline constexpr char BackendEntry[] = "brontal_network_backend";

// Loads a network module file; null with the reason in error when it cannot.
NetworkBackend* LoadBackendModule(const QString& path, QString& error);
// Where Backend looks for the module: the installation's lib/brontal/ by
// default; the program sets it from its installation prefix.
QString BackendModulePath();
void SetBackendModulePath(const QString& path);
// The backend, loading the module on the first call. Null, with the reason in
// error ("network cannot be loaded (...)"), when the module cannot be loaded;
// it is not tried again.
NetworkBackend* Backend(QString* error = nullptr);
// A backend linked into the program (tests and tools): later Backend calls return it.
void UseBackend(NetworkBackend* backend);

} // namespace platform::netmodule
