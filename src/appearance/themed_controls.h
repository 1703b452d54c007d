// The live skinned controls of a program, so that applying a theme reaches every
// one of them whichever window made it. The controls layer implements
// ThemedControl; each control joins the registry when it is made and leaves it
// when it goes.
#pragma once

#include <vector>

namespace appearance {

class ThemedControl {
public:
    // Re-reads the theme values and picture lists and shows the resting look.
    virtual void ResetControl() = 0;

protected:
    ~ThemedControl() = default;
};

class ThemedControlRegistry {
public:
    ThemedControlRegistry() = default;
    ThemedControlRegistry(const ThemedControlRegistry&) = delete;
    ThemedControlRegistry& operator=(const ThemedControlRegistry&) = delete;

    void Register(ThemedControl* control);
    void Unregister(ThemedControl* control);
    bool Contains(const ThemedControl* control) const;
    int Count() const { return int(controls.size()); }

    // Resets every registered control, oldest first. A control made during the walk
    // waits for the next one; a control removed during the walk is skipped.
    void ResetAll();

private:
    std::vector<ThemedControl*> controls;
};

} // namespace appearance
