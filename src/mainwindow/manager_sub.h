// The task-bar companion of the main window. Here the main window owns its own
// task-bar entry (minimised and restored through the window system), so what is
// left of the companion is its rules: activation hands the focus over, a restore
// shows the main window again, and closing the task-bar entry asks the exit
// question instead of ending the program.
#pragma once

namespace mainwindow {

// What the rules read of and do to the windows.
class TaskBarWindows {
public:
    virtual ~TaskBarWindows() = default;
    virtual bool MainWindowVisible() const = 0;
    virtual bool TaskBarMinimised() const = 0;
    virtual void FocusMainWindow() = 0;
    virtual void MinimiseTaskBar() = 0;
    virtual void ShowMainWindow() = 0;
    virtual void LayoutExplorer(int Force) = 0;
    virtual void WindowCommand(int n) = 0;
};

class ManagerSub {
public:
    explicit ManagerSub(TaskBarWindows& windows)
        : windows(windows)
    {
    }

    // Activation (also the pointer entering it): the visible main window takes the
    // focus; with the main window hidden the program stays a task-bar entry.
    void ActivateIt();
    // A change of size or state: restored while the main window is hidden, the
    // main window is shown and its explorer bar laid out.
    void OnResize();
    // A close request from the task bar: refused, and the exit question asked.
    // Returns true: the close is cancelled.
    bool QueryUnload();

private:
    TaskBarWindows& windows;
};

} // namespace mainwindow
