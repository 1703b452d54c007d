// The page view's side of page-paint-bench.sh, and the pixel rule both sides
// are judged by.
//   page-paint PAGE OUT.png      starts, shows the page, waits until its load has
//                                ended and the engine's frame passes the rule,
//                                writes that frame and exits; prints the ms from
//                                the start of main to that frame and the memory
//                                (PSS) of this process and of the engine's.
//   page-paint --check IMAGE     exit 0 when the picture passes the rule (the
//                                bench judges Chromium's screenshot with it).
//   page-paint --hostile PAGE HOSTILE...
//                                shows PAGE, then each hostile page (loaded or
//                                stopped at the view's bound; the last one held
//                                5 s), then PAGE again; prints the memory after
//                                PAGE alone and after all.
// On a window system (an X display) the frame judged is read from the screen.
// The rule: the page's end words, dark on white at the top left of the view,
// are drawn (the bench's pages have no other dark pixels there).
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

constexpr int LastHostileHeldMs = 5000;

// Proportional resident kilobytes of a process (its share of what it shares).
qint64 ProportionalKb(const QString& pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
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
    for (int i = 3; i < argc; ++i)
        if (!ShowPage(view, QString::fromLocal8Bit(argv[i]), false))
            return 1;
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
                "hostile-ms %lld\n",
        ownBefore, engineBefore, argc - 3, ownAfter, engineAfter, hostileMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since;
    since.start();
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return EndWordsDrawn(QImage(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    QApplication app(argc, argv);
    platform::webview::SetBackendModulePath(
        QStringLiteral(BRONTAL_STAGE_DIR "/lib/brontal/") + QLatin1String(platform::webview::BackendModuleName));
    if (argc >= 3 && std::strcmp(argv[1], "--hostile") == 0)
        return Hostile(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: page-paint PAGE.html OUT.png | --check IMAGE | --hostile PAGE HOSTILE...\n");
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
