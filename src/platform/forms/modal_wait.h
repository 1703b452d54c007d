// A modal wait: yields to the event queue until an answer has been written, the
// wait is cancelled or its time-out passes. A second wait on the same object while
// one runs is refused rather than nested.
#pragma once

#include <functional>

namespace platform::forms {

// Serves the event queue once, as DoEvents does; when nothing is waiting it
// sleeps in the queue until an event comes or maxMs milliseconds have passed,
// so that a wait built from it holds no processor. maxMs <= 0: no sleep.
void WaitForEvents(int maxMs);

class ModalWait {
public:
    enum class Outcome { Answered, Cancelled, TimedOut, Refused };

    // timeoutMs <= 0 waits without a time limit (for answers only the user gives).
    Outcome Run(const std::function<bool()>& answered, int timeoutMs = 0);
    void Cancel() { cancelled = true; }
    bool Busy() const { return busy; }

private:
    bool busy = false;
    bool cancelled = false;
};

} // namespace platform::forms
