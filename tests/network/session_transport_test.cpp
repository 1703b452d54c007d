// The transport between real sockets: holding messages for busy members, "ring"
// passing a busy member, held rows dying with their connection, busy states that
// end, kicks with their own deadlines, and a member's connection to a host.
#include "network/field_bounds.h"
#include "session_rig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace network::test {
namespace {


// Fixture that hosts a session named Hal and admits two raw peers, Ann and Bob. Each test starts
// with both of them admitted, so the host counts three users.
class HostTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    }
    // Records how many messages the host had seen before sending. WaitSeen then matches only a
    // busy message that arrives after this point, not an earlier one.
    void MakeBusy(RawPeer& peer, const QString& id)
    {
        const size_t from = host.seen.size();
        peer.Send("busy" + id);
        ASSERT_TRUE(host.WaitSeen("busy", from));
    }
    SessionRig host { "Hal", HostId };
    RawPeer ann, bob;
};

// Broadcasts made while Ann is busy reach Bob at once but are held for Ann. Once her imdn arrives,
// both held lines come to her in the order they were sent, and no member counts as busy any more.
TEST_F(HostTransport, ABusyMemberGetsItsBroadcastsAfterItsRunInOrder)
{
    MakeBusy(ann, IdA);
    EXPECT_TRUE(host.session->AnyPeerBusy());
    // The -1 target sends the line to everyone, so both Ann and Bob are due a copy.
    host.session->SendChat("first", false, -1);
    host.session->SendChat("second", false, -1);
    // Waiting for Bob's second line makes sure both sends have gone out before Ann's zero count is
    // checked.
    ASSERT_TRUE(bob.WaitFor("syal", "second"));
    EXPECT_EQ(ann.Count("syal"), 0);
    // The imdn from Ann is what ends her busy state here, and it releases what was held for her.
    ann.Send("imdn" + IdA);
    ASSERT_TRUE(WaitUntil([&] { return ann.Count("syal") == 2; }));
    EXPECT_EQ(ann.Payloads("syal"), (QStringList { "first", "second" }));
    EXPECT_FALSE(host.session->AnyPeerBusy());
}

// Ann's ping is answered with a ring even though she is busy. A ring broadcast from the host
// reaches only Bob, so Ann's count stays at the one ring from her own ping.
TEST_F(HostTransport, RingReachesABusyMemberAtOnceButNotInABroadcast)
{
    MakeBusy(ann, IdA);
    ann.Send("ping" + IdA);
    EXPECT_TRUE(ann.WaitFor("ring"));
    // The two -1 arguments make this a broadcast, not a reply to Ann.
    host.session->SendNetMessage("ring" + HostId, -1, -1);
    ASSERT_TRUE(WaitUntil([&] { return bob.Count("ring") == 1; }));
    EXPECT_EQ(ann.Count("ring"), 1);
}

// A line held for a busy Ann must not be handed to whoever later takes her freed slot.
TEST_F(HostTransport, HeldRowsDieWithTheirConnection)
{
    MakeBusy(ann, IdA);
    host.session->SendChat("for old ann", false, -1);
    ann.socket->abort();
    // A negative slot means the host has dropped Ann's connection, and that also clears the busy
    // state.
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdA) < 0; }));
    EXPECT_FALSE(host.session->AnyPeerBusy());
    // A second later, when what Ann's visit cost its address is paid for.
    host.clock.Advance(1000);
    // The listener sits on slot 3 now; the one after takes the freed slot 1.
    RawPeer filler, carl;
    ASSERT_TRUE(Admit(filler, host, "DDDDDDDDDD", "Dan"));
    ASSERT_TRUE(Admit(carl, host, IdC, "Carl"));
    // The check only means something if Carl really does sit in Ann's old slot.
    ASSERT_EQ(host.SlotOf(IdC), 1);
    // Carl goes busy and then ends it, so anything still held for slot 1 would be released now.
    carl.Send("busy" + IdC);
    carl.Send("imdn" + IdC);
    // The ring that answers this ping comes after any released lines, so once it arrives a stale
    // row would already have been delivered.
    carl.Send("ping" + IdC);
    ASSERT_TRUE(carl.WaitFor("ring"));
    EXPECT_EQ(carl.Count("syal", "for old ann"), 0);
}

// A busy state with no end is dropped by the sweep after an hour of clock time, and the line held
// meanwhile is then delivered.
TEST_F(HostTransport, ARunThatNeverEndsStopsCountingAsBusy)
{
    MakeBusy(ann, IdA);
    host.session->SendChat("waiting", false, -1);
    host.clock.Advance(60 * 60 * 1000);
    host.session->Sweep();
    EXPECT_FALSE(host.session->AnyPeerBusy());
    EXPECT_TRUE(ann.WaitFor("syal", "waiting"));
}

// The first kick is issued at time 0 and the second at 3000. A timer of 2000 after the second kick
// means the first is due at 5000, five seconds after its command. After it runs at 5000, the timer
// of 3000 points at Bob's deadline of 8000. It reads 0 once no kick is left.
TEST_F(HostTransport, EachKickKeepsItsOwnDeadline)
{
    host.session->SendChat("/kick ann", false, -1);
    host.clock.Advance(3000);
    host.session->SendChat("/kick bob", false, -1);
    EXPECT_EQ(host.window.timers[KickTimer], 2000);
    host.clock.Advance(2000);
    host.session->RunPendingKicks();
    EXPECT_TRUE(ann.WaitClosed());
    // Only Ann's deadline has passed, so Bob's connection must still be open.
    EXPECT_TRUE(bob.Open());
    EXPECT_EQ(host.window.timers[KickTimer], 3000);
    host.clock.Advance(3000);
    host.session->RunPendingKicks();
    EXPECT_TRUE(bob.WaitClosed());
    EXPECT_EQ(host.window.timers[KickTimer], 0);
}

// Bob's leaving adds one chat row naming him to the host's page. Ann later receives a user list
// without him, and the host no longer finds a slot for him.
TEST_F(HostTransport, AMemberLeavingIsAnnouncedAndTheListsShrink)
{
    bob.socket->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith(Named("Bob") + " LT158") == 1; }));
    // Fewer upul messages contain Bob than upul messages in all, so at least one list Ann received
    // leaves him out.
    ASSERT_TRUE(WaitUntil([&] { return ann.Count("upul", "Bob") < ann.Count("upul"); }));
    EXPECT_EQ(host.session->SlotFromName("bob"), -1);
}

TEST_F(HostTransport, TheHostsStatusCountsItsUsersAndWaitsOnlyWhenNoMemberIsLeft)
{
    // The host and its two members.
    EXPECT_EQ(host.window.status[1], "LT370 3");
    bob.socket->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return host.window.status[1] == "LT370 2"; }));
    ann.socket->disconnectFromHost();
    // With no member left, the status shows LT148 in place of a count.
    EXPECT_TRUE(WaitUntil([&] { return host.window.status[1] == "LT148"; }));
}

// ANN clashes with the listed Ann despite the different case, so the host renames the newcomer
// ANN2.
TEST_F(HostTransport, NameClashesAreRenamedAndPrivateLinesRouted)
{
    RawPeer clash;
    ASSERT_TRUE(clash.Connect(host.Port()));
    clash.Login(IdC, "ANN");
    // The newcomer connects by hand rather than through Admit, so the rename notice it gets can be
    // checked.
    EXPECT_TRUE(clash.WaitFor("sybl", "LT781 " + Named("ANN2")));
    // A later name change to an unused name is taken as given, and it shows up in the user list.
    clash.Send("name" + IdC + "ANN7");
    ASSERT_TRUE(clash.WaitFor("upul", "ANN7"));
    // A syto line goes only to the member whose identity it names. Ann receives it as syt2
    // carrying the sender's identity, and Bob receives nothing.
    clash.Send("syto" + IdA + "just for ann");
    ASSERT_TRUE(ann.WaitFor("syt2", "just for ann"));
    EXPECT_EQ(ann.received.back().identity, IdC);
    EXPECT_EQ(bob.Count("syt2"), 0);
    // A syto line aimed at the host's own identity ends up as a row in the host's chat.
    clash.Send("syto" + HostId + "for the host");
    EXPECT_TRUE(WaitUntil([&] { return host.ChatRowsWith("for the host") == 1; }));
}

// A name past its bound that is taken once cut: the digit the member adds stays
// within the bound, so the second name differs and the clash ends.
TEST(LongNames, ATakenLongNameEndsAsADistinctNameWithinItsBound)
{
    // The host's name already fills NameLength, and the member asks for 80 of the same letter,
    // which the host cuts to the same NameLength string.
    SessionRig host(QString(NameLength, 'n'), HostId);
    ASSERT_TRUE(host.Host());
    SessionRig member(QString(80, 'n'), IdA);
    member.session->SetConnectTarget("127.0.0.1", host.Port(), false);
    member.session->JoinServer(-2);
    ASSERT_TRUE(WaitUntil([&] { return member.session->Admitted(); }));
    // The rename is done when the member's listed name is exactly NameLength long, keeps
    // NameLength-1 letters, and differs from the host's own name in cell 0.
    const auto renamed = [&] {
        const QString name = host.tables.userTable.Cell(0, host.SlotOf(IdA));
        return name.size() == NameLength && name.startsWith(QString(NameLength - 1, 'n')) && name != host.tables.userTable.Cell(0, 0);
    };
    ASSERT_TRUE(WaitUntil(renamed));
    // No more names come once it differs.
    const auto names = [&] {
        // Counts every name message the host has seen, so any further rename attempt would raise
        // the count.
        return std::count_if(host.seen.begin(), host.seen.end(), [](const Seen& s) { return s.tag == "name"; });
    };
    const auto before = names();
    // This chat line works as a marker: once it is on the host's page, any name message sent
    // before it has been handled too.
    member.session->SendChat("settled", false, -1);
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith("settled") == 1; }));
    EXPECT_EQ(names(), before);
    // At most the first name and one corrected name are expected.
    EXPECT_LE(before, 2);
}

// A name of one letter with more marks than a name may hold keeps the letter and
// the marks that fit: the member is listed under it, never under nothing.
TEST(LongNames, ANameOfOneLongCharacterIsListed)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer member, reader;
    ASSERT_TRUE(Admit(reader, host, IdA, "Reader"));
    // One letter followed by 300 combining acute accents (U+0301) is far longer than NameLength
    // allows.
    const QString name = QString("b") + QString(300, QChar(0x0301));
    ASSERT_TRUE(Admit(member, host, IdB, name));
    // The listed name is the first NameLength code units, which keeps the letter at the front, so
    // the name is never empty.
    const QString listed = name.left(NameLength);
    // The user list sent to Reader must carry the cut name followed by a NUL and Bob's identity.
    ASSERT_TRUE(WaitUntil([&] { return reader.LastPayload("upul").contains(listed + QChar(0) + IdB); }));
    EXPECT_EQ(host.tables.userList.Cell(0, 2), listed);
}

// A score row of more than six cells goes with six, cut or not, whoever sent it.
TEST(LongNames, AScoreOfMoreThanSixCellsGoesWithSix)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer reader, sender;
    ASSERT_TRUE(Admit(reader, host, IdA, "Reader"));
    ASSERT_TRUE(Admit(sender, host, IdB, "Sender"));
    // Eight cells, two more than the six kept.
    const QStringList eight { "x", "1", "2", "3", "4", "5", "6", "7" };
    // The host's own bmua goes out with its first six cells unchanged.
    host.session->SendNetMessage("bmua" + HostId + ListText(eight), -1, -1);
    // In the bmub relayed from a member, the host replaces the first cell with the sender's listed
    // name, Sender, and also keeps six cells.
    sender.Send("bmub" + IdB + ListText(eight));
    ASSERT_TRUE(WaitUntil([&] { return reader.Count("bmua") == 1 && reader.Count("bmub") == 1; }));
    EXPECT_EQ(reader.LastPayload("bmua"), ListText({ "x", "1", "2", "3", "4", "5" }));
    EXPECT_EQ(reader.LastPayload("bmub"), ListText({ "Sender", "1", "2", "3", "4", "5" }));
}

// A member session against a bare host socket.
class MemberTransport : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which is then copied into the join fields that
    // JoinServer(-1) reads.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1"), 0));
        member.window.fields.joinHost = "127.0.0.1";
        member.window.fields.joinPort = QString::number(server.serverPort());
        member.session->JoinServer(-1);
        ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
        // The accepted socket becomes a raw host that the test drives by hand.
        host.Adopt(server.nextPendingConnection());
        // amin is the last of the login messages, so every earlier one has arrived by now.
        ASSERT_TRUE(host.WaitFor("amin"));
    }
    QTcpServer server;
    SessionRig member { "Mia", IdA };
    RawPeer host;
};

TEST_F(MemberTransport, TheLoginCarriesIdentityNameAndSystem)
{
    // Pump handles any bytes still waiting, so received holds the whole login.
    host.Pump();
    std::vector<QString> tags;
    for (const NetMessage& message : host.received)
        tags.push_back(message.tag);
    // The eight login tags must come in exactly this order, starting with the identity and ending
    // with amin.
    EXPECT_EQ(tags, (std::vector<QString> { "guid", "name", "opsy", "cput", "cpus", "memi", "come", "amin" }));
    EXPECT_EQ(host.received[0].payload, IdA);
    EXPECT_EQ(host.received[1].payload, "Mia");
    // The system name is expected to be Linux.
    EXPECT_EQ(host.received[2].payload, "Linux");
}

TEST_F(MemberTransport, ThePasswordPromptIsAnsweredLaterAndOnlyOnce)
{
    // Two password requests arrive, but only one prompt may be shown.
    host.Send("gpss" + HostId);
    host.Send("gpss" + HostId);
    ASSERT_TRUE(member.WaitSeen("gpss"));
    // Waiting for two seen messages makes sure the second gpss was handled before the prompt count
    // is checked.
    ASSERT_TRUE(WaitUntil([&] { return member.seen.size() >= 2; }));
    ASSERT_EQ(member.window.prompts.size(), 1u);
    const int serial = member.window.prompts[0];
    // An answer with an unknown serial is ignored. After the real answer, a repeat with the same
    // serial is also ignored, so only letmein reaches the host.
    member.session->AnswerPasswordPrompt(serial + 1, QString("forged"));
    member.session->AnswerPasswordPrompt(serial, QString("letmein"));
    member.session->AnswerPasswordPrompt(serial, QString("again"));
    ASSERT_TRUE(host.WaitFor("amin", "letmein"));
    EXPECT_EQ(host.Count("amin", "forged") + host.Count("amin", "again"), 0);
}

TEST_F(MemberTransport, ACancelledPromptLeavesTheSession)
{
    host.Send("gpss" + HostId);
    ASSERT_TRUE(WaitUntil([&] { return !member.window.prompts.empty(); }));
    // An empty answer stands for a cancelled prompt. It closes the session and the connection to
    // the host.
    member.session->AnswerPasswordPrompt(member.window.prompts[0], std::nullopt);
    EXPECT_FALSE(member.session->SessionOpen());
    EXPECT_TRUE(host.WaitClosed());
}

// A ukck after admission leaves the member offline. The earlier chat line stays, an LT268 row is
// added, and the socket to the host closes.
TEST_F(MemberTransport, AKickLeavesAnOfflineSessionWithTheChat)
{
    host.Send("urin" + HostId);
    host.Send("syal" + HostId + "before the kick");
    host.Send("ukck" + HostId);
    ASSERT_TRUE(member.WaitSeen("ukck"));
    EXPECT_TRUE(member.session->OfflineSession());
    EXPECT_EQ(member.ChatRowsWith("before the kick"), 1);
    EXPECT_EQ(member.ChatRowsWith("LT268"), 1);
    EXPECT_TRUE(host.WaitClosed());
}

// A uban closes the session instead of leaving it offline. It shows a single message and puts
// LT260 in status slot 1.
TEST_F(MemberTransport, ABanLeavesNoSessionAndSaysSo)
{
    host.Send("uban" + HostId);
    ASSERT_TRUE(member.WaitSeen("uban"));
    EXPECT_FALSE(member.session->SessionOpen());
    EXPECT_EQ(member.window.messages, std::vector<QString> { "LT273|LT260" });
    EXPECT_EQ(member.window.status[1], "LT260");
    EXPECT_TRUE(host.WaitClosed());
}

// The host sends busy after admitting the member, so the member's chat line is held and a ping is
// still outstanding when the host's socket is cut.
TEST_F(MemberTransport, TheHostGoingEndsTheSessionAndNothingIsHeldForIt)
{
    host.Send("urin" + HostId);
    host.Send("busy" + HostId);
    ASSERT_TRUE(member.WaitSeen("busy"));
    ASSERT_TRUE(member.session->Admitted());
    member.session->SendChat("typed during the run", false, -1);
    // A round trip waiting for its answer when the host goes.
    member.session->SetPingPending(true);
    // The flag starts as true, so the check below also fails if RoleChanged never fires.
    bool joinedWhenTheRoleChanged = true;
    QObject::connect(member.session.get(), &PeerSession::RoleChanged,
        [&] { joinedWhenTheRoleChanged = member.session->IsJoined(); });
    host.socket->abort();
    // The LT157 row shows the member has handled the close.
    ASSERT_TRUE(WaitUntil([&] { return member.ChatRowsWith("LT157") == 1; }));
    // The run's wait ends on the close itself: the member is no longer joined.
    EXPECT_FALSE(joinedWhenTheRoleChanged);
    EXPECT_FALSE(member.session->IsJoined());
    EXPECT_FALSE(member.session->HostBenchmarking());
    EXPECT_TRUE(member.session->OfflineSession());
    EXPECT_EQ(member.window.status[1], "LT350");
    // The LT353 1 row counts what was still held when the host went. Sending anyway in the offline
    // session adds the chat row but no second LT353 row.
    EXPECT_EQ(member.ChatRowsWith("LT353 1"), 1);
    member.session->SendChat("anyone?", false, -1);
    EXPECT_EQ(member.ChatRowsWith("anyone?"), 1);
    EXPECT_EQ(member.ChatRowsWith("LT353"), 1);
}

// Losing the host while a password prompt is open withdraws that prompt and shows one message. The
// session ends up offline with LT39 in the status.
TEST_F(MemberTransport, AConnectionEndingBeforeAdmissionIsToldAndWithdrawsThePrompt)
{
    host.Send("gpss" + HostId);
    ASSERT_TRUE(WaitUntil([&] { return !member.window.prompts.empty(); }));
    host.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return !member.session->Joined(); }));
    EXPECT_EQ(member.window.closedPrompts, member.window.prompts);
    EXPECT_EQ(member.window.messages, std::vector<QString> { "LT351|LT352" });
    EXPECT_EQ(member.window.status[1], "LT39");
    EXPECT_TRUE(member.session->OfflineSession());
    // A late answer to the withdrawn prompt goes nowhere.
    member.session->AnswerPasswordPrompt(member.window.prompts[0], QString("late"));
    EXPECT_TRUE(member.session->OfflineSession());
}

// Each step of a member's way in and out refreshes the commands once its events have run.
TEST_F(MemberTransport, EveryRoleChangeRefreshesTheCommands)
{
    // Running pending events before reading the counter keeps refreshes left over from the
    // previous step from counting for this one.
    const auto refreshedAfter = [&](const std::function<void()>& step) {
        QCoreApplication::processEvents();
        const int before = member.window.commandRefreshes;
        step();
        return WaitUntil([&] { return member.window.commandRefreshes > before; });
    };
    EXPECT_TRUE(refreshedAfter([&] {
        host.Send("gpss" + HostId);
        ASSERT_TRUE(member.WaitSeen("gpss"));
    })) << "password asked";
    EXPECT_TRUE(refreshedAfter([&] {
        host.Send("urin" + HostId);
        ASSERT_TRUE(member.WaitSeen("urin"));
    })) << "admitted";
    // Each remaining step is one role change: losing the host, leaving on purpose, and joining
    // again.
    EXPECT_TRUE(refreshedAfter([&] { host.socket->abort(); })) << "host gone";
    EXPECT_TRUE(refreshedAfter([&] { member.session->DisconnectAll(); })) << "left";
    EXPECT_TRUE(refreshedAfter([&] { member.session->JoinServer(-1); })) << "joining";
}

// Eighty lines are held during the host's busy state. After it ends, 32 go at once, then 16 per
// second of member clock, with the line typed later kept last.
TEST_F(MemberTransport, LinesHeldDuringAHostRunGoAtAPaceTheHostsBudgetTakes)
{
    host.Send("urin" + HostId);
    host.Send("busy" + HostId);
    ASSERT_TRUE(member.WaitSeen("busy"));
    // Eighty lines, more than the first burst of 32 can carry.
    for (int line = 0; line < 80; ++line)
        member.session->SendChat(QString("line %1").arg(line), false, -1);
    host.Send("imdn" + HostId);
    ASSERT_TRUE(member.WaitSeen("imdn"));
    // The ring is a turn of the member's loop, so the release after imdn has started before the
    // count is checked.
    host.Send("ring" + HostId);
    ASSERT_TRUE(member.WaitSeen("ring"));
    // One burst at once; the rest only as the clock moves.
    ASSERT_TRUE(WaitUntil([&] { return host.Count("syal") == 32; }));
    // A line typed now waits behind the held ones.
    member.session->SendChat("typed after the run", false, -1);
    for (int second = 0; second < 4; ++second) {
        member.clock.Advance(1000);
        member.session->Sweep();
        // After seconds 0, 1 and 2 the totals are 48, 64 and 80. At second 3, 32+64=96 is capped
        // at 81, which is the 80 held lines plus the one typed after.
        const int due = std::min(81, 32 + 16 * (second + 1));
        ASSERT_TRUE(WaitUntil([&] { return host.Count("syal") == due; })) << second << ": " << host.Count("syal");
    }
    QStringList expected;
    for (int line = 0; line < 80; ++line)
        expected << QString("line %1").arg(line);
    expected << "typed after the run";
    // Every line arrives once and in the order it was typed.
    EXPECT_EQ(host.Payloads("syal"), expected);
}

// Lines typed before admission are shown on the member's own page at once but held. They reach the
// host in order only after urin.
TEST_F(MemberTransport, LinesTypedWhileLoggingInWaitForAdmissionAndGoInOrder)
{
    member.session->SendChat("typed while logging in", false, -1);
    member.session->SendChat("and a second", false, -1);
    EXPECT_EQ(member.ChatRowsWith("typed while logging in"), 1); // shown on the member's page at once
    host.Send("ring" + HostId); // a turn of the member's loop
    ASSERT_TRUE(member.WaitSeen("ring"));
    EXPECT_EQ(host.Count("syal"), 0);
    host.Send("urin" + HostId);
    ASSERT_TRUE(host.WaitFor("syal", "and a second"));
    EXPECT_EQ(host.Payloads("syal"), (QStringList { "typed while logging in", "and a second" }));
    // The login itself went first.
    EXPECT_EQ(host.received[7].tag, "amin");
}

// Filling the held list up to heldPerSlot shows no LT356 row. One more line beyond the bound adds
// exactly one.
TEST_F(MemberTransport, ALineBeyondWhatCanBeHeldIsShownAsNotSent)
{
    host.Send("urin" + HostId);
    host.Send("busy" + HostId);
    ASSERT_TRUE(member.WaitSeen("busy"));
    // A default-built SessionLimits supplies the bound the session is expected to use.
    const int bound = SessionLimits {}.heldPerSlot;
    for (int line = 0; line < bound; ++line)
        member.session->SendChat(QString("held %1").arg(line), false, -1);
    EXPECT_EQ(member.ChatRowsWith("LT356"), 0);
    member.session->SendChat("one too many", false, -1);
    EXPECT_EQ(member.ChatRowsWith("LT356"), 1);
}

// A line typed while the host is busy reaches the host only after the host's imdn.
TEST_F(MemberTransport, AHostRunHoldsTheMembersLinesUntilItEnds)
{
    host.Send("urin" + HostId);
    host.Send("busy" + HostId);
    ASSERT_TRUE(member.WaitSeen("busy"));
    member.session->SendChat("during the run", false, -1);
    host.Send("ping" + HostId); // nothing for a member: just a turn of the loop
    ASSERT_TRUE(member.WaitSeen("ping"));
    EXPECT_EQ(host.Count("syal"), 0);
    host.Send("imdn" + HostId);
    EXPECT_TRUE(host.WaitFor("syal", "during the run"));
}

TEST_F(MemberTransport, TheHostsLinkListStartsAnewAndIsCheckedWhenComplete)
{
    // A two-row list with a stale first cell checks that urlc starts the list over.
    member.tables.linkList.Reset(2, 1);
    member.tables.linkList.Cell(0, 0) = "http://stale.example/";
    host.Send("urlc" + HostId);
    host.Send("urla" + HostId + "http://one.example/");
    host.Send("urla" + HostId + "http://two.example/");
    host.Send("urlk" + HostId);
    ASSERT_TRUE(member.WaitSeen("urlk"));
    // The link events record begin, each add in order, and a single check after urlk.
    EXPECT_EQ(member.window.linkEvents,
        (std::vector<QString> { "begin", "add http://one.example/", "add http://two.example/", "check" }));
    // The stale cell is gone, read with CellOr so a missing cell also counts as empty.
    EXPECT_TRUE(member.tables.linkList.CellOr(0, 0).isEmpty());
}

TEST_F(MemberTransport, APrivateLineForAMemberNoLongerListedIsNotSent)
{
    host.Send("urin" + HostId);
    // The user list is NUL-separated text, with the name and then the identity for each row, after
    // a leading 1 field.
    const QString both = "1" + QString(QChar(0)) + "Hal" + QChar(0) + HostId + QChar(0) + "Mia" + QChar(0) + IdA
        + QChar(0) + "Bob" + QChar(0) + IdB + QChar(0);
    host.Send("upul" + HostId + both);
    ASSERT_TRUE(member.WaitSeen("upul"));
    const size_t from = member.seen.size();
    const QString without = "1" + QString(QChar(0)) + "Hal" + QChar(0) + HostId + QChar(0) + "Mia" + QChar(0) + IdA + QChar(0);
    // The second list drops Bob, and the member must have taken it before sending to him.
    host.Send("upul" + HostId + without);
    ASSERT_TRUE(member.WaitSeen("upul", from));
    // A private line to Bob, who is no longer listed, is not sent and leaves an LT354 row naming
    // him. The line to Hal still goes as syto.
    member.session->SendChat("for bob", true, ChatTarget { IdB, "Bob" });
    member.session->SendChat("for hal", true, ChatTarget { HostId, "Hal" });
    ASSERT_TRUE(host.WaitFor("syto", "for hal"));
    EXPECT_EQ(host.Count("syto", "for bob"), 0);
    EXPECT_EQ(member.ChatRowsWith(Named("Bob") + " LT354"), 1);
}

TEST_F(MemberTransport, PrivateWithNobodyChosenSendsNothing)
{
    host.Send("urin" + HostId);
    const QString table = "1" + QString(QChar(0)) + "Hal" + QChar(0) + HostId + QChar(0) + "Mia" + QChar(0) + IdA + QChar(0);
    host.Send("upul" + HostId + table);
    ASSERT_TRUE(member.WaitSeen("upul"));
    ASSERT_EQ(member.tables.userList.Rows(), 2);
    // Row -1 is no one and row 1 is Mia herself. Only the send to row 0, Hal, goes out, and the
    // refused sends leave a single LT272 row.
    member.session->SendChat("nobody", true, -1);
    member.session->SendChat("to myself", true, 1);
    member.session->SendChat("to hal", true, 0);
    ASSERT_TRUE(host.WaitFor("syto", "to hal"));
    EXPECT_EQ(host.Count("syto"), 1);
    EXPECT_EQ(member.ChatRowsWith("LT272"), 1);
}

TEST_F(MemberTransport, ListsWithTheWrongShapeOrTooManyRowsAreDropped)
{
    // A list whose leading field is 2 with three cells does not match the two-cell rows, and is
    // expected to be dropped.
    const QString threeColumns = "2" + QString(QChar(0)) + "a" + QChar(0) + "b" + QChar(0) + "c" + QChar(0);
    host.Send("upul" + HostId + threeColumns);
    QString tooMany = "1" + QString(QChar(0));
    // Three hundred rows, enough that the user list is expected to refuse the whole message.
    for (int row = 0; row < 300; ++row)
        tooMany += QString("u%1").arg(row) + QChar(0) + IdA + QChar(0);
    host.Send("upul" + HostId + tooMany);
    QString longCatchup = "1" + QString(QChar(0));
    // A catc of 60 rows must not put any of its lines on the chat page.
    for (int row = 0; row < 60; ++row)
        longCatchup += "Hal" + QString(QChar(0)) + QString("line %1").arg(row) + QChar(0);
    host.Send("catc" + HostId + longCatchup);
    // The ring is the last message, so once it is seen all three lists before it have been
    // handled.
    host.Send("ring" + HostId);
    ASSERT_TRUE(member.WaitSeen("ring"));
    // At most one row remains, so neither list replaced the table.
    EXPECT_LE(member.tables.userList.Rows(), 1);
    EXPECT_EQ(member.ChatRowsWith("line "), 0);
}

TEST_F(MemberTransport, AReceivedLineIsCappedAt4KiB)
{
    core::TextTable users;
    host.Send("syal" + HostId + QString(10000, 'z'));
    ASSERT_TRUE(member.WaitSeen("syal"));
    const int last = member.tables.chatTable.LastRow();
    // A 10000-character line is stored with 4096 characters in the last chat row's second cell.
    EXPECT_EQ(member.tables.chatTable.Cell(1, last).size(), 4096);
}

TEST_F(HostTransport, ABurstPastTheBudgetWaitsAndArrivesInOrder)
{
    // Eighty encoded lines are sent in one write, so they arrive together rather than one per
    // event.
    QByteArray burst;
    for (int line = 0; line < 80; ++line)
        burst += EncodeNetMessage("syal" + IdA + QString("line %1").arg(line));
    const size_t mark = host.seen.size();
    ann.SendBytes(burst);
    // Each line handled or waiting for the budget.
    ASSERT_TRUE(WaitUntil([&] {
        // Every line is counted either as handled by the host or as still waiting for Ann's slot
        // budget, so the wait ends once all 80 are accounted for.
        return int(host.seen.size() - mark) + host.session->WaitingMessages(host.SlotOf(IdA)) >= 80;
    }));
    // The login took some of the budget; what is past it waits rather than goes.
    EXPECT_LE(host.ChatRowsWith("line "), 64);
    // Part of the burst is still held, so Bob cannot have all 80 yet.
    EXPECT_LT(bob.Count("syal"), 80);
    // Three seconds of clock, followed by a sweep, let the waiting lines through.
    host.clock.Advance(3000);
    host.session->Sweep();
    ASSERT_TRUE(WaitUntil([&] { return bob.Count("syal") == 80; }));
    QStringList expected;
    for (int line = 0; line < 80; ++line)
        expected << QString("line %1").arg(line);
    // The lines Bob finally receives keep the order Ann sent them in.
    EXPECT_EQ(bob.Payloads("syal"), expected);
}

TEST_F(HostTransport, WithEverySlotTakenNoSlotListensUntilOneIsFree)
{
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    // Counts connected slots from 1 up, leaving out slot 0.
    const auto connected = [&] {
        int count = 0;
        for (int slot = 1; slot < platform::sockets::SlotCount; ++slot)
            count += host.session->Sockets().State(slot) == platform::sockets::SlotState::Connected;
        return count;
    };
    // Peers 2 to 254 add 253 sockets to Ann and Bob, so after each connect the count is peer+1 and
    // reaches 255.
    for (int peer = 2; peer < 255; ++peer) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost("127.0.0.1", host.Port());
        ASSERT_TRUE(WaitUntil([&] { return connected() == peer + 1; })) << peer;
    }
    EXPECT_EQ(connected(), 255);
    // A listening slot below 1 means none of the slots is listening, and status slot 0 shows
    // LT149.
    EXPECT_LT(host.session->Sockets().ListeningSlot(), 1);
    EXPECT_EQ(host.window.status[0], "LT149");
    // A slot freed listens again and takes the next newcomer.
    bob.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return connected() == 254; }));
    // Freeing Bob's slot makes a slot listen again, and the status returns to a count of 2.
    EXPECT_GE(host.session->Sockets().ListeningSlot(), 1);
    EXPECT_EQ(host.window.status[1], "LT370 2"); // listening again, with Ann still in
    host.clock.Advance(1000); // what Bob's visit cost its address is paid for
    RawPeer late;
    // The newcomer must be admitted through the slot that listens again.
    ASSERT_TRUE(Admit(late, host, IdC, "Cal"));
}

// With a password set, a member that has logged in and been asked for the password is still open
// after 20 seconds. A socket that never logged in is closed by then.
TEST(SessionPassword, AnAnswerTypedAfterTwentySecondsIsLetIn)
{
    SessionRig guarded("Gus", HostId);
    ASSERT_TRUE(guarded.Host("Secret"));
    RawPeer typist, silent;
    ASSERT_TRUE(silent.Connect(guarded.Port()));
    ASSERT_TRUE(typist.Connect(guarded.Port()));
    typist.Login(IdA, "Typist");
    ASSERT_TRUE(typist.WaitFor("gpss"));
    // Twenty seconds on the rig's clock, then a sweep to apply the bounds.
    guarded.clock.Advance(20000);
    guarded.session->Sweep();
    // A newcomer that never logged in keeps the shorter bound.
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(typist.Open());
    typist.Send("amin" + IdA + "secret");
    EXPECT_TRUE(typist.WaitFor("urin"));
}

// Once the password is asked, the answer still has a bound. The connection is open after 59999 ms
// and closed once the clock reaches 60000 ms.
TEST(SessionPassword, ThePromptsAnswerStillHasABound)
{
    SessionRig guarded("Gus", HostId);
    ASSERT_TRUE(guarded.Host("Secret"));
    RawPeer typist;
    ASSERT_TRUE(typist.Connect(guarded.Port()));
    typist.Login(IdA, "Typist");
    ASSERT_TRUE(typist.WaitFor("gpss"));
    guarded.clock.Advance(59999);
    guarded.session->Sweep();
    EXPECT_TRUE(typist.Open());
    guarded.clock.Advance(1);
    guarded.session->Sweep();
    EXPECT_TRUE(typist.WaitClosed());
}

// The password carried in the login is counted as the first guess. A second wrong guess brings a
// second gpss, and a third closes the connection without another prompt.
TEST(SessionPassword, ThePasswordInTheLoginIsTheFirstOfThreeGuesses)
{
    SessionRig guarded("Gus", HostId);
    ASSERT_TRUE(guarded.Host("Secret"));
    RawPeer guesser;
    ASSERT_TRUE(guesser.Connect(guarded.Port()));
    guesser.Login(IdA, "Guesser", "first");
    ASSERT_TRUE(guesser.WaitFor("gpss"));
    guesser.Send("amin" + IdA + "second");
    ASSERT_TRUE(WaitUntil([&] { return guesser.Count("gpss") == 2; }));
    guesser.Send("amin" + IdA + "third");
    EXPECT_TRUE(guesser.WaitClosed());
    EXPECT_EQ(guesser.Count("gpss"), 2);
}

TEST(SessionJoin, PortsOutsideTheRangeAreRefused)
{
    SessionRig member("Mia", IdA);
    member.session->ResetSession();
    // The four ports are zero, one above 65535, a negative value and text that is not a number.
    // Each leaves the session offline.
    for (const QString& port : { QString("0"), QString("70000"), QString("-5"), QString("abc") }) {
        member.window.fields.joinHost = "127.0.0.1";
        member.window.fields.joinPort = port;
        member.session->JoinServer(-1);
        EXPECT_TRUE(member.session->OfflineSession()) << port.toStdString();
    }
    // Each refused port is expected to add exactly one message.
    EXPECT_EQ(member.window.messages.size(), 4u);
}

// Joining another host while hosting first closes the hosted session. Ann's connection ends, the
// session is joined, and the listen port drops to 0.
TEST(SessionJoin, JoiningClosesAHostedSessionFirst)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.1"), 0));
    host.window.fields.joinHost = "127.0.0.1";
    host.window.fields.joinPort = QString::number(other.serverPort());
    host.session->JoinServer(-1);
    EXPECT_TRUE(ann.WaitClosed());
    EXPECT_TRUE(host.session->Joined());
    EXPECT_EQ(host.session->ListenPort(), 0);
}

// The dial is given 10000 ms of clock. It is still joined after 9999 and closed with a single
// message at 10000.
TEST(SessionJoin, ADialNotConnectedWithinItsBoundEnds)
{
    SessionRig member("Mia", IdA);
    QTcpServer target;
    ASSERT_TRUE(target.listen(QHostAddress("127.0.0.1"), 0));
    member.window.fields.joinHost = "127.0.0.1";
    member.window.fields.joinPort = QString::number(target.serverPort());
    member.session->JoinServer(-1);
    // No event has run yet, so the dial is still under way when the bound passes.
    ASSERT_NE(member.session->Sockets().State(0), platform::sockets::SlotState::Connected);
    member.clock.Advance(9999);
    member.session->Sweep();
    EXPECT_TRUE(member.session->Joined());
    member.clock.Advance(1);
    member.session->Sweep();
    EXPECT_FALSE(member.session->SessionOpen());
    EXPECT_EQ(member.window.messages.size(), 1u);
}

} // namespace
} // namespace network::test
