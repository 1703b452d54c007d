// Stand-ins for the main window and the online side that write every call into
// one shared list of steps, so a test sees the order of start-up and exit.
#pragma once

#include "mainwindow/network_services.h"
#include "platform/cpuid/cpuid.h"
#include "mainwindow/startup_window.h"

#include <QString>
#include <QStringList>

namespace mainwindow::testing {

// A processor that identifies the same on every machine.
class FixedCpu : public platform::cpuid::CpuSource {
public:
    int32_t Family() override { return 6; }
    int32_t ExtendedId() override { return 0; }
    int32_t Features() override { return 0; }
    int32_t NormalisedSpeed() override { return 2000; }
    int32_t ProcessorCount() override { return 1; }
    QString VendorIdentifier() override { return QStringLiteral("TestVendor"); }
    QString ProcessorNameString() override { return QStringLiteral("Test Processor"); }
};


// Each override that does work appends one step to the shared list, mostly through Note. The steps
// are the bare name, or the name with one number. A few calls return fixed values instead.
class RecordingStartupWindow : public StartupWindow {
public:
    explicit RecordingStartupWindow(QStringList& steps)
        : steps(steps)
    {
    }

    // The comma operator notes the step first and then returns 60, so each measurement leaves its
    // own step.
    int32_t MeasureFrameWidth() override { return Note("MeasureFrameWidth"), 60; }
    int SocketCount() override { return Note("SocketCount"), 256; }
    void ApplyTheme() override { Note("ApplyTheme"); }
    void LoadAndApplyLanguage() override { Note("LoadAndApplyLanguage"); }
    // The settings are kept in applied before the step is noted, so a test can read what was
    // applied.
    void ApplySettingsToControls(const core::Settings& settings) override
    {
        applied = settings;
        Note("ApplySettingsToControls");
    }
    // Writes nothing into the settings and logs nothing. UserFields below also returns user
    // without a step.
    void CollectSettingsFromControls(core::Settings&) override { }
    core::UserFields UserFields() override { return user; }
    void ShowAboutInfo() override { Note("ShowAboutInfo"); }
    void SyncGraphOptions() override { Note("SyncGraphOptions"); }
    void FillDefaultTexts() override { Note("FillDefaultTexts"); }
    void WriteBoxAction(int box) override { Note("WriteBoxAction", box); }
    void OptionClicked(int option) override { Note("OptionClicked", option); }
    void UpdatePasswordButtons() override { Note("UpdatePasswordButtons"); }
    void UpdateRunButton() override { Note("UpdateRunButton"); }
    void SetRunState(int state) override { Note("SetRunState", state); }
    void ShowPageFrames() override { Note("ShowPageFrames"); }
    void UpdateCommandStates() override { Note("UpdateCommandStates"); }
    void CheckExplorerFrames() override { Note("CheckExplorerFrames"); }
    void LayoutExplorer(int mode) override { Note("LayoutExplorer", mode); }
    void ClosePopups() override { Note("ClosePopups"); }
    void ShowPage(int page) override { Note("ShowPage", page); }
    // Logs "Enable" or "Disable", not the method name, so a test can see where the window was
    // locked and unlocked.
    void SetMainWindowEnabled(bool enabled) override { Note(enabled ? "Enable" : "Disable"); }
    void ShowTaskBarWindow() override { Note("ShowTaskBarWindow"); }
    void ShowMainWindow() override { Note("ShowMainWindow"); }
    void ClearHighlights(int kind) override { Note("ClearHighlights", kind); }
    void ShowUnknownCpuDialog(const QString&) override { Note("ShowUnknownCpuDialog"); }
    void RepaintMainWindow() override { Note("RepaintMainWindow"); }
    // These three build their entries directly: the path is appended after a space, and the
    // numbers are separated by spaces.
    void OpenResultsFile(const QString& path) override { steps << QStringLiteral("OpenResultsFile ") + path; }
    void RunCommand(int clickIndex, int source, int commandId) override
    {
        steps << QStringLiteral("RunCommand %1 %2 %3").arg(clickIndex).arg(source).arg(commandId);
    }
    void ArmPointerWatcher(int milliseconds) override { Note("ArmPointerWatcher", milliseconds); }
    void FocusControl(int kind, int index) override
    {
        steps << QStringLiteral("FocusControl %1 %2").arg(kind).arg(index);
    }
    void ShowExitDialog() override { Note("ShowExitDialog"); }
    void HideWindows() override { Note("HideWindows"); }
    void DestroyWindows() override { Note("DestroyWindows"); }
    void ShowSettingsUnsaved() override { Note("ShowSettingsUnsaved"); }
    void ShowSettingsDamaged() override { Note("ShowSettingsDamaged"); }

    // applied is filled by ApplySettingsToControls. user is set by the test before start-up and
    // returned by UserFields.
    core::Settings applied;
    core::UserFields user;

private:
    void Note(const char* step) { steps << QString::fromLatin1(step); }
    // Name, one space and the number, e.g. Note("ShowPage", 3) gives "ShowPage 3".
    void Note(const char* step, int argument)
    {
        steps << QString::fromLatin1(step) + QLatin1Char(' ') + QString::number(argument);
    }
    QStringList& steps;
};

class RecordingNetwork : public NetworkServices {
public:
    RecordingNetwork(QStringList& steps, NetworkValues& values)
        : steps(steps)
        , values(values)
    {
    }

    // The host name and LAN address go into the shared values before the step is logged. Later
    // steps that read the values see them.
    void FindLocalAddresses() override
    {
        values.HostName = QStringLiteral("benchbox");
        values.LanAddress = QStringLiteral("192.168.1.20");
        steps << QStringLiteral("FindLocalAddresses");
    }
    void GoOnline(int mode) override { steps << QStringLiteral("GoOnline %1").arg(mode); }
    void ShowNetStatus() override { steps << QStringLiteral("ShowNetStatus"); }
    void NextSiteAddress() override { steps << QStringLiteral("NextSiteAddress"); }
    void ApplyProxySettings() override { steps << QStringLiteral("ApplyProxySettings"); }
    // Only the page number is logged, not the address.
    void OpenWebPage(int page, const QString&) override
    {
        steps << QStringLiteral("OpenWebPage %1").arg(page);
    }
    void SendUserLists() override { steps << QStringLiteral("SendUserLists"); }
    void ResetSession() override { steps << QStringLiteral("ResetSession"); }
    void UnlistServer() override { steps << QStringLiteral("UnlistServer"); }
    // Logs the path and returns acceptUpdate. That is false unless the test sets it, so by default
    // each downloaded update is refused.
    bool VerifyDownloadedUpdate(const QString& path) override
    {
        steps << QStringLiteral("VerifyDownloadedUpdate ") + path;
        return acceptUpdate;
    }
    void UpdateDidNotStart() override { steps << QStringLiteral("UpdateDidNotStart"); }

    bool acceptUpdate = false;

private:
    QStringList& steps;
    // The same values object the test passed in; FindLocalAddresses writes into it.
    NetworkValues& values;
};

} // namespace mainwindow::testing
