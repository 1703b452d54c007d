// StylishLabel: the title row of a test: an icon, a bold caption, a second
// caption after it and an underline strip.
#pragma once

#include "controls/skinned_control.h"

namespace controls {

class StylishLabel : public SkinnedControl {
    Q_OBJECT
public:
    explicit StylishLabel(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void LabelProperty(const QString& CaptionValue, const QString& AltCaptionValue, int PicLdrValue);
    QString Caption() const { return StLCaption0.Caption(); }
    QString AltCaption() const { return StLCaption1.Caption(); }

    // The primitives, front to back.
    platform::forms::Label& StLCaption1;
    platform::forms::Label& StLCaption0;
    platform::forms::Image& StLImage;
    platform::forms::Image& StIcon;

signals:
    void Click();

protected:
    void OnClick(platform::forms::Primitive* target) override;
};

} // namespace controls
