// Numeric IP addresses as the program reads them from text (a session's host
// field, a web address's host, a name's looked-up addresses) and where they lie:
// our own reader, so that nothing outside the network module needs Qt Network.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace platform::netif {

struct IpAddress {
    bool v6 = false;
    // IPv4: the first four bytes, in network order; IPv6: all sixteen.
    std::array<uint8_t, 16> bytes {};

    // The IPv4 address, also of an IPv4-mapped IPv6 one (::ffff:a.b.c.d) and of ::.
    std::optional<uint32_t> V4() const;
};

// Reads a numeric address, blanks around it ignored: IPv4 in any of the classic
// forms (1.2.3.4, 1.2.3, 1.2, 1; each part decimal, octal with 0 or hex with 0x),
// or IPv6 with an optional scope (%eth0), which is dropped. None for anything
// else, names included.
std::optional<IpAddress> ParseIpAddress(const QString& text);

// True for an address on a loopback, link-local, private, shared or unspecified
// network, and for broadcast and multicast ones.
bool IsNonPublicAddress(const IpAddress& address);

} // namespace platform::netif
