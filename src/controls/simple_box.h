// SimpleBox: a plain themed container (each page of the main window is one). It
// never shows or hides itself: it asks its container to, with MakeVisible.
#pragma once

#include "controls/container_control.h"

namespace controls {

class SimpleBox : public ContainerControl {
    Q_OBJECT
public:
    explicit SimpleBox(const ControlContext& context, QWidget* parent = nullptr);

    // A disabled panel passes no input to anything placed on it; its look stays.
    void SetEnabled(bool EnabledValue) { setEnabled(EnabledValue); }
    // The panel's own state, whatever the state of the window around it.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetShowThis(bool ShowThisValue);
    bool ShowThis() const { return showThis; }
    void ResetControl() override;

signals:
    void MakeVisible(bool VisibleControl);
    void Click();

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;

private:
    bool showThis = false;
};

} // namespace controls
