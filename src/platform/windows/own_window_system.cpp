// The program's own top-level windows through Qt, and the choice between them
// and the X server's windows.
#include "platform/windows/own_window_system.h"

#include "platform/windows/x11_window_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform::windows {

namespace {

// qGuiApp is a plain cast and is not null in a console program.
bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

uint32_t StyleOf(const QWindow* window)
{
    uint32_t style = 0;
    if (window->isVisible())
        style |= StyleVisible;
    if (window->windowStates() & Qt::WindowMinimized)
        style |= StyleMinimize;
    return style;
}

// The widget a window belongs to: widgets keep their own state, which a change
// made on their window reaches only through the event queue.
QWidget* WidgetOf(const QWindow* window)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

QWindow* OwnWindowSystem::Find(WindowHandle window)
{
    if (!HasGuiApplication())
        return nullptr;
    for (QWindow* top : QGuiApplication::topLevelWindows())
        if (top->handle() && WindowHandle(top->winId()) == window)
            return top;
    return nullptr;
}

QList<TopWindow> OwnWindowSystem::TopLevelWindows()
{
    QList<TopWindow> result;
    if (!HasGuiApplication())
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
    QWindow* top = Find(window);
    if (!top)
        return;
    if (QWidget* widget = WidgetOf(top))
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    else
        top->setWindowStates(top->windowStates() & ~Qt::WindowMinimized);
}

void OwnWindowSystem::BringToFront(WindowHandle window)
{
    QWindow* top = Find(window);
    if (!top)
        return;
    if (QWidget* widget = WidgetOf(top)) {
        widget->show();
        widget->raise();
        widget->activateWindow();
        return;
    }
    top->setVisible(true);
    top->raise();
    top->requestActivate();
}

void OwnWindowSystem::Close(WindowHandle window)
{
    QWindow* top = Find(window);
    if (!top)
        return;
    if (QWidget* widget = WidgetOf(top))
        widget->close();
    else
        top->close();
}

void OwnWindowSystem::Repaint(WindowHandle window)
{
    QWindow* top = Find(window);
    if (!top)
        return;
    // The colours first, as a theme change tells every window, then the drawing;
    // both are sent, not posted, so the window has drawn itself on return.
    QEvent colours(QEvent::ThemeChange);
    QCoreApplication::sendEvent(top, &colours);
    if (QWidget* widget = WidgetOf(top)) {
        widget->repaint();
    } else if (top->isExposed()) {
        QExposeEvent expose(QRect(QPoint(0, 0), top->size()));
        QCoreApplication::sendEvent(top, &expose);
    }
}

std::unique_ptr<WindowSystem> OpenWindowSystem()
{
    const bool onX11 = HasGuiApplication() ? QGuiApplication::platformName() == QLatin1String("xcb")
                               : !qEnvironmentVariableIsEmpty("DISPLAY");
    if (onX11)
        if (auto x11 = X11WindowSystem::Connect())
            return x11;
    return std::make_unique<OwnWindowSystem>();
}

} // namespace platform::windows
