// Which key presses and releases are the window system's repeats of a held key,
// judged from the keys themselves rather than from the toolkit's flag: a press of
// a key that is already down is a repeat, and so is a press that comes with the
// same server time as the release of the same key just before it.
#pragma once

#include <QHash>
#include <QtGlobal>

class QKeyEvent;

namespace platform::forms {

class HeldKeys {
public:
    // serverTimes: the events carry the window server's own clock (X), on which a
    // release and a press of one key at the same moment are one repeat, never
    // something a person's hands did.
    explicit HeldKeys(bool serverTimes)
        : serverTimes(serverTimes)
    {
    }

    // Whether the key event is a repeat; keeps track of the keys down.
    bool Repeat(const QKeyEvent& key);
    // A release the window system delivered, also one the toolkit then drops
    // (a key released over a window that a dialog blocks).
    void Released(quint32 code, quint64 time);
    // The keys held now go to another program: their releases will not come here.
    void Forget() { keys.clear(); }

    static quint32 CodeOf(const QKeyEvent& key);

private:
    struct Key {
        bool down = false;
        bool released = false;
        quint64 releaseTime = 0;
    };
    QHash<quint32, Key> keys;
    bool serverTimes;
};

} // namespace platform::forms
