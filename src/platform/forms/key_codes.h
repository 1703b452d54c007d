// What mouse and key events carry: Button and Shift bit sets, Windows key codes
// for KeyDown/KeyUp and character codes for KeyPress.
#pragma once

#include <QKeyEvent>
#include <Qt>

namespace platform::forms {

enum ButtonBits : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftBits : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

enum KeyCode : int {
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyMenu = 18,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
};

int ButtonBitsOf(Qt::MouseButtons buttons);
int ButtonBitOf(Qt::MouseButton button);
int ShiftBitsOf(Qt::KeyboardModifiers modifiers);
// The Windows virtual-key code of a key; 0 for keys without one.
int WindowsKeyCode(const QKeyEvent& event);
// The character code that KeyPress carries; 0 when the key types nothing.
int CharacterCode(const QKeyEvent& event);

} // namespace platform::forms
