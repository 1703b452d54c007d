// Common base of the skinned controls.
#include "controls/skinned_control.h"

namespace controls {

SkinnedControl::SkinnedControl(const ControlContext& context, QWidget* parent)
    : platform::forms::Surface(context.measurer, parent)
    , context(context)
{
}

} // namespace controls
