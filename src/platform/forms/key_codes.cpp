// Mapping Qt's mouse buttons, modifiers and keys to the event arguments.
#include "platform/forms/key_codes.h"

namespace platform::forms {

int ButtonBitsOf(Qt::MouseButtons buttons)
{
    int bits = 0;
    // Only the left, right and middle buttons give bits; any other button adds nothing.
    if (buttons & Qt::LeftButton)
        bits |= LeftButton;
    if (buttons & Qt::RightButton)
        bits |= RightButton;
    if (buttons & Qt::MiddleButton)
        bits |= MiddleButton;
    return bits;
}

// A single button goes through the same mapping, so an unmapped button gives 0.
int ButtonBitOf(Qt::MouseButton button) { return ButtonBitsOf(Qt::MouseButtons(button)); }

int ShiftBitsOf(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    // Only Shift, Control and Alt are kept; Meta and the keypad flag give no bits.
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        bits |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        bits |= AltMask;
    return bits;
}

int WindowsKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    // Letters map in order, so Key_C gives 'C', whatever case the text has.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers() & Qt::KeypadModifier ? 96 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return KeyBack;
    // Shift+Tab reaches the program as Backtab and still reports the Tab code.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Shift: return KeyShift;
    case Qt::Key_Control: return KeyControl;
    case Qt::Key_Alt: return KeyMenu;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_End: return KeyEnd;
    case Qt::Key_Home: return KeyHome;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    case Qt::Key_Insert: return KeyInsert;
    case Qt::Key_Delete: return KeyDelete;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Print: return 44;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    // Every key not listed, including unknown ones, gives 0.
    default: return 0;
    }
}

int CharacterCode(const QKeyEvent& event)
{
    // These keys get fixed codes whatever text the toolkit attaches to them.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit is taken, so a character outside the basic plane gives its high
    // surrogate.
    return int(text.at(0).unicode());
}

} // namespace platform::forms
