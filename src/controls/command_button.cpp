// CommandButton layout, looks, mouse and keys.
#include "controls/command_button.h"

#include "platform/forms/key_codes.h"

namespace controls {

using namespace platform::forms;

// Delegates with default Options, so helpProgram is false and ClickNow emits Click.
CommandButton::CommandButton(const ControlContext& context, QWidget* parent)
    : CommandButton(context, Options {}, parent)
{
}

// Members are initialised in their declaration order, so the primitives are added from CmbHotSpot
// to CmBShape3 in the header's order; keep the two lists in step when adding one.
CommandButton::CommandButton(const ControlContext& context, Options options, QWidget* parent)
    : SkinnedControl(context, parent)
    , CmbHotSpot(AddLabel(QStringLiteral("CmbHotSpot")))
    , CmBShape6(AddShape(QStringLiteral("CmBShape6")))
    , CmBShape5(AddShape(QStringLiteral("CmBShape5")))
    , CmBShape1(AddShape(QStringLiteral("CmBShape1")))
    , CmBShape0(AddShape(QStringLiteral("CmBShape0")))
    , CmBLabel(AddLabel(QStringLiteral("CmBLabel")))
    , CmBShape4(AddShape(QStringLiteral("CmBShape4")))
    , CmBShape2(AddShape(QStringLiteral("CmBShape2")))
    , CmBShape3(AddShape(QStringLiteral("CmBShape3")))
    , options(options)
{
    setFocusPolicy(Qt::StrongFocus);
    // All seven shapes start as rounded rectangles with one border colour; the lines after change
    // only what differs per shape.
    for (Shape* shape : { &CmBShape6, &CmBShape5, &CmBShape1, &CmBShape0, &CmBShape4, &CmBShape2, &CmBShape3 }) {
        shape->SetKind(ShapeKind::RoundedRectangle);
        shape->SetBorderColor(design::Border);
    }
    // Shapes 5 and 6 are the highlight rings; only SetImHigh shows them, and only on an enabled
    // button.
    CmBShape6.SetVisible(false);
    CmBShape5.SetVisible(false);
    CmBShape2.SetBorderStyle(BorderStyle::InsideSolid);
    CmBShape2.SetBorderColor(design::Dark);
    CmBShape3.SetBorderStyle(BorderStyle::None);
    CmBShape3.SetFillColor(design::Face);
    CmBLabel.SetAutoSize(true);
    CmBLabel.SetUseMnemonic(true);
    CmBLabel.SetForeColor(design::Text);
    CmBLabel.SetTakesMouse(false);
    // The hot spot is an empty label that Layout stretches over the whole button, so it is the
    // target the mouse handlers react to.
    CmbHotSpot.SetCaption(QString());
    // The corners outside the rounded shapes show the container.
    SetBackColor(QColor());
    // Sets the label to a lone "&" and runs Layout once, so every primitive has a position before
    // the first resize.
    SetCaption(QString());
}

void CommandButton::ClickNow()
{
    // A help-program button ignores ClickNow, but mouse and keys still emit Click.
    if (options.helpProgram)
        return;
    emit Click();
}

void CommandButton::ResetControl()
{
    const auto& theme = Theme();
    CmBShape0.SetBorderColor(Color(theme.theme_pitch));
    CmBShape1.SetBorderColor(Color(theme.theme_shadow));
    CmBShape2.SetBorderColor(Color(theme.theme_dark));
    CmBShape3.SetFillColor(Color(theme.theme_light));
    CmBShape4.SetBorderColor(Color(theme.theme_color));
    CmBShape5.SetBorderColor(Color(theme.theme_invert));
    CmBShape6.SetBorderColor(Color(theme.theme_invertlight));
    CmBLabel.SetForeColor(Color(theme.theme_pitch));
    CmBLabel.SetFont(theme.theme_text);
    // A theme change must not make a disabled control look usable. Only the control's
    // own setting counts: a window disabled for a while leaves its controls as they are.
    if (testAttribute(Qt::WA_ForceDisabled))
        SetEnabled(false);
}

void CommandButton::SetCaption(const QString& CaptionValue)
{
    // The "&" makes the first letter the mnemonic, and Caption returns the text with it: "Join"
    // reads back as "&Join". Layout runs after this because the auto-sized label's new width
    // changes its centred left.
    CmBLabel.SetCaption(QStringLiteral("&") + CaptionValue);
    Layout();
}

QString CommandButton::Caption() const { return CmBLabel.Caption(); }

void CommandButton::SetEnabled(bool EnabledValue)
{
    setEnabled(EnabledValue);
    const auto& theme = Theme();
    CmBShape0.SetBorderColor(Color(EnabledValue ? theme.theme_pitch : theme.theme_shadow));
    CmBLabel.SetForeColor(Color(EnabledValue ? theme.theme_pitch : theme.theme_shadow));
    // Only the outer border and caption stay visible when disabled. The rings are not changed
    // here, because SetImHigh reads isEnabled when it is called.
    CmBShape1.SetVisible(EnabledValue);
    CmBShape2.SetVisible(EnabledValue);
    CmBShape4.SetVisible(EnabledValue);
}

void CommandButton::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    // Both conditions are needed: with ImHigh true on a disabled button, the rings stay hidden.
    const bool rings = isEnabled() && ImHighValue;
    CmBShape5.SetVisible(rings);
    CmBShape6.SetVisible(rings);
}

// For example, a height of 375 twips and a label 195 twips high give a top of 90.
double CommandButton::CaptionCentreTop() const { return (ScaleHeight() - CmBLabel.Height()) / 2; }

void CommandButton::Layout()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const auto& px = Px();
    // At rest the caption sits one pixel above centre. ReleasedLook restores this, and PressedLook
    // sets it only one twip above centre, so a press shifts the caption down.
    CmBLabel.Move((w - CmBLabel.Width()) / 2 - px.px1, CaptionCentreTop() - px.px1);
    // The shapes nest: CmBShape3 fills the whole button, and each border shape is inset by one to
    // five pixels on its own sides.
    CmBShape0.Move(0, 0, w - px.px1, h - px.px1);
    CmBShape1.Move(0, 0, w - px.px2, h - px.px2);
    CmBShape2.Move(px.px1, px.px1, w - px.px4, h - px.px4);
    CmBShape3.Move(0, 0, w, h);
    CmBShape4.Move(px.px2, px.px2, w - px.px5, h - px.px5);
    CmBShape5.Move(px.px2, px.px2, w - px.px4, h - px.px4);
    CmBShape6.Move(px.px1, px.px1, w - px.px4, h - px.px4);
    CmbHotSpot.Move(0, 0, w, h);
}

void CommandButton::PressedLook()
{
    const auto& theme = Theme();
    CmBShape3.SetFillColor(Color(theme.theme_shade));
    // Only visible ring colours change on a press, since the rings appear only while highlighted.
    CmBShape5.SetBorderColor(Color(theme.theme_highlight));
    CmBShape6.SetBorderColor(Color(theme.theme_high));
    CmBLabel.SetTop(CaptionCentreTop() - 1);
}

void CommandButton::ReleasedLook()
{
    const auto& theme = Theme();
    CmBShape3.SetFillColor(Color(theme.theme_light));
    CmBShape5.SetBorderColor(Color(theme.theme_invert));
    CmBShape6.SetBorderColor(Color(theme.theme_invertlight));
    CmBLabel.SetTop(CaptionCentreTop() - Px().px1);
}

void CommandButton::OnMouseDown(Primitive* target, const MouseArgs&)
{
    if (target == &CmbHotSpot)
        PressedLook();
}

void CommandButton::OnMouseUp(Primitive* target, const MouseArgs&)
{
    if (target == &CmbHotSpot)
        ReleasedLook();
}

void CommandButton::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target == &CmbHotSpot)
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void CommandButton::OnClick(Primitive* target)
{
    if (target == &CmbHotSpot)
        emit Click();
}

void CommandButton::OnDblClick(Primitive* target)
{
    if (target != &CmbHotSpot)
        return;
    // The second press of a double click arrives here instead of a mouse-down and click, so it
    // gives the pressed look and the Click itself.
    PressedLook();
    emit Click();
}

// A hit test is reported as a move with no button or shift.
void CommandButton::OnHitTest(double x, double y) { emit MouseMove(0, 0, float(x), float(y)); }

void CommandButton::OnKeyDown(int keyCode, int)
{
    // A key held since before the focus came here repeats on the button without
    // having pressed it: its release clicks nothing, so it shows nothing either.
    if ((keyCode == KeySpace || keyCode == KeyReturn) && !KeyRepeating())
        PressedLook();
}

void CommandButton::OnKeyUp(int keyCode, int)
{
    if (keyCode != KeySpace && keyCode != KeyReturn)
        return;
    // The look is released before Click, so a handler opening a window sees the button at rest.
    ReleasedLook();
    emit Click();
}

void CommandButton::OnGotFocus()
{
    CmBShape4.SetBorderStyle(BorderStyle::Dotted);
    CmBShape4.SetBorderColor(Color(Theme().theme_high));
}

void CommandButton::OnLostFocus()
{
    CmBShape4.SetBorderStyle(BorderStyle::Solid);
    CmBShape4.SetBorderColor(Color(Theme().theme_color));
    // Losing the focus in the middle of a key or mouse press would otherwise leave the button
    // drawn pressed.
    ReleasedLook();
}

void CommandButton::OnResize() { Layout(); }

} // namespace controls
