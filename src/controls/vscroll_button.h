// VScrollButton: the vertical scroll bar of both programs: an up button, a down
// button and a thumb sliding in the track between them. The owner gives the
// content's extent (Play) and the visible extent (Gap); the bar keeps the thumb's
// offset (Value) and reports the matching content offset with SliderDrag.
// Holding a button or the track repeats the step every 10 ms.
#pragma once

#include "controls/skinned_control.h"
#include "platform/forms/timer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace controls {

class VScrollButton : public SkinnedControl {
    Q_OBJECT
public:
    // timer: the repeat timer; a real one when null (tests hand in a ManualTimer).
    explicit VScrollButton(const ControlContext& context, QWidget* parent = nullptr,
        std::unique_ptr<platform::forms::Timer> timer = nullptr);

    void Process_CoOrdinates(int ProcessType);
    void ForceLooseFocus();
    void ResetControl() override;
    void Submit_New_Coord(int32_t NewCoord);
    void SetGap(int32_t GapValue);
    int32_t Gap() const { return gap; }
    bool VeryBottom() const;
    void SetPlay(int32_t PlayValue);
    int32_t Play() const { return play; }
    void SetValue(int32_t ValValue) { value = ValValue; }
    int32_t Value() const { return value; }
    void SetImHigh(bool ImHighValue) { imHigh = ImHighValue; }
    bool ImHigh() const { return imHigh; }
    // Moves the thumb as that many presses of an arrow would (positive: up), for
    // the mouse wheel over the bar or over what it scrolls. False, and nothing
    // moves, while the bar is hidden or has nothing to scroll.
    bool StepBy(int steps);

    // State the owner and tests read.
    int32_t TrackLength() const { return track; }
    int32_t Step() const { return step; }
    int32_t NowValue() const;
    platform::forms::Timer& ScrollTimer() { return *scrollTimer; }

    // Frames and their contents: index 0 the up button, 1 the down button, 2 the thumb.
    std::array<platform::forms::Frame*, 3> ScbFrame {};
    std::array<platform::forms::Label*, 3> ScBHotSpot {};
    std::array<platform::forms::Image*, 3> ScBArrow {};
    std::array<platform::forms::Shape*, 3> ScBEffect {};

signals:
    void SliderDrag(int32_t NowValue);

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnCaptureLost() override;
    void OnResize() override;
    bool OnWheel(int steps) override { return StepBy(steps); }

private:
    int PartOf(const platform::forms::Primitive* target) const;
    void Arm(int32_t repeatBy);
    void StopRepeat();
    void RepeatTick();
    void ArmTrack(double y);
    int Press(platform::forms::Primitive* target, double y);
    void HoverLook(int part);
    void RecomputeStep();

    std::unique_ptr<platform::forms::Timer> scrollTimer;
    int32_t play = 0;
    int32_t gap = 0;
    int32_t value = 0;
    int32_t track = 0;
    int32_t lastReported = 0;
    int32_t step = 0;
    int32_t repeatStep = 0;
    int32_t dragAnchor = -1;
    double lastX = 0;
    double lastY = 0;
    bool imHigh = false;
};

} // namespace controls
