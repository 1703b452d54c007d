// The option boxes of the main window and the test presets.
#pragma once

namespace mainwindow {

class Manager;

// The action of a click on OptionBox n.
void ClickOption(Manager& window, int n);
// Sets TestSelection from preset n and shows it in the option boxes.
void PresetTests(Manager& window, int preset);

} // namespace mainwindow
