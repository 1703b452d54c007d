// Time to the first paint of a page in the program's page view, for
// page-paint-bench.sh: starts, shows the page given, waits for the engine's
// first frame with the page drawn, writes it as a PNG and exits. Prints the
// milliseconds from the start of main to that frame and, with the page shown,
// the resident memory of this process and of the engine's processes.
#include "platform/inet/transfer.h"
#include "platform/webview/web_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <cstdio>

namespace {

// Resident kilobytes of a process, from /proc.
qint64 ResidentKb(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The engine's processes: every process whose parent is this one or one of them.
qint64 EngineResidentKb()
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
                total += ResidentKb(entry);
                grew = true;
            }
        }
    }
    return total;
}

bool Drawn(const QImage& image)
{
    // A blank view is one colour all over; the page's words are not.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: page-paint PAGE.html OUT.png\n");
        return 2;
    }
    platform::webview::SetBackendModulePath(
        QStringLiteral(BRONTAL_STAGE_DIR "/lib/brontal/") + QLatin1String(platform::webview::BackendModuleName));
    platform::inet::Transfer transfer;
    platform::webview::WebView view(transfer);
    view.resize(1024, 768);
    view.show();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!view.EngineWidget())
            return;
        const QImage frame = view.EngineWidget()->grab().toImage();
        if (!Drawn(frame))
            return;
        poll.stop();
        const qint64 painted = since.elapsed();
        frame.save(out);
        std::printf("first-paint-ms %lld rss-kb %lld engine-rss-kb %lld\n", painted,
            ResidentKb(QString::number(QCoreApplication::applicationPid())), EngineResidentKb());
        app.quit();
    });
    poll.start(5);
    view.Navigate(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(60000, &app, [&app] { app.exit(1); });
    return app.exec();
}
