// The benchmark engine joined to the main window and to this machine.
#include "mainwindow/engine.h"

#include "core/do_events.h"
#include "core/file_helpers.h"
#include "core/window_list.h"
#include "mainwindow/manager.h"
#include "mainwindow/result_views.h"
#include "platform/forms/modal_wait.h"
#include "platform/sysinfo/sysinfo.h"

#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {

// The indexes of the run dialog's controls within the window's control arrays. Each setter below
// looks its control up with Element and does nothing when no control is returned.
constexpr int HeadingLabel = 16;
constexpr int DetailLabel = 17;
constexpr int ProgressListIndex = 3;
constexpr int RerunButton = 24;
constexpr int CloseButton = 25;
constexpr int CloseSuccessOption = 23;

} // namespace

void ProgramRunEnvironment::Yield()
{
    core::DoEvents();
}

void ProgramRunEnvironment::YieldUntil(double mark)
{
    // The sleep ends this far ahead of the mark and the rest of the way is
    // yielded turn by turn, so the reading that passes the mark is as close to
    // it as before; and no sleep lasts so long that a condition of the wait set
    // outside any event goes unseen for long.
    constexpr double WakeAhead = 0.002;
    constexpr double LongestSleep = 0.1;
    // The sleep is capped at LongestSleep and ends WakeAhead before the mark. For example, with
    // the mark at 10.05 and the clock at 10.00, the sleep is 0.048 s; with the mark at 12.0 and
    // the clock at 10.0, the sleep is capped to 0.1 s.
    const double sleep = std::min(mark - Clock() - WakeAhead, LongestSleep);
    // Flooring to whole milliseconds keeps the wait from rounding up past the wake point, so
    // 0.0489 s becomes 48 ms.
    platform::forms::WaitForEvents(int(std::floor(sleep * 1000)));
}

ProgramResultRowServices::ProgramResultRowServices(
    platform::windows::WindowSystem& windows, std::function<platform::windows::WindowHandle()> mainWindow)
    : windows(windows)
    , mainWindow(std::move(mainWindow))
{
}

bench::MemoryFacts ProgramResultRowServices::ReadMemoryStatus()
{
    const platform::sysinfo::MemoryStatus status = platform::sysinfo::ReadMemoryStatus();
    // Only the load and the total physical memory are passed on into the row's facts.
    return { status.memoryLoad, status.totalPhysical };
}

int ProgramResultRowServices::WindowCount(bool visibleOnly)
{
    // The table is scratch space for CollectTopWindows; only the count it returns is used.
    core::TextTable table(2, 1);
    // visibleOnly picks the visible-style filter, and false passes 0. With no main-window hook,
    // handle 0 is passed as the window to leave out.
    return core::CollectTopWindows(table, windows, visibleOnly ? core::WindowStyleVisible : 0,
        mainWindow ? mainWindow() : platform::windows::WindowHandle(0));
}

QString ProgramResultRowServices::VolumeLabel(const QString& path)
{
    return core::VolumeLabel(path);
}

void ProgramResultRowServices::ShowMediaWindow(int flag)
{
    if (mediaWindow)
        mediaWindow(flag);
}

BrontalEngine::BrontalEngine(Manager& window, bench::RunEnvironment& environment, bench::RunSession& session,
    bench::ResultRowServices& rowServices, bench::ScratchFiles& scratchFiles)
    : window(window)
    , run(bench::BenchmarkRunParts { window.State().run, window.State().testSelection, window.State().texts,
          window.State().tables.userTable, window.State().tables.scoreTable, environment, session, *this,
          rowServices, scratchFiles })
{
}

void BrontalEngine::RunBenchmarks(int mode)
{
    run.RunBenchmarks(mode);
}

void BrontalEngine::SetRunState(int state)
{
    run.SetRunState(state);
}

void BrontalEngine::SetRunStatusTexts(const QString& heading, const QString& detail)
{
    if (PlainLabel* label = Element(window.FrameLabel, HeadingLabel))
        label->SetCaption(heading);
    if (PlainLabel* label = Element(window.FrameLabel, DetailLabel))
        label->SetCaption(detail);
}

void BrontalEngine::ShowProgressList(const core::TextTable& progressList)
{
    if (controls::ComplexList* list = Element(window.FrameList, ProgressListIndex))
        list->Submit_Data_Array(progressList, -1, 2);
}

void BrontalEngine::SetProgressMax(int max)
{
    if (controls::ProgressBox* bar = Element(window.ProgressBox, 0))
        bar->SetMax(max);
}

int BrontalEngine::ProgressValue() const
{
    const controls::ProgressBox* bar = Element(window.ProgressBox, 0);
    // With no progress bar, the value reads as 0.
    return bar ? bar->Value() : 0;
}

void BrontalEngine::SetProgressValue(int value)
{
    if (controls::ProgressBox* bar = Element(window.ProgressBox, 0))
        bar->SetValue(value);
}

void BrontalEngine::SetRerunEnabled(bool enabled)
{
    if (controls::CommandButton* button = Element(window.CommandButton, RerunButton))
        button->SetEnabled(enabled);
}

void BrontalEngine::SetCloseCaption(const QString& caption)
{
    if (controls::CommandButton* button = Element(window.CommandButton, CloseButton))
        button->SetCaption(caption);
}

bool BrontalEngine::CloseAfterSuccess() const
{
    const controls::OptionBox* option = Element(window.OptionBox, CloseSuccessOption);
    // A missing option counts as not chosen, so the dialog stays open after a successful run.
    return option && option->Value();
}

void BrontalEngine::ShowMessage(const QString& text, const QString& title, int iconKind)
{
    window.Messages().ShowMessage(text, title, iconKind);
}

void BrontalEngine::EnableMainWindow(bool enabled, int keepFrame, int firstIndex)
{
    window.Frames().EnableMainWindow(enabled, keepFrame, firstIndex);
}

void BrontalEngine::HideFrame(int n)
{
    window.Frames().HideFrame(n);
}

int BrontalEngine::TimerInterval(int i) const
{
    return window.Timers().TimerInterval(i);
}

void BrontalEngine::SuspendWindowTimers(bool suspend)
{
    // Suspending passes 0 to SuspendTimers and resuming passes -1.
    window.Timers().SuspendTimers(suspend ? 0 : -1);
}

void BrontalEngine::SetStatusText(int n, const QString& text)
{
    std::array<QString, 3>& texts = window.State().window.StatusTexts;
    // Only indexes 0 to 2 reach the three status texts; any other n, such as 3 or -1, is dropped
    // silently.
    if (n >= 0 && n < int(texts.size()))
        texts[size_t(n)] = text;
}

void BrontalEngine::RefreshStatusBar()
{
    window.PageSet().RefreshStatusBar();
}

void BrontalEngine::LayoutCurrentPage()
{
    window.LayoutCurrentPage();
}

void BrontalEngine::UpdateCommandStates()
{
    window.UpdateCommandStates();
}

void BrontalEngine::ShowTestResults(int test)
{
    mainwindow::ShowTestResults(window, test);
}

} // namespace mainwindow
