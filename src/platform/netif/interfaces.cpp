// The address table over getifaddrs().
#include "platform/netif/interfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform::netif {

namespace {

// Gives the dotted text of an IPv4 socket address. It gives an empty string for a null address,
// one of another family, or a failed conversion, which is how a missing mask ends up empty.
QString Dotted(const sockaddr* address)
{
    if (!address || address->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text) ? QString::fromLatin1(text) : QString();
}

} // namespace

std::vector<InterfaceAddress> ReadInterfaceAddresses()
{
    ifaddrs* list = nullptr;
    // When the system's table cannot be read, the result is an empty list, the same as for a
    // machine without addresses.
    if (::getifaddrs(&list) != 0)
        return {};
    std::vector<std::pair<unsigned, InterfaceAddress>> found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address, or with one that is not IPv4, are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        InterfaceAddress row;
        row.address = Dotted(entry->ifa_addr);
        row.mask = Dotted(entry->ifa_netmask);
        row.up = entry->ifa_flags & IFF_UP;
        row.loopback = entry->ifa_flags & IFF_LOOPBACK;
        row.pointToPoint = entry->ifa_flags & IFF_POINTOPOINT;
        // Each row is keyed by its interface's index. A name the system no longer knows gets index
        // 0 from if_nametoindex and sorts first.
        found.emplace_back(::if_nametoindex(entry->ifa_name), row);
    }
    ::freeifaddrs(list);
    // The sort is stable, so one interface's addresses keep the order getifaddrs gave them.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<InterfaceAddress> rows;
    rows.reserve(found.size());
    for (auto& [index, row] : found)
        rows.push_back(std::move(row));
    return rows;
}

std::vector<IpAddress> ReadOwnAddresses()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::vector<IpAddress> own;
    // Unlike the table above, this list keeps the system's order and takes IPv6 too. The bytes are
    // copied as stored, in network order.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr)
            continue;
        IpAddress address;
        if (entry->ifa_addr->sa_family == AF_INET) {
            std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            address.v6 = true;
            std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
        } else {
            continue;
        }
        own.push_back(address);
    }
    ::freeifaddrs(list);
    return own;
}

} // namespace platform::netif
