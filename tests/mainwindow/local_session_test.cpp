// The offline session while the program has no network: the offline network's
// ResetSession opens it, a disconnect ends it, and while it is open the
// commands that need a session (save, the preset run) are available.
#include "mainwindow/command_states.h"
#include "mainwindow/network_services.h"
#include "mainwindow/session_services.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

bool SessionCommandsAvailable(const SessionServices& session)
{
    CommandStateInputs in;
    in.OfflineSession = session.OfflineSession();
    in.Hosting = session.Hosting();
    in.Joined = session.Joined();
    const auto enabled = ComputeCommandStates(in);
    return enabled[14] && enabled[51]; // save, and the preset run
}

TEST(LocalSession, OfflineNetworkOpensItAndDisconnectEndsIt)
{
    NetworkValues values;
    LocalSession session;
    OfflineNetworkServices network(values);
    network.SetLocalSession(&session);

    EXPECT_FALSE(session.SessionOpen());
    EXPECT_FALSE(SessionCommandsAvailable(session));

    network.ResetSession();
    EXPECT_TRUE(session.SessionOpen());
    EXPECT_TRUE(session.OfflineSession());
    EXPECT_FALSE(session.Hosting());
    EXPECT_TRUE(SessionCommandsAvailable(session));

    session.DisconnectAll();
    EXPECT_FALSE(session.SessionOpen());
    EXPECT_FALSE(SessionCommandsAvailable(session));
}

TEST(LocalSession, OfflineNetworkWithoutSessionOpensNothing)
{
    NetworkValues values;
    OfflineNetworkServices network(values);
    network.ResetSession(); // no session side given: nothing to open, no crash
    NoSession none;
    EXPECT_FALSE(none.SessionOpen());
}

} // namespace
} // namespace mainwindow
