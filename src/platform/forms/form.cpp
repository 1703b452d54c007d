// Top-level forms.
#include "platform/forms/form.h"

#include "platform/forms/units.h"

#include <QWindow>

namespace platform::forms {

// The background is filled so that the Window colour SetBackColor sets is painted.
Form::Form(const platform::text::TextMeasurer& measurer, bool frameless, QWidget* parent)
    : QWidget(parent, frameless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window)
    , measurer(measurer)
{
    setAutoFillBackground(true);
}

// Each twip value goes through the current Tpp; a negative width or height becomes 0.
void Form::MoveTwips(double left, double top, double width, double height)
{
    setGeometry(TwipsToPixels(left, Tpp()), TwipsToPixels(top, Tpp()), std::max(0, TwipsToPixels(width, Tpp())),
        std::max(0, TwipsToPixels(height, Tpp())));
}

void Form::SetBackColor(const QColor& color)
{
    QPalette shades = palette();
    shades.setColor(QPalette::Window, color);
    setPalette(shades);
}

void Form::StartMove()
{
    // There is no handle before the window is created, and then nothing moves.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

} // namespace platform::forms
