// ProgressBox layout, bar arithmetic and colours.
#include "controls/progress_box.h"

#include "controls/readable_colours.h"
#include "core/rounding.h"

#include <cmath>

namespace controls {

using namespace platform::forms;

namespace {
    // The only height OnResize accepts, in twips.
    constexpr double BarHeight = 300;
}

ProgressBox::ProgressBox(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , PrBCaption(AddLabel(QStringLiteral("PrBCaption")))
    , PrBShape3(AddShape(QStringLiteral("PrBShape3")))
    , PrBShape1(AddShape(QStringLiteral("PrBShape1")))
    , PrBShape2(AddShape(QStringLiteral("PrBShape2")))
    , PrBShape0(AddShape(QStringLiteral("PrBShape0")))
{
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(QColor());
    PrBCaption.SetAutoSize(true);
    PrBCaption.Move(240, 30);
    PrBCaption.SetForeColor(design::Text);
    // The bar has no border and is drawn in MaskPen raster mode over the face.
    PrBShape3.SetKind(ShapeKind::RoundedRectangle);
    PrBShape3.SetBorderStyle(BorderStyle::None);
    PrBShape3.SetFillColor(design::Dark);
    PrBShape3.SetRasterMode(RasterMode::MaskPen);
    for (Shape* ring : { &PrBShape1, &PrBShape2, &PrBShape0 }) {
        ring->SetKind(ShapeKind::RoundedRectangle);
        ring->SetBorderColor(design::Border);
    }
    PrBShape0.SetFillColor(design::Back);
}

// After the colours, the caption colour is chosen for the mixed colour it stands on.
void ProgressBox::ResetControl()
{
    const auto& theme = Theme();
    PrBShape0.SetBorderColor(Color(theme.theme_shadow));
    PrBShape0.SetFillColor(Color(theme.theme_light));
    PrBShape1.SetBorderColor(Color(theme.theme_dark));
    PrBShape2.SetBorderColor(Color(theme.theme_color));
    PrBShape3.SetFillColor(Color(theme.theme_high));
    // The percentage stands on the bar, theme_high AND theme_light: black or white,
    // whichever reads on that mix in this theme.
    const QColor bar = Color(theme.theme_high & theme.theme_light);
    PrBCaption.SetForeColor(ReadableOn(bar));
    PrBCaption.SetFont(theme.theme_text);
}

// Neither setter checks the range; each redraws at once through Update.
void ProgressBox::SetMax(int32_t MaxValue)
{
    max = MaxValue;
    Update();
}

void ProgressBox::SetValue(int32_t ValueValue)
{
    value = ValueValue;
    Update();
}

void ProgressBox::OnResize()
{
    // A wrong height is corrected first; the resize that follows places the parts.
    if (height() != ToPixels(BarHeight)) {
        ResizeTwips(ScaleWidth(), BarHeight);
        return;
    }
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const auto& px = Px();
    // Each ring is inset one px step more than the one outside it; the bar starts one px wide at
    // full height and Update sets its real width.
    PrBShape0.Move(0, 0, w, h - px.px1);
    PrBShape1.Move(px.px1, px.px1, w - px.px2, h - px.px3);
    PrBShape2.Move(px.px2, px.px2, w - px.px3, h - px.px4);
    PrBShape3.Move(0, 0, px.px1, h);
    Update();
}

void ProgressBox::Update()
{
    // Without a maximum there is no fraction to show; the bar stays empty.
    if (value == 0 || max == 0) {
        // A zero value hides the bar and the caption as well.
        PrBShape3.SetVisible(false);
        PrBCaption.SetCaption(QString());
        PrBCaption.SetVisible(false);
        return;
    }
    // The width is taken in double and floored: a face 3000 wide with Max 7 and Value 3 gives 3000
    // / 7 * 3 = 1285.71, so 1285.
    const double barWidth = std::floor(PrBShape0.Width() / max * value);
    PrBShape3.SetWidth(barWidth);
    // Rounded half to even: 3 of 7 gives 42.86, shown as 43%; 1 of 8 gives 12.5, shown as 12%.
    PrBCaption.SetCaption(QString::number(core::RoundHalfEven(100.0 / max * value)) + QStringLiteral("%"));
    // The percentage is drawn on the bar only: with a bar too short for it, neither shows.
    const bool onBar = barWidth > PrBCaption.Width();
    if (onBar)
        PrBCaption.SetLeft((barWidth - PrBCaption.Width()) / 2);
    PrBShape3.SetVisible(onBar);
    PrBCaption.SetVisible(onBar);
}

} // namespace controls
