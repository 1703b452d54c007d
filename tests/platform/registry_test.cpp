// Tests of the INI-backed key store: where the user's file lives, keys that
// must exist before values are written, and the read-only machine defaults.
#include "platform/registry/registry.h"
#include "support/file_size_limit.h"
#include "support/process_usage.h"
#include "support/scoped_env.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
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

// Under a file-size limit Qt's save file would put a settings file cut at the
// limit in place of the whole one: the write is told as failed, the file keeps
// what it held, and a write that fits is not mistaken for one cut short. In a
// child process of its own, as the limit and the signal hold for the process.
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
            const bool kept = key && first.SetValue(*key, "QuorvaIndex", "3") == Result::Success
                && first.WritesFailed() && FileText() == before;
            // A write that fits is no failure; the next one, past the limit, is.
            testsupport::LimitFileSize(rlim_t(before.size() + 4));
            Registry second(userFile());
            const bool small = key && second.SetValue(*key, "Padding", "p") == Result::Success
                && !second.WritesFailed() && FileText().size() < before.size();
            const bool cut = key && second.SetValue(*key, "QuorvaIndex", QString(9000, QLatin1Char('3'))) == Result::Success
                && second.WritesFailed() && FileText().endsWith("Padding=p\n") && !FileText().contains("QuorvaIndex");
            const bool alone = QDir(QFileInfo(userFile()).path()).entryList(QDir::Files | QDir::Hidden)
                == QStringList { "registry.ini" };
            std::exit(kept && small && cut && alone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
