// The task dialog (frame 10): the desktop's titled top-level windows in its list,
// hidden ones too when its option is ticked, and the chosen one brought to the
// front or asked to close.
#pragma once

#include "core/window_list.h"

namespace mainwindow {

class Manager;

inline constexpr int TaskDialogFrame = 10;
inline constexpr int TaskListBox = 4; // FrameList(4)
inline constexpr int HiddenTasksOption = 16; // OptionBox(16): list hidden windows too

class TaskDialog {
public:
    TaskDialog(Manager& window, platform::windows::WindowSystem& windows);

    // Rebuilds the task table (every titled window but the main window, hidden ones
    // only while the option is ticked) and shows it in the list.
    void RefreshTaskList();
    // The window of the list's chosen row, restored when minimised, in front.
    void SwitchToTask();
    // Asks the window of the list's chosen row to close.
    void CloseTask();

    const core::TaskList& Tasks() const { return tasks; }
    core::TaskList& Tasks() { return tasks; }

private:
    // The task-table row of the list's chosen row; -1 for none.
    int SelectedRow() const;

    Manager& window;
    platform::windows::WindowSystem& windows;
    core::TaskList tasks;
};

} // namespace mainwindow
