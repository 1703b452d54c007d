// screen-grab OUTPUT.png [DELAY_MS]: writes the whole screen of the current display
// as a PNG, after an optional wait, so a program started under Xvfb can be looked at.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen-grab OUTPUT.png [DELAY_MS]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const int delay = argc > 2 ? std::atoi(argv[2]) : 0;
    int result = 1;
    QTimer::singleShot(delay, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->grabWindow(0).save(output, "PNG"))
            result = 0;
        else
            std::fprintf(stderr, "screen-grab: could not grab or save the screen\n");
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
