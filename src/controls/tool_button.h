// ToolButton: the flat toolbar button of both programs: an icon, an optional
// caption to its right and, for the first button of a group, a separator at its
// left. It lies flat until highlighted or latched sunken, sizes its own width to
// its content and reports its command number with Click.
#pragma once

#include "controls/skinned_control.h"
#include "controls/window_services.h"

namespace controls {

class ToolButton : public SkinnedControl {
    Q_OBJECT
public:
    struct Options {
        // The help program's button: a double-click raises DoubleClick instead of a
        // second Click, the pressed icon sinks by a pixel and a twip, and no tooltip
        // is asked for.
        bool helpProgram = false;
        // Where the benchmark program's button asks for its command's tooltip.
        ToolTipHost* toolTips = nullptr;
    };

    explicit ToolButton(const ControlContext& context, QWidget* parent = nullptr);
    ToolButton(const ControlContext& context, Options options, QWidget* parent = nullptr);

    QString Caption() const { return TlBCaption.Caption(); }
    bool NewCategory() const { return newCategory; }
    void ToolProperty(
        int CmdIDValue, const QString& CaptionValue, int PicLdrValue, bool EnaControl, int NewCatValue);
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }
    void SetSunken(bool SunkenValue);
    bool Sunken() const { return sunken; }
    int Command() const { return commandID; }
    void SetEnabled(bool EnabledValue);
    bool Enabled() const { return enabled; }
    void ResetControl() override;

    // The primitives, front to back, for layout and look checks.
    platform::forms::Label& TlBHotSpot;
    platform::forms::Shape& TlBShape1;
    platform::forms::Line& NormLine1;
    platform::forms::Line& NormLine0;
    platform::forms::Label& TlBCaption;
    platform::forms::Image& TlBImage;
    platform::forms::Shape& TlBShape2;
    platform::forms::Shape& TlBShape0;

signals:
    void Click(int CommandID);
    // Raised by the help program's button only.
    void DoubleClick(int CommandID);

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnDblClick(platform::forms::Primitive* target) override;
    void OnHitTest(double x, double y) override;
    void OnCaptureLost() override;
    void OnResize() override;

private:
    void Layout();
    void EnabledLook();
    void PressedLook();
    void RestingLook();
    void SetFaceColours(const QColor& fill, const QColor& border);
    void ShowFace(bool shown);
    double RestingIconTop() const;
    double RestingCaptionTop() const;

    Options options;
    int commandID = 0;
    int pictureNumber = 0;
    bool newCategory = false;
    bool clickable = false;
    bool sunken = false;
    bool imHigh = false;
    // The button's own state; a disabled tool bar does not make it look disabled.
    bool enabled = true;
    bool layingOut = false;
};

} // namespace controls
