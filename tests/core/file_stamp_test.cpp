// File stamps: a file is as stamped only while its size, time and bytes are;
// a file that is gone is told apart.
#include "core/file_stamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void SetTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

struct StampCase {
    const char* name;
    QByteArray after; // the file's bytes afterwards
    bool sameTime; // its time put back to the stamped one
    bool removed;
    core::FileSince expected;
};

class FileStamps : public ::testing::TestWithParam<StampCase> { };

TEST_P(FileStamps, TellWhetherTheFileIsAsStamped)
{
    const StampCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("H.bnt"));
    const QByteArray ours("results of this copy");
    Write(path, ours);
    const QDateTime stamped = QDateTime::currentDateTime().addSecs(-60);
    SetTime(path, stamped);
    const core::FileStamp stamp = core::StampFile(path, ours);
    EXPECT_EQ(core::FileSinceStamp(stamp), core::FileSince::Unchanged);

    if (c.removed) {
        ASSERT_TRUE(QFile::remove(path));
    } else {
        Write(path, c.after);
        if (c.sameTime)
            SetTime(path, stamped);
    }
    EXPECT_EQ(core::FileSinceStamp(stamp), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Core, FileStamps,
    ::testing::Values(StampCase { "Rewritten", "results of this copy", false, false, core::FileSince::Changed },
        // Written within the time's resolution, to the same size: only the bytes tell.
        StampCase { "SameSizeAndTime", "results of that copy", true, false, core::FileSince::Changed },
        StampCase { "Longer", "results of this copy and more", true, false, core::FileSince::Changed },
        StampCase { "Untouched", "results of this copy", true, false, core::FileSince::Unchanged },
        StampCase { "Removed", "", false, true, core::FileSince::Gone }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
