// The task-bar rules of the main window.
#include "mainwindow/manager_sub.h"

namespace mainwindow {

void ManagerSub::ActivateIt()
{
    if (windows.MainWindowVisible())
        windows.FocusMainWindow();
    else
        windows.MinimiseTaskBar();
}

void ManagerSub::OnResize()
{
    // Only a restore while the main window is hidden acts; with the window shown, or the task-bar
    // entry still minimised, nothing changes.
    if (windows.MainWindowVisible() || windows.TaskBarMinimised())
        return;
    windows.ShowMainWindow();
    windows.LayoutExplorer(0);
}

bool ManagerSub::QueryUnload()
{
    windows.WindowCommand(4);
    return true;
}

} // namespace mainwindow
