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

class SystemClock : public Clock {
public:
    double SecondsSinceMidnight() const override;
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
