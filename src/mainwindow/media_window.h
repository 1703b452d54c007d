// MultiMedia: the full-screen black window of the drawing, video and input
// tests. It keeps the lines drawn on it, holds the video area MediaWindow and the
// instruction caption FrameLabel, and turns the user's mouse and keyboard input
// into the four MediaInterrupt flags the input tests wait for.
#pragma once

#include "bench/test_host.h"
#include "platform/forms/form.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <array>

namespace mainwindow {

// The video area's size in pixels, at the centre of the screen.
inline constexpr int VideoAreaWidth = 640;
inline constexpr int VideoAreaHeight = 480;

class MultiMedia : public platform::forms::Form {
    Q_OBJECT
public:
    // Covers the primary screen; not shown until asked.
    explicit MultiMedia(const platform::text::TextMeasurer& measurer, QWidget* parent = nullptr);

    // The video display: black, borderless, hidden until ShowVideoArea.
    QWidget* MediaWindow = nullptr;
    // The instruction caption: white, bold italic, hidden until ShowCaption.
    QLabel* FrameLabel = nullptr;

    // The pointer shown over the window (the program's colour icon 1); a null
    // picture keeps the arrow.
    void SetPointerPicture(const QPixmap& picture);
    // Shows the window over the whole screen with the keyboard focus.
    void ShowFullScreen();

    // The drawing area in pixels and one line drawn on it; lines stay until unload.
    QSize DrawArea() const { return size(); }
    void DrawLine(QPoint from, QPoint to, const QColor& colour);
    // The drawing as it stands.
    const QImage& Canvas() const { return canvas; }

    // MediaWindow placed at the centre of the screen at 640 x 480 pixels and shown.
    QWidget* ShowVideoArea();
    // FrameLabel given the caption, sized to it, centred on the screen and shown.
    void ShowCaption(const QString& caption);

    // MediaInterrupt: MediaMouseMoved, MediaMouseReleased, MediaKeyPressed, MediaKeyReleased.
    bool Flag(bench::MediaInput flag) const { return flags[size_t(flag)]; }
    void SetFlag(bench::MediaInput flag, bool value) { flags[size_t(flag)] = value; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage canvas;
    std::array<bool, bench::MediaInputCount> flags {};
};

} // namespace mainwindow
