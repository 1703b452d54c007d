// Sources of random numbers: the system's secure source for identities, and a
// seam that tests replace with a scripted sequence.
#pragma once

#include <QRandomGenerator>

namespace core {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, 1).
    virtual double NextUnit() = 0;
};

// The operating system's cryptographically secure generator.
class SystemRandomSource final : public RandomSource {
public:
    double NextUnit() override { return QRandomGenerator::system()->generateDouble(); }
};

} // namespace core
