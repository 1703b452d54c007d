// A form: a top-level window whose places and sizes are given in twips. Forms
// drawn without a system title bar are frameless and move through their own chrome.
#pragma once

#include "platform/text/text_measurer.h"

#include <QWidget>

namespace platform::forms {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const platform::text::TextMeasurer& measurer, bool frameless = false, QWidget* parent = nullptr);

    double Tpp() const { return measurer.TwipsPerPixel(); }
    double ScaleWidth() const { return width() * Tpp(); }
    double ScaleHeight() const { return height() * Tpp(); }
    void MoveTwips(double left, double top, double width, double height);
    void SetBackColor(const QColor& color);

    // Moves the window with the pointer from a press on the form's own chrome.
    void StartMove();

private:
    const platform::text::TextMeasurer& measurer;
};

} // namespace platform::forms
