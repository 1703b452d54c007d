// TCP sockets over QTcpServer and QTcpSocket.
#pragma once

#include "platform/sockets/socket_backend.h"

namespace platform::netmodule::qt {

class QtSockets : public sockets::SocketBackend {
public:
    std::unique_ptr<sockets::Listener> NewListener(sockets::ListenerEvents& events) override;
    sockets::Connection* NewConnection(sockets::ConnectionEvents& events) override;
};

} // namespace platform::netmodule::qt
