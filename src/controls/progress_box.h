// ProgressBox: the run dialog's progress bar: a rounded frame, a bar whose length
// is Value out of Max (drawn ANDed with the face) and the percentage centred on it.
#pragma once

#include "controls/skinned_control.h"

#include <cstdint>

namespace controls {

class ProgressBox : public SkinnedControl {
    Q_OBJECT
public:
    explicit ProgressBox(const ControlContext& context, QWidget* parent = nullptr);

    void ResetControl() override;
    void SetMax(int32_t MaxValue);
    int32_t Max() const { return max; }
    void SetValue(int32_t ValueValue);
    int32_t Value() const { return value; }

    platform::forms::Label& PrBCaption;
    platform::forms::Shape& PrBShape3;
    platform::forms::Shape& PrBShape1;
    platform::forms::Shape& PrBShape2;
    platform::forms::Shape& PrBShape0;

protected:
    void OnResize() override;

private:
    void Update();

    int32_t max = 0;
    int32_t value = 0;
};

} // namespace controls
