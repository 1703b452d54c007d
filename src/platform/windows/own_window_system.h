// The program's own top-level windows, for displays whose other windows the
// program cannot see (Wayland, the offscreen platform).
#pragma once

#include "platform/windows/window_system.h"

class QWindow;

namespace platform::windows {

class OwnWindowSystem final : public WindowSystem {
public:
    QList<TopWindow> TopLevelWindows() override;
    uint32_t Style(WindowHandle window) override;
    void Restore(WindowHandle window) override;
    void BringToFront(WindowHandle window) override;
    void Close(WindowHandle window) override;
    void Repaint(WindowHandle window) override;

private:
    // The window with this handle; null when it is gone.
    static QWindow* Find(WindowHandle window);
};

} // namespace platform::windows
