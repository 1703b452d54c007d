// The six timers of the main window and their duties: the pointer watcher that
// clears hover highlights once the pointer has left the window or rests on the
// web page, the task-list refresh, and the session's scan step, kicks and votes.
// A benchmark run suspends them all and restores their intervals afterwards.
#pragma once

#include "mainwindow/brontal_state.h"

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <array>
#include <vector>

namespace platform::forms {
class Timer;
}

namespace mainwindow {

inline constexpr int WindowTimerCount = 6;
enum WindowTimer : int {
    PointerWatcherTimer = 0,
    TaskListTimer = 1,
    ScanStepTimer = 2,
    KickTimer = 3, // one shot
    VoteTimer = 4, // one shot
    SpareTimer = 5, // no duty
};

inline constexpr int PointerWatchInterval = 200; // ms
inline constexpr int TaskListInterval = 500;
inline constexpr int KickDelay = 5000;
inline constexpr int VoteDuration = 15000;

// What the timer duties ask of the window and the session.
class WindowTimerHost {
public:
    virtual ~WindowTimerHost() = default;
    // The pointer's position on the screen in pixels.
    virtual QPoint CursorPos() const = 0;
    // The main window's left, top, width and height in twips, border included.
    virtual QRectF WindowRect() const = 0;
    // The page panel SimpleBox(0)'s left, top, width and height in twips.
    virtual QRectF PagePanelRect() const = 0;
    // True while the main menu box (MenuBox 0) is open.
    virtual bool MainMenuOpen() const = 0;

    virtual void ClearHighlights(int keepKind) = 0;
    virtual void RefreshTaskList() = 0;
    virtual void LanScanStep() = 0;
    virtual void RunPendingKicks() = 0;
    virtual void EndVote() = 0;
};

class WindowTimers : public QObject {
    Q_OBJECT
public:
    // timers: Timer 0 to 5 of the window (null elements are skipped).
    WindowTimers(std::vector<platform::forms::Timer*> timers, const WindowValues& window,
        const core::CoreValues& core, WindowTimerHost& host);

    // Every owner arms and stops its timer here (0 stops it). While the timers are
    // suspended the new interval is kept and takes effect when they resume, so a
    // duty armed during a run still runs after it.
    void SetTimerInterval(int index, int milliseconds);
    // The interval the timer has, or will have again when the timers resume.
    int TimerInterval(int index) const;

    void ArmPointerWatcher() { SetTimerInterval(PointerWatcherTimer, PointerWatchInterval); }
    void StartTaskListRefresh() { SetTimerInterval(TaskListTimer, TaskListInterval); }
    void StopTaskListRefresh() { SetTimerInterval(TaskListTimer, 0); }

    // flag 0 saves every interval and stops every timer; -1 restores the saved
    // intervals. Suspensions nest: only the outermost restore starts the timers.
    void SuspendTimers(int flag);
    bool Suspended() const { return suspendDepth > 0; }

    // The timer handler: runs the duty of timer index.
    void OnTimer(int index);
    void WatchPointer();
    bool HighlightsCleared() const { return highlightsCleared; }

private:
    platform::forms::Timer* TimerAt(int index) const;

    std::vector<platform::forms::Timer*> timers;
    const WindowValues& window;
    const core::CoreValues& core;
    WindowTimerHost& host;
    std::array<int, WindowTimerCount> savedIntervals {};
    int suspendDepth = 0;
    bool highlightsCleared = false;
};

} // namespace mainwindow
