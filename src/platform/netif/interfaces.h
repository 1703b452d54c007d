// The system's table of local IPv4 addresses: each address with its mask and
// the flags of the interface it belongs to, read with getifaddrs().
#pragma once

#include <QString>
#include <vector>

namespace platform::netif {

struct InterfaceAddress {
    QString address; // dotted IPv4
    QString mask; // dotted; empty when the system gives none
    bool up = false;
    bool loopback = false;
    bool pointToPoint = false;
};

// Every IPv4 address of every interface, the interfaces in the order of their
// index and each one's addresses in the system's order.
std::vector<InterfaceAddress> ReadInterfaceAddresses();

} // namespace platform::netif
