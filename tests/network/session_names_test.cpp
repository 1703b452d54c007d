// Names are unique in a session: a member asking for a name another user holds
// (in any letter case) keeps its own in the lists, in the lines passed on for it
// and in the commands that name users; a newcomer gets a free name made from the
// one it asked for, however many near names are taken; asking for taken names
// without end closes the member. A name is what it looks like: what would break
// a row, turn the text or hide between letters goes, look-alikes count as taken,
// a name that shows nothing is refused, every user can be named in a command,
// and members clean what a host that does not clean sends them.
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
    EXPECT_TRUE(bob.WaitFor("sybl", "LT780 " + Named("Bob")));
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
    ASSERT_TRUE(WaitUntil([&] { return bob.ChatRowsWith("LT780 " + Named("Bob")) == 1; }));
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
    EXPECT_EQ(host.ChatRowsWith("LT780 " + Named("Hal")), 1);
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
    ASSERT_TRUE(WaitUntil([&] { return newcomer.ChatRowsWith("LT781 " + Named(listed())) == 1; }));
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
    EXPECT_TRUE(clash.WaitFor("sybl", "LT781 " + Named("ANN2")));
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
        ASSERT_TRUE(WaitUntil([&] { return stubborn.Count("sybl", "LT780 " + Named("Bob")) == ask; }));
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

// --- Look-alikes -----------------------------------------------------------------------

// A name the lists show holds no character that is never drawn.
bool HoldsUnseen(const QString& name)
{
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return true;
    }
    return name != name.trimmed();
}

struct LookAlike {
    const char* label;
    QString asked;
    QString listed; // the name the newcomer is let in under
    QString reads; // how that name reads, as the hosting user types it
    QString notice; // what it is told ("" nothing)
};

void PrintTo(const LookAlike& c, std::ostream* os) { *os << c.label; }

// Alice and Aliß hold their names; a newcomer asks for one that looks the same.
class LookAlikeName : public ::testing::TestWithParam<LookAlike> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
        ASSERT_TRUE(Admit(aliss, host, IdB, QString::fromUtf8("Ali\u00DF")));
        ASSERT_TRUE(Admit(newcomer, host, IdC, GetParam().asked));
        ASSERT_TRUE(WaitUntil([&] { return host.SlotOf(IdC) > 0; }));
    }
    SessionRig host { "Hal", HostId };
    RawPeer alice, aliss, newcomer;
};

TEST_P(LookAlikeName, IsLetInUnderANameThatLooksLikeNoOtherAndTold)
{
    const LookAlike& c = GetParam();
    const QString listed = host.tables.userTable.Cell(0, host.SlotOf(IdC));
    EXPECT_EQ(listed, c.listed);
    EXPECT_FALSE(HoldsUnseen(listed));
    if (!c.notice.isEmpty()) {
        EXPECT_TRUE(newcomer.WaitFor("sybl", c.notice + " " + Named(c.listed)));
    }
    ASSERT_TRUE(alice.WaitFor("upul", c.listed + QChar(0) + IdC));
    const QStringList names = ListedNames(host.tables.userList);
    EXPECT_EQ(names, (QStringList { "Hal", "Alice", QString::fromUtf8("Ali\u00DF"), c.listed }));
}

// The hosting user types the name as it reads in the list: the newcomer is
// closed, and Alice, whose name it looked like, stays.
TEST_P(LookAlikeName, AKickByTheNameAsItReadsHitsTheNewcomer)
{
    const LookAlike& c = GetParam();
    ASSERT_TRUE(WaitUntil([&] { return ListedNames(host.tables.userList).size() == 4; }));
    host.session->SendChat("/kick " + c.reads, false, -1);
    ASSERT_TRUE(newcomer.WaitFor("ukck"));
    host.clock.Advance(SessionLimits {}.kickDelayMs);
    host.session->RunPendingKicks();
    EXPECT_TRUE(newcomer.WaitClosed());
    EXPECT_TRUE(alice.Open() && aliss.Open());
    EXPECT_EQ(alice.Count("ukck") + aliss.Count("ukck"), 0);
    // And Alice is named by hers.
    host.session->SendChat("/kick Alice", false, -1);
    EXPECT_TRUE(alice.WaitFor("ukck"));
    EXPECT_EQ(aliss.Count("ukck"), 0);
}

INSTANTIATE_TEST_SUITE_P(Session, LookAlikeName,
    ::testing::Values(
        LookAlike { "TrailingBlank", "Alice ", "Alice2", "Alice2", "LT781" },
        LookAlike { "LeadingBlank", " Alice", "Alice2", "Alice2", "LT781" },
        LookAlike { "Tab", "\tAlice", "Alice2", "Alice2", "LT781" },
        LookAlike { "ZeroWidthSpace", QString::fromUtf8("Al\u200Bice"), "Alice2", "Alice2", "LT781" },
        LookAlike { "SoftHyphen", QString::fromUtf8("Ali\u00ADce"), "Alice2", "Alice2", "LT781" },
        LookAlike { "CyrillicA", QString::fromUtf8("\u0410lice"), QString::fromUtf8("\u0410lice2"), "Alice2", "LT781" },
        LookAlike { "CapitalIForL", "AIice", "AIice2", "Alice2", "LT781" },
        LookAlike { "CombiningGraphemeJoiner", QString::fromUtf8("Al\u034Fice"), QString::fromUtf8("Al\u034Fice2"),
            "Alice2", "LT781" },
        LookAlike { "SharpS", "ALISS", "ALISS2", "ALISS2", "LT781" },
        // What turns or breaks the text goes; what is left looks like nobody else.
        LookAlike { "RightToLeftOverride", QString::fromUtf8("\u202EecilA"), "ecilA", "ecilA", "" },
        LookAlike { "LineSeparator", QString::fromUtf8("Eve\u2028Alice"), "EveAlice", "EveAlice", "" },
        LookAlike { "BidiIsolate", QString::fromUtf8("\u2067Alice\u2069"), "Alice2", "Alice2", "LT781" },
        // A name that shows nothing is no name: one is made.
        LookAlike { "ZeroWidthOnly", QString::fromUtf8("\u200B"), "2", "2", "LT783" },
        LookAlike { "HangulFiller", QString::fromUtf8("\u3164"), "2", "2", "LT783" }),
    [](const ::testing::TestParamInfo<LookAlike>& info) { return std::string(info.param.label); });

// A member that asks for a look-alike of a name another user holds, or for one
// that shows nothing, keeps its own and is told.
TEST(LookAlikeRename, AMemberKeepsItsNameAndIsTold)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer alice, bob;
    ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
    ASSERT_TRUE(Admit(bob, host, IdB, "Bob"));
    const struct {
        QString asked;
        QString notice;
    } asks[] = { { QString::fromUtf8("\u0410lice"), "LT780" }, { QString::fromUtf8("Alice\u200B"), "LT780" },
        { QString::fromUtf8("h\u0430l"), "LT780" }, { QString::fromUtf8("\u200B\u200C"), "LT782" } };
    for (const auto& ask : asks) {
        const int before = bob.Count("sybl", ask.notice + " " + Named("Bob"));
        bob.Send("name" + IdB + ask.asked);
        EXPECT_TRUE(WaitUntil([&] { return bob.Count("sybl", ask.notice + " " + Named("Bob")) > before; }))
            << ask.asked.toStdString();
        EXPECT_EQ(host.tables.userTable.Cell(0, host.SlotOf(IdB)), "Bob");
        host.clock.Advance(1000);
    }
    EXPECT_EQ(ListedNames(host.tables.userList), (QStringList { "Hal", "Alice", "Bob" }));
}

// The hosting user's own new names are held to the same rules: a look-alike of
// a member's name or one that shows nothing is not taken, and what would break
// or turn the text goes.
TEST(LookAlikeRename, TheHostingUsersOwnNameIsCleanedAndKeptFromLookAlikes)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer alice;
    ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
    const struct {
        QString asked;
        QString listed;
        QString notice; // "" none
    } renames[] = { { QString::fromUtf8("\u0410LICE"), "Hal", "LT780" }, { QString::fromUtf8("\u200B "), "Hal", "LT782" },
        { QString::fromUtf8("\u202EanaH\u2028"), "anaH", "" } };
    for (const auto& rename : renames) {
        host.tables.userTable.Cell(0, 0) = rename.asked;
        host.session->SendUserLists();
        EXPECT_EQ(ListedNames(host.tables.userList), (QStringList { rename.listed, "Alice" }));
        EXPECT_EQ(host.tables.userTable.Cell(0, 0), rename.listed);
        if (!rename.notice.isEmpty()) {
            EXPECT_EQ(host.ChatRowsWith(rename.notice + " " + Named(rename.listed)), 1);
        }
    }
    EXPECT_TRUE(alice.WaitFor("upul", QString("anaH") + QChar(0) + HostId));
}

// Votes and bans name users the same way: a member calls a vote to kick the
// look-alike by the name as it reads, and the hosting user bans one that way.
TEST(LookAlikeCommand, AVoteAndABanByTheNameAsItReadsHitTheLookAlike)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer alice, cyrillic, turned;
    ASSERT_TRUE(Admit(alice, host, IdA, "Alice"));
    ASSERT_TRUE(Admit(cyrillic, host, IdB, QString::fromUtf8("\u0410lice")));
    ASSERT_TRUE(Admit(turned, host, IdC, QString::fromUtf8("\u202Eecil\u0430")));
    ASSERT_TRUE(WaitUntil([&] { return ListedNames(host.tables.userList).size() == 4; }));
    alice.Send("syal" + IdA + "/kick Alice2");
    ASSERT_TRUE(alice.WaitFor("sybl", "LT262 Kick " + Named("Alice2")));
    host.session->SendChat("/yes", false, -1);
    host.session->EndVote();
    EXPECT_TRUE(cyrillic.WaitFor("ukck"));
    host.session->SendChat("/ban ecila", false, -1);
    EXPECT_TRUE(turned.WaitFor("ukck"));
    EXPECT_TRUE(host.tables.banList.contains(IdC));
    EXPECT_EQ(alice.Count("ukck"), 0);
}

// The text of a table of columns columns filled row by row with cells.
QString TableText(int columns, const QStringList& cells)
{
    core::TextTable table(columns, int(cells.size()) / columns);
    for (int at = 0; at < cells.size(); ++at)
        table.Cell(at % columns, at / columns) = cells[at];
    return core::JoinTable(table);
}

// A host that does not clean names sends them as members asked for them: the
// member shows each cleaned, leaves out one that shows nothing, and never shows
// a line as said by nobody.
TEST(NamesFromAnOlderHost, AreCleanedBeforeTheyAreShown)
{
    SessionRig member("Mia", IdA);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress("127.0.0.1"), 0));
    member.session->SetConnectTarget("127.0.0.1", server.serverPort(), false);
    member.session->JoinServer(-2);
    ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer host;
    host.Adopt(server.nextPendingConnection());
    ASSERT_TRUE(host.WaitFor("amin"));
    host.Send("urin" + HostId);
    host.Send("upul" + HostId
        + TableText(2, { "Hal", HostId, "Mia", IdA, QString::fromUtf8("Eve\u2028Alice"), IdB,
            QString::fromUtf8("\u202EecilA "), IdC, QString::fromUtf8("\u200B"), IdD }));
    host.Send("ptul" + HostId
        + TableText(6, { "Hal", "Linux", "x", "x", "x", "", QString::fromUtf8("Eve\u2028Alice"), "Linux", "x", "x", "x", "" }));
    ASSERT_TRUE(WaitUntil([&] { return member.tables.platformList.Rows() == 2; }));
    EXPECT_EQ(ListedNames(member.tables.userList), (QStringList { "Hal", "Mia", "EveAlice", "ecilA" }));
    EXPECT_EQ(member.tables.platformList.Cell(0, 1), "EveAlice");
    host.Send("syal" + IdD + "** Bob has left the session **");
    host.Send("syal" + IdB + "hello");
    ASSERT_TRUE(WaitUntil([&] { return member.ChatRowsWith("hello") == 1; }));
    EXPECT_EQ(SpeakerOf(member.tables.chatTable, "** Bob has left the session **"), "LT0");
    EXPECT_EQ(SpeakerOf(member.tables.chatTable, "hello"), "EveAlice");
}

} // namespace
} // namespace network::test
