// What a benchmark run shows and drives in the main window: the run dialog
// (frame 9) with its two status labels, progress list, progress bar and
// buttons, the message box, the window lock, the window timers, the status bar
// and the result views. The main window implements it; tests use a fake.
#pragma once

#include "core/string_tables.h"

#include <QString>

namespace bench {

inline constexpr int RunDialogFrame = 9;

class RunWindow {
public:
    virtual ~RunWindow() = default;

    // The run dialog's heading FrameLabel(16) and detail FrameLabel(17).
    virtual void SetRunStatusTexts(const QString& heading, const QString& detail) = 0;
    // The progress list FrameList(3): the three columns, two of them shown.
    virtual void ShowProgressList(const core::TextTable& progressList) = 0;
    // ProgressBox(0).
    virtual void SetProgressMax(int max) = 0;
    virtual int ProgressValue() const = 0;
    virtual void SetProgressValue(int value) = 0;
    // The re-run button CommandButton(24) and the close/cancel button CommandButton(25).
    virtual void SetRerunEnabled(bool enabled) = 0;
    virtual void SetCloseCaption(const QString& caption) = 0;
    // OptionBox(23): close the dialog after a run without failures.
    virtual bool CloseAfterSuccess() const = 0;

    // The in-window message box; returns at once.
    virtual void ShowMessage(const QString& text, const QString& title, int iconKind) = 0;
    // Locks (false) or unlocks (true) the window; keepFrame and the message frame stay usable.
    virtual void EnableMainWindow(bool enabled, int keepFrame, int firstIndex) = 0;
    virtual void HideFrame(int n) = 0;

    // The interval of window timer i (0 to 5) in milliseconds, 0 when stopped.
    virtual int TimerInterval(int i) const = 0;
    // true stops every window timer, false gives each its interval back.
    virtual void SuspendWindowTimers(bool suspend) = 0;

    // StatusTexts(n) of the status bar, and the bar showing them.
    virtual void SetStatusText(int n, const QString& text) = 0;
    virtual void RefreshStatusBar() = 0;

    virtual void LayoutCurrentPage() = 0;
    virtual void UpdateCommandStates() = 0;
    // Test t's result list and chart show the test's rows of ScoreTable again.
    virtual void ShowTestResults(int test) = 0;
};

} // namespace bench
