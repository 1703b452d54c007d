// bare-window: the yardstick of the start-up bench, a Qt widgets window with
// nothing in it, shown as soon as the application object exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
