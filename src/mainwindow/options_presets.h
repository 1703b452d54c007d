// The option boxes of the main window: the reaction to a click on each, the
// buttons and fields that follow options, fields and tables, and the test presets
// that replace the test selection in one step.
#pragma once

namespace mainwindow {

class Manager;

// Options with a reaction of their own.
inline constexpr int FixedDriveTestsOption = 1; // tests 7 to 10
inline constexpr int CdRomTestsOption = 2; // tests 11 and 12
inline constexpr int WebPageTestOption = 3; // test 16
inline constexpr int InternetHostOption = 4;
inline constexpr int BadWordFilterCopyOption = 12;
inline constexpr int InternetJoinOption = 13;
inline constexpr int QuickHelpOption = 14;
inline constexpr int QuickHelpCopyOption = 15;
inline constexpr int BadWordFilterOption = 17;
inline constexpr int RunPresetFirstOption = 20; // 20 tests 0 to 6, 21 tests 13 to 15, 22 tests 7 to 10
inline constexpr int RunPresetLastOption = 22;

// The reaction to a click on OptionBox n; the light labels are recoloured after every one.
void ClickOption(Manager& window, int n);
// Replaces the test selection by preset n: 0 none, 1 the standard selection, 2 every
// available test, 3 the repeated-run options; -1 leaves it as it is. The group
// options of the test-options dialog then show the new selection (without their click).
void PresetTests(Manager& window, int preset);
// Deselects every test.
void ClearTests(Manager& window);

// The drive fields and link buttons of the test-options dialog from its group
// options, then the link buttons' session rules and the command states.
void UpdateOptionDependents(Manager& window);
// The repeated run's start button: enabled while any of its three options is ticked.
void UpdateRunButton(Manager& window);
// The join button of the found servers and the buttons of the server directory:
// enabled while their table has a first row.
void UpdateListButtons(Manager& window);
// The document password's set button (password and confirmation equal, ignoring
// case, and not blank) and remove button (a password is set).
void UpdatePasswordButtons(Manager& window);

} // namespace mainwindow
