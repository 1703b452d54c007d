// Painting and event routing of a skinned control's widget.
#include "platform/forms/surface.h"

#include "platform/forms/key_codes.h"
#include "platform/forms/units.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace platform::forms {

// The measurer is held by reference, so it must outlive the surface, and every twips conversion
// reads its current factor.
Surface::Surface(platform::text::TextMeasurer& measurer, QWidget* parent)
    : QWidget(parent)
    , measurer(measurer)
    , primitives(*this)
{
    // Moves with no button held also arrive, so OnHitTest and OnMouseMove see hovering as well as
    // drags.
    setMouseTracking(true);
    // These attributes match the default white back colour; SetBackColor turns them off for an
    // invalid colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

// 300 twips at 15 twips per pixel gives floor(20 + 0.5) = 20 pixels.
int Surface::ToPixels(double twips) const { return TwipsToPixels(twips, Tpp()); }

void Surface::MoveTwips(double left, double top, double width, double height)
{
    // Width and height are clamped to 0 after rounding, so a negative twips size never yields a
    // negative rectangle.
    ApplyGeometry(QRect(ToPixels(left), ToPixels(top), std::max(0, ToPixels(width)), std::max(0, ToPixels(height))));
}

void Surface::MoveTwips(double left, double top) { move(ToPixels(left), ToPixels(top)); }

void Surface::ResizeTwips(double width, double height)
{
    // Only the size goes through twips; the pixel position stays as it is.
    ApplyGeometry(QRect(pos(), QSize(std::max(0, ToPixels(width)), std::max(0, ToPixels(height)))));
}

void Surface::ApplyGeometry(const QRect& geometry)
{
    // Taken before setGeometry so the resize event sent below can carry the old size.
    const QSize oldSize = size();
    setGeometry(geometry);
    // A hidden widget would learn of its new size only when shown; the control's
    // layout runs now, as it does for a visible one.
    if (!isVisible() && testAttribute(Qt::WA_PendingResizeEvent)) {
        // Clearing the flag keeps Qt from sending a second resize event when the widget is later
        // shown.
        setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(size(), oldSize);
        QCoreApplication::sendEvent(this, &event);
    }
}

void Surface::SetBackColor(const QColor& color)
{
    backColor = color;
    // With a valid colour paintEvent covers every pixel; with an invalid one Qt must paint what
    // lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid());
    setAttribute(Qt::WA_NoSystemBackground, color.isValid());
    update();
}

void Surface::PlaceChild(QWidget& child, double left, double top, double width, double height)
{
    // setParent hides a widget, so a child already placed here keeps its visibility.
    if (child.parentWidget() != this)
        child.setParent(this);
    child.setGeometry(ToPixels(left), ToPixels(top), std::max(0, ToPixels(width)), std::max(0, ToPixels(height)));
}

void Surface::PaintPrimitives(QPainter& painter) const
{
    // The fill comes first so the primitives paint over it; an invalid colour fills nothing.
    if (backColor.isValid())
        painter.fillRect(QRect(0, 0, width(), height()), backColor);
    primitives.PaintItems(painter);
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPrimitives(painter);
}

Primitive* Surface::Target(QPoint point)
{
    // Outside the widget the result is nullptr, the same as for the surface itself.
    if (!rect().contains(point))
        return nullptr;
    return primitives.HitTestItems(point);
}

MouseArgs Surface::ArgsFor(Primitive* target, const QMouseEvent& event) const
{
    MouseArgs args;
    args.shift = ShiftBitsOf(event.modifiers());
    QPointF point = event.position();
    if (target)
        point -= QPointF(target->SurfaceOffset());
    // A press at pixel (40, 30) over a primitive offset (10, 10), at 15 twips per pixel, gives x
    // 450 and y 300.
    args.x = point.x() * Tpp();
    args.y = point.y() * Tpp();
    return args;
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The press target keeps every later move and the release until the last button is up.
    captured = Target(point);
    pressActive = true;
    afterDoubleClick = false;
    MouseArgs args = ArgsFor(captured, *event);
    args.button = ButtonBitOf(event->button());
    OnMouseDown(captured, args);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    captured = Target(point);
    pressActive = true;
    // Qt sends a double click in place of the second press, so its release reports OnMouseUp but
    // no OnClick, and no OnMouseDown is sent.
    afterDoubleClick = true;
    OnDblClick(captured);
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after EndCapture, or one whose press came elsewhere, is dropped whole.
    if (!pressActive)
        return;
    Primitive* target = captured;
    MouseArgs args = ArgsFor(target, *event);
    args.button = ButtonBitOf(event->button());
    // The rect test matters when the target is nullptr, since Target also returns nullptr outside
    // the surface.
    const bool stillOver = Target(event->position().toPoint()) == target && rect().contains(event->position().toPoint());
    // Releasing the right button while the left is still down keeps the capture.
    const bool lastButton = (event->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) == 0;
    const bool click = event->button() == Qt::LeftButton && stillOver && !afterDoubleClick;
    // State is cleared before the handlers run, so they see MouseHeld false and may start anew.
    if (lastButton) {
        pressActive = false;
        captured = nullptr;
        afterDoubleClick = false;
    }
    OnMouseUp(target, args);
    if (click)
        OnClick(target);
}

void Surface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (rect().contains(point))
        OnHitTest(point.x() * Tpp(), point.y() * Tpp());
    // While a press is held, moves go to the captured primitive even outside the surface.
    Primitive* target = pressActive ? captured : Target(point);
    if (!pressActive && !rect().contains(point))
        return;
    MouseArgs args = ArgsFor(target, *event);
    // All held buttons are reported here, not a single button as on a press or release.
    args.button = ButtonBitsOf(event->buttons());
    OnMouseMove(target, args);
}

void Surface::keyPressEvent(QKeyEvent* event)
{
    keyRepeating = event->isAutoRepeat();
    // A key is recorded once, on its first press; repeats add nothing.
    if (!keyRepeating && !keysTaken.contains(event->key()))
        keysTaken.append(event->key());
    OnKeyDown(WindowsKeyCode(*event), ShiftBitsOf(event->modifiers()));
    const int code = CharacterCode(*event);
    if (code != 0)
        OnKeyPress(code);
    keyRepeating = false;
}

void Surface::keyReleaseEvent(QKeyEvent* event)
{
    // removeOne fails for a key not taken here, so its release is not reported.
    if (event->isAutoRepeat() || !keysTaken.removeOne(event->key()))
        return;
    OnKeyUp(WindowsKeyCode(*event), ShiftBitsOf(event->modifiers()));
}

// Keys held when focus, visibility, enablement or activation is lost never get an OnKeyUp.
void Surface::ForgetKeys() { keysTaken.clear(); }

void Surface::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    OnGotFocus();
}

void Surface::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The control sees OnCaptureLost before OnLostFocus.
    ForgetKeys();
    EndCapture();
    OnLostFocus();
}

void Surface::resizeEvent(QResizeEvent*) { OnResize(); }

bool Surface::OnWheel(int) { return false; }

void Surface::wheelEvent(QWheelEvent* event)
{
    // Take runs even when the control refuses the turn, so the remainder still builds up; an
    // ignored event goes on to the parent widget.
    event->setAccepted(OnWheel(wheelSteps.Take(*event)));
}

void Surface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ForgetKeys();
    EndCapture();
}

void Surface::changeEvent(QEvent* event)
{
    // On each enabled change Qt builds and keeps an accessible interface for
    // the widget to announce the new state, even when no assistive tool
    // listens; locking a window would make one for each of its hundreds of
    // controls. Without a listener a repaint is all the change needs.
    if (event->type() == QEvent::EnabledChange && !QAccessible::isActive())
        update();
    else
        QWidget::changeEvent(event);
    if ((event->type() == QEvent::EnabledChange && !isEnabled())
        || (event->type() == QEvent::ActivationChange && !isActiveWindow())) {
        ForgetKeys();
        EndCapture();
    }
}

void Surface::EndCapture()
{
    // Without a held press nothing is reported, so OnCaptureLost comes at most once per press.
    if (!pressActive)
        return;
    pressActive = false;
    captured = nullptr;
    afterDoubleClick = false;
    OnCaptureLost();
}

// Default handlers do nothing; a control overrides the ones it needs.
void Surface::OnMouseDown(Primitive*, const MouseArgs&) { }
void Surface::OnMouseUp(Primitive*, const MouseArgs&) { }
void Surface::OnMouseMove(Primitive*, const MouseArgs&) { }
void Surface::OnClick(Primitive*) { }
void Surface::OnDblClick(Primitive*) { }
void Surface::OnHitTest(double, double) { }
void Surface::OnKeyDown(int, int) { }
void Surface::OnKeyUp(int, int) { }
void Surface::OnKeyPress(int) { }
void Surface::OnGotFocus() { }
void Surface::OnLostFocus() { }
void Surface::OnCaptureLost() { }
void Surface::OnResize() { }

} // namespace platform::forms
