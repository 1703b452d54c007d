// Reading files that outside input names: regular files only, within the limit
// whatever the file reports, and never a pipe or a device, even one that would
// answer.
#include "platform/files/local_files.h"

#include "support/open_watch.h"
#include "support/process_usage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::files;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class LocalFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(LocalFiles, LoadBytesWithinKeepsToItsLimit)
{
    Write(Path("ten"), "0123456789");
    Write(Path("empty"), "");
    QByteArray bytes("keep");
    EXPECT_EQ(LoadBytesWithin(Path("ten"), 9, bytes), BoundedReadStatus::TooLarge);
    EXPECT_EQ(bytes, "keep");
    EXPECT_EQ(LoadBytesWithin(Path("empty"), 9, bytes), BoundedReadStatus::MissingOrEmpty);
    EXPECT_EQ(LoadBytesWithin(dir.path(), 9, bytes), BoundedReadStatus::MissingOrEmpty);
    EXPECT_EQ(LoadBytesWithin(Path("ten"), 10, bytes), BoundedReadStatus::Read);
    EXPECT_EQ(bytes, "0123456789");
}

// A file under /proc reports no size but holds far more than the limit; a device
// never ends. Neither costs more than the limit and a byte.
TEST_F(LocalFiles, LoadBytesWithinReadsNoMoreThanTheLimitWhateverTheFileReports)
{
    const QString maps = QStringLiteral("/proc/self/maps");
    ASSERT_EQ(QFileInfo(maps).size(), 0);
    QByteArray bytes;
    const qint64 before = testsupport::BytesReadSoFar();
    EXPECT_EQ(LoadBytesWithin(maps, 100, bytes), BoundedReadStatus::TooLarge);
    EXPECT_EQ(LoadBytesWithin(QStringLiteral("/dev/zero"), 100, bytes), BoundedReadStatus::MissingOrEmpty);
    const qint64 read = testsupport::BytesReadSoFar() - before;
    // The second look at /proc/self/io is counted too: a few hundred bytes.
    EXPECT_LT(read, 101 + 4096);
    QFile whole(maps);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_GT(whole.readAll().size(), 101 + 4096);
}

// A pipe whose writer answers any reader: opening it would read its byte (or,
// with no writer, hang); it is refused without being opened, by name or by link.
TEST_F(LocalFiles, APipeIsNeverOpened)
{
    testsupport::FifoWatch pipe(Path("pipe"));
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(QFile::link(Path("pipe"), Path("link")));
    QByteArray bytes("keep");
    EXPECT_EQ(LoadBytesWithin(Path("pipe"), 100, bytes), BoundedReadStatus::MissingOrEmpty);
    EXPECT_EQ(LoadBytesWithin(Path("link"), 100, bytes), BoundedReadStatus::MissingOrEmpty);
    EXPECT_EQ(ReadFileBelow(dir.path() + "/", Path("pipe"), 100, bytes), FileAccess::Refused);
    EXPECT_EQ(bytes, "keep");
    EXPECT_FALSE(pipe.OpenedByOthers());
}

// A folder whose name starts with the page folder's name is no part of it; the
// root folder holds everything below it.
TEST_F(LocalFiles, BelowMeansInsideTheFolderItself)
{
    ASSERT_TRUE(QDir().mkpath(Path("pages")) && QDir().mkpath(Path("pages2")));
    Write(Path("pages/page.html"), "inside");
    Write(Path("pages2/secret.html"), "secret");
    ASSERT_TRUE(QFile::link(Path("pages2/secret.html"), Path("pages/link.html")));
    struct Case {
        QString folder;
        QString path;
        FileAccess access;
        QByteArray bytes;
    };
    const Case cases[] = {
        { Path("pages"), Path("pages/page.html"), FileAccess::Allowed, "inside" },
        { Path("pages") + "/", Path("pages/page.html"), FileAccess::Allowed, "inside" },
        { Path("pages"), Path("pages2/secret.html"), FileAccess::Refused, "keep" },
        { Path("pages") + "/", Path("pages2/secret.html"), FileAccess::Refused, "keep" },
        { Path("pages"), Path("pages/../pages2/secret.html"), FileAccess::Refused, "keep" },
        { Path("pages"), Path("pages/link.html"), FileAccess::Refused, "keep" },
        { Path("pages"), Path("pages2/none.html"), FileAccess::Refused, "keep" },
        { Path("pages"), Path("pages/none.html"), FileAccess::Missing, "keep" },
        { QStringLiteral("/"), Path("pages2/secret.html"), FileAccess::Allowed, "secret" },
        { QStringLiteral("/"), QStringLiteral("/"), FileAccess::Refused, "keep" },
    };
    for (const Case& c : cases) {
        const std::string name = (c.folder + " " + c.path).toStdString();
        QByteArray bytes("keep");
        EXPECT_EQ(CheckFileBelow(c.folder, c.path, 100), c.access) << name;
        EXPECT_EQ(ReadFileBelow(c.folder, c.path, 100, bytes), c.access) << name;
        EXPECT_EQ(bytes, c.bytes) << name;
    }
}

// A link put in the file's place between the check and the reading leads out
// of the folder: what is read is what was opened, judged where it lies.
QString swapPath;
QString swapTarget;
void SwapInLink(const QString&)
{
    QFile::remove(swapPath);
    QFile::link(swapTarget, swapPath);
}

TEST_F(LocalFiles, AFileSwappedForALinkAfterTheCheckIsNotRead)
{
    ASSERT_TRUE(QDir().mkpath(Path("pages")));
    Write(Path("pages/style.css"), "inside");
    Write(Path("secret.css"), "secret");
    swapPath = Path("pages/style.css");
    swapTarget = Path("secret.css");
    SetAfterCheckForTests(SwapInLink);
    QByteArray bytes("keep");
    const FileAccess access = ReadFileBelow(Path("pages"), Path("pages/style.css"), 100, bytes);
    SetAfterCheckForTests(nullptr);
    EXPECT_EQ(access, FileAccess::Refused);
    EXPECT_EQ(bytes, "keep");

    // A link that stays inside is read where it leads.
    Write(Path("pages/other.css"), "other");
    ASSERT_TRUE(QFile::link(Path("pages/other.css"), Path("pages/same.css")));
    EXPECT_EQ(ReadFileBelow(Path("pages"), Path("pages/./same.css"), 100, bytes), FileAccess::Allowed);
    EXPECT_EQ(bytes, "other");
}

} // namespace
