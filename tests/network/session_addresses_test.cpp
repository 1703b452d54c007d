// The local-address finder over rows of the address table.
#include "network/local_addresses.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <gtest/gtest.h>

namespace network {
namespace {

// One address table with the LAN and dial-up addresses it should yield. name becomes the test
// instance's name.
struct AddressCase {
    const char* name;
    LocalAddressTable table;
    QString lan;
    QString dialUp;
};

class AddressFinder : public ::testing::TestWithParam<AddressCase> { };

TEST_P(AddressFinder, PicksLanAndDialUp)
{
    const LocalAddresses found = ClassifyLocalAddresses(GetParam().table, "10.9.9.9");
    EXPECT_EQ(found.lanAddress, GetParam().lan);
    EXPECT_EQ(found.dialUpAddress, GetParam().dialUp);
}

// Rows are not point-to-point unless said.
LocalAddressEntry Row(const char* address, const char* mask, bool pointToPoint = false)
{
    return { address, mask, pointToPoint };
}

INSTANTIATE_TEST_SUITE_P(Session, AddressFinder,
    ::testing::Values(
        AddressCase { "LanAndDialUp",
            { true, { Row("127.0.0.1", "255.0.0.0"), Row("192.168.1.23", "255.255.255.0"), Row("10.64.0.2", "255.255.255.255") } },
            "192.168.1.23", "10.64.0.2" },
        AddressCase { "PointToPointIsDialUp", { true, { Row("10.0.0.7", "255.255.255.0"), Row("100.64.1.1", "255.255.0.0", true) } },
            "10.0.0.7", "100.64.1.1" },
        AddressCase { "LoopbackOnlyGivesNothing", { true, { Row("127.0.0.1", "255.0.0.0") } }, "", "" },
        AddressCase { "ZeroMaskPassedOver", { true, { Row("0.0.0.0", "0.0.0.0"), Row("10.0.0.7", "255.255.255.0") } }, "10.0.0.7", "" },
        AddressCase { "LaterLanWins", { true, { Row("10.0.0.7", "255.255.255.0"), Row("172.16.0.4", "255.255.0.0") } }, "172.16.0.4", "" },
        AddressCase { "MaskJustAboveThreshold", { true, { Row("10.1.2.3", "255.0.0.1") } }, "10.1.2.3", "" },
        AddressCase { "MaskAtThresholdPassedOver", { true, { Row("10.1.2.3", "255.0.0.0") } }, "", "" },
        AddressCase { "UnreadableFallsBack", { false, {} }, "10.9.9.9", "" },
        AddressCase { "EmptyFallsBack", { true, {} }, "10.9.9.9", "" },
        AddressCase { "MoreThanSixRowsFallsBack",
            { true, { Row("10.0.0.1", "255.255.255.0"), Row("10.0.0.2", "255.255.255.0"), Row("10.0.0.3", "255.255.255.0"),
                        Row("10.0.0.4", "255.255.255.0"), Row("10.0.0.5", "255.255.255.0"), Row("10.0.0.6", "255.255.255.0"),
                        Row("10.0.0.7", "255.255.255.0") } },
            "10.9.9.9", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionAddresses, FixedSourceGivesItsRows)
{
    // The fixed source gives back exactly the host name, table and fallback it was built with.
    FixedAddressSource source("box", { true, { Row("127.0.0.1", "255.255.255.0") } }, "127.0.0.1");
    EXPECT_EQ(ClassifyLocalAddresses(source.Table(), source.FallbackAddress()).lanAddress, "127.0.0.1");
    EXPECT_EQ(source.HostName(), "box");
}

// The system's source reads the interfaces itself, without Qt Network; what it
// finds is what Qt Network finds on this machine.
TEST(SessionAddresses, SystemSourceSeesWhatQtNetworkSees)
{
    LocalAddressTable expected;
    QString primary;
    for (const QNetworkInterface& netif : QNetworkInterface::allInterfaces()) {
        if (!(netif.flags() & QNetworkInterface::IsUp))
            continue;
        const bool pointToPoint = netif.flags() & QNetworkInterface::IsPointToPoint;
        for (const QNetworkAddressEntry& entry : netif.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            expected.entries.push_back({ entry.ip().toString(), entry.netmask().toString(), pointToPoint });
            if (primary.isEmpty() && !(netif.flags() & QNetworkInterface::IsLoopBack))
                primary = entry.ip().toString();
        }
    }
    const SystemAddressSource source;
    const LocalAddressTable table = source.Table();
    // Rows are compared in order, so the source must list them in Qt Network's order.
    ASSERT_EQ(table.entries.size(), expected.entries.size());
    for (size_t i = 0; i < table.entries.size(); ++i) {
        SCOPED_TRACE(expected.entries[i].address.toStdString());
        EXPECT_EQ(table.entries[i].address, expected.entries[i].address);
        EXPECT_EQ(table.entries[i].mask, expected.entries[i].mask);
        EXPECT_EQ(table.entries[i].pointToPoint, expected.entries[i].pointToPoint);
    }
    EXPECT_EQ(source.FallbackAddress(), primary.isEmpty() ? QStringLiteral("127.0.0.1") : primary);
    EXPECT_EQ(source.HostName(), QHostInfo::localHostName());
}

} // namespace
} // namespace network
