// manager-shot: the main window as the program shows it after start-up, drawn
// offscreen into PNG files for reviewers. The captions that the language applier
// will give the window are set here from the English language file.
#include "appearance/language_files.h"
#include "appearance/themes.h"
#include "mainwindow/manager.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: manager-shot <output folder> [staged tree]\n";
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString stage = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(BRONTAL_STAGE_DIR);
    QDir().mkpath(output);

    mainwindow::BrontalState state;
    state.core.pixelTwips = core::ComputePixelTwips(15.0);
    state.core.screenExtent = { (1920 + 8) * 15, 1080 * 15 };
    state.core.programFolder = stage + QStringLiteral("/share/brontal/");
    state.core.systemFolder = stage + QStringLiteral("/share/");
    state.tables.scoreTable.Reset(24, 6, 3);
    state.window.WindowTitle = QStringLiteral("Brontal");

    mainwindow::Manager manager(state);
    appearance::ThemeApplier themes(appearance::ThemeRoot(state.core.systemFolder), state.core.programFolder,
        state.CurrentThemeName,
        appearance::ThemeTargets { state.theme, state.pictures, state.measures, state.core.pixelTwips,
            state.measurer, state.themedControls },
        &manager);
    const appearance::ThemeResult theme = themes.ApplyTheme();
    if (theme.outcome == appearance::ThemeOutcome::NoUsableTheme)
        err << "no usable theme below " << appearance::ThemeRoot(state.core.systemFolder) << "\n";
    manager.SetThemeFolder(themes.ThemeFolder());
    manager.RecolorPlainControls();

    manager.LoadAndApplyLanguage();
    manager.ShowAboutInfo();
    manager.OptionBox[14]->SetValue(true);

    manager.resize(1280, 800);
    manager.show();
    manager.ShowPage(0);
    manager.Form_Resize_Now();
    manager.Check_Explorer_Frames();
    QApplication::processEvents();

    bool ok = manager.grab().save(output + QStringLiteral("/manager.png"), "PNG");
    for (int n = 0; n < 24; ++n)
        if (n != 21 && n != 22)
            ok = manager.ControllerBox[size_t(n)]->grab().save(
                     output + QStringLiteral("/frame-%1.png").arg(n), "PNG")
                && ok;
    if (!ok) {
        err << "could not write the pictures into " << output << "\n";
        return 1;
    }
    err << "theme " << state.CurrentThemeName << ", language " << state.CurrentLanguageName << "\n";
    return 0;
}
