// The forms engine's timer: an interval in milliseconds where 0 means stopped
// (a zero-interval QTimer would fire at once). ManualTimer never ticks by itself,
// so tests step it with Fire() instead of waiting.
#pragma once

#include <QObject>
#include <QTimer>

namespace platform::forms {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    // Any change re-arms the timer; the first tick comes one interval later.
    void SetInterval(int milliseconds);
    int Interval() const { return interval; }
    bool Running() const { return interval > 0; }

    // Delivers one tick now, as the clock would, when the timer is running.
    void Fire();

signals:
    void Tick();

protected:
    virtual void Arm(int milliseconds);
    virtual void Disarm();

private:
    int interval = 0;
    QTimer clock;
};

class ManualTimer : public Timer {
    Q_OBJECT
public:
    using Timer::Timer;

protected:
    void Arm(int) override { }
    void Disarm() override { }
};

} // namespace platform::forms
