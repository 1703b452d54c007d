// Our reader of numeric addresses and the address classes. Qt Network, which
// the program read them with before, is the yardstick for which texts are
// addresses at all: a host field or a web address reads as it always did.
#include "platform/netif/ip_address.h"

#include <QHostAddress>
#include <gtest/gtest.h>

namespace platform::netif {
namespace {

struct AddressCase {
    const char* text;
    bool address; // read as an address at all
    bool nonPublic;
};

class IpAddressReading : public ::testing::TestWithParam<AddressCase> { };

TEST_P(IpAddressReading, ReadsAsQtNetworkDidAndClassifies)
{
    const AddressCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    const std::optional<IpAddress> read = ParseIpAddress(text);
    EXPECT_EQ(read.has_value(), c.address);
    EXPECT_EQ(read.has_value(), !QHostAddress(text).isNull()) << "Qt Network reads it otherwise";
    if (read) {
        EXPECT_EQ(IsNonPublicAddress(*read), c.nonPublic);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IpAddressReading,
    ::testing::Values(
        // IPv4, the classic forms included.
        AddressCase { "8.8.8.8", true, false }, AddressCase { " 8.8.8.8 ", true, false },
        AddressCase { "127.0.0.1", true, true }, AddressCase { "127.1", true, true },
        AddressCase { "2130706433", true, true }, AddressCase { "0x7f.0.0.1", true, true },
        AddressCase { "0177.0.0.1", true, true }, AddressCase { "010.0.0.1", true, false }, // octal: 8.0.0.1
        AddressCase { "+10.0.0.1", true, true }, AddressCase { "1.2.3", true, false },
        AddressCase { "10.1.2.3", true, true }, AddressCase { "172.16.0.1", true, true },
        AddressCase { "172.32.0.1", true, false }, AddressCase { "192.168.9.9", true, true },
        AddressCase { "169.254.1.1", true, true }, AddressCase { "100.64.0.1", true, true },
        AddressCase { "100.128.0.1", true, false }, AddressCase { "192.0.0.8", true, true },
        AddressCase { "0.0.0.0", true, true }, AddressCase { "224.0.0.1", true, true },
        AddressCase { "255.255.255.255", true, true }, AddressCase { "240.0.0.1", true, false },
        // IPv6, IPv4-mapped ones judged by their IPv4 address.
        AddressCase { "2001:db8::1", true, false }, AddressCase { "::1", true, true },
        AddressCase { "::", true, true }, AddressCase { "fe80::1%eth0", true, true },
        AddressCase { "fec0::1", true, true }, AddressCase { "fd00::2", true, true },
        AddressCase { "ff02::1", true, true }, AddressCase { "::ffff:10.0.0.1", true, true },
        AddressCase { "::FFFF:8.8.8.8", true, false }, AddressCase { "::10.0.0.1", true, false },
        AddressCase { "::ffff:224.0.0.1", true, true },
        // Not addresses: names, brackets, stray parts.
        AddressCase { "", false, false }, AddressCase { "localhost", false, false },
        AddressCase { "brontal.invalid", false, false }, AddressCase { "[::1]", false, false },
        AddressCase { "1.2.3.4.", false, false }, AddressCase { "256.1.1.1", false, false },
        AddressCase { "1.2 .3.4", false, false }, AddressCase { "1.2.3.4%eth0", false, false },
        AddressCase { "++1.2.3.4", false, false }, AddressCase { "1::2::3", false, false },
        AddressCase { "fe80::1%eth0%x", false, false }, AddressCase { "::ffff:1.2.3", false, false }));

} // namespace
} // namespace platform::netif
