// A skinned control that holds other controls (a dialog panel, a page). The mouse
// events a placed control does not take itself pass up to its container; they
// are not the container's own, so it hands them on to its own parent unseen.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class ContainerControl : public SkinnedControl {
    Q_OBJECT
public:
    using SkinnedControl::SkinnedControl;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // True when the event happened over a control placed on this one.
    bool FromPlacedControl(const QMouseEvent& event) const;
};

} // namespace controls
