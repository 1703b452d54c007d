// The main window's title bar under a real window manager: a private Xvfb with
// openbox on it, and real pointer clicks from the X server's test extension. A
// double click on the title bar maximises a normal window; a press alone does
// not hand the pointer to the window manager's move. While a question is up the
// title bar's own commands start nothing; the window still moves and closes.
#include "mainwindow/manager_world.h"
#include "support/x_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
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
    void Press()
    {
        button(display, 1, True, 0);
        XFlush(display);
    }
    void Release()
    {
        button(display, 1, False, 0);
        XFlush(display);
    }
    void Click()
    {
        Press();
        Release();
    }
};

// Puts the pointer on `at` (screen pixels) and waits until the program sees it there.
::testing::AssertionResult PointerAt(FakeInput& input, const QPoint& at)
{
    input.MoveTo(at);
    if (QTest::qWaitFor([&] { return QCursor::pos() == at; }, 5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pointer at " << QCursor::pos().x() << "," << QCursor::pos().y()
                                         << ", wanted " << at.x() << "," << at.y();
}

// Counts the mouse releases the program has handled in a window.
struct ReleaseCounter : QObject {
    explicit ReleaseCounter(QWindow* window)
        : window(window)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
    QWindow* window;
    int count = 0;
};

TEST(TitleBarOnX, ADoubleClickOnTheTitleMaximisesUnderAWindowManager)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    FakeInput input;
    ASSERT_TRUE(input.Usable()) << "the X test extension could not be loaded";
    ASSERT_TRUE(testsupport::WindowManagerReady(input.display));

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
    ASSERT_TRUE(PointerAt(input, target));
    // Two clicks are a double click however long a busy machine keeps this
    // process from sending the second.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int interval = hints.mouseDoubleClickInterval();
    hints.setMouseDoubleClickInterval(60000);
    input.Click();
    input.Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.isMaximized(); }, 30000))
        << "the second click never reached the window";
    hints.setMouseDoubleClickInterval(interval);
}

// With the exit question up, the title bar's next-theme and help buttons and its
// icon (the window menu) start nothing; its close button still asks to exit, and
// dragging the title still moves the window.
TEST(TitleBarOnX, BehindTheExitQuestionTheTitleBarOnlyMovesAndClosesTheWindow)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    FakeInput input;
    ASSERT_TRUE(input.Usable()) << "the X test extension could not be loaded";
    ASSERT_TRUE(testsupport::WindowManagerReady(input.display));

    QStringList commands;
    mainwindow::Manager::Services services;
    services.windowCommand = [&commands](int n) { commands << QString::number(n); };
    testing_support::ManagerWorld world(500, 360, services);
    mainwindow::Manager& m = world.M();
    int windowMenus = 0;
    QObject::connect(&m, &mainwindow::Manager::WindowMenuRequested, [&windowMenus] { ++windowMenus; });
    m.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.ShowExitDialog();
    ASSERT_TRUE(m.ControllerBox[mainwindow::ExitFrame]->isVisible());

    // A click is handled once the program has seen its release: only then does the
    // pointer move on, or the release would land beside the button it pressed.
    ReleaseCounter releases(m.windowHandle());
    const auto click = [&](const QWidget& control) {
        const int before = releases.count;
        if (!PointerAt(input, control.mapToGlobal(control.rect().center())))
            return false;
        input.Click();
        return QTest::qWaitFor([&] { return releases.count > before; }, 5000);
    };
    const std::initializer_list<const QWidget*> blocked { m.FormControl[0], m.FormControl[1], m.FormIcon };
    for (const QWidget* command : blocked)
        ASSERT_TRUE(click(*command)) << "a click never arrived";
    ASSERT_TRUE(click(*m.FormControl[4])) << "the close button's click never arrived";
    EXPECT_EQ(commands, QStringList { QStringLiteral("4") });
    EXPECT_EQ(windowMenus, 0);
    EXPECT_FALSE(m.MenuBox[0]->isVisible());
    EXPECT_TRUE(m.ControllerBox[mainwindow::ExitFrame]->isVisible());

    // Dragged by its title, the window follows the pointer.
    const QPoint before = m.frameGeometry().topLeft();
    const QWidget& title = *m.FormImage;
    const QPoint grab
        = m.mapToGlobal(QPoint(m.width() / 3, title.mapTo(&m, QPoint(0, title.height() / 2)).y()));
    ASSERT_TRUE(PointerAt(input, grab));
    input.Press();
    // The window manager takes the move over once it has been asked to: the
    // pointer goes on until the window follows it (or has gone far enough that it
    // should have).
    const auto moved = [&] {
        QApplication::processEvents();
        return m.frameGeometry().topLeft() != before;
    };
    for (int step = 1; step <= 60 && !moved(); ++step)
        ASSERT_TRUE(PointerAt(input, grab + QPoint(2 * step, step)));
    input.Release();
    EXPECT_TRUE(QTest::qWaitFor(moved, 5000)) << "the window stayed at " << before.x() << "," << before.y();
    EXPECT_EQ(commands, QStringList { QStringLiteral("4") });
    EXPECT_TRUE(m.ControllerBox[mainwindow::ExitFrame]->isVisible());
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
