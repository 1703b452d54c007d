// ExplorerButton: the link button of the explorer side panel: an icon and a
// caption word-wrapped to the button's width, underlined while highlighted, with
// the theme's hand pointer. A click reports the button's command number.
#pragma once

#include "controls/skinned_control.h"

#include <QCursor>
#include <QString>
#include <cstdint>

namespace controls {

class ExplorerButton : public SkinnedControl {
    Q_OBJECT
public:
    explicit ExplorerButton(const ControlContext& context, QWidget* parent = nullptr);

    void Align_Controls();
    void SetFontUnderline(bool UnderLineValue) { ExBLabel.SetUnderline(UnderLineValue); }
    bool FontUnderline() const { return ExBLabel.Underline(); }
    void SetImHigh(bool ImHighValue);
    bool ImHigh() const { return imHigh; }
    int Command() const { return command; }
    void SetEnabled(bool EnabledValue);
    bool Enabled() const { return isEnabled(); }
    void ResetControl() override;
    void ButtonProperty(int CmdIDValue, const QString& CaptionValue, int PicLdrValue);

    // The number of the frame that holds the button, given by the window's design.
    void SetTag(const QString& TagValue) { tag = TagValue; }
    const QString& Tag() const { return tag; }

    // The primitives, front to back.
    platform::forms::Label& ExBHotSpot;
    platform::forms::Label& ExBLabel;
    platform::forms::Image& ExBImage;
    platform::forms::Shape& ExBShape;

signals:
    // The family's MouseMove with the command first.
    void MouseMove(int MenuCmdID, int Button, int Shift, float X, float Y);
    // Declared for the order of the events; never raised.
    void SelfAlign();
    void Click(int MenuCmdID);

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnClick(platform::forms::Primitive* target) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    // A lock of the bar it sits on greys it; the lock's end brings its look back.
    void changeEvent(QEvent* event) override;

private:
    void ApplyEnabledLook();

    int command = 0;
    bool imHigh = false;
    QCursor hand;
    QString tag;
};

} // namespace controls
