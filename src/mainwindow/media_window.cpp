// The full-screen media window: its drawing, its two children and its input flags.
#include "mainwindow/media_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace mainwindow {

namespace {

QRect ScreenArea()
{
    // Without a primary screen, the window falls back to a fixed 1024 by 768 area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 1024, 768);
}

void MakeBlack(QWidget& widget)
{
    // The black window colour, painted by the automatic background fill, shows wherever nothing
    // else is drawn.
    QPalette black = widget.palette();
    black.setColor(QPalette::Window, Qt::black);
    widget.setPalette(black);
    widget.setAutoFillBackground(true);
}

} // namespace

MultiMedia::MultiMedia(const platform::text::TextMeasurer& measurer, QWidget* parent)
    : Form(measurer, true, parent)
{
    // A tool window stays out of the task bar, where the main window waits.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("MultiMedia"));
    MakeBlack(*this);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(ScreenArea());

    // The video area starts small and hidden; ShowVideoArea later centres it at its working size.
    MediaWindow = new QWidget(this);
    MakeBlack(*MediaWindow);
    MediaWindow->setGeometry(8, 40, 201, 177);
    MediaWindow->hide();

    // The caption label reports its pointer moves through this window's event filter.
    FrameLabel = new QLabel(this);
    FrameLabel->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setItalic(true);
    FrameLabel->setFont(font);
    QPalette white = FrameLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    FrameLabel->setPalette(white);
    FrameLabel->setAttribute(Qt::WA_TranslucentBackground);
    FrameLabel->setMouseTracking(true);
    FrameLabel->installEventFilter(this);
    FrameLabel->move(8, 8);
    FrameLabel->hide();

    // The canvas keeps every drawn line between paints: paintEvent copies from it, and resizeEvent
    // carries it over to a new size.
    canvas = QImage(size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
}

void MultiMedia::SetPointerPicture(const QPixmap& picture)
{
    // A null picture returns to the inherited pointer; otherwise the picture's top-left corner is
    // the hot spot.
    if (picture.isNull())
        unsetCursor();
    else
        setCursor(QCursor(picture, 0, 0));
}

void MultiMedia::ShowFullScreen()
{
    // The geometry is taken again from the screen before going full screen.
    setGeometry(ScreenArea());
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void MultiMedia::DrawLine(QPoint from, QPoint to, const QColor& colour)
{
    QPainter painter(&canvas);
    painter.setPen(colour);
    painter.drawLine(from, to);
    painter.end();
    // Only the line's bounding box, widened by one pixel on each side, is repainted: from (10,5)
    // to (2,9) it normalizes to (2,5)-(10,9) and repaints (1,4)-(11,10).
    update(QRect(from, to).normalized().adjusted(-1, -1, 1, 1));
}

QWidget* MultiMedia::ShowVideoArea()
{
    const QRect screen = ScreenArea();
    // The area is centred: each coordinate is half the screen's extent less half the area's.
    MediaWindow->setGeometry(screen.width() / 2 - VideoAreaWidth / 2,
        screen.height() / 2 - VideoAreaHeight / 2, VideoAreaWidth, VideoAreaHeight);
    MediaWindow->show();
    return MediaWindow;
}

void MultiMedia::ShowCaption(const QString& caption)
{
    FrameLabel->setText(caption);
    // The label is sized to its text before the move, so the centring uses the caption's real
    // width and height.
    FrameLabel->adjustSize();
    const QRect screen = ScreenArea();
    FrameLabel->move(
        screen.width() / 2 - FrameLabel->width() / 2, screen.height() / 2 - FrameLabel->height() / 2);
    FrameLabel->show();
}

void MultiMedia::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas, event->rect());
}

void MultiMedia::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    // Only a change of size rebuilds the canvas; the old drawing stays at the top-left and any new
    // part is black.
    if (canvas.size() == size())
        return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::black);
    QPainter painter(&grown);
    painter.drawImage(0, 0, canvas);
    painter.end();
    canvas = std::move(grown);
}

void MultiMedia::mouseMoveEvent(QMouseEvent* event)
{
    SetFlag(bench::MediaInput::MouseMoved, true);
    Form::mouseMoveEvent(event);
}

void MultiMedia::mouseReleaseEvent(QMouseEvent* event)
{
    SetFlag(bench::MediaInput::MouseReleased, true);
    Form::mouseReleaseEvent(event);
}

void MultiMedia::keyPressEvent(QKeyEvent* event)
{
    // Only a key that gives a character counts as a key press; a function key does not.
    if (!event->text().isEmpty())
        SetFlag(bench::MediaInput::KeyPressed, true);
    event->accept();
}

void MultiMedia::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are skipped, so a held key sets the released flag only when it is let
    // go.
    if (!event->isAutoRepeat())
        SetFlag(bench::MediaInput::KeyReleased, true);
    event->accept();
}

bool MultiMedia::eventFilter(QObject* watched, QEvent* event)
{
    // A move over the caption is a move over the window.
    if (watched == FrameLabel && event->type() == QEvent::MouseMove)
        SetFlag(bench::MediaInput::MouseMoved, true);
    // The event still goes on to the form's own filtering; setting the flag does not consume it.
    return Form::eventFilter(watched, event);
}

} // namespace mainwindow
