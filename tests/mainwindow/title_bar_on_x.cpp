// The main window's title bar under a real window manager: a private Xvfb with
// openbox on it, and real pointer clicks from the X server's test extension. A
// double click on the title bar maximises a normal window; a press alone does
// not hand the pointer to the window manager's move.
#include "mainwindow/manager_world.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

bool onX = false;
QProcess* windowManager = nullptr;

// The X server's test extension, as libXtst offers it (loaded when present).
struct FakeInput {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned int, Bool, unsigned long);
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    Motion motion = library ? reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
    Button button = library ? reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    Display* display = XOpenDisplay(nullptr);

    ~FakeInput()
    {
        if (display)
            XCloseDisplay(display);
        if (library)
            dlclose(library);
    }
    bool Usable() const { return motion && button && display; }
    void MoveTo(const QPoint& at)
    {
        motion(display, -1, at.x(), at.y(), 0);
        XFlush(display);
    }
    void Click()
    {
        button(display, 1, True, 0);
        button(display, 1, False, 0);
        XFlush(display);
    }
};

// Whether the window manager has taken `window` in: it sits in a frame of the
// manager's instead of on the root window.
bool Framed(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return parent != root;
}

// openbox claims the screen before it takes windows in: a window mapped in
// between stays unmanaged and is never shown. Ready once a probe window of our
// own is framed (a new probe each try, in case one was passed over).
bool WindowManagerReady(Display* display)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < testsupport::XvfbServer::StartMs()) {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, probe);
        XFlush(display);
        const bool framed = QTest::qWaitFor([&] { return Framed(display, probe); }, 500);
        XDestroyWindow(display, probe);
        XFlush(display);
        if (framed)
            return true;
    }
    return false;
}

TEST(TitleBarOnX, ADoubleClickOnTheTitleMaximisesUnderAWindowManager)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    FakeInput input;
    ASSERT_TRUE(input.Usable()) << "the X test extension could not be loaded";
    ASSERT_TRUE(WindowManagerReady(input.display));

    testing_support::ManagerWorld world(500, 360);
    mainwindow::Manager& m = world.M();
    m.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    ASSERT_FALSE(m.isMaximized());
    // openbox activates a new window once it has placed it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    const QWidget& title = *m.FormImage;
    // The middle of the window's width: the title picture reaches beyond the window.
    const QPoint target = m.mapToGlobal(QPoint(m.width() / 2, title.mapTo(&m, QPoint(0, title.height() / 2)).y()));
    input.MoveTo(target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == target; }, 5000))
        << "pointer at " << QCursor::pos().x() << "," << QCursor::pos().y() << ", wanted " << target.x() << ","
        << target.y();
    input.Click();
    input.Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.isMaximized(); }, 5000))
        << "the second click never reached the window";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<testsupport::XvfbServer> server;
    if (testsupport::XvfbServer::Installed())
        server = std::make_unique<testsupport::XvfbServer>();
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    onX = server && !server->DisplayName().isEmpty() && !openbox.isEmpty();
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    if (onX) {
        qputenv("DISPLAY", server->DisplayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        QProcess manager;
        if (onX) {
            manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            manager.start(openbox, { QStringLiteral("--sm-disable") });
            windowManager = &manager;
        }
        result = RUN_ALL_TESTS();
        if (windowManager) {
            manager.terminate();
            manager.waitForFinished(5000);
        }
    }
    return result;
}
