// The main window's own chrome: the title bar moves the window, the grip resizes
// it, the caption buttons run window commands, and a close request from the window
// system asks the exit question instead of closing. Moves and resizes go to the
// window manager first (so they work under X11 and Wayland alike); where it
// declines, the window follows the pointer by its own arithmetic.
#include "mainwindow/exit_sequence.h"
#include "mainwindow/manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace mainwindow {

void Manager::ConnectChrome()
{
    connect(FormImage, &PlainImage::MouseDown, this,
        [this](int, int, float x, float y) { TitleMouseDown(x, y); });
    connect(FormImage, &PlainImage::MouseMove, this,
        [this](int button, int, float x, float y) { TitleMouseMove(button, x, y); });
    connect(FormImage, &PlainImage::MouseUp, this, [this] { TitleMouseUp(); });
    connect(FormImage, &PlainImage::DblClick, this, [this] { WindowCommand(3); });
    // The caption label passes the mouse to the title picture behind it.
    FormCaption[0]->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(FormSlider[0], &PlainImage::MouseDown, this,
        [this](int, int, float x, float y) { GripMouseDown(x, y); });
    connect(FormSlider[0], &PlainImage::MouseMove, this,
        [this](int button, int, float x, float y) { GripMouseMove(button, x, y); });
    connect(FormSlider[0], &PlainImage::MouseUp, this, [this] { GripMouseUp(); });

    for (int i = 0; i < counts::FormControl; ++i) {
        connect(FormControl[size_t(i)], &PlainImage::Click, this, [this, i] {
            ClosePopups();
            WindowCommand(i);
        });
        connect(FormControl[size_t(i)], &PlainImage::MouseMove, this,
            [this, i](int, int, float, float) { SetFormControlHighlight(i); });
    }
    connect(FormIcon, &PlainImage::Click, this, [this] {
        ClosePopups();
        ShowMenu(WindowMenu, TopMenuPlacement);
        emit WindowMenuRequested();
    });
    // The bare parts of the window close pop-ups when clicked and clear every
    // hover highlight when the pointer crosses them.
    for (PlainImage* image : FormBackGround) {
        connect(image, &PlainImage::Click, this, [this] { ClosePopups(); });
        connect(image, &PlainImage::MouseMove, this, [this] { ClearHighlights(0); });
    }
    for (PlainPanel* strip : FormContainer)
        connect(strip, &PlainPanel::MouseMove, this, [this] { ClearHighlights(0); });
    connect(FormSlider[0], &PlainImage::Click, this, [this] { ClosePopups(); });
}

void Manager::ClosePopups()
{
    highlighter->ClosePopups();
}

void Manager::SetFormControlHighlight(int index)
{
    highlighter->SetFormControlHighlight(index);
}

void Manager::TitleMouseDown(double x, double y)
{
    ClosePopups();
    state.window.GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
    // The window manager's move starts only once the pointer is dragged: handed
    // over at the press, the pointer would be the manager's and a double click
    // on the title bar would never arrive.
    titleMovePending = windowState() == Qt::WindowNoState;
}

void Manager::TitleMouseMove(int button, double x, double y)
{
    auto& window = state.window;
    const bool normal = windowState() == Qt::WindowNoState;
    if (!normal || window.GrabPoint.x() == -1 || window.WindowMoveBusy) {
        ClearHighlights(0);
        return;
    }
    const double tpp = Tpp();
    if (titleMovePending) {
        const QPointF moved((x - window.GrabPoint.x()) / tpp, (y - window.GrabPoint.y()) / tpp);
        if (button == 0 || moved.manhattanLength() < QApplication::startDragDistance())
            return;
        titleMovePending = false;
        if (windowHandle() && windowHandle()->startSystemMove()) {
            window.GrabPoint = QPoint(-1, -1);
            return;
        }
    }
    window.WindowMoveBusy = true;
    const int dx = int(std::lround((x - window.GrabPoint.x()) / tpp));
    const int dy = int(std::lround((y - window.GrabPoint.y()) / tpp));
    move(pos() + QPoint(dx, dy));
    QCoreApplication::processEvents();
    highlighter->SetMenuButtonHighlight(-1);
    window.WindowMoveBusy = false;
}

void Manager::TitleMouseUp()
{
    titleMovePending = false;
    state.window.GrabPoint = QPoint(-1, -1);
}

void Manager::GripMouseDown(double x, double y)
{
    state.window.GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
    if (windowHandle() && windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
        state.window.GrabPoint = QPoint(-1, -1);
}

void Manager::GripMouseMove(int button, double x, double y)
{
    const QPoint grab = state.window.GrabPoint;
    if (grab.x() == -1 || button == 0)
        return;
    const double tpp = Tpp();
    const int w = width() + int(std::lround((x - grab.x()) / tpp));
    const int h = height() + int(std::lround((y - grab.y()) / tpp));
    // A size the window refuses leaves it as it was.
    if (w > 0 && h > 0)
        resize(w, h);
    update();
}

void Manager::GripMouseUp()
{
    state.window.GrabPoint = QPoint(-1, -1);
}

void Manager::mousePressEvent(QMouseEvent* event)
{
    Form::mousePressEvent(event);
    ClosePopups();
}

void Manager::mouseMoveEvent(QMouseEvent* event)
{
    Form::mouseMoveEvent(event);
    ClearHighlights(0);
}

void Manager::closeEvent(QCloseEvent* event)
{
    // Joined to the program, its exit sequence decides: it asks the exit question
    // and lets the close pass only while the program ends.
    if (exitSequence && !closeAllowed) {
        exitSequence->HandleCloseRequest(*event);
        return;
    }
    if (closeAllowed) {
        event->accept();
        return;
    }
    // A close from the window system asks the exit question; the window stays.
    event->ignore();
    TaskBar.QueryUnload();
    emit ExitRequested();
}

void Manager::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
        // Restored from the task bar: the explorer bar is laid out and the window
        // takes the focus.
        LayoutExplorer(0);
        TaskBar.ActivateIt();
    }
    Form_Resize_Now();
}

} // namespace mainwindow
