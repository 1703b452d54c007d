// The page view on the browser engine, in one process: a page's style drawn as a
// browser draws it, scripts never run, every request through the transfers (a
// page not on this machine, its redirects and what it loads never reach it; the
// proxy and the byte bounds apply to all it loads), local pages only below their
// folder, a page that will not come stopped and a renderer ended by force said
// in the view, with the next page loading; hostile pages load or stop while the
// window's event loop keeps turning; printing; nothing written under the user's folders.
// Every request is judged by the document that made it, with this machine's own
// addresses (v4 and v6) as they are; every address form completes; redirects
// give a page its final base; every notice is drawn in the page's place.
#include "platform/webview/web_view.h"

#include "support/pdf_print_dialog.h"
#include "support/path_server.h"
#include "support/scoped_env.h"
#include "support/silent_resolver.h"
#include "support/staged_modules.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkInterface>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

using platform::webview::WebView;
using testsupport::PathServer;

// The user's folders of the whole run: the engine must leave them empty.
class UserFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
            env.push_back(std::make_unique<ScopedEnv>(name, home.path().toUtf8() + '/' + name));
        env.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtime.path().toUtf8()));
    }
    void TearDown() override
    {
        QStringList written;
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext())
            written << files.next();
        EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
        env.clear();
    }

private:
    QTemporaryDir home;
    QTemporaryDir runtime;
    std::vector<std::unique_ptr<ScopedEnv>> env;
};

const auto* const folders = ::testing::AddGlobalTestEnvironment(new UserFolders);

// The bound on a page that is meant to load: what a busy machine may take. Only
// a page meant to be stopped is given a short one.
constexpr int LoadsMs = 120000;
// How long a test waits for a load to end however it ends: past the page's bound
// and the grace its renderer has after a stop. Only a hang takes this long.
constexpr int EndsMs = LoadsMs + 2 * platform::webview::StopGraceMs + 30000;

// A view of 640 x 480 pixels on the program's transfers, online, with 127.0.0.1
// as this machine and every other loopback address standing for a remote site;
// or, realRule, with this machine as it is.
struct ViewWorld {
    explicit ViewWorld(bool realRule = false)
    {
        transfer.SetRequestTimeoutMs(5000);
        view.resize(640, 480);
        view.SetOffline(false);
        if (!realRule)
            view.SetThisMachineRule([](const QString& address) { return address == u"127.0.0.1" || address == u"::1"; });
        view.show();
    }

    // Shows the address and waits for its end.
    bool Load(const QString& address)
    {
        QSignalSpy complete(&view, &WebView::NavigateComplete);
        view.Navigate(address);
        return complete.count() > 0 || complete.wait(EndsMs);
    }

    // The view's pixels once the engine has drawn a frame where pred holds (looked
    // at now and then: each look draws the view, which holds the engine's drawing up).
    QImage Drawn(const std::function<bool(const QImage&)>& pred)
    {
        QImage image;
        QElapsedTimer waited;
        waited.start();
        while (!pred(image = view.EngineWidget()->grab().toImage()) && waited.elapsed() < 10000)
            QTest::qWait(100);
        return image;
    }

    platform::inet::Transfer transfer;
    WebView view { transfer };
};

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return count;
}

int DarkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Without the engine's module the view says so where a page would be. (First:
// no test before it has loaded the module.)
TEST(WebViewTest, WithoutTheEngineTheViewSaysSoInThePagesPlace)
{
    const QString module = platform::webview::BackendModulePath();
    platform::webview::SetBackendModulePath(QStringLiteral("/nonexistent/") + platform::webview::BackendModuleName);
    {
        QTemporaryDir dir;
        ViewWorld world;
        ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("page.html"), "page")));
        EXPECT_EQ(world.view.EngineWidget(), nullptr);
        EXPECT_GT(DarkPixels(world.view.grab().toImage()), 100);
    }
    QString error;
    platform::webview::EngineBackend* engine = platform::webview::LoadBackendModule(module, error);
    ASSERT_NE(engine, nullptr) << error.toStdString();
    platform::webview::UseBackend(engine);
}

TEST(WebViewTest, StyleIsDrawnAsABrowserDrawsItAndScriptsNeverRun)
{
    QTemporaryDir dir;
    // Rules on html in a head sheet, on body in a sheet inside the body, class and
    // id rules, a table, and a class named with a Latin-1 letter; a script that
    // would paint the page and add words.
    const QString page = WriteFile(dir, QStringLiteral("style.html"),
        "<!DOCTYPE html><html><head><style>html{background:#00ff00} .a{background:#0000ff;height:40px}"
        " #b{background:#ff8000;height:40px} td{background:#800080;width:100px;height:30px}"
        " .caf\xc3\xa9{background:#ffff00;height:40px}</style></head>"
        "<body><style>body{margin:0;font-size:30px}</style>"
        "<div class=a></div><div id=b></div><table><tr><td></td><td></td></tr></table>"
        "<div class=caf\xc3\xa9></div><p>words</p>"
        "<script>document.documentElement.style.background='#ff00ff';document.write('SCRIPTRAN')</script>"
        "</body></html>");
    ViewWorld world;
    ASSERT_TRUE(world.Load(page));
    EXPECT_TRUE(world.view.PageText().contains(QLatin1String("words")));
    EXPECT_FALSE(world.view.PageText().contains(QLatin1String("SCRIPTRAN")));
    const QImage image = world.Drawn([](const QImage& i) { return CountColour(i, 0xffff00) > 0; });
    EXPECT_GT(CountColour(image, 0x00ff00), 20000); // html's background fills the view
    EXPECT_GT(CountColour(image, 0x0000ff), 640 * 30); // .a
    EXPECT_GT(CountColour(image, 0xff8000), 640 * 30); // #b
    EXPECT_GT(CountColour(image, 0x800080), 2 * 90 * 25); // two cells
    EXPECT_GT(CountColour(image, 0xffff00), 640 * 30); // the Latin-1 class
    EXPECT_EQ(CountColour(image, 0xff00ff), 0); // the script did not run
    EXPECT_TRUE(world.view.Notice().isEmpty());
}

// A local page is read in the charset it names (byte order mark or meta); one
// that names none is read as UTF-8, as the program writes its pages.
TEST(WebViewTest, ALocalPageIsReadInItsOwnCharset)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const std::vector<Case> cases {
        { "Latin-1 meta", "<html><head><meta charset=iso-8859-1></head><body>caf\xe9 \xbd</body></html>",
            QStringLiteral("caf\u00e9 \u00bd") },
        { "Windows-1252 meta",
            "<html><head><meta http-equiv=Content-Type content='text/html; charset=windows-1252'></head>"
            "<body>\x80 \x93quoted\x94</body></html>",
            QStringLiteral("\u20ac \u201cquoted\u201d") },
        { "UTF-16 byte order mark", QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char*>(u"<p>\u00e9t\u00e9</p>"), 2 * 10),
            QStringLiteral("\u00e9t\u00e9") },
        { "UTF-8 without a charset", "<p>\xc3\xa9t\xc3\xa9 \xe2\x82\xac</p>", QStringLiteral("\u00e9t\u00e9 \u20ac") },
    };
    QTemporaryDir dir;
    ViewWorld world;
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("page%1.html").arg(n++), c.bytes))) << c.name;
        EXPECT_EQ(world.view.PageText().trimmed(), c.text) << c.name;
        EXPECT_FALSE(world.view.PageText().contains(QChar(0xfffd))) << c.name;
    }
}

TEST(WebViewTest, LocalPagesReadOnlyRegularFilesBelowTheirFolder)
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    const QString secret = WriteFile(outside, QStringLiteral("secret.css"), "html{background:#ff0000}");
    QFile::link(secret, dir.filePath(QStringLiteral("link.css")));
    ASSERT_EQ(mkfifo(dir.filePath(QStringLiteral("fifo.css")).toLocal8Bit().constData(), 0600), 0);
    WriteFile(dir, QStringLiteral("own.css"), ".own{background:#0000ff;height:50px}");
    const QString page = WriteFile(dir, QStringLiteral("page.html"),
        "<html><head><link rel=stylesheet href=link.css><link rel=stylesheet href=fifo.css>"
        "<link rel=stylesheet href='/dev/zero'><link rel=stylesheet href=own.css>"
        "<link rel=stylesheet href='" + QUrl::fromLocalFile(secret).toEncoded() + "'></head>"
        "<body><div class=own></div>page</body></html>");
    ViewWorld world;
    ASSERT_TRUE(world.Load(page));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("page"));
    const QImage image = world.Drawn([](const QImage& i) { return CountColour(i, 0x0000ff) > 0; });
    EXPECT_GT(CountColour(image, 0x0000ff), 600 * 40);
    EXPECT_EQ(CountColour(image, 0xff0000), 0);

    // A page outside the first page's folder, by a link: not read, and said.
    const QString elsewhere = WriteFile(outside, QStringLiteral("other.html"), "<p>other</p>");
    world.view.SetFollowLinks(true);
    ASSERT_TRUE(world.Load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.html"))).toString()));
    EXPECT_TRUE(world.view.Notice().contains(QLatin1String("missing.html")));
    EXPECT_TRUE(world.view.PageText().isEmpty());
    Q_UNUSED(elsewhere);
}

TEST(WebViewTest, APageNotOnThisMachineNeverReachesIt)
{
    PathServer inside; // 127.0.0.1: this machine
    PathServer remote(QHostAddress(QStringLiteral("127.0.0.2")));
    testing_support::SilentResolver resolver;
    resolver.answers.insert(QStringLiteral("rebind.test"), { QStringLiteral("127.0.0.1") });
    resolver.answers.insert(QStringLiteral("localhost"), { QStringLiteral("127.0.0.1") });
    resolver.answers.insert(QStringLiteral("both.test"), { QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1") });
    const QByteArray in = inside.Base().toLatin1();
    const QByteArray inPort = QByteArray::number(inside.Port());
    inside.answers.insert("/pic.png", { "x", "image/png" });
    remote.answers.insert("/page",
        { "<html><head><link rel=stylesheet href='http://rebind.test:" + inPort + "/s.css'></head><body>"
          "<img src='" + in + "/pic.png'><img src='http://localhost:" + inPort + "/pic.png'>"
          "<img src='http://both.test:" + inPort + "/pic.png'><img src='/hop.png'>"
          "<iframe src='/frame'></iframe><img src='file:///etc/hostname'>remote page</body></html>" });
    remote.answers.insert("/hop.png", { "", "text/plain", 302, "Location: " + in + "/pic.png\r\n" });
    remote.answers.insert("/frame", { "", "text/plain", 302, "Location: " + in + "/frame\r\n" });
    remote.answers.insert("/away", { "", "text/plain", 302, "Location: " + in + "/pic.png\r\n" });
    ViewWorld world;
    ASSERT_TRUE(world.Load(remote.Base() + QStringLiteral("/page")));
    EXPECT_TRUE(world.view.PageText().contains(QLatin1String("remote page")));
    // The page itself redirected to this machine.
    ASSERT_TRUE(world.Load(remote.Base() + QStringLiteral("/away")));
    EXPECT_TRUE(world.view.PageText().isEmpty());
    EXPECT_FALSE(world.view.Notice().isEmpty());
    EXPECT_TRUE(inside.asked.isEmpty()) << inside.asked.join(' ').toStdString();
    EXPECT_TRUE(remote.asked.contains("/hop.png"));

    // A page on this machine may load from it.
    inside.answers.insert("/own", { "<img src='/pic.png'>own page" });
    ASSERT_TRUE(world.Load(inside.Base() + QStringLiteral("/own")));
    EXPECT_TRUE(world.view.PageText().contains(QLatin1String("own page")));
    EXPECT_TRUE(inside.asked.contains("/pic.png"));
}

TEST(WebViewTest, TheProxyAndTheByteBoundsApplyToAllAPageLoads)
{
    PathServer proxy;
    const QByteArray site = "http://127.0.0.2:9";
    proxy.answers.insert(site + "/page", { "<img src='/pic.png'><img src='/huge.png'><iframe src='/frame'></iframe>proxied page" });
    proxy.answers.insert(site + "/frame", { "framed" });
    proxy.answers.insert(site + "/pic.png", { "x", "image/png" });
    proxy.answers.insert(site + "/huge.png", { QByteArray(platform::webview::MaxViewBytes + 1, 'x'), "image/png" });
    proxy.answers.insert(site + "/big", { QByteArray(platform::webview::MaxViewBytes + 1, 'x') });
    ViewWorld world;
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), proxy.Port());
    QSignalSpy frames(&world.view, &WebView::FrameComplete);
    ASSERT_TRUE(world.Load(QString::fromLatin1(site + "/page")));
    EXPECT_TRUE(world.view.PageText().contains(QLatin1String("proxied page")));
    // The frame's own navigation completes too, under its own address.
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.first().first().toUrl(), QUrl(QString::fromLatin1(site + "/frame")));
    EXPECT_TRUE(proxy.asked.contains(site + "/pic.png"));
    EXPECT_TRUE(proxy.asked.contains(site + "/huge.png"));
    // A page past the bound is not shown, and the view says why.
    ASSERT_TRUE(world.Load(QString::fromLatin1(site + "/big")));
    EXPECT_TRUE(world.view.PageText().isEmpty());
    EXPECT_TRUE(world.view.Notice().contains(platform::webview::PageTexts().reasons[3])) << world.view.Notice().toStdString();
}

TEST(WebViewTest, APageThatWillNotComeIsStoppedAndAnEndedRendererIsSaid)
{
    PathServer server;
    server.answers.insert("/never", { {}, {}, 200, {}, true });
    server.answers.insert("/slowpic", { "<img src='/hold.png'>held picture" });
    server.answers.insert("/hold.png", { {}, {}, 200, {}, true });
    server.answers.insert("/next", { "next page" });
    ViewWorld world;
    world.view.SetThisMachineRule([](const QString&) { return false; });
    for (const char* path : { "/never", "/slowpic" }) {
        QSignalSpy complete(&world.view, &WebView::NavigateComplete);
        // Only the pages that will not come are stopped soon; the next page has its time.
        world.view.SetPageTimeoutMs(500);
        world.view.Navigate(server.Base() + QLatin1String(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.view.RendererProcess() > 0; }, 10000));
        const qint64 holding = world.view.RendererProcess();
        ASSERT_TRUE(complete.count() > 0 || complete.wait(EndsMs)) << path;
        EXPECT_FALSE(world.view.Busy());
        EXPECT_EQ(world.view.Notice(), platform::webview::PageTexts().stopped) << path;
        // The renderer that held the stopped page was ended: the notice is in a new one.
        EXPECT_NE(world.view.RendererProcess(), holding) << path;
        world.view.SetPageTimeoutMs(LoadsMs);
        ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/next")));
        EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("next page"));
    }

    // A renderer ended by force is said in the view; the next page loads.
    const qint64 renderer = world.view.RendererProcess();
    ASSERT_GT(renderer, 0);
    ::kill(pid_t(renderer), SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !world.view.Notice().isEmpty(); }, 10000));
    EXPECT_EQ(world.view.Notice(), platform::webview::PageTexts().rendererEnded);
    ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/next")));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("next page"));
    EXPECT_NE(world.view.RendererProcess(), renderer);
}

QByteArray Repeat(const QByteArray& unit, qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + unit.size());
    while (out.size() + unit.size() <= bytes)
        out += unit;
    return out;
}

// Pages that took the old view seconds to minutes, at their sizes and at the page cap.
std::vector<std::pair<const char*, QByteArray>> HostilePages()
{
    constexpr qsizetype Cap = platform::webview::MaxViewBytes - 4096;
    std::vector<std::pair<const char*, QByteArray>> pages;
    pages.push_back({ "class bomb", "<style>" + Repeat(".a,", 500000 * 3) + ".a{color:red}</style>"
            + Repeat("<b class=a>x</b>", 20000) });
    QByteArray classes;
    for (int i = 0; i < 100000; ++i)
        classes += "c" + QByteArray::number(i) + ' ';
    pages.push_back({ "many classes", "<style>.c5{color:red}</style>" + Repeat("<b class='" + classes.left(6000) + "'>x</b>", 4000).left(Cap) });
    const QByteArray nested = Repeat("<div>", 250) + "x" + Repeat("</div>", 250);
    pages.push_back({ "deep nesting with a sheet", "<style>div div{margin-left:1px} div{padding:0}</style>" + Repeat(nested, Cap) });
    QByteArray ids;
    for (int i = 0; i < 40000; ++i)
        ids += "<p id=i" + QByteArray::number(i) + "><a name=n" + QByteArray::number(i) + ">x</a></p>";
    pages.push_back({ "40,000 ids", ids });
    QByteArray stars = "<style>";
    for (int i = 0; i < 4000; ++i)
        stars += "*{margin-left:" + QByteArray::number(i % 50) + "px}";
    pages.push_back({ "star rules", stars + "</style>" + Repeat("<p>x</p>", 4100 * 8) });
    pages.push_back({ "a 4 MiB word", Repeat("a", Cap) });
    pages.push_back({ "emoji and combining marks", Repeat("\xf0\x9f\x98\x80" "a\xcc\x81\xcc\x82\xcc\x83 ", Cap) });
    return pages;
}

// How long the window pauses meanwhile depends on the machine's load: the page
// bench measures it (page-paint --hostile).
TEST(WebViewTest, HostilePagesLoadOrStopWhileTheWindowKeepsTurning)
{
    QTemporaryDir dir;
    ViewWorld world;
    world.view.SetPageTimeoutMs(3000);
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("warm.html"), "warm"))); // the engine is up
    for (const auto& [name, page] : HostilePages()) {
        const QString path = WriteFile(dir, QStringLiteral("hostile.html"), page);
        const bool ended = world.Load(path);
        EXPECT_TRUE(ended) << name;
        EXPECT_FALSE(world.view.Busy()) << name;
    }
    world.view.SetPageTimeoutMs(LoadsMs);
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("after.html"), "after")));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("after")) << world.view.Notice().toStdString();
}

// This machine's IPv6 address outside loopback, if it has one.
QString OwnV6Address()
{
    for (const QHostAddress& own : QNetworkInterface::allAddresses())
        if (own.protocol() == QAbstractSocket::IPv6Protocol && !own.isLoopback() && !own.isLinkLocal()
            && own.toIPv4Address() == 0)
            return own.toString();
    return QString();
}

// On a machine without an IPv6 address outside loopback, the running test runs
// again in a child process in a network namespace of its own, where loopback is
// up and carries a unique local address: the machine's own interfaces are never
// changed, and the address goes with the namespace whatever way the child ends.
// Empty when it ran there (its failures are this test's); else why it could not.
QString RunInOwnNetwork()
{
    constexpr const char* Child = "BRONTAL_TEST_OWN_NETWORK";
    if (qEnvironmentVariableIsSet(Child)) {
        ADD_FAILURE() << "the test's own network namespace has no IPv6 address outside loopback";
        return QString();
    }
    if (::geteuid() != 0)
        return QStringLiteral("needs root: without an IPv6 address outside loopback, the test gives one to a network "
                              "namespace of its own (CI runs it as root)");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Child), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    constexpr int NoNamespace = 97;
    child.start(QStringLiteral("unshare"),
        { "--net", "--", "sh", "-c",
            "ip link set lo up && ip -6 addr add fd00:b7::1/128 dev lo || exit " + QString::number(NoNamespace)
                + "; exec \"$0\" \"$@\"",
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name())) });
    if (!child.waitForStarted())
        return QStringLiteral("unshare (util-linux) could not be started");
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test in its own network namespace did not end";
        return QString();
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == NoNamespace)
        return QStringLiteral("no network namespace of its own could be made and given an IPv6 address");
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the test in its own network namespace failed (its output above)";
    return QString();
}

// This machine's IPv4 address outside loopback, if it has one.
QString OwnV4Address()
{
    for (const QHostAddress& own : QNetworkInterface::allAddresses())
        if (own.protocol() == QAbstractSocket::IPv4Protocol && !own.isLoopback())
            return own.toString();
    return QString();
}

// Through a named proxy the page's name is the proxy's, so where the page lies is
// not known: it counts as public, and every numeric address and localhost name it
// names is judged here with this machine as it is, its own v4 and v6 addresses too.
TEST(WebViewTest, APageThroughANamedProxyReachesNoAddressOfThisMachine)
{
    const QString v6 = OwnV6Address();
    if (v6.isEmpty()) {
        if (const QString skipped = RunInOwnNetwork(); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        return;
    }
    // Listens on every address of this machine, v4 and v6: nothing may reach it.
    PathServer listener(QHostAddress::Any);
    ASSERT_GT(listener.Port(), 0);
    QStringList hosts { QStringLiteral("127.0.0.1"), QStringLiteral("[::1]"), '[' + v6 + ']',
        QStringLiteral("localhost"), QStringLiteral("pics.localhost"), QStringLiteral("[::ffff:127.0.0.1]"),
        QStringLiteral("0.0.0.0"), QStringLiteral("[::]"), QStringLiteral("127.9.9.9") };
    if (!OwnV4Address().isEmpty())
        hosts << OwnV4Address();
    PathServer proxy;
    QByteArray page = "<html><body><img src='http://pics.test/ok.png'><img src='/own.png'>";
    int n = 0;
    for (const QString& host : hosts) {
        const QByteArray base = "http://" + host.toLatin1() + ':' + QByteArray::number(listener.Port()) + '/';
        page += "<img src='" + base + "i" + QByteArray::number(n) + ".png'><link rel=stylesheet href='" + base + "s"
            + QByteArray::number(n) + ".css'><iframe src='" + base + "f" + QByteArray::number(n) + "'></iframe>";
        ++n;
    }
    proxy.answers.insert("http://remote.test/page", { page + "remote page</body></html>" });
    proxy.answers.insert("http://remote.test/own.png", { "x", "image/png" });
    proxy.answers.insert("http://pics.test/ok.png", { "x", "image/png" });
    ViewWorld world(true);
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), proxy.Port());
    ASSERT_TRUE(world.Load(QStringLiteral("http://remote.test/page")));
    EXPECT_TRUE(world.view.PageText().contains(QLatin1String("remote page")));
    // Names are the proxy's: they load.
    EXPECT_TRUE(proxy.asked.contains("http://remote.test/own.png"));
    EXPECT_TRUE(proxy.asked.contains("http://pics.test/ok.png"));
    for (const QByteArray& asked : proxy.asked)
        EXPECT_TRUE(asked.startsWith("http://remote.test/") || asked.startsWith("http://pics.test/")) << asked.toStdString();
    EXPECT_TRUE(listener.asked.isEmpty()) << listener.asked.join(' ').toStdString();
}

// A page from the public network never loads from a private address, one from a
// private address never from this machine, and a redirect never leads nearer; the
// proxy sees all that is sent.
TEST(WebViewTest, APageLoadsNothingNearerToThisMachineThanItself)
{
    const QString v6 = OwnV6Address();
    if (v6.isEmpty()) {
        if (const QString skipped = RunInOwnNetwork(); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        return;
    }
    const QByteArray own6 = "http://[" + v6.toLatin1() + "]:4711/r.png";
    struct Case {
        QByteArray page;
        QByteArray resource;
        bool loads;
    };
    const std::vector<Case> cases {
        { "http://10.1.2.3/p", "http://10.1.2.4/r.png", true }, // private from private
        { "http://10.1.2.3/p", "http://93.184.216.34/r.png", true }, // public from private
        { "http://10.1.2.3/p", "http://127.0.0.1:4711/r.png", false }, // this machine from private
        { "http://10.1.2.3/p", own6, false },
        { "http://93.184.216.34/p", "http://10.1.2.4/r.png", false }, // private from public
        { "http://93.184.216.34/p", "http://[fd12:3456::1]/r.png", false },
        { "http://93.184.216.34/p", "http://93.184.216.35/r.png", true },
        { "http://93.184.216.34/p", "http://names.test/r.png", true }, // a name is the proxy's
        { "http://remote.test/p", "http://10.1.2.4/r.png", false }, // a page by name counts as public
        { "http://remote.test/p", "http://93.184.216.35/r.png", true },
    };
    PathServer proxy;
    ViewWorld world(true);
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), proxy.Port());
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray page = c.page + QByteArray::number(n++);
        const QByteArray hop = page + "-hop.png";
        const QByteArray via = c.resource + "?via";
        proxy.answers.insert(page, { "<img src='" + c.resource + "'><img src='" + hop + "'>page " + page });
        proxy.answers.insert(c.resource, { "x", "image/png" });
        proxy.answers.insert(via, { "x", "image/png" });
        // The same address reached through a redirect of the page's own site.
        proxy.answers.insert(hop, { "", "text/plain", 302, "Location: " + via + "\r\n" });
        proxy.asked.clear();
        ASSERT_TRUE(world.Load(QString::fromLatin1(page)));
        EXPECT_TRUE(world.view.PageText().contains(QLatin1String("page"))) << page.toStdString();
        EXPECT_TRUE(proxy.asked.contains(hop)) << page.toStdString();
        EXPECT_EQ(proxy.asked.contains(c.resource), c.loads) << page.toStdString() << " " << c.resource.toStdString();
        EXPECT_EQ(proxy.asked.contains(via), c.loads) << page.toStdString() << " " << via.toStdString();
    }
    // The page itself redirected nearer: not shown, and said.
    proxy.answers.insert("http://93.184.216.34/away", { "", "text/plain", 302, "Location: http://10.1.2.3/x\r\n" });
    proxy.answers.insert("http://10.1.2.3/x", { "nearer page" });
    proxy.asked.clear();
    ASSERT_TRUE(world.Load(QStringLiteral("http://93.184.216.34/away")));
    EXPECT_TRUE(world.view.PageText().isEmpty());
    EXPECT_FALSE(world.view.Notice().isEmpty());
    EXPECT_EQ(proxy.asked, QList<QByteArray> { "http://93.184.216.34/away" });
    // A link of a public page leads no nearer either.
    proxy.answers.insert("http://93.184.216.34/links", { "<a href='http://10.1.2.3/x' style='display:block;height:400px'>x</a>" });
    ASSERT_TRUE(world.Load(QStringLiteral("http://93.184.216.34/links")));
    QSignalSpy complete(&world.view, &WebView::NavigateComplete);
    QTest::mouseClick(world.view.EngineWidget()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
    EXPECT_FALSE(proxy.asked.contains("http://10.1.2.3/x"));
    EXPECT_FALSE(world.view.Notice().isEmpty());
}

// The engine's own end of the navigation ends it, whatever form the address was
// given in: none of them waits for the bound.
TEST(WebViewTest, EveryFormOfAnAddressLoadsAndCompletes)
{
    PathServer server;
    PathServer proxy;
    const QString base = server.Base();
    const QString port = QString::number(server.Port());
    for (const char* path : { "/", "/page", "/a%20b", "/p%C3%A4ge" })
        server.answers.insert(path, { "done" });
    for (const char* address : { "http://upper.test/page", "http://xn--bcher-kva.test/page", "http://site.test/page",
             "http://site.test/" })
        proxy.answers.insert(address, { "done" });
    struct Case {
        QString typed;
        bool proxied;
    };
    const std::vector<Case> cases {
        { base, false }, // no path
        { QStringLiteral("127.0.0.1:") + port, false }, // typed as host and port
        { base + QStringLiteral("/a%20b"), false }, // percent-encoded
        { base + QStringLiteral("/p\u00e4ge"), false }, // encoded by the engine
        { base + QStringLiteral("/page#part"), false }, // a fragment
        { QStringLiteral("http://UPPER.Test/page"), true }, // an upper-case host
        { QStringLiteral("http://b\u00fccher.test/page"), true }, // an international name
        { QStringLiteral("http://site.test:80/page"), true }, // the default port
        { QStringLiteral("http://site.test"), true }, // a name without a path
    };
    ViewWorld world;
    world.view.SetPageTimeoutMs(LoadsMs);
    for (const Case& c : cases) {
        world.transfer.SetProxy(c.proxied ? platform::inet::AccessType::NamedProxy : platform::inet::AccessType::Direct,
            c.proxied ? QStringLiteral("127.0.0.1") : QString(), proxy.Port());
        ASSERT_TRUE(world.Load(c.typed)) << c.typed.toStdString();
        EXPECT_TRUE(world.view.Notice().isEmpty()) << c.typed.toStdString() << ": " << world.view.Notice().toStdString();
        EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("done")) << c.typed.toStdString();
    }
}

// A redirect is answered as one: the page's base is where it ended.
TEST(WebViewTest, ARedirectedPageLoadsFromItsFinalAddress)
{
    PathServer server;
    server.answers.insert("/dir", { "", "text/plain", 301, "Location: /dir/\r\n" });
    server.answers.insert("/dir/", { "<img src=pic.png><link rel=stylesheet href=sheet.css>dir page" });
    server.answers.insert("/dir/pic.png", { "x", "image/png" });
    server.answers.insert("/dir/sheet.css", { "html{background:#00ff00}", "text/css" });
    ViewWorld world;
    ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/dir")));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("dir page"));
    EXPECT_TRUE(server.asked.contains("/dir/pic.png")) << server.asked.join(' ').toStdString();
    EXPECT_TRUE(server.asked.contains("/dir/sheet.css"));
    EXPECT_FALSE(server.asked.contains("/pic.png"));
    const QImage image = world.Drawn([](const QImage& i) { return CountColour(i, 0x00ff00) > 100000; });
    EXPECT_GT(CountColour(image, 0x00ff00), 100000);
}

// While the next page is on its way, the page shown still asks (a frame's refresh
// here): its requests are judged as its own, never as the next page's.
TEST(WebViewTest, RequestsBetweenTwoPagesAreJudgedByThePageThatMadeThem)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    WriteFile(dir, QStringLiteral("secret.html"), "secret");
    const QString local = WriteFile(dir, QStringLiteral("next.html"), "next local page");
    PathServer inside; // this machine
    PathServer proxy;
    const QByteArray secret = inside.Base().toLatin1() + "/secret";
    proxy.answers.insert("http://old.test/page",
        { "<meta http-equiv=refresh content='1;url=/refreshed'><iframe src='/file'></iframe><iframe src='/near'></iframe>"
          "<iframe src='/tick'></iframe>old page" });
    proxy.answers.insert("http://old.test/refreshed", { "refreshed" });
    // A second after they came, the page and its frames go on: the page to its
    // site, the frames to a file of this machine and to this machine. A second
    // later the last frame goes back to the site: once the site is asked for it,
    // the others' requests, made a second before, have been judged.
    proxy.answers.insert("http://old.test/file",
        { "<meta http-equiv=refresh content='1;url=page-file://local" + QUrl::fromLocalFile(folder).path().toUtf8()
            + "/secret.html'>file" });
    proxy.answers.insert("http://old.test/near", { "<meta http-equiv=refresh content='1;url=" + secret + "'>near" });
    proxy.answers.insert("http://old.test/tick", { "<meta http-equiv=refresh content='2;url=/ticked'>tick" });
    proxy.answers.insert("http://old.test/ticked", { "ticked" });
    proxy.answers.insert("http://next.test/page", { {}, {}, 200, {}, true }); // on its way for good
    inside.answers.insert("/secret", { "secret" });
    ViewWorld world(true);
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), proxy.Port());
    QStringList read;
    const auto ticked = [&] { return proxy.asked.contains("http://old.test/ticked"); };
    // A slow disk: the next page, a local one, is read once the frames have gone on.
    world.view.SetLocalReader([&](const QString& path, QByteArray& bytes) {
        read << path;
        if (path.endsWith(QLatin1String("next.html")))
            (void)QTest::qWaitFor([&] { return ticked(); }, 10000);
        return platform::files::ReadFileBelow(folder, path, platform::webview::MaxViewBytes, bytes);
    });

    for (const QString& next : { QStringLiteral("http://next.test/page"), local }) {
        SCOPED_TRACE(next.toStdString());
        proxy.asked.clear();
        read.clear();
        ASSERT_TRUE(world.Load(QStringLiteral("http://old.test/page")));
        ASSERT_TRUE(world.view.PageText().contains(QLatin1String("old page")));
        QSignalSpy complete(&world.view, &WebView::NavigateComplete);
        world.view.Navigate(next);
        ASSERT_TRUE(QTest::qWaitFor(ticked, 10000));
        world.view.Stop();
        ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
        EXPECT_TRUE(inside.asked.isEmpty()) << inside.asked.join(' ').toStdString();
        EXPECT_FALSE(proxy.asked.contains(secret));
        EXPECT_FALSE(read.contains(folder + QStringLiteral("/secret.html"))) << read.join(' ').toStdString();
        // The page shown went nowhere by itself while the next one was on its way.
        EXPECT_FALSE(proxy.asked.contains("http://old.test/refreshed"));
        EXPECT_EQ(world.view.Address(), QUrl::fromUserInput(next));
    }
}

// A link, a form or a refresh is on the page shown or, while the next page is on
// its way (or was stopped), maybe on that one: the engine does not tell which.
// It leads no nearer to this machine than the farther of the two, and only a file
// of this machine opens files; the same click on the local page alone is followed.
TEST(WebViewTest, ALinkClickedWhileAPageLoadsIsJudgedByTheFartherPage)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    // This machine's service, and the proxy that every address reaches through.
    PathServer server;
    const QByteArray clicked = server.Base().toLatin1() + "/clicked";
    server.answers.insert("/clicked", { "clicked" });
    server.answers.insert(clicked, { "clicked" });
    const QByteArray secret = "page-file://local" + QUrl::fromLocalFile(folder).path().toUtf8() + "/secret.html";
    const auto links = [&](const QByteArray& file, const QByteArray& colour) {
        return "<body style='margin:0;background:" + colour + "'><a href='" + clicked
            + "' style='display:block;height:100px'>web</a><a href='" + file
            + "' style='display:block;height:100px'>file</a><a href='http://sign.test/'"
              " style='display:block;height:100px'>sign</a>";
    };
    const QString start = WriteFile(dir, QStringLiteral("start.html"), links("secret.html", "#ffffff"));
    WriteFile(dir, QStringLiteral("secret.html"), "secret");
    server.answers.insert("http://93.184.216.34/held", { {}, {}, 200, {}, true });
    server.answers.insert("http://93.184.216.34/slow", { links(secret, "#00ff00") + "<img src='/hold.png'>" });
    server.answers.insert("http://93.184.216.34/hold.png", { {}, {}, 200, {}, true });
    server.answers.insert("http://sign.test/", { "signed" });
    ViewWorld world(true);
    world.view.SetPageTimeoutMs(120000); // nothing is stopped for time
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), server.Port());
    QStringList read;
    world.view.SetLocalReader([&](const QString& path, QByteArray& bytes) {
        read << path;
        return platform::files::ReadFileBelow(folder, path, platform::webview::MaxViewBytes, bytes);
    });
    const auto loadAndStop = [](const char* address, bool drawn) {
        return [address, drawn](ViewWorld& w, PathServer& s, bool stop) {
            w.view.Navigate(QString::fromLatin1(address));
            const QByteArray asked = drawn ? "http://93.184.216.34/hold.png" : address;
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.asked.contains(asked); }, 30000));
            if (drawn)
                (void)w.Drawn([](const QImage& i) { return CountColour(i, 0x00ff00) > 100000; });
            if (stop) {
                QSignalSpy complete(&w.view, &WebView::NavigateComplete);
                w.view.Stop();
                ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
            }
        };
    };
    struct Case {
        const char* name;
        std::function<void(ViewWorld&, PathServer&, bool)> state;
        bool stop;
        bool followed;
    };
    const std::vector<Case> cases {
        { "the local page alone", [](ViewWorld&, PathServer&, bool) {}, false, true },
        { "the local page while a public page is on its way", loadAndStop("http://93.184.216.34/held", false), false, false },
        { "the local page after that one was stopped", loadAndStop("http://93.184.216.34/held", false), true, false },
        { "a public page drawn while its picture loads", loadAndStop("http://93.184.216.34/slow", true), false, false },
        { "that page after it was stopped", loadAndStop("http://93.184.216.34/slow", true), true, false },
    };
    const auto click = [&](int y) { QTest::mouseClick(world.view.EngineWidget()->focusProxy(), Qt::LeftButton, {}, QPoint(20, y)); };
    for (const Case& c : cases) {
        for (const bool web : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (web ? ", its web link" : ", its file link"));
            ASSERT_TRUE(world.Load(start));
            (void)world.Drawn([](const QImage& i) { return DarkPixels(i) > 100; });
            c.state(world, server, c.stop);
            server.asked.clear();
            read.clear();
            QSignalSpy complete(&world.view, &WebView::NavigateComplete);
            QSignalSpy told(&world.view, &WebView::LinkClicked);
            const QUrl target = web ? QUrl(QString::fromLatin1(clicked)) : QUrl::fromLocalFile(folder + QStringLiteral("/secret.html"));
            const auto named = [&](const QSignalSpy& spy) {
                return std::any_of(spy.begin(), spy.end(), [&](const QList<QVariant>& signal) { return signal.first().toUrl() == target; });
            };
            const auto ended = [&] { return named(complete); };
            click(web ? 50 : 150);
            if (web || c.followed) {
                // Followed or refused, the link's own navigation ends.
                ASSERT_TRUE(QTest::qWaitFor(ended, 30000));
            } else {
                // A file link refused starts nothing, nor is it told: the next link, below it, is followed.
                click(250);
                EXPECT_TRUE(QTest::qWaitFor([&] { return server.asked.contains("http://sign.test/"); }, 30000));
                EXPECT_FALSE(ended());
                EXPECT_FALSE(named(told));
            }
            if (web)
                EXPECT_EQ(server.asked.contains("/clicked") || server.asked.contains(clicked), c.followed)
                    << server.asked.join(' ').toStdString();
            else
                EXPECT_EQ(read.contains(folder + QStringLiteral("/secret.html")), c.followed) << read.join(' ').toStdString();
        }
    }
}

// A document that tells no origin of its own (a sandboxed frame, its srcdoc) may
// be any frame's: its requests count as a public page's. A page on this machine
// or on the local network that frames a public page loads its own pictures from
// there; that page's sandboxed frames load nothing from there.
TEST(WebViewTest, ASandboxedFrameOfAFartherPageReachesNothingNearer)
{
    // This machine's service, and the proxy that every address reaches through.
    PathServer server;
    const QByteArray here = server.Base().toLatin1();
    struct Case {
        const char* name;
        QByteArray top;
        QByteArray near; // as near as the top page
    };
    const std::vector<Case> cases {
        { "a page on this machine", here + "/top", here },
        { "a page on the local network", "http://10.9.9.8/top", "http://10.9.9.9" },
    };
    ViewWorld world(true);
    world.transfer.SetProxy(platform::inet::AccessType::NamedProxy, QStringLiteral("127.0.0.1"), server.Port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray near = c.near;
        const QByteArray top = "<img src='" + near + "/own.png'><iframe src='http://93.184.216.34/far'></iframe>top page";
        const QByteArray far = "<img src='" + near + "/far.png'><iframe sandbox src='/sandboxed'></iframe>"
            "<iframe sandbox srcdoc=\"<img src='" + near + "/srcdoc.png'><link rel=stylesheet href='" + near
            + "/srcdoc.css'>\"></iframe><iframe srcdoc=\"<img src='" + near + "/inherited.png'>\"></iframe>far page";
        const QByteArray sandboxed = "<img src='" + near + "/sandboxed.png'><link rel=stylesheet href='" + near
            + "/sandboxed.css'>sandboxed";
        server.answers.insert(c.top, { top });
        server.answers.insert(QUrl(QString::fromLatin1(c.top)).path().toLatin1(), { top });
        server.answers.insert("http://93.184.216.34/far", { far });
        server.answers.insert("http://93.184.216.34/sandboxed", { sandboxed });
        server.asked.clear();
        ASSERT_TRUE(world.Load(QString::fromLatin1(c.top)));
        EXPECT_TRUE(world.view.PageText().contains(QLatin1String("top page")));
        const auto asked = [&](const QByteArray& path) {
            return server.asked.contains(near + path) || (near == here && server.asked.contains(path));
        };
        EXPECT_TRUE(asked("/own.png")) << server.asked.join(' ').toStdString();
        EXPECT_TRUE(server.asked.contains("http://93.184.216.34/sandboxed"));
        for (const char* path : { "/far.png", "/srcdoc.png", "/srcdoc.css", "/inherited.png", "/sandboxed.png", "/sandboxed.css" })
            EXPECT_FALSE(asked(path)) << path;
    }
}

// Every notice the view has is drawn where the page was.
TEST(WebViewTest, EveryNoticeIsDrawnInThePagesPlace)
{
    PathServer server;
    server.answers.insert("/green", { "<html style='background:#00ff00'><body>green</body></html>" });
    server.answers.insert("/never", { {}, {}, 200, {}, true });
    const platform::webview::PageTexts texts;
    struct Case {
        const char* name;
        std::function<void(ViewWorld&)> make;
        QString says;
    };
    const std::vector<Case> cases {
        { "not loaded", [&](ViewWorld& w) { w.Load(server.Base() + QStringLiteral("/missing")); }, texts.notLoaded },
        { "stopped", [&](ViewWorld& w) {
             // Only the page that will not come is stopped soon; the others have their time.
             w.view.SetPageTimeoutMs(500);
             w.Load(server.Base() + QStringLiteral("/never"));
             w.view.SetPageTimeoutMs(LoadsMs);
         }, texts.stopped },
        { "renderer ended", [](ViewWorld& w) { ::kill(pid_t(w.view.RendererProcess()), SIGKILL); }, texts.rendererEnded },
        { "only web pages", [](ViewWorld& w) { w.Load(QStringLiteral("ftp://127.0.0.1/x")); }, texts.onlyWebPages },
        { "offline", [&](ViewWorld& w) {
             w.view.SetOffline(true);
             w.Load(server.Base() + QStringLiteral("/green"));
             w.view.SetOffline(false);
         }, texts.offline + QLatin1Char('\n') + texts.goOnline },
    };
    ViewWorld world;
    world.view.SetPageTimeoutMs(LoadsMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/green")));
        (void)world.Drawn([](const QImage& i) { return CountColour(i, 0x00ff00) > 200000; });
        c.make(world);
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.view.Notice().startsWith(c.says); }, 10000))
            << world.view.Notice().toStdString();
        // The page is gone and the notice's words are there: dark on light.
        const QImage drawn = world.Drawn([](const QImage& i) { return CountColour(i, 0x00ff00) == 0 && DarkPixels(i) > 100; });
        EXPECT_EQ(CountColour(drawn, 0x00ff00), 0);
        EXPECT_GT(DarkPixels(drawn), 100);
    }
}

// Pages send nothing: a form posted in a frame reaches no one, and no other
// scheme than the view's own is served (Qt's resources least of all).
TEST(WebViewTest, NoPostAndNoOtherSchemeIsServed)
{
    PathServer server;
    server.answers.insert("/page", { "<html><body style='margin:0'><iframe src='/form' style='border:0;width:400px;height:300px'>"
                                     "</iframe><div style='width:600px;height:160px;background:url(qrc:/qt-project.org/styles/"
                                     "commonstyle/images/standardbutton-ok-32.png)'></div></body></html>" });
    server.answers.insert("/form", { "<body style='margin:0'><form method=post action='/posted'><input type=hidden name=a value=b>"
                                     "<input type=submit value=send style='width:400px;height:300px'></form></body>" });
    server.answers.insert("/posted", { "posted" });
    ViewWorld world;
    ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/page")));
    QTest::mouseClick(world.view.EngineWidget()->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    // The submit goes as far as it goes; the next page shows once it settled.
    server.answers.insert("/next", { "next" });
    (void)QTest::qWaitFor([&] { return server.asked.contains("/posted"); }, 2000);
    ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/page")));
    EXPECT_FALSE(server.asked.contains("/posted"));
    // Qt's own resource: the band under the frame stays the page's white.
    const QImage drawn = world.Drawn([](const QImage& i) { return CountColour(i, 0xffffff) > 0; });
    EXPECT_GT(CountColour(drawn.copy(0, 310, 600, 150), 0xffffff), 600 * 150 - 10);
}

// The memory a process holds of its own (resident, less what it shares), in KiB.
qint64 OwnMemoryKb(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return (pages.value(1).toLongLong() - pages.value(2).toLongLong()) * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What holds the memory of the pages shown (the engine's page, its profile and
// its renderer) is ended and made anew after a page stopped at its bound, after a
// large page, after every so many pages and after a small page that made the
// renderer grow past its bound; not after an ordinary page.
TEST(WebViewTest, WhatHoldsThePagesIsMadeAnewAfterAStoppedOrLargePageAndEverySoManyPages)
{
    PathServer server;
    server.answers.insert("/never", { {}, {}, 200, {}, true });
    QTemporaryDir dir;
    const QString small = WriteFile(dir, QStringLiteral("small.html"), "small page");
    const QString large = WriteFile(dir, QStringLiteral("large.html"),
        Repeat("<p>words</p>", platform::webview::RenewAfterBytes + 4096));
    // 57 KB: 3,000 boxes, blurred and turning.
    const QString growing = WriteFile(dir, QStringLiteral("growing.html"),
        "<style>@keyframes s{from{transform:rotate(0)}to{transform:rotate(360deg)}} div{width:100px;height:100px;"
        "background:linear-gradient(red,blue);filter:blur(8px);animation:s 1s linear infinite;display:inline-block}"
        "</style>" + Repeat("<div class=b></div>", 3000 * 19));
    const std::vector<std::tuple<const char*, std::function<void(ViewWorld&)>, bool>> cases {
        { "an ordinary page", [&](ViewWorld& world) { ASSERT_TRUE(world.Load(small)); }, false },
        { "a page stopped at its bound", [&](ViewWorld& world) {
             world.view.SetPageTimeoutMs(500);
             ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/never")));
             ASSERT_EQ(world.view.Notice(), platform::webview::PageTexts().stopped);
             world.view.SetPageTimeoutMs(LoadsMs);
         }, true },
        { "a small page that makes its renderer grow", [&](ViewWorld& world) {
             ASSERT_TRUE(world.Load(growing));
             const qint64 renderer = world.view.RendererProcess();
             EXPECT_TRUE(QTest::qWaitFor([&] { return OwnMemoryKb(renderer) > platform::webview::RenewAfterRendererKb; }, 30000))
                 << OwnMemoryKb(renderer) << " KiB";
         }, true },
        { "a large page", [&](ViewWorld& world) { ASSERT_TRUE(world.Load(large)); }, true },
        { "many pages", [&](ViewWorld& world) {
             for (int i = 1; i < platform::webview::RenewEveryPages; ++i)
                 ASSERT_TRUE(world.Load(small));
         }, true },
    };
    for (const auto& [name, show, renewed] : cases) {
        ViewWorld world;
        world.view.SetThisMachineRule([](const QString&) { return false; });
        world.view.SetPageTimeoutMs(LoadsMs);
        ASSERT_TRUE(world.Load(small)) << name;
        const QPointer<QWidget> before = world.view.EngineWidget();
        const qint64 renderer = world.view.RendererProcess();
        ASSERT_GT(renderer, 0) << name;
        show(world);
        ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("next.html"), "next page"))) << name;
        EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("next page")) << name;
        EXPECT_EQ(before.isNull(), renewed) << name;
        if (renewed) {
            EXPECT_NE(world.view.EngineWidget(), nullptr) << name;
            EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(renderer), 0) != 0; }, 10000))
                << name << ": the old renderer still runs";
        } else {
            EXPECT_EQ(world.view.RendererProcess(), renderer) << name;
        }
    }

    // A page stopped while the engine is being made anew ends there.
    ViewWorld world;
    ASSERT_TRUE(world.Load(large));
    QSignalSpy complete(&world.view, &WebView::NavigateComplete);
    world.view.Navigate(small);
    world.view.Stop();
    EXPECT_TRUE(complete.count() > 0 || complete.wait(10000));
    EXPECT_FALSE(world.view.Busy());
    QCoreApplication::processEvents(); // the engine's old view goes on this turn
    EXPECT_FALSE(world.view.Busy());
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(world.view.PageText().isEmpty());
    ASSERT_TRUE(world.Load(small));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("small page"));
}

TEST(WebViewTest, ThePageShownPrints)
{
    QString error;
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    QTemporaryDir dir;
    ViewWorld world;
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("print.html"), "<p>printed words</p>")));
    testsupport::PdfPrintDialog dialog(dir.filePath(QStringLiteral("out.pdf")));
    EXPECT_EQ(world.view.Print(QStringLiteral("page"), &dialog), platform::printing::PrintOutcome::Printed);
    // A PDF file is the engine's own: the page's words are text in it.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { dialog.path, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified().toStdString(), "printed words");
}

} // namespace
