// Readable GoogleTest output for the Qt values the widget tests compare, and a
// real double-click (press, release, double-click, release) as the window system sends it.
#pragma once

#include <QColor>
#include <QString>
#include <QTest>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QColor& color, std::ostream* out) { *out << color.name().toStdString(); }

namespace testing_support {

inline void DoubleClick(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, {}, point);
    QTest::mouseRelease(widget, button, {}, point);
    QTest::mouseDClick(widget, button, {}, point);
    QTest::mouseRelease(widget, button, {}, point);
}

} // namespace testing_support
