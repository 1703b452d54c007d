// The monotonic clock of the session's deadlines and rate budgets; tests replace
// it with one they move by hand.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace network {

class SessionClock {
public:
    virtual ~SessionClock() = default;
    virtual qint64 Milliseconds() const = 0;
};

class SteadyClock : public SessionClock {
public:
    SteadyClock() { timer.start(); }
    qint64 Milliseconds() const override { return timer.elapsed(); }

private:
    QElapsedTimer timer;
};

class ManualSessionClock : public SessionClock {
public:
    qint64 Milliseconds() const override { return now; }
    void Advance(qint64 milliseconds) { now += milliseconds; }

private:
    qint64 now = 0;
};

} // namespace network
