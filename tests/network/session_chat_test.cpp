// Chat on a host: the transcript's limit and banner, commands, votes (a tie
// fails, the majority is of the users other than the target, the target is the
// connection), links by command, catch-up for newcomers.
#include "network/chat_log.h"
#include "session_rig.h"

#include "core/settings.h"

#include <QSet>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

namespace network::test {
namespace {


// A reset table has 3 rows, with the banner in column 1 of row 1. With a limit of 100, 150 lines
// leave 102 rows: the 3 leading rows plus the newest 99 lines, "51" at row 3 to "149" at row 101.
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

// A row whose column 0 is " " marks a system line and is skipped when appending. Of the 3 rows,
// only "hi" and "yo" land, at rows 3 and 4.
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

// An opened file's chat joins a log that may already hold session lines (prior),
// then the session adds more. The log keeps to its limit; the document keeps
// every line the file held, and of the session's lines those the log still shows.
struct FileChatCase {
    // prior lines come before the file's, and after lines follow it; maxLines is the log's limit.
    const char* name;
    int maxLines;
    int prior;
    int file;
    int after;
};

// Lets gtest print a parameter by its case name.
void PrintTo(const FileChatCase& c, std::ostream* os) { *os << c.name; }

class OpenedFileChat : public ::testing::TestWithParam<FileChatCase> { };

TEST_P(OpenedFileChat, TheLogKeepsItsLimitAndTheDocumentEveryLineOfTheFile)
{
    const FileChatCase c = GetParam();
    core::TextTable chat;
    core::FileChatLines fileChat;
    // fileChat is the fourth rule member; through it, appending a file records the file's lines
    // apart from the log.
    const ChatLogRules rules { c.maxLines, nullptr, false, &fileChat };
    ResetChatTable(chat, "banner", " ", rules);
    QStringList all; // every line in the order it came
    QSet<QString> fromFile;
    for (int n = 0; n < c.prior; ++n) {
        all << "prior " + QString::number(n);
        AppendChatLine(chat, "Ann", all.last(), rules);
    }
    // The rows start with a system row carrying the file's banner. lines() leaves it out, so it
    // does not count as a file line.
    core::TextTable rows(2, 1);
    rows.Cell(0, 0) = " ";
    rows.Cell(1, 0) = "the file's banner";
    for (int n = 0; n < c.file; ++n) {
        core::AddRow(rows);
        all << "file " + QString::number(n);
        fromFile.insert(all.last());
        rows.Cell(0, rows.LastRow()) = "Bob";
        rows.Cell(1, rows.LastRow()) = all.last();
    }
    AppendFileChatLines(chat, rows, rules);
    for (int n = 0; n < c.after; ++n) {
        all << "after " + QString::number(n);
        AppendChatLine(chat, "Cy", all.last(), rules);
    }

    auto lines = [](const core::TextTable& table) {
        QStringList found;
        for (int row = 0; row < table.Rows(); ++row)
            if (table.Cell(0, row) != " ")
                found << table.Cell(1, row);
        return found;
    };
    // The log shows one line fewer than its limit, but at least one. A limit of 100 shows 99
    // lines, and the limits 1 and 0 both show only the newest line.
    const int shown = std::max(c.maxLines - 1, 1);
    const QStringList inLog = all.mid(std::max<qsizetype>(all.size() - shown, 0));
    EXPECT_EQ(lines(chat), inLog);
    QStringList kept;
    // The document keeps every file line plus those session lines the log still shows, in arrival
    // order. Session lines pushed out of the log are lost from the document too.
    for (const QString& line : all)
        if (fromFile.contains(line) || inLog.contains(line))
            kept << line;
    const core::TextTable document = core::DocumentChat(chat, fileChat);
    EXPECT_EQ(lines(document), kept);
    EXPECT_EQ(document.Cell(1, 0), "banner");
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenedFileChat,
    ::testing::Values(FileChatCase { "within_the_limit", 100, 0, 10, 5 },
        FileChatCase { "file_over_the_limit", 100, 0, 150, 0 },
        FileChatCase { "session_pushes_file_lines_out", 100, 0, 150, 30 },
        FileChatCase { "session_pushes_every_file_line_out", 100, 0, 50, 120 },
        FileChatCase { "after_earlier_session_lines", 100, 3, 10, 0 },
        FileChatCase { "earlier_session_lines_pushed_out", 5, 3, 3, 2 },
        FileChatCase { "small_limit", 4, 0, 10, 2 },
        FileChatCase { "one_line", 1, 2, 10, 2 },
        FileChatCase { "no_lines", 0, 2, 10, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

// The largest chat a results file holds, into a log at the highest limit: each
// line costs the same however full the log is (moving every line up per line
// took about 16 s of processor time here; the bound is generous).
TEST(SessionChatLog, AFullLogTakesALongFileInLinearTime)
{
    // The longest file is appended into a log at the highest limit. std::clock measures processor
    // time, and the bound is 2 seconds.
    constexpr int Lines = core::SplitRowLimit;
    core::TextTable chat;
    core::FileChatLines fileChat;
    const ChatLogRules rules { core::ChatLinesCeiling, nullptr, false, &fileChat };
    ResetChatTable(chat, "banner", " ", rules);
    core::TextTable rows(2, Lines);
    for (int row = 0; row < Lines; ++row) {
        rows.Cell(0, row) = "Bob";
        rows.Cell(1, row) = QString::number(row);
    }
    const std::clock_t start = std::clock();
    AppendFileChatLines(chat, rows, rules);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 2.0);
    ASSERT_EQ(chat.Rows(), core::ChatLinesCeiling + 2);
    EXPECT_EQ(chat.Cell(1, 0), "banner");
    EXPECT_EQ(chat.Cell(0, 2), " ");
    // Only ceiling - 1 lines stay in the log. With a ceiling of 100 and 1000 lines, rows 3 onward
    // would hold "901" to "999".
    EXPECT_EQ(chat.Cell(1, 3), QString::number(Lines - core::ChatLinesCeiling + 1));
    EXPECT_EQ(chat.Cell(1, chat.LastRow()), QString::number(Lines - 1));
    EXPECT_EQ(fileChat.first, 3);
    EXPECT_EQ(fileChat.shown, core::ChatLinesCeiling - 1);
    // The document holds the 3 leading rows plus every file line, though the log shows only some
    // of them.
    EXPECT_EQ(core::DocumentChat(chat, fileChat).Rows(), Lines + 3);
}

// A limit of 2 shows one of the three file lines, so two are earlier. Resetting the transcript
// must drop the file's rows, and the document then equals the log.
TEST(SessionChatLog, ANewTranscriptForgetsTheFilesLines)
{
    core::TextTable chat;
    core::FileChatLines fileChat;
    const ChatLogRules rules { 2, nullptr, false, &fileChat };
    ResetChatTable(chat, "banner", " ", rules);
    core::TextTable rows(2, 3);
    for (int row = 0; row < 3; ++row) {
        rows.Cell(0, row) = "Bob";
        rows.Cell(1, row) = QString::number(row);
    }
    AppendFileChatLines(chat, rows, rules);
    ASSERT_EQ(fileChat.Earlier(), 2);
    ResetChatTable(chat, "banner", " ", rules);
    EXPECT_EQ(fileChat.rows.Rows(), 0);
    EXPECT_EQ(core::DocumentChat(chat, fileChat), chat);
}

// The host runs with catch-up on, and three raw peers are admitted.
class HostChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.settings.chatCatchup = true;
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ASSERT_TRUE(Admit(cat, host, IdC, "Cat"));
        // They have been in a while: their budgets are full.
        host.clock.Advance(2000);
        host.session->Sweep(); // and the bytes they send come from now on
    }
    // The count of seen messages is taken before sending, so only a syal arriving after this send
    // satisfies the wait. The next step then sees the line's effects.
    void Say(RawPeer& peer, const QString& id, const QString& text)
    {
        const size_t from = host.seen.size();
        peer.Send("syal" + id + text);
        ASSERT_TRUE(host.WaitSeen("syal", from));
    }
    SessionRig host { "Hal", HostId };
    RawPeer ann, bob, cat;
};

// A client's /kick stores the vote command, sets the vote timer to 15000 and tells the others.
// EndVote is called directly instead of waiting for the timer.
TEST_F(HostChat, AClientsKickStartsAVoteThatAMajorityPasses)
{
    Say(ann, IdA, "/kick bob");
    EXPECT_EQ(host.session->VoteCommand(), "/kick bob");
    EXPECT_EQ(host.window.timers[VoteTimer], 15000);
    EXPECT_TRUE(cat.WaitFor("sybl", Named("Ann") + " LT262 Kick " + Named("bob")));
    Say(cat, IdC, "/YES");
    EXPECT_TRUE(cat.WaitFor("sybl", "LT267"));
    // Ann and Cat of Hal, Ann and Cat (Bob, the target, aside): 2 of 3 pass.
    host.session->EndVote();
    EXPECT_TRUE(bob.WaitFor("ukck"));
    EXPECT_TRUE(ann.WaitFor("sybl", "LT263 2 yes 0 no 2 LT266"));
    EXPECT_TRUE(host.session->VoteCommand().isEmpty());
}

// Dan's admission makes four voters besides Bob. The host votes no through RunChatCommand.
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
    // The ring reply arrives after anything sent to Bob before it on the same connection, so a
    // zero count of ukck can be trusted.
    bob.Send("ping" + IdB);
    ASSERT_TRUE(bob.WaitFor("ring"));
    EXPECT_EQ(bob.Count("ukck"), 0);
}

// The vote targets the connection, not the name. Bob leaves, a newcomer with another id takes the
// name, and the passing vote must not kick the newcomer.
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

// While a vote runs, a second command gets ctvt and the stored command is unchanged.
TEST_F(HostChat, ASecondCommandDuringAVoteIsToldToWait)
{
    Say(ann, IdA, "/kick bob");
    Say(cat, IdC, "/ban bob");
    EXPECT_TRUE(cat.WaitFor("ctvt"));
    EXPECT_EQ(host.session->VoteCommand(), "/kick bob");
}

// Naming the host answers LT269 and starts no vote. An unknown command, and a /yes with no vote
// running, leave no chat row. So does an unknown command typed by the host.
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

// Dropping the session clears the vote and sets its timer to 0.
TEST_F(HostChat, AVoteEndsWithTheSession)
{
    Say(ann, IdA, "/kick bob");
    host.session->DropSession();
    EXPECT_TRUE(host.session->VoteCommand().isEmpty());
    EXPECT_EQ(host.window.timers[VoteTimer], 0);
}

// /addlink reaches the window. /dellink shop removes every row containing "shop" in any case, both
// SHOP.example and eshop.example, so news moves to row 0 and row 1 is empty.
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

// maxChatLines is a text setting. Each round adds a public line, Bob's private line to the host,
// and the host's private lines to Cat and to itself.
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
    // The last private line is still in the host's log, so its absence from the catch-up comes
    // from filtering, not from age.
    ASSERT_EQ(host.ChatRowsWith("secret to hal 7"), 1);
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    ASSERT_TRUE(dan.WaitFor("catc"));
    const QString payload = dan.LastPayload("catc");
    EXPECT_FALSE(payload.contains("secret")) << payload.toStdString();
    EXPECT_FALSE(payload.contains("LT272"));
    core::TextTable rows;
    ASSERT_TRUE(core::SplitTable(QStringView(payload), rows));
    // The catch-up ends with the newest public line.
    EXPECT_EQ(rows.Cell(1, rows.LastRow()), "public 7");
}

// With catch-up off, the ping and ring make sure anything sent before the ring has arrived before
// catc is counted.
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

// Bob leaves and Dan takes his place in the list. The host's private line for Bob shows LT354
// locally, and Ann's line for Bob's id brings her LT355.
TEST_F(HostChat, APrivateLineForAMemberWhoLeftGoesNowhereAndSaysSo)
{
    bob.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdB) < 0; }));
    // Dan takes Bob's place in the list.
    RawPeer dan;
    ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
    host.session->SendChat("for bob only", true, ChatTarget { IdB, "Bob" });
    EXPECT_EQ(host.ChatRowsWith(Named("Bob") + " LT354"), 1);
    // A member's line for Bob, sent before it learnt that Bob left: its sender is told.
    ann.Send("syto" + IdB + "also for bob");
    ASSERT_TRUE(ann.WaitFor("sybl", "LT355"));
    dan.Send("ping" + IdD);
    cat.Send("ping" + IdC);
    ASSERT_TRUE(dan.WaitFor("ring"));
    ASSERT_TRUE(cat.WaitFor("ring"));
    // After the ring replies, no one has received a syt2, Ann included.
    EXPECT_EQ(dan.Count("syt2") + cat.Count("syt2") + ann.Count("syt2"), 0);
}

// A newcomer gets urlc, one urla per link, then urlk, in that order. SendLinkList(-1) pushes the
// list to every peer.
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

// Private lines from the host pick their target by user-list row. Row 2 is checked to be Bob; row
// 0, the host itself, gives LT272 locally; -1 sends nothing.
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

// The host's /KICK in capitals, naming "Ann", kicks her right away.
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
