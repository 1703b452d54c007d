// The task dialog's list over the window system.
#include "mainwindow/task_dialog.h"

#include "mainwindow/manager.h"

namespace mainwindow {

TaskDialog::TaskDialog(Manager& window, platform::windows::WindowSystem& windows)
    : window(window)
    , windows(windows)
{
}

void TaskDialog::RefreshTaskList()
{
    // The option is read with a bounds check; if it is missing it counts as unticked, so only
    // visible windows are listed.
    const controls::OptionBox* hidden = window.OptionBox.size() > size_t(HiddenTasksOption)
        ? window.OptionBox[size_t(HiddenTasksOption)]
        : nullptr;
    // A mask of 0 applies no style filter and lists hidden windows too. The main window's handle
    // is passed so that the main window itself is left out of the list.
    tasks.windowStyleMask = hidden && hidden->Value() ? 0 : core::WindowStyleVisible;
    core::CollectTopWindows(
        tasks.taskTable, windows, tasks.windowStyleMask, platform::windows::WindowHandle(window.winId()));
    // The table is rebuilt even when the list control is missing; only the display step is
    // skipped.
    if (window.FrameList.size() > size_t(TaskListBox) && window.FrameList[size_t(TaskListBox)])
        window.FrameList[size_t(TaskListBox)]->Submit_Data_Array(tasks.taskTable, 0, 1);
}

int TaskDialog::SelectedRow() const
{
    if (window.FrameList.size() <= size_t(TaskListBox) || !window.FrameList[size_t(TaskListBox)])
        return -1;
    const int shown = window.FrameList[size_t(TaskListBox)]->ListIndex();
    // The list index counts displayed rows and is mapped back to a table row. Both an empty
    // selection and a missing list give -1, which is passed straight on to core::SwitchToTask and
    // core::CloseTask.
    return shown < 0 ? -1 : controls::DisplayRowToTableRow(tasks.taskTable, shown);
}

void TaskDialog::SwitchToTask()
{
    core::SwitchToTask(tasks.taskTable, SelectedRow(), windows);
}

void TaskDialog::CloseTask()
{
    core::CloseTask(tasks.taskTable, SelectedRow(), windows);
}

} // namespace mainwindow
