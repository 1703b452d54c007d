// ControllerBox: the panel of every in-window dialog frame: a container with a
// large caption in two offset layers, an icon at the top right, a double rule
// under the caption, a textured side strip and a textured background. Its own
// surface reports the mouse so that the window can drag the dialog.
#pragma once

#include "controls/container_control.h"
#include "controls/window_services.h"

namespace controls {

class ControllerBox : public ContainerControl {
    Q_OBJECT
public:
    struct Options {
        // Where the panel finds the program's own icon, shown when it has none of its own.
        const ProgramIconSource* programIcon = nullptr;
    };

    explicit ControllerBox(const ControlContext& context, QWidget* parent = nullptr);
    ControllerBox(const ControlContext& context, Options options, QWidget* parent = nullptr);

    void SetCaption(const QString& CaptionValue);
    // The caption as given; the one drawn may be smaller or cut to end before the icon.
    QString Caption() const { return fullCaption; }
    // A disabled panel passes no input to anything placed on it; its look stays.
    void SetEnabled(bool EnabledValue) { setEnabled(EnabledValue); }
    // The panel's own state, whatever the state of the window around it.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void ControllerProperty(const QString& CaptionValue, int PicLdrValue);
    void ResetControl() override;

    // The primitives, front to back, for layout and look checks.
    platform::forms::Label& ClBHotSpot;
    platform::forms::Line& NormLine1;
    platform::forms::Line& NormLine0;
    platform::forms::Label& ClBCaption0;
    platform::forms::Image& ClBImage0;
    platform::forms::Label& ClBCaption1;
    platform::forms::Shape& ClBEffect0;
    platform::forms::Shape& ClBEffect1;
    platform::forms::Shape& ClBEffect2;
    platform::forms::Image& ClBHolder0;
    platform::forms::Image& ClBBackGround;

signals:
    void Click();
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseDown(int Button, int Shift, float X, float Y);

protected:
    void OnMouseDown(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseUp(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnResize() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowIcon();
    void FitCaption();

    Options options;
    QString fullCaption;
    int pictureNumber = 0;
};

} // namespace controls
