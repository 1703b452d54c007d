// quorva-shot: Quorva's help window as the program shows it, drawn into PNG files
// for reviewers, one per view.
//
//   quorva-shot [--theme NAME] [--screen] <output folder> [staged tree]
//
// Writes view-0.png (the pages), view-1.png (page index), view-2.png (search) and
// view-3.png (question form), with the English help texts and the home page of the
// staged tree; the search view shows the results of a search for "disk test".
// Under the offscreen platform (the default) the window is drawn into the
// pictures; with --screen they are taken from the display.
#include "help/manager.h"
#include "help/quorva_start.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

struct Options {
    QString theme;
    bool screen = false;
    QString output;
    QString stage = QStringLiteral(BRONTAL_STAGE_DIR);
};

bool ParseOptions(const QStringList& args, Options& options)
{
    QStringList rest;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--theme") && i + 1 < args.size())
            options.theme = args[++i];
        else if (arg == QLatin1String("--screen"))
            options.screen = true;
        else if (arg.startsWith(QLatin1String("--")))
            return false;
        else
            rest << arg;
    }
    if (rest.isEmpty() || rest.size() > 2)
        return false;
    options.output = rest[0];
    if (rest.size() > 1)
        options.stage = rest[1];
    return true;
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    Options options;
    if (!ParseOptions(QApplication::arguments(), options)) {
        err << "usage: quorva-shot [--theme NAME] [--screen] <output folder> [staged tree]\n";
        return 2;
    }
    if (!QDir().mkpath(options.output)) {
        err << "could not create " << options.output << "\n";
        return 1;
    }

    help::Quorva state;
    core::ScreenFacts screen;
    screen.widthPixels = 1920;
    screen.heightPixels = 1080;
    help::InitMetrics(state, screen, options.stage);
    const QString language
        = options.stage + QStringLiteral("/share/brontal/data/languages/english/brontal.rlp");
    if (!help::ReadCommandLine(state.values, { language }, QDir::currentPath())) {
        err << "no help language file at " << language << "\n";
        return 1;
    }
    if (!options.theme.isEmpty())
        state.values.CurrentThemeName = options.theme + QLatin1Char('/');

    help::Manager window(state);
    window.resize(1024, 720);
    window.Load();
    if (!options.theme.isEmpty()
        && !window.CurrentThemeFolder().endsWith(QLatin1Char('/') + options.theme + QLatin1Char('/'))) {
        err << "no theme named " << options.theme << "\n";
        return 1;
    }
    window.SetTextBoxText(0, QStringLiteral("Ada Lovelace"));
    window.SetTextBoxText(1, QStringLiteral("ada@example.invalid"));
    window.SetTextBoxText(2, QStringLiteral("The disk test stops"));

    const int settleMs = options.screen ? 300 : 0;
    bool ok = true;
    for (int view = 0; view < 4; ++view) {
        window.RunHelpCommand(help::PagesCommand + view);
        if (view == help::SearchView) {
            window.WriteBox[0]->SetText(QStringLiteral("disk test"));
            window.RunSearch();
        }
        Settle(settleMs);
        QApplication::processEvents();
        QPixmap picture;
        if (options.screen) {
            if (QScreen* primary = QGuiApplication::primaryScreen())
                picture = primary->grabWindow(0);
        } else {
            picture = window.grab();
        }
        const QString name = QStringLiteral("view-%1.png").arg(view);
        if (picture.isNull() || !picture.save(options.output + QLatin1Char('/') + name, "PNG")) {
            err << "could not write " << options.output << "/" << name << "\n";
            ok = false;
        }
    }
    err << "theme " << state.values.CurrentThemeName << "\n";
    return ok ? 0 : 1;
}
