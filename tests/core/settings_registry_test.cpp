// The settings catalogue and its registry round trip: both stored forms of
// truth values, numbers, first runs, the shared theme value and the caps on
// the history sizes.
#include "core/settings.h"
#include "support/scoped_env.h"
#include "support/settings_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace core;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Fixture that gives each test a fresh temporary home with the settings key already created. The
// registry is built in SetUp because it must be made after the environment variable points into
// that home.
class SettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory could not be made, the test stops before any registry file is
        // opened.
        ASSERT_TRUE(home.isValid());
        // The machine-wide file is placed inside the temporary home. It holds nothing unless a
        // test writes it, as FirstRunReadsOnlyTheHelpProgramPath does before building its own
        // registry.
        registry = std::make_unique<Registry>(Registry::DefaultUserFile(), machineFile());
        // Writes to a key that was never created are lost (MissingKeysReadEmptyAndLoseWrites), so
        // without this step Write would have no effect.
        CreateSettingsKey(*registry, SettingsKey);
    }
    // Only a path below the temporary home; the file need not exist.
    QString machineFile() const { return home.filePath("share/velmori/registry.ini"); }
    // Write and Read both go through SettingsKey on the fixture's registry, so they see the same
    // user file that fresh Registry objects read.
    void Write(const QString& name, const QString& value) { WriteSetting(*registry, SettingsKey, name, value); }
    QString Read(const QString& name) { return ReadSetting(*registry, SettingsKey, name); }

    QTemporaryDir home;
    // Declared after home because its initializer calls home.filePath; members initialise in
    // declaration order, so moving it above home would use a directory not yet constructed.
    ScopedEnv config{"XDG_CONFIG_HOME", home.filePath("config").toUtf8()};
    std::unique_ptr<Registry> registry;
};

// A fixed base that several tests share. Its texts include non-ASCII characters so the round trip
// is checked beyond ASCII. Its compression 3, maxGraphUsers 9 and windowsState 2 are the values
// the SettingsStoredForms cases expect to survive an unreadable stored text.
Settings FilledSettings()
{
    Settings s;
    s.versionNumber = "1.0.0";
    s.exePath = "/opt/Bench/share/brontal/";
    s.windowsState = 2;
    s.selectedPort = "27960";
    s.serverName = "Zoë's server";
    s.listPublicly = true;
    s.chatCatchup = false;
    s.showTips = true;
    s.netWorkSpeed = 1;
    s.compression = 3;
    s.connectionType = 2;
    s.proxyAddress = "proxy.example.invalid";
    s.proxyPort = "8080";
    s.badWordFilter = true;
    s.alwaysConnect = false;
    s.checkForUpdates = true;
    s.maxChatLines = "150";
    s.maxScoreLines = "40";
    s.maxGraphUsers = 9;
    s.userName = "Ann Lee";
    s.userComment = "water cooled, 二つ";
    s.quickHelp = true;
    s.threeDeeGraphs = true;
    s.lineGraphs = false;
    s.showLegend = true;
    s.lastSavePath = "/home/ann/Results/";
    s.printChat = true;
    s.printScores = false;
    s.printGraphs = true;
    s.printHWInfo = false;
    s.currentTheme = "Blue Steel";
    s.currentLang = "English";
    s.guid = "A1B2C3D4E5";
    // Nine flags, with index 8 set, so ExplorerShow8 must read back as "True".
    s.explorerShow = {true, false, true, true, false, true, false, false, true};
    s.ourSiteCounter = 3;
    s.closeSuccess = true;
    return s;
}

TEST_F(SettingsRegistry, RoundTripReadsBackEveryValueItStores)
{
    const Settings saved = FilledSettings();
    // Saving writes FirstTimeRun as "0", which is what lets the later load report a run that is
    // not the first.
    SaveSettingsValues(*registry, saved);

    // A second registry on the same user file, so the load reads what reached the file rather than
    // state held in the saving object.
    Registry fresh(Registry::DefaultUserFile());
    Settings loaded;
    ASSERT_TRUE(LoadSettingsValues(fresh, loaded));
    // Every field comes back but the values the start-up reads itself or that only
    // record facts.
    Settings expected = saved;
    // These four fields are not filled by loading; their EverySetting rows have an empty field
    // line for the same reason.
    expected.versionNumber.clear();
    expected.exePath.clear();
    expected.currentTheme.clear();
    expected.currentLang.clear();
    // The settings are compared as descriptions, so a failure prints which field lines differ
    // instead of a bare inequality.
    EXPECT_EQ(testsupport::DescribeSettings(loaded), testsupport::DescribeSettings(expected));
    EXPECT_EQ(Read("FirstTimeRun"), "0");
    // Truth values are stored as the words True and False, while the loaded description shows them
    // as 1.
    EXPECT_EQ(Read("ListPublicly"), "True");
    EXPECT_EQ(Read("ChatCatchup"), "False");
    EXPECT_EQ(Read("ExplorerShow8"), "True");
    // The theme is written twice: under the shared key and under the settings key.
    EXPECT_EQ(ReadSetting(fresh, SharedSettingsKey, "CurrentTheme"), "Blue Steel");
    EXPECT_EQ(Read("CurrentTheme"), "Blue Steel");
}

// One row per stored value for EachSettingHasItsOwnKeyBothWays; each change is chosen to differ
// from that test's base.
struct StoredSetting {
    std::string key; // the registry value's name
    std::function<void(Settings&)> change; // gives the setting a value unlike the base's
    // A truth value is stored as "True", while its field line shows 1.
    QString stored; // what the key then holds
    QString field; // the field's line after loading; empty for a value that is not read back
};

// Builds thirty-five fixed rows plus one row per explorer frame. The four rows with an empty field
// line are the values that loading does not fill.
std::vector<StoredSetting> EverySetting()
{
    std::vector<StoredSetting> all{
        {"VersionNumber", [](Settings& s) { s.versionNumber = "9.8.7"; }, "9.8.7", ""},
        {"ExePath", [](Settings& s) { s.exePath = "/opt/x/"; }, "/opt/x/", ""},
        {"WindowsState", [](Settings& s) { s.windowsState = 2; }, "2", "windowsState=2"},
        {"SelectedPort", [](Settings& s) { s.selectedPort = "4321"; }, "4321", "selectedPort=4321"},
        {"ServerName", [](Settings& s) { s.serverName = "srv"; }, "srv", "serverName=srv"},
        {"ListPublicly", [](Settings& s) { s.listPublicly = true; }, "True", "listPublicly=1"},
        {"ChatCatchup", [](Settings& s) { s.chatCatchup = true; }, "True", "chatCatchup=1"},
        {"ShowTips", [](Settings& s) { s.showTips = true; }, "True", "showTips=1"},
        {"NetWorkSpeed", [](Settings& s) { s.netWorkSpeed = 1; }, "1", "netWorkSpeed=1"},
        {"Compression", [](Settings& s) { s.compression = 3; }, "3", "compression=3"},
        {"ConnectionType", [](Settings& s) { s.connectionType = 2; }, "2", "connectionType=2"},
        {"ProxyAddress", [](Settings& s) { s.proxyAddress = "proxy.invalid"; }, "proxy.invalid",
            "proxyAddress=proxy.invalid"},
        {"ProxyPort", [](Settings& s) { s.proxyPort = "8081"; }, "8081", "proxyPort=8081"},
        {"BadWordFilter", [](Settings& s) { s.badWordFilter = true; }, "True", "badWordFilter=1"},
        {"AlwaysConnect", [](Settings& s) { s.alwaysConnect = true; }, "True", "alwaysConnect=1"},
        {"CheckForUpdates", [](Settings& s) { s.checkForUpdates = true; }, "True", "checkForUpdates=1"},
        {"MaxChatLines", [](Settings& s) { s.maxChatLines = "77"; }, "77", "maxChatLines=77"},
        {"MaxScoreLines", [](Settings& s) { s.maxScoreLines = "66"; }, "66", "maxScoreLines=66"},
        {"MaxGraphUsers", [](Settings& s) { s.maxGraphUsers = 15; }, "15", "maxGraphUsers=15"},
        {"UserName", [](Settings& s) { s.userName = "Una"; }, "Una", "userName=Una"},
        {"UserComment", [](Settings& s) { s.userComment = "comment"; }, "comment", "userComment=comment"},
        {"QuickHelp", [](Settings& s) { s.quickHelp = true; }, "True", "quickHelp=1"},
        {"ThreeDeeGraphs", [](Settings& s) { s.threeDeeGraphs = true; }, "True", "threeDeeGraphs=1"},
        {"LineGraphs", [](Settings& s) { s.lineGraphs = true; }, "True", "lineGraphs=1"},
        {"ShowLegend", [](Settings& s) { s.showLegend = true; }, "True", "showLegend=1"},
        {"LastSavePath", [](Settings& s) { s.lastSavePath = "/saved/"; }, "/saved/", "lastSavePath=/saved/"},
        {"PrintChat", [](Settings& s) { s.printChat = true; }, "True", "printChat=1"},
        {"PrintScores", [](Settings& s) { s.printScores = true; }, "True", "printScores=1"},
        {"PrintGraphs", [](Settings& s) { s.printGraphs = true; }, "True", "printGraphs=1"},
        {"PrintHWInfo", [](Settings& s) { s.printHWInfo = true; }, "True", "printHWInfo=1"},
        {"CurrentTheme", [](Settings& s) { s.currentTheme = "Theme"; }, "Theme", ""},
        {"CurrentLang", [](Settings& s) { s.currentLang = "Lang"; }, "Lang", ""},
        {"GUID", [](Settings& s) { s.guid = "ABC123"; }, "ABC123", "guid=ABC123"},
        {"OurSiteCounter", [](Settings& s) { s.ourSiteCounter = 3; }, "3", "ourSiteCounter=3"},
        {"CloseSuccess", [](Settings& s) { s.closeSuccess = true; }, "True", "closeSuccess=1"},
    };
    // Frame rows are appended after the fixed ones. The lambda captures frame by value so each row
    // sets its own index; a capture by reference would point at a loop variable that no longer
    // exists.
    for (int frame = 0; frame < ExplorerFrameCount; ++frame)
        all.push_back({"ExplorerShow" + std::to_string(frame),
            [frame](Settings& s) { s.explorerShow[size_t(frame)] = true; }, "True",
            QStringLiteral("explorerShow%1=1").arg(frame)});
    return all;
}

// One setting changed at a time from a plain base: exactly its own key changes, to
// the expected text, and loading gives back exactly that field (the values the
// start-up reads itself excepted). Two settings on one key, a setting under another
// key or a load into the wrong field each show as a second difference.
// Two copies of the program on one settings file: each writes only what it changed,
// so the copy that saves last does not put back its stale values over the other's.
TEST_F(SettingsRegistry, ASaveKeepsWhatAnotherCopySavedMeanwhile)
{
    // Both copies below start from this saved state.
    const Settings start = FilledSettings();
    SaveSettingsValues(*registry, start);

    Registry firstStore(Registry::DefaultUserFile());
    Registry secondStore(Registry::DefaultUserFile());
    Settings first;
    Settings second;
    // Each record holds the texts its copy last read or wrote. A save given a record writes only
    // the values whose text differs from it, then updates it.
    StoredTexts firstSeen;
    StoredTexts secondSeen;
    ASSERT_TRUE(LoadSettingsValues(firstStore, first, &firstSeen));
    ASSERT_TRUE(LoadSettingsValues(secondStore, second, &secondSeen));
    // What the start-up itself takes from the store.
    for (Settings* copy : { &first, &second }) {
        copy->versionNumber = start.versionNumber;
        copy->exePath = start.exePath;
        copy->currentTheme = start.currentTheme;
        copy->currentLang = start.currentLang;
    }

    // The second copy changes three values and saves first.
    second.userName = "Bea";
    second.quickHelp = false;
    second.currentTheme = "midnight";
    SaveSettingsValues(secondStore, second, &secondSeen);
    first.compression = 0;
    // The first copy still holds "Ann Lee", QuickHelp true and the theme "Blue Steel". It never
    // changed them since loading, so they match its record and are not written over the second
    // copy's values; only Compression differs.
    SaveSettingsValues(firstStore, first, &firstSeen); // the first copy exits

    EXPECT_EQ(Read("UserName"), "Bea");
    EXPECT_EQ(Read("QuickHelp"), "False");
    EXPECT_EQ(Read("CurrentTheme"), "midnight");
    EXPECT_EQ(ReadSetting(*registry, SharedSettingsKey, "CurrentTheme"), "midnight");
    EXPECT_EQ(Read("Compression"), "0");

    // A value the first copy changes again is its own once more; the record follows
    // what was written, so saving twice writes nothing new.
    first.userName = "Ann again";
    // userName now differs from the first copy's record ("Ann Lee"), so this save writes it, and
    // the record then holds "Ann again".
    SaveSettingsValues(firstStore, first, &firstSeen);
    EXPECT_EQ(Read("UserName"), "Ann again");
    second.userComment = "a comment from the second copy";
    SaveSettingsValues(secondStore, second, &secondSeen);
    // The first copy's userComment still equals its record and userName was already recorded, so
    // this save writes nothing and the second copy's comment survives.
    SaveSettingsValues(firstStore, first, &firstSeen);
    EXPECT_EQ(Read("UserComment"), "a comment from the second copy");
    EXPECT_EQ(Read("UserName"), "Ann again");
}

TEST_F(SettingsRegistry, AFirstRunWritesEveryValue)
{
    Settings settings = FilledSettings();
    // The record starts with a stale entry so the test can see that a first-run load clears it.
    StoredTexts seen { { "stale", "record" } };
    // The key was only created in SetUp, so FirstTimeRun is missing, which loads as a first run
    // and returns false.
    ASSERT_FALSE(LoadSettingsValues(*registry, settings, &seen));
    EXPECT_TRUE(seen.empty());
    // Reset so the comparison below does not depend on anything the failed load touched.
    settings = FilledSettings();
    // With an empty record every value counts as changed, so each catalogue entry is written.
    SaveSettingsValues(*registry, settings, &seen);
    for (const CatalogueEntry& entry : SettingsCatalogue())
        EXPECT_EQ(Read(entry.name), StoredText(entry, settings)) << entry.name.toStdString();
}

TEST_F(SettingsRegistry, EachSettingHasItsOwnKeyBothWays)
{
    Settings base;
    // Numeric texts are used here because a port without a number is saved as 0
    // (SavedPortIsItsNumericValue). An empty base text would come back as a different text and
    // show on every load as an extra difference.
    base.maxChatLines = "5";
    base.maxScoreLines = "6";
    base.selectedPort = "1";
    SaveSettingsValues(*registry, base);
    // Snapshot of every name and text in the user file after saving the base; each change below is
    // diffed against it.
    const QMap<QString, QString> baseStored = testsupport::StoredSettingValues(registry->UserFile());
    QStringList keys{"FirstTimeRun"};
    for (const StoredSetting& setting : EverySetting())
        keys << QString::fromStdString(setting.key);
    // Sorted because QMap returns its keys in sorted order.
    keys.sort();
    EXPECT_EQ(QStringList(baseStored.keys()), keys);
    EXPECT_EQ(baseStored.value("FirstTimeRun"), "0");

    // Each save here has no record, so it writes every value. That reverts the previous
    // iteration's change, which is why exactly one key may differ from the snapshot.
    for (const StoredSetting& setting : EverySetting()) {
        SCOPED_TRACE(setting.key);
        Settings changed = base;
        setting.change(changed);
        SaveSettingsValues(*registry, changed);
        EXPECT_EQ(testsupport::ChangedValues(baseStored, testsupport::StoredSettingValues(registry->UserFile())),
            QStringList{QString::fromStdString(setting.key) + "=" + setting.stored});

        Registry fresh(Registry::DefaultUserFile());
        // Starting from the base means fields that loading leaves alone keep base values and
        // produce no line.
        Settings loaded = base;
        ASSERT_TRUE(LoadSettingsValues(fresh, loaded));
        const QStringList expected = setting.field.isEmpty() ? QStringList() : QStringList{setting.field};
        EXPECT_EQ(testsupport::ChangedLines(testsupport::DescribeSettings(base), testsupport::DescribeSettings(loaded)),
            expected);
    }
}

TEST_F(SettingsRegistry, CatalogueOrderAndNames)
{
    QStringList names;
    for (const CatalogueEntry& entry : SettingsCatalogue())
        names << entry.name;
    EXPECT_EQ(names.first(), "VersionNumber");
    EXPECT_EQ(names.indexOf("GUID") + 1, names.indexOf("ExplorerShow0"));
    EXPECT_EQ(names.indexOf("ExplorerShow8") + 1, names.indexOf("FirstTimeRun"));
    // The catalogue ends with FirstTimeRun, OurSiteCounter and CloseSuccess, directly after the
    // last explorer frame.
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{"FirstTimeRun", "OurSiteCounter", "CloseSuccess"}));
    // Thirty-three entries up to GUID, then one per frame, then the last three.
    EXPECT_EQ(names.size(), 33 + ExplorerFrameCount + 3);
    // removeDuplicates returns how many names it removed, so 0 means every name is distinct.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

struct TruthCase {
    const char* name;
    QString stored;
    std::optional<bool> expected; // nothing: the field keeps its value
};

class SettingsTruthForms : public SettingsRegistry, public ::testing::WithParamInterface<TruthCase> {};

TEST_P(SettingsTruthForms, ReadIntoACheckBoxValue)
{
    // Saving any settings first marks the run as not the first, so the load below returns true.
    SaveSettingsValues(*registry, Settings{});
    Write("ShowTips", GetParam().stored);
    Write("ExplorerShow4", GetParam().stored);
    // Both starting values are tried, so a text that leaves the field alone is told apart from one
    // that reads as false.
    for (const bool before : {false, true}) {
        Settings s;
        s.showTips = before;
        s.explorerShow[4] = before;
        ASSERT_TRUE(LoadSettingsValues(*registry, s));
        EXPECT_EQ(s.showTips, GetParam().expected.value_or(before));
        EXPECT_EQ(s.explorerShow[4], GetParam().expected.value_or(before));
    }
}

// For example "-1" and the lower-case "true" both read as true, while "" and "yes" leave the field
// as it was.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsTruthForms,
    ::testing::Values(TruthCase{"True", "True", true}, TruthCase{"False", "False", false},
        TruthCase{"One", "1", true}, TruthCase{"Zero", "0", false}, TruthCase{"MinusOne", "-1", true},
        TruthCase{"LowerCase", "true", true}, TruthCase{"Empty", "", std::nullopt},
        TruthCase{"Word", "yes", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    const char* valueName;
    QString stored;
    QString loadedText; // StoredText of the entry after loading over FilledSettings
};

class SettingsStoredForms : public SettingsRegistry, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsStoredForms, Load)
{
    // FirstTimeRun is written here, and every other value holds the FilledSettings text.
    SaveSettingsValues(*registry, FilledSettings());
    Write(GetParam().valueName, GetParam().stored);
    // Loading over FilledSettings makes an unreadable text show as the base value; for example
    // "two" for Compression leaves 3.
    Settings s = FilledSettings();
    ASSERT_TRUE(LoadSettingsValues(*registry, s));
    for (const CatalogueEntry& entry : SettingsCatalogue()) {
        if (entry.name == GetParam().valueName) {
            EXPECT_EQ(StoredText(entry, s), GetParam().loadedText);
        }
    }
}

// "16" for MaxGraphUsers keeps 9, while 15 is accepted in EverySetting. "-1" for WindowsState
// keeps 2. "abc" for the port becomes "0". Score rows cap at 1000 and chat lines at 5000.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoredForms,
    ::testing::Values(StoredCase{"PortWithBlank", "SelectedPort", "27960 ", "27960"},
        StoredCase{"PortNoNumber", "SelectedPort", "abc", "0"},
        StoredCase{"IntegerText", "Compression", "2", "2"},
        StoredCase{"IntegerBadTextKeepsValue", "Compression", "two", "3"},
        StoredCase{"IntegerOutOfRangeKeepsValue", "MaxGraphUsers", "16", "9"},
        StoredCase{"NegativeWindowStateKeepsValue", "WindowsState", "-1", "2"},
        StoredCase{"SiteCounterNumericValue", "OurSiteCounter", "2.6", "3"},
        StoredCase{"SiteCounterNoNumber", "OurSiteCounter", "x", "0"},
        StoredCase{"TextAsItStands", "UserName", "  spaced  ", "  spaced  "},
        StoredCase{"MissingTextReadsEmpty", "ProxyAddress", "", ""},
        StoredCase{"HugeScoreLinesCapped", "MaxScoreLines", "99999999999", "1000"},
        StoredCase{"HugeChatLinesCapped", "MaxChatLines", "4294967296", "5000"},
        StoredCase{"ScoreLinesInRangeKept", "MaxScoreLines", "75 rows", "75 rows"},
        // Each cap reads the text as its user does: score rows by numeric value, chat lines
        // by leading digits, so a text the chat reads as 12 lines is not raised to the cap.
        StoredCase{"ScoreLinesExponentCapped", "MaxScoreLines", "1e9", "1000"},
        StoredCase{"ChatLinesBlankAfterDigitsKept", "MaxChatLines", "12 345", "12 345"},
        StoredCase{"ChatLinesExponentKept", "MaxChatLines", "1e9", "1e9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRegistry, SavedPortIsItsNumericValue)
{
    Settings s = FilledSettings();
    // A trailing blank is dropped because the port is saved as its numeric value.
    s.selectedPort = "27960 ";
    SaveSettingsValues(*registry, s);
    EXPECT_EQ(Read("SelectedPort"), "27960");
    // A text without a number is saved as 0.
    s.selectedPort = "none";
    SaveSettingsValues(*registry, s);
    EXPECT_EQ(Read("SelectedPort"), "0");
}

TEST_F(SettingsRegistry, FirstRunReadsOnlyTheHelpProgramPath)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(machineFile()).path()));
    QFile machine(machineFile());
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly));
    // The machine file holds only the help program's path.
    machine.write("[SOFTWARE]\nVelmori%20Software\\QRVPath=/opt/velmori/bin/quorva\n");
    machine.close();
    Registry withMachine(Registry::DefaultUserFile(), machineFile());

    // A FirstTimeRun that is empty and one that is "1" both count as a first run.
    for (const QString& firstTimeRun : {QString(), QStringLiteral("1")}) {
        Write("FirstTimeRun", firstTimeRun);
        Write("UserName", "Stored Name");
        Settings s;
        s.userName = "Control";
        // On a first run the stored UserName is not read and the field keeps "Control"; only the
        // help program path is taken from the machine file.
        EXPECT_FALSE(LoadSettingsValues(withMachine, s));
        EXPECT_EQ(s.userName, "Control");
        EXPECT_EQ(s.helpProgramPath, "/opt/velmori/bin/quorva");
    }
}

TEST_F(SettingsRegistry, ValuesCutAtNul)
{
    const auto key = registry->OpenKey(SettingsKey);
    ASSERT_TRUE(key);
    // A return of 0 is expected for this write; the text holds eight characters including a NUL.
    EXPECT_EQ(SetStringValue(*registry, *key, "UserName", QString::fromLatin1("Ann\0junk", 8)), 0);
    // Reading through ReadSetting stops at the first NUL.
    EXPECT_EQ(Read("UserName"), "Ann");
    // The raw query returns all eight characters, so the cut happens on reading, not when the
    // value is stored.
    EXPECT_EQ(QueryStringValue(*registry, *key, "UserName")->size(), 8);
}

TEST_F(SettingsRegistry, MissingKeysReadEmptyAndLoseWrites)
{
    // This key was never created, so the write is lost and the read gives an empty text.
    WriteSetting(*registry, "SOFTWARE/Velmori Software/Nobody", "A", "1");
    EXPECT_EQ(ReadSetting(*registry, "SOFTWARE/Velmori Software/Nobody", "A"), "");
    // After the key is created, the same write sticks.
    CreateSettingsKey(*registry, "SOFTWARE/Velmori Software/Nobody");
    WriteSetting(*registry, "SOFTWARE/Velmori Software/Nobody", "A", "1");
    EXPECT_EQ(ReadSetting(*registry, "SOFTWARE/Velmori Software/Nobody", "A"), "1");
    // The parent of the settings key exists without being created.
    WriteSetting(*registry, SharedSettingsKey, "QRVCPUInfo", "x");
    EXPECT_EQ(ReadSetting(*registry, SharedSettingsKey, "QRVCPUInfo"), "x");
}

// Every truth value the opposite of its default and every text a marker, so each
// default shows as a change.
Settings ContrarySettings()
{
    Settings s = FilledSettings();
    // Truth values that a panel default sets are turned false here so that each default shows as a
    // change.
    s.showTips = s.listPublicly = s.chatCatchup = s.badWordFilter = s.checkForUpdates = false;
    s.printChat = s.printScores = s.printGraphs = s.printHWInfo = s.closeSuccess = false;
    s.explorerShow.fill(false);
    // Texts and numbers are moved away from the defaults the cases expect (27960, 100, 50, 9);
    // maxGraphUsers becomes 2 because FilledSettings already holds 9.
    s.selectedPort = "1";
    s.serverName = "kept";
    s.maxChatLines = "7";
    s.maxScoreLines = "8";
    s.maxGraphUsers = 2;
    return s;
}

struct DefaultsCase {
    const char* name;
    std::vector<int> panels;
    QStringList changed; // "Name=stored text" of every value the panels change
};

class SettingsPageDefaults : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(SettingsPageDefaults, ChangeOnlyThePanelsSettings)
{
    const Settings before = ContrarySettings();
    Settings after = before;
    // Panels are applied in the order given. The login "ANN LEE" with suffix "'s server" becomes
    // "Ann Lee's server".
    for (const int panel : GetParam().panels)
        ApplyPageDefaults(after, panel, "ANN LEE", "'s server");
    // Changes are found by comparing stored texts, so each entry is reported in catalogue order.
    QStringList changed;
    for (const CatalogueEntry& entry : SettingsCatalogue())
        if (StoredText(entry, after) != StoredText(entry, before))
            changed << entry.name + "=" + StoredText(entry, after);
    EXPECT_EQ(changed, GetParam().changed);
}

// Frames 4 and 7 are absent because the explorer defaults leave them false.
const QStringList ExplorerDefaults{"ExplorerShow0=True", "ExplorerShow1=True", "ExplorerShow2=True",
    "ExplorerShow3=True", "ExplorerShow5=True", "ExplorerShow6=True", "ExplorerShow8=True"};

// The last case lists panel numbers with no settings defaults, including -1.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsPageDefaults,
    ::testing::Values(DefaultsCase{"ExplorerBarKeepsFramesFourAndSeven", {0}, ExplorerDefaults},
        DefaultsCase{"Tips", {1}, {"ShowTips=True"}},
        DefaultsCase{"HostNameIsProperCaseLoginWithSuffix", {3},
            {"SelectedPort=27960", "ServerName=Ann Lee's server", "ListPublicly=True", "ChatCatchup=True"}},
        DefaultsCase{
            "Print", {5}, {"PrintChat=True", "PrintScores=True", "PrintGraphs=True", "PrintHWInfo=True"}},
        DefaultsCase{"RunProgress", {9}, {"CloseSuccess=True"}},
        DefaultsCase{
            "SettingsDialogLeavesAlwaysConnect", {14}, {"BadWordFilter=True", "CheckForUpdates=True"}},
        DefaultsCase{"ResultsSettings", {16}, {"MaxChatLines=100", "MaxScoreLines=50", "MaxGraphUsers=9"}},
        DefaultsCase{"PanelsWithoutSettingsDefaults", {2, 7, 23, -1, 24}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFirstRunDefaults, EveryPanelsDefaultsAndNothingElse)
{
    const Settings before = ContrarySettings();
    Settings firstRun = before;
    // The first-run defaults change the union of the panel changes above, in catalogue order.
    ApplyFirstRunDefaults(firstRun, "ann", " server");
    QStringList changed;
    for (const CatalogueEntry& entry : SettingsCatalogue())
        if (StoredText(entry, firstRun) != StoredText(entry, before))
            changed << entry.name;
    EXPECT_EQ(changed,
        (QStringList{"SelectedPort", "ServerName", "ListPublicly", "ChatCatchup", "ShowTips", "BadWordFilter",
            "CheckForUpdates", "MaxChatLines", "MaxScoreLines", "MaxGraphUsers", "PrintChat", "PrintScores",
            "PrintGraphs", "PrintHWInfo", "ExplorerShow0", "ExplorerShow1", "ExplorerShow2", "ExplorerShow3",
            "ExplorerShow5", "ExplorerShow6", "ExplorerShow8", "CloseSuccess"}));
    // "ann" with the suffix " server" gives "Ann server", with only the first letter raised.
    EXPECT_EQ(firstRun.serverName, "Ann server");
}

struct LineCase {
    const char* name;
    QString text;
    int scoreRows;
    int chatLines;
};

class SettingsLineCounts : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLineCounts, Clamped)
{
    EXPECT_EQ(ScoreRowsFromText(GetParam().text), GetParam().scoreRows);
    EXPECT_EQ(ChatLinesFromText(GetParam().text), GetParam().chatLines);
}

// Score rows read a number with a floor of 1 and a cap of 1000, while chat lines have a floor of 0
// and a cap of 5000; "3000" gives 1000 rows but 3000 lines.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLineCounts,
    ::testing::Values(LineCase{"Default", "50", 50, 50}, LineCase{"LeadingDigits", "120abc", 120, 120},
        LineCase{"NoNumber", "abc", 1, 0}, LineCase{"Zero", "0", 1, 0},
        LineCase{"AtCeilings", "1000", 1000, 1000}, LineCase{"AboveScoreCeiling", "3000", 1000, 3000},
        LineCase{"Huge", "99999999999999999999", 1000, 5000}, LineCase{"Negative", "-5", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
