// The widget of one skinned control: it owns the control's retained list of
// windowless primitives, paints them back to front, routes the mouse to the
// front-most primitive that takes it (and, after a press, to the pressed one until
// the release), and hands keys, focus and resizes to the control as the events
// the controls are written against. Windowed parts are real child widgets.
#pragma once

#include "platform/text/text_measurer.h"
#include "platform/forms/primitives.h"
#include "platform/forms/wheel_steps.h"

#include <QList>
#include <QWidget>

namespace platform::forms {

// Arguments of a mouse event: Button and Shift bit sets and the place in twips
// relative to the primitive that receives it.
struct MouseArgs {
    int button = 0;
    int shift = 0;
    double x = 0;
    double y = 0;
};

class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(platform::text::TextMeasurer& measurer, QWidget* parent = nullptr);

    platform::text::TextMeasurer& Measurer() const { return measurer; }
    double Tpp() const { return measurer.TwipsPerPixel(); }
    int ToPixels(double twips) const;

    PrimitiveContainer& Primitives() { return primitives; }
    Label& AddLabel(const QString& name) { return primitives.AddLabel(name); }
    Shape& AddShape(const QString& name) { return primitives.AddShape(name); }
    Image& AddImage(const QString& name) { return primitives.AddImage(name); }
    Line& AddLine(const QString& name) { return primitives.AddLine(name); }
    Frame& AddFrame(const QString& name) { return primitives.AddFrame(name); }

    // The control's size and place in twips (whole pixels times the factor).
    double ScaleWidth() const { return width() * Tpp(); }
    double ScaleHeight() const { return height() * Tpp(); }
    double LeftTwips() const { return x() * Tpp(); }
    double TopTwips() const { return y() * Tpp(); }
    void MoveTwips(double left, double top, double width, double height);
    void MoveTwips(double left, double top);
    void ResizeTwips(double width, double height);

    // An invalid colour leaves the surface transparent: the container shows through.
    void SetBackColor(const QColor& color);
    QColor BackColor() const { return backColor; }

    // Places a windowed part (a child widget) in twips.
    void PlaceChild(QWidget& child, double left, double top, double width, double height);

    // The primitive that holds the mouse after a press (nullptr: the surface or none).
    Primitive* Captured() const { return captured; }
    bool MouseHeld() const { return pressActive; }

    // Whether the key being pressed (in OnKeyDown and OnKeyPress) is the window
    // system's repeat of a key held down rather than a press of its own.
    bool KeyRepeating() const { return keyRepeating; }

    // Paints the primitives into a painter whose origin is the control's top-left
    // corner, without child widgets: used by tools that draw many controls at once.
    void PaintPrimitives(QPainter& painter) const;

protected:
    virtual void OnMouseDown(Primitive* target, const MouseArgs& args);
    virtual void OnMouseUp(Primitive* target, const MouseArgs& args);
    virtual void OnMouseMove(Primitive* target, const MouseArgs& args);
    virtual void OnClick(Primitive* target);
    virtual void OnDblClick(Primitive* target);
    // Every pointer move over the control's own box, whatever lies under it.
    virtual void OnHitTest(double x, double y);
    virtual void OnKeyDown(int keyCode, int shift);
    // Only for a key whose press this control took: a key pressed elsewhere (in a
    // dialog that closed on the press, before the focus came here) or held down
    // while the focus came here is not released on it.
    virtual void OnKeyUp(int keyCode, int shift);
    virtual void OnKeyPress(int charCode);
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    // A press ended without its release reaching the control (focus moved away,
    // the window was deactivated or hidden, the control was disabled).
    virtual void OnCaptureLost();
    virtual void OnResize();
    // A turn of the mouse wheel over the control, in its scroll bar's small steps
    // (positive towards the top; 0 for a fine turn that has not made a step yet).
    // True when the control scrolls with it; otherwise the turn goes on to the
    // container, so a list without a scroll bar leaves it to the page it lies on.
    virtual bool OnWheel(int steps);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ApplyGeometry(const QRect& geometry);
    Primitive* Target(QPoint point);
    MouseArgs ArgsFor(Primitive* target, const QMouseEvent& event) const;
    void EndCapture();
    void ForgetKeys();

    platform::text::TextMeasurer& measurer;
    PrimitiveContainer primitives;
    QColor backColor = QColor(255, 255, 255);
    Primitive* captured = nullptr;
    bool pressActive = false;
    bool afterDoubleClick = false;
    bool keyRepeating = false;
    QList<int> keysTaken; // keys pressed on this control and not yet released
    WheelSteps wheelSteps;
};

} // namespace platform::forms
