// The option boxes: test groups and what follows them, the Internet options, the
// mirrored pairs, the repeated-run options; the test presets; the server, link and
// password buttons that follow tables and fields.
#include "mainwindow/manager_world.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/recording_services.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/settings_store.h"
#include "support/qt_printers.h"

#include "appearance/theme_settings.h"
#include "core/registry_access.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mainwindow;
using namespace mainwindow::testing;
using testing_support::ManagerWorld;

namespace {

// Each test gets a fresh fixture. Members are initialised in declaration order, so log, windows,
// networkValues and online must stay above world: world's initialiser calls Services(), which
// takes the address of windows, and online writes into log.
class Options : public ::testing::Test {
public:
    // Only the windows service is filled in; every other field keeps its default. This runs while
    // world is being built, so windows must already exist.
    Manager::Services Services()
    {
        Manager::Services services;
        services.windows = &windows;
        return services;
    }

    // The body runs after every member is built. Clearing log here keeps whatever was recorded
    // while building the world or setting the network out of each test's expectations.
    Options()
    {
        m.SetNetwork(&online);
        log.clear();
    }

    // A user's click: the check state flips and the click is raised.
    void Click(int option)
    {
        controls::OptionBox& box = *m.OptionBox[size_t(option)];
        box.SetValue(!box.Value());
    }
    // Sets the check state without the dependents updating. Tests that use it call
    // UpdateOptionDependents, UpdateRunButton or a preset themselves afterwards.
    void Tick(int option, bool ticked) { m.OptionBox[size_t(option)]->SetValueDesc(ticked); }
    bool Enabled(int button) { return m.CommandButton[size_t(button)]->isEnabled(); }
    // Scans tests 0 to 23 and returns the selected ones in ascending order. That order lets the
    // result be compared directly with Range and Join.
    std::vector<int> Selected()
    {
        std::vector<int> tests;
        for (int test = 0; test < 24; ++test)
            if (m.TestSelected(test))
                tests.push_back(test);
        return tests;
    }

    QStringList log;
    RecordingWindows windows { log };
    NetworkValues networkValues;
    RecordingOnline online { log, networkValues };
    ManagerWorld world { 1024, 768, Services() };
    Manager& m = world.M();
};

// Both ends are inclusive, so Range(7, 10) gives {7, 8, 9, 10}. If first is greater than last, the
// result is empty.
std::vector<int> Range(int first, int last)
{
    std::vector<int> tests;
    for (int test = first; test <= last; ++test)
        tests.push_back(test);
    return tests;
}

// The result is sorted so it matches Selected's ascending order, and duplicates are kept.
// Join(Range(0, 6), Range(13, 15)) gives 0 to 6 followed by 13, 14 and 15.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

// --- Test groups ----------------------------------------------------------------------

struct GroupCase {
    const char* name;
    int option;
    std::vector<int> tests;
    int field; // the field that follows the option; -1 none
};

class Groups : public Options, public ::testing::WithParamInterface<GroupCase> { };

// The first click must select exactly the group's tests, enable its field and log
// UpdateLinkButtons. The second click must leave no test selected at all and disable the field
// again.
TEST_P(Groups, AGroupOptionSelectsItsTestsAndEnablesWhatBelongsToIt)
{
    const GroupCase& c = GetParam();
    Click(c.option);
    EXPECT_EQ(Selected(), c.tests);
    if (c.field >= 0) {
        EXPECT_TRUE(m.WriteBox[size_t(c.field)]->isEnabled());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("UpdateLinkButtons")));
    Click(c.option);
    EXPECT_TRUE(Selected().empty());
    if (c.field >= 0) {
        EXPECT_FALSE(m.WriteBox[size_t(c.field)]->isEnabled());
    }
}

// Option 1 selects tests 7 to 10 and enables field 11. Option 2 selects 11 and 12 and enables
// field 12. Option 3 selects only 16 and has no field. The lambda turns each case's name into the
// test name.
INSTANTIATE_TEST_SUITE_P(Options, Groups,
    ::testing::Values(GroupCase { "FixedDrive", 1, Range(7, 10), 11 },
        GroupCase { "CdRom", 2, Range(11, 12), 12 }, GroupCase { "WebPage", 3, { 16 }, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons 26 to 28 are enabled only while the web page option is ticked. Tick leaves the
// dependents alone, so UpdateOptionDependents is called after each change. With the option
// disabled and unticked, button 26 comes back on but 27 stays off.
TEST_F(Options, TheLinkButtonsFollowTheWebPageOption)
{
    Tick(WebPageTestOption, true);
    UpdateOptionDependents(m);
    for (int button : { 26, 27, 28 })
        EXPECT_TRUE(Enabled(button)) << button;
    Tick(WebPageTestOption, false);
    UpdateOptionDependents(m);
    for (int button : { 26, 27, 28 })
        EXPECT_FALSE(Enabled(button)) << button;
    // With the option itself disabled, a link can still be added.
    m.OptionBox[WebPageTestOption]->SetEnabled(false);
    UpdateOptionDependents(m);
    EXPECT_TRUE(Enabled(26));
    EXPECT_FALSE(Enabled(27));
}

// --- Internet options, mirrors, the task filter ------------------------------------------

TEST_F(Options, TickingEitherInternetOptionGoesOnline)
{
    // Ticking logs a single GoOnline 0, enables field 21, and sets light label 10's tag to True
    // with the pitch colour. Unticking logs nothing at all, disables the field and turns the label
    // to False with the shadow colour.
    Click(InternetHostOption);
    EXPECT_EQ(log, QStringList { "GoOnline 0" });
    EXPECT_TRUE(m.WriteBox[21]->isEnabled());
    EXPECT_EQ(m.LightLabel[10]->Tag(), QStringLiteral("True"));
    EXPECT_EQ(m.LightLabel[10]->text.ForeColor(), appearance::ThemeColor(world.state.theme.theme_pitch));

    log.clear();
    Click(InternetHostOption);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(m.WriteBox[21]->isEnabled());
    EXPECT_EQ(m.LightLabel[10]->Tag(), QStringLiteral("False"));
    EXPECT_EQ(m.LightLabel[10]->text.ForeColor(), appearance::ThemeColor(world.state.theme.theme_shadow));

    // The join dialog's option goes online too; the hosting field follows option 4 only.
    Click(InternetJoinOption);
    EXPECT_EQ(log, QStringList { "GoOnline 0" });
    // Field 21 stays disabled here because only the host option drives it.
    EXPECT_FALSE(m.WriteBox[21]->isEnabled());
    log.clear();
    Click(InternetJoinOption);
    EXPECT_TRUE(log.isEmpty());
}

// clicked is the box the user clicks; mirror is the box whose value must copy it.
struct MirrorCase {
    const char* name;
    int clicked;
    int mirror;
};

class Mirrors : public Options, public ::testing::WithParamInterface<MirrorCase> { };

TEST_P(Mirrors, ACopyFollowsWithoutAClickOfItsOwn)
{
    // The spy counts Click signals from the mirror. The loop ticks and then unticks the clicked
    // box, and the mirror must follow both ways while raising no Click of its own.
    QSignalSpy mirrorClicks(m.OptionBox[size_t(GetParam().mirror)], &controls::OptionBox::Click);
    for (bool ticked : { true, false }) {
        Click(GetParam().clicked);
        EXPECT_EQ(m.OptionBox[size_t(GetParam().mirror)]->Value(), ticked);
    }
    EXPECT_EQ(mirrorClicks.count(), 0);
}

// Each pair is run from both sides: 12 with 17, and 14 with 15.
INSTANTIATE_TEST_SUITE_P(Pairs, Mirrors,
    ::testing::Values(MirrorCase { "BadWordsInUserDetails", 12, 17 },
        MirrorCase { "BadWordsInSettings", 17, 12 }, MirrorCase { "QuickHelpInMenuBar", 14, 15 },
        MirrorCase { "QuickHelpInUserDetails", 15, 14 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, TheUserDetailsCopyOfTheBadWordFilterIsWhatGetsSaved)
{
    QTemporaryDir folder;
    // The registry lives in a temporary folder, and its settings key is created before the store
    // writes to it.
    core::Registry registry(folder.filePath(QStringLiteral("registry.ini")));
    core::CreateSettingsKey(registry, core::SettingsKey);
    FixedCpu cpu;
    SettingsStore store(world.state, registry, m, cpu, [] { return platform::sysinfo::MemoryStatus {}; });
    // The original box is unticked directly and the copy is then clicked. The saved BadWordFilter
    // value must read True.
    Tick(BadWordFilterOption, false);
    Click(BadWordFilterCopyOption);
    store.SaveSettings();
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("BadWordFilter")),
        QStringLiteral("True"));
}

TEST_F(Options, TheHiddenWindowsOptionRebuildsTheTaskList)
{
    // Option 16 must log exactly one entry, TopLevelWindows.
    Click(16);
    EXPECT_EQ(log, QStringList { "TopLevelWindows" });
}

TEST_F(Options, EveryClickRecoloursTheLightLabels)
{
    // Label 3 is given this tag, and a click on unrelated option 0 must still recolour it, here to
    // the invert colour.
    m.LightLabel[3]->SetTag(QStringLiteral("\u00A1"));
    Click(0);
    EXPECT_EQ(m.LightLabel[3]->text.ForeColor(), appearance::ThemeColor(world.state.theme.theme_invert));
}

TEST_F(Options, TheRepeatedRunStartsOnlyWithSomethingToRun)
{
    // Each of options 20, 21 and 22 alone enables button 53 when ticked and disables it when
    // unticked. A bare Tick then needs UpdateRunButton to take effect.
    for (int option : { 20, 21, 22 }) {
        Click(option);
        EXPECT_TRUE(Enabled(53)) << option;
        Click(option);
        EXPECT_FALSE(Enabled(53)) << option;
    }
    Tick(21, true);
    m.UpdateRunButton();
    EXPECT_TRUE(Enabled(53));
}

// --- Presets -----------------------------------------------------------------------------

struct PresetCase {
    const char* name;
    int preset;
    // An optional hook that runs after the selection is reset and before the preset. An empty
    // function is skipped.
    std::function<void(Options&, Manager&)> setup;
    std::vector<int> expected;
};

class Presets : public Options, public ::testing::WithParamInterface<PresetCase> { };

TEST_P(Presets, ReplaceTheSelection)
{
    const PresetCase& c = GetParam();
    // Before each preset only test 20 is selected. The -1 case shows it surviving, and every other
    // case shows the selection being replaced outright.
    m.State().testSelection.fill(false);
    m.State().testSelection[20] = true;
    if (c.setup)
        c.setup(*this, m);
    PresetTests(m, c.preset);
    EXPECT_EQ(Selected(), c.expected);
    // The group options of the test-options dialog show the new selection.
    if (c.preset != -1) {
        // Option 1 must show whether test 7 or 10 is selected, and option 3 whether test 16 is.
        // These checks are skipped for -1.
        EXPECT_EQ(m.OptionBox[1]->Value(), m.TestSelected(7) || m.TestSelected(10));
        EXPECT_EQ(m.OptionBox[3]->Value(), m.TestSelected(16));
    }
}

// Command 120 + n gates test n. With command 125 off, test 5 drops out; with 47 off, tests 17 to
// 19 drop out. In the second available case only 47, 123, 137 and 138 are on, which gives {3, 17,
// 18}. Preset 3 follows the repeated-run options: 20 off with 21 and 22 on gives 7 to 10 plus 13
// to 15.
INSTANTIATE_TEST_SUITE_P(Presets, Presets,
    ::testing::Values(PresetCase { "Unchanged", -1, {}, { 20 } }, PresetCase { "None", 0, {}, {} },
        PresetCase { "Standard", 1, {}, Join(Range(0, 6), Range(13, 15)) },
        PresetCase { "AvailableWithoutTheNetworkTests", 2,
            [](Options&, Manager& m) {
                // assign resizes the vector to 256 entries, so every index written here, up to
                // 138, is valid.
                m.State().window.CommandEnabled.assign(256, true);
                m.State().window.CommandEnabled[47] = false;
                m.State().window.CommandEnabled[125] = false;
            },
            Join(Join(Range(0, 4), Range(6, 16)), Range(20, 23)) },
        PresetCase { "AvailableWithTheNetworkTests", 2,
            [](Options&, Manager& m) {
                m.State().window.CommandEnabled.assign(256, false);
                m.State().window.CommandEnabled[47] = true;
                for (int test : { 3, 17, 18 })
                    m.State().window.CommandEnabled[size_t(120 + test)] = true;
            },
            { 3, 17, 18 } },
        PresetCase { "RepeatedRunOptions", 3,
            [](Options& o, Manager&) {
                o.Tick(20, false);
                o.Tick(21, true);
                o.Tick(22, true);
            },
            Join(Range(7, 10), Range(13, 15)) },
        PresetCase { "RepeatedRunWithNothingTicked", 3, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, ClearTestsDeselectsEveryTest)
{
    // Every test is selected first, so the clear is seen at every index.
    m.State().testSelection.fill(true);
    ClearTests(m);
    EXPECT_TRUE(Selected().empty());
}

// --- Buttons that follow tables and fields ---------------------------------------------

TEST_F(Options, ServerButtonsFollowTheirTables)
{
    core::TextTable& found = world.state.tables.foundServers;
    core::TextTable& servers = world.state.tables.publicServers;
    // Reset fills the tables with blank cells: 4 rows and 6 rows, one column each. Every server
    // button stays off while all cells are blank.
    found.Reset(4, 1);
    servers.Reset(6, 1);
    UpdateListButtons(m);
    for (int button : { 11, 61, 62, 63 })
        EXPECT_FALSE(Enabled(button)) << button;
    // One non-empty cell in the found servers enables only button 11. One in the public servers
    // then enables 61 to 63.
    found.Cell(2, 0) = QStringLiteral("192.168.1.9");
    UpdateListButtons(m);
    EXPECT_TRUE(Enabled(11));
    EXPECT_FALSE(Enabled(61));
    servers.Cell(3, 0) = QStringLiteral("host.example");
    UpdateListButtons(m);
    for (int button : { 61, 62, 63 })
        EXPECT_TRUE(Enabled(button)) << button;
}

// set is whether button 29 should end up enabled.
struct PasswordCase {
    const char* name;
    const char* password;
    const char* confirmation;
    bool set;
};

class PasswordButtons : public Options, public ::testing::WithParamInterface<PasswordCase> { };

TEST_P(PasswordButtons, SetNeedsTheSamePasswordTwiceAndNotBlank)
{
    // Field 13 takes the password and field 26 its confirmation.
    m.WriteBox[13]->SetText(QString::fromUtf8(GetParam().password));
    m.WriteBox[26]->SetText(QString::fromUtf8(GetParam().confirmation));
    m.UpdatePasswordButtons();
    EXPECT_EQ(Enabled(29), GetParam().set);
}

// The match ignores case, so SeCrEt against sEcReT still enables the button. Empty and blank-only
// passwords leave it off, as does any other difference.
INSTANTIATE_TEST_SUITE_P(Pairs, PasswordButtons,
    ::testing::Values(PasswordCase { "Equal", "secret", "secret", true },
        PasswordCase { "DifferInCaseOnly", "SeCrEt", "sEcReT", true },
        PasswordCase { "Different", "secret", "secrets", false }, PasswordCase { "Empty", "", "", false },
        PasswordCase { "Blanks", "   ", "   ", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, RemoveNeedsAPassword)
{
    // With no document password, button 49 is off. Storing one in the tables enables it at the
    // next update.
    m.UpdatePasswordButtons();
    EXPECT_FALSE(Enabled(49));
    world.state.tables.documentPassword = QStringLiteral("secret");
    m.UpdatePasswordButtons();
    EXPECT_TRUE(Enabled(49));
}

} // namespace
