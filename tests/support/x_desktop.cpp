// The test desktop: the server, the window manager, the busy core and the keys.
#include "support/x_desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Counts the presses of one key as they reach a window (before its controls),
// and runs `atShift` when Shift arrives there.
class PressCount : public QObject {
public:
    PressCount(int key, std::function<void()> atShift)
        : key(key)
        , atShift(std::move(atShift))
    {
        qApp->installEventFilter(this);
    }
    ~PressCount() override { qApp->removeEventFilter(this); }

    int presses = 0;
    bool shift = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType())
            return false;
        const int pressed = static_cast<QKeyEvent*>(event)->key();
        if (pressed == key) {
            ++presses;
        } else if (pressed == Qt::Key_Shift && !shift) {
            shift = true;
            if (atShift)
                atShift();
        }
        return false;
    }

private:
    int key;
    std::function<void()> atShift;
};

} // namespace

} // namespace testsupport

// Last: Xlib's macros (None, Bool, Status, KeyPress) would break the code above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testsupport {

XDesktop::XDesktop()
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
    ready = windowManager > 0 && display && WindowManagerReady(display);
}

XDesktop::~XDesktop()
{
    for (const pid_t child : { spinner, windowManager })
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    if (display)
        XCloseDisplay(display);
}

bool XDesktop::ShareOneBusyCore()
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

bool XDesktop::RepeatKeys(unsigned delayMs, unsigned intervalMs)
{
    if (!display)
        return false;
    XAutoRepeatOn(display);
    const bool set = XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delayMs, intervalMs);
    XSync(display, False);
    return set;
}

bool XDesktop::Key(unsigned long keysym, bool down)
{
    const KeyCode code = display ? XKeysymToKeycode(display, keysym) : 0;
    if (code == 0 || !XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime))
        return false;
    XFlush(display);
    return true;
}

bool XDesktop::ReleaseBehindRepeats(unsigned long keysym)
{
    // This thread is the program's: while it waits here the program reads nothing
    // of what the server sends. Two more repeats are seen to reach the window with
    // the focus (on this connection of our own), then the key goes up behind them.
    const KeyCode code = display ? XKeysymToKeycode(display, keysym) : 0;
    Window focus = 0;
    int revert = 0;
    if (code == 0 || !XGetInputFocus(display, &focus, &revert) || focus == PointerRoot || focus == 0)
        return false;
    XSelectInput(display, focus, KeyPressMask);
    XSync(display, False);
    int repeats = 0;
    QElapsedTimer waited;
    waited.start();
    while (repeats < 2 && waited.elapsed() < 60000) {
        if (XPending(display) == 0) {
            pollfd wait { ConnectionNumber(display), POLLIN, 0 };
            (void)poll(&wait, 1, 1000);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress && event.xkey.keycode == code)
            ++repeats;
    }
    const bool released = Key(keysym, false);
    XSelectInput(display, focus, NoEventMask);
    XSync(display, False);
    return repeats == 2 && released;
}

XDesktop::Hold XDesktop::HoldKey(
    unsigned long keysym, int qtKey, int presses, const std::function<void()>& atShift)
{
    Hold hold;
    PressCount count(qtKey, atShift);
    if (!Key(keysym, true))
        return hold;
    // Released whatever came: the caller judges the count.
    (void)QTest::qWaitFor([&] { return count.presses >= presses; }, 60000);
    hold.ended = ReleaseBehindRepeats(keysym) && Key(XK_Shift_L, true) && Key(XK_Shift_L, false)
        && QTest::qWaitFor([&] { return count.shift; }, 60000);
    hold.presses = count.presses;
    return hold;
}

const char* XDesktop::PrepareForHeldKeys()
{
    const char* lacks = !Ready()     ? "Xvfb with openbox"
        : !RepeatKeys(100, 20)       ? "the server's key repeat"
        : !ShareOneBusyCore()        ? "a busy core"
                                     : nullptr;
    qputenv("QT_QPA_PLATFORM", lacks ? "offscreen" : "xcb");
    return lacks;
}

namespace {

bool Framed(Display* display, Window window)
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

} // namespace

// Ready once a probe window of our own is framed (a new probe each try, in case
// one was passed over).
bool WindowManagerReady(Display* display)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < XvfbServer::StartMs()) {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        bool framed = false;
        for (int look = 0; look < 50 && !framed; ++look) {
            framed = Framed(display, probe);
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

} // namespace testsupport
