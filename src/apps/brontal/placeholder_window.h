// A plain stand-in for the main window until the skinned one takes its place:
// it shows this machine's row and offers the exit question, and does nothing for
// the steps that dress and fill the real window.
#pragma once

#include "mainwindow/brontal_program.h"
#include "mainwindow/startup_window.h"

#include <QLabel>
#include <QWidget>
#include <memory>

namespace brontal {

class PlaceholderWindow : public mainwindow::StartupWindow {
public:
    explicit PlaceholderWindow(mainwindow::BrontalProgram& program);
    ~PlaceholderWindow() override;

    int32_t MeasureFrameWidth() override;
    int SocketCount() override { return core::SessionSlots; }
    void ApplyTheme() override { }
    void LoadAndApplyLanguage() override { }
    void ApplySettingsToControls(const core::Settings&) override { }
    void CollectSettingsFromControls(core::Settings&) override { }
    core::UserFields UserFields() override;
    void ShowAboutInfo() override;
    void SyncGraphOptions() override { }
    void FillDefaultTexts() override { }
    void WriteBoxAction(int) override { }
    void OptionClicked(int) override { }
    void UpdatePasswordButtons() override { }
    void UpdateRunButton() override { }
    void SetRunState(int) override { }
    void ShowPageFrames() override { }
    void UpdateCommandStates() override { }
    void CheckExplorerFrames() override { }
    void LayoutExplorer(int) override { }
    void ClosePopups() override { }
    void ShowPage(int) override { }
    void SetMainWindowEnabled(bool enabled) override;
    void ShowTaskBarWindow() override { }
    void ShowMainWindow() override;
    void ClearHighlights(int) override { }
    void ShowUnknownCpuDialog(const QString&) override { }
    void RepaintMainWindow() override;
    void OpenResultsFile(const QString&) override { }
    void RunCommand(int, int, int) override { }
    void ArmPointerWatcher(int) override { }
    void FocusControl(int, int) override { }
    void ShowExitDialog() override;
    void HideWindows() override;
    void DestroyWindows() override;

private:
    class Form;
    mainwindow::BrontalProgram& program;
    std::unique_ptr<Form> form;
    QLabel* facts = nullptr;
};

} // namespace brontal
