// Brontal's web page under a real window system: a private Xvfb with openbox, the
// page engine showing a page of one colour with a link over each half, and real
// pointer clicks and keys from the X server's test extension. At 1024x768 and at
// the window's smallest size, the exit question, a yes/no question, a menu and
// the address field's drop-down opened over the page are what the screen shows
// where they lie; a click on the question is its own; while a question is up a
// click on the page is no one's, and the question takes the keys.
#include "command_world.h"

#include "mainwindow/dialog_frames.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/pages_status.h"
#include "mainwindow/text_fields.h"
#include "support/staged_modules.h"
#include "support/x_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
// Last: Xlib's macros would break the headers above.
#include "support/x_test_input.h"
#include <X11/keysym.h>

namespace {

bool onX = false;
bool managed = false;
QString linksPage;

const QColor PageColour(0, 255, 0);
const QUrl LeftLink(QStringLiteral("http://left.invalid/"));
const QUrl RightLink(QStringLiteral("http://right.invalid/"));

QRect Global(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Who took the presses the X server handed the program.
class PressWatch : public QObject {
public:
    PressWatch() { qApp->installEventFilter(this); }
    ~PressWatch() override { qApp->removeEventFilter(this); }
    int releases = 0; // at the program's windows, before any widget had them
    QList<QPointer<QWidget>> pressed; // the widgets that took presses

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            ++releases;
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            pressed << static_cast<QWidget*>(watched);
        return QObject::eventFilter(watched, event);
    }
};

struct WindowSize {
    const char* name;
    QSize size; // empty: the window's smallest
};

class WebPageOnX : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onX) << "Xvfb and openbox are needed";
        ASSERT_TRUE(managed) << "openbox did not come up";
        ASSERT_TRUE(input.Usable()) << "the X test extension could not be loaded";
        w = std::make_unique<commandtest::CommandWorld>();
        mainwindow::Manager& m = w->M();
        const QSize size = GetParam().size.isEmpty() ? m.MinimumWindowSize() : GetParam().size;
        w->world->Resize(size.width(), size.height());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        // The page's links are told, not followed: the page stays as it is.
        page = m.WeBrowser;
        page->SetFollowLinks(false);
        QObject::connect(
            page, &platform::webview::WebView::LinkClicked, [this](const QUrl& url) { clicked << url; });
        QSignalSpy complete(page, &platform::webview::WebView::NavigateComplete);
        m.ShowPage(mainwindow::WebPage);
        page->Navigate(linksPage);
        ASSERT_TRUE(complete.wait(60000)) << "the page never loaded";
        ASSERT_TRUE(QTest::qWaitFor([&] { return PageShare(PageArea()) > 0.95; }, 20000))
            << "the page is not on the screen";
    }

    // Where the page shows: the view, within its panel and the window.
    QRect PageArea() const
    {
        const mainwindow::Manager& m = w->M();
        return Global(*page) & Global(*page->parentWidget()) & Global(m);
    }
    static QImage Screen(const QRect& area)
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    }
    // The share of the area's pixels in the page's colour.
    static double PageShare(const QRect& area)
    {
        const QImage image = Screen(area);
        int page = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                page += image.pixelColor(x, y) == PageColour ? 1 : 0;
        return area.isEmpty() ? 0 : double(page) / (area.width() * area.height());
    }
    // What the screen shows where the widget lies over the page, against its own
    // drawing: the share of pixels alike.
    double DrawnOverPage(QWidget& widget) const
    {
        const QRect area = Global(widget) & PageArea();
        if (area.isEmpty())
            return 0;
        const QImage screen = Screen(area);
        const QImage own = widget.grab(QRect(widget.mapFromGlobal(area.topLeft()), area.size())).toImage();
        int alike = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                alike += screen.pixelColor(x, y).rgb() == own.pixelColor(x, y).rgb() ? 1 : 0;
        return double(alike) / (area.width() * area.height());
    }
    // Waits until the widget, lying at least partly over the page, is drawn there on the screen.
    void ExpectDrawnOverPage(QWidget& widget, const char* what)
    {
        const QRect over = Global(widget) & PageArea();
        ASSERT_GE(over.width() * over.height(), widget.width() * widget.height() / 8)
            << what << " lies hardly over the page";
        const bool drawn = QTest::qWaitFor([&] { return DrawnOverPage(widget) > 0.9; }, 10000);
        EXPECT_TRUE(drawn) << what << " is not what the screen shows: " << DrawnOverPage(widget) * 100
                           << "% alike, " << PageShare(over) * 100 << "% of the page's colour";
    }
    // Clicks at a point on the screen once the pointer is there; the click has
    // reached the program when this returns.
    void ClickAt(const QPoint& at)
    {
        input.MoveTo(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == at; }, 10000))
            << "the pointer never got there";
        const int before = watch.releases;
        input.Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.releases > before; }, 10000))
            << "the click never came";
    }
    // A point of the page, on its left or right link, outside what lies over it.
    QPoint OnThePage(bool left, const QWidget* outside) const
    {
        const QRect area = PageArea();
        for (int y = area.top() + 4; y < area.bottom(); y += 8) {
            const QPoint at(left ? area.left() + 6 : area.right() - 6, y);
            if (!outside || !Global(*outside).contains(at))
                return at;
        }
        return QPoint();
    }
    // After a click on the page that must reach nothing, a click on the other
    // link, once nothing is up, is the first the page tells.
    void ExpectThePageTookNoClickBefore()
    {
        ClickAt(OnThePage(false, nullptr));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.contains(RightLink); }, 20000))
            << "the page never took the click once nothing was over it";
        EXPECT_EQ(clicked.value(0).toString().toStdString(), RightLink.toString().toStdString())
            << "the page took a click while the question was up";
    }
    bool PressedIn(const QWidget& widget) const
    {
        for (const QPointer<QWidget>& at : watch.pressed)
            if (at && (at == &widget || widget.isAncestorOf(at)))
                return true;
        return false;
    }

    testsupport::XTestInput input;
    std::unique_ptr<commandtest::CommandWorld> w;
    platform::webview::WebView* page = nullptr;
    QList<QUrl> clicked;
    PressWatch watch;
};

TEST_P(WebPageOnX, TheExitQuestionIsDrawnOverThePageAndHoldsItsClicks)
{
    mainwindow::Manager& m = w->M();
    m.ShowExitDialog();
    QWidget& frame = *m.ControllerBox[mainwindow::ExitFrame];
    ExpectDrawnOverPage(frame, "the exit question");
    // A click on the question (clear of its buttons) is the question's, not the page's beneath it.
    clicked.clear();
    ClickAt((Global(frame) & PageArea()).topLeft() + QPoint(6, 6));
    EXPECT_TRUE(PressedIn(frame)) << "the question never had the click";
    // A click on the page beside it is no one's while it is up.
    const QPoint beside = OnThePage(true, &frame);
    ASSERT_FALSE(beside.isNull());
    ClickAt(beside);
    m.Frames().HideFrame(mainwindow::ExitFrame);
    ExpectThePageTookNoClickBefore();
}

TEST_P(WebPageOnX, AQuestionIsDrawnOverThePageTakesTheKeysAndLocksThePage)
{
    mainwindow::Manager& m = w->M();
    QWidget& frame = *m.ControllerBox[mainwindow::MessageFrame];
    bool checked = false;
    clicked.clear();
    auto* timer = new QTimer(&m);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        if (!frame.isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        ExpectDrawnOverPage(frame, "the question");
        const QPoint beside = OnThePage(true, &frame);
        EXPECT_FALSE(beside.isNull());
        if (!beside.isNull())
            ClickAt(beside);
        checked = true;
        // Answered with the key a user presses: Return on its first button, Yes.
        input.Type(XK_Return);
    });
    timer->start();
    // Should the key never come, the wait ends all the same.
    QTimer::singleShot(60000, &m, [&m] { m.Messages().CancelWaits(); });
    const bool yes = m.Messages().AskYesNo(QStringLiteral("Go on?"), QStringLiteral("Network Session"), 2);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(yes) << "the question never took the key";
    ExpectThePageTookNoClickBefore();
}

TEST_P(WebPageOnX, AMenuAndTheAddressDropDownAreDrawnOverThePage)
{
    mainwindow::Manager& m = w->M();
    // The Tools menu, opened with a click on its title.
    controls::MenuButton& tools = *m.MenuButton[5];
    ClickAt(Global(tools).center());
    controls::MenuBox& menu = *m.MenuBox[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 10000)) << "the menu did not open";
    ExpectDrawnOverPage(menu, "the menu");
    m.ClosePopups();

    // The address field's drop-down, with entries enough to reach over the page.
    controls::WriteBox& address = *m.WriteBox[mainwindow::AddressField];
    address.DDList_Clear();
    for (int entry = 0; entry < 12; ++entry)
        address.DDList_Add(QStringLiteral("entry %1").arg(entry), QString::number(entry));
    emit address.DropClick(address.DropDownList(), 0);
    QWidget& list = *m.WriteBoxList;
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isVisible(); }, 10000)) << "the drop-down did not open";
    ExpectDrawnOverPage(list, "the drop-down");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WebPageOnX,
    ::testing::Values(
        WindowSize { "At1024x768", QSize(1024, 768) }, WindowSize { "AtTheSmallestSize", QSize() }),
    [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    QTemporaryDir runtime;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    std::unique_ptr<testsupport::XvfbServer> server;
    if (testsupport::XvfbServer::Installed())
        server = std::make_unique<testsupport::XvfbServer>("1280x1024x24");
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    onX = server && !server->DisplayName().isEmpty() && !openbox.isEmpty();
    if (onX) {
        qputenv("DISPLAY", server->DisplayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir pages;
    linksPage = pages.filePath(QStringLiteral("links.html"));
    {
        QFile page(linksPage);
        if (page.open(QIODevice::WriteOnly))
            page.write("<html><body style='margin:0;background:#00ff00'>"
                       "<a href='http://left.invalid/' "
                       "style='position:fixed;left:0;top:0;width:50%;height:100%'></a>"
                       "<a href='http://right.invalid/' "
                       "style='position:fixed;right:0;top:0;width:50%;height:100%'></a>"
                       "</body></html>");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        testsupport::UseStagedEngine();
        QProcess manager;
        QTemporaryDir managerHome; // the window manager's own files are no concern of the test's
        if (onX) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), managerHome.path());
            manager.setProcessEnvironment(environment);
            manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            manager.start(openbox, { QStringLiteral("--sm-disable") });
            Display* display = XOpenDisplay(nullptr);
            managed = display && testsupport::WindowManagerReady(display);
            if (display)
                XCloseDisplay(display);
        }
        result = RUN_ALL_TESTS();
        if (onX) {
            manager.terminate();
            manager.waitForFinished(5000);
        }
    }
    return result;
}
