// Option clicks, the buttons that follow options and tables, and the test presets.
#include "mainwindow/options_presets.h"

#include "mainwindow/manager.h"

namespace mainwindow {

namespace {

// Turns clicks on the main window's option boxes into changes of the shared test selection, of
// other options and of the enabled state of dependent fields and buttons. The test selection lives
// in the window state: option clicks and presets write ranges of it through SelectTests, and the
// group options are then set back from it. Every path that changes options or the selection ends
// in UpdateOptionDependents, which re-derives the drive fields and link buttons and then lets the
// network services and the command states follow. A missing control is skipped everywhere, and a
// missing option box reads as unticked.
constexpr int HostingCountryField = 21;
constexpr int FixedDriveField = 11;
constexpr int CdRomField = 12;
constexpr int PasswordField = 13;
constexpr int ConfirmationField = 26;
constexpr int HostingCountryLabel = 10;
constexpr int HiddenTasksOptionBox = 16;
constexpr int JoinFoundButtonId = 11;
constexpr int ServerDirectoryButtons[] = { 61, 62, 63 };
constexpr int AddLinkButtonId = 26;
constexpr int RemoveLinkButtonId = 27;
constexpr int CheckLinksButtonId = 28;
constexpr int SetPasswordButtonId = 29;
constexpr int RemovePasswordButtonId = 49;
constexpr int RepeatedRunButtonId = 53;
constexpr int FirstTestCommand = 120;
constexpr int NetworkTestsCommand = 47;

struct TestRange {
    int first;
    int last;
};
// Inclusive test index ranges; ClickOption and PresetTests select or deselect each group as a
// whole.
constexpr TestRange FixedDriveTests { 7, 10 };
constexpr TestRange CdRomTests { 11, 12 };
constexpr TestRange WebPageTests { 16, 16 };
constexpr TestRange NetworkTests { 17, 19 };
constexpr TestRange SystemTests { 0, 6 };
constexpr TestRange MediaTests { 13, 15 };

// False both when the option box is not present and when it is unticked.
bool Ticked(Manager& window, int option)
{
    const controls::OptionBox* box = Element(window.OptionBox, option);
    return box && box->Value();
}

// Indices outside the selection's size are skipped without an error, so a range reaching past the
// last test only touches the tests that exist.
void SelectTests(Manager& window, TestRange range, bool selected)
{
    bench::TestSelection& selection = window.State().testSelection;
    for (int test = range.first; test <= range.last; ++test)
        if (test >= 0 && test < int(selection.size()))
            selection[size_t(test)] = selected;
}

bool AnySelected(Manager& window, TestRange range)
{
    for (int test = range.first; test <= range.last; ++test)
        if (window.TestSelected(test))
            return true;
    return false;
}

void EnableButton(Manager& window, int n, bool enabled)
{
    if (controls::CommandButton* button = Element(window.CommandButton, n))
        button->SetEnabled(enabled);
}

void EnableField(Manager& window, int n, bool enabled)
{
    if (controls::WriteBox* field = Element(window.WriteBox, n))
        field->SetEnabled(enabled);
}

// Sets the check state of option `to` from option `from` without a click of its own.
void Mirror(Manager& window, int from, int to)
{
    if (controls::OptionBox* box = Element(window.OptionBox, to))
        box->SetValueDesc(Ticked(window, from));
}

// The hosting country field and its label follow the host option even when the join option was the
// one clicked; going online only happens when the clicked option is now ticked, so unticking
// either never calls GoOnline.
void InternetOption(Manager& window, int n)
{
    const bool internet = Ticked(window, InternetHostOption);
    EnableField(window, HostingCountryField, internet);
    // The label carries its state as the text "True" or "False" in its tag, not as its enabled
    // state.
    if (PlainLabel* label = Element(window.LightLabel, HostingCountryLabel))
        label->SetTag(internet ? QStringLiteral("True") : QStringLiteral("False"));
    if (Ticked(window, n))
        window.Network().GoOnline(0);
}

// Out-of-range command numbers count as unavailable rather than failing.
bool CommandAvailable(Manager& window, int command)
{
    const std::vector<bool>& enabled = window.State().window.CommandEnabled;
    return command >= 0 && command < int(enabled.size()) && enabled[size_t(command)];
}

} // namespace

void ClickOption(Manager& window, int n)
{
    switch (n) {
    case FixedDriveTestsOption:
        SelectTests(window, FixedDriveTests, Ticked(window, n));
        UpdateOptionDependents(window);
        break;
    case CdRomTestsOption:
        SelectTests(window, CdRomTests, Ticked(window, n));
        UpdateOptionDependents(window);
        break;
    case WebPageTestOption:
        SelectTests(window, WebPageTests, Ticked(window, n));
        UpdateOptionDependents(window);
        break;
    case InternetHostOption:
    case InternetJoinOption:
        InternetOption(window, n);
        break;
    case BadWordFilterCopyOption:
        Mirror(window, BadWordFilterCopyOption, BadWordFilterOption);
        break;
    case BadWordFilterOption:
        Mirror(window, BadWordFilterOption, BadWordFilterCopyOption);
        break;
    case QuickHelpOption:
        Mirror(window, QuickHelpOption, QuickHelpCopyOption);
        break;
    case QuickHelpCopyOption:
        Mirror(window, QuickHelpCopyOption, QuickHelpOption);
        break;
    case HiddenTasksOptionBox:
        window.RefreshTaskList();
        break;
    // These three are the repeated-run options RunPresetFirstOption to RunPresetLastOption.
    case 20:
    case 21:
    case 22:
        UpdateRunButton(window);
        break;
    default:
        break;
    }
    window.Highlight().RecolorLightLabels();
}

void ClearTests(Manager& window)
{
    window.State().testSelection.fill(false);
}

void PresetTests(Manager& window, int preset)
{
    // Returns before ClearTests, so -1 keeps the current selection; preset 0 and any unknown
    // number fall to default and leave every test deselected.
    if (preset == -1)
        return;
    ClearTests(window);
    switch (preset) {
    case 1:
        SelectTests(window, SystemTests, true);
        SelectTests(window, MediaTests, true);
        break;
    case 2:
        // Each test follows its own command: test 5, for example, is selected only when command
        // 125 (FirstTestCommand + 5) is enabled.
        for (int test = 0; test < counts::Tests; ++test)
            SelectTests(window, { test, test }, CommandAvailable(window, FirstTestCommand + test));
        // The network tests 17 to 19 are dropped as a group when the network tests command is
        // unavailable, even if their own commands are enabled.
        if (!CommandAvailable(window, NetworkTestsCommand))
            SelectTests(window, NetworkTests, false);
        break;
    case 3:
        // Options 20, 21 and 22 pick the system, media and fixed drive groups in that order.
        SelectTests(window, SystemTests, Ticked(window, RunPresetFirstOption));
        SelectTests(window, MediaTests, Ticked(window, RunPresetFirstOption + 1));
        SelectTests(window, FixedDriveTests, Ticked(window, RunPresetLastOption));
        break;
    default:
        break;
    }
    // The group options are ticked from the resulting selection: a preset that selects only test 8
    // ticks the fixed drive option, because one selected test in the range is enough.
    const std::pair<int, TestRange> groups[] = { { FixedDriveTestsOption, FixedDriveTests },
        { CdRomTestsOption, CdRomTests }, { WebPageTestOption, WebPageTests } };
    for (const auto& [option, tests] : groups)
        if (controls::OptionBox* box = Element(window.OptionBox, option))
            box->SetValueDesc(AnySelected(window, tests));
    UpdateOptionDependents(window);
}

void UpdateOptionDependents(Manager& window)
{
    EnableField(window, FixedDriveField, Ticked(window, FixedDriveTestsOption));
    EnableField(window, CdRomField, Ticked(window, CdRomTestsOption));
    const controls::OptionBox* webPage = Element(window.OptionBox, WebPageTestOption);
    const bool links = Ticked(window, WebPageTestOption);
    // Add stays enabled while the web page option is itself disabled, even when unticked; remove
    // and check only follow the tick.
    EnableButton(window, AddLinkButtonId, links || (webPage && !webPage->Enabled()));
    EnableButton(window, RemoveLinkButtonId, links);
    EnableButton(window, CheckLinksButtonId, links);
    // Runs after the three enables above, so the network services' own link button rules are
    // applied last and are not overwritten here.
    window.Network().UpdateLinkButtons();
    window.UpdateCommandStates();
}

void UpdateRunButton(Manager& window)
{
    bool any = false;
    for (int option = RunPresetFirstOption; option <= RunPresetLastOption; ++option)
        any = any || Ticked(window, option);
    EnableButton(window, RepeatedRunButtonId, any);
}

void UpdateListButtons(Manager& window)
{
    const core::SharedTables& tables = window.State().tables;
    EnableButton(window, JoinFoundButtonId, !tables.foundServers.CellOr(2, 0).isEmpty());
    const bool directory = !tables.publicServers.CellOr(3, 0).isEmpty();
    for (int button : ServerDirectoryButtons)
        EnableButton(window, button, directory);
}

void UpdatePasswordButtons(Manager& window)
{
    const controls::WriteBox* password = Element(window.WriteBox, PasswordField);
    const controls::WriteBox* confirmation = Element(window.WriteBox, ConfirmationField);
    const QString typed = password ? password->Text() : QString();
    const QString again = confirmation ? confirmation->Text() : QString();
    EnableButton(
        window, SetPasswordButtonId, typed.toLower() == again.toLower() && !typed.trimmed().isEmpty());
    EnableButton(window, RemovePasswordButtonId, !window.State().tables.documentPassword.isEmpty());
}

// Manager's own entry points delegate to the free functions, which hold the logic.
void Manager::UpdateRunButton()
{
    mainwindow::UpdateRunButton(*this);
}

void Manager::UpdatePasswordButtons()
{
    mainwindow::UpdatePasswordButtons(*this);
}

} // namespace mainwindow
