// The task list over the windows layer.
#include "core/window_list.h"

#include "core/text_helpers.h"

#include <optional>

namespace core {

namespace {

// The handle in field 1 of the row; none for a row outside the table, an empty
// cell or text that is not a whole decimal number.
std::optional<WindowHandle> HandleOfRow(const TextTable& taskTable, int row)
{
    // Fewer than two columns means no handle field to read.
    if (row < 0 || taskTable.Columns() < 2)
        return std::nullopt;
    bool ok = false;
    // Only plain decimal parses, the form CollectTopWindows writes. An empty cell fails, and a
    // handle of 0 counts as none.
    const WindowHandle handle = taskTable.CellOr(1, row).toULongLong(&ok, 10);
    if (!ok || handle == 0)
        return std::nullopt;
    return handle;
}

} // namespace

bool MatchesStyleMask(uint32_t style, uint32_t windowStyleMask)
{
    // Every mask bit must be set in the style, so a mask of 0 matches any window.
    return (style & windowStyleMask) == windowStyleMask;
}

int CollectTopWindows(
    TextTable& table, platform::windows::WindowSystem& windows, uint32_t windowStyleMask, WindowHandle mainWindow)
{
    // Starting from two columns and one row is what leaves a single blank row when no window
    // qualifies.
    table.Reset(2, 1);
    int listed = 0;
    for (const platform::windows::TopWindow& window : windows.TopLevelWindows()) {
        // The program's own main window is left out, as is any window whose style lacks a masked
        // bit.
        if (window.handle == mainWindow || !MatchesStyleMask(window.style, windowStyleMask))
            continue;
        const QString title = CutAtNul(window.title);
        // A title that is empty after its NUL is cut keeps the window out of the list.
        if (title.isEmpty())
            continue;
        AddRow(table);
        table.Cell(0, table.LastRow()) = title;
        table.Cell(1, table.LastRow()) = QString::number(window.handle);
        ++listed;
    }
    return listed;
}

void SwitchToTask(const TextTable& taskTable, int selectedRow, platform::windows::WindowSystem& windows)
{
    const auto handle = HandleOfRow(taskTable, selectedRow);
    if (!handle)
        return;
    // A minimised window is restored before being raised.
    if (windows.Style(*handle) & platform::windows::StyleMinimize)
        windows.Restore(*handle);
    windows.BringToFront(*handle);
}

void CloseTask(const TextTable& taskTable, int selectedRow, platform::windows::WindowSystem& windows)
{
    // Only asks the window to close; the row stays in the table until the next collection.
    if (const auto handle = HandleOfRow(taskTable, selectedRow))
        windows.Close(*handle);
}

void RepaintTasks(const TextTable& taskTable, platform::windows::WindowSystem& windows)
{
    for (int row = 0; row < taskTable.Rows(); ++row)
        if (const auto handle = HandleOfRow(taskTable, row))
            windows.Repaint(*handle);
}

} // namespace core
