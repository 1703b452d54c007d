// Painting a widget as the window system would ask for it, into a reused image.
#pragma once

#include <QImage>
#include <QWidget>

inline void PaintInto(QWidget& widget, QImage& image)
{
    image.fill(Qt::white);
    widget.render(&image);
}
