// Coming and going on real sockets: a connection that joins and leaves in a loop
// beside members whose platform fields are at their bounds, one that comes back
// at once after it left, and many members leaving at once. The host's clock
// moves only by hand, so a budget refills only where a case says.
#include "session_rig.h"

#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace network::test {
namespace {

int ConnectedSlots(const SessionRig& host)
{
    int count = 0;
    for (int slot = 1; slot < platform::sockets::SlotCount; ++slot)
        count += host.session->Sockets().State(slot) == platform::sockets::SlotState::Connected;
    return count;
}

// Grows with every connection the host takes.
quint64 Accepted(const SessionRig& host)
{
    quint64 sum = 0;
    for (int slot = 1; slot < platform::sockets::SlotCount; ++slot)
        sum += host.session->Sockets().Serial(slot);
    return sum;
}

// A host with members whose fields are at their bounds, each reading and
// dropping what it is sent, and a pair that reads as it comes.
class Churn : public ::testing::Test {
protected:
    static constexpr int WideMembers = 20;

    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        for (int n = 0; n < WideMembers; ++n) {
            auto member = std::make_unique<RawPeer>();
            ASSERT_TRUE(member->Connect(host.Port()));
            member->SendBytes(WideMemberLogin(NumberedId(n), QString("Wide%1").arg(n)));
            ASSERT_TRUE(Until([&] { return member->Count("urin") == 1; }));
            wide.push_back(std::move(member));
            // A second apart: each has paid for the lists its arrival sends everyone.
            host.clock.Advance(1000);
            host.session->Sweep();
        }
        ASSERT_TRUE(WaitUntil([&] {
            Drain();
            return host.tables.userList.Rows() == WideMembers + 3;
        }));
        // Bob keeps only the lines and lists he is sent, counted.
        QObject::connect(bob.socket.get(), &QTcpSocket::readyRead, bob.socket.get(), [this] {
            bob.Pump();
            for (const NetMessage& message : bob.received)
                listsToBob += message.tag == "upul";
            std::erase_if(bob.received, [](const NetMessage& m) { return m.tag != "syal"; });
        });
        // The lists the joins sent have reached Bob once a line after them has.
        host.session->SendChat("all joined", false, ChatTarget {});
        ASSERT_TRUE(Until([&] { return bob.Count("syal", "all joined") == 1; }));
        bob.received.clear();
    }
    void Drain()
    {
        ann.socket->readAll();
        for (auto& member : wide)
            member->socket->readAll();
    }
    // Lets events run until done, the members reading what they are sent.
    bool Until(const std::function<bool()>& done, int boundMs = 10000)
    {
        return WaitUntil([&] {
            Drain();
            return done();
        }, boundMs);
    }
    // One cycle of a connection from address that logs in with wide fields and
    // goes at once; true once the host has taken it and closed its slot.
    bool JoinAndLeave(const QString& address, int n)
    {
        const int before = ConnectedSlots(host);
        const quint64 accepted = Accepted(host);
        RawPeer churner;
        if (!churner.Connect(host.Port(), address))
            return false;
        churner.SendBytes(WideMemberLogin(NumberedId(500 + n), QString("Churn%1").arg(n)));
        churner.socket->disconnectFromHost();
        return Until([&] { return Accepted(host) > accepted && ConnectedSlots(host) == before; });
    }

    SessionRig host { "Hal", HostId };
    RawPeer ann, bob;
    std::vector<std::unique_ptr<RawPeer>> wide;
    int listsToBob = 0;
};

// The pair and the host's user fill most of the host's chat log; then one
// connection joins and leaves thirty times. Its first visit is let in, charged
// the lists its admission sends, and goes before its budget has paid for them:
// it never appears in them, so neither lists nor a notice go out for it. What it
// owed is owed by its next visits, which the host's clock (standing still) never
// pays for: none is let in again, and the log keeps every user line.
TEST_F(Churn, AChurningConnectionLeavesThePairsLinesAndTheChatLogIntact)
{
    constexpr int Lines = 40;
    // Ann's budget refilled: the lines below are what it pays for.
    host.clock.Advance(2000);
    host.session->Sweep(); // and the bytes they send come from now on
    for (int n = 0; n < Lines; ++n) {
        host.session->SendChat(QString("host line %1 end").arg(n), false, ChatTarget {});
        ann.Send("syal" + IdA + QString("ann line %1 end").arg(n));
    }
    ASSERT_TRUE(Until([&] { return bob.Count("syal") == 2 * Lines; }));
    const int listsBefore = listsToBob;
    for (int n = 0; n < 30; ++n)
        ASSERT_TRUE(JoinAndLeave("127.0.0.2", n)) << "cycle " << n;
    // What the last cycle sent has come: a line after it reaches Bob behind it.
    host.session->SendChat("after the churn", false, ChatTarget {});
    ASSERT_TRUE(Until([&] { return bob.Count("syal", "after the churn") == 1; }));
    EXPECT_LE(listsToBob - listsBefore, 2);
    for (int n = 0; n < Lines; ++n) {
        EXPECT_EQ(host.ChatRowsWith(QString("host line %1 end").arg(n)), 1) << n;
        EXPECT_EQ(host.ChatRowsWith(QString("ann line %1 end").arg(n)), 1) << n;
    }
    EXPECT_LE(host.ChatRowsWith("LT158") + host.ChatRowsWith("LT740"), 1);
    EXPECT_EQ(bob.Count("syal"), 2 * Lines + 1);
    EXPECT_TRUE(ann.Open());
    EXPECT_TRUE(bob.Open());
}

// A connection that comes back at once pays what the one before it from its
// address still owed: its login waits, unread, until the clock has paid that,
// while a newcomer from another address is let in at once.
TEST_F(Churn, AConnectionThatComesBackAtOncePaysWhatItsLastOneOwed)
{
    RawPeer first;
    ASSERT_TRUE(first.Connect(host.Port(), "127.0.0.2"));
    first.SendBytes(WideMemberLogin(IdC, "Carl"));
    ASSERT_TRUE(Until([&] { return first.Count("urin") == 1; }));
    first.socket->disconnectFromHost();
    ASSERT_TRUE(Until([&] { return host.SlotOf(IdC) < 0; }));
    const double owed = host.session->OwedBy("127.0.0.2");
    // The lists its admission was charged, at the least.
    EXPECT_GT(owed, double(WideMembers * SystemFieldLength * 4));

    RawPeer back;
    ASSERT_TRUE(back.Connect(host.Port(), "127.0.0.2"));
    back.SendBytes(WideMemberLogin(IdC, "Carl"));
    const QByteArray login = WideMemberLogin(IdC, "Carl");
    int backSlot = -1;
    ASSERT_TRUE(Until([&] {
        for (int s = 1; s < platform::sockets::SlotCount; ++s)
            if (host.session->Sockets().State(s) == platform::sockets::SlotState::Connected
                && host.session->Sockets().PeerAddress(s) == "127.0.0.2"
                && host.session->Sockets().Available(s) >= login.size())
                backSlot = s;
        return backSlot >= 0;
    }));
    RawPeer other;
    ASSERT_TRUE(other.Connect(host.Port(), "127.0.0.3"));
    other.SendBytes(WideMemberLogin(IdD, "Dora"));
    ASSERT_TRUE(Until([&] { return other.Count("urin") == 1; }));
    EXPECT_EQ(back.Count("urin"), 0);
    EXPECT_EQ(host.session->BytesRead(backSlot), 0);
    EXPECT_EQ(host.session->OwedBy("127.0.0.2"), 0.0); // taken on by the connection that came back

    // Once the clock has paid what was owed, the login is read and let in.
    host.clock.Advance(qint64(owed * 1000 / double(SessionLimits {}.budgetBytesPerSecond)) + 1000);
    host.session->Sweep();
    ASSERT_TRUE(Until([&] { return back.Count("urin") == 1; }));
}

// Ten members go at once: the host's user is told once, with how many, and the
// members left are sent the lists once.
TEST_F(Churn, MembersLeavingTogetherAreToldInOneNoticeAndOneList)
{
    const int listsBefore = listsToBob;
    std::vector<std::unique_ptr<RawPeer>> leaving(
        std::make_move_iterator(wide.end() - 10), std::make_move_iterator(wide.end()));
    wide.erase(wide.end() - 10, wide.end());
    for (auto& member : leaving)
        member->socket->abort();
    ASSERT_TRUE(Until([&] { return host.tables.userList.Rows() == WideMembers - 10 + 3; }));
    host.session->SendChat("after they left", false, ChatTarget {});
    ASSERT_TRUE(Until([&] { return bob.Count("syal", "after they left") == 1; }));
    int told = 0, lines = 0;
    for (int row = 0; row < host.tables.chatTable.Rows(); ++row) {
        const QString text = host.tables.chatTable.Cell(1, row);
        if (text.contains("LT158")) {
            ++told;
            ++lines;
        } else if (text.contains("LT740")) {
            told += text.section(' ', -2, -2).toInt();
            ++lines;
        }
    }
    EXPECT_EQ(told, 10);
    EXPECT_LT(lines, 10);
    EXPECT_LT(listsToBob - listsBefore, 10);
}

} // namespace
} // namespace network::test
