// Tick steps and the range of the value axis.
#include "platform/chart/chart_axis.h"

#include <algorithm>
#include <cmath>

namespace platform::chart {

namespace {
constexpr double TargetIntervals = 5;
// Guards the whole-tick rounding against floating-point dust (0.3 / 0.1 = 2.9999...).
constexpr double Dust = 1e-9;
constexpr int MaxIntervals = 1000;

double NiceStep(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    return nice * magnitude;
}
}

int ValueAxis::Intervals() const
{
    if (!(step > 0) || !(top > bottom))
        return 0;
    const double count = std::round(top / step - bottom / step);
    return int(std::clamp(count, 0.0, double(MaxIntervals)));
}

QString ValueAxis::TickText(int tick) const
{
    double value = TickValue(tick);
    if (std::abs(value) < step * Dust)
        value = 0; // no "-0"
    const int decimals = step >= 1 ? 0 : std::min(15, int(std::ceil(-std::log10(step) - Dust)));
    return QString::number(value, 'f', decimals);
}

ValueAxis NiceAxis(double low, double high)
{
    low = std::min(0.0, low);
    high = std::max(0.0, high);
    if (!std::isfinite(low) || !std::isfinite(high))
        return ValueAxis {};
    // A span too small to divide into steps counts as none.
    if (!(high / 2 - low / 2 > 1e-300))
        high = low + 1;
    // Divided first so that the span of two huge values of opposite sign stays finite.
    const double raw = high / TargetIntervals - low / TargetIntervals;
    ValueAxis axis;
    axis.step = NiceStep(raw);
    axis.top = std::ceil(high / axis.step - Dust) * axis.step;
    axis.bottom = std::floor(low / axis.step + Dust) * axis.step;
    if (!std::isfinite(axis.top) || !std::isfinite(axis.bottom) || !(axis.top > axis.bottom)) {
        axis.top = high;
        axis.bottom = low;
        axis.step = raw;
    }
    return axis;
}

} // namespace platform::chart
