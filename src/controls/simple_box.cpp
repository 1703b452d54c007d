// SimpleBox: colour, visibility requests and the mouse on its own surface.
#include "controls/simple_box.h"

namespace controls {

using namespace platform::forms;

SimpleBox::SimpleBox(const ControlContext& context, QWidget* parent)
    : ContainerControl(context, parent)
{
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(design::Face);
}

void SimpleBox::SetShowThis(bool ShowThisValue)
{
    showThis = ShowThisValue;
    emit MakeVisible(ShowThisValue);
}

void SimpleBox::ResetControl()
{
    SetBackColor(Color(Theme().theme_light));
}

// The panel has no primitives: every pointer event on it lands on its own surface;
// the controls placed on it take their own.
void SimpleBox::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void SimpleBox::OnClick(Primitive*)
{
    emit Click();
}

} // namespace controls
