// bare-window [WIDTH HEIGHT]: the yardstick of the start-up bench, a Qt widgets
// window with nothing in it, shown as soon as the application object exists, at
// the size given (the bench gives Brontal's main window's), else 640x480.
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 0;
    const int height = argc > 2 ? std::atoi(argv[2]) : 0;
    QWidget window;
    window.resize(width > 0 ? width : 640, height > 0 ? height : 480);
    window.show();
    return app.exec();
}
