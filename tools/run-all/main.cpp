// run-all: Brontal's real window, started as the program starts it (with a
// fresh settings folder, so the user's own settings stay untouched), on a
// private X server; every test selected and run through the run command (or
// the engine itself while no command dispatcher takes command 50); then each
// test's result row, or "not run", on standard output.
//
//   run-all [--tests LIST] [--exclusive] [--use-display]
//
// LIST: test numbers 0 to 23, comma separated (all 24 by default). --exclusive
// runs the exclusive run (command 52). --use-display shows the window on the
// display in $DISPLAY instead of a private Xvfb. Exit status 0 when a run took
// place, 1 when none could start, 77 when Xvfb is not installed (outside CI).
#include "common/running_program.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

namespace {

struct Options {
    std::vector<int> tests;
    bool exclusive = false;
    bool useDisplay = false;
};

bool ParseTests(const QString& list, std::vector<int>& tests)
{
    tests.clear();
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int test = part.trimmed().toInt(&ok);
        if (!ok || test < 0 || test >= appearance::TestCount)
            return false;
        tests.push_back(test);
    }
    return !tests.empty();
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int t = 0; t < appearance::TestCount; ++t)
        options.tests.push_back(t);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--tests") && i + 1 < argc) {
            if (!ParseTests(QString::fromLocal8Bit(argv[++i]), options.tests))
                return false;
        } else if (arg == QLatin1String("--exclusive"))
            options.exclusive = true;
        else if (arg == QLatin1String("--use-display"))
            options.useDisplay = true;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    QTextStream err(stderr);
    if (!ParseOptions(argc, argv, options)) {
        err << "usage: run-all [--tests 0,1,...,23] [--exclusive] [--use-display]\n";
        return 2;
    }

    std::unique_ptr<testsupport::XvfbServer> xserver;
    if (!options.useDisplay) {
        // Under CI a missing or silent Xvfb is a failure, never a skip.
        if (!testsupport::XvfbServer::Installed()) {
            err << "run-all: Xvfb is not installed\n";
            return testsupport::XvfbServer::MustRun() ? 1 : 77;
        }
        xserver = std::make_unique<testsupport::XvfbServer>();
        if (xserver->DisplayName().isEmpty()) {
            err << "run-all: Xvfb did not start\n";
            return 1;
        }
        qputenv("DISPLAY", xserver->DisplayName());
    } else if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        err << "run-all: no DISPLAY to use\n";
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    // A settings and data folder of its own: the run writes its settings at
    // exit and its results nowhere else.
    QTemporaryDir home;
    if (!home.isValid()) {
        err << "run-all: no temporary folder\n";
        return 1;
    }
    // The sound server stays reachable where it was before the runtime folder moves.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && !runtime.isEmpty())
        qputenv("PULSE_SERVER", ("unix:" + runtime + "/pulse/native").toLocal8Bit());
    devtools::UsePrivateHome(home.path(), BRONTAL_STAGE_DIR);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brontal"));
    QApplication::setOrganizationName(QStringLiteral("Velmori Software"));
    QApplication::setQuitOnLastWindowClosed(false);

    devtools::RunningProgram running;
    mainwindow::Manager& window = running.window;
    if (!running.WaitForWindow(20000)) {
        err << "run-all: the main window did not come up\n";
        return 1;
    }
    // Whatever the start-up put in front (the tip of the day) goes away.
    devtools::RunUntil([] { return false; }, 300);
    window.Frames().HideFrame(mainwindow::TipFrame);

    mainwindow::BrontalState& state = window.State();
    state.testSelection = {};
    for (int t : options.tests)
        state.testSelection[size_t(t)] = true;

    // The run command when the window's dispatcher takes it; the engine itself otherwise.
    const int mode = options.exclusive ? bench::ExclusiveRunMode : bench::NormalRunMode;
    constexpr int NoMode = 12345;
    state.run.LastRunMode = NoMode;
    window.RunCommand(-1, 0, options.exclusive ? 52 : 50);
    QString through = QStringLiteral("command ") + QString::number(options.exclusive ? 52 : 50);
    if (state.run.LastRunMode == NoMode) {
        through = QStringLiteral("the engine (no dispatcher took the command)");
        window.Frames().ShowFrame(mainwindow::RunFrame);
        window.Engine().RunBenchmarks(mode);
    }

    QTextStream out(stdout);
    const appearance::TextTables& texts = state.texts;
    out << "Run through " << through << ": " << window.FrameLabel[16]->Caption() << " - "
        << window.FrameLabel[17]->Caption() << "\n";
    const QString done = texts.LanguageText(222);
    int row = 0;
    for (int t = 0; t < appearance::TestCount; ++t) {
        if (!state.testSelection[size_t(t)])
            continue;
        const bool ran = !done.isEmpty() && state.run.ProgressList.CellOr(1, row++) == done;
        out << QStringLiteral("%1 %2: ").arg(t, 2).arg(texts.TestName(t));
        if (!ran) {
            out << "not run\n";
            continue;
        }
        QStringList fields;
        for (int field = 0; field < bench::ResultFieldCount; ++field)
            fields << state.tables.scoreTable.Cell(t, field, 0);
        out << fields.join(QStringLiteral(" | ")) << "\n";
    }
    out.flush();
    return state.run.LastRunRefused ? 1 : 0;
}
