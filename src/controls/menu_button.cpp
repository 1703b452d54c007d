// MenuButton width rule, looks, keys and mouse.
#include "controls/menu_button.h"

#include "platform/forms/key_codes.h"

namespace controls {

using namespace platform::forms;

namespace {
// The button is the title's width plus 240 twips; with the title placed 120 twips in, this leaves
// equal margins on both sides.
constexpr double TitleMargin = 240;
}

MenuButton::MenuButton(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , MuBHotSpot(AddLabel(QStringLiteral("MuBHotSpot")))
    , MuBLabel(AddLabel(QStringLiteral("MuBLabel")))
    , MuBEffect(AddShape(QStringLiteral("MuBEffect")))
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(QColor()); // the menu bar shows through
    MuBLabel.SetAutoSize(true);
    MuBLabel.SetAccessKeyMark(true);
    MuBLabel.SetTakesMouse(false);
    MuBLabel.SetForeColor(DesignTitle);
    MuBLabel.Move(120, 30);
    MuBEffect.SetBorderWidth(2);
    MuBEffect.SetBorderStyle(BorderStyle::None);
    MuBEffect.SetFillTransparent(true);
}

void MenuButton::SetCaption(const QString& CaptionValue)
{
    // After the caption changes, the width rule runs and SelfAlign lets the menu bar re-place its
    // buttons.
    MuBLabel.SetCaption(QStringLiteral("&") + CaptionValue);
    ApplyWidthRule();
    emit SelfAlign();
}

void MenuButton::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    const auto& theme = Theme();
    // Highlighting fills the rectangle with theme_high and lightens the title. Un-highlighting
    // only makes the fill transparent, so the fill colour stays set for the next highlight.
    if (ImHighValue) {
        MuBEffect.SetFillColor(Color(theme.theme_high));
        MuBLabel.SetForeColor(Color(theme.theme_light));
    } else {
        MuBEffect.SetFillTransparent(true);
        MuBLabel.SetForeColor(Color(theme.theme_pitch));
    }
}

void MenuButton::ResetControl()
{
    const auto& theme = Theme();
    // The colour changes; whether the rectangle is filled stays as the highlight left it.
    const bool filled = !MuBEffect.FillTransparent();
    MuBEffect.SetFillColor(Color(theme.theme_high));
    MuBEffect.SetFillTransparent(!filled);
    MuBEffect.SetBorderColor(Color(theme.theme_high));
    MuBEffect.SetBorderStyle(BorderStyle::None);
    MuBLabel.SetFont(theme.theme_text);
    // The title takes the current theme's colour for the present hover state, so it
    // never keeps the design grey or an earlier theme's colour after a theme change.
    MuBLabel.SetForeColor(Color(imHigh ? theme.theme_light : theme.theme_pitch));
    ApplyWidthRule();
}

void MenuButton::ApplyWidthRule()
{
    // The width is compared in pixels, so a new twip width that rounds to the current pixel width
    // causes no resize.
    const double width = MuBLabel.Width() + TitleMargin;
    if (ToPixels(width) != this->width())
        ResizeTwips(width, ScaleHeight());
    // The effect rectangle and the hot spot always cover the whole button, whatever its width.
    MuBEffect.Move(0, 0, ScaleWidth(), ScaleHeight());
    MuBHotSpot.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void MenuButton::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target == &MuBHotSpot)
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void MenuButton::OnClick(Primitive* target)
{
    if (target == &MuBHotSpot)
        emit Click();
}

void MenuButton::OnDblClick(Primitive* target)
{
    // A double click counts as one more click.
    if (target == &MuBHotSpot)
        emit Click();
}

void MenuButton::OnHitTest(double x, double y)
{
    // A hit test is reported as a move with no button and no shift.
    emit MouseMove(0, 0, float(x), float(y));
}

void MenuButton::OnKeyDown(int keyCode, int)
{
    emit KeyPress(keyCode);
}

void MenuButton::OnKeyPress(int charCode)
{
    // Only Return or Space count, and only if not auto-repeated. They send a zero move first, as a
    // hover would, and then Click.
    if ((charCode != KeyReturn && charCode != KeySpace) || KeyRepeating())
        return;
    emit MouseMove(0, 0, 0, 0);
    emit Click();
}

void MenuButton::OnGotFocus()
{
    // The two-pixel border set in the constructor shows only while the button has focus.
    MuBEffect.SetBorderStyle(BorderStyle::Solid);
}

void MenuButton::OnLostFocus()
{
    MuBEffect.SetBorderStyle(BorderStyle::None);
}

void MenuButton::OnResize()
{
    ApplyWidthRule();
}

} // namespace controls
