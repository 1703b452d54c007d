// The mouse pointer a window shows: the pointer enters the window at a point and
// moves there, delivered as the window system delivers it, so Qt picks the pointer
// of the widget under it (a disabled widget shows the one of its nearest usable
// parent); the shape is read back from the window.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace testing_support {

// Moves the pointer to a point of window (a shown top-level widget) and returns
// the pointer shape the window then shows.
inline Qt::CursorShape PointerAt(QWidget& window, QPoint at)
{
    QWindow* handle = window.windowHandle();
    if (!handle)
        return Qt::ArrowCursor;
    // The pointer leaves the window and comes back in at the point, as it does when
    // it crosses from another window; then it moves there, so hover reactions run.
    const QPointF local(at);
    const QPointF global = window.mapToGlobal(local);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(handle, &leave);
    QEnterEvent enter(local, local, global);
    QApplication::sendEvent(handle, &enter);
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    return handle->cursor().shape();
}

// The pointer over a point of a widget inside window (its middle by default).
inline Qt::CursorShape PointerOver(QWidget& window, const QWidget& over, QPoint inside = QPoint(-1, -1))
{
    return PointerAt(window, over.mapTo(&window, inside.x() < 0 ? over.rect().center() : inside));
}

} // namespace testing_support
