// The page view under a real window system: a private Xvfb with openbox, as on a
// desktop. The first page shown in a window keeps that window (its X window and
// its maximised state) and is drawn on the screen in software (no shader is
// compiled on the window's thread) and, without the sandbox, no zygote waited
// for; the window's stalls while the engine starts are read from outside with
// the window manager's ping and printed; nothing is written under the user's
// folders (no shader cache either). A frame the window
// puts over the page is drawn over it on the screen and takes the clicks there,
// and a page whose window is locked takes no click, through real X input. A
// renderer grown past its bound by a small page is made anew, and the memory of
// the program and its engine stays near what an ordinary page leaves. The
// engine's start, in a program of its own, prints nothing on the terminal, and
// run as a plain user (nobody) its sandbox is on.
#include "platform/webview/web_view.h"

#include "support/pixel_probe.h"
#include "support/staged_modules.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QQuickWidget>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
// Last: Xlib's macros would break the headers above.
#include "support/x_test_input.h"
#include <X11/keysym.h>

namespace {

bool onX = false;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

// Pings a window as a window manager does (_NET_WM_PING) from a thread and
// connection of its own, one ping at a time, and keeps the longest wait for an
// answer: how long the window's event loop did not turn.
class PingProbe {
public:
    explicit PingProbe(uint32_t window)
        : target(window)
    {
        thread = std::thread([this] { Run(); });
    }
    ~PingProbe() { Stop(); }

    // The window, when the program made a new one (the probe then pings that).
    void Follow(uint32_t window) { target = window; }
    double Stop()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return longestMs;
    }
    int Answers() const { return answers; }

private:
    void Run()
    {
        using Clock = std::chrono::steady_clock;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Qt answers on the root window, for the structure mask.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
        const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
        uint32_t serial = 1;
        uint32_t sentTo = 0;
        bool waiting = false;
        Clock::time_point sent;
        while (!stop) {
            const uint32_t window = target;
            if (!waiting || window != sentTo) {
                xcb_client_message_event_t event {};
                event.response_type = XCB_CLIENT_MESSAGE;
                event.format = 32;
                event.window = window;
                event.type = protocols;
                event.data.data32[0] = ping;
                event.data.data32[1] = serial;
                event.data.data32[2] = window;
                xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
                xcb_flush(connection);
                if (!waiting)
                    sent = Clock::now();
                waiting = true;
                sentTo = window;
            }
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->data.data32[0] == ping
                    && message->data.data32[1] == serial && waiting) {
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    longestMs = std::max(longestMs.load(), ms);
                    ++answers;
                    ++serial;
                    waiting = false;
                }
                free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        xcb_disconnect(connection);
    }

    std::atomic<uint32_t> target;
    std::atomic<bool> stop { false };
    std::atomic<double> longestMs { 0 };
    std::atomic<int> answers { 0 };
    std::thread thread;
};

// Whether the X window exists and the window manager has it maximised both ways.
struct XWindowFacts {
    bool exists = false;
    bool maximised = false;
};

XWindowFacts ReadWindow(uint32_t window)
{
    XWindowFacts facts;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    facts.exists = attributes != nullptr;
    free(attributes);
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t vertical = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    if (property) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
        const int count = xcb_get_property_value_length(property) / int(sizeof(xcb_atom_t));
        bool v = false, h = false;
        for (int i = 0; i < count; ++i) {
            v = v || atoms[i] == vertical;
            h = h || atoms[i] == horizontal;
        }
        facts.maximised = v && h;
        free(property);
    }
    xcb_disconnect(connection);
    return facts;
}

// openbox claims the screen before it takes windows in: a window mapped in
// between stays unmanaged. Ready once a probe window of ours is framed.
bool WindowManagerReady()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    bool framed = false;
    QElapsedTimer waited;
    waited.start();
    while (!framed && waited.elapsed() < testsupport::XvfbServer::StartMs()) {
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        framed = QTest::qWaitFor([&] {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, probe), nullptr);
            const bool inFrame = tree && tree->parent != screen->root;
            free(tree);
            return inFrame;
        }, 500);
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return framed;
}

// The process numbers of this process's descendants.
QStringList DescendantProcesses()
{
    QStringList ours { QString::number(QCoreApplication::applicationPid()) };
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (ours.contains(entry) || !entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            if (!ours.contains(QString::fromLatin1(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1))))
                continue;
            ours << entry;
            grew = true;
        }
    }
    return ours.mid(1);
}

// The command lines of this process's descendants.
QStringList DescendantCommands()
{
    QStringList commands;
    for (const QString& process : DescendantProcesses()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(process));
        command.open(QIODevice::ReadOnly);
        commands << QString::fromLocal8Bit(command.readAll().replace('\0', ' '));
    }
    return commands;
}

// The memory a process holds of its own (resident, less what it shares), in KiB.
qint64 OwnMemoryKb(const QString& process)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(process));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return (pages.value(1).toLongLong() - pages.value(2).toLongLong()) * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What this process and the engine's processes hold of their own, in KiB.
qint64 ProgramMemoryKb()
{
    qint64 total = OwnMemoryKb(QString::number(QCoreApplication::applicationPid()));
    for (const QString& process : DescendantProcesses())
        total += OwnMemoryKb(process);
    return total;
}

// The window as the screen shows it.
QImage OnScreen(const QWidget& window)
{
    return window.screen()->grabWindow(0, window.geometry().x(), window.geometry().y(), window.width(), window.height())
        .toImage();
}

TEST(WebViewOnX, TheFirstPageKeepsItsWindowMaximisedAndIsDrawn)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body style='margin:0;background:#00ff00'>first page</body></html>");
    page.close();

    // As the main window holds its web page: in a panel hidden until the page is chosen.
    platform::inet::Transfer transfer;
    QWidget window;
    window.resize(500, 360);
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 10, 400, 300);
    panel->hide();
    auto* view = new platform::webview::WebView(transfer, panel);
    view->setGeometry(0, 0, 400, 300);
    view->SetLoadWhenShown(true);
    view->Navigate(page.fileName());
    ASSERT_TRUE(WindowManagerReady()) << "openbox did not come up";
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadWindow(uint32_t(window.winId())).maximised; }, 10000))
        << "the window manager did not maximise the window";
    const uint32_t before = uint32_t(window.winId());

    PingProbe probe(before);
    QObject::connect(window.windowHandle(), &QWindow::visibleChanged, [&] { probe.Follow(uint32_t(window.winId())); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.Answers() > 2; }, 10000)) << "the window never answered a ping";
    QSignalSpy complete(view, &platform::webview::WebView::NavigateComplete);
    QElapsedTimer shown;
    shown.start();
    panel->show();
    ASSERT_TRUE(complete.wait(60000)) << "the page never loaded";
    const bool drawn = QTest::qWaitFor([&] {
        probe.Follow(uint32_t(window.winId()));
        return testing_support::CountPixels(OnScreen(window), [](QColor c) { return c == QColor(0, 255, 0); }) > 390 * 290;
    }, 20000);
    const qint64 drawnMs = shown.elapsed();
    const double longest = probe.Stop();
    const XWindowFacts after = ReadWindow(before);
    std::printf("first page: drawn after %lld ms; longest unanswered ping %.0f ms; X window 0x%x -> 0x%x; "
                "maximised %d -> %d\n",
        drawnMs, longest, before, uint32_t(window.winId()), 1, int(window.isMaximized() && after.maximised));

    EXPECT_TRUE(drawn) << "the page is not on the screen";
    EXPECT_EQ(uint32_t(window.winId()), before) << "the window was made anew";
    EXPECT_TRUE(after.exists);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(after.maximised) << "the window manager no longer has it maximised";
    // The engine's start on the window's thread: its view drawn by Qt Quick in
    // software, not with OpenGL, whose shaders a software OpenGL compiles there for
    // hundreds of milliseconds as the view first draws; and, the sandbox being off,
    // no zygote waited for as the engine starts.
    const auto* drawing = view->EngineWidget() ? view->EngineWidget()->findChild<QQuickWidget*>() : nullptr;
    ASSERT_TRUE(drawing && drawing->quickWindow()->rendererInterface());
    EXPECT_EQ(drawing->quickWindow()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QStringList engine = DescendantCommands();
    EXPECT_FALSE(engine.filter(QStringLiteral("--type=renderer")).isEmpty()) << engine.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(engine.filter(QStringLiteral("--type=zygote")).isEmpty()) << engine.join(QLatin1Char('\n')).toStdString();
}

// A frame of the window's own over the page (a question, a menu, a drop-down): a
// plain widget in one colour that counts the presses it takes.
class FrameOverPage : public QWidget {
public:
    static QColor Colour() { return QColor(255, 0, 255); }
    explicit FrameOverPage(QWidget* parent)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette shades = palette();
        shades.setColor(QPalette::Window, Colour());
        setPalette(shades);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Counts the clicks the X server handed the program, whichever of its windows took them.
class ClickCount : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            ++releases;
        return QObject::eventFilter(watched, event);
    }
};

TEST(WebViewOnX, AFrameOverThePageIsDrawnAndTakesItsClicksAndALockedPageTakesNone)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    testsupport::XTestInput input;
    ASSERT_TRUE(input.Usable()) << "the X test extension could not be loaded";
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("links.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Two links side by side over the whole page, in the page's colour.
    page.write("<html><body style='margin:0;background:#00ff00'>"
               "<a href='http://left.invalid/' style='position:fixed;left:0;top:0;width:50%;height:100%'></a>"
               "<a href='http://right.invalid/' style='position:fixed;right:0;top:0;width:50%;height:100%'></a>"
               "</body></html>");
    page.close();

    // As the main window holds its web page: the view in a panel that the
    // window's lock disables while a question waits.
    platform::inet::Transfer transfer;
    QWidget window;
    window.resize(600, 440);
    auto* panel = new QWidget(&window);
    panel->setGeometry(window.rect());
    auto* view = new platform::webview::WebView(transfer, panel);
    view->setGeometry(panel->rect());
    view->SetFollowLinks(false);
    QSignalSpy complete(view, &platform::webview::WebView::NavigateComplete);
    QList<QUrl> clicked;
    QObject::connect(view, &platform::webview::WebView::LinkClicked, [&](const QUrl& url) { clicked << url; });
    view->Navigate(page.fileName());
    ASSERT_TRUE(WindowManagerReady()) << "openbox did not come up";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(complete.wait(60000)) << "the page never loaded";
    const auto green = [](QColor c) { return c == QColor(0, 255, 0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing_support::CountPixels(OnScreen(window), green) > 590 * 430; }, 20000))
        << "the page is not on the screen";
    ClickCount arrived;
    qApp->installEventFilter(&arrived);
    // Clicks at a point of the view, once the pointer is there; the X server's
    // click has reached the window when the call returns.
    const auto clickAt = [&](QPoint inView) {
        const QPoint at = view->mapToGlobal(inView);
        input.MoveTo(at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == at; }, 10000)) << "the pointer never got there";
        const int before = arrived.releases;
        input.Click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.releases > before; }, 10000)) << "the click never came";
    };

    // Opened over the middle of the page, the frame is what the screen shows there.
    auto* frame = new FrameOverPage(&window);
    frame->setGeometry(150, 120, 300, 200);
    frame->show();
    frame->raise();
    const auto inFrame = [&] {
        const QPoint at = frame->mapToGlobal(QPoint(0, 0));
        return window.screen()->grabWindow(0, at.x(), at.y(), frame->width(), frame->height()).toImage();
    };
    const bool drawn = QTest::qWaitFor([&] {
        return testing_support::CountPixels(inFrame(), [](QColor c) { return c == FrameOverPage::Colour(); })
            == frame->width() * frame->height();
    }, 10000);
    EXPECT_TRUE(drawn) << "the page is drawn over the frame";
    // A click on it is the frame's, not the link's beneath it.
    clickAt(frame->geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->presses == 1; }, 5000)) << "the frame never had the click";

    // While the window is locked, a click on the page is no one's: once it is
    // unlocked, a click on the other link is the first the page tells.
    frame->hide();
    clicked.clear();
    panel->setEnabled(false);
    clickAt(QPoint(40, 40));
    panel->setEnabled(true);
    clickAt(QPoint(view->width() - 40, 40));
    const QUrl right(QStringLiteral("http://right.invalid/"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.contains(right); }, 20000))
        << "the page never took the click after the lock";
    EXPECT_EQ(clicked.value(0).toString().toStdString(), right.toString().toStdString())
        << "the locked page took the click";
    qApp->removeEventFilter(&arrived);
}

// A small page that makes its renderer grow past the bound, on the screen: the
// next page comes in a new renderer, and after such pages the program and its
// engine hold about what they held after an ordinary page.
TEST(WebViewOnX, ARendererGrownPastItsBoundIsMadeAnewAndMemoryStaysNearAnOrdinaryPages)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& html) {
        QFile page(dir.filePath(name));
        page.open(QIODevice::WriteOnly);
        page.write(html);
        return page.fileName();
    };
    const QString ordinary = write(QStringLiteral("ordinary.html"), "<html><body><p>an ordinary page</p></body></html>");
    // 57 KB: 3,000 boxes, blurred and turning.
    QByteArray boxes = "<style>@keyframes s{from{transform:rotate(0)}to{transform:rotate(360deg)}} div{width:100px;"
                       "height:100px;background:linear-gradient(red,blue);filter:blur(8px);animation:s 1s linear "
                       "infinite;display:inline-block}</style>";
    for (int n = 0; n < 3000; ++n)
        boxes += "<div class=b></div>";
    const QString growing = write(QStringLiteral("growing.html"), boxes);

    platform::inet::Transfer transfer;
    platform::webview::WebView view(transfer);
    view.SetThisMachineRule([](const QString&) { return false; });
    view.resize(1024, 768);
    ASSERT_TRUE(WindowManagerReady()) << "openbox did not come up";
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto load = [&](const QString& page) {
        QSignalSpy complete(&view, &platform::webview::WebView::NavigateComplete);
        view.Navigate(page);
        return complete.wait(60000) && view.Notice().isEmpty();
    };
    for (int n = 0; n < 2; ++n)
        ASSERT_TRUE(load(ordinary));
    const qint64 afterOrdinary = ProgramMemoryKb();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(load(growing));
        const QString renderer = QString::number(view.RendererProcess());
        ASSERT_TRUE(QTest::qWaitFor([&] { return OwnMemoryKb(renderer) > platform::webview::RenewAfterRendererKb; }, 60000))
            << "the page's renderer held only " << OwnMemoryKb(renderer) << " KiB";
        ASSERT_TRUE(load(ordinary));
        EXPECT_NE(QString::number(view.RendererProcess()), renderer) << "the grown renderer was kept";
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(renderer.toInt(), 0) != 0; }, 10000))
            << "the grown renderer still runs";
    }
    const qint64 afterGrowing = ProgramMemoryKb();
    std::printf("memory: %lld KiB after an ordinary page, %lld KiB after three that grew their renderer\n",
        static_cast<long long>(afterOrdinary), static_cast<long long>(afterGrowing));
    EXPECT_LE(afterGrowing, afterOrdinary * 3 / 2);
}

// The program's side of the next test: a window showing a page as the programs
// show one, their engine loaded as theirs is; once the page has loaded, prints how
// many of the engine's processes are zygotes and how many run without the
// sandbox, and exits 0.
int ShowPageAlone(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::webview::SetBackendModulePath(testsupport::StageFolder() + QStringLiteral("/lib/brontal/")
        + QLatin1String(platform::webview::BackendModuleName));
    platform::inet::Transfer transfer;
    platform::webview::WebView view(transfer);
    view.resize(300, 200);
    QSignalSpy complete(&view, &platform::webview::WebView::NavigateComplete);
    view.Navigate(QString::fromLocal8Bit(argv[2]));
    view.show();
    if (!complete.wait(60000) || !view.Notice().isEmpty())
        return 1;
    const QStringList engine = DescendantCommands();
    std::printf("zygotes %lld unsandboxed %lld\n", static_cast<long long>(engine.filter(QStringLiteral("--type=zygote")).size()),
        static_cast<long long>(engine.filter(QStringLiteral("--no-sandbox")).size()));
    return 0;
}

// The user nobody, as whom the next test runs the page when it runs as root.
constexpr uint PlainUser = 65534;

// The engine's start says nothing on the terminal: not its graphics set-up, not
// how it was loaded, not its sandbox. Its sandbox is off only for root, whose
// engine then has no zygote; run as root, the test runs the page as a plain user
// too, whose engine keeps the sandbox and starts through its zygote.
TEST(WebViewOnX, TheEnginesStartPrintsNothingAndItsSandboxIsOffOnlyForRoot)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    const bool root = ::geteuid() == 0;
    for (const bool plainUser : { false, true }) {
        if (plainUser && !root)
            break; // this user is a plain user already
        // Where the machine lets a plain user reach this program and the engine's module.
        const QString module = testsupport::StageFolder() + QStringLiteral("/lib/brontal/")
            + QLatin1String(platform::webview::BackendModuleName);
        if (plainUser
            && QProcess::execute(QStringLiteral("setpriv"),
                   { QStringLiteral("--reuid=%1").arg(PlainUser), QStringLiteral("--regid=%1").arg(PlainUser),
                       QStringLiteral("--clear-groups"), QStringLiteral("test"), QStringLiteral("-x"),
                       QCoreApplication::applicationFilePath(), QStringLiteral("-a"), QStringLiteral("-r"), module })
                != 0) {
            std::printf("not run as a plain user: nobody cannot reach %s or %s\n",
                qPrintable(QCoreApplication::applicationFilePath()), qPrintable(module));
            break;
        }
        SCOPED_TRACE(plainUser ? "as a plain user" : "as this user");
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile page(home.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>a page</body></html>");
        page.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // As the programs are started: the sandbox and the engine's flags left to
        // them (this process's engine set its own).
        environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
            environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
        QProcess program;
        program.setProcessEnvironment(environment);
        QStringList arguments { QCoreApplication::applicationFilePath(), QStringLiteral("--show-page-alone"),
            page.fileName() };
        if (plainUser) {
            for (const QString& path : { home.path(), runtime, page.fileName() })
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), PlainUser, PlainUser), 0) << path.toStdString();
            arguments = QStringList { QStringLiteral("--reuid=%1").arg(PlainUser),
                            QStringLiteral("--regid=%1").arg(PlainUser), QStringLiteral("--clear-groups") }
                + arguments;
            program.start(QStringLiteral("setpriv"), arguments);
        } else {
            program.start(arguments.takeFirst(), arguments);
        }
        ASSERT_TRUE(program.waitForFinished(120000)) << "the page never loaded";
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        ASSERT_EQ(program.exitCode(), 0) << "the page was not shown";
        const QStringList told = QString::fromLatin1(program.readAllStandardOutput()).split(QLatin1Char(' '));
        const int zygotes = told.value(1).toInt();
        const int unsandboxed = told.value(3).trimmed().toInt();
        if (root && !plainUser) {
            EXPECT_EQ(zygotes, 0);
            EXPECT_GT(unsandboxed, 0);
        } else {
            EXPECT_GT(zygotes, 0) << "the engine did not start through its sandbox's zygote";
            EXPECT_EQ(unsandboxed, 0) << "the engine ran without its sandbox";
        }
    }
}

// Runs last (the engine's processes may write as they end): the user's folders
// stay empty after pages drawn on the screen (no shader cache or setting either).
TEST(WebViewOnX, NothingIsLeftUnderTheUserFolders)
{
    ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
    const QString home = qEnvironmentVariable("HOME");
    QStringList written;
    QDirIterator files(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << files.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--show-page-alone") == 0)
        return ShowPageAlone(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<testsupport::XvfbServer> server;
    if (testsupport::XvfbServer::Installed())
        server = std::make_unique<testsupport::XvfbServer>();
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    onX = server && !server->DisplayName().isEmpty() && !openbox.isEmpty();
    // The user's folders, empty; every cache and setting would land in them.
    QTemporaryDir home;
    QTemporaryDir runtime;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // As under root, where the engine's sandbox cannot run.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (onX) {
        qputenv("DISPLAY", server->DisplayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        testsupport::UseStagedEngine();
        QProcess manager;
        QTemporaryDir managerHome; // the window manager's own files are no concern of the test's
        if (onX) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
                environment.insert(QLatin1String(name), managerHome.path());
            manager.setProcessEnvironment(environment);
            manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            manager.start(openbox, { QStringLiteral("--sm-disable") });
        }
        result = RUN_ALL_TESTS();
        if (onX) {
            manager.terminate();
            manager.waitForFinished(5000);
        }
    }
    return result;
}
