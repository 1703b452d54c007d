// Readable GoogleTest output for the Qt values the widget tests compare, a real
// double-click (press, release, double-click, release) as the window system sends
// it, and a pointer move with the buttons held and the modifier keys down.
#pragma once

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name().toStdString();
}

namespace testing_support {

inline void DoubleClick(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, {}, point);
    QTest::mouseRelease(widget, button, {}, point);
    QTest::mouseDClick(widget, button, {}, point);
    QTest::mouseRelease(widget, button, {}, point);
}

// QTest::mouseMove moves the real cursor and carries no buttons or modifiers; this
// sends the move to the widget itself, as the window system does.
inline void MouseMove(
    QWidget& widget, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(
        QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, held, modifiers);
    QApplication::sendEvent(&widget, &move);
}

} // namespace testing_support
