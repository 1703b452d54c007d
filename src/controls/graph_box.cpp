// GraphBox border, layout, theme colours and chart style.
#include "controls/graph_box.h"

#include "platform/forms/key_codes.h"

#include <algorithm>

namespace controls {

using namespace platform::forms;
using platform::chart::ChartType;

GraphBox::GraphBox(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , GrBChart(*new platform::chart::ChartView(this))
{
    GrBEffect[0] = &AddShape(QStringLiteral("GrBEffect0"));
    GrBEffect[1] = &AddShape(QStringLiteral("GrBEffect1"));
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(QColor());
    // Design layout in twips: an outer border frame, an inner filled frame inset 15, and the chart
    // inset 30. OnResize redoes the same insets as one and two pixels.
    GrBEffect[0]->Move(0, 0, 5775, 5295);
    GrBEffect[0]->SetBorderColor(design::Border);
    GrBEffect[0]->SetFillTransparent(true);
    GrBEffect[1]->Move(15, 15, 5745, 5265);
    GrBEffect[1]->SetBorderColor(design::Border);
    GrBEffect[1]->SetFillColor(design::Face);
    PlaceChild(GrBChart, 30, 30, 5715, 5235);
    ApplyStyle();

    connect(&GrBChart, &platform::chart::ChartView::PointerMoved, this,
        [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF at) {
            // The chart reports positions in pixels; multiplying by Tpp turns them into twips, so
            // listeners get the same units as from the other controls' MouseMove.
            emit MouseMove(
                ButtonBitsOf(buttons), ShiftBitsOf(modifiers), float(at.x() * Tpp()), float(at.y() * Tpp()));
        });
    connect(&GrBChart, &platform::chart::ChartView::Clicked, this, [this] { emit Click(); });
}

void GraphBox::ResetControl()
{
    const auto& theme = Theme();
    GrBEffect[0]->SetBorderColor(Color(theme.theme_color));
    GrBEffect[1]->SetBorderColor(Color(theme.theme_shade));
    GrBEffect[1]->SetFillColor(Color(theme.theme_vague));
    // The theme's colour parts are 16-bit values, clamped into QColor's 0-255 range: -5 becomes 0
    // and 300 becomes 255.
    auto part = [](int16_t value) { return std::clamp<int>(value, 0, 255); };
    GrBChart.SetBackdrop(
        QColor(part(theme.theme_vague_r), part(theme.theme_vague_g), part(theme.theme_vague_b)));
    // The legend stays as the user set it: a theme change only re-dresses the chart.
    ApplyStyle();
}

void GraphBox::EditCopyNow()
{
    GrBChart.CopyToClipboard();
}

void GraphBox::Submit_Data_Array(const platform::chart::ChartData& TargetArray)
{
    GrBChart.SetData(TargetArray);
}

void GraphBox::SetThreeD(bool ThreeDValue)
{
    threeD = ThreeDValue;
    ApplyStyle();
}

void GraphBox::SetShowLedgend(bool LedgendValue)
{
    showLedgend = LedgendValue;
    ApplyStyle();
}

void GraphBox::SetLineGraph(bool LineValue)
{
    lineGraph = LineValue;
    ApplyStyle();
}

void GraphBox::ApplyStyle()
{
    // Two flags choose one of four chart types; for example lineGraph true with threeD false gives
    // Lines2D. Each setter stores its flag and comes back here, so the other two settings are
    // kept.
    if (lineGraph)
        GrBChart.SetType(threeD ? ChartType::Lines3D : ChartType::Lines2D);
    else
        GrBChart.SetType(threeD ? ChartType::Bars3D : ChartType::Bars2D);
    GrBChart.SetShowLegend(showLedgend);
}

void GraphBox::OnResize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const auto& px = Px();
    // The outer border fills the control, the inner frame sits one pixel inside it, and the chart
    // sits two pixels inside, so both borders stay visible around the chart at any size.
    GrBEffect[0]->Move(0, 0, w, h);
    GrBEffect[1]->Move(px.px1, px.px1, w - px.px2, h - px.px2);
    PlaceChild(GrBChart, px.px2, px.px2, w - px.px4, h - px.px4);
}

} // namespace controls
