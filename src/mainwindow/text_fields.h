// The text fields of the main window: what a field does when its value is
// taken (a pick from its drop-down, Enter, leaving it) and the keys it sees.
#pragma once

namespace mainwindow {

class Manager;

// The action of WriteBox n.
void TextFieldAction(Manager& window, int n);
// A key-down in WriteBox n.
void TextFieldKey(Manager& window, int n, int keyCode, int shift);

} // namespace mainwindow
