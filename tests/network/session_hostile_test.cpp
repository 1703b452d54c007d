// A host against hostile members: spoofed identities, a swapped or borrowed
// "guid", sends before admission, oversized and flooding messages, a silent
// connection, a banned client that keeps its end open, control codes in names,
// password guessing, nested prompts, a broken member socket. Real sockets on
// loopback; the clock is moved by hand.
#include "session_rig.h"

#include "platform/sockets/socket_array.h"

#include <QFile>
#include <gtest/gtest.h>

namespace network::test {
namespace {


class HostileMembers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Host()); }
    SessionRig host { "Hal", HostId };
};

TEST_F(HostileMembers, ChatUnderAnotherIdentityIsNeitherShownNorRelayed)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    ann.Send("syal" + IdB + "I am Bob");
    ann.Send("syal" + IdA + "I am Ann");
    ASSERT_TRUE(bob.WaitFor("syal", "I am Ann"));
    EXPECT_EQ(bob.Count("syal", "I am Bob"), 0);
    EXPECT_EQ(host.ChatRowsWith("I am Bob"), 0);
    EXPECT_EQ(host.ChatRowsWith("I am Ann"), 1);
}

TEST_F(HostileMembers, AScoreIsFiledUnderItsSendersName)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    ann.Send("bmuc" + IdA + ListText({ "Bob", "99 pts", "1%", "x", "y", "z" }));
    ASSERT_TRUE(bob.WaitFor("bmuc"));
    EXPECT_EQ(host.tables.scoreTable.Cell(2, 0, 0), "Ann");
    EXPECT_EQ(host.tables.scoreTable.Cell(2, 1, 0), "99 pts");
    EXPECT_TRUE(bob.received.back().payload.startsWith(QString("Ann") + QChar(0)));
    EXPECT_EQ(host.window.scores, std::vector<int> { 2 });
}

TEST_F(HostileMembers, ScoresOutsideTheTestsOrShortAreRejected)
{
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ann.Send("bmuy" + IdA + ListText({ "Ann", "1", "2", "3", "4", "5" }));
    ann.Send("bmua" + IdA + ListText({ "Ann", "1", "2" }));
    ann.Send("bmu" + IdA);
    ann.Send("pingAAAAAAAAAA");
    ASSERT_TRUE(ann.WaitFor("ring"));
    EXPECT_TRUE(host.window.scores.empty());
}

TEST_F(HostileMembers, ASecondGuidChangesNothing)
{
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ann.Send("guid" + IdA + IdB);
    ann.Send("syal" + IdB + "swapped");
    ann.Send("syal" + IdA + "still me");
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith("still me") == 1; }));
    EXPECT_EQ(host.SlotOf(IdA), 1);
    EXPECT_EQ(host.SlotOf(IdB), -1);
    EXPECT_EQ(host.ChatRowsWith("swapped"), 0);
}

TEST_F(HostileMembers, AnIdentityAlreadyInTheSessionOrMisshapenIsRefused)
{
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    for (const QString& id : { IdA, HostId, QString("short"), QString("abcdefghij") }) {
        // A second apart: each visit's login is paid for by then.
        host.clock.Advance(1000);
        RawPeer thief;
        ASSERT_TRUE(thief.Connect(host.Port()));
        thief.Login(id, "Thief");
        EXPECT_TRUE(thief.WaitClosed()) << id.toStdString();
        EXPECT_EQ(thief.Count("urin"), 0);
    }
    EXPECT_TRUE(ann.Open());
    EXPECT_EQ(host.SlotOf(IdA), 1);
}

TEST_F(HostileMembers, ALoginWithoutGuidIsNotAdmitted)
{
    RawPeer anon;
    ASSERT_TRUE(anon.Connect(host.Port()));
    anon.Send("name" + IdA + "Anon");
    anon.Send("amin" + IdA);
    EXPECT_TRUE(anon.WaitClosed());
    EXPECT_EQ(anon.Count("urin"), 0);
}

TEST_F(HostileMembers, NewcomersSendNothingAndReceiveNoBroadcasts)
{
    RawPeer ann, lurker;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(lurker.Connect(host.Port()));
    lurker.Send("guid" + IdB + IdB);
    lurker.Send("name" + IdB + "Lurker");
    lurker.Send("syal" + IdB + "unadmitted line");
    lurker.Send("busy" + IdB);
    ASSERT_TRUE(host.WaitSeen("busy"));
    host.session->SendChat("hello all", false, -1);
    ASSERT_TRUE(ann.WaitFor("syal", "hello all"));
    EXPECT_EQ(host.ChatRowsWith("unadmitted line"), 0);
    EXPECT_EQ(ann.Count("syal", "unadmitted line"), 0);
    EXPECT_FALSE(host.session->AnyPeerBusy());
    lurker.Pump();
    for (const NetMessage& message : lurker.received)
        EXPECT_NE(message.tag, "syal");
    // Nor is a newcomer listed before its admission.
    for (int row = 0; row < host.tables.userList.Rows(); ++row)
        EXPECT_NE(host.tables.userList.Cell(0, row), "Lurker");
}

TEST_F(HostileMembers, AnOversizedMessageIsRefusedWholeAndItsSenderTold)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    // Longer than any message a member may send: nothing of it is kept, and its
    // bytes are read as the budget pays for them.
    ann.SendBytes(QByteArray(MaxMessageBytes + 16, 'x'));
    ASSERT_TRUE(ann.WaitFor("sybl", "LT461 1 "));
    ann.SendBytes(QByteArray("still x") + char(31) + EncodeNetMessage("syal" + IdA + "after it"));
    EXPECT_TRUE(WaitUntil([&] {
        host.clock.Advance(1000);
        host.session->Sweep();
        return bob.Count("syal", "after it") > 0;
    }));
    EXPECT_EQ(bob.Count("syal"), 1);
    EXPECT_TRUE(ann.Open());
    EXPECT_TRUE(host.session->Hosting());
}

TEST_F(HostileMembers, AFloodIsReadOnlyAsItsBudgetPaysForIt)
{
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    const int slot = host.SlotOf(IdA);
    QByteArray flood;
    for (int i = 0; i < 5000; ++i)
        flood += EncodeNetMessage("syal" + IdA + "flood");
    const size_t before = host.seen.size();
    const qint64 readBefore = host.session->BytesRead(slot);
    ann.SendBytes(flood);
    // What the budget pays for is shown, what one read took past it waits, and
    // the rest waits unread in the system.
    ASSERT_TRUE(WaitUntil([&] { return host.session->WaitingMessages(slot) > 0; }));
    const int shown = host.ChatRowsWith("flood");
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, 64);
    EXPECT_LE(host.session->BytesRead(slot) - readBefore, SessionLimits {}.readShareBytes);
    // The budget refills with time: the flood goes on in order, and a line sent
    // after it comes after all of it.
    ann.Send("syal" + IdA + "later");
    const auto handled = [&](const QString& tag) {
        int count = 0;
        for (size_t i = before; i < host.seen.size(); ++i)
            count += host.seen[i].slot == slot && host.seen[i].tag == tag && host.seen[i].handled ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(WaitUntil([&] {
        host.clock.Advance(2000);
        host.session->Sweep();
        return host.ChatRowsWith("later") == 1;
    }, 30000));
    // Each line was passed on, or dropped unread and its sender told.
    EXPECT_TRUE(WaitUntil([&] { return handled("syal") + ann.Told("LT358") == 5001; }));
    EXPECT_TRUE(ann.Open());
}

// Members that keep their connections full while their budgets pay for nothing
// more: what they sent waits in the system, and the host holds no more of it
// unread than one share per member.
// What the system holds of the connection on 127.0.0.1 from port local to port
// remote: its send queue (not yet taken by the other end's system) and its
// receive queue (not yet read by its process), from /proc/net/tcp; -1 unknown.
struct SystemQueues {
    qint64 send = -1;
    qint64 receive = -1;
};

SystemQueues QueuesOf(quint16 local, quint16 remote)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray from = "0100007F:" + QByteArray::number(local, 16).toUpper().rightJustified(4, '0');
    const QByteArray to = "0100007F:" + QByteArray::number(remote, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || fields[1] != from || fields[2] != to)
            continue;
        const QList<QByteArray> queues = fields[4].split(':');
        return { queues.value(0).toLongLong(nullptr, 16), queues.value(1).toLongLong(nullptr, 16) };
    }
    return {};
}

TEST_F(HostileMembers, MembersKeepingTheirConnectionsFullCostTheHostOneShareEachOfUnreadBytes)
{
    constexpr int Flooders = 4;
    std::vector<std::unique_ptr<RawPeer>> flooders;
    std::vector<int> floodSlots;
    for (int n = 0; n < Flooders; ++n) {
        flooders.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(Admit(*flooders.back(), host, NumberedId(100 + n), QString("F%1").arg(n)));
        floodSlots.push_back(host.SlotOf(NumberedId(100 + n)));
    }
    std::vector<qint64> readBefore, floodBytes;
    for (int n = 0; n < Flooders; ++n) {
        QByteArray flood;
        for (int i = 0; i < 50000; ++i)
            flood += EncodeNetMessage("syal" + NumberedId(100 + n) + "tiny");
        readBefore.push_back(host.session->BytesRead(floodSlots[size_t(n)]));
        floodBytes.push_back(flood.size());
        flooders[size_t(n)]->SendBytes(flood);
    }
    const qint64 share = SessionLimits {}.readShareBytes;
    const platform::sockets::SocketArray& sockets = host.session->Sockets();
    // Each was read until its budget ran out, and more of it came since.
    ASSERT_TRUE(WaitUntil([&] {
        for (const int slot : floodSlots)
            if (host.session->WaitingMessages(slot) == 0 || sockets.Available(slot) < share)
                return false;
        return true;
    }));
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // What the host's process took of each flood, as the system counts it: what the
    // flooder handed to the system less what still waits there, on either side.
    // Less what the session read and handled, the rest it holds unread.
    for (int n = 0; n < Flooders; ++n) {
        const QTcpSocket& socket = *flooders[size_t(n)]->socket;
        const int slot = floodSlots[size_t(n)];
        const qint64 handed = qint64(floodBytes[size_t(n)]) - socket.bytesToWrite();
        const SystemQueues sending = QueuesOf(socket.localPort(), host.Port());
        const SystemQueues receiving = QueuesOf(host.Port(), socket.localPort());
        ASSERT_GE(sending.send, 0) << n;
        ASSERT_GE(receiving.receive, 0) << n;
        const qint64 taken = handed - sending.send - receiving.receive;
        const qint64 unread = taken - (host.session->BytesRead(slot) - readBefore[size_t(n)]);
        EXPECT_LE(unread, share) << n;
        // The connection is kept full: most of the flood waits in the system.
        EXPECT_GT(sending.send + receiving.receive, 4 * share) << n;
        EXPECT_TRUE(flooders[size_t(n)]->Open()) << n;
    }
}

TEST_F(HostileMembers, ASilentConnectionNeitherBlocksOthersNorStays)
{
    RawPeer silent, ann;
    ASSERT_TRUE(silent.Connect(host.Port()));
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    host.clock.Advance(14999);
    host.session->Sweep();
    EXPECT_TRUE(silent.Open());
    host.clock.Advance(1);
    host.session->Sweep();
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(ann.Open());
}

TEST_F(HostileMembers, ABannedClientThatStaysIsClosedAndCannotReturn)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob", "127.0.0.2"));
    host.session->SendChat("/ban BOB", false, -1);
    ASSERT_TRUE(bob.WaitFor("ukck"));
    host.clock.Advance(4000);
    host.session->RunPendingKicks();
    EXPECT_TRUE(bob.Open());
    host.clock.Advance(1000);
    host.session->RunPendingKicks();
    EXPECT_TRUE(bob.WaitClosed());
    // The same installation, and anyone from the same address, is told it is banned.
    RawPeer again, sameAddress;
    ASSERT_TRUE(again.Connect(host.Port(), "127.0.0.3"));
    again.Login(IdB, "Bob");
    EXPECT_TRUE(again.WaitFor("uban"));
    ASSERT_TRUE(sameAddress.Connect(host.Port(), "127.0.0.2"));
    sameAddress.Login(IdC, "Carl");
    EXPECT_TRUE(sameAddress.WaitFor("uban"));
    EXPECT_EQ(again.Count("urin") + sameAddress.Count("urin"), 0);
    // Asking again does not put the kick off.
    host.clock.Advance(3000);
    again.Send("amin" + IdB);
    ASSERT_TRUE(WaitUntil([&] { return again.Count("uban") == 2; }));
    host.clock.Advance(2000);
    host.session->RunPendingKicks();
    EXPECT_TRUE(again.WaitClosed());
    // A ban matches whole identities only.
    RawPeer ann2;
    EXPECT_TRUE(Admit(ann2, host, "ABBBBBBBBB", "Ann2", "127.0.0.4"));
}

TEST_F(HostileMembers, AKickMissesANewcomerOnTheSameSlot)
{
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    host.session->SendChat("/kick ann", false, -1);
    ASSERT_TRUE(ann.WaitFor("ukck"));
    ann.socket->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdA) < 0; }));
    host.clock.Advance(1000); // what Ann's visit cost its address is paid for
    // The listener sits on slot 2 now; the one after takes the freed slot 1.
    RawPeer filler, carl;
    ASSERT_TRUE(Admit(filler, host, IdB, "Filler"));
    ASSERT_TRUE(Admit(carl, host, IdC, "Carl"));
    ASSERT_EQ(host.SlotOf(IdC), 1);
    host.clock.Advance(5000);
    host.session->RunPendingKicks();
    carl.Send("ping" + IdC);
    EXPECT_TRUE(carl.WaitFor("ring"));
    EXPECT_TRUE(carl.Open());
}

TEST_F(HostileMembers, ControlCodesInNamesAreStripped)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(bob.Connect(host.Port()));
    bob.Login(IdB, QString("B") + QChar(0) + "o" + QChar(30) + QChar(30) + QChar(30) + QChar(30) + "b" + QChar(31));
    ASSERT_TRUE(bob.WaitFor("urin"));
    EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdB)), "Bob");
    ASSERT_TRUE(ann.WaitFor("upul", "Bob"));
    core::TextTable users;
    const QString payload = ann.LastPayload("upul");
    ASSERT_TRUE(core::SplitTable(QStringView(payload), users));
    EXPECT_EQ(users.Columns(), 2);
    EXPECT_EQ(users.Cell(0, 2), "Bob");
    EXPECT_EQ(users.Cell(1, 2), IdB);
}

TEST_F(HostileMembers, ThreeWrongPasswordsCloseTheConnection)
{
    SessionRig guarded("Gus", HostId);
    ASSERT_TRUE(guarded.Host("  Secret "));
    RawPeer guesser;
    ASSERT_TRUE(guesser.Connect(guarded.Port()));
    guesser.Login(IdA, "Guesser");
    ASSERT_TRUE(guesser.WaitFor("gpss"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        guesser.Send("amin" + IdA + "wrong");
        ASSERT_TRUE(WaitUntil([&] { return guesser.Count("gpss") == attempt + 1; }));
    }
    guesser.Send("amin" + IdA + "wrong");
    EXPECT_TRUE(guesser.WaitClosed());
    guarded.clock.Advance(1000); // what the guesser's tries cost its address is paid for

    RawPeer typist;
    ASSERT_TRUE(typist.Connect(guarded.Port()));
    typist.Login(IdB, "Typist");
    ASSERT_TRUE(typist.WaitFor("gpss"));
    typist.Send("amin" + IdB + " sECRET  ");
    EXPECT_TRUE(typist.WaitFor("urin"));
}

TEST_F(HostileMembers, ABrokenMemberSocketEndsThatMemberOnly)
{
    RawPeer ann, bob;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    auto* sockets = host.session->findChild<platform::sockets::SocketArray*>();
    ASSERT_NE(sockets, nullptr);
    emit sockets->Error(host.SlotOf(IdA), 10054, "Connection reset");
    EXPECT_TRUE(ann.WaitClosed());
    EXPECT_TRUE(host.session->Hosting());
    EXPECT_TRUE(host.window.messages.empty());
    bob.Send("ping" + IdB);
    EXPECT_TRUE(bob.WaitFor("ring"));
}

TEST_F(HostileMembers, TheWriteBoundClosesAMemberThatTakesNothingAndNeverOneThatReads)
{
    SessionRig small("Sam", HostId);
    // A tiny write bound: one long relayed line is more than a member may owe.
    SessionLimits limits;
    limits.writeLimit = 4096;
    limits.heldKeptBytes = 64 * 1024;
    small.UseLimits(limits);
    ASSERT_TRUE(small.Host());
    RawPeer ann, bob, sleeper;
    sleeper.receiveBuffer = 4096;
    ASSERT_TRUE(Admit(ann, small, IdA, "Ann"));
    ASSERT_TRUE(Admit(bob, small, IdB, "Bob"));
    ASSERT_TRUE(Admit(sleeper, small, IdC, "Sleeper"));
    sleeper.Pump();
    sleeper.socket->setReadBufferSize(1);
    ann.Send("syal" + IdA + QString(3000, 'w'));
    ann.Send("syal" + IdA + QString(3000, 'w'));
    ASSERT_TRUE(WaitUntil([&] { return small.ChatRowsWith(QString(3000, 'w')) == 2; }));
    small.session->SendChat(QString(4000, 'h'), false, -1);
    // Bob reads: everything reaches him past the bound, in order, and he stays.
    ASSERT_TRUE(bob.WaitFor("syal", QString(4000, 'h')));
    EXPECT_EQ(bob.Payloads("syal"), (QStringList { QString(3000, 'w'), QString(3000, 'w'), QString(4000, 'h') }));
    // The sleeper takes nothing: once the system's buffers are full and what waits
    // for it passes what the host keeps, it goes, untold (it would never read it).
    small.tables.linkList.Reset(2, 10);
    for (int row = 0; row < 10; ++row)
        small.tables.linkList.Cell(0, row) = QString("http://example.invalid/%1/").arg(row) + QString(10000, 'p');
    // A member that reads nothing cannot see its connection end: the host's side tells.
    const auto sleeperIn = [&] { return small.SlotOf(IdC) >= 1; };
    for (int round = 0; round < 400 && sleeperIn(); ++round) {
        small.session->SendLinkList(-1);
        WaitUntil([&] {
            bob.socket->readAll();
            ann.socket->readAll();
            return small.session->Sockets().UnsentBytes(small.SlotOf(IdB)) == 0;
        }, 1000);
        small.clock.Advance(1000);
        small.session->Sweep();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(sleeperIn());
    EXPECT_TRUE(bob.Open());
    EXPECT_TRUE(ann.Open());
    EXPECT_EQ(bob.Count("sybl", "LT360") + ann.Count("sybl", "LT360"), 0);
    EXPECT_TRUE(small.session->Hosting());
}

} // namespace
} // namespace network::test
