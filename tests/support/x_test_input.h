// Real pointer and key input through the X server's test extension, as libXtst
// offers it (loaded when present), on the display named by DISPLAY.
#pragma once

#include <QPoint>
#include <dlfcn.h>
// Last: Xlib's macros (None, Bool, Status) would break headers included after it.
#include <X11/Xlib.h>

namespace testsupport {

struct XTestInput {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned int, Bool, unsigned long);
    using Key = int (*)(Display*, unsigned int, Bool, unsigned long);
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    Motion motion = library ? reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
    Button button = library ? reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    Key key = library ? reinterpret_cast<Key>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
    Display* display = XOpenDisplay(nullptr);

    XTestInput() = default;
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;
    ~XTestInput()
    {
        if (display)
            XCloseDisplay(display);
        if (library)
            dlclose(library);
    }
    bool Usable() const { return motion && button && key && display; }
    // at: screen pixels.
    void MoveTo(const QPoint& at)
    {
        motion(display, -1, at.x(), at.y(), 0);
        XFlush(display);
    }
    void Click()
    {
        button(display, 1, True, 0);
        button(display, 1, False, 0);
        XFlush(display);
    }
    // Presses and releases the key of an X key symbol (XK_Return...).
    void Type(unsigned long symbol)
    {
        const unsigned int code = XKeysymToKeycode(display, symbol);
        key(display, code, True, 0);
        key(display, code, False, 0);
        XFlush(display);
    }
};

} // namespace testsupport
