// Shared tables: start sizes, what a session reset keeps, score-history
// resizing with its cap, and the shape and source of PeerIds.
#include "core/shared_tables.h"

#include <QSet>
#include <gtest/gtest.h>

#include <limits>

using namespace core;

namespace {

// Replays a fixed sequence of numbers, then repeats the last one.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values(std::move(values)) {}
    // The index is capped at the last element, so every draw past the end repeats the last value.
    double NextUnit() override { return values[std::min(next++, values.size() - 1)]; }

private:
    std::vector<double> values;
    size_t next = 0;
};

SharedTables FilledTables()
{
    SharedTables t;
    // A full reset gives the start sizes, so the cell at group 23, column 5, row 99 lies inside
    // the 24 by 6 by 100 score table.
    ResetSharedTables(t, FullReset);
    t.userTable.Cell(0, 0) = "Ann";
    // Column 1 of row 0 holds the local PeerId, the cell that EnsurePeerId checks.
    t.userTable.Cell(1, 0) = "A1B2C3D4E5";
    t.userTable.Cell(0, 5) = "Peer";
    t.hardwareTable.Cell(2, 5) = "Peer CPU";
    t.scoreTable.Cell(23, 5, 99) = "oldest";
    t.chatTable.Cell(1, 0) = "hello";
    t.badWordList[0] = "darn";
    t.banList = "BADPEER123";
    t.pendingKicks[3] = "KICKME1234";
    t.peerBusy[7] = true;
    t.voteTally[9] = 2;
    t.foundServers.Cell(0, 0) = "lan server";
    t.userList.Cell(0, 0) = "Ann";
    t.platformList.Cell(0, 0) = "Ann";
    t.linkList.Cell(0, 0) = "http://x.invalid/";
    t.scratchTable.Cell(0, 0) = "x";
    t.resultRow[0] = "12.5";
    t.hostBenchmarking = true;
    t.documentPassword = "secret";
    t.documentFileName = "/tmp/a.bnt";
    return t;
}

// What both kinds of reset do.
void ExpectSessionValuesReset(const SharedTables& t)
{
    EXPECT_EQ(t.userList, TextTable(2, 1));
    EXPECT_EQ(t.platformList, TextTable(6, 1));
    EXPECT_EQ(t.linkList, TextTable(2, 1));
    EXPECT_EQ(t.scratchTable, TextTable(2, 1));
    EXPECT_EQ(t.resultRow, TextList(6));
    EXPECT_FALSE(t.hostBenchmarking);
    EXPECT_TRUE(t.documentPassword.isEmpty());
    EXPECT_TRUE(t.documentFileName.isEmpty());
}

TEST(SharedTablesReset, FullResetGivesStartSizesAndEmptiesEverything)
{
    SharedTables t = FilledTables();
    // The third argument, 64, sets how many socket busy flags are made.
    ResetSharedTables(t, FullReset, 64);
    EXPECT_EQ(t.userTable, TextTable(2, 256));
    EXPECT_EQ(t.hardwareTable, TextTable(6, 256));
    EXPECT_EQ(t.scoreTable, TextTable3D(24, 6, 100));
    EXPECT_EQ(t.chatTable, TextTable(2, 1));
    EXPECT_EQ(t.pendingKicks, TextList(256));
    EXPECT_EQ(t.peerBusy, std::vector<bool>(64, false)); // one flag per socket
    EXPECT_EQ(t.voteTally, std::vector<int16_t>(256, 0));
    EXPECT_EQ(t.foundServers, TextTable(4, 1));
    EXPECT_EQ(t.publicServers, TextTable(6, 1));
    EXPECT_EQ(t.badWordList, TextList(1));
    EXPECT_TRUE(t.banList.isEmpty());
    ExpectSessionValuesReset(t);
}

TEST(SharedTablesReset, SessionResetKeepsUsersScoresChatWordsAndBans)
{
    SharedTables t = FilledTables();
    const SharedTables before = t;
    // A session reset keeps the user, score, chat, word, ban, kick, busy, vote and found-server
    // tables, but empties the per-session values checked in ExpectSessionValuesReset.
    ResetSharedTables(t, SessionReset);
    EXPECT_EQ(t.userTable, before.userTable);
    EXPECT_EQ(t.userTable.Cell(1, 0), "A1B2C3D4E5");
    EXPECT_EQ(t.hardwareTable, before.hardwareTable);
    EXPECT_EQ(t.scoreTable, before.scoreTable);
    EXPECT_EQ(t.chatTable, before.chatTable);
    EXPECT_EQ(t.badWordList, before.badWordList);
    EXPECT_EQ(t.banList, before.banList);
    EXPECT_EQ(t.pendingKicks, before.pendingKicks);
    EXPECT_EQ(t.peerBusy, before.peerBusy);
    EXPECT_EQ(t.voteTally, before.voteTally);
    EXPECT_EQ(t.foundServers, before.foundServers);

    ExpectSessionValuesReset(t);
}

struct ResizeCase {
    const char* name;
    int fromRows;
    int keep;
    QString maxScoreLines;
    int expectedRows;
    int keptRows; // rows whose content survives
};

class SharedTablesResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(SharedTablesResize, ScoreHistory)
{
    const ResizeCase& c = GetParam();
    SharedTables t;
    ResetSharedTables(t, FullReset);
    // Resizing from the start size with keep 0 gives fromRows empty rows to fill.
    ResizeScoreTable(t, 0, QString::number(c.fromRows));
    for (int test = 0; test < ScoreTests; ++test)
        for (int row = 0; row < c.fromRows; ++row)
            t.scoreTable.Cell(test, 5, row) = QString("%1/%2").arg(test).arg(row);

    // A keep of -1 keeps row contents across the resize, while 0 empties them.
    ResizeScoreTable(t, c.keep, c.maxScoreLines);
    ASSERT_EQ(t.scoreTable.Groups(), ScoreTests);
    ASSERT_EQ(t.scoreTable.Columns(), ScoreFields);
    ASSERT_EQ(t.scoreTable.Rows(), c.expectedRows);
    // Only the first and last groups are checked; ScoreTests groups are asserted above.
    for (int test : {0, 23})
        for (int row = 0; row < c.expectedRows; ++row)
            EXPECT_EQ(t.scoreTable.Cell(test, 5, row), row < c.keptRows ? QString("%1/%2").arg(test).arg(row) : "")
                << "test " << test << " row " << row;
}

// Rows at low indexes survive, so shrinking 50 rows to 20 keeps rows 0 to 19. "none" reads as one
// row, which keeps row 0.
INSTANTIATE_TEST_SUITE_P(Cases, SharedTablesResize,
    ::testing::Values(ResizeCase{"ShrinkKeepsNewest", 50, -1, "20", 20, 20},
        ResizeCase{"GrowAddsEmptyRows", 20, -1, "50", 50, 20},
        ResizeCase{"ZeroEmpties", 50, 0, "50", 50, 0},
        ResizeCase{"HugeValueIsCapped", 20, -1, "100000000", 1000, 20},
        ResizeCase{"NoNumberGivesOneRow", 20, -1, "none", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedTablesPeerId, KindAndCharacterFollowTheDraws)
{
    // Pairs (kind, pick): kind >= 0.5 gives a digit 1-9, else a letter A-Y.
    ScriptedRandom random({0.5, 0.0, 0.99, 0.999999, 0.0, 0.0, 0.49, 0.999999, 0.7, 0.5, 0.1, 0.5, 0.6, 0.3, 0.2,
        0.05, 0.9, 0.12, 0.3, 0.97});
    // Traced from the first pairs: (0.5, 0.0) gives 1, (0.99, 0.999999) gives 9, (0.0, 0.0) gives
    // A, and (0.49, 0.999999) gives Y. Then (0.7, 0.5) gives 1 plus floor(0.5 × 9) = 5, and (0.1,
    // 0.5) gives letter index floor(0.5 × 25) = 12, which is M.
    EXPECT_EQ(NewPeerId(random), "19AY5M3B2Y");
}

TEST(SharedTablesPeerId, OutOfRangeDrawsStayInTheAlphabet)
{
    for (const double v : {0.0, 1.0, 1.5, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        // A single value is repeated for every draw, so both the kind and the pick see the same
        // out-of-range number.
        ScriptedRandom random({v});
        const QString id = NewPeerId(random);
        EXPECT_TRUE(IsPeerIdShaped(id)) << id.toStdString();
    }
}

TEST(SharedTablesPeerId, SystemSourceGivesDistinctWellShapedIds)
{
    SystemRandomSource random;
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        const QString id = NewPeerId(random);
        ASSERT_TRUE(IsPeerIdShaped(id)) << id.toStdString();
        seen.insert(id);
    }
    // All 500 ids must be distinct.
    EXPECT_EQ(seen.size(), 500);
}

TEST(SharedTablesPeerId, OnlyAWrongLengthIsReplaced)
{
    SystemRandomSource random;
    SharedTables t;
    ResetSharedTables(t, FullReset);
    t.userTable.Cell(1, 0) = "123456789"; // nine characters, as a damaged setting gives
    // Only the length is checked, so a nine-character id is replaced while ten lower-case letters
    // are kept.
    EnsurePeerId(t, random);
    EXPECT_TRUE(IsPeerIdShaped(t.userTable.Cell(1, 0)));
    t.userTable.Cell(1, 0) = "zzzzzzzzzz"; // ten characters are trusted as they are
    EnsurePeerId(t, random);
    EXPECT_EQ(t.userTable.Cell(1, 0), "zzzzzzzzzz");
}

} // namespace
