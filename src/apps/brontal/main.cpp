// Brontal's main(): checks for a display, creates the application and the
// program, makes the main window and its commands, and starts the program.
#include "apps/brontal/program_engine.h"
#include "mainwindow/brontal_program.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/online_services.h"
#include "mainwindow/program_commands.h"
#include "appearance/picture_loader.h"
#include "core/system_facts.h"
#include "platform/forms/application.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/text/font_config_warm_up.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

namespace {

// Without a display the window system cannot be opened; say so in one line
// instead of the toolkit's abort.
bool DisplayAvailable()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "brontal: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    // The font configuration is read beside the application object's set-up,
    // which waits on the window system for most of its time.
    platform::text::FontConfigWarmUp fonts;
    platform::forms::Application app(argc, argv);
    fonts.Wait();
    QApplication::setApplicationName(QStringLiteral("Brontal"));
    QApplication::setOrganizationName(QStringLiteral("Velmori Software"));
    QApplication::setQuitOnLastWindowClosed(false); // only ShutdownProgram ends Brontal
    mainwindow::BrontalProgram program(QApplication::arguments());
    // The splash is up before the main window is built, which takes the longest.
    program.ShowSplashFirst();
    // The program's icon: the window manager's and the title bar's window-menu
    // icon, which the splash (no title bar, no task-bar entry) does without.
    const QString prefix = core::FindInstallPrefix(
        platform::sysinfo::ExecutableFolder(), qEnvironmentVariable("BRONTAL_STAGE_DIR"));
    const QString icon = prefix + QStringLiteral("/share/icons/hicolor/48x48/apps/brontal.png");
    if (QFileInfo(icon).isFile())
        QApplication::setWindowIcon(QIcon(appearance::LoadPictureFile(icon)));
    mainwindow::Manager::Services services;
    services.registry = &program.Registry();
    services.session = &program.Session();
    mainwindow::Manager window(program.State(), services);
    mainwindow::OnlineNetworkServices online(window, program.Registry());
    online.SetSession(&program.Session());
    program.UseNetwork(&online);
    window.SetNetwork(&online);
    brontal::ProgramEngine engine(window); // before the start-up, which shows the idle run state
    program.Start(window);
    window.SetExitSequence(&program.Exit());
    window.SetSettingsStore(&program.Settings());
    // The commands are in place before the hand-over runs its first one.
    mainwindow::QtFileChooser chooser(&window);
    mainwindow::ProgramCommands commands(window, chooser, &program.Exit());
    window.SetCommandSink(&commands);
    return app.exec();
}
