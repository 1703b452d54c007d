// The option boxes of the main window and the test presets.
#pragma once

namespace mainwindow {

class Manager;

// The action of a click on OptionBox n.
void ClickOption(Manager& window, int n);
// Sets TestSelection from preset n and shows it in the option boxes.
void PresetTests(Manager& window, int preset);
// The test options that follow the option groups of the test-options dialog.
void UpdateOptionDependents(Manager& window);
// The join and list buttons of the server dialogs follow their lists.
void UpdateListButtons(Manager& window);

} // namespace mainwindow
