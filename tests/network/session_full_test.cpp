// A host with every one of its 255 places taken, between real sockets: a
// newcomer is told at once that the session is full and let go (a joining
// member says so and goes on offline), and a place freed takes newcomers again.
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

TEST(FullSession, ANewcomerIsRefusedAtOnceWithAWordAndAFreedPlaceTakesTheNext)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    const auto connected = [&] {
        int count = 0;
        for (int slot = 1; slot < SlotCount; ++slot)
            count += host.session->Sockets().State(slot) == SlotState::Connected;
        return count;
    };
    std::vector<std::unique_ptr<QTcpSocket>> others;
    for (int peer = 2; peer <= 255; ++peer) {
        others.push_back(std::make_unique<QTcpSocket>());
        others.back()->connectToHost("127.0.0.1", host.Port());
        ASSERT_TRUE(WaitUntil([&] { return connected() == peer; })) << peer;
    }
    EXPECT_LT(host.session->Sockets().ListeningSlot(), 1);
    EXPECT_EQ(host.window.status[0], "LT149");

    // A bare newcomer gets the word and its connection ends, whatever it sends.
    RawPeer bare;
    bare.socket->connectToHost("127.0.0.1", host.Port());
    EXPECT_TRUE(bare.WaitFor("full"));
    EXPECT_TRUE(bare.WaitClosed());
    EXPECT_EQ(bare.received.size(), 1u);

    // A joining member is told the session is full and goes on offline.
    SessionRig member("Mia", IdB);
    member.window.fields.joinHost = "127.0.0.1";
    member.window.fields.joinPort = QString::number(host.Port());
    member.session->JoinServer(-1);
    ASSERT_TRUE(WaitUntil([&] { return !member.session->Joined(); }));
    EXPECT_EQ(member.window.messages, std::vector<QString> { "LT366|LT352" });
    EXPECT_TRUE(member.session->OfflineSession());
    EXPECT_TRUE(member.window.prompts.empty());
    EXPECT_EQ(connected(), 255);

    // A place freed listens again and lets the next newcomer in.
    others.front()->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.session->Sockets().ListeningSlot() >= 1; }));
    RawPeer late;
    EXPECT_TRUE(Admit(late, host, IdC, "Cal"));
    EXPECT_EQ(late.Count("full"), 0);
}

} // namespace
} // namespace network::test
