// Scores, consistency figures and the other fields of result rows.
#include "bench/result_rows.h"

#include "bench/fake_document_ui.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace bench;

namespace {

// Fake system queries: fixed memory figures, 7 visible of 31 windows, a settable volume label with
// the path it was asked for, and a record of each media window flag.
class FakeServices : public ResultRowServices {
public:
    MemoryFacts ReadMemoryStatus() override { return memory; }
    int WindowCount(bool visibleOnly) override { return visibleOnly ? 7 : 31; }
    QString VolumeLabel(const QString& path) override
    {
        labelAskedFor = path;
        return label;
    }
    void ShowMediaWindow(int flag) override { mediaFlags.append(flag); }

    // 42% memory load and 16384 MiB of physical memory, the total given in bytes.
    MemoryFacts memory{42, int64_t(16384) * 1048576};
    QString label;
    QString labelAskedFor;
    QList<int> mediaFlags;
};

// Builds one row for user Alice with numbered texts, which show language text n as "Ln"; services
// and scratch files are the caller's when given, else fresh ones for this call.
core::TextList Compute(int test, RunCountArray counts, int mode = NormalRunMode, const QString& root = QString(),
                       FakeServices* services = nullptr, ScratchFiles* scratch = nullptr)
{
    const appearance::TextTables texts = benchtest::NumberedTexts();
    FakeServices ownServices;
    ScratchFiles ownScratch;
    core::TextList row;
    ComputeResultRow(ResultRowInput{test, counts, mode, root, QStringLiteral("Alice")}, texts,
                     services ? *services : ownServices, scratch ? *scratch : ownScratch, row);
    return row;
}

struct WorkedExample {
    const char* name;
    int test;
    RunCountArray counts;
    const char* score;
    const char* consistency;
};

class WorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, ScoreAndConsistencyFields)
{
    const WorkedExample& e = GetParam();
    const core::TextList row = Compute(e.test, e.counts);
    EXPECT_EQ(row[1], QString::fromUtf8(e.score));
    EXPECT_EQ(row[2], QString::fromUtf8(e.consistency));
}

// Traced from the cases: the score averages runs 1 to 4, so test 7's 20, 20, 20, 21 gives 20.25;
// consistency is the smallest count over the largest of all five runs, 10 / 21 = 47.62%. Test 5
// divides runs 1 + 2 by runs 3 + 4, 2200 / 1000 = 2.20, and takes consistency from runs 0 to 2
// only, 1000 / 1200 = 83.33%.
INSTANTIATE_TEST_SUITE_P(ResultRows, WorkedExamples,
    ::testing::Values(
        WorkedExample{"WholeScoreWithModeWord", 0, {100, 200, 200, 200, 200}, "200 U", "50.00% (L205)"},
        WorkedExample{"DiskRateTwoDecimalsNoModeWord", 7, {10, 20, 20, 20, 21}, "20.25 U", "47.62%"},
        WorkedExample{"StringRatioOverFirstThreeRuns", 5, {1000, 1200, 1000, 400, 600}, "2.20 U",
                      "83.33% (L205)"},
        WorkedExample{"FarOffWarmUpChangesOnlyConsistency", 0, {1, 200, 200, 200, 200}, "200 U", "0.50% (L205)"},
        WorkedExample{"WholePartRoundsDown", 17, {9, 10, 10, 10, 11}, "10 U", "81.82% (L205)"},
        // A failed or unmeasurable run gives no value, never a fast score.
        WorkedExample{"FailedRunHasNoScore", 8, {10, 20, std::nanf(""), 20, 20}, "n/a U", "n/a%"},
        WorkedExample{"InfiniteRunHasNoScore", 9, {10, 20, INFINITY, 20, 20}, "n/a U", "n/a%"},
        WorkedExample{"NothingMeasuredHasNoConsistency", 11, {0, 0, 0, 0, 0}, "0.00 U", "n/a%"},
        WorkedExample{"StringRatioOverZero", 5, {10, 10, 10, 0, 0}, "n/a U", "100.00% (L205)"},
        // Fractions where rounding down and rounding to the nearest part: whole scores
        // round down, two-decimal texts to the nearest.
        WorkedExample{"WholeScoreThreeQuartersRoundsDown", 0, {10, 10, 11, 11, 11}, "10 U", "90.91% (L205)"},
        WorkedExample{"WholeScoreOddHalfRoundsDown", 17, {11, 11, 12, 11, 12}, "11 U", "91.67% (L205)"},
        WorkedExample{"WholeScoreJustBelowNextRoundsDown", 13, {99, 99.99, 99.99, 99.99, 99.99}, "99 U",
                      "99.01% (L205)"},
        WorkedExample{"TwoDecimalsRoundUpAtTheThirdDecimal", 7, {1, 20.24, 20.25, 20.25, 20.249}, "20.25 U",
                      "4.94%"},
        WorkedExample{"TwoDecimalsRoundDownBelowHalf", 16, {20, 20.24, 20.24, 20.24, 20.25}, "20.24 U",
                      "98.77%"},
        WorkedExample{"ConsistencyTwoThirdsRoundsUp", 10, {2, 3, 3, 3, 3}, "3 U", "66.67%"},
        WorkedExample{"ConsistencyOneSeventhRoundsUp", 12, {1, 7, 7, 7, 7}, "7 U", "14.29%"},
        WorkedExample{"RatioTwoThirdsRoundsUp", 5, {3, 1, 1, 1, 2}, "0.67 U", "33.33% (L205)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Which tests give whole or two-decimal scores and which carry the mode word.
struct GroupCase {
    int test;
    bool twoDecimals;
    bool modeWord;
};

class ScoreGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ScoreGroups, ScoreFormAndModeWord)
{
    const GroupCase& c = GetParam();
    // Runs 1 to 4 average 10.5; test 5's ratio is 21 / 21.
    const core::TextList row = Compute(c.test, {10, 10, 11, 10, 11}, ExclusiveRunMode);
    // Test 5 gives the ratio (10 + 11) / (10 + 11); other tests show 10.5 as two decimals or round
    // it down to 10.
    const QString expectedScore = c.test == 5 ? "1.00 U" : c.twoDecimals ? "10.50 U" : "10 U";
    EXPECT_EQ(row[1], expectedScore);
    // ExclusiveRunMode's note is text 204, appended to the consistency field only for tests with
    // the mode word.
    EXPECT_EQ(row[2].endsWith(" (L204)"), c.modeWord) << row[2].toStdString();
    EXPECT_EQ(HasModeWord(c.test), c.modeWord);
}

// Test by test, as the score groups list them: W whole score, D two decimals,
// R the ratio; + with the mode word.
std::vector<GroupCase> AllTests()
{
    // One entry per test, 24 in all, indexed by test number; R starts with neither D nor W, so
    // test 5 counts as not two-decimal and the test body sets its score apart.
    const char* const groups = "W+ W+ W+ W+ W+ R+ W+ D D D W D W W+ W+ W+ D W+ D D W+ W+ W+ W+";
    std::vector<GroupCase> cases;
    const QStringList forms = QString(groups).split(' ');
    for (int t = 0; t < forms.size(); ++t)
        cases.push_back({t, forms[t].startsWith('D'), forms[t].endsWith('+')});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ResultRows, ScoreGroups, ::testing::ValuesIn(AllTests()),
                         [](const auto& info) { return "Test" + std::to_string(info.param.test); });

TEST(ResultRows, MemoryWindowAndUserFields)
{
    FakeServices services;
    // Total memory is shown in whole MiB rounded half to even: 2.5 gives 2 here and 3.5 gives 4
    // below.
    services.memory = {37, int64_t(2.5 * 1048576)}; // 2.5 MiB rounds to the even 2
    const core::TextList row = Compute(0, {1, 1, 1, 1, 1}, NormalRunMode, QString(), &services);
    // Fields: user, score, consistency, memory, windows, drive.
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row[0], "Alice");
    // Memory field: load percent, text 202, then the MiB count joined to text 20.
    EXPECT_EQ(row[3], "37% L202 2L20");
    // Windows field: the visible count, then the count of all windows with text 203 in
    // parentheses.
    EXPECT_EQ(row[4], "7 (31 L203)");
    EXPECT_EQ(row[5], "");
    services.memory.totalPhysical = int64_t(3.5 * 1048576);
    EXPECT_EQ(Compute(0, {1, 1, 1, 1, 1}, NormalRunMode, QString(), &services)[3], "37% L202 4L20");
}

TEST(ResultRows, DriveFieldOfDiskTestsOnly)
{
    FakeServices services;
    services.label = "DATA";
    // Drive field: the trailing slash is dropped unless the path is only "/", a drive letter is
    // upper-cased, a non-empty label follows in parentheses, and test 13 gets none.
    EXPECT_EQ(Compute(7, {10, 20, 20, 20, 21}, NormalRunMode, "c:/", &services)[5], "C: (DATA)");
    EXPECT_EQ(services.labelAskedFor, "c:/");
    EXPECT_EQ(Compute(10, {1, 1, 1, 1, 1}, NormalRunMode, "/mnt/Data/", &services)[5], "/mnt/Data (DATA)");
    EXPECT_EQ(Compute(13, {1, 1, 1, 1, 1}, NormalRunMode, "/mnt/Data/", &services)[5], "");
    services.label.clear();
    EXPECT_EQ(Compute(12, {1, 1, 1, 1, 1}, NormalRunMode, "/", &services)[5], "/");
}

TEST(ResultRows, MediaWindowHiddenAfterTheTestsThatShowIt)
{
    // Only tests 14, 15 and 20 to 23 send the media window one flag, 0.
    for (int test = 0; test < 24; ++test) {
        FakeServices services;
        Compute(test, {1, 1, 1, 1, 1}, NormalRunMode, QString(), &services);
        const bool shows = test == 14 || test == 15 || test >= 20;
        EXPECT_EQ(services.mediaFlags, shows ? QList<int>{0} : QList<int>{}) << "test " << test;
    }
}

// Clean-up after the scratch-file tests removes what this run wrote and
// nothing else of the same extension.
TEST(ResultRows, ScratchCleanUpRemovesOnlyThisRunsFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    // A file with the same extension that clean-up must leave.
    const QString foreign = root + "someone.bnttemp";
    touch(foreign);
    for (int test : {7, 8, 9}) {
        ScratchFiles scratch;
        for (int run = 0; run < 5; ++run) {
            const QString path = root + QStringLiteral("bntdata%1.bnttemp").arg(run);
            touch(path);
            scratch.Remember(path);
        }
        // A remembered path with no file must neither stop the clean-up nor stay in the record.
        scratch.Remember(root + "never-written.bnttemp"); // already gone: nothing to keep
        Compute(test, {1, 1, 1, 1, 1}, NormalRunMode, root, nullptr, &scratch);
        // After tests 7, 8 and 9 the record is empty and only the other file remains.
        EXPECT_TRUE(scratch.Paths().isEmpty());
        EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList{"someone.bnttemp"}) << "test " << test;
    }

    // Tests other than 7 to 9 leave the scratch record alone.
    ScratchFiles scratch;
    const QString kept = root + "bntdata0.bnttemp";
    touch(kept);
    scratch.Remember(kept);
    Compute(10, {1, 1, 1, 1, 1}, NormalRunMode, root, nullptr, &scratch);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(scratch.Paths(), QStringList{kept});
}

TEST(ResultRows, OnePassRateNeverTurnsAFailureIntoASpeed)
{
    // The amount is divided by the time when the pass succeeded, 26 / 2 = 13; a failed pass gives
    // NaN whatever the time, zero time gives infinity, and ScoreText turns a NaN run into n/a.
    EXPECT_DOUBLE_EQ(OnePassRate(true, 26, 2), 13);
    EXPECT_TRUE(std::isnan(OnePassRate(false, 26, 0.001)));
    EXPECT_TRUE(std::isinf(OnePassRate(true, 26, 0)));
    const double failed = OnePassRate(false, 26, 0.001);
    EXPECT_EQ(ScoreText(7, {10, failed, 20, 20, 20}), "n/a");
}

// Counts past 2^24, where a single-precision count would have stopped growing.
TEST(ResultRows, CountsAboveTwoToThe24Keep)
{
    const double big = 16777216.0; // 2^24
    RunCountArray counts{};
    for (double& count : counts)
        for (int i = 0; i < 3; ++i)
            count += i == 0 ? big : 1; // each run counts 2^24 + 2
    EXPECT_EQ(counts[4], big + 2);
    EXPECT_EQ(ScoreText(0, counts), "16777218");
    // Runs 1 to 4 average (4 * 2^24 + 16) / 4 = 2^24 + 4 = 16777220, written whole for test 0.
    EXPECT_EQ(ScoreText(0, {big, big + 1, big + 3, big + 5, big + 7}), "16777220");
    EXPECT_EQ(ScoreText(8, {1, big + 1, big + 1, big + 1, big + 1}), "16777217.00");
}

TEST(ResultRows, AppendModeNote)
{
    const appearance::TextTables texts = benchtest::NumberedTexts();
    core::TextList row(6);
    row[2] = "99.00%";
    // Each call appends its mode's note, so after two calls both notes remain.
    AppendModeNote(row, ExclusiveRunMode, texts);
    EXPECT_EQ(row[2], "99.00% (L204)");
    AppendModeNote(row, NormalRunMode, texts);
    EXPECT_EQ(row[2], "99.00% (L204) (L205)");
}

TEST(ResultRows, TwoDecimalsUseAFullStopWhateverTheLocale)
{
    const QLocale before;
    // German uses a decimal comma; scores must still use a full stop. The default locale is
    // restored for the checks after it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatTwoDecimals(1.5), "1.50");
    EXPECT_EQ(Compute(7, {10, 20, 20, 20, 21})[1], "20.25 U");
    QLocale::setDefault(before);
    EXPECT_EQ(FormatTwoDecimals(0.004), "0.00");
    EXPECT_EQ(FormatTwoDecimals(0.006), "0.01");
    EXPECT_EQ(FormatTwoDecimals(1234567.891), "1234567.89");
    // A value that rounds to zero shows no minus sign.
    EXPECT_EQ(FormatTwoDecimals(-0.0001), "0.00");
    EXPECT_EQ(FormatTwoDecimals(std::nan("")), "n/a");
}

} // namespace
