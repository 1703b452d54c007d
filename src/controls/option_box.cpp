// OptionBox layout, looks, mouse and keys.
#include "controls/option_box.h"

#include "platform/forms/key_codes.h"

namespace controls {

using namespace platform::forms;

namespace {
    // The only height Layout accepts, in twips; a control of any other height is resized back to
    // it before its parts are placed.
    constexpr double BoxHeight = 240;
    const QString GlyphFont = QStringLiteral("Wingdings 2");
}

// Sets up the design-colour look that shows until the first ResetControl, then calls Layout, which
// on a wrong height resizes and leaves the placing to the OnResize that follows.
OptionBox::OptionBox(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , OpBHotSpot(AddLabel(QStringLiteral("OpBHotSpot")))
    , OpBIcon(AddLabel(QStringLiteral("OpBIcon")))
    , OpBHighFocus(AddShape(QStringLiteral("OpBHighFocus")))
    , OpBCaption(AddLabel(QStringLiteral("OpBCaption")))
    , OpBEffect2(AddShape(QStringLiteral("OpBEffect2")))
    , OpBEffect1(AddShape(QStringLiteral("OpBEffect1")))
    , OpBEffect0(AddShape(QStringLiteral("OpBEffect0")))
    , OpBEffect3(AddShape(QStringLiteral("OpBEffect3")))
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(QColor());
    // The hot spot is the one primitive every mouse handler below acts on; the glyph and the
    // caption are set not to take the mouse.
    OpBHotSpot.Move(0, 0, 285, 375);
    OpBIcon.SetAutoSize(true);
    OpBIcon.SetFont(GlyphFont, true, 12);
    OpBIcon.SetCaption(QStringLiteral("P"));
    OpBIcon.Move(15, 0);
    // The glyph stays hidden until the value turns true, through SetValueDesc or Toggle.
    OpBIcon.SetVisible(false);
    OpBIcon.SetTakesMouse(false);
    // The focus rectangle starts left of the caption (240 against 285); Layout sets its width from
    // the caption and Auto_Ret reads its right edge.
    OpBHighFocus.Move(240, 0, 1575, 240);
    OpBHighFocus.SetBorderStyle(BorderStyle::Dotted);
    OpBHighFocus.SetVisible(false);
    OpBCaption.SetAutoSize(true);
    OpBCaption.Move(285, 15);
    OpBCaption.SetForeColor(design::Text);
    OpBCaption.SetTakesMouse(false);
    // The four rings share kind, style and border; the two lines after the loop then give
    // OpBEffect1 a darker border and OpBEffect3 a fill.
    for (Shape* ring : { &OpBEffect2, &OpBEffect1, &OpBEffect0, &OpBEffect3 }) {
        ring->SetKind(ShapeKind::RoundedSquare);
        ring->SetBorderStyle(BorderStyle::InsideSolid);
        ring->SetBorderColor(design::Border);
    }
    OpBEffect1.SetBorderColor(design::Dark);
    OpBEffect3.SetFillColor(design::Back);
    Layout();
}

// Replaces every design colour with the theme's and sets the glyph font again.
void OptionBox::ResetControl()
{
    const auto& theme = Theme();
    OpBEffect0.SetBorderColor(Color(theme.theme_pitch));
    OpBEffect1.SetBorderColor(Color(theme.theme_shadow));
    OpBEffect2.SetBorderColor(Color(theme.theme_dark));
    OpBEffect3.SetFillColor(Color(theme.theme_light));
    OpBIcon.SetForeColor(Color(theme.theme_icon));
    OpBIcon.SetFont(GlyphFont, true, 12);
    OpBHighFocus.SetBorderColor(Color(theme.theme_highlight));
    OpBCaption.SetForeColor(Color(theme.theme_pitch));
    OpBCaption.SetFont(theme.theme_font);
    // A theme change must not make a disabled control look usable. Only the control's
    // own setting counts: a window disabled for a while leaves its controls as they are.
    if (testAttribute(Qt::WA_ForceDisabled))
        SetEnabled(false);
}

// Makes the control end at the focus rectangle's right edge and keeps its height; with a caption
// 1500 wide and px6 of 90, the rectangle is 1590 wide and the control 240 + 1590 = 1830.
void OptionBox::Auto_Ret() { ResizeTwips(OpBHighFocus.Left() + OpBHighFocus.Width(), ScaleHeight()); }

void OptionBox::SetCaption(const QString& CaptionValue)
{
    // Layout then widens the focus rectangle to the new caption; the control's own width changes
    // only through Auto_Ret.
    OpBCaption.SetCaption(CaptionValue);
    Layout();
}

// Sets the value and the glyph without raising Click; SetValue and Toggle are the paths that raise
// it.
void OptionBox::SetValueDesc(bool OptionValue)
{
    value = OptionValue;
    OpBIcon.SetVisible(value);
}

void OptionBox::SetValue(bool OptionValue)
{
    SetValueDesc(OptionValue);
    emit Click();
}

// A disabled box draws its outer ring and caption in the shadow colour and hides the two inner
// rings, so SetImHigh's colours do not show until it is enabled again.
void OptionBox::SetEnabled(bool EnabledValue)
{
    setEnabled(EnabledValue);
    const auto& theme = Theme();
    OpBEffect0.SetBorderColor(Color(EnabledValue ? theme.theme_pitch : theme.theme_shadow));
    OpBCaption.SetForeColor(Color(EnabledValue ? theme.theme_pitch : theme.theme_shadow));
    OpBEffect1.SetVisible(EnabledValue);
    OpBEffect2.SetVisible(EnabledValue);
}

// Recolours only the two inner rings; their visibility and the face are left as they are.
void OptionBox::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    const auto& theme = Theme();
    OpBEffect1.SetBorderColor(Color(imHigh ? theme.theme_invert : theme.theme_shadow));
    OpBEffect2.SetBorderColor(Color(imHigh ? theme.theme_invertlight : theme.theme_dark));
}

void OptionBox::Layout()
{
    const auto& px = Px();
    // height() is in pixels, so BoxHeight is converted before the comparison; the early return
    // avoids placing parts for a height that is about to change.
    if (height() != ToPixels(BoxHeight)) {
        ResizeTwips(ScaleWidth(), BoxHeight);
        return; // the resize lays out again
    }
    // OpBEffect0 and OpBEffect3 take the same square one px1 down; the two inner rings are inset
    // by px1 or px2 and sized from px5 and px6.
    const double box14 = 7 * px.px2;
    OpBEffect0.Move(0, px.px1, box14, box14);
    OpBEffect3.Move(0, px.px1, box14, box14);
    OpBEffect1.Move(px.px1, px.px2, 2 * px.px6, 2 * px.px6);
    OpBEffect2.Move(px.px2, px.px2, 2 * px.px5, 2 * px.px6);
    // Keeps the focus rectangle six px wider than the caption at every layout.
    OpBHighFocus.SetWidth(OpBCaption.Width() + px.px6);
}

// Shared by click, double click and Space or Return: it flips the value, shows or hides the glyph
// and raises Click.
void OptionBox::Toggle()
{
    value = !value;
    OpBIcon.SetVisible(value);
    emit Click();
}

// The face is shaded while the mouse button or a key is down, and light otherwise.
void OptionBox::SetFace(bool pressed)
{
    OpBEffect3.SetFillColor(Color(pressed ? Theme().theme_shade : Theme().theme_light));
}

void OptionBox::OnMouseDown(Primitive* target, const MouseArgs&)
{
    if (target == &OpBHotSpot)
        SetFace(true);
}

void OptionBox::OnMouseUp(Primitive* target, const MouseArgs&)
{
    if (target == &OpBHotSpot)
        SetFace(false);
}

// Pointer moves are reported only from the hot spot, so a move over the caption area raises no
// MouseMove here.
void OptionBox::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target == &OpBHotSpot)
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void OptionBox::OnClick(Primitive* target)
{
    if (target == &OpBHotSpot)
        Toggle();
}

void OptionBox::OnDblClick(Primitive* target)
{
    if (target == &OpBHotSpot)
        Toggle();
}

// Any key shades the face, but only on its first press and not on repeats.
void OptionBox::OnKeyDown(int, int)
{
    if (!KeyRepeating())
        SetFace(true);
}

void OptionBox::OnKeyUp(int keyCode, int)
{
    SetFace(false);
    // Every key release restores the face; only Space and Return change the value.
    if (keyCode == KeySpace || keyCode == KeyReturn)
        Toggle();
}

// The dotted rectangle is visible only while the control has focus.
void OptionBox::OnGotFocus() { OpBHighFocus.SetVisible(true); }

void OptionBox::OnLostFocus() { OpBHighFocus.SetVisible(false); }

// Each resize, including the one Layout itself requests, lays the parts out again.
void OptionBox::OnResize() { Layout(); }

} // namespace controls
