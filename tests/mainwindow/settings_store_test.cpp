// Two copies of the program on one settings file, each with its own program state,
// window and store: a save writes what its copy changed and keeps what the other
// copy saved meanwhile.
#include "mainwindow/manager_world.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// One copy of the program as its start-up leaves it: settings loaded into its window.
struct ProgramCopy {
    explicit ProgramCopy(const QString& file)
        : registry(file)
    {
        world.state.CurrentThemeName = QStringLiteral("daylight/");
        world.state.CurrentLanguageName = QStringLiteral("English/");
        core::CreateSettingsKey(registry, core::SettingsKey);
        store.LoadSettings();
    }

    testing_support::ManagerWorld world;
    core::Registry registry;
    testing::FixedCpu cpu;
    SettingsStore store { world.state, registry, world.M(), cpu, [] { return platform::sysinfo::MemoryStatus {}; } };
};

class TwoCopies : public ::testing::Test {
protected:
    QString Stored(const QString& name)
    {
        core::Registry reader(file);
        return core::ReadSetting(reader, core::SettingsKey, name);
    }

    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("registry.ini"));
};

TEST_F(TwoCopies, TheCopyThatExitsLastKeepsTheOthersChanges)
{
    {
        ProgramCopy firstRun(file); // a first run writes every setting
        firstRun.store.SaveSettings();
    }
    ASSERT_EQ(Stored(QStringLiteral("FirstTimeRun")), QStringLiteral("0"));
    const QString quickHelpBefore = Stored(QStringLiteral("QuickHelp"));
    const bool filterBefore = Stored(QStringLiteral("BadWordFilter")) == QLatin1String("True");

    ProgramCopy first(file);
    ProgramCopy second(file);

    // The second copy: a new user name, quick help switched and another theme, saved.
    second.world.M().WriteBox[6]->SetText(QStringLiteral("Bea"));
    second.world.M().OptionBox[14]->SetValue(quickHelpBefore != QLatin1String("True"));
    second.world.state.CurrentThemeName = QStringLiteral("midnight/");
    second.store.SaveSettings();

    // The first copy changes only the bad-word filter, then exits.
    first.world.M().OptionBox[17]->SetValue(!filterBefore);
    first.store.SaveSettings();

    EXPECT_EQ(Stored(QStringLiteral("UserName")), QStringLiteral("Bea"));
    EXPECT_NE(Stored(QStringLiteral("QuickHelp")), quickHelpBefore);
    EXPECT_EQ(Stored(QStringLiteral("CurrentTheme")), QStringLiteral("midnight/"));
    core::Registry reader(file);
    EXPECT_EQ(core::ReadSetting(reader, core::SharedSettingsKey, QStringLiteral("CurrentTheme")),
        QStringLiteral("midnight/"));
    EXPECT_EQ(Stored(QStringLiteral("BadWordFilter")), filterBefore ? "False" : "True");

    // A copy that reloads (a dialog's cancel) takes the other's values and keeps them.
    first.store.LoadSettings();
    EXPECT_EQ(first.world.state.settings.userName, QStringLiteral("Bea"));
    first.store.SaveSettings();
    EXPECT_EQ(Stored(QStringLiteral("UserName")), QStringLiteral("Bea"));
}

TEST_F(TwoCopies, TwoFirstRunsEachWriteOnlyWhatTheyChanged)
{
    ProgramCopy first(file);
    ProgramCopy second(file);
    ASSERT_TRUE(first.world.M().OptionBox[19]->Value()); // look for updates, by default

    first.world.M().OptionBox[19]->SetValue(false);
    first.store.SaveSettings(); // the settings dialog's OK
    second.world.M().WriteBox[6]->SetText(QStringLiteral("Bea"));
    second.store.SaveSettings();
    first.store.SaveSettings(); // the first copy exits
    second.store.SaveSettings(); // then the second

    EXPECT_EQ(Stored(QStringLiteral("CheckForUpdates")), QStringLiteral("False"));
    EXPECT_EQ(Stored(QStringLiteral("UserName")), QStringLiteral("Bea"));
    // The store is whole: the next start reads every value back, defaults included.
    EXPECT_EQ(Stored(QStringLiteral("FirstTimeRun")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("ShowTips")), QStringLiteral("True"));
    EXPECT_EQ(Stored(QStringLiteral("MaxScoreLines")), QStringLiteral("50"));
    ProgramCopy next(file);
    EXPECT_FALSE(next.world.M().OptionBox[19]->Value());
    EXPECT_TRUE(next.world.M().OptionBox[0]->Value());
    EXPECT_EQ(next.world.M().WriteBox[6]->Text(), QStringLiteral("Bea"));
}

} // namespace
} // namespace mainwindow
