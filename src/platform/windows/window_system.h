// The desktop's top-level windows as the program sees them: a handle, a title
// and style bits per window, and the few things done to another program's
// window (restore, bring to the front, ask to close, repaint).
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform::windows {

// An X window id, or the platform id of one of the program's own windows.
using WindowHandle = uint64_t;

// Style bits a window may carry; a style mask selects windows by them.
inline constexpr uint32_t StyleMinimize = 0x20000000;
inline constexpr uint32_t StyleVisible = 0x10000000;

struct TopWindow {
    WindowHandle handle = 0;
    uint32_t style = 0;
    QString title; // empty for an untitled window
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Every top-level window, the topmost first where the system knows the order.
    virtual QList<TopWindow> TopLevelWindows() = 0;
    // The window's style bits; 0 for a window that no longer exists.
    virtual uint32_t Style(WindowHandle window) = 0;
    // Out of the minimised state.
    virtual void Restore(WindowHandle window) = 0;
    // Shown and at the top of the stacking order, place and size unchanged.
    virtual void BringToFront(WindowHandle window) = 0;
    // Asks the window to close; the window may refuse.
    virtual void Close(WindowHandle window) = 0;
    // Makes the window draw itself anew (colours re-read, whole area exposed).
    virtual void Repaint(WindowHandle window) = 0;
};

// The desktop of the display the program shows on: the X server's windows when
// that is X11 (also when no GUI application exists yet but $DISPLAY names an X
// server), otherwise the program's own top-level windows.
std::unique_ptr<WindowSystem> OpenWindowSystem();

} // namespace platform::windows
