// Containers keep to the mouse events of their own surface.
#include "controls/container_control.h"

#include <QMouseEvent>

namespace controls {

bool ContainerControl::FromPlacedControl(const QMouseEvent& event) const
{
    return childAt(event.position().toPoint()) != nullptr;
}

void ContainerControl::mousePressEvent(QMouseEvent* event)
{
    if (FromPlacedControl(*event)) {
        event->ignore();
        return;
    }
    SkinnedControl::mousePressEvent(event);
}

void ContainerControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (FromPlacedControl(*event)) {
        event->ignore();
        return;
    }
    SkinnedControl::mouseDoubleClickEvent(event);
}

void ContainerControl::mouseMoveEvent(QMouseEvent* event)
{
    // While its own press holds the mouse, every move is the container's.
    if (!MouseHeld() && FromPlacedControl(*event)) {
        event->ignore();
        return;
    }
    SkinnedControl::mouseMoveEvent(event);
}

} // namespace controls
