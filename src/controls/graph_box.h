// GraphBox: a result chart in the family's two-line border. The chart shows one
// ChartData table as 2-D or 3-D bars or lines, with or without a legend, and
// copies itself to the clipboard.
#pragma once

#include "controls/skinned_control.h"
#include "platform/chart/chart_data.h"
#include "platform/chart/chart_view.h"

#include <array>

namespace controls {

class GraphBox : public SkinnedControl {
    Q_OBJECT
public:
    explicit GraphBox(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void EditCopyNow();
    void Submit_Data_Array(const platform::chart::ChartData& TargetArray);
    void SetThreeD(bool ThreeDValue);
    bool ThreeD() const { return threeD; }
    void SetShowLedgend(bool LedgendValue);
    bool ShowLedgend() const { return showLedgend; }
    void SetLineGraph(bool LineValue);
    bool LineGraph() const { return lineGraph; }

    platform::chart::ChartView& GrBChart;
    std::array<platform::forms::Shape*, 2> GrBEffect {};

signals:
    void Click();

protected:
    void OnResize() override;

private:
    void ApplyStyle();

    bool threeD = false;
    bool lineGraph = false;
    bool showLedgend = false;
};

} // namespace controls
