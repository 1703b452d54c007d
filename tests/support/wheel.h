// Mouse-wheel turns delivered as the window system's are: to the deepest widget
// under the pointer, and on to its containers while none takes the turn (Qt
// passes a turn on only when it came from the window system, so the walk is
// made here).
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace testing_support {

inline constexpr int WheelNotch = 120; // eighths of a degree

// Turns the wheel at a point of window by eighths of a degree (positive: away from
// the user, towards the top of the content). The widget that took the turn, or none.
inline QWidget* TurnWheel(QWidget& window, QPoint at, int eighths)
{
    const QPointF global = window.mapToGlobal(QPointF(at));
    QWidget* target = window.childAt(at);
    if (!target)
        target = &window;
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), QPoint(0, eighths), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
        if (event.isAccepted())
            return w;
    }
    return nullptr;
}

// Turns the wheel over the middle of a widget inside window.
inline QWidget* TurnWheelOver(QWidget& window, QWidget& over, int eighths)
{
    return TurnWheel(window, over.mapTo(&window, over.rect().center()), eighths);
}

} // namespace testing_support
