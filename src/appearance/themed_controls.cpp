// The registry of live themed controls.
#include "appearance/themed_controls.h"

#include <algorithm>

namespace appearance {

void ThemedControlRegistry::Register(ThemedControl* control)
{
    if (control && !Contains(control))
        controls.push_back(control);
}

void ThemedControlRegistry::Unregister(ThemedControl* control)
{
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

bool ThemedControlRegistry::Contains(const ThemedControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void ThemedControlRegistry::ResetAll()
{
    // Walk a copy: a reset may make or destroy controls.
    const std::vector<ThemedControl*> snapshot = controls;
    for (ThemedControl* control : snapshot)
        if (Contains(control))
            control->ResetControl();
}

} // namespace appearance
