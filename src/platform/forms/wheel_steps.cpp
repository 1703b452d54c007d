// Wheel turns counted in whole steps, the remainder kept for the next turn.
#include "platform/forms/wheel_steps.h"

#include <QApplication>
#include <QWheelEvent>
#include <algorithm>

namespace platform::forms {

namespace {
    constexpr int EighthsPerNotch = 120;
}

int WheelSteps::Take(const QWheelEvent& event)
{
    // A horizontal turn scrolls nothing here: every scroll bar of the controls is vertical.
    return Take(event.angleDelta().y(), QApplication::wheelScrollLines());
}

int WheelSteps::Take(int angleDelta, int linesPerNotch)
{
    if (angleDelta == 0)
        return 0;
    // A turn back the other way starts afresh, so it is never swallowed by what was left.
    if ((pending > 0 && angleDelta < 0) || (pending < 0 && angleDelta > 0))
        pending = 0;
    pending += angleDelta;
    const int perStep = std::max(1, EighthsPerNotch / std::max(1, linesPerNotch));
    const int steps = pending / perStep;
    pending -= steps * perStep;
    return steps;
}

} // namespace platform::forms
