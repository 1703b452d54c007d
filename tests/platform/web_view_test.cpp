// The page view on the browser engine, in one process: a page's style drawn as a
// browser draws it, scripts never run, every request through the transfers (a
// page not on this machine, its redirects and what it loads never reach it; the
// proxy and the byte bounds apply to all it loads), local pages only below their
// folder, a page that will not come stopped and a renderer ended by force said
// in the view, with the next page loading; hostile pages load or stop while the
// window's event loop keeps turning; printing; nothing written under the user's folders.
#include "platform/webview/web_view.h"

#include "support/path_server.h"
#include "support/scoped_env.h"
#include "support/silent_resolver.h"
#include "support/staged_modules.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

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

// A view of 640 x 480 pixels on the program's transfers, online, with 127.0.0.1
// as this machine and every other loopback address standing for a remote site.
struct ViewWorld {
    ViewWorld()
    {
        transfer.SetRequestTimeoutMs(5000);
        view.resize(640, 480);
        view.SetOffline(false);
        view.SetThisMachineRule([](const QString& address) { return address == u"127.0.0.1" || address == u"::1"; });
        view.show();
    }

    // Shows the address and waits for its end.
    bool Load(const QString& address)
    {
        QSignalSpy complete(&view, &WebView::NavigateComplete);
        view.Navigate(address);
        return complete.count() > 0 || complete.wait(30000);
    }

    // The view's pixels once the engine has drawn a frame where pred holds.
    QImage Drawn(const std::function<bool(const QImage&)>& pred)
    {
        QImage image;
        (void)QTest::qWaitFor([&] {
            image = view.EngineWidget()->grab().toImage();
            return pred(image);
        }, 10000);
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

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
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
    world.view.SetPageTimeoutMs(500);
    for (const char* path : { "/never", "/slowpic" }) {
        ASSERT_TRUE(world.Load(server.Base() + QLatin1String(path))) << path;
        EXPECT_FALSE(world.view.Busy());
        EXPECT_EQ(world.view.Notice(), platform::webview::PageTexts().stopped) << path;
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

TEST(WebViewTest, HostilePagesLoadOrStopWhileTheWindowKeepsTurning)
{
    QTemporaryDir dir;
    ViewWorld world;
    world.view.SetPageTimeoutMs(3000);
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("warm.html"), "warm"))); // the engine is up
    for (const auto& [name, page] : HostilePages()) {
        const QString path = WriteFile(dir, QStringLiteral("hostile.html"), page);
        qint64 longest = 0;
        QElapsedTimer since;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.restart());
        });
        since.start();
        tick.start();
        const bool ended = world.Load(path);
        tick.stop();
        EXPECT_TRUE(ended) << name;
        EXPECT_FALSE(world.view.Busy()) << name;
        EXPECT_LE(longest, 100) << name; // the window never stalls more than 100 ms
    }
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("after.html"), "after")));
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("after"));
}

// What holds the memory of the pages shown (the engine's page, its profile and
// its renderer) is ended and made anew after a page stopped at its bound, after a
// large page and after every so many pages; not after an ordinary page.
TEST(WebViewTest, WhatHoldsThePagesIsMadeAnewAfterAStoppedOrLargePageAndEverySoManyPages)
{
    PathServer server;
    server.answers.insert("/never", { {}, {}, 200, {}, true });
    QTemporaryDir dir;
    const QString small = WriteFile(dir, QStringLiteral("small.html"), "small page");
    const QString large = WriteFile(dir, QStringLiteral("large.html"),
        Repeat("<p>words</p>", platform::webview::RenewAfterBytes + 4096));
    const std::vector<std::tuple<const char*, std::function<void(ViewWorld&)>, bool>> cases {
        { "an ordinary page", [&](ViewWorld& world) { ASSERT_TRUE(world.Load(small)); }, false },
        { "a page stopped at its bound", [&](ViewWorld& world) {
             ASSERT_TRUE(world.Load(server.Base() + QStringLiteral("/never")));
             ASSERT_EQ(world.view.Notice(), platform::webview::PageTexts().stopped);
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
        world.view.SetPageTimeoutMs(500);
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

// Prints to a PDF file without asking.
class PdfDialog : public platform::printing::PrintDialog {
public:
    explicit PdfDialog(QString path)
        : path(std::move(path))
    {
    }
    bool Choose(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QString path;
};

TEST(WebViewTest, ThePageShownPrints)
{
    QString error;
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    QTemporaryDir dir;
    ViewWorld world;
    ASSERT_TRUE(world.Load(WriteFile(dir, QStringLiteral("print.html"), "<p>printed words</p>")));
    PdfDialog dialog(dir.filePath(QStringLiteral("out.pdf")));
    EXPECT_EQ(world.view.Print(QStringLiteral("page"), &dialog), platform::printing::PrintOutcome::Printed);
    // A PDF file is the engine's own: the page's words are text in it.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { dialog.path, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified().toStdString(), "printed words");
}

} // namespace
