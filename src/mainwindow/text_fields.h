// The text fields of the main window: what a field does when an entry is taken
// from its drop-down (or Enter asks for it again), the keys it reports, its text
// changing and its losing the focus, and the limits of the two count fields.
#pragma once

namespace mainwindow {

class Manager;

inline constexpr int AddressField = 0;
inline constexpr int ChatLineField = 5;
inline constexpr int ChatLinesField = 22; // MaxChatLines
inline constexpr int ScoreRowsField = 23; // MaxScoreLines
inline constexpr int EnterKeyCode = 13;

// The action of WriteBox n on its chosen entry (its ClickTag).
void TextFieldAction(Manager& window, int n);
// A key released in WriteBox n: Enter presses its dialog's default button, and some
// fields enable their button as the user types.
void TextFieldKey(Manager& window, int n, int keyCode, int shift);
// The text of WriteBox n changed.
void TextFieldChanged(Manager& window, int n);
// WriteBox n lost the focus to another control of the window.
void TextFieldLostFocus(Manager& window, int n);

// Keeps the count in WriteBox n (chat lines or score rows) within its limits: a value
// outside them is replaced by the nearer limit and the message box says so. True
// when the text was changed; refocus then gives the field the focus again.
bool KeepCountInRange(Manager& window, int n, bool refocus);
// Both count fields, before their values are applied.
void KeepCountsInRange(Manager& window);

// The button Return presses in dialog frame n when the focus is in none of its
// buttons and the field has no button of its own; -1 for frames that have none (a
// run's frame, where Return must not cancel the run).
int FrameDefaultButton(int frame);
// Gives a dialog frame that was just shown the focus: its first field the user types
// in, else its default button, so that typing and Return reach the dialog.
void FocusFrameField(Manager& window, int frame);

// Joins the fields' Changed and focus-loss events to the handlers above.
void ConnectTextFields(Manager& window);

} // namespace mainwindow
