// The judgement of held keys.
#include "platform/forms/held_keys.h"

#include <QKeyEvent>

namespace platform::forms {

quint32 HeldKeys::CodeOf(const QKeyEvent& key)
{
    // The key's place on the keyboard where the window system gives one; the
    // top bit keeps the toolkit's key codes apart from those.
    return key.nativeScanCode() != 0 ? key.nativeScanCode() : (quint32(key.key()) | 0x80000000u);
}

bool HeldKeys::Repeat(const QKeyEvent& key)
{
    const quint32 code = CodeOf(key);
    if (key.type() == QEvent::KeyRelease) {
        if (key.isAutoRepeat())
            return true;
        Released(code, key.timestamp());
        return false;
    }
    Key& state = keys[code];
    const bool repeat = key.isAutoRepeat() || state.down
        || (serverTimes && state.released && state.releaseTime == key.timestamp());
    state.down = true;
    return repeat;
}

void HeldKeys::Released(quint32 code, quint64 time)
{
    Key& state = keys[code];
    state.down = false;
    state.released = true;
    state.releaseTime = time;
}

} // namespace platform::forms
