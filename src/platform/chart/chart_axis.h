// The value axis: a range that starts and ends on whole ticks whose step is
// 1, 2 or 5 times a power of ten, and the texts of those ticks.
#pragma once

#include <QString>

namespace platform::chart {

struct ValueAxis {
    double bottom = 0;
    double top = 1;
    double step = 0.2;

    // Intervals between bottom and top.
    int Intervals() const;
    double TickValue(int tick) const { return bottom + tick * step; }
    // A tick's value with as many decimals as the step needs.
    QString TickText(int tick) const;
};

// The axis that holds every value from low to high and always holds zero, in
// about five steps. Without a range (no values, or all zero) it runs from 0 to 1.
ValueAxis NiceAxis(double low, double high);

} // namespace platform::chart
