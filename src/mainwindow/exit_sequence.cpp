// Exit command, close requests and ShutdownProgram.
#include "mainwindow/exit_sequence.h"

#include "core/do_events.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace mainwindow {

// An empty starter or ender falls back to StartDetached or EndAtOnce, so a caller passes only the
// callables it wants to replace, such as fakes in tests that return instead of ending the process.
ExitSequence::ExitSequence(BrontalState& state, StartupWindow& window, NetworkServices& network,
    SettingsStore& settings, ProgramStarter startProgram, ProcessEnder endProcess)
    : state(state)
    , window(window)
    , network(network)
    , settings(settings)
    , startProgram(startProgram ? std::move(startProgram) : ProgramStarter(&ExitSequence::StartDetached))
    , endProcess(endProcess ? std::move(endProcess) : ProcessEnder(&ExitSequence::EndAtOnce))
{
}

void ExitSequence::ExitCommand()
{
    // Once ShutdownProgram has begun, the command does nothing: no second settings save and no
    // dialog shown over windows that are being destroyed.
    if (shuttingDown)
        return;
    settings.SaveSettings();
    window.ShowExitDialog();
}

void ExitSequence::HandleCloseRequest(QCloseEvent& event)
{
    if (shuttingDown) {
        event.accept();
        return;
    }
    // Until shuttingDown is set, the close is refused and turned into the exit question.
    event.ignore();
    ExitCommand();
}

void ExitSequence::ExitButton()
{
    ShutdownProgram();
}

void ExitSequence::SaveAndExitButton()
{
    if (shuttingDown)
        return;
    // Asks the window to run the save command; DoEvents then handles pending events so the save's
    // outcome is in place before saveCheck is asked.
    window.RunCommand(-1, 0, SaveResultsCommand);
    core::DoEvents();
    // Unsaved results are never dropped: the user sees the failure and decides again.
    if (!saveCheck || !saveCheck())
        return;
    ShutdownProgram();
}

void ExitSequence::ShutdownProgram()
{
    if (shuttingDown)
        return;
    // Set before the first step, so that ExitCommand, a close request or a second button reached
    // from the DoEvents calls below sees it: the commands return at once and a close passes.
    shuttingDown = true;
    network.UnlistServer();
    window.HideWindows();
    core::DoEvents();
    settings.SaveSettings();
    window.DestroyWindows();
    core::DoEvents();
    // An empty path means no update. Otherwise the update is started only after
    // VerifyDownloadedUpdate passes, with the program folder as its one argument, and a start that
    // fails is reported through UpdateDidNotStart.
    const QString update = state.network.ExitProgram;
    if (!update.isEmpty() && network.VerifyDownloadedUpdate(update)
        && !startProgram(update, { state.core.programFolder }))
        network.UpdateDidNotStart();
    if (beforeEnd)
        beforeEnd();
    endProcess(0);
}

bool ExitSequence::StartDetached(const QString& program, const QStringList& arguments)
{
    // A path that is not an existing regular file is refused before any start is tried.
    if (!QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, arguments);
}

void ExitSequence::EndAtOnce(int code)
{
    // Settings are already on disk; end without handling another event.
    std::fflush(nullptr);
    // _Exit runs no atexit handlers and no static destructors, so fflush(nullptr) writes out every
    // open C stream's buffered output first.
    std::_Exit(code);
}

} // namespace mainwindow
