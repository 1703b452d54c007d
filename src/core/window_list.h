// The task list: the desktop's titled top-level windows (title, handle) as the
// task dialog shows them and the window benchmarks count and repaint them.
#pragma once

#include "core/string_tables.h"
#include "platform/windows/window_system.h"

#include <cstdint>

namespace core {

using platform::windows::WindowHandle;

// Lists only visible windows; a mask of 0 lists every titled window.
inline constexpr uint32_t WindowStyleVisible = platform::windows::StyleVisible;

struct TaskList {
    TextTable taskTable{2, 1}; // field 0 title, field 1 handle in decimal
    uint32_t windowStyleMask = 0; // a window is listed when its style holds every bit
};

bool MatchesStyleMask(uint32_t style, uint32_t windowStyleMask);

// Rebuilds table: one row per top-level window that is not mainWindow, passes
// the mask and has a title (cut at its first NUL); one empty row when none does.
// Answers how many windows it listed.
int CollectTopWindows(
    TextTable& table, platform::windows::WindowSystem& windows, uint32_t windowStyleMask, WindowHandle mainWindow);

// The window of the selected row (-1: none) restored when minimised and brought
// to the front; nothing without a selection or a handle in that row.
void SwitchToTask(const TextTable& taskTable, int selectedRow, platform::windows::WindowSystem& windows);
// Asks the window of the selected row to close; nothing without a selection or handle.
void CloseTask(const TextTable& taskTable, int selectedRow, platform::windows::WindowSystem& windows);
// Every listed window, first to last, re-reads its colours and repaints; rows
// without a handle are skipped.
void RepaintTasks(const TextTable& taskTable, platform::windows::WindowSystem& windows);

} // namespace core
