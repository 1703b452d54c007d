// ToolTipBox: the window's one tooltip, a rounded panel with a word-wrapped text
// and a small icon in its bottom-right corner, sized to its text.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class ToolTipBox : public SkinnedControl {
    Q_OBJECT
public:
    explicit ToolTipBox(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void SetCaption(const QString& CaptionValue);
    // The text as shown, with the line breaks of the wrapping.
    QString Caption() const { return TiPLabel.Caption(); }

    platform::forms::Label& TiPLabel;
    platform::forms::Image& TiPImage;
    platform::forms::Shape& TiPShape;

protected:
    void OnMouseMove(platform::forms::Primitive* target, const platform::forms::MouseArgs& args) override;
    void OnResize() override;

private:
    QString stored;
};

} // namespace controls
