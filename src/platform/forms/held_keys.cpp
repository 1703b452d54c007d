// The judgement of held keys.
#include "platform/forms/held_keys.h"

#include <QKeyEvent>

namespace platform::forms {

namespace {
// Presses the toolkit dropped never reach a window; their judgements go once a
// later press is handed on, and this many at most wait at any time.
constexpr qsizetype MostWaiting = 256;
} // namespace

quint32 HeldKeys::CodeOf(const QKeyEvent& key)
{
    // The key's place on the keyboard where the window system gives one; the
    // top bit keeps the toolkit's key codes apart from those.
    return key.nativeScanCode() != 0 ? key.nativeScanCode() : (quint32(key.key()) | 0x80000000u);
}

bool HeldKeys::Press(Key& state, quint64 time)
{
    const bool repeat = state.down || (serverOrder && state.released && state.releaseTime == time);
    state.down = true;
    return repeat;
}

void HeldKeys::Release(Key& state, quint64 time)
{
    state.down = false;
    state.released = true;
    state.releaseTime = time;
}

void HeldKeys::ServerPress(quint32 code, quint64 time)
{
    Key& state = keys[code];
    const bool repeat = Press(state, time);
    if (state.waiting.size() >= MostWaiting)
        state.waiting.removeFirst();
    state.waiting.append({ time, repeat });
}

void HeldKeys::ServerRelease(quint32 code, quint64 time) { Release(keys[code], time); }

bool HeldKeys::Repeat(const QKeyEvent& key)
{
    if (key.isAutoRepeat())
        return true;
    const quint32 code = CodeOf(key);
    Key& state = keys[code];
    if (key.type() == QEvent::KeyRelease) {
        // On X the server's release has already been counted, in its place.
        if (!serverOrder)
            Release(state, key.timestamp());
        return false;
    }
    if (!serverOrder)
        return Press(state, key.timestamp());
    // The server's judgement of this press; those before it were dropped.
    for (qsizetype n = 0; n < state.waiting.size(); ++n)
        if (state.waiting[n].time == key.timestamp()) {
            const bool repeat = state.waiting[n].repeat;
            state.waiting.remove(0, n + 1);
            return repeat;
        }
    // Not from the server (sent within the program): a key already down repeats.
    return state.down;
}

} // namespace platform::forms
