// CommandButton: the push button of both programs, drawn from seven rounded
// rectangles and a caption under one hot spot, with resting, highlighted,
// pressed, focused and disabled looks.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class CommandButton : public SkinnedControl {
    Q_OBJECT
public:
    struct Options {
        // The help program's button has no ClickNow.
        bool helpProgram = false;
    };

    explicit CommandButton(const ControlContext& context, QWidget* parent = nullptr);
    CommandButton(const ControlContext& context, Options options, QWidget* parent = nullptr);

    void ClickNow();
    void ResetControl() override;
    void SetCaption(const QString& CaptionValue);
    QString Caption() const;
    void SetEnabled(bool EnabledValue);
    bool Enabled() const { return isEnabled(); }
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }

    // The primitives, front to back, for layout and look checks.
    platform::forms::Label& CmbHotSpot;
    platform::forms::Shape& CmBShape6;
    platform::forms::Shape& CmBShape5;
    platform::forms::Shape& CmBShape1;
    platform::forms::Shape& CmBShape0;
    platform::forms::Label& CmBLabel;
    platform::forms::Shape& CmBShape4;
    platform::forms::Shape& CmBShape2;
    platform::forms::Shape& CmBShape3;

signals:
    void Click();

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnHitTest(double x, double y) override;
    void OnKeyDown(int keyCode, int shift) override;
    void OnKeyUp(int keyCode, int shift) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;

private:
    void Layout();
    void PressedLook();
    void ReleasedLook();
    double CaptionCentreTop() const;

    Options options;
    bool imHigh = false;
};

} // namespace controls
