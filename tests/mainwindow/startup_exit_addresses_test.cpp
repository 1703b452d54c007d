// The splash's address line from the system's address table: which addresses
// count, the point-to-point address, and the fallback for a table that is empty,
// too long or unreadable.
#include "mainwindow/network_services.h"

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// One parameter: the name that gtest shows, the address table, and the line the splash should show
// for it.
struct AddressCase {
    const char* name;
    LocalAddressTable table;
    QString line;
};

class AddressLineFromTable : public ::testing::TestWithParam<AddressCase> { };

TEST_P(AddressLineFromTable, ShowsTheAddressesThatCount)
{
    NetworkValues values;
    values.HostName = QStringLiteral("BENCH");
    const LocalAddresses found = ClassifyLocalAddresses(GetParam().table, QStringLiteral("10.9.8.7"));
    values.LanAddress = found.lanAddress;
    values.DialUpAddress = found.dialUpAddress;
    EXPECT_EQ(AddressLine(values), GetParam().line);
}

// Each entry is an address, its network mask and a point-to-point flag. The loopback entry alone
// never puts an address on the line.
const LocalAddressEntry Loopback { "127.0.0.1", "255.0.0.0", false };
const LocalAddressEntry Lan { "192.168.1.20", "255.255.255.0", false };
const LocalAddressEntry WideLan { "10.1.2.3", "255.255.0.0", false };
const LocalAddressEntry Ppp { "10.64.0.2", "255.255.255.255", false };
// A point-to-point link that reports a network mask all the same.
const LocalAddressEntry PppFlagged { "10.64.0.9", "255.255.255.0", true };

// The cases, traced: a loopback-only table shows the bare host name; of two LAN addresses the
// later one wins; a point-to-point address follows " and "; an empty table, an unreadable one
// (first field false) and a table of seven entries all fall back to 10.9.8.7.
INSTANTIATE_TEST_SUITE_P(Tables, AddressLineFromTable,
    ::testing::Values(AddressCase { "LoopbackOnly", { true, { Loopback } }, "Bench" },
        AddressCase { "Lan", { true, { Loopback, Lan } }, "192.168.1.20 Bench" },
        AddressCase { "LaterLanWins", { true, { Lan, WideLan } }, "10.1.2.3 Bench" },
        AddressCase { "PointToPoint", { true, { Loopback, Lan, Ppp } }, "192.168.1.20 Bench and 10.64.0.2" },
        AddressCase { "PointToPointFlag", { true, { Loopback, PppFlagged } }, "Bench and 10.64.0.9" },
        AddressCase { "EmptyTable", { true, {} }, "10.9.8.7 Bench" },
        AddressCase { "Unreadable", { false, { Lan } }, "10.9.8.7 Bench" },
        AddressCase { "MoreThanSix", { true, { Lan, Lan, Lan, Lan, Lan, Lan, Ppp } }, "10.9.8.7 Bench" }),
    [](const auto& info) { return std::string(info.param.name); });

// From the last index, 3, one step wraps to 0, so there are four mirrors; each step also copies
// the chosen mirror's address into SiteBaseAddress.
TEST(SiteMirror, StepsRoundTheFourMirrors)
{
    NetworkValues values;
    OfflineNetworkServices network(values);
    values.SiteIndex = 3;
    network.NextSiteAddress();
    EXPECT_EQ(values.SiteIndex, 0);
    EXPECT_EQ(values.SiteBaseAddress, SiteMirrors()[0]);
    network.NextSiteAddress();
    EXPECT_EQ(values.SiteIndex, 1);
    EXPECT_TRUE(values.SiteBaseAddress.contains(QStringLiteral(".invalid/")));
}

TEST(OfflineNetwork, NeverAcceptsAnUpdate)
{
    NetworkValues values;
    OfflineNetworkServices network(values);
    // Even an existing program path is refused, so the offline network never lets an update start.
    EXPECT_FALSE(network.VerifyDownloadedUpdate(QStringLiteral("/bin/true")));
}

} // namespace
