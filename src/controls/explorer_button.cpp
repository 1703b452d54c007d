// ExplorerButton: caption wrapping and sizing, enabled and highlight looks, mouse.
#include "controls/explorer_button.h"

#include <QEvent>

#include "core/rounding.h"
#include "core/text_fitting.h"

namespace controls {

using namespace platform::forms;

namespace {
    // Cursor number within ThemeGlyphs; ResetControl falls back to the Qt pointing hand when the
    // theme has none.
    constexpr int HandPointer = 1;
}

ExplorerButton::ExplorerButton(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , ExBHotSpot(AddLabel(QStringLiteral("ExBHotSpot")))
    , ExBLabel(AddLabel(QStringLiteral("ExBLabel")))
    , ExBImage(AddImage(QStringLiteral("ExBImage")))
    , ExBShape(AddShape(QStringLiteral("ExBShape")))
    , hand(Qt::PointingHandCursor)
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(design::Back);
    // The hot spot and the focus rectangle cover the default 2880 by 300 size until Align_Controls
    // shrinks them to the icon and text.
    ExBHotSpot.Move(0, 0, 2880, 300);
    ExBLabel.SetAutoSize(true);
    ExBLabel.SetForeColor(design::Text);
    ExBLabel.SetTakesMouse(false);
    ExBLabel.Move(420, 45);
    ExBImage.SetStretch(true);
    ExBImage.Move(60, 30, 240, 240);
    ExBShape.SetBorderStyle(BorderStyle::Dotted);
    ExBShape.SetBorderColor(design::Border);
    // The dotted rectangle appears only while the button has focus.
    ExBShape.SetVisible(false);
    ExBShape.Move(0, 0, 2880, 300);
    ResizeTwips(2880, 300);
}

void ExplorerButton::Align_Controls()
{
    const auto& px = Px();
    // Wrap width runs from the label's left edge to the control's right edge: at 2880 wide with
    // the label at 420, lines wrap at 2460.
    const int wrapWidth = int(core::RoundHalfEven(ScaleWidth()) - ExBLabel.Left());
    ExBLabel.SetCaption(
        core::WrapText(context.measurer, ExBLabel.Caption(), wrapWidth, Theme().theme_text, false).text);
    // The height follows whichever reaches lower, the icon's bottom or the wrapped text's bottom
    // plus px1, with px2 added below.
    double bottom = double(core::RoundHalfEven(ExBImage.Top() + ExBImage.Height()));
    if (ExBLabel.Top() + ExBLabel.Height() > bottom)
        bottom = double(core::RoundHalfEven(ExBLabel.Top() + ExBLabel.Height() + px.px1));
    // The hot spot ends px5 past the text, so only the icon-and-text area takes clicks, while the
    // control keeps its full width.
    const double right = double(core::RoundHalfEven(ExBLabel.Left() + ExBLabel.Width() + px.px5));
    ExBShape.Move(0, 0, right, bottom + px.px2);
    ExBHotSpot.Move(0, 0, right, bottom + px.px2);
    ResizeTwips(ScaleWidth(), bottom + px.px2);
}

void ExplorerButton::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    ExBLabel.SetUnderline(ImHighValue);
}

void ExplorerButton::ApplyEnabledLook()
{
    const auto& theme = Theme();
    ExBImage.SetVisible(isEnabled());
    ExBLabel.SetForeColor(Color(isEnabled() ? theme.theme_pitch : theme.theme_dark));
    // The hand offers a click: a greyed link drops it, so a locked window's pointer
    // shows through even where the pointer stood when the lock came.
    if (!isEnabled())
        unsetCursor();
}

void ExplorerButton::changeEvent(QEvent* event)
{
    // The base handles the change first; the look is then set from the new enabled state.
    SkinnedControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyEnabledLook();
}

void ExplorerButton::SetEnabled(bool EnabledValue)
{
    setEnabled(EnabledValue);
    // Called directly because setEnabled with an unchanged state sends no EnabledChange event.
    ApplyEnabledLook();
}

void ExplorerButton::ResetControl()
{
    const auto& theme = Theme();
    // A new theme recolours the button in the look of its current state: a disabled
    // button stays grey until it is enabled again.
    ApplyEnabledLook();
    ExBLabel.SetFont(theme.theme_text);
    ExBShape.SetBorderColor(Color(theme.theme_invertlight));
    SetBackColor(Color(theme.theme_shade));
    // The theme's hand picture points with its top-left corner.
    hand = context.pictures.Cursor(appearance::ThemeGlyphs, HandPointer, Qt::PointingHandCursor);
}

void ExplorerButton::ButtonProperty(int CmdIDValue, const QString& CaptionValue, int PicLdrValue)
{
    command = CmdIDValue;
    ExBImage.SetPicture(context.pictures.Picture(appearance::ColourIcons, PicLdrValue));
    // "</b>" marks become spaces before wrapping.
    ExBLabel.SetCaption(QString(CaptionValue).replace(QStringLiteral("</b>"), QStringLiteral(" ")));
    Align_Controls();
}

void ExplorerButton::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    const bool overHotSpot = target == &ExBHotSpot;
    if (overHotSpot)
        setCursor(hand);
    else
        unsetCursor();
    // Command 0 tells listeners that the pointer is off the hot spot.
    emit MouseMove(overHotSpot ? command : 0, args.button, args.shift, float(args.x), float(args.y));
}

void ExplorerButton::OnClick(Primitive* target)
{
    if (target == &ExBHotSpot)
        emit Click(command);
}

void ExplorerButton::OnGotFocus() { ExBShape.SetVisible(true); }

void ExplorerButton::OnLostFocus() { ExBShape.SetVisible(false); }

} // namespace controls
