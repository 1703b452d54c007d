// The network backend through Qt Network.
#pragma once

#include "platform/netmodule/network_module.h"

namespace platform::netmodule::qt {

// The backend, one for the process.
NetworkBackend& LinkedNetwork();

} // namespace platform::netmodule::qt
