// ToolTipBox text layout and colours.
#include "controls/tooltip_box.h"

#include "core/text_fitting.h"

namespace controls {

using namespace platform::forms;

// These design colours hold only until ResetControl applies the theme.
ToolTipBox::ToolTipBox(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , TiPLabel(AddLabel(QStringLiteral("TiPLabel")))
    , TiPImage(AddImage(QStringLiteral("TiPImage")))
    , TiPShape(AddShape(QStringLiteral("TiPShape")))
{
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(design::Back);
    TiPLabel.SetAutoSize(true);
    TiPLabel.Move(120, 75);
    TiPLabel.SetForeColor(design::Text);
    TiPImage.Move(0, 0, 240, 240);
    TiPShape.SetKind(ShapeKind::RoundedRectangle);
    TiPShape.SetBorderColor(design::Border);
    TiPShape.SetFillColor(design::Back);
}

void ToolTipBox::ResetControl()
{
    const auto& theme = Theme();
    TiPShape.SetBorderColor(Color(theme.theme_high));
    TiPShape.SetFillColor(Color(theme.theme_highlight));
    SetBackColor(Color(theme.theme_highlight));
    TiPLabel.SetForeColor(Color(theme.theme_light));
    TiPLabel.SetFont(theme.theme_text);
    TiPImage.SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, 9));
    // The size is unchanged here, so this only re-fits the shape and the icon to the current size.
    OnResize();
}

void ToolTipBox::SetCaption(const QString& CaptionValue)
{
    // The same text returns early without rewrapping, even after a theme change has set a new
    // font.
    if (CaptionValue == stored)
        return;
    stored = CaptionValue;
    const auto& px = Px();
    // Lines wrap at a width of 28 × px8.
    const core::WrappedText wrapped
        = core::WrapText(context.measurer, CaptionValue, 28 * px.px8, Theme().theme_text, false);
    TiPLabel.SetCaption(wrapped.text);
    // The label sits 120 twips in from the left; the box adds px16 of width and px6 above and
    // below the text.
    ResizeTwips(TiPLabel.Width() + px.px16, TiPLabel.Height() + 2 * px.px6);
    OnResize();
}

void ToolTipBox::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void ToolTipBox::OnResize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    TiPShape.Move(0, 0, w, h);
    // The icon is kept px4 in from the right and bottom edges.
    TiPImage.Move(w - TiPImage.Width() - Px().px4, h - TiPImage.Height() - Px().px4);
}

} // namespace controls
