// Mouse-wheel turns as scroll-bar steps: one notch of a wheel is the desktop's
// number of lines per notch, each line one small step of the scroll bar under
// it, and the finer turns of a touchpad or a free-spinning wheel add up until
// they make a step.
#pragma once

class QWheelEvent;

namespace platform::forms {

class WheelSteps {
public:
    // The small steps this turn adds, positive towards the top of the content;
    // 0 while finer turns have not yet added up to one.
    int Take(const QWheelEvent& event);
    // The steps of a turn of eighths of a degree (120 to a notch) with a given
    // number of lines per notch.
    int Take(int angleDelta, int linesPerNotch);

private:
    int pending = 0;
};

} // namespace platform::forms
