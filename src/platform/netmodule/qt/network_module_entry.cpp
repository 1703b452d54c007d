// The entry point of the loadable network module.
#include "qt_network.h"

#include <QtGlobal>

// Returns the platform::netmodule::NetworkBackend.
extern "C" Q_DECL_EXPORT void* brontal_network_backend()
{
    return static_cast<platform::netmodule::NetworkBackend*>(&platform::netmodule::qt::LinkedNetwork());
}
