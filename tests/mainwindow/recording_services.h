// Stand-ins for what the main window's dialogs, options and fields call outside
// the window: the session, the online side, the engine, the commands and the
// desktop's windows. Each writes its calls into one shared log, so a test reads
// what a button did, in order.
#pragma once

#include "mainwindow/command_sink.h"
#include "mainwindow/engine_services.h"
#include "mainwindow/network_services.h"
#include "mainwindow/session_services.h"
#include "platform/windows/window_system.h"

#include "bench/run_values.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mainwindow::testing {

class RecordingSession : public SessionServices {
public:
    explicit RecordingSession(QStringList& log)
        : log(log)
    {
    }

    // SessionOpen is true when any one of hosting, joined or offline is set; dedicated does not
    // count, so dedicated set alone with the other three false still gives false.
    bool SessionOpen() const override { return hosting || joined || offline; }
    bool Hosting() const override { return hosting; }
    bool Joined() const override { return joined; }
    bool OfflineSession() const override { return offline; }
    bool DedicatedServer() const override { return dedicated; }
    void HostServer() override { log << QStringLiteral("HostServer"); }
    void JoinServer(int source) override { log << QStringLiteral("JoinServer %1").arg(source); }
    void SearchServers() override { log << QStringLiteral("SearchServers"); }
    // The log entry holds the text, target and excluded in that order, each after one space, e.g.
    // text "hi", target 2, excluded 0 gives "SendNetMessage hi 2 0".
    void SendNetMessage(const QString& text, int target, int excluded) override
    {
        log << QStringLiteral("SendNetMessage %1 %2 %3").arg(text).arg(target).arg(excluded);
    }
    void SendLinkList(int slot) override { log << QStringLiteral("SendLinkList %1").arg(slot); }

    // The four flags are the whole session state: a test sets them directly, and no call on this
    // class changes them.
    bool hosting = false;
    bool joined = false;
    bool offline = false;
    bool dedicated = false;

private:
    QStringList& log;
};

// The overrides here only log; every member not overridden keeps the behaviour of
// OfflineNetworkServices, which is built over the values given.
class RecordingOnline : public OfflineNetworkServices {
public:
    RecordingOnline(QStringList& log, NetworkValues& values)
        : OfflineNetworkServices(values)
        , log(log)
    {
    }

    void GoOnline(int mode) override { log << QStringLiteral("GoOnline %1").arg(mode); }
    void OpenWebPage(int page, const QString& address) override
    {
        log << QStringLiteral("OpenWebPage %1 %2").arg(page).arg(address);
    }
    void SendUserLists() override { log << QStringLiteral("SendUserLists"); }
    void Navigate(const QString& address) override { log << QStringLiteral("Navigate ") + address; }
    void ShowWebProgress(int kind) override { log << QStringLiteral("ShowWebProgress %1").arg(kind); }
    // Logs the requested number and leaves it as it was.
    void RunOnlineUpdate(int& requested) override
    {
        log << QStringLiteral("RunOnlineUpdate %1").arg(requested);
    }
    // Always reports success after logging.
    bool MailCpuInfo() override
    {
        log << QStringLiteral("MailCpuInfo");
        return true;
    }
    void ShowServerPicture() override { log << QStringLiteral("ShowServerPicture"); }
    void AddSharedLink(const QString& address) override { log << QStringLiteral("AddSharedLink ") + address; }
    void CheckSharedLinks() override { log << QStringLiteral("CheckSharedLinks"); }
    void UpdateLinkButtons() override { log << QStringLiteral("UpdateLinkButtons"); }
    void ApplyProxySettings() override { log << QStringLiteral("ApplyProxySettings"); }

private:
    QStringList& log;
};

// An engine that runs at once over the run values it is given. refuse: it returns
// without starting, as the engine does while another run is on or the host is
// benchmarking. duringRun runs while the run is active, as a click during a run would.
class RecordingEngine : public EngineServices {
public:
    explicit RecordingEngine(QStringList& log)
        : log(log)
    {
    }

    // Every call is logged and counted, and LastRunMode is set, even when the run is then refused.
    // Only when refuse is false and no run is active does it mark the run active, clear
    // CancelRequested, set CurrentTest to 0 and call duringRun. The runs it passes includes
    // refused calls. run must be set before the first call, as it is dereferenced at once.
    void RunBenchmarks(int mode) override
    {
        log << QStringLiteral("RunBenchmarks %1").arg(mode);
        ++runs;
        run->LastRunMode = mode;
        if (refuse || run->RunActive)
            return;
        run->RunActive = true;
        run->CancelRequested = false;
        run->CurrentTest = 0;
        if (duringRun)
            duringRun(runs);
        // RunActive stays set while duringRun runs, so a RunBenchmarks made from inside duringRun
        // is logged and counted but starts nothing. For example, a nested RunBenchmarks(3) raises
        // runs to 2, sets LastRunMode to 3 and returns.
        run->RunActive = false;
    }

    void RemoveScratchFiles() override { log << QStringLiteral("RemoveScratchFiles"); }

    // Not owned; stays null until the test points it at the run values.
    bench::RunValues* run = nullptr;
    bool refuse = false;
    int runs = 0;
    std::function<void(int run)> duringRun;

private:
    QStringList& log;
};

class RecordingCommands : public CommandSink {
public:
    explicit RecordingCommands(QStringList& log)
        : log(log)
    {
    }
    // Logs the click index, source and command id, in that order.
    void RunCommand(int clickIndex, int source, int commandId) override
    {
        log << QStringLiteral("RunCommand %1 %2 %3").arg(clickIndex).arg(source).arg(commandId);
    }

private:
    QStringList& log;
};

// A desktop of two titled windows.
class RecordingWindows : public platform::windows::WindowSystem {
public:
    explicit RecordingWindows(QStringList& log)
        : log(log)
    {
    }

    // Each call is logged and gives the same two windows: handle 11 visible and titled "Editor",
    // and handle 12 with no style bits.
    QList<platform::windows::TopWindow> TopLevelWindows() override
    {
        log << QStringLiteral("TopLevelWindows");
        return { { 11, platform::windows::StyleVisible, QStringLiteral("Editor") },
            { 12, 0, QStringLiteral("Hidden tool") } };
    }
    // Agrees with the list: only handle 11 is visible, and any other handle gives 0. Nothing is
    // logged.
    uint32_t Style(platform::windows::WindowHandle window) override
    {
        return window == 11 ? platform::windows::StyleVisible : 0;
    }
    void Restore(platform::windows::WindowHandle window) override
    {
        log << QStringLiteral("Restore %1").arg(window);
    }
    void BringToFront(platform::windows::WindowHandle window) override
    {
        log << QStringLiteral("BringToFront %1").arg(window);
    }
    void Close(platform::windows::WindowHandle window) override
    {
        log << QStringLiteral("Close %1").arg(window);
    }
    // Repaints are not logged.
    void Repaint(platform::windows::WindowHandle) override { }

private:
    QStringList& log;
};

} // namespace mainwindow::testing
