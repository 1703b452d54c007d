// System clock and random sources.
#include "platform/forms/clock.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace platform::forms {

double SystemClock::SecondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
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
