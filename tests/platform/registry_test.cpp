// Tests of the INI-backed key store: where the user's file lives, keys that
// must exist before values are written, and the read-only machine defaults.
#include "platform/registry/ini_text.h"
#include "platform/registry/registry.h"
#include "platform/registry/whole_file.h"
#include "support/file_size_limit.h"
#include "support/refused_file_calls.h"
#include "support/process_usage.h"
#include "support/scoped_env.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using platform::registry::Registry;
using platform::registry::Result;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString userFile() const { return home.filePath("config/Velmori Software/registry.ini"); }
    QByteArray FileText() const
    {
        QFile file(userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(RegistryTest, UserFileFollowsXdgConfigHome)
{
    ScopedEnv config("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    EXPECT_EQ(Registry::DefaultUserFile(), userFile());
    EXPECT_EQ(Registry::MachineFileIn("/opt/b/share"), "/opt/b/share/velmori/registry.ini");
    EXPECT_EQ(Registry::MachineFileIn("/opt/b/share/"), "/opt/b/share/velmori/registry.ini");
}

TEST_F(RegistryTest, ValuesSurviveANewInstanceAndLandInTheUserFile)
{
    {
        Registry registry(userFile());
        const auto key = registry.CreateKey("SOFTWARE\\Velmori Software\\Brontal");
        ASSERT_TRUE(key);
        EXPECT_EQ(key->path, "SOFTWARE/Velmori Software/Brontal");
        EXPECT_EQ(registry.SetValue(*key, "UserName", "Zoë, \"the\" tester; 1/2"), Result::Success);
        EXPECT_EQ(registry.SetValue(*key, "Empty", ""), Result::Success);
    }
    ASSERT_TRUE(QFile::exists(userFile()));
    Registry again(userFile());
    const auto key = again.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    EXPECT_EQ(again.QueryValue(*key, "UserName"), QString("Zoë, \"the\" tester; 1/2"));
    EXPECT_EQ(again.QueryValue(*key, "Empty"), QString(""));
    EXPECT_FALSE(again.QueryValue(*key, "Missing"));
    // The parent exists because its child does; an unrelated key does not.
    EXPECT_TRUE(again.OpenKey("SOFTWARE/Velmori Software"));
    EXPECT_FALSE(again.OpenKey("SOFTWARE/Other"));
}

TEST_F(RegistryTest, WritesToAMissingKeyAreRefused)
{
    Registry registry(userFile());
    EXPECT_EQ(registry.SetValue({"SOFTWARE/Nowhere"}, "A", "1"), Result::KeyMissing);
    EXPECT_FALSE(registry.OpenKey("SOFTWARE/Nowhere"));
    const auto key = registry.CreateKey("SOFTWARE/Here");
    ASSERT_TRUE(key);
    // Names that would reach into other keys are refused.
    EXPECT_EQ(registry.SetValue(*key, "a/b", "1"), Result::AccessDenied);
    EXPECT_EQ(registry.SetValue(*key, "", "1"), Result::AccessDenied);
}

TEST_F(RegistryTest, MachineDefaultsShowThroughButAreNeverWritten)
{
    const QString machineFile = home.filePath("share/velmori/registry.ini");
    ASSERT_TRUE(QDir().mkpath(home.filePath("share/velmori")));
    QFile file(machineFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SOFTWARE]\nVelmori%20Software\\QRVPath=/opt/velmori/bin/quorva\n"
               "Velmori%20Software\\Listed=a, b\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray machineBefore = file.readAll();
    file.close();

    Registry registry(userFile(), machineFile);
    const auto shared = registry.OpenKey("SOFTWARE/Velmori Software");
    ASSERT_TRUE(shared);
    EXPECT_EQ(registry.QueryValue(*shared, "QRVPath"), QString("/opt/velmori/bin/quorva"));
    // A hand-written list-like line stays one text.
    EXPECT_EQ(registry.QueryValue(*shared, "Listed"), QString("a, b"));

    EXPECT_EQ(registry.SetValue(*shared, "QRVPath", "/home/me/quorva"), Result::Success);
    EXPECT_EQ(registry.QueryValue(*shared, "QRVPath"), QString("/home/me/quorva"));
    QFile after(machineFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), machineBefore);
}

TEST_F(RegistryTest, ABatchReachesTheFileOnceItEnds)
{
    Registry registry(userFile());
    const auto key = registry.CreateKey("SOFTWARE/B");
    ASSERT_TRUE(key);
    {
        const Registry::WriteBatch batch(registry);
        EXPECT_EQ(registry.SetValue(*key, "A", "1"), Result::Success);
        EXPECT_EQ(registry.QueryValue(*key, "A"), QString("1"));
        EXPECT_FALSE(FileText().contains("A=1"));
    }
    EXPECT_TRUE(FileText().contains("A=1"));
}

TEST_F(RegistryTest, AnUnwritableUserFileReportsTheFailure)
{
    // A folder where the file should be makes every write fail.
    ASSERT_TRUE(QDir().mkpath(userFile()));
    Registry registry(userFile());
    EXPECT_FALSE(registry.CreateKey("SOFTWARE/X"));
}

// A 119 MB settings file cost 20 s at start. Over the cap it is not read: the
// machine's defaults show, what the program sets lives for the session, and the
// file is left exactly as it was.
TEST_F(RegistryTest, AnOversizedUserFileIsNeitherReadNorReplaced)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).path()));
    {
        QFile file(userFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SOFTWARE]\nTheme=Stored\n");
        ASSERT_TRUE(file.resize(119 * 1024 * 1024)); // sparse: no disk space used
    }
    const QString machineFile = home.filePath("machine.ini");
    {
        QFile file(machineFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SOFTWARE]\nTheme=Machine\n");
    }
    const QDateTime modified = QFileInfo(userFile()).lastModified();
    const qint64 before = testsupport::BytesReadSoFar();
    Registry registry(userFile(), machineFile);
    EXPECT_TRUE(registry.UserFileTooLarge());
    const auto key = registry.OpenKey("SOFTWARE");
    ASSERT_TRUE(key);
    EXPECT_EQ(registry.QueryValue(*key, "Theme"), "Machine");
    registry.SetValue(*key, "Theme", "Chosen");
    EXPECT_EQ(registry.QueryValue(*key, "Theme"), "Chosen");
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
    EXPECT_EQ(QFileInfo(userFile()).size(), qint64(119) * 1024 * 1024);
    EXPECT_EQ(QFileInfo(userFile()).lastModified(), modified);
    EXPECT_TRUE(FileText().startsWith("[SOFTWARE]\nTheme=Stored\n"));

    EXPECT_FALSE(Registry(home.filePath("fresh.ini")).UserFileTooLarge());
}

// Under a file-size limit a write that does not fit is returned and told as
// failed, the file keeps what it held, and a write that fits is not mistaken for
// one cut short. In a child process of its own, as the limit and the signal hold
// for the process.
TEST_F(RegistryTest, AWriteCutShortByTheFileSizeLimitLeavesTheFileAsItWas)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        Registry registry(userFile());
        const auto key = registry.CreateKey("SOFTWARE/Velmori Software");
        ASSERT_TRUE(key);
        registry.SetValue(*key, "Padding", QString(8000, QLatin1Char('p')));
        ASSERT_FALSE(registry.WritesFailed());
    }
    const QByteArray before = FileText();
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            // A limit below the file's own size: no rewrite of it can fit.
            testsupport::LimitFileSize(rlim_t(before.size() / 2));
            Registry first(userFile());
            const auto key = first.OpenKey("SOFTWARE/Velmori Software");
            const bool kept = key && first.SetValue(*key, "QuorvaIndex", "3") == Result::AccessDenied
                && first.WritesFailed() && FileText() == before;
            // A write that fits is no failure; the next one, past the limit, is.
            testsupport::LimitFileSize(rlim_t(before.size() + 4));
            Registry second(userFile());
            const bool small = key && second.SetValue(*key, "Padding", "p") == Result::Success
                && !second.WritesFailed() && FileText().size() < before.size();
            const bool cut = key && second.SetValue(*key, "QuorvaIndex", QString(9000, QLatin1Char('3'))) == Result::AccessDenied
                && second.WritesFailed() && FileText().endsWith("Padding=p\n") && !FileText().contains("QuorvaIndex");
            const bool alone = QDir(QFileInfo(userFile()).path()).entryList(QDir::Files | QDir::Hidden)
                == QStringList { "registry.ini" };
            std::exit(kept && small && cut && alone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}


// Our writer's lines are read back by Qt's INI reader: every text comes back as
// it was written, whatever characters it holds.
TEST_F(RegistryTest, EveryTextComesBackAsItWasWritten)
{
    const QStringList texts { "", " lead", "trail ", "a, b", "x;y", "k=v", "@at", "@@twice", "@Invalid()",
        "quote\"d", "back\\slash", "end\\", "tab\there", "new\nline", "cr\r", QString(QChar(0)) + "5f",
        QString(QChar(1)) + "a", "ünï", QString::fromUtf8("\xF0\x9F\x98\x80 smile"), "#hash", "[bracket]",
        ";start", "\"", "  ", QString(QChar(0x7F)) };
    {
        Registry registry(userFile());
        const auto key = registry.CreateKey("SOFTWARE/Velmori Software/Ünï %key");
        ASSERT_TRUE(key);
        const Registry::WriteBatch batch(registry);
        for (int i = 0; i < texts.size(); ++i)
            registry.SetValue(*key, QString("Text %1").arg(i), texts[i]);
        registry.SetValue(*key, "Name with = and ;", "named");
    }
    Registry again(userFile());
    EXPECT_FALSE(again.UserFileDamaged());
    const auto key = again.OpenKey("SOFTWARE/Velmori Software/Ünï %key");
    ASSERT_TRUE(key);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(again.QueryValue(*key, QString("Text %1").arg(i)), texts[i]) << i;
    EXPECT_EQ(again.QueryValue(*key, "Name with = and ;"), QString("named"));
}

// A settings file as a user with 60 settings has it (about 5.5 KB).
void FillSixtyValues(const QString& file)
{
    Registry registry(file);
    const auto key = registry.CreateKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    const Registry::WriteBatch batch(registry);
    for (int i = 0; i < 59; ++i)
        registry.SetValue(*key, QString("Setting%1").arg(i, 2, 10, QChar('0')), QString(60, QChar('a' + i % 26)));
    registry.SetValue(*key, "UserName", "Zoë");
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct SizeLimitCase {
    const char* name;
    bool throughLink; // the settings file is a symbolic link into a dotfiles folder
    bool hardLinksRefused; // the file system has no hard links
};

class SizeLimitWrites : public RegistryTest, public ::testing::WithParamInterface<SizeLimitCase> { };

// Under a file-size limit the file the user has, through a link or not, is the
// old one whole or the whole new one; the link stays a link; the failed write is
// returned as a failure; nothing is left beside either file.
TEST_P(SizeLimitWrites, LeaveTheFileWholeAndReturnTheFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString settingsFolder = QFileInfo(userFile()).path();
    const QString dotfiles = home.filePath("dotfiles");
    const QString target = GetParam().throughLink ? dotfiles + "/registry.ini" : userFile();
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    if (GetParam().throughLink) {
        ASSERT_TRUE(QFile::link(target, userFile()));
    }
    FillSixtyValues(userFile());
    const QByteArray before = BytesOf(target);
    ASSERT_GT(before.size(), 5000);
    const QStringList settingsFiles = FilesIn(settingsFolder);
    const QStringList dotfilesFiles = FilesIn(dotfiles);

    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            testsupport::refuseHardLinks = GetParam().hardLinksRefused;
            testsupport::LimitFileSize(rlim_t(before.size() + 64));
            int failed = 0;
            Registry registry(userFile());
            const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
            if (!key)
                std::exit(99);
            if (registry.SetValue(*key, "UserComment", QString(500, QLatin1Char('c'))) != Result::AccessDenied)
                failed |= 1;
            if (!registry.WritesFailed())
                failed |= 2;
            if (BytesOf(target) != before)
                failed |= 4;
            const auto linkKept = [&] {
                return !GetParam().throughLink || QFileInfo(userFile()).symLinkTarget() == target;
            };
            if (!linkKept())
                failed |= 8;
            if (FilesIn(settingsFolder) != settingsFiles || FilesIn(dotfiles) != dotfilesFiles)
                failed |= 16;
            // A write that fits goes through the link into the file it names. (The
            // copy that failed keeps its value for the run and tries it with every
            // later write, so the next copy makes this one.)
            Registry next(userFile());
            if (next.SetValue(*key, "UserName", "Zoë Two") != Result::Success)
                failed |= 32;
            Registry again(userFile());
            const auto read = again.OpenKey("SOFTWARE/Velmori Software/Brontal");
            if (!read || again.QueryValue(*read, "UserName") != QString("Zoë Two")
                || again.QueryValue(*read, "Setting58") != QString(60, QChar('a' + 58 % 26))
                || again.QueryValue(*read, "UserComment"))
                failed |= 64;
            if (!linkKept() || FilesIn(settingsFolder) != settingsFiles || FilesIn(dotfiles) != dotfilesFiles)
                failed |= 128;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(RegistryTest, SizeLimitWrites,
    ::testing::Values(SizeLimitCase { "plain_file", false, false }, SizeLimitCase { "symlinked_file", true, false },
        SizeLimitCase { "plain_file_without_hard_links", false, true },
        SizeLimitCase { "symlinked_file_without_hard_links", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A file system that refuses the rename: the file stays as it was, nothing is
// left beside it, and the failure is returned; the next write that can be made is.
TEST_F(RegistryTest, ARefusedRenameLeavesTheFileAsItWas)
{
    FillSixtyValues(userFile());
    const QByteArray before = FileText();
    const QStringList files = FilesIn(QFileInfo(userFile()).path());
    Registry registry(userFile());
    const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    testsupport::refuseRenames = true;
    const Result refused = registry.SetValue(*key, "UserName", "Refused");
    testsupport::refuseRenames = false;
    EXPECT_EQ(refused, Result::AccessDenied);
    EXPECT_TRUE(registry.WritesFailed());
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(FilesIn(QFileInfo(userFile()).path()), files);
    EXPECT_EQ(registry.QueryValue(*key, "UserName"), QString("Refused"));

    EXPECT_EQ(registry.SetValue(*key, "UserComment", "Later"), Result::Success);
    // That write took the refused value too: nothing set is lost any more, and the
    // program no longer says so with every notice.
    EXPECT_FALSE(registry.WritesFailed());
    EXPECT_FALSE(registry.WritesLost());
    Registry again(userFile());
    const auto read = again.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(read);
    EXPECT_EQ(again.QueryValue(*read, "UserName"), QString("Refused"));
    EXPECT_EQ(again.QueryValue(*read, "UserComment"), QString("Later"));
}

// A copy killed while it held the settings file's lock leaves the lock behind:
// the next copy's saves still land, and nothing else is left beside the file.
TEST_F(RegistryTest, ALockLeftByAKilledCopyDoesNotStopTheNextSave)
{
    FillSixtyValues(userFile());
    const QStringList files = FilesIn(QFileInfo(userFile()).path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(userFile() + ".lock");
        ::_exit(lock.lock() ? 0 : 1); // never unlocked: as if killed while saving
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(userFile() + ".lock"));

    Registry registry(userFile());
    const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    EXPECT_EQ(registry.SetValue(*key, "UserName", "After"), Result::Success);
    EXPECT_FALSE(registry.WritesFailed());
    Registry again(userFile());
    const auto read = again.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(read);
    EXPECT_EQ(again.QueryValue(*read, "UserName"), QString("After"));
    EXPECT_EQ(FilesIn(QFileInfo(userFile()).path()), files);
}

// Two copies of the program saving into one file at the same moment, each also
// trying a value too large for the file-size limit: every fitting value of both
// lands, every other one is returned as failed, and the file is whole whenever
// either looks (its last line is always there).
TEST_F(RegistryTest, TwoCopiesSavingAtOnceKeepTheFileWholeAndBothTheirValues)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int Rounds = 40;
    {
        Registry registry(userFile());
        const auto key = registry.CreateKey("SOFTWARE/Velmori Software/Brontal");
        ASSERT_TRUE(key);
        const auto shared = registry.OpenKey("SOFTWARE/Velmori Software");
        ASSERT_TRUE(shared);
        registry.SetValue(*shared, "zzz", "last");
    }
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            testsupport::LimitFileSize(8192);
            const pid_t other = fork();
            const QString own = other == 0 ? "Second" : "First";
            int failed = 0;
            {
                Registry registry(userFile());
                const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
                if (!key)
                    failed |= 1;
                for (int round = 0; key && round < Rounds; ++round) {
                    if (registry.SetValue(*key, own + QString::number(round), "v") != Result::Success)
                        failed |= 2;
                    // A copy whose write failed tries it again with each later one: a
                    // copy of its own tries the value that never fits.
                    Registry tooMuch(userFile());
                    if (tooMuch.SetValue(*key, own + "Big", QString(9000, QLatin1Char('b'))) != Result::AccessDenied)
                        failed |= 4;
                    if (!FileText().endsWith("zzz=last\n"))
                        failed |= 8;
                }
            }
            if (other == 0)
                std::_Exit(failed);
            int status = 0;
            waitpid(other, &status, 0);
            failed |= WIFEXITED(status) ? WEXITSTATUS(status) : 64;
            Registry after(userFile());
            const auto key = after.OpenKey("SOFTWARE/Velmori Software/Brontal");
            for (int round = 0; key && round < Rounds; ++round)
                if (after.QueryValue(*key, "First" + QString::number(round)) != QString("v")
                    || after.QueryValue(*key, "Second" + QString::number(round)) != QString("v"))
                    failed |= 16;
            if (FilesIn(QFileInfo(userFile()).path()) != QStringList { "registry.ini" })
                failed |= 32;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}


// Qt's reader parses a file again only when its size or time changed. Another
// copy's save can leave both as they were: a value of the same length, saved
// within the time the file system tells apart (whole seconds on some). A save
// merges what the file holds then, so the other copy's value stays.
TEST_F(RegistryTest, ASaveKeepsWhatAnotherCopySavedAtTheSameSizeAndTime)
{
    Registry mine(userFile());
    const auto key = mine.CreateKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    ASSERT_EQ(mine.SetValue(*key, "UserName", "Ann"), Result::Success);
    ASSERT_EQ(mine.QueryValue(*key, "UserComment"), std::nullopt); // this copy has read the file

    // The other copy's save: the same text but its own name, put in place as a
    // whole file and dated as the file it replaced.
    const QByteArray before = FileText();
    const QByteArray theirs = QByteArray(before).replace("UserName=Ann", "UserName=Bea");
    ASSERT_NE(theirs, before);
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(userFile()).constData(), &old), 0);
    const QString saving = userFile() + ".other";
    {
        QFile file(saving);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(theirs), theirs.size());
    }
    const timespec times[2] = { old.st_atim, old.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(saving).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(saving).constData(), QFile::encodeName(userFile()).constData()), 0);

    EXPECT_EQ(mine.SetValue(*key, "UserComment", "Mine"), Result::Success);
    const QByteArray after = FileText();
    EXPECT_TRUE(after.contains("UserName=Bea")) << after.constData();
    EXPECT_TRUE(after.contains("UserComment=Mine")) << after.constData();
    EXPECT_EQ(FilesIn(QFileInfo(userFile()).path()), QStringList { "registry.ini" });
}

// The file-size limit bounds a file's size, not one byte less: a settings file
// exactly as large as the limit is written, one byte more is refused, and the
// process lives on either way.
TEST_F(RegistryTest, AFileExactlyAsLargeAsTheFileSizeLimitIsWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).path()));
    constexpr int Limit = 4096;
    struct Case {
        const char* file;
        int size;
        bool written;
    };
    const Case cases[] = { { "below", Limit - 1, true }, { "at", Limit, true }, { "above", Limit + 1, false } };
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            testsupport::LimitFileSize(Limit);
            int failed = 0;
            for (size_t n = 0; n < std::size(cases); ++n) {
                const Case& c = cases[n];
                const QByteArray text(c.size, 'x');
                const QString replaced = home.filePath(QString("config/%1-replaced").arg(c.file));
                const QString made = home.filePath(QString("config/%1-new").arg(c.file));
                if (platform::registry::ReplaceWholeFile(replaced, text) != c.written
                    || (c.written && BytesOf(replaced) != text))
                    failed |= 1 << (2 * n);
                if (platform::registry::WriteNewFile(made, text) != c.written || QFileInfo::exists(made) != c.written)
                    failed |= 2 << (2 * n);
            }
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

// A settings file with a broken section line and bytes that are no settings.
const QByteArray DamagedText = "[SOFTWARE\nVelmori%20Software\\Brontal\\FirstTimeRun=0\n"
                               "Velmori%20Software\\Brontal\\UserName=Kept\n\x01\x02garbage without equals\n";

// A damaged file is kept beside the file it is (a link's target included) before
// anything is written over it, under a name that says so; what could be read
// still shows, and the next write puts a whole file in its place.
TEST_F(RegistryTest, ADamagedFileIsKeptAsideBeforeItIsWrittenOver)
{
    const QString dotfiles = home.filePath("dotfiles");
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).path()));
    const QString target = dotfiles + "/registry.ini";
    ASSERT_TRUE(QFile::link(target, userFile()));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DamagedText);
    }
    Registry registry(userFile());
    EXPECT_TRUE(registry.UserFileDamaged());
    EXPECT_EQ(registry.DamagedFileKeptAs(), target + ".damaged");
    EXPECT_EQ(BytesOf(target + ".damaged"), DamagedText);
    const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
    ASSERT_TRUE(key);
    EXPECT_EQ(registry.QueryValue(*key, "UserName"), QString("Kept"));

    EXPECT_EQ(registry.SetValue(*key, "ShowTips", "True"), Result::Success);
    EXPECT_TRUE(QFileInfo(userFile()).isSymLink());
    EXPECT_EQ(BytesOf(target + ".damaged"), DamagedText);
    Registry again(userFile());
    EXPECT_FALSE(again.UserFileDamaged());
    EXPECT_TRUE(again.DamagedFileKeptAs().isEmpty());
    EXPECT_EQ(again.QueryValue(*key, "UserName"), QString("Kept"));
    EXPECT_EQ(again.QueryValue(*key, "ShowTips"), QString("True"));
}

// The help program may keep the same damaged file first: that copy serves. An
// earlier damaged file of other bytes is never replaced.
TEST_F(RegistryTest, ADamagedFileIsKeptOnceAndNeverOverAnEarlierOne)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).path()));
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(writeFile(userFile(), DamagedText));
    ASSERT_TRUE(writeFile(userFile() + ".damaged", "an older damaged file"));
    Registry first(userFile());
    Registry second(userFile());
    EXPECT_EQ(first.DamagedFileKeptAs(), userFile() + ".damaged-2");
    EXPECT_EQ(second.DamagedFileKeptAs(), userFile() + ".damaged-2");
    EXPECT_EQ(BytesOf(userFile() + ".damaged"), "an older damaged file");
    EXPECT_EQ(BytesOf(userFile() + ".damaged-2"), DamagedText);
    EXPECT_EQ(FilesIn(QFileInfo(userFile()).path()),
        (QStringList { "registry.ini", "registry.ini.damaged", "registry.ini.damaged-2" }));
}

// A damaged file that cannot be kept aside (here the file-size limit is below
// its size) is not written over: every write is returned as failed.
TEST_F(RegistryTest, ADamagedFileThatCannotBeKeptIsNotWrittenOver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).path()));
    {
        QFile file(userFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DamagedText);
    }
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            testsupport::LimitFileSize(rlim_t(DamagedText.size() / 2));
            Registry registry(userFile());
            const auto key = registry.OpenKey("SOFTWARE/Velmori Software/Brontal");
            const bool refused = registry.UserFileDamaged() && registry.DamagedFileKeptAs().isEmpty() && key
                && registry.SetValue(*key, "A", "1") == Result::AccessDenied && registry.WritesFailed()
                && registry.QueryValue(*key, "A") == QString("1");
            const bool untouched = FileText() == DamagedText
                && FilesIn(QFileInfo(userFile()).path()) == QStringList { "registry.ini" };
            std::exit(refused && untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}


struct TextCase {
    const char* name;
    QByteArray text;
    bool whole;
};

class IniTexts : public ::testing::TestWithParam<TextCase> { };

// What Qt's reader takes whole is never called damaged, and what it cannot read
// whole is, however the file was opened before in this process.
TEST_P(IniTexts, AreCalledDamagedExactlyWhenQtCannotReadThemWhole)
{
    EXPECT_EQ(platform::registry::IniTextReadsWhole(GetParam().text), GetParam().whole);
    QTemporaryDir dir;
    const QString path = dir.filePath("check.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().text);
    file.close();
    QSettings qt(path, QSettings::IniFormat);
    qt.allKeys();
    EXPECT_EQ(qt.status() == QSettings::NoError, GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(RegistryTest, IniTexts,
    ::testing::Values(TextCase { "empty", "", true }, TextCase { "blank_lines", "\n\r\n  \n", true },
        TextCase { "sections_and_values", "[General]\na=1\n\n[SOFTWARE]\nx%20y\\z=\"a, b\"\n", true },
        TextCase { "comments", "; a comment\n[S]\n; another\na=1 ; after a value\n", true },
        TextCase { "quoted_line_end", "[S]\na=\"two\nlines\"\n", true },
        TextCase { "escaped_line_end", "[S]\na=first\\\nsecond\n", true },
        TextCase { "broken_section", "[S\na=1\n", false }, TextCase { "line_without_equals", "[S]\na=1\ngarbage\n", false },
        TextCase { "garbage_before_any_section", "\x01\x02\n[S]\na=1\n", false },
        TextCase { "garbage_before_a_comment", "[S]\nword ; note\n", false },
        TextCase { "equals_only_in_quotes", "[S]\n\"a=b\"\n", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
