// Who pays for what a member sends, at full size on real sockets: a score bomb
// with many readers, a queue of large messages, a held log filled by one member
// while many run tests, members that do not read beside ordinary score traffic,
// and a ping flood. Each case checks who is closed, who is told, and the bytes
// the host keeps on the members' behalf.
#include "network/field_bounds.h"
#include "session_rig.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include <sys/socket.h>

namespace network::test {
namespace {

using Peers = std::vector<std::unique_ptr<RawPeer>>;

QString Score(const QString& id, int test, const QString& cell = "99.00%")
{
    return "bmu" + QString(QChar('a' + test)) + id + ListText({ "x", "100 U", cell, "4", "5", "" });
}

// Members of machines of their own: each connects from an address of its own.
Peers AdmitMany(SessionRig& host, int count, int firstId = 0, int receiveBuffer = 0)
{
    Peers peers;
    for (int n = 0; n < count; ++n) {
        peers.push_back(std::make_unique<RawPeer>());
        peers.back()->receiveBuffer = receiveBuffer;
        const int member = firstId + n;
        const QString from = QString("127.1.%1.%2").arg(member / 250).arg(member % 250 + 1);
        if (!Admit(*peers.back(), host, NumberedId(member), QString("P%1").arg(member), from))
            ADD_FAILURE() << "member " << n << " not admitted";
        // The user lists each admission sends are read as they come.
        if (n % 16 == 15)
            for (auto& peer : peers)
                peer->socket->readAll();
    }
    for (auto& peer : peers)
        peer->socket->readAll();
    return peers;
}

std::vector<std::unique_ptr<SessionRig>> JoinMany(SessionRig& host, int count)
{
    std::vector<std::unique_ptr<SessionRig>> members;
    for (int n = 0; n < count; ++n) {
        members.push_back(std::make_unique<SessionRig>(QString("Real%1").arg(n), NumberedId(1000 + n)));
        members.back()->session->SetConnectTarget("127.0.0.1", host.Port(), false);
        members.back()->session->JoinServer(-2);
        if (!WaitUntil([&] { return members.back()->session->Admitted(); }))
            ADD_FAILURE() << "real member " << n << " not admitted";
    }
    return members;
}

// The scores a raw member has read, each as its cells.
std::vector<QStringList> ScoresRead(RawPeer& peer)
{
    peer.Pump();
    std::vector<QStringList> scores;
    for (const NetMessage& message : peer.received)
        if (message.tag.startsWith("bmu"))
            scores.push_back(message.payload.split(QChar(0)));
    return scores;
}

// Reads what arrives as it arrives: a notice that came just before the host
// closed the connection is kept even when the close is abrupt.
void ReadAsItComes(RawPeer& peer)
{
    QObject::connect(peer.socket.get(), &QTcpSocket::readyRead, peer.socket.get(), [&peer] { peer.Pump(); });
}

struct PeakBytes {
    void Sample(const PeerSession& session)
    {
        const PeerSession::KeptBytes now = session.HostKeptBytes();
        total = std::max(total, now.Total());
        unsent = std::max(unsent, now.unsent);
        held = std::max(held, now.held);
        waiting = std::max(waiting, now.waiting);
        receiving = std::max(receiving, now.receiving);
    }
    qint64 total = 0, unsent = 0, held = 0, waiting = 0, receiving = 0;
};

constexpr qint64 MiB = 1024 * 1024;

TEST(SenderPays, AScoreBombIsCutOrRefusedAtItsSenderAndNoReaderIsClosed)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    Peers readers = AdmitMany(host, 20);
    auto members = JoinMany(host, 8);
    RawPeer bomber;
    ASSERT_TRUE(Admit(bomber, host, IdB, "Bomber"));
    ReadAsItComes(bomber);
    // One write: 24 scores with a field of half a million characters, and 24 with
    // one of ten thousand.
    QByteArray bomb;
    for (int test = 0; test < 24; ++test)
        bomb += EncodeNetMessage(Score(IdB, test, QString(500000, 'b')));
    for (int test = 0; test < 24; ++test)
        bomb += EncodeNetMessage(Score(IdB, test, QString(10000, 'c')));
    bomber.SendBytes(bomb);
    PeakBytes peak;
    // The cut scores each cost their length, and the refused ones each byte read:
    // the last wait for the budget to pay for them.
    ASSERT_TRUE(WaitUntil([&] {
        host.clock.Advance(500);
        host.session->Sweep();
        peak.Sample(*host.session);
        for (auto& reader : readers)
            if (ScoresRead(*reader).size() < 24)
                return false;
        for (auto& member : members)
            if (member->window.scores.size() < 24)
                return false;
        return bomber.Told("LT460") == 24 && bomber.Told("LT461") == 24;
    }, 120000));
    const QString cut(ScoreCellLength, 'c');
    for (auto& reader : readers) {
        EXPECT_TRUE(reader->Open());
        const std::vector<QStringList> scores = ScoresRead(*reader);
        ASSERT_EQ(scores.size(), 24u);
        for (const QStringList& cells : scores)
            EXPECT_EQ(cells.value(2), cut);
    }
    for (auto& member : members) {
        EXPECT_TRUE(member->session->Admitted());
        EXPECT_EQ(member->tables.scoreTable.Cell(23, 2, 0), cut);
        EXPECT_EQ(member->ChatRowsWith("LT360"), 0);
    }
    EXPECT_TRUE(bomber.Open());
    EXPECT_EQ(host.ChatRowsWith("LT158"), 0); // nobody left
    // What the host kept at most: the cut scores on their way, and a refused
    // message's bytes never.
    EXPECT_LE(peak.receiving, MaxMemberMessageBytes);
    EXPECT_LT(peak.total, 2 * MiB);
}

// Messages too long to take are refused and paid for byte by byte as they are
// read; what a member sends past what its budget paid for waits in the system,
// not in the host, and is read, in order, as the budget pays for it.
TEST(SenderPays, LargeMessagesAreRefusedAndPaidForAndWhatElseASenderQueuesWaitsInTheSystem)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    Peers readers = AdmitMany(host, 5);
    RawPeer sender;
    ASSERT_TRUE(Admit(sender, host, IdB, "Sender"));
    ReadAsItComes(sender);
    const int slot = host.SlotOf(IdB);
    const SessionLimits limits;
    PeakBytes peak;
    // 300 comments of a million characters: each refused as it comes, its bytes
    // read only as the budget pays for them (about 8 s each).
    const QByteArray huge = EncodeNetMessage("come" + IdB + QString(1000000, 'm'));
    for (int n = 0; n < 300; ++n) {
        sender.socket->write(huge);
        WaitUntil([&] {
            peak.Sample(*host.session);
            // What was read never runs ahead of what the budget paid for by more than a read.
            EXPECT_LE(host.session->BytesRead(slot) - 8 * (limits.smallMessageBytes + 1000),
                limits.budgetBurstBytes + limits.budgetBytesPerSecond * host.clock.Milliseconds() / 1000
                    + limits.readShareBytes);
            host.clock.Advance(8000);
            host.session->Sweep();
            return sender.socket->bytesToWrite() < 2 * huge.size();
        }, 10000);
    }
    ASSERT_TRUE(WaitUntil([&] {
        peak.Sample(*host.session);
        host.clock.Advance(8000);
        host.session->Sweep();
        return sender.Told("LT461") == 300;
    }, 60000));
    EXPECT_TRUE(sender.Open());
    EXPECT_LE(peak.receiving, MaxMemberMessageBytes);
    EXPECT_LT(peak.total, 1 * MiB);
    // 300 comments each just within a message's bound, in one write: what the
    // budget pays for is read, the rest waits in the system and the sender stays.
    host.clock.Advance(10000);
    host.session->Sweep();
    WaitUntil([] { return false; }, 200);
    const qint64 readBefore = host.session->BytesRead(slot);
    const size_t mark = host.seen.size();
    QByteArray queue;
    for (int n = 0; n < 300; ++n)
        queue += EncodeNetMessage("come" + IdB + QString(60000, 'q') + QString::number(n));
    sender.SendBytes(queue);
    // Once the budget is spent (messages wait for it) and a line of two others
    // has gone through the host after that, what more the host would read is in.
    ASSERT_TRUE(WaitUntil([&] {
        peak.Sample(*host.session);
        return host.session->WaitingMessages(slot) > 0 || host.session->ReadWaitsForBudget(slot);
    }, 60000));
    readers[0]->Send("syal" + NumberedId(0) + "a line after the budget was spent");
    ASSERT_TRUE(readers[1]->WaitFor("syal", "a line after the budget was spent"));
    peak.Sample(*host.session);
    EXPECT_LE(host.session->BytesRead(slot) - readBefore,
        limits.budgetBurstBytes + MaxMemberMessageBytes + limits.readShareBytes);
    EXPECT_GT(sender.socket->bytesToWrite() + qint64(queue.size()) - (host.session->BytesRead(slot) - readBefore), 0);
    const auto handled = [&] {
        int count = 0;
        for (size_t i = mark; i < host.seen.size(); ++i)
            count += host.seen[i].slot == slot && host.seen[i].tag == "come" && host.seen[i].handled ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] {
        peak.Sample(*host.session);
        host.clock.Advance(2000);
        host.session->Sweep();
        return handled() == 300;
    }, 60000));
    EXPECT_TRUE(sender.Open());
    EXPECT_EQ(sender.Count("sybl", "LT361"), 0);
    EXPECT_TRUE(host.tables.hardwareTable.Cell(5, slot).startsWith("qqq"));
    EXPECT_LE(peak.waiting, limits.delayedBytes);
    EXPECT_LT(peak.total, 1 * MiB);
    for (auto& reader : readers)
        EXPECT_TRUE(reader->Open());
}

// A member that sends bytes with no end of message pays for each byte read: what
// it sends past its budget waits in the system, the others talk on, and once it
// has gone on far past the longest message after it was told, it is closed, told why.
TEST(SenderPays, AMessageWithoutEndIsPaidForAsItIsReadAndClosedFarPastTheLongest)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer streamer, ann, bob;
    ASSERT_TRUE(Admit(streamer, host, IdC, "Streamer"));
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    ReadAsItComes(streamer);
    const int slot = host.SlotOf(IdC);
    host.clock.Advance(10000);
    host.session->Sweep();
    const SessionLimits limits;
    const qint64 before = host.session->BytesRead(slot);
    streamer.socket->write("syal" + IdC.toLatin1() + QByteArray(8 * MiB, 'e'));
    ASSERT_TRUE(streamer.WaitFor("sybl", "LT461 1 "));
    // The clock stands still: once the budget is spent and the others' line has
    // gone through the host after that, no more is read than the budget paid for.
    ASSERT_TRUE(WaitUntil([&] { return host.session->ReadWaitsForBudget(slot); }));
    ann.Send("syal" + IdA + "still talking");
    EXPECT_TRUE(bob.WaitFor("syal", "still talking"));
    EXPECT_LE(host.session->BytesRead(slot) - before, limits.budgetBurstBytes + 2 * limits.readShareBytes);
    EXPECT_TRUE(streamer.Open());
    // As the budget pays, more is read, until the message has gone on far past
    // the longest the host reads to its end.
    ASSERT_TRUE(WaitUntil([&] {
        host.clock.Advance(1000);
        host.session->Sweep();
        return !streamer.Open();
    }, 30000));
    EXPECT_EQ(streamer.Count("sybl", "LT760"), 1);
    EXPECT_EQ(streamer.Count("sybl", "LT461"), 1);
    EXPECT_LE(host.session->BytesRead(slot) - before, MaxMessageBytes + limits.budgetBurstBytes + limits.readShareBytes);
    EXPECT_TRUE(ann.Open());
    EXPECT_TRUE(bob.Open());
}

TEST(SenderPays, AHeldLogFilledByOneMemberClosesThatMemberAndNoMemberThatRunsTests)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.heldKeptBytes = 512 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    Peers running = AdmitMany(host, 10);
    RawPeer filler, other;
    ASSERT_TRUE(Admit(filler, host, IdB, "Filler"));
    ASSERT_TRUE(Admit(other, host, IdC, "Other"));
    ReadAsItComes(filler);
    for (int n = 0; n < 10; ++n)
        running[size_t(n)]->Send("busy" + NumberedId(n));
    ASSERT_TRUE(WaitUntil([&] { return std::count(host.tables.peerBusy.begin(), host.tables.peerBusy.end(), true) == 10; }));
    other.Send(Score(IdC, 0));
    ASSERT_TRUE(filler.WaitFor("bmua"));
    // The filler sends as much as its budget lets it, each score as long as a score may be.
    const QString cell(ScoreCellLength, 'f');
    const int fillerSlot = host.SlotOf(IdB);
    PeakBytes peak;
    int handled = 0;
    for (int second = 0; second < 120 && filler.Open() && filler.Count("sybl", "LT462") == 0; ++second) {
        QByteArray burst;
        for (int n = 0; n < 32; ++n)
            burst += EncodeNetMessage("bmu" + QString(QChar('a' + n % 24)) + IdB + ListText({ "x", cell, cell, cell, cell, cell }));
        filler.SendBytes(burst);
        handled += 32;
        WaitUntil([&] {
            peak.Sample(*host.session);
            int seen = 0;
            for (const Seen& s : host.seen)
                seen += s.slot == fillerSlot && s.tag.startsWith("bmu") && s.handled ? 1 : 0;
            return seen >= handled || !filler.Open();
        });
        host.clock.Advance(1000);
        host.session->Sweep();
        other.socket->readAll();
    }
    EXPECT_TRUE(filler.WaitClosed());
    EXPECT_EQ(filler.Count("sybl", "LT462"), 1);
    EXPECT_LE(peak.held, limits.heldKeptBytes + 2048);
    EXPECT_TRUE(other.Open());
    // Every member that ran tests is still in and, once its run ends, gets what
    // the others sent; the filler's messages went with it.
    for (int n = 0; n < 10; ++n) {
        RawPeer& member = *running[size_t(n)];
        ASSERT_TRUE(member.Open()) << n;
        member.Send("imdn" + NumberedId(n));
    }
    for (int n = 0; n < 10; ++n) {
        RawPeer& member = *running[size_t(n)];
        ASSERT_TRUE(member.WaitFor("bmua")) << n;
        EXPECT_EQ(member.Count("sybl", "LT359") + member.Count("sybl", "LT462"), 0) << n;
        int fromFiller = 0;
        for (const NetMessage& message : member.received)
            fromFiller += message.tag.startsWith("bmu") && message.identity == IdB ? 1 : 0;
        EXPECT_EQ(fromFiller, 0) << n;
    }
}

// Members that sent much while one member ran tests, and then left, leave what
// they sent charged to nobody there: when newcomers' scores take the held log
// past its bound, that goes first, and a member still there that sent a little
// is neither closed nor loses its scores.
TEST(SenderPays, WhatDepartedMembersLeftInTheHeldLogGoesBeforeAnyMemberStillThere)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.heldKeptBytes = 512 * 1024;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    RawPeer holder, innocent;
    ASSERT_TRUE(Admit(holder, host, IdA, "Holder"));
    ASSERT_TRUE(Admit(innocent, host, IdB, "Innocent"));
    host.clock.Advance(2000); // they have been in a while: their budgets are full
    host.session->Sweep(); // and the bytes they send come from now on
    ReadAsItComes(innocent);
    holder.Send("busy" + IdA);
    ASSERT_TRUE(WaitUntil([&] { return host.tables.peerBusy[size_t(host.SlotOf(IdA))]; }));
    // The innocent member runs its 24 tests and ends its run.
    QByteArray run = EncodeNetMessage("busy" + IdB);
    for (int test = 0; test < 24; ++test)
        run += EncodeNetMessage(Score(IdB, test));
    innocent.SendBytes(run + EncodeNetMessage("imdn" + IdB));
    const int innocentSlot = host.SlotOf(IdB);
    // Scores handled from slot since the mark: a slot is used again by later members.
    const auto handledFrom = [&](int slot, size_t mark) {
        int handled = 0;
        for (size_t i = mark; i < host.seen.size(); ++i)
            handled += host.seen[i].slot == slot && host.seen[i].tag.startsWith("bmu") && host.seen[i].handled ? 1 : 0;
        return handled;
    };
    ASSERT_TRUE(WaitUntil([&] { return handledFrom(innocentSlot, 0) == 24; }));
    // Waves of members send long scores, held for the holder, and leave, until
    // what they left nearly fills the held log.
    const QString cell(ScoreCellLength, 'w');
    int waved = 0;
    for (int wave = 0; wave < 3 && host.session->HostKeptBytes().held < limits.heldKeptBytes - 24 * 1024; ++wave) {
        Peers members = AdmitMany(host, 30, 100 + waved);
        host.clock.Advance(2000);
        host.session->Sweep(); // and the bytes they send come from now on
        for (int n = 0; n < 30 && host.session->HostKeptBytes().held < limits.heldKeptBytes - 24 * 1024; ++n) {
            const QString id = NumberedId(100 + waved + n);
            const int slot = host.SlotOf(id);
            const size_t mark = host.seen.size();
            QByteArray scores;
            for (int test = 0; test < 8; ++test)
                scores += EncodeNetMessage("bmu" + QString(QChar('a' + test)) + id + ListText({ "x", cell, cell, cell, cell, cell }));
            members[size_t(n)]->SendBytes(scores);
            ASSERT_TRUE(WaitUntil([&] { return handledFrom(slot, mark) == 8; })) << wave << " " << n;
        }
        waved += 30;
        for (auto& member : members)
            member->socket->abort();
        ASSERT_TRUE(WaitUntil([&] {
            for (int n = 0; n < 30; ++n)
                if (host.SlotOf(NumberedId(100 + waved - 30 + n)) > 0)
                    return false;
            return true;
        }));
    }
    ASSERT_GE(host.session->HostKeptBytes().held, limits.heldKeptBytes - 24 * 1024);
    // Small members join one by one, four short scores each, until the log has
    // passed its bound several times over.
    Peers small;
    for (int n = 0; n < 60 && innocent.Open(); ++n) {
        small.push_back(std::make_unique<RawPeer>());
        const QString id = NumberedId(500 + n);
        ASSERT_TRUE(Admit(*small.back(), host, id, QString("Small%1").arg(n)));
        QByteArray scores;
        for (int test = 0; test < 4; ++test)
            scores += EncodeNetMessage(Score(id, test));
        const int slot = host.SlotOf(id);
        const size_t mark = host.seen.size();
        small.back()->SendBytes(scores);
        ASSERT_TRUE(WaitUntil([&] { return handledFrom(slot, mark) == 4 || !innocent.Open(); }));
        for (auto& peer : small)
            peer->socket->readAll();
    }
    EXPECT_LE(host.session->HostKeptBytes().held, limits.heldKeptBytes + limits.heldChatBytes);
    EXPECT_TRUE(innocent.Open());
    EXPECT_EQ(innocent.Count("sybl", "LT462") + innocent.Count("sybl", "LT360"), 0);
    for (auto& peer : small) {
        EXPECT_TRUE(peer->Open());
        EXPECT_EQ(peer->Count("sybl", "LT462") + peer->Count("sybl", "LT360"), 0);
    }
    // Once its run ends the holder gets every score of those still there.
    holder.Send("imdn" + IdA);
    ASSERT_TRUE(WaitUntil([&] { return int(ScoresRead(holder).size()) >= 24 + 4 * int(small.size()); }));
    int fromInnocent = 0;
    for (const NetMessage& message : holder.received)
        fromInnocent += message.tag.startsWith("bmu") && message.identity == IdB ? 1 : 0;
    EXPECT_EQ(fromInnocent, 24);
}

TEST(SenderPays, MembersThatDoNotReadCostNoReaderItsPlaceBesideScoreTraffic)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    // Members that will not read, with the small buffers of a slow machine.
    Peers sleepers = AdmitMany(host, 200, 0, 4096);
    for (auto& sleeper : sleepers)
        sleeper->socket->setReadBufferSize(1);
    Peers senders = AdmitMany(host, 10, 200);
    Peers readers = AdmitMany(host, 10, 210);
    auto members = JoinMany(host, 3);
    // Ten members send a score with a 4 KB field five times a second for 40 s.
    PeakBytes peak;
    const QString field(4096, 'k');
    for (int second = 0; second < 40; ++second) {
        for (int n = 0; n < 10; ++n) {
            QByteArray scores;
            for (int k = 0; k < 5; ++k)
                scores += EncodeNetMessage(Score(NumberedId(200 + n), (second * 5 + k) % 24, field));
            senders[size_t(n)]->SendBytes(scores);
        }
        const int expected = (second + 1) * 50;
        ASSERT_TRUE(WaitUntil([&] {
            peak.Sample(*host.session);
            for (auto& reader : readers)
                if (int(ScoresRead(*reader).size()) < expected)
                    return false;
            for (auto& sender : senders)
                sender->socket->readAll();
            return true;
        }, 60000)) << second;
        host.clock.Advance(1000);
        host.session->Sweep();
        peak.Sample(*host.session);
    }
    for (auto& reader : readers) {
        EXPECT_TRUE(reader->Open());
        EXPECT_EQ(reader->Count("sybl", "LT360"), 0);
    }
    for (auto& sender : senders)
        EXPECT_TRUE(sender->Open());
    for (auto& member : members) {
        EXPECT_TRUE(member->session->Admitted());
        EXPECT_EQ(member->window.scores.size(), 2000u);
    }
    const SessionLimits limits;
    EXPECT_LE(peak.unsent, limits.totalWriteLimit);
    EXPECT_LE(peak.held, limits.heldKeptBytes + limits.heldChatBytes);
    EXPECT_LT(peak.total, limits.totalWriteLimit + limits.heldKeptBytes);
}

// A flood of pings in one write, from a member running its tests and from one
// that is not: the running member's first ping is a round trip's, answered at
// once; every other ping is paid for.
TEST(SenderPays, APingFloodCountsAgainstItsSendersBudgetAndClosesItTold)
{
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running ? "running its tests" : "idle");
        SessionRig host("Hal", HostId);
        ASSERT_TRUE(host.Host());
        RawPeer flooder, bob, carl;
        ASSERT_TRUE(Admit(flooder, host, IdA, "Flooder"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ASSERT_TRUE(Admit(carl, host, IdC, "Carl"));
        if (running) {
            flooder.Send("busy" + IdA);
            ASSERT_TRUE(WaitUntil([&] { return host.session->AnyPeerBusy(); }));
        }
        host.clock.Advance(2000); // they have been in a while: their budgets are full
        host.session->Sweep(); // and the bytes they send come from now on
        ReadAsItComes(flooder);
        QByteArray flood;
        const QByteArray ping = EncodeNetMessage("ping" + IdA);
        for (int n = 0; n < 200000; ++n)
            flood += ping;
        flooder.SendBytes(flood);
        PeakBytes peak;
        ASSERT_TRUE(WaitUntil([&] {
            peak.Sample(*host.session);
            flooder.Pump();
            return !flooder.Open();
        }, 60000));
        // Its budget's worth answered; the rest waited until the bytes that may
        // wait were full: then it went, told why.
        const int paid = int(SessionLimits {}.budgetBurstBytes / SessionLimits {}.smallMessageBytes);
        EXPECT_EQ(flooder.Count("ring"), (running ? 1 : 0) + paid);
        EXPECT_EQ(flooder.Count("sybl", "LT361"), 1);
        EXPECT_LE(peak.waiting, SessionLimits {}.delayedBytes);
        EXPECT_LE(peak.receiving, MaxMemberMessageBytes);
        // The others talk on as before.
        bob.Send("syal" + IdB + "still here");
        EXPECT_TRUE(carl.WaitFor("syal", "still here"));
        EXPECT_TRUE(bob.Open());
    }
}

// A round-trip test runs in a member's run and waits for each answer before its
// next ping: however many it sends, none waits for the budget (the clock here
// never refills it), so the round-trip tests measure the network and not the
// host's bound. The same pings from a member that runs no tests are paid for,
// each one, and wait once the budget is spent.
TEST(SenderPays, RoundTripsThatWaitForTheirAnswersAreNeverHeldByTheBudget)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.budgetBurstBytes = 16 * limits.smallMessageBytes; // enough to be let in, far fewer than the pings below
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    RawPeer tester, idler;
    ASSERT_TRUE(Admit(tester, host, IdA, "Tester"));
    ASSERT_TRUE(Admit(idler, host, IdB, "Idler"));
    host.clock.Advance(60000); // both budgets full
    host.session->Sweep();
    ReadAsItComes(tester);
    ReadAsItComes(idler);
    tester.Send("busy" + IdA);
    ASSERT_TRUE(WaitUntil([&] { return host.session->AnyPeerBusy(); }));
    for (int n = 1; n <= 60; ++n) {
        tester.Send("ping" + IdA + "payload the host does not keep");
        ASSERT_TRUE(WaitUntil([&] { return tester.Count("ring") == n; })) << "round trip " << n;
    }
    EXPECT_TRUE(tester.Open());

    // The idler's pings, each one a read of its own, until the host keeps one
    // waiting for the budget.
    int answered = 0;
    for (; answered <= 60; ++answered) {
        idler.Send("ping" + IdB);
        ASSERT_TRUE(WaitUntil([&] {
            return idler.Count("ring") > answered || host.session->HostKeptBytes().waiting > 0;
        })) << "ping " << answered + 1 << " was neither answered nor kept";
        if (idler.Count("ring") == answered)
            break;
    }
    EXPECT_EQ(answered, int(limits.budgetBurstBytes / limits.smallMessageBytes));
    // Answered once the budget has paid for it.
    host.clock.Advance(1000 * limits.smallMessageBytes / limits.budgetBytesPerSecond + 1);
    EXPECT_TRUE(WaitUntil([&] { return idler.Count("ring") == answered + 1; })) << "the kept ping was lost";
    EXPECT_TRUE(idler.Open());
}

// The host's clock driven by the real one, for tests that run a while with
// members sending as fast as they can: the budgets fill as they would, and a
// sweep runs each second.
class RealTime {
public:
    explicit RealTime(SessionRig& host) : host(host) { elapsed.start(); }
    void Tick()
    {
        const qint64 real = elapsed.elapsed();
        host.clock.Advance(real - moved);
        moved = real;
        if (real - swept >= 1000) {
            swept = real;
            host.session->Sweep();
        }
    }
    qint64 Elapsed() const { return elapsed.elapsed(); }

private:
    SessionRig& host;
    QElapsedTimer elapsed;
    qint64 moved = 0;
    qint64 swept = 0;
};

// Members writing chat lines of 60,000 bytes as fast as their sockets take them,
// 100 members that read, and a pair that talks: each flooder gets through what
// its budget in bytes pays for, what else it sends waits in the system unread,
// and every line of the pair reaches every reader.
TEST(SenderPays, LongLinesAsFastAsSocketsTakeThemLeaveEveryoneElsesLinesAlone)
{
    for (const int flooding : { 1, 5 }) {
        SCOPED_TRACE(flooding);
        SessionRig host("Hal", HostId);
        ASSERT_TRUE(host.Host());
        Peers readers = AdmitMany(host, 100);
        Peers flooders = AdmitMany(host, flooding, 100);
        RawPeer ann, bob;
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        for (auto* peer : { &ann, &bob })
            ReadAsItComes(*peer);
        for (auto& reader : readers)
            ReadAsItComes(*reader);
        std::vector<QByteArray> lines;
        for (int n = 0; n < flooding; ++n)
            lines.push_back(EncodeNetMessage("syal" + NumberedId(100 + n) + QString(59986, QChar('a' + n))));
        RealTime time(host);
        PeakBytes peak;
        constexpr int PairLines = 412;
        int said = 0;
        qint64 nextLine = 0;
        const auto pairDone = [&] {
            return bob.Count("syal", QString("pair %1 ").arg(PairLines - 1)) == 1;
        };
        while ((said < PairLines || !pairDone()) && time.Elapsed() < 60000) {
            time.Tick();
            for (int n = 0; n < flooding; ++n) {
                QTcpSocket& socket = *flooders[size_t(n)]->socket;
                while (socket.bytesToWrite() < 1024 * 1024)
                    socket.write(lines[size_t(n)]);
            }
            if (said < PairLines && time.Elapsed() >= nextLine) {
                ann.Send("syal" + IdA + QString("pair %1 of the two").arg(said++));
                nextLine += 20;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            peak.Sample(*host.session);
            // Each flooder's received lines are dropped as they are read.
            for (int n = 0; n < flooding; ++n)
                flooders[size_t(n)]->socket->readAll();
        }
        ASSERT_TRUE(pairDone());
        const qint64 flooded = time.Elapsed();
        // Every reader has every line of the pair, and none was told it missed any.
        const auto pairLines = [](RawPeer& peer) { return peer.Count("syal", "of the two"); };
        // However long a busy machine takes to pass on what the flood left queued.
        ASSERT_TRUE(WaitUntil([&] {
            time.Tick();
            for (auto& reader : readers)
                if (pairLines(*reader) < PairLines)
                    return false;
            return true;
        }, 120000));
        EXPECT_EQ(pairLines(bob), PairLines);
        for (auto& reader : readers) {
            EXPECT_TRUE(reader->Open());
            EXPECT_EQ(reader->Count("sybl", "LT362") + reader->Count("sybl", "LT357"), 0);
        }
        // The flooders stay; each got through no more lines than its budget in
        // bytes paid for, and the host read of it little more than that.
        const SessionLimits limits;
        const qint64 paidFor = (limits.budgetBurstBytes + limits.budgetBytesPerSecond * flooded / 1000) / 60000 + 1;
        readers[0]->Pump();
        for (int n = 0; n < flooding; ++n) {
            EXPECT_TRUE(flooders[size_t(n)]->Open()) << n;
            EXPECT_LE(host.session->BytesRead(host.SlotOf(NumberedId(100 + n))),
                (paidFor + 1) * 60000 + limits.readShareBytes + limits.delayedChatBytes)
                << n;
            const auto relayed = std::count_if(readers[0]->received.begin(), readers[0]->received.end(),
                [&](const NetMessage& m) { return m.tag == "syal" && m.identity == NumberedId(100 + n); });
            EXPECT_LE(relayed, paidFor) << n;
        }
        EXPECT_LE(peak.waiting, flooding * (limits.delayedChatBytes + limits.delayedBytes));
        EXPECT_LE(peak.receiving, flooding * MaxMemberMessageBytes);
    }
}

// What a member reads, counted on the bytes as they come: chat lines by the
// identity they came with, and the host's notices with a given text.
class Tally {
public:
    explicit Tally(RawPeer& peer)
    {
        QObject::connect(peer.socket.get(), &QTcpSocket::readyRead, peer.socket.get(), [this, &peer] {
            for (const Frame& frame : cutter.AppendFrames(peer.socket->readAll())) {
                if (frame.bytes.startsWith("syal"))
                    ++lines[frame.bytes.mid(TagLength, IdentityLength)];
                else if (frame.bytes.startsWith("sybl"))
                    notices.append(frame.bytes);
            }
        });
    }
    int Lines(const QString& id) const
    {
        const auto it = lines.find(id.toLatin1());
        return it == lines.end() ? 0 : it->second;
    }
    int Notices(const char* text) const
    {
        return int(std::count_if(notices.begin(), notices.end(), [text](const QByteArray& n) { return n.contains(text); }));
    }

private:
    MessageCutter cutter { MaxMessageBytes };
    std::map<QByteArray, int> lines;
    QList<QByteArray> notices;
};

// Readers, senders and a talking pair (Ann to Bob) admitted to a host, with a
// tally of what each reader, each sender and Bob is sent, in that order.
struct Crowd {
    Peers readers;
    Peers senders;
    RawPeer ann;
    RawPeer bob;
    std::vector<std::unique_ptr<Tally>> tallies;
};

bool Gather(Crowd& crowd, SessionRig& host, int readers, int senders)
{
    crowd.readers = AdmitMany(host, readers);
    crowd.senders = AdmitMany(host, senders, 100);
    if (!Admit(crowd.ann, host, IdA, "Ann") || !Admit(crowd.bob, host, IdB, "Bob"))
        return false;
    for (auto& peer : crowd.readers)
        crowd.tallies.push_back(std::make_unique<Tally>(*peer));
    for (auto& peer : crowd.senders)
        crowd.tallies.push_back(std::make_unique<Tally>(*peer));
    crowd.tallies.push_back(std::make_unique<Tally>(crowd.bob));
    return true;
}

// Twenty members say their whole budget's worth of 4,000-byte lines at once
// while a pair talks: the host relays more than it writes before its loop comes
// round, but what waits only for the host to write is the host's backlog, not
// the readers': every reader gets every line, and none is told it was slow.
TEST(SenderPays, MembersAtTheirBudgetsEdgeCostNoReaderALineAndNoneIsToldItWasSlow)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    constexpr int Senders = 20;
    Crowd crowd;
    ASSERT_TRUE(Gather(crowd, host, 10, Senders));
    Peers& readers = crowd.readers;
    Peers& senders = crowd.senders;
    RawPeer& ann = crowd.ann;
    const auto& tallies = crowd.tallies;
    const Tally& atBob = *tallies.back();
    host.clock.Advance(10000); // every budget full again after the logins
    host.session->Sweep();
    const SessionLimits limits;
    const int lines = int(limits.budgetBurstBytes / limits.smallMessageBytes);
    for (int n = 0; n < Senders; ++n) {
        const QString id = NumberedId(100 + n);
        QByteArray burst;
        for (int k = 0; k < lines; ++k)
            burst += EncodeNetMessage("syal" + id + QString(3985, QChar('a' + n)));
        ASSERT_EQ(burst.size(), lines * 4000);
        senders[size_t(n)]->SendBytes(burst);
        ann.Send("syal" + IdA + QString("pair %1").arg(n));
    }
    const auto complete = [&](const Tally& tally, int self) {
        for (int n = 0; n < Senders; ++n)
            if (n != self && tally.Lines(NumberedId(100 + n)) < lines)
                return false;
        return tally.Lines(IdA) == Senders;
    };
    ASSERT_TRUE(WaitUntil([&] {
        for (size_t t = 0; t < tallies.size(); ++t)
            if (!complete(*tallies[t], t >= 10 && t < 10 + Senders ? int(t) - 10 : -1))
                return false;
        return true;
    }, 30000));
    EXPECT_EQ(atBob.Lines(IdA), Senders);
    for (const auto& tally : tallies)
        EXPECT_EQ(tally->Notices("LT362") + tally->Notices("LT357"), 0);
    for (auto& peer : readers)
        EXPECT_TRUE(peer->Open());
}

// When more comes than the host reads in a turn, the member read least of late
// is read first: a line from a member that sends little is handled before those
// that send much have had another turn each.
TEST(SenderPays, WhenTheHostCannotReadAllThatComesALightSendersLineGoesFirst)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.turnMs = 1;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    constexpr int Senders = 10;
    Peers readers = AdmitMany(host, 5);
    Peers senders = AdmitMany(host, Senders, 100);
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    for (auto& peer : readers)
        ReadAsItComes(*peer);
    for (auto& peer : senders)
        QObject::connect(peer->socket.get(), &QTcpSocket::readyRead, peer->socket.get(), [&peer] { peer->socket->readAll(); });
    host.clock.Advance(10000);
    host.session->Sweep();
    const int lines = int(limits.budgetBurstBytes / limits.smallMessageBytes);
    const size_t start = host.seen.size();
    for (int n = 0; n < Senders; ++n) {
        QByteArray burst;
        for (int k = 0; k < lines; ++k)
            burst += EncodeNetMessage("syal" + NumberedId(100 + n) + QString(3985, QChar('a' + n)));
        senders[size_t(n)]->SendBytes(burst);
    }
    std::vector<int> senderSlots;
    for (int n = 0; n < Senders; ++n)
        senderSlots.push_back(host.SlotOf(NumberedId(100 + n)));
    const auto linesRead = [&](int slot) {
        return std::count_if(host.seen.begin() + qsizetype(start), host.seen.end(), [slot](const Seen& s) { return s.slot == slot; });
    };
    // Every sender has been read once, and each has more waiting (however far the
    // host read on while this test looked).
    ASSERT_TRUE(WaitUntil([&] {
        for (const int slot : senderSlots)
            if (linesRead(slot) == 0)
                return false;
        return true;
    }));
    const size_t mark = host.seen.size();
    for (const int slot : senderSlots)
        ASSERT_LT(linesRead(slot), lines) << slot;
    const int annSlot = host.SlotOf(IdA);
    ann.Send("syal" + IdA + "light");
    size_t at = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (size_t i = mark; i < host.seen.size() && !at; ++i)
            at = host.seen[i].slot == annSlot ? i : 0;
        return at > 0;
    }));
    // At most what the read under way took came before it, not a read of each.
    EXPECT_LE(int(at - mark), 2 * int(limits.readShareBytes / 4000));
}

// Members that keep their connections full of tiny lines pay for every line
// read, also those dropped: the host reads no more of them than their budgets
// paid for, the rest waits in the system, and a pair talks on beside them.
TEST(SenderPays, FillersOfTinyLinesPayForEveryLineReadAndThePairTalksOn)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    constexpr int Fillers = 10;
    Crowd crowd;
    ASSERT_TRUE(Gather(crowd, host, 5, Fillers));
    Peers& fillers = crowd.senders;
    RawPeer& ann = crowd.ann;
    const auto& tallies = crowd.tallies;
    std::vector<QByteArray> tiny;
    std::vector<qint64> readBefore;
    for (int n = 0; n < Fillers; ++n) {
        tiny.push_back(EncodeNetMessage("syal" + NumberedId(100 + n) + "tiny."));
        readBefore.push_back(host.session->BytesRead(host.SlotOf(NumberedId(100 + n))));
    }
    ASSERT_EQ(tiny.front().size(), 20);
    RealTime time(host);
    const qint64 start = host.clock.Milliseconds();
    constexpr int PairLines = 60;
    int said = 0;
    qint64 nextLine = 0;
    const auto pairHad = [&] {
        for (const auto& tally : tallies)
            if (tally->Lines(IdA) < PairLines)
                return false;
        return true;
    };
    while ((said < PairLines || !pairHad()) && time.Elapsed() < 30000) {
        time.Tick();
        for (int n = 0; n < Fillers; ++n) {
            QTcpSocket& socket = *fillers[size_t(n)]->socket;
            while (socket.bytesToWrite() < 256 * 1024) {
                QByteArray lines;
                for (int k = 0; k < 1024; ++k)
                    lines += tiny[size_t(n)];
                socket.write(lines);
            }
        }
        if (said < PairLines && time.Elapsed() >= nextLine) {
            ann.Send("syal" + IdA + QString("pair %1").arg(said++));
            nextLine += 50;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(pairHad());
    // What each filler's budget paid for since it came in, at a line's least cost;
    // beyond that at most what one read takes and what may wait.
    const SessionLimits limits;
    const qint64 paid = (limits.budgetBurstBytes + limits.budgetBytesPerSecond * (host.clock.Milliseconds() - start) / 1000)
        / limits.smallMessageBytes;
    for (int n = 0; n < Fillers; ++n) {
        const qint64 read = host.session->BytesRead(host.SlotOf(NumberedId(100 + n))) - readBefore[size_t(n)];
        EXPECT_LE(read, paid * 20 + limits.readShareBytes + limits.delayedChatBytes) << n;
        EXPECT_TRUE(fillers[size_t(n)]->Open()) << n;
    }
    for (const auto& tally : tallies)
        EXPECT_EQ(tally->Notices("LT362") + tally->Notices("LT357"), 0);
}

// A member's messages are charged at the time they came: a host whose own work
// kept it from reading for four seconds does not make a member that kept to its
// budget wait, while the same messages in one burst wait for what the budget has
// not yet paid.
TEST(SenderPays, MessagesAreChargedWhenTheyCameNotWhenABusyHostReadThem)
{
    struct Case {
        const char* name;
        bool hostBusy;
        int waiting;
    };
    constexpr int Scores = 120; // four seconds at 30 a second
    const SessionLimits limits;
    const int burst = int(limits.budgetBurstBytes / limits.smallMessageBytes);
    for (const Case& c : { Case { "the host busy while they came", true, 0 },
             Case { "all in one burst", false, Scores - burst } }) {
        SCOPED_TRACE(c.name);
        SessionRig host("Hal", HostId);
        ASSERT_TRUE(host.Host());
        RawPeer reader, sender;
        ASSERT_TRUE(Admit(reader, host, IdA, "Reader"));
        ASSERT_TRUE(Admit(sender, host, IdB, "Sender"));
        const int slot = host.SlotOf(IdB);
        host.clock.Advance(10000); // the budget full again after the login
        host.session->Sweep();
        QByteArray scores;
        for (int n = 0; n < Scores; ++n)
            scores += EncodeNetMessage(Score(IdB, n % 24));
        const size_t mark = host.seen.size();
        if (c.hostBusy) {
            sender.SendBytes(scores);
            host.clock.Advance(4000); // the host's loop did not run while they came
        } else {
            host.clock.Advance(4000);
            host.session->Sweep();
            sender.SendBytes(scores);
        }
        ASSERT_TRUE(WaitUntil([&] {
            int handled = 0;
            for (size_t i = mark; i < host.seen.size(); ++i)
                handled += host.seen[i].slot == slot && host.seen[i].tag.startsWith("bmu") ? 1 : 0;
            return handled + host.session->WaitingMessages(slot) == Scores;
        }));
        EXPECT_EQ(host.session->WaitingMessages(slot), c.waiting);
        EXPECT_TRUE(sender.Open());
    }
}

// Login messages that wait for a newcomer's budget pass the same gates as they are
// handled as on arrival: two answers with the right password let it in once.
TEST(SenderPays, QueuedLoginMessagesPassTheGatesWhenTheyAreHandled)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    RawPeer newcomer;
    ReadAsItComes(newcomer);
    ASSERT_TRUE(newcomer.Connect(host.Port()));
    QByteArray login;
    for (const QString& message : { "guid" + IdB + IdB, "name" + IdB + "Newt", "opsy" + IdB + "x", "cput" + IdB + "x",
             "cpus" + IdB + "x", "memi" + IdB + "x" })
        login += EncodeNetMessage(message);
    // More fields than the budget pays for at once, then the answer twice.
    for (int n = 0; n < 64; ++n)
        login += EncodeNetMessage("come" + IdB + QString("comment %1").arg(n));
    login += EncodeNetMessage("amin" + IdB) + EncodeNetMessage("amin" + IdB);
    newcomer.SendBytes(login);
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdB) > 0 && host.session->WaitingMessages(host.SlotOf(IdB)) > 0; }));
    for (int second = 0; second < 3; ++second) {
        host.clock.Advance(1000);
        host.session->Sweep();
        WaitUntil([] { return false; }, 100);
    }
    ASSERT_TRUE(newcomer.WaitFor("urin"));
    ASSERT_TRUE(newcomer.WaitFor("urlk"));
    // Every message it sent handled, then a line of the host's: what the host sent
    // for them came before that line.
    EXPECT_TRUE(WaitUntil([&] { return host.session->WaitingMessages(host.SlotOf(IdB)) == 0; }));
    host.session->SendChat(QStringLiteral("all told"), false, -1);
    ASSERT_TRUE(newcomer.WaitFor("syal", "all told"));
    EXPECT_EQ(newcomer.Count("urin"), 1);
    EXPECT_EQ(newcomer.Count("urlk"), 1); // the link list once
    EXPECT_EQ(host.session->WaitingMessages(host.SlotOf(IdB)), 0);
    EXPECT_EQ(host.tables.hardwareTable.Cell(5, host.SlotOf(IdB)), "comment 63");
}

// A member's budget in bytes at its edge: a message that costs what is left
// passes, one byte more waits for the budget to pay for it.
TEST(SenderPays, AMessageThatCostsWhatIsLeftPassesAndOneByteMoreWaits)
{
    const qint64 left = 40000;
    for (const qint64 wire : { left, left + 1 }) {
        SCOPED_TRACE(wire);
        SessionRig host("Hal", HostId);
        SessionLimits limits;
        limits.budgetBurstBytes = left;
        host.UseLimits(limits);
        ASSERT_TRUE(host.Host());
        RawPeer ann, bob;
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        host.clock.Advance(1000); // a second in, Ann's budget is full: this much
        host.session->Sweep();
        const QByteArray line = EncodeNetMessage("syal" + IdA + QString(int(wire) - 15, 'l'));
        ASSERT_EQ(line.size(), wire);
        ann.SendBytes(line);
        ASSERT_TRUE(WaitUntil([&] {
            return host.session->WaitingMessages(host.SlotOf(IdA)) == 1 || bob.Count("syal") == 1;
        }));
        EXPECT_EQ(host.session->WaitingMessages(host.SlotOf(IdA)), wire > left ? 1 : 0);
        host.clock.Advance(1000);
        host.session->Sweep();
        EXPECT_TRUE(bob.WaitFor("syal"));
    }
}

// Every member of a group run sends its whole run at once. The host handles it in
// turns of its event loop, so the loop's timers (and the window's work) run while
// it does, and nothing is lost or out of order; also not the line of a member
// that closed its end as soon as it had sent it.
TEST(SenderPays, AGroupRunIsHandledInTurnsOfTheEventLoopAndNothingIsLost)
{
    SessionRig host("Hal", HostId);
    SessionLimits limits;
    limits.turnMs = 1;
    host.UseLimits(limits);
    ASSERT_TRUE(host.Host());
    constexpr int Runners = 40;
    constexpr int Tests = 24;
    Peers peers = AdmitMany(host, Runners + 1);
    host.clock.Advance(2000); // they have been in a while: their budgets are full
    host.session->Sweep(); // and the bytes they send come from now on
    RawPeer& leaver = *peers.back();

    // Where the host's handling stood each time a timer of its loop ran.
    std::vector<size_t> stoodAt;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] { stoodAt.push_back(host.seen.size()); });
    const size_t mark = host.seen.size();
    // Written to the system before the loop runs again: all of it is there at once.
    for (int n = 0; n < Runners; ++n) {
        const QString id = NumberedId(n);
        QByteArray run = EncodeNetMessage("busy" + id);
        for (int test = 0; test < Tests; ++test)
            run += EncodeNetMessage(Score(id, test, QString("%1.%2").arg(n).arg(test)));
        peers[size_t(n)]->SendBytes(run + EncodeNetMessage("imdn" + id));
    }
    leaver.Send("syal" + NumberedId(Runners) + "last words");
    ::shutdown(int(leaver.socket->socketDescriptor()), SHUT_WR);
    probe.start();

    const auto scoresOf = [&](int reader) { return ScoresRead(*peers[size_t(reader)]); };
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (int n = 0; n < Runners; ++n)
                if (scoresOf(n).size() < size_t((Runners - 1) * Tests))
                    return false;
            return true;
        },
        30000));
    probe.stop();
    size_t first = 0, last = 0;
    for (size_t i = mark; i < host.seen.size(); ++i)
        if (host.seen[i].tag.startsWith("bmu")) {
            first = first ? first : i + 1;
            last = i;
        }
    EXPECT_GE(std::count_if(stoodAt.begin(), stoodAt.end(), [&](size_t at) { return at > first && at <= last; }), 2)
        << "the loop did not come round while the run was handled";

    for (int reader = 0; reader < Runners; ++reader) {
        SCOPED_TRACE(reader);
        const std::vector<QStringList> scores = scoresOf(reader);
        ASSERT_EQ(scores.size(), size_t((Runners - 1) * Tests));
        std::vector<int> nextTest(Runners, 0);
        for (const QStringList& cells : scores) {
            const int sender = cells.value(2).section('.', 0, 0).toInt();
            ASSERT_NE(sender, reader);
            EXPECT_EQ(cells.value(2), QString("%1.%2").arg(sender).arg(nextTest[size_t(sender)]++));
        }
        EXPECT_EQ(peers[size_t(reader)]->Count("syal", "last words"), 1);
        EXPECT_TRUE(peers[size_t(reader)]->Open());
    }
    EXPECT_EQ(host.SlotOf(NumberedId(Runners)), -1);
}

} // namespace
} // namespace network::test
