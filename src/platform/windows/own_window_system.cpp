// The program's own top-level windows through Qt, and the choice between them
// and the X server's windows.
#include "platform/windows/own_window_system.h"

#include "platform/windows/x11_window_system.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QWindow>

namespace platform::windows {

namespace {

uint32_t StyleOf(const QWindow* window)
{
    uint32_t style = 0;
    if (window->isVisible())
        style |= StyleVisible;
    if (window->windowStates() & Qt::WindowMinimized)
        style |= StyleMinimize;
    return style;
}

} // namespace

QWindow* OwnWindowSystem::Find(WindowHandle window)
{
    if (!qGuiApp)
        return nullptr;
    for (QWindow* top : QGuiApplication::topLevelWindows())
        if (top->handle() && WindowHandle(top->winId()) == window)
            return top;
    return nullptr;
}

QList<TopWindow> OwnWindowSystem::TopLevelWindows()
{
    QList<TopWindow> result;
    if (!qGuiApp)
        return result;
    // Only windows that exist on the platform have a handle; asking for one of
    // the others would create it.
    for (QWindow* top : QGuiApplication::topLevelWindows())
        if (top->handle())
            result.append({WindowHandle(top->winId()), StyleOf(top), top->title()});
    return result;
}

uint32_t OwnWindowSystem::Style(WindowHandle window)
{
    const QWindow* top = Find(window);
    return top ? StyleOf(top) : 0;
}

void OwnWindowSystem::Restore(WindowHandle window)
{
    if (QWindow* top = Find(window))
        top->setWindowStates(top->windowStates() & ~Qt::WindowMinimized);
}

void OwnWindowSystem::BringToFront(WindowHandle window)
{
    if (QWindow* top = Find(window)) {
        top->setVisible(true);
        top->raise();
        top->requestActivate();
    }
}

void OwnWindowSystem::Close(WindowHandle window)
{
    if (QWindow* top = Find(window))
        top->close();
}

void OwnWindowSystem::Repaint(WindowHandle window)
{
    QWindow* top = Find(window);
    if (!top)
        return;
    QEvent colours(QEvent::ThemeChange);
    QCoreApplication::sendEvent(top, &colours);
    if (!top->isExposed())
        return;
    // Sent, not posted: the window has drawn itself when this returns.
    QExposeEvent expose(QRect(QPoint(0, 0), top->size()));
    QCoreApplication::sendEvent(top, &expose);
}

std::unique_ptr<WindowSystem> OpenWindowSystem()
{
    const bool onX11 = qGuiApp ? QGuiApplication::platformName() == QLatin1String("xcb")
                               : !qEnvironmentVariableIsEmpty("DISPLAY");
    if (onX11)
        if (auto x11 = X11WindowSystem::Connect())
            return x11;
    return std::make_unique<OwnWindowSystem>();
}

} // namespace platform::windows
