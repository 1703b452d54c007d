// MenuButton: one title of the main window's menu bar: an auto-sized title with
// its access key under a rectangle that fills while highlighted and shows a
// two-pixel border while focused; the whole button is one hot spot.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class MenuButton : public SkinnedControl {
    Q_OBJECT
public:
    explicit MenuButton(const ControlContext& context, QWidget* parent = nullptr);

    // The first character of CaptionValue becomes the access key; any "&" inside
    // CaptionValue is shown as it stands.
    void SetCaption(const QString& CaptionValue);
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }
    void ResetControl() override;

    // Title colour before the first ResetControl or ImHigh change.
    static inline const QColor DesignTitle = QColor(64, 64, 64);

    platform::forms::Label& MuBHotSpot;
    platform::forms::Label& MuBLabel;
    platform::forms::Shape& MuBEffect;

signals:
    void KeyPress(int KeyAscii);
    void Click();
    void SelfAlign();

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnHitTest(double x, double y) override;
    void OnKeyDown(int keyCode, int shift) override;
    void OnKeyPress(int charCode) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize() override;

private:
    void ApplyWidthRule();

    bool imHigh = false;
};

} // namespace controls
