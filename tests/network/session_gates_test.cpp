// The protocol's gates as a table: the receiving role, whether the sending
// connection is admitted, and the tag decide whether a message is handled or
// dropped. Real sockets on 127.0.0.1; the other side is a bare socket.
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {

// Identity the bare peer logs in with; both branches use it, as the member's own identity or as
// the peer's.
const QString PeerIdA = "AAAAAAAAAA";
// A second identity, used where a message names someone other than its sender (the spoofed chat
// line, the second guid).
const QString Other = "BBBBBBBBBB";

// Who receives the message: a host from a peer it admitted, a host from a peer that has sent only
// its guid, or a member from the host it joined.
enum class Side { HostFromAdmitted, HostFromNewcomer, Member };

struct GateCase {
    const char* name;
    Side side;
    QString message; // sent after the set-up
    // Whether the receiving side is expected to record the message as handled rather than dropped.
    bool handled;
};

class ProtocolGates : public ::testing::TestWithParam<GateCase> { };

TEST_P(ProtocolGates, HandledOrDropped)
{
    const GateCase& c = GetParam();
    // For the member side, a plain QTcpServer plays the host, so nothing but the case's message
    // reaches the member after it joins.
    if (c.side == Side::Member) {
        SessionRig member("Mia", PeerIdA);
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1"), 0));
        member.window.fields.joinHost = "127.0.0.1";
        member.window.fields.joinPort = QString::number(server.serverPort());
        member.session->JoinServer(-1);
        ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
        RawPeer host;
        // The accepted connection becomes a RawPeer, so the case's message goes out as raw bytes.
        host.Adopt(server.nextPendingConnection());
        host.Send(c.message);
        // Waits for the first entry with the message's four-character tag; a failed wait fails the
        // case rather than counting as dropped.
        const auto seen = member.WaitSeen(c.message.left(4));
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->handled, c.handled);
        return;
    }
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer peer;
    if (c.side == Side::HostFromAdmitted) {
        ASSERT_TRUE(Admit(peer, host, PeerIdA, "Ann"));
    } else {
        ASSERT_TRUE(peer.Connect(host.Port()));
        peer.Send("guid" + PeerIdA + PeerIdA);
        ASSERT_TRUE(host.WaitSeen("guid"));
    }
    // Entries already seen from Admit or the guid can share the case's tag (name, amin, guid), so
    // only entries after this index count.
    const size_t from = host.seen.size();
    peer.Send(c.message);
    const auto seen = host.WaitSeen(c.message.left(4), from);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->handled, c.handled);
}

// Each case's name becomes its test's suffix, so names must stay unique and made only of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Session, ProtocolGates,
    ::testing::Values(
        // A host takes the login from a newcomer and nothing else.
        GateCase { "NewcomerName", Side::HostFromNewcomer, "name" + PeerIdA + "Ann", true },
        GateCase { "NewcomerSystem", Side::HostFromNewcomer, "opsy" + PeerIdA + "Linux", true },
        GateCase { "NewcomerAmin", Side::HostFromNewcomer, "amin" + PeerIdA, true },
        GateCase { "NewcomerChat", Side::HostFromNewcomer, "syal" + PeerIdA + "hi", false },
        GateCase { "NewcomerPrivate", Side::HostFromNewcomer, "syto" + HostId + "hi", false },
        GateCase { "NewcomerBusy", Side::HostFromNewcomer, "busy" + PeerIdA, false },
        GateCase { "NewcomerPing", Side::HostFromNewcomer, "ping" + PeerIdA, false },
        GateCase { "NewcomerScore", Side::HostFromNewcomer, "bmua" + PeerIdA + ListText({ "Ann", "1", "2", "3", "4", "5" }), false },
        // A member's messages, with its own identity where one is checked.
        GateCase { "MemberChat", Side::HostFromAdmitted, "syal" + PeerIdA + "hello", true },
        GateCase { "MemberChatSpoofed", Side::HostFromAdmitted, "syal" + Other + "hello", false },
        GateCase { "MemberPrivate", Side::HostFromAdmitted, "syto" + HostId + "psst", true },
        GateCase { "MemberBusy", Side::HostFromAdmitted, "busy" + PeerIdA, true },
        GateCase { "MemberPing", Side::HostFromAdmitted, "ping" + PeerIdA, true },
        GateCase { "MemberRename", Side::HostFromAdmitted, "name" + PeerIdA + "Anna", true },
        GateCase { "MemberAminAgain", Side::HostFromAdmitted, "amin" + PeerIdA, false },
        GateCase { "MemberGuidAgain", Side::HostFromAdmitted, "guid" + PeerIdA + Other, false },
        GateCase { "MemberProbe", Side::HostFromAdmitted, "whou" + PeerIdA, false },
        GateCase { "MemberSendsKick", Side::HostFromAdmitted, "ukck" + PeerIdA, false },
        GateCase { "MemberSendsBan", Side::HostFromAdmitted, "uban" + PeerIdA, false },
        GateCase { "MemberSendsLists", Side::HostFromAdmitted, "upul" + PeerIdA + "1", false },
        GateCase { "UnknownTag", Side::HostFromAdmitted, "zzzz" + PeerIdA, false },
        // A member takes what a host sends, and nothing meant for a host.
        GateCase { "HostLists", Side::Member, "upul" + HostId + "1", true },
        GateCase { "HostChat", Side::Member, "syal" + HostId + "hi", true },
        GateCase { "HostRing", Side::Member, "ring" + HostId, true },
        GateCase { "HostRunNotice", Side::Member, "nonw" + HostId, true },
        GateCase { "HostLoginTag", Side::Member, "guid" + HostId + HostId, false },
        GateCase { "HostProbeAnswerOutsideScan", Side::Member, "menm" + HostId + "srv", false },
        GateCase { "HostSendsPrivateForHost", Side::Member, "syto" + HostId + "x", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace network::test
