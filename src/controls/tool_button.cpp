// ToolButton layout, looks and mouse.
#include "controls/tool_button.h"

#include "controls/readable_colours.h"

#include <QScopedValueRollback>

#include <cmath>

namespace controls {

using namespace platform::forms;

ToolButton::ToolButton(const ControlContext& context, QWidget* parent)
    : ToolButton(context, Options {}, parent)
{
}

// Positions here are in twips and provisional; ToolProperty and OnResize both run Layout, which
// places the icon, caption, shapes, lines and hot spot for the real content.
ToolButton::ToolButton(const ControlContext& context, Options options, QWidget* parent)
    : SkinnedControl(context, parent)
    , TlBHotSpot(AddLabel(QStringLiteral("TlBHotSpot")))
    , TlBShape1(AddShape(QStringLiteral("TlBShape1")))
    , NormLine1(AddLine(QStringLiteral("NormLine1")))
    , NormLine0(AddLine(QStringLiteral("NormLine0")))
    , TlBCaption(AddLabel(QStringLiteral("TlBCaption")))
    , TlBImage(AddImage(QStringLiteral("TlBImage")))
    , TlBShape2(AddShape(QStringLiteral("TlBShape2")))
    , TlBShape0(AddShape(QStringLiteral("TlBShape0")))
    , options(options)
{
    setFocusPolicy(Qt::NoFocus);
    // Flat: the tool bar's picture shows through wherever the face is not drawn.
    SetBackColor(QColor());
    // The hot spot is the frontmost primitive and the only one the mouse handlers answer to, so
    // the caption is kept from taking the mouse and every press lands on the hot spot.
    TlBHotSpot.Move(0, 0, 1215, 495);
    TlBShape1.SetKind(ShapeKind::RoundedRectangle);
    TlBShape1.SetBorderStyle(BorderStyle::None);
    TlBShape1.SetBorderColor(design::Dark);
    NormLine1.SetColor(design::Back);
    NormLine1.SetVisible(false);
    NormLine0.SetColor(design::Dark);
    NormLine0.SetVisible(false);
    // Captions come from language files: drawn as they stand, "&" included.
    TlBCaption.SetAutoSize(true);
    TlBCaption.SetUseMnemonic(false);
    TlBCaption.SetTakesMouse(false);
    TlBCaption.SetForeColor(design::Text);
    TlBCaption.Move(405, 120);
    TlBImage.Move(120, 120, 240, 240);
    TlBShape2.SetBorderStyle(BorderStyle::None);
    TlBShape2.SetBorderColor(design::Border);
    TlBShape0.SetKind(ShapeKind::RoundedRectangle);
    TlBShape0.SetBorderColor(design::Border);
    TlBShape0.SetFillColor(design::Face);
    // The button starts flat, with its face transparent and borderless, until it is highlighted or
    // sunken.
    ShowFace(false);
}

void ToolButton::ToolProperty(
    int CmdIDValue, const QString& CaptionValue, int PicLdrValue, bool EnaControl, int NewCatValue)
{
    // Any nonzero value counts as the first button of a new group.
    newCategory = NewCatValue != 0;
    // The caption is set before Layout runs, so its auto-sized width decides the button's width.
    TlBCaption.SetCaption(CaptionValue);
    commandID = CmdIDValue;
    clickable = EnaControl;
    pictureNumber = PicLdrValue;
    EnabledLook();
    Layout();
}

void ToolButton::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    // The highlight shows the two inner rings; the face stays shown while the button is still
    // sunken.
    const BorderStyle rings = imHigh ? BorderStyle::Solid : BorderStyle::None;
    TlBShape1.SetBorderStyle(rings);
    TlBShape2.SetBorderStyle(rings);
    ShowFace(imHigh || sunken);
}

void ToolButton::SetSunken(bool SunkenValue)
{
    sunken = SunkenValue;
    // Also flattens the face of a highlighted button; its rings stay until the
    // highlight is set again.
    ShowFace(sunken);
}

void ToolButton::SetEnabled(bool EnabledValue)
{
    // An unchanged state returns early, so the caption colour and the icon picture are not set
    // again.
    if (EnabledValue == enabled)
        return;
    enabled = EnabledValue;
    setEnabled(enabled);
    EnabledLook();
}

void ToolButton::ResetControl()
{
    const auto& theme = Theme();
    // A theme change always drops the highlight, so a reset button lies flat unless it is sunken.
    SetImHigh(false);
    RestingLook();
    NormLine0.SetColor(Color(theme.theme_dark));
    NormLine1.SetColor(Color(theme.theme_shade));
    TlBCaption.SetFont(theme.theme_text);
    // A disabled button keeps its disabled caption and grey icon through a theme change.
    EnabledLook();
}

void ToolButton::EnabledLook()
{
    const auto& theme = Theme();
    TlBCaption.SetForeColor(Color(enabled ? theme.theme_shadow : theme.theme_dark));
    const int list = enabled ? appearance::ColourIcons : appearance::GreyIcons;
    TlBImage.SetPicture(context.pictures.Picture(list, pictureNumber));
}

void ToolButton::ShowFace(bool shown)
{
    // Showing the face makes its fill solid and adds a solid border; hiding it keeps the colours
    // for the next show.
    TlBShape0.SetFillTransparent(!shown);
    TlBShape0.SetBorderStyle(shown ? BorderStyle::Solid : BorderStyle::None);
}

void ToolButton::SetFaceColours(const QColor& fill, const QColor& border)
{
    // Setting a fill colour would make the fill solid; a flat face stays flat.
    const bool flat = TlBShape0.FillTransparent();
    TlBShape0.SetFillColor(fill);
    TlBShape0.SetFillTransparent(flat);
    TlBShape0.SetBorderColor(border);
}

double ToolButton::RestingIconTop() const
{
    // This top is not floored, while the caption's is: a height of 495 and an icon of 240 give
    // 127.5.
    return (ScaleHeight() - TlBImage.Height()) / 2;
}

double ToolButton::RestingCaptionTop() const
{
    return std::floor((ScaleHeight() - TlBCaption.Height()) / 2);
}

void ToolButton::RestingLook()
{
    const auto& theme = Theme();
    SetFaceColours(Color(theme.theme_shade), Color(theme.theme_shadow));
    TlBShape1.SetBorderColor(Color(theme.theme_dark));
    TlBShape2.SetBorderColor(Color(theme.theme_color));
    TlBCaption.SetForeColor(Color(enabled ? theme.theme_shadow : theme.theme_dark));
    TlBCaption.SetTop(RestingCaptionTop());
    TlBImage.SetTop(RestingIconTop());
}

void ToolButton::PressedLook()
{
    const auto& theme = Theme();
    const double h = ScaleHeight();
    // The pressed face takes theme_color with a theme_pitch border; the rings swap to darker
    // colours than at rest.
    SetFaceColours(Color(theme.theme_color), Color(theme.theme_pitch));
    TlBShape1.SetBorderColor(Color(theme.theme_shadow));
    TlBShape2.SetBorderColor(Color(theme.theme_dark));
    // Pressed, the caption stands on theme_color: it keeps theme_pitch where that reads.
    TlBCaption.SetForeColor(TlBShape0.FillTransparent() ? Color(theme.theme_pitch)
                                                        : ReadableOn(Color(theme.theme_color), Color(theme.theme_pitch)));
    // The caption sinks by one pixel from its resting top and is floored to a whole unit.
    TlBCaption.SetTop(std::floor((h - TlBCaption.Height()) / 2 + Px().px1));
    // The help program's icon sinks by px1 plus one unit without flooring; the benchmark's icon is
    // floored, then sinks by px1 less one unit.
    if (options.helpProgram)
        TlBImage.SetTop((h - TlBImage.Height()) / 2 + Px().px1 + 1);
    else
        TlBImage.SetTop(std::floor((h - TlBImage.Height()) / 2) + Px().px1 - 1);
}

void ToolButton::Layout()
{
    // ResizeTwips below can call OnResize, which calls Layout again; the rollback clears the flag
    // on every return, so only that nested pass is skipped.
    if (layingOut)
        return;
    const QScopedValueRollback guard(layingOut, true);
    const auto& px = Px();
    const double h = ScaleHeight();
    const bool hasCaption = !TlBCaption.Caption().isEmpty();
    // A new-category button moves both the icon and the caption further right, which leaves room
    // for the separator lines at its left.
    const double iconLeft = newCategory ? px.px4 * 3 : px.px8;
    const double captionLeft = newCategory ? px.px16 * 2 : px.px4 * 7;
    TlBImage.Move(iconLeft, RestingIconTop());
    TlBCaption.Move(captionLeft, RestingCaptionTop());
    // With a caption, the width ends px8 past the caption's right edge. Without one, it ends past
    // the icon, with one extra px1 on a button that is not the first of a group.
    const double w = hasCaption ? captionLeft + TlBCaption.Width() + px.px8
                                : iconLeft + TlBImage.Width() + (newCategory ? px.px8 : px.px8 + px.px1);
    ResizeTwips(w, h);
    if (newCategory) {
        // Shapes and hot spot start at px3, so the two separator lines at px1 and px2 lie outside
        // the face and outside the clickable area.
        TlBShape0.Move(px.px3, 0, w - px.px3, h);
        TlBShape1.Move(px.px4, px.px1, w - px.px5, h - px.px2);
        TlBShape2.Move(px.px5, px.px2, w - 7 * px.px1, h - px.px4);
        // The separator strip left of the hot spot does not react.
        TlBHotSpot.Move(px.px3, 0, w, h);
        // The dark line and the lighter line run side by side from px2 down to one pixel above the
        // bottom.
        NormLine0.SetEnds(px.px1, px.px2, px.px1, h - px.px1);
        NormLine1.SetEnds(px.px2, px.px2, px.px2, h - px.px1);
    } else {
        TlBShape0.Move(0, 0, w, h);
        TlBShape1.Move(px.px1, px.px1, w - px.px2, h - px.px2);
        TlBShape2.Move(px.px2, px.px2, w - px.px4, h - px.px4);
        TlBHotSpot.Move(0, 0, w, h);
    }
    // Both lines are hidden again if the button stops being the first of a group.
    NormLine0.SetVisible(newCategory);
    NormLine1.SetVisible(newCategory);
}

void ToolButton::OnMouseDown(Primitive* target, const MouseArgs&)
{
    // Only a press on the hot spot draws the pressed look; the release there draws the resting
    // look again.
    if (target == &TlBHotSpot)
        PressedLook();
}

void ToolButton::OnMouseUp(Primitive* target, const MouseArgs&)
{
    if (target == &TlBHotSpot)
        RestingLook();
}

void ToolButton::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target != &TlBHotSpot)
        return;
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
    // The tooltip is asked for only when a host was given and the button is not the help
    // program's.
    if (!options.helpProgram && options.toolTips)
        options.toolTips->ShowToolTipAt(commandID, 0);
}

void ToolButton::OnClick(Primitive* target)
{
    // A click is reported only when ToolProperty made the button clickable; this flag is separate
    // from the enabled state.
    if (target == &TlBHotSpot && clickable)
        emit Click(commandID);
}

void ToolButton::OnDblClick(Primitive* target)
{
    if (target != &TlBHotSpot)
        return;
    // In the benchmark program the second click of a double-click counts as one more Click.
    if (clickable) {
        if (options.helpProgram)
            emit DoubleClick(commandID);
        else
            emit Click(commandID);
    }
    // The pressed look is drawn even when nothing is reported; the mouse-up or the lost capture
    // puts the resting look back.
    PressedLook();
}

void ToolButton::OnHitTest(double x, double y)
{
    // A hit test is reported as a move with no button and no shift.
    emit MouseMove(0, 0, float(x), float(y));
}

// A press that never got its release (the button was disabled or hidden under
// the pointer) does not leave the button drawn pressed.
void ToolButton::OnCaptureLost()
{
    RestingLook();
}

void ToolButton::OnResize()
{
    // A resize lays the button out again; the layingOut guard stops the nested call that
    // ResizeTwips causes.
    Layout();
}

} // namespace controls
