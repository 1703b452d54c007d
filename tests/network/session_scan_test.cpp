// The LAN scan over 127.0.0.0/24: hosts listening on two loopback addresses are
// found, each once, with the address and port the scan used; an empty scan lists
// its one "none found" row. Only loopback addresses are ever dialled.
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {

using platform::sockets::SlotState;

// Steps the scan by hand, letting each dial finish first.
void RunScan(SessionRig& scanner)
{
    int guard = 0;
    while (scanner.session->Probing() && ++guard < 2000) {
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
        context.listenAddress = QHostAddress("127.0.0.9");
        second.session = std::make_unique<PeerSession>(context, second.window);
    }
    ASSERT_TRUE(second.session->HostServer());

    SessionRig scanner("Scan", "3333333333");
    scanner.window.fields.searchSourceTag = "lan";
    scanner.window.fields.joinPort = QString::number(first.Port());
    scanner.session->SearchServers();
    EXPECT_TRUE(scanner.session->Probing());
    EXPECT_FALSE(scanner.window.windowEnabled);
    RunScan(scanner);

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
    SessionRig scanner("Scan", "3333333333");
    scanner.window.fields.searchSourceTag = "lan";
    // A port nobody serves on the other loopback addresses.
    scanner.window.fields.joinPort = QString::number(portHolder.serverPort());
    portHolder.close();
    scanner.session->SearchServers();
    RunScan(scanner);
    EXPECT_EQ(scanner.window.foundShown.Rows(), 1);
    EXPECT_EQ(scanner.window.foundShown.Cell(0, 0), "LT159");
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
