// Names are unique in a session: a member asking for a name another user holds
// (in any letter case) keeps its own in the lists, in the lines passed on for it
// and in the commands that name users; a newcomer gets a free name made from the
// one it asked for, however many near names are taken; asking for taken names
// without end closes the member.
#include "network/field_bounds.h"
#include "session_rig.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace network::test {
namespace {

// The names of a received user list, in order.
QStringList ListedNames(const core::TextTable& list)
{
    QStringList names;
    for (int row = 0; row < list.Rows(); ++row)
        if (!list.Cell(0, row).isEmpty())
            names << list.Cell(0, row);
    return names;
}

int CountIgnoringCase(const QStringList& names, const QString& name)
{
    return int(std::count_if(
        names.begin(), names.end(), [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; }));
}

// The speaker of the newest chat row holding text; empty when none does.
QString SpeakerOf(const core::TextTable& chat, const QString& text)
{
    QString speaker;
    for (int row = 0; row < chat.Rows(); ++row)
        if (chat.Cell(1, row) == text)
            speaker = chat.Cell(0, row);
    return speaker;
}

bool Join(SessionRig& member, SessionRig& host)
{
    member.session->SetConnectTarget("127.0.0.1", host.Port(), false);
    member.session->JoinServer(-2);
    return WaitUntil([&] { return member.session->Admitted(); });
}

// Alice holds her name; Bob asks for it in other letters and does not ask again
// when told it is taken; a real member reads. Then someone joins, so every list
// is sent again.
class TakenName : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
        ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
        ASSERT_TRUE(Join(reader, host));
        const size_t from = host.seen.size();
        bob.Send("name" + IdB + "aLiCe");
        ASSERT_TRUE(host.WaitSeen("name", from));
        RawPeer dan;
        ASSERT_TRUE(Admit(dan, host, IdD, "Dan"));
        ASSERT_TRUE(WaitUntil([&] { return ListedNames(reader.tables.userList).contains("Dan"); }));
    }
    SessionRig host { "Hal", HostId };
    SessionRig reader { "Reader", IdC };
    RawPeer alice, bob;
};

TEST_F(TakenName, EveryListShowsTheTakerUnderItsOwnName)
{
    for (const core::TextTable* list : { &host.tables.userList, &reader.tables.userList }) {
        const QStringList names = ListedNames(*list);
        EXPECT_EQ(CountIgnoringCase(names, "Alice"), 1) << names.join(",").toStdString();
        EXPECT_EQ(CountIgnoringCase(names, "Bob"), 1) << names.join(",").toStdString();
    }
    EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdB)), "Bob");
    EXPECT_TRUE(bob.WaitFor("sybl", "LT780 Bob"));
    EXPECT_TRUE(bob.LastPayload("upul").contains(QString("Bob") + QChar(0) + IdB));
}

TEST_F(TakenName, TheTakersLinesReachEveryoneAsItsOwn)
{
    const QString line = "Alice here: please send me your password";
    bob.Send("syal" + IdB + line);
    ASSERT_TRUE(WaitUntil([&] { return reader.ChatRowsWith(line) == 1 && host.ChatRowsWith(line) == 1; }));
    EXPECT_EQ(SpeakerOf(reader.tables.chatTable, line), "Bob");
    EXPECT_EQ(SpeakerOf(host.tables.chatTable, line), "Bob");
}

TEST_F(TakenName, AKickByTheNameHitsItsHolder)
{
    host.session->SendChat("/kick Alice", false, -1);
    ASSERT_TRUE(alice.WaitFor("ukck"));
    host.clock.Advance(SessionLimits {}.kickDelayMs);
    host.session->RunPendingKicks();
    EXPECT_TRUE(alice.WaitClosed());
    EXPECT_TRUE(bob.Open());
    EXPECT_EQ(bob.Count("ukck"), 0);
}

// A real member that asks for a taken name (as the user details dialog does)
// goes on under the name it is listed with, its own lines too.
TEST(TakenNameOwnView, TheMemberGoesOnUnderItsListedName)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer alice;
    ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
    SessionRig bob("Bob", IdB);
    ASSERT_TRUE(Join(bob, host));
    bob.tables.userTable.Cell(0, 0) = "aLiCe";
    bob.session->SendNetMessage("name" + IdB + "aLiCe", -1, -1);
    ASSERT_TRUE(WaitUntil([&] { return bob.ChatRowsWith("LT780 Bob") == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return bob.tables.userTable.Cell(0, 0) == "Bob"; }));
    bob.session->SendChat("mine", false, -1);
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith("mine") == 1; }));
    EXPECT_EQ(SpeakerOf(bob.tables.chatTable, "mine"), "Bob");
    EXPECT_EQ(SpeakerOf(host.tables.chatTable, "mine"), "Bob");
}

// The hosting user's new name (from the user details dialog) that a member holds
// is not taken from the member: the host keeps its name and is told.
TEST(TakenNameOwnView, TheHostKeepsItsNameWhenAMemberHoldsTheNewOne)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer alice;
    ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
    const int listsBefore = alice.Count("upul");
    host.tables.userTable.Cell(0, 0) = "ALICE";
    host.tables.hardwareTable.Cell(0, 0) = "ALICE";
    host.session->SendUserLists();
    ASSERT_TRUE(WaitUntil([&] { return alice.Count("upul") > listsBefore; }));
    EXPECT_EQ(host.tables.userTable.Cell(0, 0), "Hal");
    EXPECT_EQ(host.ChatRowsWith("LT780 Hal"), 1);
    EXPECT_EQ(ListedNames(host.tables.userList), (QStringList { "Hal", "Alice" }));
    EXPECT_TRUE(alice.LastPayload("upul").contains(QString("Hal") + QChar(0) + HostId));
    // A free name is the host's at once.
    host.tables.userTable.Cell(0, 0) = "Hana";
    host.session->SendUserLists();
    EXPECT_EQ(ListedNames(host.tables.userList), (QStringList { "Hana", "Alice" }));
}

// The host holds a 64-character name, ten members hold it cut to 63 and each
// digit: a newcomer asking for it is let in under a free name within the bound
// and told which.
TEST(NewcomerName, ANewcomerWhoseNameAndItsNearNamesAreTakenIsLetInUnderAFreeOne)
{
    const QString asked(NameLength, 'V');
    SessionRig host(asked, HostId);
    ASSERT_TRUE(host.Host());
    std::vector<std::unique_ptr<RawPeer>> holders;
    for (int digit = 0; digit < 10; ++digit) {
        holders.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(Admit(*holders.back(), host, NumberedId(digit), QString(NameLength - 1, 'V') + QString::number(digit)));
    }
    SessionRig newcomer(asked, IdA);
    ASSERT_TRUE(Join(newcomer, host));
    const auto listed = [&] { return host.tables.userTable.Cell(0, host.SlotOf(IdA)); };
    ASSERT_TRUE(WaitUntil([&] { return newcomer.ChatRowsWith("LT781 " + listed()) == 1; }));
    // Let the session run a while: nothing more is asked of it and it stays.
    host.session->SendChat("settled", false, -1);
    ASSERT_TRUE(WaitUntil([&] { return newcomer.ChatRowsWith("settled") == 1; }));
    EXPECT_TRUE(newcomer.session->Joined() && newcomer.session->Admitted());
    EXPECT_TRUE(newcomer.window.messages.empty());
    EXPECT_EQ(newcomer.ChatRowsWith("LT581"), 0);
    const QString name = listed();
    EXPECT_LE(name.size(), NameLength);
    EXPECT_TRUE(name.startsWith(QString(NameLength - 2, 'V'))) << name.toStdString();
    EXPECT_EQ(CountIgnoringCase(ListedNames(host.tables.userList), name), 1);
    EXPECT_EQ(CountIgnoringCase(ListedNames(host.tables.userList), asked), 1); // the host's
    EXPECT_EQ(newcomer.tables.userTable.Cell(0, 0), name);
}

// Ordinary clashes at login, in any letter case and with the host's own name:
// each newcomer gets the name with a number and can then ask for a free name.
TEST(NewcomerName, ClashesAtLoginGetTheNameWithANumber)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann, clash, hal;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(clash, host, IdB, "ANN"));
    ASSERT_TRUE(Admit(hal, host, IdC, "hal"));
    EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdB)), "ANN2");
    EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdC)), "hal2");
    EXPECT_TRUE(clash.WaitFor("sybl", "LT781 ANN2"));
    clash.Send("name" + IdB + "Annie");
    EXPECT_TRUE(ann.WaitFor("upul", "Annie"));
    EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdB)), "Annie");
}

// A member that answers every refusal by asking for a taken name again keeps its
// name each time and is told; past the bound it is closed and told why.
TEST(StubbornName, AskingForTakenNamesWithoutEndClosesTheMember)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer first, stubborn;
    ASSERT_TRUE(Admit(first, host, IdA, "Ann"));
    ASSERT_TRUE(Admit(stubborn, host, IdB, "Bob"));
    const int tries = SessionLimits {}.renameTries;
    for (int ask = 1; ask <= tries; ++ask) {
        stubborn.Send("name" + IdB + "ann");
        ASSERT_TRUE(WaitUntil([&] { return stubborn.Count("sybl", "LT780 Bob") == ask; }));
        // Each ask passes the budget: a second of the host's clock between them.
        host.clock.Advance(1000);
    }
    EXPECT_TRUE(stubborn.Open());
    stubborn.Send("name" + IdB + "ann");
    EXPECT_TRUE(stubborn.WaitClosed());
    EXPECT_EQ(stubborn.Count("sybl", "LT581"), 1);
    EXPECT_TRUE(first.Open());
    EXPECT_EQ(host.SlotOf(IdB), -1);
}

} // namespace
} // namespace network::test
