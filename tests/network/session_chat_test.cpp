// Chat on a host: the transcript's limit and banner, commands, votes (a tie
// fails, the majority is of the users other than the target, the target is the
// connection), links by command, catch-up for newcomers.
#include "network/chat_log.h"
#include "session_rig.h"

#include <gtest/gtest.h>

namespace network::test {
namespace {


TEST(SessionChatLog, KeepsTheBannerAndTheNewestLines)
{
    core::TextTable chat;
    const ChatLogRules rules { 100, nullptr, false };
    ResetChatTable(chat, ProductLine("1.0", "edition"), " ", rules);
    ASSERT_EQ(chat.Rows(), 3);
    EXPECT_EQ(chat.Cell(1, 0), QString::fromUtf8("Velmori® Brontal™ 1.0 edition"));
    for (int line = 0; line < 150; ++line)
        AppendChatLine(chat, "Ann", QString::number(line), rules);
    ASSERT_EQ(chat.Rows(), 102);
    EXPECT_EQ(chat.Cell(0, 2), " ");
    EXPECT_EQ(chat.Cell(1, 3), "51");
    EXPECT_EQ(chat.Cell(1, 101), "149");
}

TEST(SessionChatLog, AppendingATableLeavesSystemRowsBehind)
{
    core::TextTable chat;
    const ChatLogRules rules { 100, nullptr, false };
    ResetChatTable(chat, "banner", " ", rules);
    core::TextTable rows(2, 3);
    rows.Cell(0, 0) = " ";
    rows.Cell(1, 0) = "** notice **";
    rows.Cell(0, 1) = "Ann";
    rows.Cell(1, 1) = "hi";
    rows.Cell(0, 2) = "Bob";
    rows.Cell(1, 2) = "yo";
    AppendChatLines(chat, rows, rules);
    ASSERT_EQ(chat.Rows(), 5);
    EXPECT_EQ(chat.Cell(1, 3), "hi");
    EXPECT_EQ(chat.Cell(1, 4), "yo");
}

class HostChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.settings.chatCatchup = true;
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ASSERT_TRUE(Admit(cat, host, IdC, "Cat"));
    }
    void Say(RawPeer& peer, const QString& id, const QString& text)
    {
        const size_t from = host.seen.size();
        peer.Send("syal" + id + text);
        ASSERT_TRUE(host.WaitSeen("syal", from));
    }
    SessionRig host { "Hal", HostId };
    RawPeer ann, bob, cat;
};

TEST_F(HostChat, AClientsKickStartsAVoteThatAMajorityPasses)
{
    Say(ann, IdA, "/kick bob");
    EXPECT_EQ(host.session->VoteCommand(), "/kick bob");
    EXPECT_EQ(host.window.timers[VoteTimer], 15000);
    EXPECT_TRUE(cat.WaitFor("sybl", "Ann LT262 Kick bob"));
    Say(cat, IdC, "/YES");
    EXPECT_TRUE(cat.WaitFor("sybl", "LT267"));
    // Ann and Cat of Hal, Ann and Cat (Bob, the target, aside): 2 of 3 pass.
    host.session->EndVote();
    EXPECT_TRUE(bob.WaitFor("ukck"));
    EXPECT_TRUE(ann.WaitFor("sybl", "LT263 2 yes 0 no 2 LT266"));
    EXPECT_TRUE(host.session->VoteCommand().isEmpty());
}

TEST_F(HostChat, ATieDoesNotPass)
{
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    Say(ann, IdA, "/kick bob");
    Say(cat, IdC, "/no");
    Say(dan, IdD, "/yes");
    host.session->RunChatCommand("/no", 0);
    // Two yes, two no among Hal, Ann, Cat and Dan.
    host.session->EndVote();
    ASSERT_TRUE(ann.WaitFor("sybl", "LT263 2 yes 2 no"));
    bob.Send("ping" + IdB);
    ASSERT_TRUE(bob.WaitFor("ring"));
    EXPECT_EQ(bob.Count("ukck"), 0);
}

TEST_F(HostChat, TheVotedKickMissesANewcomerWhoTookTheName)
{
    Say(ann, IdA, "/kick bob");
    Say(cat, IdC, "/yes");
    bob.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdB) < 0; }));
    RawPeer newBob;
    ASSERT_TRUE(Admit(newBob, host, IdD, "Bob"));
    host.session->EndVote();
    newBob.Send("ping" + IdD);
    ASSERT_TRUE(newBob.WaitFor("ring"));
    EXPECT_EQ(newBob.Count("ukck"), 0);
}

TEST_F(HostChat, ASecondCommandDuringAVoteIsToldToWait)
{
    Say(ann, IdA, "/kick bob");
    Say(cat, IdC, "/ban bob");
    EXPECT_TRUE(cat.WaitFor("ctvt"));
    EXPECT_EQ(host.session->VoteCommand(), "/kick bob");
}

TEST_F(HostChat, NamingTheHostIsRefusedAndUnknownCommandsVanish)
{
    Say(ann, IdA, "/kick hal");
    EXPECT_TRUE(ann.WaitFor("sybl", "LT269"));
    EXPECT_TRUE(host.session->VoteCommand().isEmpty());
    Say(ann, IdA, "/dance");
    Say(ann, IdA, "/yes");
    EXPECT_EQ(host.ChatRowsWith("/dance") + host.ChatRowsWith("/yes"), 0);
    host.session->SendChat("/whatever", false, -1);
    EXPECT_EQ(host.ChatRowsWith("/whatever"), 0);
}

TEST_F(HostChat, AVoteEndsWithTheSession)
{
    Say(ann, IdA, "/kick bob");
    host.session->DropSession();
    EXPECT_TRUE(host.session->VoteCommand().isEmpty());
    EXPECT_EQ(host.window.timers[VoteTimer], 0);
}

TEST_F(HostChat, TheHostsLinkCommandsAddAndRemoveEveryMatch)
{
    host.session->SendChat("/addlink http://shop.example/", false, -1);
    EXPECT_EQ(host.window.addedLinks, std::vector<QString> { "http://shop.example/" });
    core::TextTable& links = host.tables.linkList;
    links.Reset(2, 3);
    links.Cell(0, 0) = "http://SHOP.example/a";
    links.Cell(0, 1) = "http://news.example/";
    links.Cell(0, 2) = "http://eshop.example/b";
    host.session->SendChat("/dellink shop", false, -1);
    ASSERT_GE(links.Rows(), 1);
    EXPECT_EQ(links.Cell(0, 0), "http://news.example/");
    EXPECT_TRUE(links.CellOr(0, 1).isEmpty());
}

TEST_F(HostChat, ANewcomerCatchesUpOnTheOldestLines)
{
    for (int line = 0; line < 60; ++line)
        host.session->SendChat(QString("line %1").arg(line), false, -1);
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    ASSERT_TRUE(dan.WaitFor("catc"));
    core::TextTable rows;
    const QString payload = dan.LastPayload("catc");
    ASSERT_TRUE(core::SplitTable(QStringView(payload), rows));
    EXPECT_EQ(rows.Rows(), 50);
    EXPECT_EQ(rows.Cell(1, 3), "line 0");
}

TEST_F(HostChat, CatchUpCarriesNoPrivateLine)
{
    // A small log, so private and public lines move up as it fills.
    host.settings.maxChatLines = "12";
    for (int round = 0; round < 8; ++round) {
        Say(ann, IdA, QString("public %1").arg(round));
        const size_t from = host.seen.size();
        bob.Send("syto" + HostId + QString("secret to hal %1").arg(round));
        ASSERT_TRUE(host.WaitSeen("syto", from));
        host.session->SendChat(QString("secret to cat %1").arg(round), true, ChatTarget { IdC, "Cat" });
        host.session->SendChat("to myself", true, ChatTarget { HostId, "Hal" });
    }
    ASSERT_EQ(host.ChatRowsWith("secret to hal 7"), 1);
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    ASSERT_TRUE(dan.WaitFor("catc"));
    const QString payload = dan.LastPayload("catc");
    EXPECT_FALSE(payload.contains("secret")) << payload.toStdString();
    EXPECT_FALSE(payload.contains("LT272"));
    core::TextTable rows;
    ASSERT_TRUE(core::SplitTable(QStringView(payload), rows));
    EXPECT_EQ(rows.Cell(1, rows.LastRow()), "public 7");
}

TEST_F(HostChat, CatchUpOffSendsNone)
{
    host.settings.chatCatchup = false;
    host.session->SendChat("before dan", false, -1);
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    dan.Send("ping" + IdD);
    ASSERT_TRUE(dan.WaitFor("ring"));
    EXPECT_EQ(dan.Count("catc"), 0);
}

TEST_F(HostChat, APrivateLineForAMemberWhoLeftGoesNowhereAndSaysSo)
{
    bob.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdB) < 0; }));
    // Dan takes Bob's place in the list.
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    host.session->SendChat("for bob only", true, ChatTarget { IdB, "Bob" });
    EXPECT_EQ(host.ChatRowsWith("Bob LT354"), 1);
    // A member's line for Bob, sent before it learnt that Bob left: its sender is told.
    ann.Send("syto" + IdB + "also for bob");
    ASSERT_TRUE(ann.WaitFor("sybl", "LT355"));
    dan.Send("ping" + IdD);
    cat.Send("ping" + IdC);
    ASSERT_TRUE(dan.WaitFor("ring"));
    ASSERT_TRUE(cat.WaitFor("ring"));
    EXPECT_EQ(dan.Count("syt2") + cat.Count("syt2") + ann.Count("syt2"), 0);
}

TEST_F(HostChat, TheHostsLinkListGoesToANewcomerInOrderAndToAllOnRequest)
{
    core::TextTable& links = host.tables.linkList;
    links.Reset(2, 2);
    links.Cell(0, 0) = "http://one.example/";
    links.Cell(0, 1) = "http://two.example/";
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    ASSERT_TRUE(dan.WaitFor("urlk"));
    QStringList order;
    for (const NetMessage& message : dan.received)
        if (message.tag.startsWith("url"))
            order << message.tag + message.payload;
    EXPECT_EQ(order, (QStringList { "urlc", "urlahttp://one.example/", "urlahttp://two.example/", "urlk" }));
    // Pushed to everyone when the host's links change.
    host.session->SendLinkList(-1);
    for (RawPeer* peer : { &ann, &bob, &cat, &dan })
        EXPECT_TRUE(WaitUntil([&] { return peer->Count("urlk") == 2; }));
    // An empty list still says that it starts and ends.
    links.Reset(2, 1);
    host.session->SendLinkList(-1);
    EXPECT_TRUE(WaitUntil([&] { return ann.Count("urlk") == 3; }));
    EXPECT_EQ(ann.Count("urla"), 4); // one empty at admission, two, one empty
}

TEST_F(HostChat, PrivateLinesFromTheHost)
{
    ASSERT_EQ(host.tables.userList.Cell(0, 2), "Bob");
    host.session->SendChat("psst", true, 2);
    ASSERT_TRUE(bob.WaitFor("syt2", "psst"));
    EXPECT_EQ(ann.Count("syt2"), 0);
    host.session->SendChat("to me", true, 0);
    EXPECT_EQ(host.ChatRowsWith("LT272"), 1);
    host.session->SendChat("to nobody", true, -1);
    EXPECT_EQ(host.ChatRowsWith("to nobody"), 0);
}

TEST(SessionChatCommands, KickAndBanWordsCompareInAnyCase)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    host.session->SendChat("/KICK Ann", false, -1);
    EXPECT_TRUE(ann.WaitFor("ukck"));
}

} // namespace
} // namespace network::test
