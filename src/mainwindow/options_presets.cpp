#include "mainwindow/options_presets.h"

namespace mainwindow {

void ClickOption(Manager&, int) { }
void PresetTests(Manager&, int) { }
void UpdateOptionDependents(Manager&) { }
void UpdateListButtons(Manager&) { }

} // namespace mainwindow
