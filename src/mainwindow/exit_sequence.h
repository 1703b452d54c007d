// The ways out of Brontal: the exit command (save, then ask), the window
// manager's close request (the same question; the window stays), the exit
// dialog's two buttons, and ShutdownProgram, the one orderly end.
#pragma once

#include "mainwindow/brontal_state.h"
#include "mainwindow/network_services.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/startup_window.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCloseEvent;

namespace mainwindow {

inline constexpr int SaveResultsCommand = 14;

class ExitSequence {
public:
    // Starts a program by path with its arguments, without a shell; false when it could not be started.
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
    // Ends the process; returns only in tests.
    using ProcessEnder = std::function<void(int code)>;

    ExitSequence(BrontalState& state, StartupWindow& window, NetworkServices& network,
        SettingsStore& settings, ProgramStarter startProgram = {}, ProcessEnder endProcess = {});

    // Window command 4: saves the settings, then shows the exit dialog; nothing ends here.
    void ExitCommand();
    // For the close request of the main window and of the task-bar form: runs the exit
    // command and refuses the close, so the window is never unloaded by it. Once the
    // program is ending the close passes through.
    void HandleCloseRequest(QCloseEvent& event);
    // Exit dialog, button 2: ends the program.
    void ExitButton();
    // Exit dialog, button 51: saves the results document, lets it settle, then ends
    // only when the save check says the document reached the disk; a cancelled or
    // failed save keeps the program open.
    void SaveAndExitButton();
    // Whether the latest save of the results document succeeded; without one, no
    // save counts as done.
    void SetDocumentSaveCheck(std::function<bool()> check) { saveCheck = std::move(check); }
    // Runs right before the process ends (it ends without unwinding): what the run
    // leaves in the temporary folder goes.
    void SetBeforeEnd(std::function<void()> cleanup) { beforeEnd = std::move(cleanup); }

    // Withdraws a public listing, hides both windows, saves the settings, destroys
    // both windows, starts a downloaded update that passes its check (with the
    // program folder as its argument, as after the download), and ends.
    void ShutdownProgram();
    bool ShuttingDown() const { return shuttingDown; }

    static bool StartDetached(const QString& program, const QStringList& arguments);
    static void EndAtOnce(int code);

private:
    BrontalState& state;
    StartupWindow& window;
    NetworkServices& network;
    SettingsStore& settings;
    ProgramStarter startProgram;
    ProcessEnder endProcess;
    std::function<bool()> saveCheck;
    std::function<void()> beforeEnd;
    bool shuttingDown = false;
};

} // namespace mainwindow
