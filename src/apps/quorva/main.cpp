// Quorva's main(): checks for a display, reads the command line, refuses to run
// without its language file, then builds the help window and runs it.
#include "core/registry_access.h"
#include "appearance/picture_loader.h"
#include "core/system_facts.h"
#include "help/manager.h"
#include "help/quorva_start.h"
#include "platform/forms/application.h"
#include "platform/sysinfo/sysinfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <cstdio>

namespace {

// The offscreen platform needs no display. Otherwise, either display variable being set is enough.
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
        std::fprintf(stderr, "quorva: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorva"));
    QApplication::setOrganizationName(QStringLiteral("Velmori Software"));

    help::Quorva state;
    const QString prefix = core::FindInstallPrefix(
        platform::sysinfo::ExecutableFolder(), qEnvironmentVariable("BRONTAL_STAGE_DIR"));
    // Metrics come from the screen facts and the install prefix, before the command line is read.
    help::InitMetrics(state, core::ReadScreenFacts(), prefix);
    // The arguments are given without the program's own name, along with the current directory. On
    // failure, a critical box names the language file and the program ends with 1 before any
    // window is built.
    if (!help::ReadCommandLine(state.values, QApplication::arguments().mid(1), QDir::currentPath())) {
        QMessageBox::critical(nullptr, help::FatalErrorTitle, help::LanguageFileRefusal(state.values.languageFile),
            QMessageBox::Ok);
        return 1;
    }
    const QString icon = prefix + QStringLiteral("/share/icons/hicolor/48x48/apps/brontal.png");
    if (QFileInfo(icon).isFile())
        QApplication::setWindowIcon(QIcon(appearance::LoadPictureFile(icon)));

    // The user file is the default one, and the machine file is under the prefix's share folder.
    core::Registry registry(
        core::Registry::DefaultUserFile(), core::Registry::MachineFileIn(prefix + QStringLiteral("/share")));
    help::Manager::Services services;
    services.registry = &registry;
    help::Manager window(state, services);
    // The designed size where the screen allows it, in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = window.size().boundedTo(room.size());
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
    }
    // The window is loaded only after its geometry is set.
    window.Load();
    return app.exec();
}
