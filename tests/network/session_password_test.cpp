// The password and admission bounds between real sockets: what a member joining
// a guarded host is told when its answers are wrong or never come, and both
// edges of the host's two bounds (a password answer within a minute, a login
// within 15 s) with the events after the sweep processed.
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {

// A real member joining a real host that asks for a password.
class GuardedJoin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host("Secret"));
        member.window.fields.joinHost = "127.0.0.1";
        member.window.fields.joinPort = QString::number(host.Port());
        member.session->JoinServer(-1);
        ASSERT_TRUE(WaitPrompts(1));
    }
    bool WaitPrompts(size_t count)
    {
        return WaitUntil([&] { return member.window.prompts.size() == count; });
    }
    void Answer(const QString& text)
    {
        member.session->AnswerPasswordPrompt(member.window.prompts.back(), text);
    }
    bool WaitToldOnly(const QString& message)
    {
        return WaitUntil([&] { return !member.session->Joined(); })
            && member.window.messages == std::vector<QString> { message };
    }

    SessionRig host { "Gus", HostId };
    SessionRig member { "Mia", IdA };
};

TEST_F(GuardedJoin, ARepeatedPromptSaysTheAnswerWasWrongAndThirdWrongAnswerIsNamed)
{
    Answer("first");
    ASSERT_TRUE(WaitPrompts(2));
    Answer("second");
    ASSERT_TRUE(WaitPrompts(3));
    EXPECT_EQ(member.window.promptNotes, (std::vector<QString> { "", "LT363 2.", "LT363 1." }));
    Answer("third");
    EXPECT_TRUE(WaitToldOnly("LT364|LT352"));
    EXPECT_TRUE(member.session->OfflineSession());
}

TEST_F(GuardedJoin, APromptLeftUnansweredForAMinuteIsNamed)
{
    member.clock.Advance(60000);
    host.clock.Advance(60000);
    host.session->Sweep();
    EXPECT_TRUE(WaitToldOnly("LT365|LT352"));
    EXPECT_EQ(member.window.closedPrompts, member.window.prompts);
}

TEST_F(GuardedJoin, AHostEndingForAnotherReasonIsNotBlamedOnThePassword)
{
    Answer("first");
    ASSERT_TRUE(WaitPrompts(2));
    member.clock.Advance(20000);
    host.session->DisconnectAll();
    EXPECT_TRUE(WaitToldOnly("LT351|LT352"));
}

// The member's own reading of a host that closed with the prompt open: the
// host counts its minute from sending the question, the member from showing it,
// so a close seen 55 s or more after the prompt opened names the minute and one
// seen earlier does not.
struct TravelEdge {
    const char* name;
    qint64 shownMs;
    const char* told;
};

class PromptTravelEdges : public GuardedJoin, public ::testing::WithParamInterface<TravelEdge> { };

TEST_P(PromptTravelEdges, ACloseSeenWithinFiveSecondsOfTheMinuteNamesIt)
{
    member.clock.Advance(GetParam().shownMs);
    host.session->DisconnectAll();
    EXPECT_TRUE(WaitToldOnly(QString::fromLatin1(GetParam().told)));
}

INSTANTIATE_TEST_SUITE_P(Session, PromptTravelEdges,
    ::testing::Values(TravelEdge { "JustBeforeTheMargin", 54900, "LT351|LT352" },
        TravelEdge { "AtTheMargin", 55000, "LT365|LT352" }, TravelEdge { "JustBeforeTheMinute", 59900, "LT365|LT352" }),
    [](const auto& info) { return std::string(info.param.name); });

// One edge of one bound: a newcomer that answers (or logs in) after the clock
// moved by advanceMs and the host swept, with every event processed after.
struct BoundEdge {
    const char* name;
    bool password; // the bound of the password answer; else of a newcomer that says nothing
    qint64 advanceMs;
    bool letIn;
};

class BoundEdges : public ::testing::TestWithParam<BoundEdge> { };

TEST_P(BoundEdges, AnAnswerJustInsideIsLetInAndAConnectionJustPastIsClosed)
{
    const BoundEdge& edge = GetParam();
    SessionRig host("Gus", HostId);
    ASSERT_TRUE(host.Host(edge.password ? "Secret" : ""));
    RawPeer newcomer;
    ASSERT_TRUE(newcomer.Connect(host.Port()));
    if (edge.password) {
        newcomer.Login(IdA, "Typist");
        ASSERT_TRUE(newcomer.WaitFor("gpss"));
    } else {
        // The host has taken the connection in before its clock moves.
        ASSERT_TRUE(
            WaitUntil([&] { return host.session->Sockets().State(1) == platform::sockets::SlotState::Connected; }));
    }
    host.clock.Advance(edge.advanceMs);
    host.session->Sweep();
    QCoreApplication::processEvents();
    if (edge.password)
        newcomer.Send("amin" + IdA + "secret");
    else
        newcomer.Login(IdA, "Typist");
    if (edge.letIn) {
        EXPECT_TRUE(newcomer.WaitFor("urin"));
        // Later sweeps leave an admitted member be.
        host.clock.Advance(edge.advanceMs);
        host.session->Sweep();
        newcomer.Send("ping" + IdA);
        EXPECT_TRUE(newcomer.WaitFor("ring"));
    } else {
        EXPECT_TRUE(newcomer.WaitClosed());
        EXPECT_EQ(newcomer.Count("urin"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Session, BoundEdges,
    ::testing::Values(BoundEdge { "PasswordAnsweredJustWithinTheMinute", true, 59999, true },
        BoundEdge { "PasswordUnansweredAtTheMinute", true, 60000, false },
        BoundEdge { "LoginJustWithinFifteenSeconds", false, 14999, true },
        BoundEdge { "SilentAtFifteenSeconds", false, 15000, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace network::test
