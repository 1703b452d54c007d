// Which key presses and releases are the window system's repeats of a held key,
// judged from the keys themselves rather than from the toolkit's flag: a press of
// a key that is already down is a repeat, and so is a press that comes with the
// same server time as the release of the same key just before it.
//
// On X the keys are judged in the order the server sent them, as each is read from
// the connection. The toolkit reads a whole batch of events before it hands any
// to the windows, so a judgement made as the windows get them would see a release
// before the repeats that came ahead of it, and take the last of those for a new
// press.
#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

class QKeyEvent;

namespace platform::forms {

class HeldKeys {
public:
    // serverOrder: every press and release is also told, in the server's order,
    // through ServerPress and ServerRelease (X), and the events carry the server's
    // own clock, on which a release and a press of one key at the same moment are
    // one repeat, never something a person's hands did.
    explicit HeldKeys(bool serverOrder)
        : serverOrder(serverOrder)
    {
    }

    // A press or release as the window system sent it, before the toolkit
    // handles it (and whether or not the toolkit then drops it, as it does over a
    // window that a dialog blocks).
    void ServerPress(quint32 code, quint64 time);
    void ServerRelease(quint32 code, quint64 time);

    // Whether the key event, as it reaches a window, is a repeat.
    bool Repeat(const QKeyEvent& key);
    // The keys held now go to another program: their releases will not come here.
    void Forget() { keys.clear(); }

    static quint32 CodeOf(const QKeyEvent& key);

private:
    struct Judged {
        quint64 time = 0;
        bool repeat = false;
    };
    struct Key {
        bool down = false;
        bool released = false;
        quint64 releaseTime = 0;
        // Server presses judged and not yet handed to a window, oldest first.
        QList<Judged> waiting;
    };
    // Judges a press against what came before it and counts the key down.
    bool Press(Key& state, quint64 time);
    static void Release(Key& state, quint64 time);

    QHash<quint32, Key> keys;
    bool serverOrder;
};

} // namespace platform::forms
