// The one network backend of a process that has Qt Network.
#include "qt_network.h"

#include "qt_sockets.h"
#include "qt_web.h"

namespace platform::netmodule::qt {

namespace {

class QtNetwork : public NetworkBackend {
public:
    sockets::SocketBackend& Sockets() override { return sockets; }
    inet::WebBackend& Web() override { return web; }

private:
    QtSockets sockets;
    QtWeb web;
};

} // namespace

NetworkBackend& LinkedNetwork()
{
    static QtNetwork network;
    return network;
}

} // namespace platform::netmodule::qt
