// Two copies of the program on one settings file, each with its own program state,
// window and store: a save writes what its copy changed and keeps what the other
// copy saved meanwhile.
#include "mainwindow/manager_world.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/settings_store.h"

#include <QApplication>
#include <QFile>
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


// A settings file with a broken section line and garbage, that still names a
// user and marks the first run as done.
const QByteArray DamagedFile = "[SOFTWARE\nVelmori%20Software\\Brontal\\FirstTimeRun=0\n"
                               "Velmori%20Software\\Brontal\\UserName=Kept\n\x01\x02 garbage\n[broken\n";

// A damaged settings file: what it does not hold starts as on a first run, the
// damaged file is kept aside before the first write, and the user is told once
// where it was kept, in the window's message box.
TEST(DamagedSettings, StartFromTheFirstRunDefaultsKeepTheFileAndSaySoOnce)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("registry.ini"));
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(DamagedFile);
    }
    core::Registry registry(file);
    Manager::Services services;
    services.registry = &registry;
    testing_support::ManagerWorld world(1024, 768, services);
    world.state.texts.SetLanguageText(510, QStringLiteral("Damaged; kept as:"));
    world.state.texts.SetLanguageText(35, QStringLiteral("OK"));
    testing::FixedCpu cpu;
    SettingsStore store { world.state, registry, world.M(), cpu, [] { return platform::sysinfo::MemoryStatus {}; } };
    Manager& m = world.M();
    // Controls as they are before any settings reach them: off.
    m.OptionBox[17]->SetValue(false);
    m.OptionBox[19]->SetValue(false);
    m.OptionBox[23]->SetValue(false);
    m.OptionBox[0]->SetValue(false);

    // The start-up's order: the key, the settings, then what is told.
    core::CreateSettingsKey(registry, core::SettingsKey);
    store.LoadSettings();
    store.CheckSettingsWritten();

    QFile kept(file + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), DamagedFile);
    const core::Settings& s = world.state.settings;
    EXPECT_EQ(s.userName, QStringLiteral("Kept"));
    EXPECT_TRUE(s.badWordFilter);
    EXPECT_TRUE(s.checkForUpdates);
    EXPECT_TRUE(s.closeSuccess);
    EXPECT_TRUE(s.showTips);
    EXPECT_EQ(s.maxGraphUsers, 9);
    EXPECT_EQ(s.selectedPort, core::DefaultServerPort);
    for (const int frame : { 0, 1, 2, 3, 5, 6, 8 })
        EXPECT_TRUE(m.ExplorerFrame[size_t(frame)]->ShowPanel()) << frame;
    EXPECT_TRUE(m.OptionBox[17]->Value());
    EXPECT_TRUE(m.OptionBox[19]->Value());
    EXPECT_TRUE(m.OptionBox[23]->Value());
    EXPECT_EQ(m.WriteBox[6]->Text(), QStringLiteral("Kept"));

    QApplication::processEvents();
    ASSERT_TRUE(m.ControllerBox[MessageFrame]->isVisible());
    EXPECT_EQ(m.FrameLabel[25]->Caption(), QStringLiteral("Damaged; kept as:\n") + file + QStringLiteral(".damaged"));
    m.DialogButton(MessageOkButton);
    QApplication::processEvents();

    // Said once; the exit's save writes the defaults, not False, over a whole file.
    store.SaveSettings();
    store.CheckSettingsWritten();
    QApplication::processEvents();
    EXPECT_FALSE(m.ControllerBox[MessageFrame]->isVisible());
    core::Registry next(file);
    EXPECT_FALSE(next.UserFileDamaged());
    for (const char* name : { "BadWordFilter", "CheckForUpdates", "CloseSuccess", "ShowTips", "ExplorerShow0" })
        EXPECT_EQ(core::ReadSetting(next, core::SettingsKey, QString::fromLatin1(name)), QStringLiteral("True")) << name;
    EXPECT_EQ(core::ReadSetting(next, core::SettingsKey, QStringLiteral("UserName")), QStringLiteral("Kept"));
    kept.seek(0);
    EXPECT_EQ(kept.readAll(), DamagedFile);
}

} // namespace
} // namespace mainwindow
