// The help window's own chrome: the caption strip moves the window, a double-click
// on it maximises or restores, the three caption buttons minimise to the task bar,
// maximise or restore, and close. Moves go to the window manager first; where it
// declines, the window follows the pointer by its own arithmetic.
#include "help/manager.h"

#include "core/do_events.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>
#include <cmath>

namespace help {

void Manager::ConnectChrome()
{
    for (HelpImage* strip : { FormImage }) {
        connect(strip, &HelpImage::MouseDown, this,
            [this](int, int, float x, float y) { CaptionMouseDown(x, y); });
        connect(strip, &HelpImage::MouseMove, this,
            [this](int, int, float x, float y) { CaptionMouseMove(x, y); });
        connect(strip, &HelpImage::MouseUp, this, [this] { state.window.GrabPoint = QPoint(-1, -1); });
        connect(strip, &HelpImage::DblClick, this, [this] { HelpWindowCommand(3); });
    }
    for (int i = 0; i < counts::FormControl; ++i) {
        connect(FormControl[size_t(i)], &HelpImage::Click, this, [this, i] { HelpWindowCommand(i); });
        connect(FormControl[size_t(i)], &HelpImage::MouseMove, this,
            [this, i](int, int, float, float) { SetFormControlHighlight(i); });
    }
}

void Manager::SetFormControlHighlight(int index)
{
    highlighter->SetFormControlHighlight(index);
}

void Manager::CaptionMouseDown(double x, double y)
{
    // A press records where the drag starts and changes nothing else.
    state.window.GrabPoint = QPoint(int(std::lround(x)), int(std::lround(y)));
    if (windowState() == Qt::WindowNoState && windowHandle() && windowHandle()->startSystemMove())
        state.window.GrabPoint = QPoint(-1, -1);
}

void Manager::CaptionMouseMove(double x, double y)
{
    auto& window = state.window;
    if (windowState() != Qt::WindowNoState || window.GrabPoint.x() == -1 || window.WindowMoveBusy) {
        ClearHelpHighlights(0);
        return;
    }
    window.WindowMoveBusy = true;
    const double tpp = Tpp();
    const int dx = int(std::lround((x - window.GrabPoint.x()) / tpp));
    const int dy = int(std::lround((y - window.GrabPoint.y()) / tpp));
    move(pos() + QPoint(dx, dy));
    core::DoEvents();
    window.WindowMoveBusy = false;
}

void Manager::HelpWindowCommand(int Command)
{
    switch (Command) {
    case 2:
        // Only the task-bar entry remains; restoring it shows the window again.
        showMinimized();
        break;
    case 3:
        if (windowState() == Qt::WindowNoState)
            showMaximized();
        else
            showNormal();
        Form_Resize_Now();
        break;
    case 4:
        // Nothing is saved and nothing is asked.
        if (services.endProgram)
            services.endProgram();
        else
            QCoreApplication::exit(0);
        break;
    default:
        break;
    }
}

void Manager::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Restored from the task bar: the window takes the focus again.
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
        activateWindow();
    Form_Resize_Now();
}

void Manager::closeEvent(QCloseEvent* event)
{
    // Closing the task-bar entry or the window from outside ends the help program
    // like its close button.
    event->accept();
    HelpWindowCommand(4);
}

void Manager::mouseMoveEvent(QMouseEvent* event)
{
    Form::mouseMoveEvent(event);
    ClearHelpHighlights(0);
}

} // namespace help
