// The system's table of local IPv4 addresses: each address with its mask and
// the flags of the interface it belongs to, read with getifaddrs().
#pragma once

#include "platform/netif/ip_address.h"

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

// Every address of every interface, IPv4 and IPv6: this machine's own.
std::vector<IpAddress> ReadOwnAddresses();

} // namespace platform::netif
