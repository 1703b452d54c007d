// Top-level windows of an X server, through xcb. With a window manager that
// keeps the EWMH client list, that list is the set of windows; without one (a
// bare X server) it is the root window's children.
#pragma once

#include "platform/windows/window_system.h"

#include <QByteArray>

namespace platform::windows {

class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the display (empty: $DISPLAY); null when no X server answers.
    static std::unique_ptr<X11WindowSystem> Connect(const QByteArray& displayName = {});
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    QList<TopWindow> TopLevelWindows() override;
    uint32_t Style(WindowHandle window) override;
    void Restore(WindowHandle window) override;
    void BringToFront(WindowHandle window) override;
    void Close(WindowHandle window) override;
    void Repaint(WindowHandle window) override;

    // Whether a window manager announces itself through EWMH.
    bool HasWindowManager();

private:
    struct Connection; // the xcb and EWMH connection and the atoms in use
    explicit X11WindowSystem(std::unique_ptr<Connection> connection);
    QList<uint32_t> ListWindows();
    // Title and style of each window; windows that no longer exist are left out.
    QList<TopWindow> Describe(const QList<uint32_t>& windows);
    void ActivateThroughManager(uint32_t window);
    // Waits until the server has handled every request sent, and drops the
    // errors that requests on vanished windows leave behind.
    void Sync();

    std::unique_ptr<Connection> x;
};

} // namespace platform::windows
