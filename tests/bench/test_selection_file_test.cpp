// The test-selection file: what saving writes and which files loading accepts.
#include "bench/test_selection_file.h"

#include "bench/fake_document_ui.h"
#include "support/process_usage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bench;
using benchtest::FakeDocumentUi;

namespace {

// Builds a selection with only the listed test indexes set; the value-initialised array leaves
// every other entry false, so Selected({1}) has just entry 1 true.
TestSelection Selected(std::initializer_list<int> tests)
{
    TestSelection selection{};
    for (int t : tests)
        selection[size_t(t)] = true;
    return selection;
}

class SelectionFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // ASSERT_TRUE here leaves only this helper on failure, not the calling test, so the test goes
    // on and fails later on the file's contents.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Each test gets a new temporary directory, so files written by one test are never seen by
    // another.
    QTemporaryDir dir;
    appearance::TextTables texts = benchtest::NumberedTexts();
    // Records each message the code under test shows, so every test can check that exactly one
    // message came up and which texts it used.
    FakeDocumentUi ui;
};

TEST_F(SelectionFile, SaveWritesOneCharacterPerTestAndCrLf)
{
    ASSERT_TRUE(SaveTestSelection(Path("sel.txt"), Selected({0, 1, 2, 3, 4, 5, 6}), texts, ui));
    QFile file(Path("sel.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Seven selected tests give "1111111", then 17 zeros make 24 characters in all, then CR LF: 26
    // bytes.
    EXPECT_EQ(file.readAll(), QByteArray("1111111") + QByteArray(17, '0') + "\r\n");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "L228");
    EXPECT_EQ(ui.messages[0].title, "L229");
    EXPECT_EQ(ui.messages[0].iconKind, InformationIcon);
}

TEST_F(SelectionFile, FailedSaveIsReported)
{
    // A plain file named "plainfile" means "plainfile/sel.txt" cannot be created, because its
    // parent is not a directory, so the save fails.
    Write("plainfile", "x");
    EXPECT_FALSE(SaveTestSelection(Path("plainfile/sel.txt"), Selected({1}), texts, ui));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "L230");
    EXPECT_EQ(ui.messages[0].title, "L231");
}

TEST_F(SelectionFile, SavedFileLoadsBack)
{
    // Picks entries at both ends and in the 16 to 19 range, so a round trip as a client keeps all
    // of them.
    const TestSelection saved = Selected({0, 5, 16, 17, 23});
    ASSERT_TRUE(SaveTestSelection(Path("sel.txt"), saved, texts, ui));
    TestSelection loaded{};
    ASSERT_TRUE(LoadTestSelection(Path("sel.txt"), loaded, true, texts, ui));
    EXPECT_EQ(loaded, saved);
}

struct LoadCase {
    const char* name;
    // A null QByteArray means no file is written, which is how "Missing" differs from "Empty",
    // whose contents are the empty but non-null "".
    QByteArray contents; // null = no file
    bool connectedAsClient;
    bool accepted;
    TestSelection expected; // from a selection of tests 17 and 20 only
};

const TestSelection Before = Selected({17, 20});
const QByteArray AllX(24, 'x');

class SelectionLoads : public SelectionFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SelectionLoads, ChangeTheSelectionOnlyFromAWholeFile)
{
    const LoadCase& c = GetParam();
    // Writes the file only when contents are given; otherwise the path does not exist when
    // loading.
    if (!c.contents.isNull())
        Write("sel.txt", c.contents);
    // Starts from Before, so a refused load can be seen to leave the selection as it was.
    TestSelection selection = Before;
    EXPECT_EQ(LoadTestSelection(Path("sel.txt"), selection, c.connectedAsClient, texts, ui), c.accepted);
    EXPECT_EQ(selection, c.expected);
    ASSERT_EQ(ui.messages.size(), 1);
    // The accepted and refused outcomes each show their own message text and title.
    EXPECT_EQ(ui.messages[0].text, c.accepted ? "L234" : "L232");
    EXPECT_EQ(ui.messages[0].title, c.accepted ? "L235" : "L233");
}

std::vector<LoadCase> LoadCases()
{
    TestSelection allButSession{};
    allButSession.fill(true);
    allButSession[18] = allButSession[19] = false; // 17 keeps its earlier true
    TestSelection all{};
    all.fill(true);
    // 16 zeros, "1111" at indexes 16 to 19, then 4 zeros: 24 characters. When not a client the
    // expected result is {16, 17}, so the file's 1s at 18 and 19 are not applied, and its 0 at 20
    // clears Before's test 20.
    const QByteArray session = QByteArray(16, '0') + "1111" + QByteArray(4, '0'); // tests 16 to 19
    return {
        {"CrLf", AllX + "\r\n", true, true, all},
        {"Lf", AllX + "\n", true, true, all},
        {"AnyTwoLastCharacters", AllX + "ab", true, true, all},
        {"AnyCharacterThenLf", AllX + "a\n", true, true, all},
        {"TwoLfs", AllX + "\n\n", true, true, all},
        {"TwentyThreeThenLf", QByteArray(23, 'x') + "\n", true, false, Before},
        {"SessionTestsKeptWhenNotAClient", AllX + "\r\n", false, true, allButSession},
        {"ZeroClearsSessionTestsEvenWhenNotAClient", QByteArray(24, '0') + "\r\n", false, true, TestSelection{}},
        {"SessionTestsFromFileWhenNotAClient", session + "\r\n", false, true, Selected({16, 17})},
        {"NoLineEnd", AllX, true, false, Before},
        {"TooShort", QByteArray(23, '1') + "\r\n", true, false, Before},
        {"TooLong", QByteArray(25, '1') + "\r\n", true, false, Before},
        {"Empty", QByteArray(""), true, false, Before},
        {"Missing", QByteArray(), true, false, Before},
    };
}

// Uses each case's name as the test name suffix, so a failing case is named in the output.
INSTANTIATE_TEST_SUITE_P(SelectionFile, SelectionLoads, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A huge file chosen by mistake is refused without being read into memory.
TEST_F(SelectionFile, HugeFileIsRefusedUnread)
{
    QFile file(Path("huge.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The cast makes the shift 64-bit, giving 64 GiB; shifted as an int, 64 << 30 would overflow.
    ASSERT_TRUE(file.resize(qint64(64) << 30)); // sparse: no disk space used
    file.close();
    TestSelection selection = Before;
    EXPECT_FALSE(LoadTestSelection(Path("huge.txt"), selection, true, texts, ui));
    EXPECT_EQ(selection, Before);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "L232");
}

// Files that report no size (under /proc) or never end (a device) are read no
// further than the limit and refused like any other file that is not a selection.
TEST_F(SelectionFile, FilesWithoutATrueSizeAreRefusedAfterTheLimit)
{
    for (const char* path : { "/proc/self/maps", "/dev/zero" }) {
        SCOPED_TRACE(path);
        ui.messages.clear();
        TestSelection selection = Before;
        // Taking the process's bytes-read count before and after the load shows how much the load
        // read, which must stay under two 4096-byte blocks.
        const qint64 before = testsupport::BytesReadSoFar();
        EXPECT_FALSE(LoadTestSelection(QString::fromLatin1(path), selection, true, texts, ui));
        EXPECT_LT(testsupport::BytesReadSoFar() - before, 2 * 4096);
        EXPECT_EQ(selection, Before);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, "L232");
    }
}

} // namespace
