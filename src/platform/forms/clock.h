// The seconds-since-midnight clock and the random generator of the forms engine,
// behind small interfaces so that tests control time and chance.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace platform::forms {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions.
    virtual double SecondsSinceMidnight() const = 0;
};

// What the system clock is read from: a steady count of nanoseconds and the
// local wall clock's milliseconds since its midnight.
class TimeSources {
public:
    virtual ~TimeSources() = default;
    virtual int64_t SteadyNanoseconds() const = 0;
    virtual int64_t LocalMsecsSinceMidnight() const = 0;
};

// The system's steady clock and local time.
class SystemTimeSources final : public TimeSources {
public:
    int64_t SteadyNanoseconds() const override;
    int64_t LocalMsecsSinceMidnight() const override;
};

// Seconds since local midnight, read from the steady clock: the wall clock is
// read once to anchor it and again only when the reckoned time reaches the next
// midnight, so a reading costs about what a steady-clock reading costs instead
// of a conversion to local time. Readings are always below 86400.
class SystemClock : public Clock {
public:
    SystemClock();
    // sources must outlive the clock.
    explicit SystemClock(const TimeSources& sources);
    double SecondsSinceMidnight() const override;

private:
    void Anchor(int64_t steadyNow) const;

    const TimeSources& sources;
    mutable int64_t anchorSteady = 0; // the steady reading at the anchor
    mutable int64_t anchorNanoseconds = 0; // its time of day
    mutable int64_t nextMidnight = 0; // the steady reading where the day ends
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double seconds = 0) : seconds(seconds) { }
    double SecondsSinceMidnight() const override { return seconds; }
    void Set(double value) { seconds = value; }
    void Advance(double delta) { seconds += delta; }

private:
    double seconds;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(uint32_t seed) = 0;
    // A number in [0, 1).
    virtual double Next() = 0;
};

class SystemRandom : public RandomSource {
public:
    SystemRandom();
    void Seed(uint32_t seed) override { engine.seed(seed); }
    double Next() override;

private:
    std::mt19937 engine;
};

// Returns the given numbers in turn, from the start again after the last.
class SequenceRandom : public RandomSource {
public:
    explicit SequenceRandom(std::vector<double> values) : values(std::move(values)) { }
    void Seed(uint32_t) override { }
    double Next() override;

private:
    std::vector<double> values;
    size_t next = 0;
};

} // namespace platform::forms
