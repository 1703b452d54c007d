// Common base of the skinned controls.
#include "controls/skinned_control.h"

namespace controls {

// Joins the registry only when the context has one, and the destructor leaves it on the same test.
SkinnedControl::SkinnedControl(const ControlContext& context, QWidget* parent)
    : platform::forms::Surface(context.measurer, parent)
    , context(context)
{
    if (context.themedControls)
        context.themedControls->Register(this);
}

SkinnedControl::~SkinnedControl()
{
    if (context.themedControls)
        context.themedControls->Unregister(this);
}

// The base reset only repaints; controls with themed parts override it.
void SkinnedControl::ResetControl()
{
    update();
}

} // namespace controls
