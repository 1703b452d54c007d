// System clock and random sources.
#include "platform/forms/clock.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>

namespace platform::forms {

namespace {

constexpr int64_t NanosecondsPerDay = int64_t(86400) * 1000000000;

const TimeSources& SystemTimes()
{
    static const SystemTimeSources sources;
    return sources;
}

} // namespace

int64_t SystemTimeSources::SteadyNanoseconds() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SystemTimeSources::LocalMsecsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

SystemClock::SystemClock()
    : SystemClock(SystemTimes())
{
}

SystemClock::SystemClock(const TimeSources& sources)
    : sources(sources)
{
    Anchor(sources.SteadyNanoseconds());
}

void SystemClock::Anchor(int64_t steadyNow) const
{
    anchorSteady = steadyNow;
    anchorNanoseconds = std::clamp<int64_t>(sources.LocalMsecsSinceMidnight(), 0, 86399999) * 1000000;
    nextMidnight = anchorSteady + (NanosecondsPerDay - anchorNanoseconds);
}

double SystemClock::SecondsSinceMidnight() const
{
    const int64_t now = sources.SteadyNanoseconds();
    // The day has ended by the steady reckoning: the wall clock says which day it
    // is now. Should the wall clock still be short of midnight, it is read again
    // when the reckoning reaches that midnight.
    if (now >= nextMidnight)
        Anchor(now);
    return double(anchorNanoseconds + (now - anchorSteady)) / 1e9;
}

SystemRandom::SystemRandom()
    : engine(QRandomGenerator::system()->generate())
{
}

double SystemRandom::Next() { return std::generate_canonical<double, 32>(engine); }

double SequenceRandom::Next()
{
    if (values.empty())
        return 0.0;
    const double value = values[next];
    next = (next + 1) % values.size();
    return value;
}

} // namespace platform::forms
