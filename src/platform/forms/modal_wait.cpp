// The yielding modal wait.
#include "platform/forms/modal_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform::forms {

ModalWait::Outcome ModalWait::Run(const std::function<bool()>& answered, int timeoutMs)
{
    if (busy)
        return Outcome::Refused;
    busy = true;
    cancelled = false;
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer::Forever;
    // Wakes the wait now and then so that a condition set outside any event is seen.
    QTimer wake;
    wake.start(20);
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
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    busy = false;
    return outcome;
}

} // namespace platform::forms
