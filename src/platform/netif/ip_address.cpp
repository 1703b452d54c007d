// The address reader over inet_aton and inet_pton, and the address classes.
#include "platform/netif/ip_address.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstring>

namespace platform::netif {

std::optional<uint32_t> IpAddress::V4() const
{
    const auto word = [this](int at) {
        // Reads four bytes starting at at as a big-endian word, so the first address byte becomes
        // the top byte of the result.
        return uint32_t(bytes[size_t(at)]) << 24 | uint32_t(bytes[size_t(at) + 1]) << 16
            | uint32_t(bytes[size_t(at) + 2]) << 8 | uint32_t(bytes[size_t(at) + 3]);
    };
    if (!v6)
        return word(0);
    // An IPv6 address yields an IPv4 one only when its first ten bytes are zero.
    for (int i = 0; i < 10; ++i)
        if (bytes[size_t(i)] != 0)
            return std::nullopt;
    const bool mapped = bytes[10] == 0xff && bytes[11] == 0xff;
    const bool unspecified = bytes[10] == 0 && bytes[11] == 0 && word(12) == 0;
    if (mapped || unspecified)
        return word(12);
    return std::nullopt;
}

std::optional<IpAddress> ParseIpAddress(const QString& text)
{
    const QByteArray trimmed = text.trimmed().toLatin1();
    // A NUL would end the text early for inet_aton and inet_pton, which read C strings.
    if (trimmed.isEmpty() || trimmed.contains('\0') || text.trimmed().size() != trimmed.size())
        return std::nullopt;
    IpAddress address;
    // No colon means IPv4; any colon sends the text to the IPv6 reader.
    if (!trimmed.contains(':')) {
        // inet_aton takes the classic forms but also stops at a blank, and a
        // part may carry a "+" sign as with strtoul; the address must be all
        // that is there.
        QByteArray parts;
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            const char c = trimmed[i];
            const bool partStart = i == 0 || trimmed[i - 1] == '.';
            // A "+" is dropped only at the start of a part and before a digit. So "+1.2" reads as
            // "1.2", while "1+.2" and "+x1" are refused below.
            if (c == '+' && partStart && i + 1 < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[i + 1])))
                continue;
            // Only hex digits, dots and x ever reach inet_aton, so a blank or stray sign it would
            // accept is refused here.
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'x' || c == 'X'))
                return std::nullopt;
            parts += c;
        }
        in_addr v4 {};
        if (::inet_aton(parts.constData(), &v4) == 0)
            return std::nullopt;
        // s_addr is already in network order, so the bytes land in the order they appear in the
        // text.
        std::memcpy(address.bytes.data(), &v4.s_addr, 4);
        return address;
    }
    // A scope may follow the IPv6 address; a second "%" is not allowed.
    QByteArray numeric = trimmed;
    const qsizetype percent = trimmed.indexOf('%');
    if (percent >= 0) {
        if (trimmed.indexOf('%', percent + 1) >= 0)
            return std::nullopt;
        // The scope is dropped: "fe80::1%eth0" reads as fe80::1.
        numeric = trimmed.left(percent);
    }
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, numeric.constData(), &v6) != 1)
        return std::nullopt;
    address.v6 = true;
    std::memcpy(address.bytes.data(), &v6, 16);
    return address;
}

bool IsNonPublicAddress(const IpAddress& address)
{
    if (const std::optional<uint32_t> v4 = address.V4()) {
        // Compares only the top bits bits of both words; with 16, that is v4 >> 16 against net >>
        // 16.
        const auto in = [v4 = *v4](uint32_t net, int bits) { return (v4 >> (32 - bits)) == (net >> (32 - bits)); };
        return in(0x00000000, 8) || in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16)
            || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) || in(0xC0000000, 24)
            || in(0xE0000000, 4) || *v4 == 0xFFFFFFFF;
    }
    // Only IPv6 addresses that are neither IPv4-mapped nor :: reach here; those two were judged by
    // the IPv4 ranges above.
    const auto& b = address.bytes;
    bool loopback = b[15] == 1;
    for (int i = 0; i < 15; ++i)
        loopback = loopback && b[size_t(i)] == 0;
    // Both tests look at the first byte and the top two bits of the second byte.
    const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
    const bool siteLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0xc0;
    // Masking the lowest bit of the first byte lets both 0xfc and 0xfd match.
    const bool uniqueLocal = (b[0] & 0xfe) == 0xfc;
    const bool multicast = b[0] == 0xff;
    return loopback || linkLocal || siteLocal || uniqueLocal || multicast;
}

} // namespace platform::netif
