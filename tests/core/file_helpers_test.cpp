// Whole-file helpers, drive facts and the recursive listing.
#include "core/file_helpers.h"

#include "platform/drives/drives.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// What a disk does to a save: takes every byte, takes only so many and then is
// full, or takes them all but fails when they are flushed to it.
enum class Disk { Room, FullAfter, FlushFails };

struct DiskCase {
    Disk disk;
    qint64 room; // bytes the disk takes before it is full
    int size; // bytes saved
};

void PrintTo(const DiskCase& c, std::ostream* os)
{
    *os << int(c.disk) << "/" << c.room << "/" << c.size;
}

SaveCalls DiskCalls(const DiskCase& c, qint64& taken)
{
    SaveCalls calls = SystemSaveCalls();
    if (c.disk == Disk::FullAfter) {
        calls.write = [&taken, room = c.room](int fd, const void* data, size_t size) -> ssize_t {
            const qint64 left = room - taken;
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t written = ::write(fd, data, std::min<size_t>(size, size_t(left)));
            taken += std::max<ssize_t>(written, 0);
            return written;
        };
    }
    if (c.disk == Disk::FlushFails) {
        calls.sync = [](int) {
            errno = EIO;
            return -1;
        };
    }
    return calls;
}

class SaveOnDisk : public FileHelpers, public ::testing::WithParamInterface<DiskCase> { };

// Sizes below and above the 16 KiB that a buffered writer keeps until it flushes:
// a failure anywhere leaves the old file whole, nothing beside it, and says so.
TEST_P(SaveOnDisk, LeavesTheWholeNewFileOrTheOldOneAndSaysWhich)
{
    const DiskCase c = GetParam();
    const QByteArray old(4825, 'o');
    Write(Path("results.bnt"), old);
    qint64 taken = 0;
    const QByteArray bytes(c.size, 'n');
    const bool saved = SaveBytes(Path("results.bnt"), bytes, DiskCalls(c, taken));
    QByteArray now;
    ASSERT_TRUE(LoadBytes(Path("results.bnt"), now));
    const bool fits = c.disk == Disk::Room || (c.disk == Disk::FullAfter && c.room >= c.size);
    EXPECT_EQ(saved, fits);
    EXPECT_EQ(now, fits ? bytes : old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"results.bnt"});
}

std::vector<DiskCase> DiskCases()
{
    std::vector<DiskCase> cases;
    for (const int size : { 1, 1000, 5000, 16000, 16384, 16385, 100000 }) {
        cases.push_back({ Disk::Room, 0, size });
        cases.push_back({ Disk::FlushFails, 0, size });
        for (const qint64 room : { qint64(0), qint64(4096), qint64(size) - 1, qint64(size) })
            if (room >= 0)
                cases.push_back({ Disk::FullAfter, room, size });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveOnDisk, ::testing::ValuesIn(DiskCases()));

// A small file system of its own, filled up. Where it cannot be mounted, a disk
// that takes nothing more stands in, so the save meets a full disk either way.
class FullFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        // A mount namespace of the test's own: the mount goes when the test program does.
        // Mounted only there, so that the machine never sees it.
        mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") == 0;
        RecordProperty("medium", mounted ? "tmpfs" : "failing writer");
        if (!mounted)
            calls.write = [](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    // Fills what is left with one more file.
    void Fill()
    {
        if (!mounted)
            return;
        QFile filler(Path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) { }
    }

    QTemporaryDir dir;
    QString folder;
    bool mounted = false;
    SaveCalls calls = SystemSaveCalls();
};

TEST_F(FullFileSystem, SaveFailsAndKeepsTheOldFileAtEverySize)
{
    const QByteArray old(4825, 'o');
    Write(Path("results.bnt"), old);
    Fill();
    for (const int size : { 1000, 4825, 5000, 16000, 16384, 20000, 100000 }) {
        EXPECT_FALSE(SaveBytes(Path("results.bnt"), QByteArray(size, 'n'), calls)) << size;
        QByteArray now;
        ASSERT_TRUE(LoadBytes(Path("results.bnt"), now)) << size;
        EXPECT_EQ(now, old) << size;
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList{"results.bnt"}) << size;
    }
    if (mounted) {
        // With room again the same save goes through.
        ASSERT_TRUE(QFile::remove(Path("filler")));
        const QByteArray bytes(100000, 'n');
        EXPECT_TRUE(SaveBytes(Path("results.bnt"), bytes, calls));
        EXPECT_EQ(ReadAllText(Path("results.bnt")).toLatin1(), bytes);
    }
}

// Past the file-size limit, which binds root as well, the save fails like any
// other instead of ending the program by SIGXFSZ. Run in a child process of its
// own, as the limit and the signal hold for the whole process.
TEST_F(FileHelpers, SaveBytesPastTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = Path("old");
    Write(path, "old contents");
    for (const int size : { 8000, 20000 }) {
        EXPECT_EXIT(
            {
                IgnoreFileSizeSignal();
                testsupport::LimitFileSize(4096);
                const bool saved = SaveBytes(path, QByteArray(size, 'n'));
                std::exit(!saved && ReadAllText(path) == "old contents" ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << size;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old"});
}

// The new file takes the old one's rights, and through a link the file it points at is replaced.
TEST_F(FileHelpers, SaveBytesKeepsTheRightsAndFollowsALink)
{
    Write(Path("target"), "old");
    ASSERT_TRUE(QFile::setPermissions(Path("target"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions rights = QFile::permissions(Path("target"));
    ASSERT_TRUE(QFile::link(Path("target"), Path("link")));
    ASSERT_TRUE(SaveBytes(Path("link"), "new"));
    EXPECT_TRUE(QFileInfo(Path("link")).isSymLink());
    EXPECT_EQ(ReadAllText(Path("target")), "new");
    EXPECT_EQ(QFile::permissions(Path("target")), rights);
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

    // A read-only file stays, whatever rights the program runs with.
    Write(Path("kept.bnt"), "results");
    ASSERT_TRUE(QFile::setPermissions(Path("kept.bnt"), QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(RemoveFile(Path("kept.bnt")));
    EXPECT_TRUE(QFile::exists(Path("kept.bnt")));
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

TEST_F(FileHelpers, ListFilesRecursiveGoesLevelByLevel)
{
    // Two sibling folders, the first with a deeper one: a depth-first walk would
    // list x/deep before y.
    ASSERT_TRUE(QDir(dir.path()).mkpath("x/deep"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("y"));
    Write(Path("x/1"), "1");
    Write(Path("x/deep/3"), "3");
    Write(Path("y/2"), "2");
    Write(Path("top"), "0");
    TextTable listing;
    QString folder = dir.path();
    ListFilesRecursive(listing, folder);
    ASSERT_EQ(listing.Rows(), 5);
    QStringList depths;
    for (int r = 0; r < 4; ++r)
        depths << QString::number(listing.Cell(0, r).count('/') - folder.count('/'));
    EXPECT_EQ(depths, (QStringList{"0", "1", "1", "2"}));
    EXPECT_EQ(listing.Cell(0, 3) + listing.Cell(1, 3), folder + "x/deep/3");
}

TEST_F(FileHelpers, ListFilesRecursiveNeverFollowsLinksOrLoops)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("loop"));
    Write(Path("loop/f"), "f");
    ASSERT_TRUE(QFile::link(dir.path(), Path("loop/back")));        // points up: a cycle
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("loop/broken"))); // dangling
    ASSERT_TRUE(QFile::link(Path("loop/f"), Path("loop/tofile")));  // a file all the same
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("loop/pipe")).constData(), 0600), 0); // not a file
    TextTable listing;
    QString folder = dir.path();
    ListFilesRecursive(listing, folder);
    ASSERT_EQ(listing.Rows(), 3);
    EXPECT_EQ(QSet<QString>({ listing.Cell(1, 0), listing.Cell(1, 1) }), QSet<QString>({ "f", "tofile" }));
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

// QLocale::system() under LANG=C comes without OmitGroupSeparator.
QLocale SystemStyleCLocale()
{
    QLocale locale(QLocale::C);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

struct KiBCase {
    const char* name;
    int64_t bytes;
    QLocale locale;
    QString expected;
};

void PrintTo(const KiBCase& c, std::ostream* os) { *os << c.name; }

class KiBTextTest : public ::testing::TestWithParam<KiBCase> { };

TEST_P(KiBTextTest, WholeKiBInTheLocalesGrouping)
{
    EXPECT_EQ(KiBText(GetParam().bytes, GetParam().locale), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KiBTextTest,
    ::testing::Values(KiBCase{"fraction_dropped_no_grouping", 1048575, QLocale::c(), "1023"},
                      KiBCase{"c_locale_as_system_locale_does_not_group", 1048575, SystemStyleCLocale(), "1023"},
                      KiBCase{"english_groups", 1048575, QLocale(QLocale::English, QLocale::UnitedStates), "1,023"},
                      KiBCase{"german_groups", 1048575, QLocale(QLocale::German, QLocale::Germany), "1.023"},
                      KiBCase{"beyond_32_bits", int64_t(8) << 40, QLocale::c(), "8589934592"},
                      KiBCase{"under_one_kib", 1023, QLocale::c(), "0"},
                      KiBCase{"unknown_size", -1, QLocale::c(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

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
