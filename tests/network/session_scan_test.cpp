// The LAN scan over 127.0.0.0/24: hosts listening on two loopback addresses are
// found, each once, with the address and port the scan used; an empty scan lists
// its one "none found" row. Only loopback addresses are ever dialled.
#include "session_rig.h"

#include <functional>
#include <gtest/gtest.h>

namespace network::test {
namespace {

using platform::sockets::SlotState;

// Steps the scan by hand, letting each dial finish first; eachStep runs before every step.
void RunScan(SessionRig& scanner, const std::function<void()>& eachStep = {})
{
    int guard = 0;
    while (scanner.session->Probing() && ++guard < 2000) {
        if (eachStep)
            eachStep();
        WaitUntil([&] { return scanner.session->Sockets().State(0) != SlotState::Connecting; }, 2000);
        if (scanner.session->Sockets().State(0) == SlotState::Connected) {
            const size_t before = scanner.seen.size();
            WaitUntil([&] { return scanner.seen.size() > before; }, 2000);
        }
        scanner.session->LanScanStep();
    }
}

TEST(SessionScan, FindsExactlyTheListeningHosts)
{
    SessionRig first("One", "1111111111", "127.0.0.7");
    SessionRig second("Two", "2222222222", "127.0.0.9");
    ASSERT_TRUE(first.Host());
    // Both hosts on one port, each on its own loopback address.
    second.window.fields.hostPort = QString::number(first.Port());
    second.window.fields.countryTag = "lan";
    second.window.fields.serverName = "Second";
    second.session.reset();
    {
        SessionContext context { second.tables, second.settings, "1.0", second.addresses, second.clock };
        context.limits.sweepIntervalMs = 0;
        context.listenAddress = "127.0.0.9";
        second.session = std::make_unique<PeerSession>(context, second.window);
    }
    ASSERT_TRUE(second.session->HostServer());

    SessionRig scanner("Scan", "3333333333", "127.0.0.1", first.Port());
    scanner.window.fields.searchSourceTag = "lan";
    // What was last typed in the join form is not what the scan probes.
    scanner.window.fields.joinPort = "1";
    scanner.window.foundShown = core::TextTable(4, 1);
    scanner.window.foundShown.Cell(0, 0) = "Stale server";
    scanner.session->SearchServers();
    EXPECT_TRUE(scanner.session->Probing());
    EXPECT_FALSE(scanner.window.windowEnabled);
    // The list shows each server as it is found, while the scan goes on.
    EXPECT_TRUE(scanner.window.foundShown.Cell(0, 0).isEmpty()) << "the last search's list is emptied";
    int shownWhileScanning = 0;
    RunScan(scanner, [&] {
        int rows = 0;
        for (int r = 0; r < scanner.window.foundShown.Rows(); ++r)
            rows += scanner.window.foundShown.Cell(0, r).isEmpty() ? 0 : 1;
        shownWhileScanning = std::max(shownWhileScanning, rows);
    });
    EXPECT_EQ(shownWhileScanning, 2);

    EXPECT_FALSE(scanner.session->SessionOpen());
    EXPECT_TRUE(scanner.window.windowEnabled);
    const core::TextTable& found = scanner.tables.foundServers;
    ASSERT_EQ(found.Rows(), 2);
    EXPECT_EQ(found.Cell(0, 0), "TestServer");
    EXPECT_EQ(found.Cell(2, 0), "127.0.0.7");
    EXPECT_EQ(found.Cell(0, 1), "Second");
    EXPECT_EQ(found.Cell(2, 1), "127.0.0.9");
    EXPECT_EQ(found.Cell(1, 1), "LT151");
    EXPECT_EQ(found.Cell(3, 1), QString::number(first.Port()));
    EXPECT_EQ(scanner.window.status[1], "LT160");
    // The hosts answered the probe and listen again for the next one.
    EXPECT_TRUE(first.session->Hosting());
    EXPECT_NE(first.session->Sockets().ListeningSlot(), -1);
}

TEST(SessionScan, NothingFoundListsOneRow)
{
    QTcpServer portHolder;
    ASSERT_TRUE(portHolder.listen(QHostAddress("127.0.0.1"), 0));
    // A port nobody serves on the other loopback addresses.
    SessionRig scanner("Scan", "3333333333", "127.0.0.1", portHolder.serverPort());
    scanner.window.fields.searchSourceTag = "lan";
    portHolder.close();
    scanner.session->SearchServers();
    RunScan(scanner);
    EXPECT_EQ(scanner.window.foundShown.Rows(), 1);
    EXPECT_EQ(scanner.window.foundShown.Cell(0, 0), "LT159");
}

// The servers found, as name@port, in the order found.
QStringList FoundNames(const SessionRig& scanner)
{
    QStringList names;
    for (int row = 0; row < scanner.tables.foundServers.Rows(); ++row)
        if (!scanner.tables.foundServers.Cell(0, row).isEmpty())
            names << scanner.tables.foundServers.Cell(0, row) + "@" + scanner.tables.foundServers.Cell(3, row);
    return names;
}

bool HostAs(SessionRig& rig, const QString& name, quint16 port = 0)
{
    rig.window.fields.hostPort = QString::number(port);
    rig.window.fields.countryTag = "lan";
    rig.window.fields.serverName = name;
    return rig.session->HostServer();
}

TEST(SessionScan, ProbesTheUsualPortAndTheLastOneJoinedOrHosted)
{
    SessionRig usual("Usual", "1111111111", "127.0.0.7");
    ASSERT_TRUE(HostAs(usual, "Usual"));
    SessionRig other("Other", "2222222222", "127.0.0.9");
    ASSERT_TRUE(HostAs(other, "Other"));
    ASSERT_NE(usual.Port(), other.Port());
    const QString usualAt = "Usual@" + QString::number(usual.Port());
    const QString otherAt = "Other@" + QString::number(other.Port());

    SessionRig scanner("Scan", "3333333333", "127.0.0.1", usual.Port());
    scanner.window.fields.searchSourceTag = "lan";
    scanner.session->SearchServers();
    RunScan(scanner);
    EXPECT_EQ(FoundNames(scanner), QStringList { usualAt });

    // Joined on the other port and back: both hosts are found, whatever the join
    // form holds now.
    scanner.window.fields.joinHost = "127.0.0.9";
    scanner.window.fields.joinPort = QString::number(other.Port());
    scanner.session->JoinServer(-1);
    ASSERT_TRUE(scanner.WaitSeen("urin").has_value());
    scanner.session->DisconnectAll();
    scanner.window.fields.joinPort = "1";
    scanner.session->SearchServers();
    RunScan(scanner);
    EXPECT_EQ(FoundNames(scanner), (QStringList { usualAt, otherAt }));

    // A machine that hosted on a port of its own finds hosts on it later too.
    SessionRig hoster("Hoster", "4444444444", "127.0.0.1", usual.Port());
    ASSERT_TRUE(HostAs(hoster, "Hoster"));
    const quint16 hosted = hoster.Port();
    hoster.session->DisconnectAll();
    SessionRig third("Third", "5555555555", "127.0.0.11");
    ASSERT_TRUE(HostAs(third, "Third", hosted));
    hoster.window.fields.searchSourceTag = "lan";
    hoster.session->SearchServers();
    RunScan(hoster);
    EXPECT_EQ(FoundNames(hoster), (QStringList { usualAt, "Third@" + QString::number(hosted) }));
}

TEST(SessionScan, AScanWhileHostingAsksAndNoKeepsTheSession)
{
    SessionRig host("Hal", "HHHHHHHHHH");
    ASSERT_TRUE(host.Host());
    host.window.fields.searchSourceTag = "lan";
    host.window.answerYes = false;
    host.session->SearchServers();
    EXPECT_TRUE(host.session->Hosting());
    host.window.answerYes = true;
    host.window.fields.joinPort = "1";
    host.session->SearchServers();
    EXPECT_TRUE(host.session->Probing());
    host.session->DisconnectAll();
    EXPECT_FALSE(host.session->SessionOpen());
    EXPECT_TRUE(host.window.windowEnabled);
}

} // namespace
} // namespace network::test
