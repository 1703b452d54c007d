// Painting a widget as the window system would ask for it, into a reused image.
// Nothing clears the image first: a repaint of the window does not clear its
// backing store either, and render() paints the window's own background.
#pragma once

#include <QImage>
#include <QWidget>

inline void PaintInto(QWidget& widget, QImage& image)
{
    widget.render(&image);
}
