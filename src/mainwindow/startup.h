// Brontal's start-up: the splash, shown before the main window is built, the load
// sequence that builds the program's state and the main window while the splash
// shows, and the hand-over to the main window one second later.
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
    Startup(BrontalState& state, platform::cpuid::CpuSource& cpu,
        std::unique_ptr<platform::forms::Timer> handOverTimer = {});
    ~Startup() override;

    void SetCommandLine(const QString& text) { commandLine = text; }
    void SetScreenFacts(const core::ScreenFacts& facts) { screen = facts; }

    // What needs no main window: the program's folders, the local addresses and
    // the splash, shown at once. Made before the main window, so the splash is up
    // while the window is built.
    void ShowSplashFirst(NetworkServices& network);
    // The load with the main window (after ShowSplashFirst, or with it when that
    // has not run): the splash shows and the hand-over timer runs.
    void Run(StartupWindow& window, NetworkServices& network, SettingsStore& settings);

    void OnTimerTimer(int index);

    // The splash while it exists (until the hand-over's end).
    StartForm* Splash() const { return splash.data(); }
    bool HandedOver() const { return handedOver; }

signals:
    void HandOverDone();

private:
    void OnInitialize();
    void OnLoad();
    void ShowSplash();
    void PromptUnknownCpu();

    BrontalState& state;
    // Known from Run on; the splash's first steps need none of them.
    StartupWindow* window = nullptr;
    NetworkServices* network = nullptr;
    SettingsStore* settings = nullptr;
    platform::cpuid::CpuSource& cpu;
    std::unique_ptr<platform::forms::Timer> pendingTimer;
    QPointer<StartForm> splash;
    core::ScreenFacts screen;
    QString commandLine;
    bool handedOver = false;
};

} // namespace mainwindow
