// Timer with the stopped-at-zero rule.
#include "platform/forms/timer.h"

namespace platform::forms {

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    clock.setTimerType(Qt::PreciseTimer);
    connect(&clock, &QTimer::timeout, this, &Timer::Fire);
}

void Timer::SetInterval(int milliseconds)
{
    // Negative intervals clamp to 0 and stop the clock; any positive value restarts it.
    interval = std::max(0, milliseconds);
    if (interval == 0)
        Disarm();
    else
        Arm(interval);
}

void Timer::Fire()
{
    // A tick queued before the interval fell to 0, or Fire on a stopped timer, emits nothing.
    if (interval > 0)
        emit Tick();
}

void Timer::Arm(int milliseconds) { clock.start(milliseconds); }

void Timer::Disarm() { clock.stop(); }

} // namespace platform::forms
