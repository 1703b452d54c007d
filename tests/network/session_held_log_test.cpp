// The held log on its own: what it holds is charged to the member that sent it,
// so the member that fills it can be made to pay without touching what others
// sent; and a newer list replaces a held older one only when no chat line came
// between them.
#include "network/held_log.h"

#include <QList>

#include <gtest/gtest.h>

namespace network {
namespace {

QByteArray Bytes(const char* text)
{
    return QByteArray(text);
}

QList<QByteArray> Drain(HeldLog& log, int slot)
{
    QList<QByteArray> got;
    for (QByteArray bytes = log.Next(slot); !bytes.isEmpty(); bytes = log.Next(slot))
        got << bytes;
    return got;
}

TEST(HeldLogLists, ANewerListReplacesAnOlderOneOnlyWithNoChatBetween)
{
    using Kind = HeldLog::Kind;
    struct Case {
        const char* name;
        bool chatBetween;
        QList<QByteArray> expected;
    };
    for (const Case& c : { Case { "no chat between", false, { "chat 0", "users 2" } },
             Case { "a chat line between", true, { "chat 0", "users 1", "chat 1", "users 2" } } }) {
        SCOPED_TRACE(c.name);
        HeldLog log(1 << 20, 1 << 20);
        log.Start(3);
        log.Hold(Bytes("chat 0"), -1, -1, Kind::Chat);
        log.Hold(Bytes("users 1"), -1, -1, Kind::UserList);
        if (c.chatBetween)
            log.Hold(Bytes("chat 1"), -1, -1, Kind::Chat);
        log.Hold(Bytes("users 2"), -1, -1, Kind::UserList);
        EXPECT_EQ(Drain(log, 3), c.expected);
    }
}

TEST(HeldLogCharges, WhatIsHeldIsChargedToItsSenderAndGoesWithItAlone)
{
    using Kind = HeldLog::Kind;
    HeldLog log(1 << 20, 4096);
    for (int slot : { 1, 2, 3 })
        log.Start(slot);
    // Slot 4 sends a lot, slot 5 a little, the host a list; all are held once for all three.
    for (int n = 0; n < 8; ++n)
        log.Hold(QByteArray(600, 'f'), -1, 4, Kind::Kept, 4);
    log.Hold(Bytes("score of five"), -1, 5, Kind::Kept, 5);
    log.Hold(Bytes("users"), -1, -1, Kind::UserList, 0);
    EXPECT_TRUE(log.OverKeptBound());
    EXPECT_EQ(log.HeaviestSender(), 4);
    EXPECT_GT(log.Charged(4), 8 * 600);
    log.DropFrom(4);
    EXPECT_FALSE(log.OverKeptBound());
    EXPECT_EQ(log.Charged(4), 0);
    EXPECT_EQ(log.HeaviestSender(), 5);
    // Every member still gets what the others sent, in order.
    for (int slot : { 1, 2, 3 })
        EXPECT_EQ(Drain(log, slot), (QList<QByteArray> { "score of five", "users" })) << slot;
    EXPECT_EQ(log.KeptBytes(), 0);
    EXPECT_EQ(log.Charged(5), 0);
}

TEST(HeldLogCharges, AMemberThatLeftChargesNobodyAndWhatItSentStillGoes)
{
    HeldLog log(1 << 20, 1 << 20);
    log.Start(1);
    log.Hold(Bytes("left behind"), -1, 6, HeldLog::Kind::Kept, 6);
    log.Disown(6);
    EXPECT_EQ(log.Charged(6), 0);
    EXPECT_EQ(log.Charged(0), 0);
    EXPECT_EQ(log.HeaviestSender(), -1);
    // A newcomer on the same slot starts with nothing charged and cannot drop it.
    log.DropFrom(6);
    EXPECT_EQ(Drain(log, 1), (QList<QByteArray> { "left behind" }));
    EXPECT_EQ(log.DepartedBytes(), 0);
}

// Past the bound, what members that left sent goes first, oldest first and only
// as much as the bound needs; what members still there sent stays theirs.
TEST(HeldLogCharges, WhatMembersThatLeftSentGoesFirstAndOnlyAsMuchAsNeeded)
{
    using Kind = HeldLog::Kind;
    HeldLog log(1 << 20, 8192);
    log.Start(1);
    log.Hold(Bytes("from five"), -1, 5, Kind::Kept, 5);
    for (int n = 0; n < 6; ++n)
        log.Hold(QByteArray(1000, char('a' + n)), -1, 6, Kind::Kept, 6);
    log.Disown(6);
    log.Hold(QByteArray(3000, 'z'), -1, 7, Kind::Kept, 7);
    ASSERT_TRUE(log.OverKeptBound());
    EXPECT_EQ(log.HeaviestSender(), 7);
    EXPECT_TRUE(log.DropDeparted());
    EXPECT_FALSE(log.OverKeptBound());
    EXPECT_GT(log.DepartedBytes(), 0); // the newest of them still fit
    EXPECT_GT(log.Charged(5), 0);
    EXPECT_GT(log.Charged(7), 0);
    const QList<QByteArray> got = Drain(log, 1);
    ASSERT_GE(got.size(), 3);
    EXPECT_EQ(got.first(), "from five");
    EXPECT_EQ(got.last(), QByteArray(3000, 'z'));
    EXPECT_EQ(got[got.size() - 2], QByteArray(1000, 'f'));
    EXPECT_FALSE(got.contains(QByteArray(1000, 'a')));
}

TEST(HeldLogCharges, TheHostsOwnListsGiveWayToTheNewest)
{
    using Kind = HeldLog::Kind;
    HeldLog log(1 << 20, 1 << 20);
    log.Start(1);
    log.Hold(Bytes("users 1"), -1, -1, Kind::UserList);
    log.Hold(Bytes("chat"), -1, -1, Kind::Chat);
    log.Hold(Bytes("users 2"), -1, -1, Kind::UserList);
    log.Hold(Bytes("platforms"), -1, -1, Kind::PlatformList);
    log.DropOlderLists();
    EXPECT_EQ(Drain(log, 1), (QList<QByteArray> { "chat", "users 2", "platforms" }));
}

} // namespace
} // namespace network
