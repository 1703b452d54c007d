// Whether a member's session is one among strangers, by how it joined: from the
// directory or the public list, with the Internet option, or at a public address
// it is; from the LAN scan or at a loopback or private address it is not. Only
// the join's choice is looked at; the dialled port never answers.
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {

struct MemberCase {
    const char* name;
    int source; // as JoinServer takes it
    QString host;
    bool internetOption = false; // the address dialog's option
    QString searchSource = "lan"; // the found-servers dialog's source
    bool internet;
};

class InternetMember : public ::testing::TestWithParam<MemberCase> { };

TEST_P(InternetMember, FollowsHowTheMemberJoined)
{
    const MemberCase& c = GetParam();
    SessionRig member("Member", "MMMMMMMMMM");
    SessionFields& fields = member.window.fields;
    fields.joinPort = "9";
    if (c.source == -1) {
        fields.joinHost = c.host;
        fields.joinInternet = c.internetOption;
    } else if (c.source == 0) {
        member.tables.foundServers = core::TextTable(4, 1);
        member.tables.foundServers.Cell(0, 0) = "Some server";
        member.tables.foundServers.Cell(2, 0) = c.host;
        member.tables.foundServers.Cell(3, 0) = "9";
        fields.foundServerIndex = 0;
        fields.searchSourceTag = c.searchSource;
    } else {
        member.tables.publicServers = core::TextTable(6, 1);
        member.tables.publicServers.Cell(0, 0) = "Listed server";
        member.tables.publicServers.Cell(2, 0) = "9";
        member.tables.publicServers.Cell(3, 0) = c.host;
        fields.publicServerIndex = 0;
    }
    EXPECT_FALSE(member.session->InternetMember()) << "not joined yet";
    member.session->JoinServer(c.source);
    ASSERT_TRUE(member.session->Joined());
    EXPECT_EQ(member.session->InternetMember(), c.internet);
    member.session->DisconnectAll();
}

INSTANTIATE_TEST_SUITE_P(Joins, InternetMember,
    ::testing::Values(MemberCase { "TypedLoopback", -1, "127.0.0.1", false, "lan", false },
        MemberCase { "TypedPrivate", -1, "10.255.255.1", false, "lan", false },
        MemberCase { "TypedPrivateWithTheInternetOption", -1, "10.255.255.1", true, "lan", true },
        MemberCase { "TypedPublic", -1, "203.0.113.9", false, "lan", true },
        MemberCase { "TypedName", -1, "bench.example", false, "lan", true },
        MemberCase { "FromTheLanScan", 0, "10.255.255.1", false, "lan", false },
        MemberCase { "FromTheDirectory", 0, "127.0.0.1", false, "eu", true },
        MemberCase { "FromThePublicList", 1, "127.0.0.1", false, "lan", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InternetMember, AHostIsNoMember)
{
    SessionRig host("Host", "HHHHHHHHHH");
    ASSERT_TRUE(host.Host());
    EXPECT_FALSE(host.session->InternetMember());
}

} // namespace
} // namespace network::test
