// Brontal, the program: its state, its store of settings, the online side and
// the start-up and exit that run around the main window. main() makes one, makes
// the main window against it, and starts it.
#pragma once

#include "core/registry_access.h"
#include "mainwindow/brontal_state.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/network_services.h"
#include "mainwindow/session_services.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/startup.h"
#include "mainwindow/window_session.h"
#include "platform/cpuid/cpuid.h"

#include <QStringList>
#include <memory>

namespace mainwindow {

class BrontalProgram {
public:
    // arguments: the program's command line as the application left it; places:
    // where the session finds its addresses and listens (the system's by default).
    explicit BrontalProgram(const QStringList& arguments, SessionPlaces places = {});
    ~BrontalProgram();

    BrontalState& State() { return state; }
    core::Registry& Registry() { return *registry; }
    NetworkServices& Network() { return active ? *active : *network; }
    // The online side the window makes; before Start. Null: offline.
    void UseNetwork(NetworkServices* online) { active = online; }
    // The peer session: hosting, joining, chat and the run's notices.
    WindowSession& Session() { return session; }
    platform::cpuid::CpuSource& Cpu() { return cpu; }

    // Shows the splash before the main window is built (optional: Start shows it
    // when this did not run).
    void ShowSplashFirst();
    // Runs the start-up with this main window; the hand-over follows a second later.
    void Start(StartupWindow& window);

    // Valid once Start ran.
    SettingsStore& Settings() { return *settings; }
    ExitSequence& Exit() { return *exit; }
    // The start-up, made when first asked for.
    Startup& StartupSequence();

private:
    BrontalState state;
    WindowSession session;
    std::unique_ptr<core::Registry> registry;
    std::unique_ptr<NetworkServices> network;
    NetworkServices* active = nullptr;
    platform::cpuid::SystemCpu cpu;
    QString commandLine;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ExitSequence> exit;
    std::unique_ptr<Startup> startup;
};

} // namespace mainwindow
