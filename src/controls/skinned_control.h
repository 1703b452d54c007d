// The frame every skinned control follows: a forms-layer surface that reads the
// theme, pictures and pixel sizes of its context, with the design colours the
// controls show before their first ResetControl.
#pragma once

#include "controls/control_context.h"
#include "platform/forms/surface.h"

#include <QColor>

namespace controls {

// Colours of a control before any theme reaches it.
namespace design {
inline const QColor Text = QColor(0, 0, 0);
inline const QColor Border = QColor(0, 0, 0);
inline const QColor Face = QColor(212, 208, 200);
inline const QColor Back = QColor(255, 255, 255);
inline const QColor Dark = QColor(128, 128, 128);
}

// Every skinned control is in its context's themed-control registry from its
// construction to its destruction, so a theme change resets it. A control's own
// ResetControl() overrides the one here; one whose reset takes arguments overrides
// ResetControl() to call it with its own.
class SkinnedControl : public platform::forms::Surface, public appearance::ThemedControl {
    Q_OBJECT
public:
    explicit SkinnedControl(const ControlContext& context, QWidget* parent = nullptr);
    ~SkinnedControl() override;

    void ResetControl() override;

    const ControlContext& Context() const { return context; }

signals:
    // The pointer moved over the control (X and Y in twips); a control whose hit
    // test finds a point of its see-through surface raises it with no buttons.
    // Some controls only declare it.
    void MouseMove(int Button, int Shift, float X, float Y);

protected:
    const appearance::ThemeSettings& Theme() const { return context.theme; }
    const core::PixelTwips& Px() const { return context.pixels; }
    static QColor Color(int32_t bgr) { return appearance::ThemeColor(bgr); }

    ControlContext context;
};

} // namespace controls
