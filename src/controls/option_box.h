// OptionBox: the check box of the benchmark program: three concentric rounded
// squares on a face, a check glyph and a caption; only the box area takes the mouse.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

// Holds one bool shown by the glyph; Click follows every change made through SetValue or a click
// or key, never one made through SetValueDesc.
class OptionBox : public SkinnedControl {
    Q_OBJECT
public:
    explicit OptionBox(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    // Sizes the control to end at the focus rectangle's right edge.
    void Auto_Ret();
    void SetCaption(const QString& CaptionValue);
    QString Caption() const { return OpBCaption.Caption(); }
    // Sets the value silently; SetValue does the same and then raises Click.
    void SetValueDesc(bool OptionValue);
    void SetValue(bool OptionValue);
    bool Value() const { return value; }
    void SetEnabled(bool EnabledValue);
    // isEnabled is false also while an ancestor is disabled, unlike the WA_ForceDisabled test
    // ResetControl uses.
    bool Enabled() const { return isEnabled(); }
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }

    // The only primitive whose mouse events the handlers act on.
    platform::forms::Label& OpBHotSpot;
    platform::forms::Label& OpBIcon;
    platform::forms::Shape& OpBHighFocus;
    platform::forms::Label& OpBCaption;
    platform::forms::Shape& OpBEffect2;
    platform::forms::Shape& OpBEffect1;
    platform::forms::Shape& OpBEffect0;
    platform::forms::Shape& OpBEffect3;

signals:
    // Raised after the value has changed, so Value() already returns the new state.
    void Click();

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnKeyDown(int keyCode, int shift) override;
    void OnKeyUp(int keyCode, int shift) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;

private:
    void Layout();
    void Toggle();
    void SetFace(bool pressed);

    bool value = false;
    bool imHigh = false;
};

} // namespace controls
