// A desktop for tests that need real keys: a private Xvfb with openbox on it, a
// keyboard driven through the X server's test extension (XTest) with the server's
// own key repeat on, and a busy process sharing the test's one processor core, as
// a loaded machine has. Made in main() before the application object, so the
// toolkit's threads share the core too.
#pragma once

#include "support/xvfb_server.h"

#include <functional>
#include <memory>
#include <sys/types.h>

struct _XDisplay;

namespace testsupport {

// Whether the window manager on `display` takes windows in yet: openbox claims
// the screen before it does, and a window mapped in between stays unmanaged.
bool WindowManagerReady(_XDisplay* display);

class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // The server and its window manager are up: DISPLAY names the server.
    bool Ready() const { return ready; }

    // Readies the desktop for held keys (the server's own key repeat, a busy core
    // beside the test) and points the toolkit at it, or at the offscreen platform
    // when that fails. What the desktop lacks, or nullptr.
    const char* PrepareForHeldKeys();

    // Pins this process to one core and starts a process that spins on the same
    // core for as long as the desktop lasts. Threads started later inherit the pin.
    bool ShareOneBusyCore();
    // The server's own repeat of a held key: first after delayMs, then every intervalMs.
    bool RepeatKeys(unsigned delayMs, unsigned intervalMs);
    // A key pressed or released at the server, as a keyboard does it.
    bool Key(unsigned long keysym, bool down);

    struct Hold {
        int presses = 0; // of the held key, as they reached the program's windows
        bool ended = false; // the release and a later key reached the program
    };
    // Holds a key down at the server until `presses` presses of it (the first and
    // the server's repeats) have reached the program's windows, then releases it
    // behind two more repeats that the program reads in one go with the release,
    // as a loaded machine reads them. Then presses and releases Shift, and returns
    // when Shift has reached a window: by then everything the held key did is
    // done. `atShift` runs as Shift arrives, before any control sees it.
    Hold HoldKey(unsigned long keysym, int qtKey, int presses, const std::function<void()>& atShift = {});

private:
    bool ReleaseBehindRepeats(unsigned long keysym);

    std::unique_ptr<XvfbServer> server;
    _XDisplay* display = nullptr;
    pid_t windowManager = -1;
    pid_t spinner = -1;
    bool ready = false;
};

} // namespace testsupport
