// What a host holds for members that run tests and what waits for a member's
// budget, between real sockets: a full session's group run where every member
// gets every score and the newest chat with a count of what was left out, a
// member closed for a bound that is told why, a burst whose run notices and
// scores all arrive, chat that cannot wait told to its sender, the budget's pace,
// a member that reads slowly missing chat rather than its place, and the bound on
// what all members together have not yet read.
#include "session_rig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace network::test {
namespace {

constexpr int FullSession = 255;

// What one member of a full session has read, counted as it arrives (the
// messages themselves are not kept: 255 members read six thousand scores each).
struct Tally {
    int scores = 0;
    QStringList lines; // the host's chat lines
    QStringList notices; // system lines
};

void Read(RawPeer& peer, Tally& tally)
{
    for (const QString& text : peer.cutter.Append(peer.socket->readAll())) {
        const std::optional<NetMessage> message = SplitNetMessage(text);
        if (!message)
            continue;
        if (message->tag.startsWith("bmu"))
            ++tally.scores;
        else if (message->tag == "syal")
            tally.lines << message->payload.left(9);
        else if (message->tag == "sybl")
            tally.notices << message->payload;
    }
}

QString Score(const QString& id, int test)
{
    return "bmu" + QString(QChar('a' + test)) + id + ListText({ "x", QString::number(test), "1", "2", "3", "4" });
}

TEST(HeldForMembers, InAFullSessionsGroupRunEveryMemberGetsEveryScoreAndTheNewestChat)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    std::vector<std::unique_ptr<RawPeer>> members;
    std::vector<Tally> tallies(FullSession);
    for (int n = 0; n < FullSession; ++n) {
        members.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(Admit(*members.back(), host, NumberedId(n), QString("M%1").arg(n))) << n;
        members.back()->received.clear();
        // The user lists each admission sends are read as they come.
        if (n % 16 == 0)
            for (int m = 0; m < n; ++m)
                Read(*members[size_t(m)], tallies[size_t(m)]);
    }
    // They have been in a while: their budgets are full.
    host.clock.Advance(2000);
    host.session->Sweep(); // and the bytes they send come from now on
    for (int n = 0; n < FullSession; ++n)
        members[size_t(n)]->Send("busy" + NumberedId(n));
    ASSERT_TRUE(WaitUntil([&] {
        return std::count(host.tables.peerBusy.begin(), host.tables.peerBusy.end(), true) == FullSession;
    }, 60000));
    // More chat than is held for members that run tests: 300 lines of a kilobyte.
    for (int line = 0; line < 300; ++line)
        host.session->SendChat(QString("line %1 ").arg(line, 3, 10, QChar('0')) + QString(1000, 'c'), false, -1);
    for (int n = 0; n < FullSession; ++n)
        Read(*members[size_t(n)], tallies[size_t(n)]);
    for (int n = 0; n < FullSession; ++n) {
        for (int test = 0; test < 24; ++test)
            members[size_t(n)]->Send(Score(NumberedId(n), test));
        members[size_t(n)]->Send("imdn" + NumberedId(n));
    }
    const int everyScore = (FullSession - 1) * 24;
    int done = 0;
    ASSERT_TRUE(WaitUntil([&] {
        while (done < FullSession) {
            Read(*members[size_t(done)], tallies[size_t(done)]);
            if (tallies[size_t(done)].scores < everyScore || tallies[size_t(done)].lines.isEmpty()
                || tallies[size_t(done)].lines.last() != "line 299 ")
                return false;
            ++done;
        }
        return true;
    }, 240000)) << done << " members have all, the next has " << tallies[size_t(std::min(done, FullSession - 1))].scores;
    EXPECT_FALSE(host.session->AnyPeerBusy());
    for (int n = 0; n < FullSession; ++n) {
        const Tally& tally = tallies[size_t(n)];
        ASSERT_TRUE(members[size_t(n)]->Open()) << n;
        EXPECT_EQ(tally.scores, everyScore) << n;
        // The oldest lines went, and the member is told how many.
        ASSERT_EQ(tally.notices.size(), 1) << n;
        const int leftOut = tally.notices[0].section(' ', -2, -2).toInt();
        EXPECT_TRUE(tally.notices[0].startsWith("** LT357 ")) << tally.notices[0].toStdString();
        EXPECT_GT(leftOut, 0);
        QStringList newest;
        for (int line = leftOut; line < 300; ++line)
            newest << QString("line %1 ").arg(line, 3, 10, QChar('0'));
        EXPECT_EQ(tally.lines, newest) << n;
    }
}

TEST(HeldForMembers, AMemberWhoseMessagesFillWhatIsHeldIsClosedAndToldAndTheRunningOneStays)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.heldKeptBytes = 4 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    SessionRig mia("Mia", IdA);
    mia.session->SetConnectTarget("127.0.0.1", host.Port(), false);
    mia.session->JoinServer(-2);
    ASSERT_TRUE(WaitUntil([&] { return mia.session->Admitted(); }));
    RawPeer bob;
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    // Mia's run starts; Bob's scores wait for her until more wait than the host keeps.
    mia.session->SendNetMessage("busy" + IdA, -1, 0);
    ASSERT_TRUE(WaitUntil([&] { return host.session->AnyPeerBusy(); }));
    for (int round = 0; round < 3; ++round)
        for (int test = 0; test < 24; ++test)
            bob.Send(Score(IdB, test));
    // Small steps of the host's clock: a run notice expires after an hour of it, and
    // steps of a second could pass that hour before Bob's last scores were read.
    ASSERT_TRUE(WaitUntil([&] {
        host.clock.Advance(100);
        host.session->Sweep();
        return !bob.Open();
    }, 20000));
    EXPECT_EQ(bob.Count("sybl", "LT462"), 1);
    EXPECT_TRUE(mia.session->Admitted());
    EXPECT_EQ(mia.ChatRowsWith("LT359"), 0);
    EXPECT_TRUE(host.session->Hosting());
}

// The member whose messages fill what is held is closed for it, told why, unless
// it runs tests itself: then its messages go and it is told so, and it stays.
TEST(HeldForMembers, TheHeaviestSenderIsClosedForWhatIsHeldOnlyWhenItRunsNoTests)
{
    struct Case {
        const char* name;
        bool runsTests;
    };
    for (const Case& c : { Case { "runs no tests", false }, Case { "runs tests", true } }) {
        SCOPED_TRACE(c.name);
        SessionRig host("Hal", HostId);
        SessionLimits limits;
        limits.heldKeptBytes = 4 * 1024;
        host.UseLimits(limits);
        ASSERT_TRUE(host.Host());
        RawPeer ann, bob;
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ann.Send("busy" + IdA);
        if (c.runsTests)
            bob.Send("busy" + IdB);
        ASSERT_TRUE(WaitUntil([&] {
            return std::count(host.tables.peerBusy.begin(), host.tables.peerBusy.end(), true) == (c.runsTests ? 2 : 1);
        }));
        // Bob's scores wait for Ann until more wait than the host keeps.
        for (int round = 0; round < 3; ++round)
            for (int test = 0; test < 24; ++test)
                bob.Send(Score(IdB, test));
        ASSERT_TRUE(WaitUntil([&] {
            host.clock.Advance(100);
            host.session->Sweep();
            int handled = 0;
            for (const Seen& seen : host.seen)
                handled += seen.tag.startsWith("bmu") && seen.handled ? 1 : 0;
            return handled == 72 || !bob.Open();
        }, 20000));
        if (c.runsTests) {
            bob.Send("imdn" + IdB);
            ASSERT_TRUE(bob.WaitFor("sybl", "LT580"));
            EXPECT_TRUE(bob.Open());
            EXPECT_EQ(bob.Count("sybl", "LT462"), 0);
        } else {
            EXPECT_TRUE(bob.WaitClosed());
            EXPECT_EQ(bob.Count("sybl", "LT462"), 1);
        }
        EXPECT_TRUE(ann.Open());
    }
}

class MemberBudget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        // They have been in a while: their budgets are full.
        host.clock.Advance(2000);
        host.session->Sweep(); // and the bytes they send come from now on
    }
    // Lets the host read all that was sent since Mark: each message was handled,
    // dropped, or waits for the budget.
    void Mark() { mark = host.seen.size(); }
    void Settle(RawPeer& peer, const QString& id, int sent)
    {
        ASSERT_TRUE(WaitUntil([&] {
            peer.Pump();
            return int(host.seen.size() - mark) + host.session->WaitingMessages(host.SlotOf(id)) >= sent;
        }));
    }
    void Seconds(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            host.clock.Advance(1000);
            host.session->Sweep();
        }
    }
    // The same with the members reading what they are sent meanwhile.
    void ReadingSeconds(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            Seconds(1);
            QCoreApplication::processEvents(); // what the budget now pays for is read
            WaitUntil([&] {
                ann.Pump();
                bob.Pump();
                return host.session->Sockets().UnsentBytes(host.SlotOf(IdB)) == 0;
            }, 1000);
        }
    }
    SessionRig host { "Hal", HostId };
    RawPeer ann, bob;
    size_t mark = 0;
};

TEST_F(MemberBudget, ABurstAfterARunKeepsItsScoresAndItsEndOfRunNotice)
{
    ann.Send("busy" + IdA);
    QByteArray burst;
    QStringList lines;
    for (int line = 0; line < 150; ++line) {
        lines << QString("held line %1").arg(line);
        burst += EncodeNetMessage("syal" + IdA + lines.last());
    }
    for (int test = 0; test < 24; ++test)
        burst += EncodeNetMessage(Score(IdA, test));
    burst += EncodeNetMessage("imdn" + IdA);
    Mark();
    ann.SendBytes(burst);
    Settle(ann, IdA, 150 + 24 + 1);
    EXPECT_TRUE(host.session->AnyPeerBusy()); // its end of run waits behind its lines
    Seconds(10);
    ASSERT_TRUE(bob.WaitFor("bmux"));
    for (int test = 0; test < 24; ++test)
        EXPECT_EQ(bob.Count("bmu" + QString(QChar('a' + test))), 1) << test;
    EXPECT_FALSE(host.session->AnyPeerBusy());
    EXPECT_EQ(bob.Payloads("syal"), lines);
    EXPECT_EQ(ann.Count("sybl"), 0);
}

// Short lines, more of them in one read than may wait: those that cannot wait
// are dropped and told, paid for all the same, and what waited and what the
// system kept unread go on in order, the score behind them.
TEST_F(MemberBudget, ChatThatCannotWaitIsToldToItsSenderAndWhatChangesStateStillGoes)
{
    QByteArray burst;
    constexpr int Lines = 1500;
    for (int line = 0; line < Lines; ++line)
        burst += EncodeNetMessage("syal" + IdA + QString("%1").arg(line, 4, 10, QChar('0')));
    burst += EncodeNetMessage(Score(IdA, 5));
    Mark();
    ann.SendBytes(burst);
    ASSERT_TRUE(ann.WaitFor("sybl", "LT358"));
    for (int second = 0; second < 60 && bob.Count("bmuf") == 0; ++second)
        ReadingSeconds(1);
    ASSERT_TRUE(bob.WaitFor("bmuf"));
    // Each line was passed on or dropped, and its sender told of those dropped.
    EXPECT_TRUE(WaitUntil([&] {
        ann.Pump();
        return bob.Payloads("syal").size() + ann.Told("LT358") == Lines;
    }));
    EXPECT_GT(ann.Told("LT358"), 0);
    // What was passed on arrived in order.
    const QStringList got = bob.Payloads("syal");
    for (int line = 1; line < got.size(); ++line)
        EXPECT_LT(got[line - 1].toInt(), got[line].toInt()) << line;
}

// Tiny lines, many more than the budget pays for in the next seconds, in one
// read: however little room they take, those its budget pays for only past the
// time a line may wait are dropped and told, paid for all the same; those that
// wait go on in order as the budget pays for them.
TEST_F(MemberBudget, ChatPaidForOnlyFarAheadIsDroppedHoweverSmall)
{
    const SessionLimits limits;
    constexpr int Lines = 600;
    QByteArray burst;
    for (int line = 0; line < Lines; ++line)
        burst += EncodeNetMessage("syal" + IdA + QString("%1").arg(line, 4, 10, QChar('0')));
    ASSERT_LT(burst.size(), limits.readShareBytes); // one read
    ASSERT_LT(Lines * (19 + 64), limits.delayedChatBytes); // all would fit in the room that may wait
    Mark();
    ann.SendBytes(burst);
    ASSERT_TRUE(ann.WaitFor("sybl", "LT358"));
    const int handled = int(std::count_if(host.seen.begin() + qsizetype(mark), host.seen.end(),
        [](const Seen& s) { return s.tag == "syal" && s.handled; }));
    const int waiting = host.session->WaitingMessages(host.SlotOf(IdA));
    const int notPassed = ann.Told("LT358");
    EXPECT_EQ(handled + waiting + notPassed, Lines);
    // At most what the budget pays for within the time a line may wait.
    const int perSecond = int(limits.budgetBytesPerSecond / limits.smallMessageBytes);
    EXPECT_LE(waiting, perSecond * limits.delayedChatMs / 1000 + 1);
    EXPECT_GT(waiting, 0);
    // What waited goes on, in order, as the budget pays for it.
    ReadingSeconds(int(limits.delayedChatMs / 1000) + 1);
    const QStringList got = bob.Payloads("syal");
    ASSERT_EQ(got.size(), handled + waiting);
    for (int line = 1; line < got.size(); ++line)
        EXPECT_LT(got[line - 1].toInt(), got[line].toInt()) << line;
    EXPECT_TRUE(ann.Open());
}

TEST_F(MemberBudget, TheBudgetRefillsThirtyTwoLinesASecond)
{
    // A full budget: 64 lines at once.
    QByteArray burst;
    for (int line = 0; line < 200; ++line)
        burst += EncodeNetMessage("syal" + IdA + QString("line %1").arg(line));
    Mark();
    ann.SendBytes(burst);
    Settle(ann, IdA, 200);
    EXPECT_EQ(host.ChatRowsWith("line "), 64);
    host.clock.Advance(100);
    host.session->Sweep();
    EXPECT_EQ(host.ChatRowsWith("line "), 67); // a tenth of a second: three more
    host.clock.Advance(900);
    host.session->Sweep();
    EXPECT_EQ(host.ChatRowsWith("line "), 64 + 32);
}

// A second's work on a long burst: while the host works through it the clock
// moves on (40 ms for each line it cannot keep), so a message later in the burst
// could find budget while older ones still wait.
TEST_F(MemberBudget, AMessageThatFindsBudgetNeverOvertakesOlderOnesStillWaiting)
{
    QObject::connect(host.session.get(), &PeerSession::MessageReceived, [this](int, const QString&, bool handled) {
        if (!handled)
            host.clock.Advance(40);
    });
    QByteArray burst;
    for (int line = 0; line < 200; ++line)
        burst += EncodeNetMessage("syal" + IdA + QString("long line %1 ").arg(line, 3, 10, QChar('0')) + QString(1000, 'l'));
    burst += EncodeNetMessage(Score(IdA, 7));
    Mark();
    ann.SendBytes(burst);
    for (int second = 0; second < 60 && bob.Count("bmuh") == 0; ++second)
        ReadingSeconds(1);
    ASSERT_TRUE(bob.WaitFor("bmuh"));
    // The score came last in the burst and is handled after every line that waited.
    int lastLine = -1, score = -1;
    for (size_t i = mark; i < host.seen.size(); ++i) {
        if (!host.seen[i].handled)
            continue;
        if (host.seen[i].tag == "syal")
            lastLine = int(i);
        else if (host.seen[i].tag == "bmuh")
            score = int(i);
    }
    EXPECT_GT(score, lastLine);
    bob.Pump();
    EXPECT_EQ(bob.received.back().tag, "bmuh");
}

// What waits for the budget, at the exact edge of each of its bounds: chat up to
// its bytes (one line past is dropped and told), everything else up to its own
// (one message past closes the sender, told why). With bounds of 8 KiB, one read
// takes all: 2 short messages use up the budget the login left; then 8 of 1,024
// bytes each (their bytes and their keeping) fill 8 KiB exactly.
TEST(WaitingBounds, ChatAndOtherMessagesWaitUpToTheirBytesExactly)
{
    struct Case {
        const char* name;
        bool chat;
        bool onePast;
    };
    // A payload of 946 characters waits as 4 + 10 + 946 + 64 = 1,024 bytes.
    const QString line(946, 'w');
    const QString cells = ListText({ "x", QString(188, 'a'), QString(188, 'b'), QString(188, 'c'), QString(188, 'd'), QString(187, 'e') });
    ASSERT_EQ(cells.size(), 946);
    for (const Case& c : { Case { "chat at the bound", true, false }, Case { "chat one past", true, true },
             Case { "others at the bound", false, false }, Case { "others one past", false, true } }) {
        SCOPED_TRACE(c.name);
        SessionRig host("Hal", HostId);
        SessionLimits limits;
        limits.budgetBurstBytes = 10 * limits.smallMessageBytes;
        limits.delayedChatBytes = limits.delayedBytes = 8 * 1024;
        host.UseLimits(limits);
        ASSERT_TRUE(host.Host());
        RawPeer ann;
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        // A second in, its budget is full: ten messages.
        host.clock.Advance(1000);
        host.session->Sweep();
        const size_t mark = host.seen.size();
        QByteArray burst;
        for (int n = 0; n < 10; ++n)
            burst += EncodeNetMessage(c.chat ? "syal" + IdA + "pass" : Score(IdA, n % 24));
        for (int n = 0; n < 8; ++n)
            burst += EncodeNetMessage(c.chat ? "syal" + IdA + line : "bmuc" + IdA + cells);
        if (c.onePast)
            burst += EncodeNetMessage(c.chat ? "syal" + IdA + "x" : "busy" + IdA);
        ASSERT_LT(burst.size(), limits.readShareBytes);
        ann.SendBytes(burst);
        const int sent = 18 + (c.onePast ? 1 : 0);
        ASSERT_TRUE(WaitUntil([&] {
            ann.Pump();
            return int(host.seen.size() - mark) + host.session->WaitingMessages(host.SlotOf(IdA)) >= sent
                || !ann.Open();
        }));
        if (c.chat) {
            EXPECT_EQ(host.session->WaitingMessages(host.SlotOf(IdA)), 8);
            EXPECT_TRUE(ann.Open());
            EXPECT_EQ(ann.Count("sybl", "LT358 1 "), c.onePast ? 1 : 0);
            EXPECT_EQ(ann.Count("sybl", "LT358"), c.onePast ? 1 : 0);
        } else if (c.onePast) {
            EXPECT_TRUE(ann.WaitClosed());
            EXPECT_EQ(ann.Count("sybl", "LT361"), 1);
        } else {
            EXPECT_EQ(host.session->WaitingMessages(host.SlotOf(IdA)), 8);
            EXPECT_TRUE(ann.Open());
            EXPECT_EQ(ann.Count("sybl", "LT361"), 0);
        }
    }
}

// A member that reads next to nothing from now on, and whose system takes little for it.
void StopReading(RawPeer& peer)
{
    peer.Pump();
    peer.socket->setReadBufferSize(1);
}

constexpr int SmallReceiveBuffer = 4096;

TEST(SlowReaders, AMemberThatFallsBehindMissesChatStaysInAndIsToldHowManyLines)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer reader, sleeper;
    sleeper.receiveBuffer = SmallReceiveBuffer;
    ASSERT_TRUE(Admit(reader, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(sleeper, host, IdB, "Bob"));
    StopReading(sleeper);
    const int slot = host.SlotOf(IdB);
    qint64 most = 0;
    // Lines as long as a chat line may be, more than the system's buffers take.
    const int lines = 2000;
    for (int line = 0; line < lines; ++line) {
        host.session->SendChat(QString("line %1 ").arg(line, 4, 10, QChar('0')) + QString(4000, 's'), false, -1);
        WaitUntil([&] {
            reader.socket->readAll();
            return host.session->Sockets().UnsentBytes(host.SlotOf(IdA)) == 0;
        }, 1000);
        most = std::max(most, host.session->Sockets().UnsentBytes(slot));
    }
    // It owes at most its bound and one line.
    EXPECT_LE(most, SessionLimits {}.slowReaderChatBytes + 4100);
    EXPECT_EQ(host.SlotOf(IdB), slot);
    // Reading again, it gets what it was sent, and how many lines it missed.
    sleeper.socket->setReadBufferSize(0);
    ASSERT_TRUE(WaitUntil([&] {
        sleeper.Pump();
        return host.session->Sockets().UnsentBytes(slot) == 0;
    }));
    host.session->SendChat("caught up", false, -1);
    ASSERT_TRUE(sleeper.WaitFor("syal", "caught up"));
    const int missed = sleeper.Told("LT362");
    const QStringList got = sleeper.Payloads("syal");
    EXPECT_GT(missed, 0);
    EXPECT_EQ(got.size() - 1 + missed, lines);
    for (int line = 1; line + 1 < got.size(); ++line)
        EXPECT_LT(got[line - 1].left(9), got[line].left(9)) << line;
}

TEST(SlowReaders, AllMembersTogetherOweNoMoreThanTheirBoundAndTheSlowestGo)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.totalWriteLimit = 512 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    RawPeer reader;
    ASSERT_TRUE(Admit(reader, host, IdA, "Ann"));
    std::vector<std::unique_ptr<RawPeer>> sleepers;
    for (int n = 0; n < 4; ++n) {
        sleepers.push_back(std::make_unique<RawPeer>());
        sleepers.back()->receiveBuffer = SmallReceiveBuffer;
        ASSERT_TRUE(Admit(*sleepers.back(), host, NumberedId(n), QString("Sleeper%1").arg(n)));
        StopReading(*sleepers.back());
    }
    const auto anyClosed = [&] {
        for (int n = 0; n < 4; ++n)
            if (host.SlotOf(NumberedId(n)) < 0)
                return true;
        return false;
    };
    // A shared-link list of ten long addresses, sent again and again: not
    // chat, so it is never left out, and the system's buffers fill.
    host.tables.linkList.Reset(2, 10);
    for (int row = 0; row < 10; ++row)
        host.tables.linkList.Cell(0, row) = QString("http://example.invalid/%1/").arg(row) + QString(10000, 'p');
    qint64 most = 0;
    for (int round = 0; round < 200 && !anyClosed(); ++round) {
        host.session->SendLinkList(-1);
        WaitUntil([&] {
            reader.socket->readAll();
            return host.session->Sockets().UnsentBytes(host.SlotOf(IdA)) == 0;
        }, 1000);
        most = std::max(most, host.session->Sockets().TotalUnsent());
        host.clock.Advance(1000);
        host.session->Sweep();
    }
    EXPECT_TRUE(anyClosed());
    // Past the bound by at most the lists of the second before the sleepers counted as slow.
    EXPECT_LE(most, limits.totalWriteLimit + 4 * 2 * 101000);
    EXPECT_TRUE(reader.Open());
    EXPECT_TRUE(host.session->Hosting());
}

// The bound on what all members together owe, at its exact edge: at the bound
// nobody goes; one message past it, the member that takes nothing and owes the
// most goes, and the one that owes less stays, since that brings the rest within it.
TEST(SlowReaders, TheBoundOfAllClosesTheMemberOwingMostAtItsExactEdge)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.totalWriteLimit = 8 * 1024 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    RawPeer more, less;
    more.receiveBuffer = less.receiveBuffer = SmallReceiveBuffer;
    ASSERT_TRUE(Admit(more, host, IdB, "More"));
    ASSERT_TRUE(Admit(less, host, IdC, "Less"));
    StopReading(more);
    StopReading(less);
    const auto& sockets = host.session->Sockets();
    // A round trip's answer passes every bound on its way: it fills what each owes.
    const auto fill = [&](const QString& id, qint64 owed) {
        const int slot = host.SlotOf(id);
        for (int n = 0; n < 400 && sockets.UnsentBytes(slot) < owed; ++n) {
            host.session->SendNetMessage("ring" + HostId + QString(128 * 1024, 'r'), slot, -1);
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
        }
        return sockets.UnsentBytes(slot) >= owed;
    };
    ASSERT_TRUE(fill(IdB, 5 * 1024 * 1024));
    ASSERT_TRUE(fill(IdC, 1024 * 1024));
    // Over three sweeps neither takes anything.
    for (int sweep = 0; sweep < 3; ++sweep) {
        WaitUntil([] { return false; }, 50);
        host.clock.Advance(1000);
        host.session->Sweep();
    }
    // Members that read nothing cannot see their connections end: the host's side tells.
    const auto in = [&](const QString& id) { return host.SlotOf(id) >= 1; };
    ASSERT_TRUE(in(IdB) && in(IdC));
    // A message to the member owing less that brings what all owe to the bound and
    // past it by `past` bytes, or by as little as a message can; sent right before
    // its sweep. The member owing more is sent nothing more: the system may take a
    // few bytes of a new message even for a member that reads nothing, and that
    // counts as taking.
    const qint64 head = 4 + 10 + 1; // tag, identity, end mark
    const auto toTheBound = [&](qint64 past) {
        const qint64 gap = limits.totalWriteLimit - sockets.TotalUnsent();
        const qint64 filler = std::max<qint64>(0, gap + past - head);
        host.session->SendNetMessage("ring" + HostId + QString(int(filler), 'r'), host.SlotOf(IdC), -1);
    };
    toTheBound(0);
    ASSERT_EQ(sockets.TotalUnsent(), limits.totalWriteLimit);
    host.session->Sweep();
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(in(IdB));
    EXPECT_TRUE(in(IdC));
    toTheBound(1);
    ASSERT_GT(sockets.TotalUnsent(), limits.totalWriteLimit);
    ASSERT_GT(sockets.UnsentBytes(host.SlotOf(IdB)), sockets.UnsentBytes(host.SlotOf(IdC)));
    host.session->Sweep();
    EXPECT_TRUE(WaitUntil([&] { return !in(IdB); }));
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(in(IdC));
}

// A score of the host's own, its cells as long as a score's may be.
QString LongScore(int test)
{
    const QString cell(128, 'w');
    return "bmu" + QString(QChar('a' + test % 24)) + HostId + ListText({ "Hal", cell, cell, cell, cell, cell });
}

// Each member is written at most its share of the bound of all ahead, the bound
// divided by the members let in, and what else it is sent waits in the held log.
TEST(SlowReaders, EachMemberIsWrittenAheadAtMostItsShareOfTheBoundOfAll)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.totalWriteLimit = 4 * 1024 * 1024;
    limits.writeAheadBytes = limits.totalWriteLimit; // only the share bounds it
    limits.heldKeptBytes = 64 * 1024 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    RawPeer sleeper;
    sleeper.receiveBuffer = SmallReceiveBuffer;
    ASSERT_TRUE(Admit(sleeper, host, IdB, "Sleeper"));
    std::vector<std::unique_ptr<RawPeer>> readers;
    for (int n = 0; n < 3; ++n) {
        readers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(Admit(*readers.back(), host, NumberedId(n), QString("Reader%1").arg(n)));
    }
    StopReading(sleeper);
    const qint64 share = limits.totalWriteLimit / 4;
    const int slot = host.SlotOf(IdB);
    const qint64 scoreBytes = EncodeNetMessage(LongScore(0)).size();
    // Past what the system's buffers take, until some waits in the held log; the
    // readers take all they are sent as it comes, however busy the machine, so
    // only the sleeper falls behind.
    const auto readersTookAll = [&] {
        for (auto& reader : readers)
            reader->socket->readAll();
        for (int n = 0; n < 3; ++n)
            if (host.session->Sockets().UnsentBytes(host.SlotOf(NumberedId(n))) > 0)
                return false;
        return true;
    };
    // Its unsent bytes as the first message waits in the held log, and the most
    // at any time (the system may take more of them later, and the held log
    // then refills them a chunk at a time).
    qint64 whenHeld = -1;
    qint64 most = 0;
    for (int n = 0, after = 0; n < 40000 && after < 500; ++n) {
        host.session->SendNetMessage(LongScore(n), -1, -1);
        if (n % 50 == 0) {
            ASSERT_TRUE(WaitUntil(readersTookAll, 30000)) << "a reader was not written to";
        }
        const qint64 unsent = host.session->Sockets().UnsentBytes(slot);
        most = std::max(most, unsent);
        if (host.session->HostKeptBytes().held > 0 && after++ == 0)
            whenHeld = unsent;
    }
    EXPECT_LE(most, share);
    EXPECT_GT(whenHeld, share - 2 * scoreBytes) << "held before its share was written, or never"; // right up to its share
}

// What is held past its bound closes a member behind only once it took nothing
// over two sweeps, and never one that runs tests: such a member keeps its place.
TEST(SlowReaders, OnlyAMemberThatTookNothingOverTwoSweepsAndRunsNoTestsIsClosedForWhatIsHeld)
{
    struct Case {
        const char* name;
        bool runsTests;
        int closedAtSweep; // -1: never
    };
    for (const Case& c : { Case { "reads nothing", false, 2 }, Case { "reads nothing and runs tests", true, -1 } }) {
        SCOPED_TRACE(c.name);
        SessionRig host("Hal", HostId);
        SessionLimits limits;
        limits.heldKeptBytes = 64 * 1024;
        limits.writeAheadBytes = 256 * 1024;
        host.UseLimits(limits);
        ASSERT_TRUE(host.Host());
        RawPeer sleeper;
        sleeper.receiveBuffer = SmallReceiveBuffer;
        ASSERT_TRUE(Admit(sleeper, host, IdB, "Sleeper"));
        StopReading(sleeper);
        const int slot = host.SlotOf(IdB);
        // Written as far ahead as it may be, past what the system's buffers take (a
        // round trip's answer passes every bound); a system whose buffers grow as
        // they fill is written to until they take no more.
        for (int settle = 0; settle < 20; ++settle) {
            for (int n = 0; n < 80 && host.session->Sockets().UnsentBytes(slot) < limits.writeAheadBytes + 128 * 1024; ++n) {
                host.session->SendNetMessage("ring" + HostId + QString(128 * 1024, 'r'), slot, -1);
                WaitUntil([] { return false; }, 10);
            }
            const qint64 unsent = host.session->Sockets().UnsentBytes(slot);
            WaitUntil([] { return false; }, 100);
            if (host.session->Sockets().UnsentBytes(slot) == unsent)
                break;
        }
        ASSERT_GE(host.session->Sockets().UnsentBytes(slot), limits.writeAheadBytes);
        if (c.runsTests) {
            sleeper.Send("busy" + IdB);
            ASSERT_TRUE(WaitUntil([&] { return host.session->AnyPeerBusy(); }));
        }
        const auto sweep = [&] {
            WaitUntil([] { return false; }, 50);
            host.clock.Advance(1000);
            host.session->Sweep();
            WaitUntil([] { return false; }, 50);
        };
        sweep(); // what the system's buffers took is behind it now
        // The host's own scores, held for it past the held log's bound.
        for (int n = 0; n < 200; ++n)
            host.session->SendNetMessage(LongScore(n), -1, -1);
        ASSERT_GT(host.session->HostKeptBytes().held, limits.heldKeptBytes);
        for (int n = 1; n <= 3; ++n) {
            sweep();
            const bool closed = c.closedAtSweep >= 0 && n >= c.closedAtSweep;
            EXPECT_EQ(host.SlotOf(IdB) < 1, closed) << "sweep " << n;
        }
    }
}

// A member told of chat left out while the host held messages for it reads why:
// that it ran tests only when it did, else that it took them more slowly than they came.
TEST(SlowReaders, AMemberToldOfChatLeftOutIsToldTheTrueReason)
{
    struct Case {
        const char* name;
        bool runsTests;
        const char* told;
        const char* notTold;
    };
    for (const Case& c : { Case { "fell behind", false, "LT362", "LT357" }, Case { "ran tests", true, "LT357", "LT362" } }) {
        SCOPED_TRACE(c.name);
        SessionRig host("Hal", HostId);
        SessionLimits limits;
        limits.heldChatBytes = 16 * 1024;
        limits.writeAheadBytes = 128 * 1024;
        host.UseLimits(limits);
        ASSERT_TRUE(host.Host());
        RawPeer sleeper;
        sleeper.receiveBuffer = SmallReceiveBuffer;
        ASSERT_TRUE(Admit(sleeper, host, IdB, "Sleeper"));
        StopReading(sleeper);
        const int slot = host.SlotOf(IdB);
        if (c.runsTests) {
            sleeper.Send("busy" + IdB);
            ASSERT_TRUE(WaitUntil([&] { return host.session->AnyPeerBusy(); }));
        } else {
            // Behind past its write-ahead: what it is sent next waits in the held log.
            for (int n = 0; n < 80 && host.session->Sockets().UnsentBytes(slot) < limits.writeAheadBytes + 64 * 1024; ++n) {
                host.session->SendNetMessage("ring" + HostId + QString(64 * 1024, 'r'), slot, -1);
                WaitUntil([] { return false; }, 10);
            }
            host.session->SendNetMessage(LongScore(0), -1, -1);
        }
        for (int line = 0; line < 100; ++line)
            host.session->SendChat(QString("line %1 ").arg(line) + QString(1000, 'l'), false, -1);
        sleeper.socket->setReadBufferSize(0);
        if (c.runsTests)
            sleeper.Send("imdn" + IdB);
        ASSERT_TRUE(WaitUntil([&] { return sleeper.Count("syal", "line 99 ") == 1; }, 20000));
        EXPECT_GT(sleeper.Count("sybl", c.told), 0);
        EXPECT_EQ(sleeper.Count("sybl", c.notTold), 0);
    }
}

// Lists the host holds because members join or rename are its own: 150 members
// that run tests rename one at a time with a chat line between, each with
// somewhat shorter fields, and the newcomer that joined after them stays,
// whether it reads or runs tests itself. Only its budget paid for the lists its
// arrival sent, as each renamer's paid for its rename's.
TEST(HeldForMembers, ListsHeldForJoinsAndRenamesAreTheHostsOwnAndNoNewcomerIsClosedForThem)
{
    constexpr int Attackers = 150;
    constexpr int Renames = 40;
    for (const bool newcomerRuns : { false, true }) {
        SCOPED_TRACE(newcomerRuns ? "the newcomer runs tests" : "the newcomer reads");
        SessionRig host("Hal", HostId);
        ASSERT_TRUE(host.Host());
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        const auto field = [&](int length, int shorter) { return smile.repeated(length - shorter); };
        std::vector<std::unique_ptr<RawPeer>> attackers;
        for (int n = 0; n < Attackers; ++n) {
            attackers.push_back(std::make_unique<RawPeer>());
            RawPeer& attacker = *attackers.back();
            ASSERT_TRUE(attacker.Connect(host.Port()));
            const QString id = NumberedId(n);
            QByteArray login;
            for (const QString& message : { "guid" + id + id, "name" + id + QString("Attacker%1").arg(n),
                     "opsy" + id + field(128, 0), "cput" + id + field(128, 0), "cpus" + id + field(64, 0),
                     "memi" + id + field(64, 0), "come" + id + field(256, 0), "amin" + id, "busy" + id })
                login += EncodeNetMessage(message);
            attacker.SendBytes(login);
        }
        // They read what they are sent and drop it, as a program running tests does.
        const auto drain = [&] {
            for (auto& attacker : attackers)
                attacker->socket->readAll();
        };
        ASSERT_TRUE(WaitUntil([&] {
            drain();
            return std::count(host.tables.peerBusy.begin(), host.tables.peerBusy.end(), true) == Attackers;
        }, 60000));
        RawPeer newcomer;
        ASSERT_TRUE(Admit(newcomer, host, IdA, "Newt"));
        // A line after its admission keeps the lists that admission sent in the held
        // log: the lines held with them are read with the names of their time.
        newcomer.Send("syal" + IdA + "hello all");
        // The line waits for the newcomer's budget, which paid for the lists its arrival sent.
        ASSERT_TRUE(WaitUntil([&] {
            drain();
            host.clock.Advance(100);
            host.session->Sweep();
            return host.ChatRowsWith("hello all") == 1;
        }, 60000));
        newcomer.received.clear();
        QObject::connect(newcomer.socket.get(), &QTcpSocket::readyRead, newcomer.socket.get(), [&newcomer] {
            newcomer.Pump();
            // Only what tells of this test is kept: the lists come large and often.
            std::erase_if(newcomer.received,
                [](const NetMessage& m) { return m.tag != "sybl" && !m.payload.contains(u"all told"); });
        });
        if (newcomerRuns) {
            newcomer.Send("busy" + IdA);
            ASSERT_TRUE(WaitUntil([&] { return host.tables.peerBusy[size_t(host.SlotOf(IdA))]; }));
        }
        for (int n = 0; n < Renames; ++n) {
            const QString id = NumberedId(n);
            RawPeer& attacker = *attackers[size_t(n)];
            attacker.Send("cput" + id + field(128, n + 1));
            attacker.Send("name" + id + QString("Renamed%1").arg(n));
            attacker.Send("syal" + id + QString("line after rename %1").arg(n));
            // The line waits for the attacker's budget, which paid for the lists its rename sent.
            ASSERT_TRUE(WaitUntil([&] {
                drain();
                host.clock.Advance(100);
                host.session->Sweep();
                return host.ChatRowsWith(QString("line after rename %1").arg(n)) == 1;
            }, 60000));
        }
        EXPECT_TRUE(newcomer.Open());
        EXPECT_EQ(host.SlotOf(IdA), 1 + Attackers);
        if (newcomerRuns) {
            newcomer.Send("imdn" + IdA);
            ASSERT_TRUE(WaitUntil([&] {
                drain();
                return !host.tables.peerBusy[size_t(host.SlotOf(IdA))];
            }));
        }
        // A line of the host's after all that: once the newcomer has it, whatever
        // the host would have told it before has come.
        host.session->SendChat(QStringLiteral("all told"), false, -1);
        EXPECT_TRUE(WaitUntil([&] {
            drain();
            return newcomer.Count("syal", "all told") + newcomer.Count("sybl", "LT462") > 0;
        }, 60000));
        EXPECT_EQ(newcomer.Count("sybl", "LT462"), 0);
        EXPECT_TRUE(newcomer.Open());
        const SessionLimits limits;
        EXPECT_LE(host.session->HostKeptBytes().held, limits.heldKeptBytes + limits.heldChatBytes);
    }
}

} // namespace
} // namespace network::test
