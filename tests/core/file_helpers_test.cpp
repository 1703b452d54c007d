// Whole-file helpers, drive facts and the recursive listing.
#include "core/file_helpers.h"

#include "platform/drives/drives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;
using platform::drives::ClassifyDrive;
using platform::drives::DriveKind;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FileHelpers : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(FileHelpers, FileHasDataAndLoadBytes)
{
    Write(Path("empty"), "");
    Write(Path("one"), "x");
    EXPECT_FALSE(FileHasData(Path("empty")));
    EXPECT_FALSE(FileHasData(Path("missing")));
    EXPECT_FALSE(QFile::exists(Path("missing")));
    EXPECT_FALSE(FileHasData(dir.path())); // a folder is no file
    EXPECT_TRUE(FileHasData(Path("one")));

    QByteArray bytes("keep");
    EXPECT_FALSE(LoadBytes(Path("empty"), bytes));
    EXPECT_FALSE(LoadBytes(Path("missing"), bytes));
    EXPECT_EQ(bytes, "keep");
    EXPECT_TRUE(LoadBytes(Path("one"), bytes));
    EXPECT_EQ(bytes, "x");

    EXPECT_EQ(ReadAllText(Path("missing")), "");
}

TEST_F(FileHelpers, SaveBytesLeavesExactlyTheBytesWritten)
{
    Write(Path("long"), QByteArray(100, 'o'));
    ASSERT_TRUE(SaveBytes(Path("long"), QByteArray(10, 'n')));
    QByteArray bytes;
    ASSERT_TRUE(LoadBytes(Path("long"), bytes));
    EXPECT_EQ(bytes, QByteArray(10, 'n'));

    // A failed write reports failure and leaves no partial file.
    EXPECT_FALSE(SaveBytes(Path("no-such-folder/file"), "data"));
    EXPECT_FALSE(SaveBytes(QString(), "data"));
}

TEST_F(FileHelpers, SaveBytesFailureKeepsTheOldFile)
{
    Write(Path("old"), "old contents");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool saved = SaveBytes(Path("old"), "new");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (saved)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(ReadAllText(Path("old")), "old contents");
}

TEST_F(FileHelpers, WriteTextFileAndRemoveFile)
{
    ASSERT_TRUE(WriteTextFile(Path("t"), ""));
    QByteArray bytes;
    ASSERT_TRUE(LoadBytes(Path("t"), bytes));
    EXPECT_EQ(bytes, "\r\n");
    ASSERT_TRUE(WriteTextFile(Path("t"), QString::fromUtf8("101010101010101010101010 Zoë")));
    EXPECT_EQ(ReadAllText(Path("t")), QString::fromUtf8("101010101010101010101010 Zoë\r\n"));

    EXPECT_TRUE(RemoveFile(Path("t")));
    EXPECT_FALSE(RemoveFile(Path("t")));
    EXPECT_FALSE(RemoveFile(dir.path()));
}

TEST_F(FileHelpers, ListFilesRecursiveBreadthFirst)
{
    TextTable listing;
    QString folder = dir.path();
    ListFilesRecursive(listing, folder);
    EXPECT_EQ(folder, dir.path() + "/");
    EXPECT_EQ(listing, TextTable(2, 1));

    Write(Path("A.txt"), "a");
    ASSERT_TRUE(QDir(dir.path()).mkpath("Sub/deeper"));
    Write(Path("Sub/B.txt"), "b");
    Write(Path("Sub/deeper/c.txt"), "c");
    ListFilesRecursive(listing, folder);
    ASSERT_EQ(listing.Rows(), 4);
    EXPECT_EQ(listing.Cell(0, 0), folder);
    EXPECT_EQ(listing.Cell(1, 0), "A.txt"); // case kept: the listing is used to open files
    EXPECT_EQ(listing.Cell(0, 1), folder + "Sub/");
    EXPECT_EQ(listing.Cell(1, 1), "B.txt");
    EXPECT_EQ(listing.Cell(0, 2), folder + "Sub/deeper/");
    EXPECT_TRUE(listing.Cell(0, 3).isEmpty() && listing.Cell(1, 3).isEmpty());
}

TEST_F(FileHelpers, ListFilesRecursiveNeverFollowsLinksOrLoops)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("loop"));
    Write(Path("loop/f"), "f");
    ASSERT_TRUE(QFile::link(dir.path(), Path("loop/back")));        // points up: a cycle
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("loop/broken"))); // dangling
    TextTable listing;
    QString folder = dir.path();
    ListFilesRecursive(listing, folder);
    ASSERT_EQ(listing.Rows(), 2);
    EXPECT_EQ(listing.Cell(1, 0), "f");
}

TEST_F(FileHelpers, DriveFacts)
{
    const QString free = DriveFreeKB(dir.path());
    const QString total = DriveTotalKB(dir.path());
    EXPECT_FALSE(free.isEmpty());
    EXPECT_FALSE(total.isEmpty());
    EXPECT_NE(DriveTypeCode(dir.path()), 0);
    EXPECT_EQ(DriveFreeKB(QString()), "");
    EXPECT_EQ(DriveTypeCode(QString()), 0);

    TextList texts;
    for (int i = 0; i <= 248; ++i)
        texts << "lang" + QString::number(i);
    const int code = DriveTypeCode(dir.path());
    EXPECT_EQ(DriveTypeName(dir.path(), texts), "lang" + QString::number(243 + code));
    EXPECT_EQ(DriveTypeName(QString(), texts), "lang0");
    EXPECT_EQ(DriveTypeName(dir.path(), TextList{""}), "");
}

TEST(Drives, ClassifiesByFileSystemAndDevice)
{
    struct Case {
        const char* type;
        const char* device;
        bool removable;
        DriveKind kind;
    } cases[] = {
        {"iso9660", "/dev/sr0", true, DriveKind::CdRom}, {"udf", "/dev/sr0", false, DriveKind::CdRom},
        {"nfs4", "server:/x", false, DriveKind::Network}, {"cifs", "//s/x", false, DriveKind::Network},
        {"tmpfs", "tmpfs", false, DriveKind::RamDisk},    {"vfat", "/dev/sdb1", true, DriveKind::Removable},
        {"ext4", "/dev/sda1", false, DriveKind::Fixed},   {"overlay", "overlay", false, DriveKind::Fixed},
        {"", "", false, DriveKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDrive(c.type, c.device, c.removable), c.kind) << c.type;
}

} // namespace
