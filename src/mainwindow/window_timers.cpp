// The window timers' duties, and their suspension during benchmark runs.
#include "mainwindow/window_timers.h"

#include "mainwindow/pages_status.h"
#include "platform/forms/timer.h"

namespace mainwindow {

// Each timer's Tick is bound to its own position in the vector, so OnTimer receives that index.
// Null elements get no connection. A vector shorter than WindowTimerCount leaves the missing
// indexes without a timer, and TimerAt returns null for them.
WindowTimers::WindowTimers(std::vector<platform::forms::Timer*> timers, const WindowValues& window,
    const core::CoreValues& core, WindowTimerHost& host)
    : timers(std::move(timers))
    , window(window)
    , core(core)
    , host(host)
{
    for (int i = 0; i < int(this->timers.size()); ++i)
        if (platform::forms::Timer* timer = this->timers[size_t(i)])
            connect(timer, &platform::forms::Timer::Tick, this, [this, i] { OnTimer(i); });
}

platform::forms::Timer* WindowTimers::TimerAt(int index) const
{
    return index >= 0 && index < int(timers.size()) ? timers[size_t(index)] : nullptr;
}

void WindowTimers::SetTimerInterval(int index, int milliseconds)
{
    // Indexes outside 0 to 5 are ignored, even when the vector holds more timers.
    if (index < 0 || index >= WindowTimerCount)
        return;
    // While suspended, the timer itself stays at 0 and only the saved value changes. The outermost
    // resume applies that value, so arming or stopping a timer during a run takes effect
    // afterwards. A negative value is saved as 0.
    if (suspendDepth > 0) {
        savedIntervals[size_t(index)] = std::max(0, milliseconds);
        return;
    }
    if (platform::forms::Timer* timer = TimerAt(index))
        timer->SetInterval(milliseconds);
}

int WindowTimers::TimerInterval(int index) const
{
    if (index < 0 || index >= WindowTimerCount)
        return 0;
    // While suspended, the saved value is reported, because every real interval is 0 at that
    // point.
    if (suspendDepth > 0)
        return savedIntervals[size_t(index)];
    const platform::forms::Timer* timer = TimerAt(index);
    return timer ? timer->Interval() : 0;
}

void WindowTimers::SuspendTimers(int flag)
{
    if (flag == 0) {
        // A suspension inside another keeps the intervals saved by the outer one;
        // saving again would save the zeros and the timers would never restart.
        if (suspendDepth++ > 0)
            return;
        for (int i = 0; i < WindowTimerCount; ++i) {
            platform::forms::Timer* timer = TimerAt(i);
            savedIntervals[size_t(i)] = timer ? timer->Interval() : 0;
            if (timer)
                timer->SetInterval(0);
        }
    } else if (flag == -1) {
        // A resume without a matching suspend is ignored. Example: suspend, suspend, resume leaves
        // the depth at 1 and the timers stopped; the second resume restores the intervals.
        if (suspendDepth == 0 || --suspendDepth > 0)
            return;
        for (int i = 0; i < WindowTimerCount; ++i)
            if (platform::forms::Timer* timer = TimerAt(i))
                timer->SetInterval(savedIntervals[size_t(i)]);
    }
}

// The task-list and scan-step timers keep running and repeat their duties. Only the kick and vote
// timers stop themselves.
void WindowTimers::OnTimer(int index)
{
    switch (index) {
    case PointerWatcherTimer:
        WatchPointer();
        break;
    case TaskListTimer:
        host.RefreshTaskList();
        break;
    case ScanStepTimer:
        host.LanScanStep();
        break;
    case KickTimer:
        // One shot: stopped before its duty, which may arm it again.
        SetTimerInterval(KickTimer, 0);
        host.RunPendingKicks();
        break;
    case VoteTimer:
        SetTimerInterval(VoteTimer, 0);
        host.EndVote();
        break;
    default:
        break;
    }
}

void WindowTimers::WatchPointer()
{
    // The cursor is in pixels, while the window and page rectangles are in twips. Each edge is
    // moved inward by the frame width and then divided by twips per pixel. Example: left 1500,
    // frame 60, 15 twips per pixel gives a left edge at pixel 104. A non-positive scale falls back
    // to 15.
    const QPoint p = host.CursorPos();
    const QRectF w = host.WindowRect();
    const double b = core.frameMetrics;
    const double tx = core.pixelTwips.twipsPerPixel > 0 ? core.pixelTwips.twipsPerPixel : 15.0;
    const double ty = tx;
    const double L = w.left();
    const double T = w.top();

    const bool inside = (L + b) / tx <= p.x() && p.x() <= (L + w.width() - b) / tx && (T + b) / ty <= p.y()
        && p.y() <= (T + w.height() - b) / ty;
    // kind is 0 when the pointer is outside the window and 1 when it is over the web page.
    // Anywhere else in the window, including while the main menu is open, resets the flag instead
    // of clearing.
    int kind = 0;
    if (inside) {
        if (host.MainMenuOpen() || window.CurrentPage != WebPage) {
            highlightsCleared = false;
            return;
        }
        const QRectF page = host.PagePanelRect();
        const double l = page.left();
        const double t = page.top();
        const bool overPage = (l + L + b) / tx < p.x() && p.x() < (page.width() + l + L - b) / tx
            && (t + T + b) / ty < p.y() && p.y() < (page.height() + t + T - b) / ty;
        if (!overPage) {
            highlightsCleared = false;
            return;
        }
        kind = 1; // over the web page: the list highlights stay
    }
    // Highlights are cleared once per visit to such an area: the flag blocks repeats until the
    // pointer moves elsewhere inside the window.
    if (!highlightsCleared)
        host.ClearHighlights(kind);
    highlightsCleared = true;
}

} // namespace mainwindow
