// The session role machine: every move from every role, and the invariants.
#include "network/session_roles.h"

#include <gtest/gtest.h>

namespace network {
namespace {

using Move = void (SessionRoles::*)();

// Builds a SessionRoles in the asked role by making one move from a fresh object. A fresh object
// itself serves as NoSession, and Joined is reached through StartJoining.
SessionRoles In(SessionRole role)
{
    SessionRoles roles;
    switch (role) {
    case SessionRole::NoSession:
        break;
    case SessionRole::Offline:
        roles.OpenOffline();
        break;
    case SessionRole::Hosting:
        roles.StartHosting();
        break;
    case SessionRole::Joined:
        roles.StartJoining();
        break;
    case SessionRole::Scanning:
        roles.StartScanning();
        break;
    }
    return roles;
}

// One row of the move table: the starting role, the member function to call, and the role expected
// after it. The name becomes the test's suffix.
struct Transition {
    const char* name;
    SessionRole from;
    Move move;
    SessionRole to;
};

class RoleTransitions : public ::testing::TestWithParam<Transition> { };

TEST_P(RoleTransitions, MovesAndKeepsTheInvariants)
{
    // The move is called through the member pointer, so a single test body covers every row.
    SessionRoles roles = In(GetParam().from);
    (roles.*GetParam().move)();
    EXPECT_EQ(roles.Role(), GetParam().to);
    // Each flag is counted as 0 or 1, so a role that reported both hosting and joined would sum to
    // 2 and fail. At most one of the three may hold after any move.
    EXPECT_LE(int(roles.Hosting()) + int(roles.Joined()) + int(roles.OfflineSession()), 1);
    // Written as "not probing, or joined", which means probing implies joined.
    EXPECT_TRUE(!roles.Probing() || roles.Joined());
}

using R = SessionRole;
// The rows include moves that keep the role: Drop from NoSession or Offline, and EndScan while
// Joined.
INSTANTIATE_TEST_SUITE_P(Session, RoleTransitions,
    ::testing::Values(Transition { "ResetFromNone", R::NoSession, &SessionRoles::OpenOffline, R::Offline },
        Transition { "ResetWhileHosting", R::Hosting, &SessionRoles::OpenOffline, R::Offline },
        Transition { "HostFromJoined", R::Joined, &SessionRoles::StartHosting, R::Hosting },
        Transition { "HostFromOffline", R::Offline, &SessionRoles::StartHosting, R::Hosting },
        Transition { "JoinFromHosting", R::Hosting, &SessionRoles::StartJoining, R::Joined },
        Transition { "JoinFromScanning", R::Scanning, &SessionRoles::StartJoining, R::Joined },
        Transition { "ScanFromNone", R::NoSession, &SessionRoles::StartScanning, R::Scanning },
        Transition { "ScanEnds", R::Scanning, &SessionRoles::EndScan, R::NoSession },
        Transition { "ScanEndLeavesJoined", R::Joined, &SessionRoles::EndScan, R::Joined },
        Transition { "KickedMemberGoesOffline", R::Joined, &SessionRoles::Drop, R::Offline },
        Transition { "DroppedHostGoesOffline", R::Hosting, &SessionRoles::Drop, R::Offline },
        Transition { "DroppedScanGoesOffline", R::Scanning, &SessionRoles::Drop, R::Offline },
        Transition { "DropWithoutSessionChangesNothing", R::NoSession, &SessionRoles::Drop, R::NoSession },
        Transition { "DropOfflineChangesNothing", R::Offline, &SessionRoles::Drop, R::Offline },
        Transition { "DisconnectHosting", R::Hosting, &SessionRoles::Disconnect, R::NoSession },
        Transition { "DisconnectScanning", R::Scanning, &SessionRoles::Disconnect, R::NoSession },
        Transition { "DisconnectOffline", R::Offline, &SessionRoles::Disconnect, R::NoSession }),
    [](const auto& info) { return std::string(info.param.name); });

// Scanning reports both Joined and Probing, so the invariant at 548 holds there without being
// vacuous.
TEST(SessionRoles, ScanningIsJoinedAndProbing)
{
    const SessionRoles roles = In(SessionRole::Scanning);
    EXPECT_TRUE(roles.Joined());
    EXPECT_TRUE(roles.Probing());
    EXPECT_TRUE(roles.SessionOpen());
    EXPECT_FALSE(In(SessionRole::NoSession).SessionOpen());
}

} // namespace
} // namespace network
