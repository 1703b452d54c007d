// The scratch folder's lock: a copy holds it while its scratch files exist, and
// the clean-up of another copy deletes only files that no live copy holds. The
// other copy is a real second process (the scratch holder), ended cleanly or
// killed.
#include "bench/scratch_files.h"
#include "bench/scratch_io.h"
#include "support/scratch_holder_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using bench::ScratchFileCount;
using bench::ScratchFileName;
using bench::ScratchFolderLock;
using Outcome = bench::ScratchFolderLock::Outcome;

namespace {

class ScratchLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        folder = temp.path() + QStringLiteral("/scratch/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // A user's own files beside the scratch files.
        for (const char* name : { "notes.bnttemp", "bntdata5.bnttemp", "bntdata0.bnttemp.txt" }) {
            QFile own(folder + QString::fromLatin1(name));
            ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        }
    }
    int ScratchFilesThere() const
    {
        int count = 0;
        for (int run = 0; run < ScratchFileCount; ++run)
            count += QFile::exists(folder + ScratchFileName(run)) ? 1 : 0;
        return count;
    }
    bool OwnFilesThere() const
    {
        return QFile::exists(folder + QStringLiteral("notes.bnttemp"))
            && QFile::exists(folder + QStringLiteral("bntdata5.bnttemp"))
            && QFile::exists(folder + QStringLiteral("bntdata0.bnttemp.txt"));
    }
    bool LockFileThere() const { return QFile::exists(folder + bench::ScratchLockFileName()); }

    QTemporaryDir temp;
    QString folder;
};

// The files of a copy still testing stay, and no run of another copy claims the
// folder; once that copy is killed, its lock is gone with it and its files go.
TEST_F(ScratchLock, ALiveCopysFilesStayAndAKilledCopysGo)
{
    QProcess holder;
    ASSERT_TRUE(testing_support::StartScratchHolder(holder, folder));
    ASSERT_EQ(ScratchFilesThere(), ScratchFileCount);

    EXPECT_FALSE(bench::RemoveLeftScratchFilesIn(folder));
    EXPECT_EQ(ScratchFilesThere(), ScratchFileCount);
    bench::ScratchFiles run;
    EXPECT_EQ(run.Claim(folder), Outcome::HeldElsewhere);

    holder.kill(); // SIGKILL: no clean-up of its own
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_EQ(ScratchFilesThere(), ScratchFileCount);
    EXPECT_TRUE(LockFileThere());

    EXPECT_TRUE(bench::RemoveLeftScratchFilesIn(folder));
    EXPECT_EQ(ScratchFilesThere(), 0);
    EXPECT_FALSE(LockFileThere());
    EXPECT_TRUE(OwnFilesThere());
    EXPECT_EQ(run.Claim(folder), Outcome::Taken);
}

// A copy that ends its run cleanly leaves neither scratch files nor its lock file.
TEST_F(ScratchLock, ACopyThatEndsItsRunLeavesNothing)
{
    QProcess holder;
    ASSERT_TRUE(testing_support::StartScratchHolder(holder, folder));
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_EQ(ScratchFilesThere(), 0);
    EXPECT_FALSE(LockFileThere());
    EXPECT_TRUE(OwnFilesThere());
}

// Within one copy: the run keeps its claim across its passes, another claim on
// the folder is refused until the run's files are gone, and a folder that holds
// no scratch file is not touched by the clean-up.
TEST_F(ScratchLock, ARunHoldsTheFolderUntilItsFilesAreGone)
{
    bench::ScratchFiles run;
    ASSERT_EQ(run.Claim(folder), Outcome::Taken);
    EXPECT_EQ(run.Claim(folder), Outcome::Taken);
    const QString path = folder + ScratchFileName(0);
    run.Remember(path);
    ASSERT_EQ(bench::WriteScratchFile(path, 10), bench::ScratchOutcome::Done);

    bench::ScratchFiles other;
    EXPECT_EQ(other.Claim(folder), Outcome::HeldElsewhere);
    EXPECT_FALSE(bench::RemoveLeftScratchFilesIn(folder));
    EXPECT_TRUE(QFile::exists(path));

    EXPECT_EQ(run.RemoveAll(), 0);
    EXPECT_FALSE(LockFileThere());
    EXPECT_EQ(other.Claim(folder), Outcome::Taken);
    EXPECT_EQ(other.RemoveAll(), 0);

    const QString empty = temp.path() + QStringLiteral("/empty/");
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_TRUE(bench::RemoveLeftScratchFilesIn(empty));
    EXPECT_TRUE(QDir(empty).isEmpty());
    EXPECT_TRUE(bench::RemoveLeftScratchFilesIn(temp.path() + QStringLiteral("/missing/")));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/missing/")));
}

// A folder where no file can be made gives no lock: the run cannot write there.
TEST_F(ScratchLock, AFolderThatTakesNoFileGivesNoLock)
{
    bench::ScratchFiles run;
    EXPECT_EQ(run.Claim(temp.path() + QStringLiteral("/missing/")), Outcome::Failed);
    // A name in the lock file's place that is not a file of ours.
    ASSERT_TRUE(QFile::link(temp.path() + QStringLiteral("/elsewhere"), folder + bench::ScratchLockFileName()));
    EXPECT_EQ(run.Claim(folder), Outcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/elsewhere")));
}

} // namespace
