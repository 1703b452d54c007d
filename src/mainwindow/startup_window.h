// What the start-up and the exit ask of the main window and its task-bar form.
// The main window implements it; tests use a recording fake.
#pragma once

#include "core/cpu_identification.h"
#include "core/settings.h"

#include <QString>
#include <cstdint>

namespace mainwindow {

class StartupWindow {
public:
    virtual ~StartupWindow() = default;

    // Creates the main window hidden (its own load handling runs then) and returns
    // its border width in twips.
    virtual int32_t MeasureFrameWidth() = 0;
    // Creates the task-bar form hidden, out of sight; the number of its sockets.
    virtual int SocketCount() = 0;

    virtual void ApplyTheme() = 0;
    virtual void LoadAndApplyLanguage() = 0;

    // Every setting into its control, each control's change reaction running.
    virtual void ApplySettingsToControls(const core::Settings& settings) = 0;
    // The settings as the controls hold them now (fields held by no control stay).
    virtual void CollectSettingsFromControls(core::Settings& settings) = 0;
    // The user dialog's name and comment fields.
    virtual core::UserFields UserFields() = 0;

    virtual void ShowAboutInfo() = 0;
    virtual void SyncGraphOptions() = 0;
    virtual void FillDefaultTexts() = 0;
    virtual void WriteBoxAction(int box) = 0;
    virtual void OptionClicked(int option) = 0;
    virtual void UpdatePasswordButtons() = 0;
    virtual void UpdateRunButton() = 0;
    virtual void SetRunState(int state) = 0;
    virtual void ShowPageFrames() = 0;
    virtual void UpdateCommandStates() = 0;
    virtual void CheckExplorerFrames() = 0;
    virtual void LayoutExplorer(int mode) = 0;
    virtual void ClosePopups() = 0;
    virtual void ShowPage(int page) = 0;

    virtual void SetMainWindowEnabled(bool enabled) = 0;
    virtual void ShowTaskBarWindow() = 0;
    // Shows the main window, not modal, owned by the task-bar form.
    virtual void ShowMainWindow() = 0;
    virtual void ClearHighlights(int kind) = 0;
    // Fills and shows the unknown-processor dialog with the processor's description.
    virtual void ShowUnknownCpuDialog(const QString& description) = 0;
    virtual void RepaintMainWindow() = 0;
    virtual void OpenResultsFile(const QString& path) = 0;
    virtual void RunCommand(int clickIndex, int source, int commandId) = 0;
    // Arms the pointer watcher, Timer(0) of the main window.
    virtual void ArmPointerWatcher(int milliseconds) = 0;
    virtual void FocusControl(int kind, int index) = 0;
    // The focus once the window is handed over: the dialog on top when the start-up
    // left one on screen (the tip, a message, the unknown-processor dialog), else the
    // first menu.
    virtual void FocusAtHandOver() { FocusControl(1, 0); }

    // The exit dialog (frame 0), shown over the main window.
    virtual void ShowExitDialog() = 0;
    // Hides the task-bar form and the main window.
    virtual void HideWindows() = 0;
    // Destroys the task-bar form, then the main window, without raising their close requests.
    virtual void DestroyWindows() = 0;
    // Tells the user that the settings could not be written (once a run).
    virtual void ShowSettingsUnsaved() { }
    // Tells the user that the settings file could not be read and where the
    // damaged file was kept (or that it could not be kept, and is not written over).
    virtual void ShowSettingsDamaged() { }
};

} // namespace mainwindow
