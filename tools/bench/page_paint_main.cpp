// The page view's side of page-paint-bench.sh, and the pixel rule both sides
// are judged by.
//   page-paint PAGE OUT.png      starts, shows the page, waits until its load has
//                                ended and the engine's frame passes the rule,
//                                writes that frame and exits; prints the ms from
//                                the start of main to that frame and the memory
//                                (PSS) of this process and of the engine's.
//   page-paint --check IMAGE     exit 0 when the picture passes the rule (the
//                                bench judges Chromium's screenshot with it).
//   page-paint --first-show PAGE RUNS
//                                the first show of a web page in a maximised
//                                window, as the main window shows its web page,
//                                each run a process of its own on a private X
//                                server with a window manager: the window's
//                                longest pause from the show until the page is
//                                drawn, seen from outside (_NET_WM_PING), its
//                                resident memory before the show, and whether
//                                it kept its X window and its maximised state;
//                                as this user and, when that is root, also as
//                                a plain user (nobody), whose engine keeps its
//                                sandbox.
//   page-paint --hostile PAGE HOSTILE...
//                                shows PAGE, then each hostile page (loaded or
//                                stopped at the view's bound; the last one held
//                                5 s), then PAGE again; prints the memory after
//                                PAGE alone and after all, and the window's
//                                longest pause while the hostile pages loaded.
// On a window system (an X display) the frame judged is read from the screen.
// The rule: the page's end words, dark on white at the top left of the view,
// are drawn (the bench's pages have no other dark pixels there).
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"
#include "support/process_usage.h"

#include "window_ping.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr int LastHostileHeldMs = 5000;

// Proportional resident kilobytes of a process (its share of what it shares).
qint64 ProportionalKb(const QString& pid)
{
    return std::max<qint64>(0, testsupport::ProcNumber(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:"));
}

// The engine's processes: every process whose parent is this one or one of them.
qint64 EngineProportionalKb()
{
    QList<QString> ours { QString::number(QCoreApplication::applicationPid()) };
    qint64 total = 0;
    bool grew = true;
    QSet<QString> seen;
    while (grew) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (seen.contains(entry) || !entry.front().isDigit())
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            const QString parent = QString::fromLatin1(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1));
            if (ours.contains(parent)) {
                ours << entry;
                seen.insert(entry);
                total += ProportionalKb(entry);
                grew = true;
            }
        }
    }
    return total;
}

qint64 OwnProportionalKb() { return ProportionalKb(QString::number(QCoreApplication::applicationPid())); }

// The end words are drawn: enough dark pixels in the top left 600 x 100 pixels.
bool EndWordsDrawn(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < std::min(100, image.height()); ++y)
        for (int x = 0; x < std::min(600, image.width()); ++x)
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return dark >= 200;
}

// What the view shows: on a window system, read from the screen (what the engine
// drew there, not what it would draw for a grab); offscreen, its drawing.
QImage Frame(platform::webview::WebView& view)
{
    if (QGuiApplication::platformName() == u"offscreen")
        return view.EngineWidget()->grab().toImage();
    const QPoint at = view.mapToGlobal(QPoint(0, 0));
    return view.screen()->grabWindow(0, at.x(), at.y(), view.width(), view.height()).toImage();
}

// Shows address in view and waits until its load has ended and its frame passes
// the rule (drawn: false, only the end of the load); false after the bound.
bool ShowPage(platform::webview::WebView& view, const QString& address, bool drawn, QImage* frame = nullptr)
{
    bool ended = false;
    const QMetaObject::Connection told = QObject::connect(
        &view, &platform::webview::WebView::NavigateComplete, [&ended] { ended = true; });
    view.Navigate(address);
    QEventLoop turn;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &turn, &QEventLoop::quit);
    tick.start(5);
    QElapsedTimer waited;
    waited.start();
    bool shown = false;
    while (!shown && waited.elapsed() < 60000) {
        turn.exec();
        if (!ended || !view.EngineWidget())
            continue;
        if (!drawn) {
            shown = true;
            break;
        }
        const QImage image = Frame(view);
        if (EndWordsDrawn(image)) {
            if (frame)
                *frame = image;
            shown = true;
        }
    }
    QObject::disconnect(told);
    return shown;
}

// Nanoseconds this thread has spent ready to run while the processor ran others.
qint64 WaitedForProcessorNs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    return stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ').value(1).toLongLong() : 0;
}

int Hostile(int argc, char** argv)
{
    platform::inet::Transfer transfer;
    platform::webview::WebView view(transfer);
    view.resize(1024, 768);
    view.show();
    const QString ordinary = QString::fromLocal8Bit(argv[2]);
    if (!ShowPage(view, ordinary, true))
        return 1;
    const qint64 ownBefore = OwnProportionalKb();
    const qint64 engineBefore = EngineProportionalKb();
    QElapsedTimer took;
    took.start();
    // The window thread's longest gap between two turns of its loop while the
    // hostile pages load: the time between ticks less the time it waited for a
    // processor others held, so that a loaded machine's share is not counted.
    qint64 longestPauseMs = 0;
    QElapsedTimer since;
    qint64 waited = WaitedForProcessorNs();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 nowWaited = WaitedForProcessorNs();
        longestPauseMs = std::max(longestPauseMs, since.restart() - (nowWaited - waited) / 1000000);
        waited = nowWaited;
    });
    since.start();
    tick.start();
    for (int i = 3; i < argc; ++i)
        if (!ShowPage(view, QString::fromLocal8Bit(argv[i]), false))
            return 1;
    tick.stop();
    const qint64 hostileMs = took.elapsed();
    // The last hostile page stays a while (an animated one runs meanwhile).
    QEventLoop held;
    QTimer::singleShot(LastHostileHeldMs, &held, &QEventLoop::quit);
    held.exec();
    if (!ShowPage(view, ordinary, true))
        return 1;
    const qint64 ownAfter = OwnProportionalKb();
    const qint64 engineAfter = EngineProportionalKb();
    std::printf("one-page-pss-kb %lld engine-pss-kb %lld after-%d-hostile-pss-kb %lld engine-pss-kb %lld "
                "hostile-ms %lld longest-pause-ms %lld\n",
        ownBefore, engineBefore, argc - 3, ownAfter, engineAfter, hostileMs, longestPauseMs);
    return 0;
}

// Turns the event loop until done() or the bound; false after the bound.
bool TurnUntil(const std::function<bool()>& done, int boundMs)
{
    QEventLoop turn;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &turn, &QEventLoop::quit);
    tick.start(20);
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > boundMs)
            return false;
        turn.exec();
    }
    return true;
}

// One first show, the process's side: a maximised window whose web view waits in
// a hidden panel, as the main window holds its web page. Prints "window ID
// rss-kb N" once the window is up, shows the panel when told "show" on the
// standard input, then prints "drawn-ms N same-window 0|1 maximised 0|1" once
// the page is on the screen.
int FirstShowOnce(const QString& page)
{
    platform::inet::Transfer transfer;
    QWidget window;
    window.resize(1024, 768);
    auto* panel = new QWidget(&window);
    panel->hide();
    auto* view = new platform::webview::WebView(transfer, panel);
    view->SetLoadWhenShown(true);
    view->Navigate(page);
    window.showMaximized();
    if (!TurnUntil([&] { return window.windowHandle()->isExposed() && window.isMaximized(); }, 20000))
        return 1;
    TurnUntil([] { return false; }, 300); // the window manager's last moves
    const WId before = window.winId();
    std::printf("window %llu rss-kb %lld\n", static_cast<unsigned long long>(before), testsupport::CurrentMemoryKiB());
    std::fflush(stdout);
    // Told on the standard input, read as the event loop turns: the window
    // answers meanwhile, as it would between a user's clicks.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 1;
    QSocketNotifier told(input.handle(), QSocketNotifier::Read);
    QByteArray line;
    QObject::connect(&told, &QSocketNotifier::activated, [&] {
        char byte = 0;
        while (!line.endsWith('\n') && ::read(input.handle(), &byte, 1) == 1)
            line += byte;
        if (line.endsWith('\n') || line.isEmpty())
            told.setEnabled(false);
    });
    if (!TurnUntil([&] { return !told.isEnabled(); }, 120000) || line.trimmed() != "show")
        return 1;
    QElapsedTimer shown;
    shown.start();
    panel->setGeometry(window.rect());
    view->setGeometry(panel->rect());
    panel->show();
    const bool drawn = TurnUntil([&] {
        if (view->Busy() || !view->EngineWidget())
            return false;
        const QPoint at = view->mapToGlobal(QPoint(0, 0));
        return EndWordsDrawn(window.screen()->grabWindow(0, at.x(), at.y(), 600, 100).toImage());
    }, 60000);
    if (!drawn)
        return 1;
    std::printf("drawn-ms %lld same-window %d maximised %d\n", shown.elapsed(), int(window.winId() == before),
        int(window.isMaximized()));
    return 0;
}

// The plain user the first show runs as besides root: nobody, whose engine
// keeps its sandbox on.
constexpr uint PlainUser = 65534;

// The first show, run runs times, each in a process of its own on a private X
// server with a window manager, its window pinged from here; as this user, and
// when that is root (whose engine runs without its sandbox) as a plain user too.
// One line of medians for each.
int FirstShowRuns(const windowping::PrivateDisplay& display, const QString& self, const QString& page, int runs,
    bool plainUser)
{
    const char* who = plainUser ? "plain user" : ::geteuid() == 0 ? "root" : "this user";
    std::vector<double> stalls, drawnMs, residentKb;
    int kept = 0, maximised = 0;
    for (int run = 1; run <= runs; ++run) {
        QTemporaryDir home;
        QString shown = page;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (plainUser) {
            // A home of its own, the page in it, and nothing of this user's run time folder.
            shown = home.filePath(QStringLiteral("page.html"));
            QFile::copy(page, shown);
            const QString runtime = home.filePath(QStringLiteral("runtime"));
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString& path : { home.path(), shown, runtime })
                if (::chown(QFile::encodeName(path).constData(), PlainUser, PlainUser) != 0) {
                    std::fprintf(stderr, "page-paint: %s cannot be handed to the plain user\n", qPrintable(path));
                    return 1;
                }
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
            environment.insert(QStringLiteral("USER"), QStringLiteral("nobody"));
            environment.insert(QStringLiteral("LOGNAME"), QStringLiteral("nobody"));
        }
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
        QProcess shower;
        shower.setProcessEnvironment(environment);
        shower.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (plainUser)
            shower.start(QStringLiteral("setpriv"), { QStringLiteral("--reuid=%1").arg(PlainUser),
                QStringLiteral("--regid=%1").arg(PlainUser), QStringLiteral("--clear-groups"), self,
                QStringLiteral("--first-show-once"), shown });
        else
            shower.start(self, { QStringLiteral("--first-show-once"), shown });
        const auto line = [&shower](int boundMs) {
            QElapsedTimer waited;
            waited.start();
            while (!shower.canReadLine() && waited.elapsed() < boundMs && shower.state() != QProcess::NotRunning)
                shower.waitForReadyRead(100);
            return QString::fromLocal8Bit(shower.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        const QStringList up = line(30000);
        if (up.value(0) != u"window") {
            std::fprintf(stderr, "run %d (%s): the window did not come up\n", run, who);
            continue;
        }
        windowping::Probe probe(display.Name(), up.value(1).toUInt());
        QElapsedTimer settle;
        settle.start();
        while (probe.TakeLongest() < 0 && settle.elapsed() < 5000)
            QThread::msleep(20);
        QThread::msleep(300);
        probe.TakeLongest(); // the pauses before the show are not its
        shower.write("show\n");
        shower.waitForBytesWritten();
        const QStringList end = line(90000);
        const double stall = probe.TakeLongest();
        shower.closeWriteChannel();
        if (!shower.waitForFinished(10000))
            shower.kill();
        if (end.value(0) != u"drawn-ms") {
            std::fprintf(stderr, "run %d (%s): the page was not drawn\n", run, who);
            continue;
        }
        stalls.push_back(stall);
        drawnMs.push_back(end.value(1).toDouble());
        residentKb.push_back(up.value(3).toDouble());
        kept += end.value(3).toInt();
        maximised += end.value(5).toInt();
        std::printf("run %d (%s): longest pause %.0f ms, drawn after %.0f ms, idle RSS before the show %.0f kB, "
                    "same X window %d, maximised %d\n",
            run, who, stall, drawnMs.back(), residentKb.back(), end.value(3).toInt(), end.value(5).toInt());
        std::fflush(stdout);
    }
    if (stalls.empty())
        return 1;
    const auto spread = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        return QStringLiteral("%1 (%2-%3)").arg(median, 0, 'f', 0).arg(values.front(), 0, 'f', 0)
            .arg(values.back(), 0, 'f', 0).toStdString();
    };
    std::printf("first show as %s, median (lowest-highest) of %zu runs: longest pause %s ms; drawn after %s ms; "
                "idle RSS before it %s kB; kept its X window %d, stayed maximised %d\n",
        who, stalls.size(), spread(stalls).c_str(), spread(drawnMs).c_str(), spread(residentKb).c_str(), kept,
        maximised);
    std::fflush(stdout);
    return 0;
}

int FirstShow(const QString& self, const QString& page, int runs)
{
    const windowping::PrivateDisplay display;
    if (display.Name().isEmpty() || !display.Managed()) {
        std::fprintf(stderr, "page-paint: no X server with a window manager (Xvfb, openbox)\n");
        return 1;
    }
    int failed = FirstShowRuns(display, self, page, runs, false);
    if (::geteuid() == 0)
        failed |= FirstShowRuns(display, self, page, runs, true);
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since;
    since.start();
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return EndWordsDrawn(QImage(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--first-show") == 0) {
        // Only the runs show windows, on an X server of the bench's own.
        QCoreApplication app(argc, argv);
        return FirstShow(QCoreApplication::applicationFilePath(), QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    QApplication app(argc, argv);
    platform::webview::SetBackendModulePath(
        QStringLiteral(BRONTAL_STAGE_DIR "/lib/brontal/") + QLatin1String(platform::webview::BackendModuleName));
    if (argc >= 3 && std::strcmp(argv[1], "--hostile") == 0)
        return Hostile(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first-show-once") == 0)
        return FirstShowOnce(QString::fromLocal8Bit(argv[2]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: page-paint PAGE.html OUT.png | --check IMAGE | --hostile PAGE HOSTILE... | "
                             "--first-show PAGE RUNS\n");
        return 2;
    }
    platform::inet::Transfer transfer;
    platform::webview::WebView view(transfer);
    view.resize(1024, 768);
    view.show();
    QImage frame;
    if (!ShowPage(view, QString::fromLocal8Bit(argv[1]), true, &frame))
        return 1;
    const qint64 painted = since.elapsed();
    frame.save(QString::fromLocal8Bit(argv[2]));
    std::printf("painted-ms %lld pss-kb %lld engine-pss-kb %lld\n", painted, OwnProportionalKb(),
        EngineProportionalKb());
    return 0;
}
