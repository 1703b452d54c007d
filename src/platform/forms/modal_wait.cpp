// The yielding modal wait.
#include "platform/forms/modal_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace platform::forms {

namespace {

// How often a modal wait looks at an answer that was written outside any event.
constexpr int ModalWakeMs = 20;

} // namespace

void WaitForEvents(int maxMs)
{
    if (!QCoreApplication::instance())
        return;
    if (maxMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The timer's event ends the sleep when nothing else does. The static
    // processEvents with a time limit drops WaitForMoreEvents and never sleeps;
    // the dispatcher itself honours it.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

ModalWait::Outcome ModalWait::Run(const std::function<bool()>& answered, int timeoutMs)
{
    if (busy)
        return Outcome::Refused;
    busy = true;
    cancelled = false;
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer::Forever;
    Outcome outcome = Outcome::Answered;
    while (!answered()) {
        if (cancelled) {
            outcome = Outcome::Cancelled;
            break;
        }
        if (deadline.hasExpired()) {
            outcome = Outcome::TimedOut;
            break;
        }
        // Wakes now and then so that a condition set outside any event is seen.
        const qint64 left = deadline.isForever() ? ModalWakeMs : deadline.remainingTime();
        WaitForEvents(int(std::clamp<qint64>(left, 1, ModalWakeMs)));
    }
    busy = false;
    return outcome;
}

} // namespace platform::forms
