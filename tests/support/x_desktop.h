// A desktop for tests that need real keys: a private Xvfb with openbox on it, a
// keyboard driven through the X server's test extension (XTest) with the server's
// own key repeat on, and a busy process sharing the test's one processor core, as
// a loaded machine has. Set up in main() before the application object, so the
// toolkit's threads share the core too.
#pragma once

#include "support/xvfb_server.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <memory>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

class XDesktop {
public:
    XDesktop()
    {
        if (XvfbServer::Installed())
            server = std::make_unique<XvfbServer>();
        const QByteArray openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toLocal8Bit();
        if (!server || server->DisplayName().isEmpty() || openbox.isEmpty())
            return;
        qputenv("DISPLAY", server->DisplayName());
        windowManager = fork();
        if (windowManager == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execl(openbox.constData(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        display = XOpenDisplay(server->DisplayName().constData());
        ready = windowManager > 0 && display && WindowManagerReady();
    }

    ~XDesktop()
    {
        for (const pid_t child : { spinner, windowManager })
            if (child > 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        if (display)
            XCloseDisplay(display);
    }

    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // The server and its window manager are up: DISPLAY names the server.
    bool Ready() const { return ready; }

    // Pins this process to one core and starts a process that spins on the same
    // core for as long as the test runs. Threads started later inherit the pin.
    bool ShareOneBusyCore()
    {
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return false;
        int core = -1;
        for (int n = 0; n < CPU_SETSIZE && core < 0; ++n)
            if (CPU_ISSET(n, &allowed))
                core = n;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (core < 0 || sched_setaffinity(0, sizeof one, &one) != 0)
            return false;
        spinner = fork();
        if (spinner == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                asm volatile(""); // a turn the compiler keeps: the core stays busy
        }
        return spinner > 0;
    }

    // The server's own repeat of a held key: first after delayMs, then every intervalMs.
    bool RepeatKeys(unsigned delayMs, unsigned intervalMs)
    {
        XAutoRepeatOn(display);
        const bool set = XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delayMs, intervalMs);
        XSync(display, False);
        return set;
    }

    // A key pressed or released at the server, as a keyboard does it.
    bool Key(unsigned long keysym, bool down)
    {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0 || !XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime))
            return false;
        XFlush(display);
        return true;
    }

private:
    // Whether the window manager has taken `window` in: it sits in a frame of the
    // manager's instead of on the root window.
    bool Framed(Window window)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return parent != root;
    }

    // openbox claims the screen before it takes windows in: a window mapped in
    // between stays unmanaged. Ready once a probe window of our own is framed.
    bool WindowManagerReady()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < XvfbServer::StartMs()) {
            const Window probe
                = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(display, probe);
            XSync(display, False);
            bool framed = false;
            for (int look = 0; look < 50 && !framed; ++look) {
                framed = Framed(probe);
                if (!framed)
                    usleep(10000);
            }
            XDestroyWindow(display, probe);
            XSync(display, False);
            if (framed)
                return true;
        }
        return false;
    }

    std::unique_ptr<XvfbServer> server;
    Display* display = nullptr;
    pid_t windowManager = -1;
    pid_t spinner = -1;
    bool ready = false;
};

} // namespace testsupport
