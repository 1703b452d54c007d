// Brontal's start-up: the splash's creation, the load sequence that builds the
// program's state and the main window while the splash shows, and the hand-over
// to the main window one second later.
#pragma once

#include "core/system_facts.h"
#include "mainwindow/brontal_state.h"
#include "mainwindow/network_services.h"
#include "mainwindow/pages_status.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/start_form.h"
#include "mainwindow/startup_window.h"
#include "mainwindow/window_timers.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace mainwindow {

inline constexpr int HandOverInterval = 1000;
inline constexpr int ShowTipCommand = 85;

// The results file named on the command line: every argument after the program's
// name joined by a blank, with blanks at either end removed; empty for none.
QString CommandLineText(const QStringList& arguments);

// The splash picture: data/graphic0.dat of the program folder.
QString SplashPicturePath(const QString& programFolder);
// The bad-word list in use: the user data folder's copy when it holds data, else the installation's.
QString BadWordFilePath(const core::CoreValues& values);

class Startup : public QObject {
    Q_OBJECT
public:
    // handOverTimer: the splash's timer; a real one when null.
    Startup(BrontalState& state, StartupWindow& window, NetworkServices& network, SettingsStore& settings,
        platform::cpuid::CpuSource& cpu, std::unique_ptr<platform::forms::Timer> handOverTimer = {});
    ~Startup() override;

    void SetCommandLine(const QString& text) { commandLine = text; }
    void SetScreenFacts(const core::ScreenFacts& facts) { screen = facts; }

    // Creation, then load: the splash shows and the hand-over timer runs.
    void Run();

    void OnInitialize();
    void OnLoad();
    void OnTimerTimer(int index);

    // The splash while it exists (until the hand-over's end).
    StartForm* Splash() const { return splash.data(); }
    bool HandedOver() const { return handedOver; }

signals:
    void HandOverDone();

private:
    void ShowSplash();
    void PromptUnknownCpu();

    BrontalState& state;
    StartupWindow& window;
    NetworkServices& network;
    SettingsStore& settings;
    platform::cpuid::CpuSource& cpu;
    std::unique_ptr<platform::forms::Timer> pendingTimer;
    QPointer<StartForm> splash;
    core::ScreenFacts screen;
    QString commandLine;
    bool handedOver = false;
};

} // namespace mainwindow
