// The page view of the main window with remote pages from a loopback server: a
// page's pictures, backgrounds and style sheets never make it open a file of this
// machine (absolute and relative paths, a FIFO, a device), the page is painted all
// the same, and a page of tables nested 26 deep, a word of a million letters (as
// a page and as plain text) and a 4 MB table are shown within bounded work. A
// local page opens only regular files below its folder: no device, pipe or file
// elsewhere, whether as a picture, a style sheet, a link or the page itself.
#include "platform/webview/web_view.h"

#include "platform/files/local_files.h"
#include "platform/richtext/page_content.h"
#include "platform/richtext/page_style.h"

#include "support/open_watch.h"
#include "support/page_sources.h"
#include "support/pixel_probe.h"
#include "support/process_usage.h"
#include "support/staged_modules.h"
#include "support/table_cells.h"
#include "support/whole_characters.h"
#include "support/working_folder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::webview::WebView;

// Answers every request on 127.0.0.1 with one HTML page.
class OnePageServer : public QObject {
public:
    explicit OnePageServer(QByteArray page, QByteArray type = "text/html; charset=utf-8")
        : page(std::move(page))
        , type(std::move(type))
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    request.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + this->type
                        + "\r\nContent-Length: " + QByteArray::number(this->page.size())
                        + "\r\nConnection: close\r\n\r\n" + this->page);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort());
    }

private:
    QTcpServer server;
    QByteArray page;
    QByteArray type;
    QByteArray request;
};

using testsupport::WorkingFolder;

struct RemoteView {
    platform::inet::Transfer transfer;
    WebView view { transfer };
    RemoteView()
    {
        transfer.SetProxy(platform::inet::AccessType::Direct, QString(), 0);
        view.SetOffline(false);
        view.resize(500, 400);
    }
};

using testing_support::CountPixels;

TEST(WebViewRemotePage, OpensNoFileOfThisMachineAndIsStillPainted)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(root + "/local.png", "PNG"));
    ASSERT_TRUE(red.save(root + "/relative.png", "PNG"));
    testsupport::FifoWatch pipe(root + "/pipe.png");
    testsupport::FifoWatch styles(root + "/pipe.css");
    ASSERT_TRUE(pipe.Made() && styles.Made());
    testsupport::FileOpenWatch files;
    ASSERT_TRUE(files.Watch(root + "/local.png") && files.Watch(root + "/relative.png"));

    const QByteArray at = QFile::encodeName(root);
    OnePageServer server("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
        + "/pipe.css\"><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
        + "/local.png\"><link rel=\"stylesheet\" type=\"text/css\" href=\"" + at
        + "/pipe.png\"></head><body><p style=\"font-size:40px\">Remote words</p>"
          "<img src=\""
        + at + "/local.png\" width=\"40\" height=\"40\"><img src=\"" + at
        + "/pipe.png\"><img src=\"/dev/zero\"><img src=\"file:///dev/zero\">"
          "<img src=\"../relative.png\"><table background=\""
        + at + "/local.png\"><tr><td>cell</td></tr></table></body></html>");

    RemoteView remote;
    WorkingFolder work(root + "/work");
    const qint64 readBefore = testsupport::BytesReadSoFar();
    ASSERT_TRUE(remote.view.Navigate(server.Address()));
    const QImage shown = remote.view.grab().toImage();

    EXPECT_EQ(files.Opened().join(u',').toStdString(), "");
    EXPECT_FALSE(pipe.OpenedByOthers());
    EXPECT_FALSE(styles.OpenedByOthers());
    EXPECT_LT(testsupport::BytesReadSoFar() - readBefore, 1024 * 1024);
    EXPECT_TRUE(remote.view.toPlainText().contains(QStringLiteral("Remote words")));
    EXPECT_EQ(
        CountPixels(shown, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 0);
    EXPECT_GT(CountPixels(shown, [](QColor c) { return c.lightness() < 100; }), 50);
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(WebViewLocalPage, OpensOnlyRegularFilesBelowItsFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString folder = root + "/pages/";
    ASSERT_TRUE(QDir().mkpath(folder + "sub"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(root + "/outside.png", "PNG"));
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder + "inside.png", "PNG"));
    ASSERT_TRUE(QFile::link(root + "/outside.png", folder + "link.png"));
    Write(root + "/secret.html", "<p>Secret words</p>");
    Write(folder + "sub/next.html", "<p>Next page</p><img src=\"../inside.png\">");
    testsupport::FifoWatch picturePipe(folder + "pipe.png");
    testsupport::FifoWatch stylePipe(folder + "pipe.css");
    testsupport::FifoWatch pagePipe(folder + "pipe.html");
    ASSERT_TRUE(picturePipe.Made() && stylePipe.Made() && pagePipe.Made());
    testsupport::FileOpenWatch files;
    ASSERT_TRUE(files.Watch(root + "/outside.png") && files.Watch(root + "/secret.html"));
    const QByteArray at = QFile::encodeName(root);
    Write(folder + "index.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"pipe.css\">"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head><body>"
        "<p style=\"font-size:40px\">Local words</p><img src=\"inside.png\" width=\"40\" height=\"40\">"
        "<img src=\"pipe.png\"><img src=\"/dev/zero\"><img src=\"../outside.png\"><img src=\"link.png\">"
        "<img src=\""
            + at
            + "/outside.png\"><table "
              "background=\"/etc/shadow\"><tr><td>cell</td></tr></table></body></html>");

    RemoteView local;
    WorkingFolder work(root + "/work");
    const qint64 readBefore = testsupport::BytesReadSoFar();
    ASSERT_TRUE(local.view.Navigate(QUrl::fromLocalFile(folder + "index.html").toString()));
    const QImage shown = local.view.grab().toImage();
    EXPECT_TRUE(local.view.toPlainText().contains(QStringLiteral("Local words")));
    EXPECT_EQ(
        CountPixels(shown, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 0);
    EXPECT_GT(CountPixels(shown, [](QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; }),
        40 * 40 / 2);

    // Links lead to pages below the first page's folder only, back up included.
    const QUrl page = local.view.Address();
    for (const QString& link : { QStringLiteral("/dev/zero"), QStringLiteral("../secret.html"),
             QStringLiteral("pipe.html"), QStringLiteral("file:///dev/zero") }) {
        emit local.view.anchorClicked(QUrl(link));
        EXPECT_EQ(local.view.Address(), page) << link.toStdString();
    }
    emit local.view.anchorClicked(QUrl(QStringLiteral("sub/next.html")));
    EXPECT_TRUE(local.view.toPlainText().contains(QStringLiteral("Next page")));
    emit local.view.anchorClicked(QUrl(QStringLiteral("../secret.html")));
    EXPECT_FALSE(local.view.toPlainText().contains(QStringLiteral("Secret words")));
    emit local.view.anchorClicked(QUrl(QStringLiteral("../index.html")));
    EXPECT_TRUE(local.view.toPlainText().contains(QStringLiteral("Local words")));
    // Named directly, a pipe or a device is no page either.
    EXPECT_FALSE(local.view.Navigate(QUrl::fromLocalFile(folder + "pipe.html").toString()));
    EXPECT_FALSE(local.view.Navigate(QStringLiteral("/dev/zero")));

    EXPECT_EQ(files.Opened().join(u',').toStdString(), "");
    EXPECT_FALSE(picturePipe.OpenedByOthers());
    EXPECT_FALSE(stylePipe.OpenedByOthers());
    EXPECT_FALSE(pagePipe.OpenedByOthers());
    EXPECT_LT(testsupport::BytesReadSoFar() - readBefore, 1024 * 1024);
}

// The support page that froze the program: 26 tables, one inside the other.
TEST(WebViewRemotePage, TablesNestedDeepAreShownWithinBoundedWork)
{
    const int levels = 26;
    OnePageServer server(QByteArray("<html><body>") + QByteArray("<table border=1><tr><td>").repeated(levels)
        + "deepest" + QByteArray("</td></tr></table>").repeated(levels) + "<p>after</p></body></html>");
    RemoteView remote;
    const double before = testsupport::ProcessorSeconds();
    ASSERT_TRUE(remote.view.Navigate(server.Address()));
    remote.view.grab();
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 20.0);
    EXPECT_TRUE(remote.view.toPlainText().contains(QStringLiteral("deepest")));
    EXPECT_TRUE(remote.view.toPlainText().contains(QStringLiteral("after")));
}

// A word of a million letters kept the program busy for 45 s and more, as a page
// or as plain text; a 4 MB table of 8,000 rows took 7 s a megabyte.
TEST(WebViewRemotePage, ALongWordAndALargeTableAreShownWithinBoundedWork)
{
    const QByteArray word(1024 * 1024, 'w');
    const QByteArray table = "<html><body><table>"
        + ("<tr>" + QByteArray("<td>x</td>").repeated(50) + "</tr>").repeated(8000)
        + "</table><p>after</p></body></html>";
    OnePageServer wordPage("<html><body><p>" + word + "</p></body></html>");
    OnePageServer wordText(word, "text/plain; charset=utf-8");
    OnePageServer tablePage(table);
    RemoteView remote;
    platform::webview::PageTexts texts;
    texts.tableCut = QStringLiteral("Tables cut here.");
    remote.view.SetTexts(texts);
    for (const OnePageServer* server : { &wordPage, &wordText, &tablePage }) {
        const double before = testsupport::ProcessorSeconds();
        ASSERT_TRUE(remote.view.Navigate(server->Address()));
        remote.view.grab();
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 15.0) << server->Address().toStdString();
    }
    EXPECT_LE(testsupport::TableCellsLaidOut(*remote.view.document()), platform::richtext::MaxPageTableCells);
    EXPECT_TRUE(remote.view.toPlainText().contains(QStringLiteral("Tables cut here.")));
    EXPECT_TRUE(remote.view.toPlainText().endsWith(QStringLiteral("after")));
}

// Emoji, flags and joined families after an odd start or a mark, and letters with
// marks: the break points of long runs split none of them, as a page or as plain
// text (the page showed lone halves of surrogate pairs). Letters with a mark after
// one letter took 25 s to lay out and one letter with a megabyte of marks 38 s.
TEST(WebViewRemotePage, BreaksSplitNoCharacterAndMarksAreShownWithinBoundedWork)
{
    const QByteArray characters = testsupport::RunsOfCharactersToKeepWhole();
    const QByteArray marked = "x" + QString::fromUtf16(u"e\u0301").repeated(350000).toUtf8();
    const QByteArray marks = "a" + QString(500000, QChar(0x301)).toUtf8();
    const QByteArray text = "text/plain; charset=utf-8";
    // The letter with its marks is one character cut short, with no run to break.
    const struct {
        OnePageServer server;
        bool broken;
    } pages[] = { { OnePageServer("<html><body><p>" + characters + "</p></body></html>"), true },
        { OnePageServer(characters, text), true },
        { OnePageServer("<html><body><p>" + marked + "</p></body></html>"), true },
        { OnePageServer(marked, text), true },
        { OnePageServer("<html><body><p>" + marks + "</p></body></html>"), false },
        { OnePageServer(marks, text), false } };
    RemoteView remote;
    for (const auto& page : pages) {
        SCOPED_TRACE(&page - pages);
        const double before = testsupport::ProcessorSeconds();
        ASSERT_TRUE(remote.view.Navigate(page.server.Address()));
        remote.view.grab();
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 15.0);
        const QString shown = remote.view.toPlainText();
        EXPECT_EQ(testsupport::SplitCharacter(shown), "");
        EXPECT_EQ(testsupport::BreaksIn(shown) > 0, page.broken);
        EXPECT_LE(testsupport::LongestCharacter(shown), platform::richtext::MaxClusterCodePoints);
    }
}

// Words standing in a table outside its cells were dropped by the document: a
// page of 400,000 rows of one word each showed the cut notice alone.
TEST(WebViewRemotePage, WordsInATableOutsideItsCellsAreShownUpToTheCut)
{
    OnePageServer server("<html><body>" + QByteArray("<tr>x").repeated(400000) + "</body></html>");
    RemoteView remote;
    platform::webview::PageTexts texts;
    texts.tableCut = QStringLiteral("Tables cut here.");
    remote.view.SetTexts(texts);
    const double before = testsupport::ProcessorSeconds();
    ASSERT_TRUE(remote.view.Navigate(server.Address()));
    remote.view.grab();
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 15.0);
    EXPECT_LE(testsupport::TableCellsLaidOut(*remote.view.document()), platform::richtext::MaxPageTableCells);
    const QString shown = remote.view.toPlainText();
    EXPECT_EQ(shown.count(u'x'), platform::richtext::MaxPageTableCells);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Tables cut here.")));
}

// A table of 64 KB, 100 rows of 50 cells, took 0.4 to 0.6 s to show, forty times a
// page of paragraphs of its size: it is cut, and the page says so.
TEST(WebViewRemotePage, ATableOfSixtyFourKilobytesIsCutAndSaysSo)
{
    OnePageServer server("<html><body><table>"
        + ("<tr>" + QByteArray("<td>cell</td>").repeated(50) + "</tr>").repeated(100)
        + "</table><p>after</p></body></html>");
    RemoteView remote;
    platform::webview::PageTexts texts;
    texts.tableCut = QStringLiteral("Tables cut here.");
    remote.view.SetTexts(texts);
    ASSERT_TRUE(remote.view.Navigate(server.Address()));
    EXPECT_LE(testsupport::TableCellsLaidOut(*remote.view.document()), platform::richtext::MaxPageTableCells);
    EXPECT_TRUE(remote.view.toPlainText().contains(QStringLiteral("Tables cut here.")));
    EXPECT_TRUE(remote.view.toPlainText().endsWith(QStringLiteral("after")));
}

// The print preview, from the printing module, shows the page it was asked for.
TEST(WebView, PrintPreviewShowsThePageThroughThePrintingModule)
{
    QString error;
    ASSERT_TRUE(testsupport::UseStagedPrinting(error)) << error.toStdString();
    RemoteView shown;
    shown.view.setHtml(QStringLiteral("<h1>Scores</h1><p>Seen in the preview.</p>"));
    int pages = -1;
    bool preview = false;
    // The preview is modal: looked at, then closed, from the event loop it runs.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        preview = true;
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        dialog->reject();
    });
    look.start(20);
    shown.view.PrintPreview();
    EXPECT_TRUE(preview);
    EXPECT_EQ(pages, 1);
}

// Answers every request with the given status line and headers, and no body.
class StatusServer : public QObject {
public:
    explicit StatusServer(QByteArray head)
        : head(std::move(head))
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(this->head + "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }

private:
    QTcpServer server;
    QByteArray head;
};

class CancelAtOnce : public platform::inet::TransferWait {
public:
    void Wait(platform::inet::TransferJob& job) override { job.Cancel(); }
};

// What the view says in place of a page is the program's text, in its language.
TEST(WebView, SaysWhyAPageIsNotShownInTheTextsItWasGiven)
{
    platform::webview::PageTexts texts;
    texts.notRead = "W-notread";
    texts.onlyWebPages = "W-onlyweb";
    texts.offline = "W-offline";
    texts.notLoaded = "W-notloaded";
    for (size_t i = 0; i < texts.reasons.size(); ++i)
        texts.reasons[i] = QStringLiteral("W-reason%1").arg(i);
    RemoteView shown;
    shown.view.SetTexts(texts);
    using Failure = platform::inet::TransferFailure;
    const auto reason = [&texts](Failure failure) { return texts.reasons[size_t(failure)]; };

    StatusServer loop("HTTP/1.1 302 Found\r\nLocation: /again\r\n");
    EXPECT_FALSE(shown.view.Navigate(loop.Address()));
    EXPECT_EQ(shown.view.toPlainText(), "W-notloaded " + loop.Address() + "\n" + reason(Failure::TooManyRedirects));

    StatusServer missing("HTTP/1.1 404 Not Found\r\n");
    EXPECT_FALSE(shown.view.Navigate(missing.Address()));
    EXPECT_EQ(shown.view.toPlainText().toStdString(),
        ("W-notloaded " + missing.Address() + "\n" + reason(Failure::ServerStatus) + " 404").toStdString());

    CancelAtOnce cancel;
    shown.transfer.SetWait(&cancel);
    EXPECT_FALSE(shown.view.Navigate(missing.Address()));
    EXPECT_EQ(shown.view.toPlainText(), "W-notloaded " + missing.Address() + "\n" + reason(Failure::Cancelled));
    shown.transfer.SetWait(nullptr);

    EXPECT_FALSE(shown.view.Navigate("ftp://127.0.0.1/file"));
    EXPECT_EQ(shown.view.toPlainText(), "W-onlyweb");
    EXPECT_FALSE(shown.view.Navigate(QUrl::fromLocalFile("/nonexistent/page.html").toString()));
    EXPECT_EQ(shown.view.toPlainText(), "W-notread /nonexistent/page.html");
    shown.view.SetOffline(true);
    EXPECT_FALSE(shown.view.Navigate(missing.Address()));
    EXPECT_EQ(shown.view.toPlainText(), "W-offline");
}

bool Red(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool Blue(QColor c)
{
    return c.blue() > 150 && c.red() < 100 && c.green() < 100;
}

// A local page view in a folder "pages" of its own, with a folder "pages2" beside it.
struct LocalPages {
    QTemporaryDir dir;
    QString root = dir.path();
    QString folder = root + QStringLiteral("/pages/");
    QString sibling = root + QStringLiteral("/pages2/");
    RemoteView local;
    LocalPages()
    {
        QDir().mkpath(folder);
        QDir().mkpath(sibling);
    }
    bool Show(const QString& name)
    {
        const bool shown = local.view.Navigate(QUrl::fromLocalFile(folder + name).toString());
        local.view.grab();
        return shown;
    }
};

// A page of 20,000 class rules over 20,000 elements took 24 s to show, one
// "q ~ p" rule over 8,000 paragraphs 45 s and 20,000 small style sheets 16 s:
// the work of style grew with rules times elements, siblings cubed and sheets
// squared. Such style, past simple selectors, is now left out and the page says
// so at its top; a page within the bounds keeps its style and says nothing.
TEST(WebViewLocalPage, StyleIsAppliedWithinBoundedWorkAndSaysWhenItIsLeftOut)
{
    LocalPages pages;
    platform::webview::PageTexts texts;
    texts.styleLeftOut = QStringLiteral("W-styleleftout");
    pages.local.view.SetTexts(texts);
    Write(pages.folder + "rules.html",
        "<html><head><style>" + testsupport::Repeated("body .c#{color:red}", 20000) + "</style></head><body>"
            + testsupport::Repeated("<p class=c#>x</p>", 20000) + "</body></html>");
    Write(pages.folder + "siblings.html",
        "<html><head><style>q ~ p{color:red}</style></head><body>" + QByteArray("<p>x</p>").repeated(8000)
            + "</body></html>");
    Write(pages.folder + "sheets.html",
        "<html><body>" + QByteArray("<style>.a{}</style>").repeated(20000) + "<p>x</p></body></html>");
    for (const char* page : { "rules.html", "siblings.html", "sheets.html" }) {
        const double before = testsupport::ProcessorSeconds();
        ASSERT_TRUE(pages.Show(page));
        EXPECT_LT(testsupport::ProcessorSeconds() - before, 8.0) << page;
        EXPECT_TRUE(pages.local.view.toPlainText().startsWith(QStringLiteral("W-styleleftout\nx"))) << page;
    }

    Write(pages.folder + "small.html",
        "<html><head><style>.c{color:#ff0000} p ~ p{font-size:40px}</style></head><body>"
        "<p>first</p><p class=c>Red words</p></body></html>");
    ASSERT_TRUE(pages.Show("small.html"));
    EXPECT_EQ(pages.local.view.toPlainText(), QStringLiteral("first\nRed words"));
    EXPECT_GT(CountPixels(pages.local.view.grab().toImage(), Red), 200);
}

// 20,000 class rules over 20,000 elements using them, left out whole before (the
// document tests every class rule against every element), are applied now,
// within a few seconds of processor time, and nothing is said.
TEST(WebViewLocalPage, ManySimpleRulesOverManyElementsAreApplied)
{
    LocalPages pages;
    platform::webview::PageTexts texts;
    texts.styleLeftOut = QStringLiteral("W-styleleftout");
    pages.local.view.SetTexts(texts);
    Write(pages.folder + "rules.html",
        "<html><head><style>" + testsupport::Repeated(".c#{color:red;font-size:30px}", 20000)
            + "</style></head><body>" + testsupport::Repeated("<p class=c#>x</p>", 20000) + "</body></html>");
    const double before = testsupport::ProcessorSeconds();
    ASSERT_TRUE(pages.Show("rules.html"));
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 4.0);
    EXPECT_TRUE(pages.local.view.toPlainText().startsWith(QStringLiteral("x\nx")));
    EXPECT_GT(CountPixels(pages.local.view.grab().toImage(), Red), 200);
}

// One style sheet of 50,000 rules named under twenty addresses was read and
// parsed twenty times (872 MB, 14 s). Now each file is read once a page by where
// it lies, and the style sheets of one page are bounded together: a second large
// sheet is left out, unread, and said.
TEST(WebViewLocalPage, AStyleSheetIsReadOnceAPageAndSheetsAreBoundedTogether)
{
    LocalPages pages;
    platform::webview::PageTexts texts;
    texts.styleLeftOut = QStringLiteral("W-styleleftout");
    pages.local.view.SetTexts(texts);
    const QByteArray rules = testsupport::Repeated(".k#{color:blue}", 50000);
    ASSERT_LT(rules.size() + 40, platform::richtext::MaxPageStyleChars);
    Write(pages.folder + "big.css", rules + ".c{color:#ff0000}");
    Write(pages.folder + "other.css", rules + ".d{color:#ff0000}");
    QByteArray links;
    for (int i = 1; i <= 20; ++i)
        links += "<link rel=\"stylesheet\" type=\"text/css\" href=\"big.css?" + QByteArray::number(i) + "\">";
    Write(pages.folder + "many.html",
        "<html><head>" + links
            + "<link rel=\"stylesheet\" type=\"text/css\" href=\"./big.css\"></head><body><p class=c "
              "style=\"font-size:40px\">Red words</p></body></html>");
    const qint64 readBefore = testsupport::BytesReadSoFar();
    const double before = testsupport::ProcessorSeconds();
    ASSERT_TRUE(pages.Show("many.html"));
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 6.0);
    EXPECT_LT(testsupport::BytesReadSoFar() - readBefore, 2 * rules.size());
    EXPECT_EQ(pages.local.view.toPlainText(), QStringLiteral("Red words"));
    EXPECT_GT(CountPixels(pages.local.view.grab().toImage(), Red), 200);

    Write(pages.folder + "two.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"big.css\"><link rel=\"stylesheet\" type=\"text/css\" href=\"other.css\">"
        "</head><body><p class=d style=\"font-size:40px\">Plain words</p></body></html>");
    const qint64 twoBefore = testsupport::BytesReadSoFar();
    ASSERT_TRUE(pages.Show("two.html"));
    EXPECT_LT(testsupport::BytesReadSoFar() - twoBefore, rules.size() + 64 * 1024);
    EXPECT_EQ(pages.local.view.toPlainText(), QStringLiteral("W-styleleftout\nPlain words"));
    EXPECT_EQ(CountPixels(pages.local.view.grab().toImage(), Red), 0);
}

// Forty references to a 5000 x 5000 picture took 78 s where no other part of the
// program had lowered the process's decoding limit: the view bounds pictures on
// its own, by their size before decoding, one budget a page and each file once.
TEST(WebViewLocalPage, PicturesAreBoundedByTheViewItself)
{
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4096);
    LocalPages pages;
    QImage huge(5000, 5000, QImage::Format_RGB32);
    huge.fill(Qt::blue);
    ASSERT_TRUE(huge.save(pages.folder + "huge.png", "PNG"));
    huge = QImage();
    QImage big(platform::webview::MaxPagePictureSide, platform::webview::MaxPagePictureSide, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(pages.folder + "big.png", "PNG"));
    for (const char* name : { "big2.png", "big3.png" })
        ASSERT_TRUE(QFile::copy(pages.folder + "big.png", pages.folder + name));
    big = QImage();
    Write(pages.folder + "huge.html", testsupport::Repeated("<img src=\"huge.png?#\" width=\"12\" height=\"12\">", 40));
    Write(pages.folder + "big.html", testsupport::Repeated("<img src=\"big.png?#\" width=\"12\" height=\"12\">", 40));
    Write(pages.folder + "three.html",
        "<img src=\"big.png\" width=\"12\" height=\"12\"><img src=\"big2.png\" width=\"12\" height=\"12\">"
        "<img src=\"./big3.png\" width=\"12\" height=\"12\">");
    const qint64 side = platform::webview::MaxPagePictureSide;

    const double before = testsupport::ProcessorSeconds();
    ASSERT_TRUE(pages.Show("huge.html"));
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 10.0);
    EXPECT_EQ(pages.local.view.PicturePixelsDecoded(), 0);

    ASSERT_TRUE(pages.Show("big.html"));
    EXPECT_EQ(pages.local.view.PicturePixelsDecoded(), side * side);
    EXPECT_GT(CountPixels(pages.local.view.grab().toImage(), Blue), 40 * 12 * 12 / 2);

    ASSERT_TRUE(pages.Show("three.html"));
    EXPECT_EQ(pages.local.view.PicturePixelsDecoded(), 2 * side * side);
    const int blue = CountPixels(pages.local.view.grab().toImage(), Blue);
    EXPECT_GT(blue, 2 * 12 * 12 / 2);
    EXPECT_LT(blue, 3 * 12 * 12);
    QImageReader::setAllocationLimit(limit);
}

// The refusal of a link that was clicked is said in plain words, not in the
// look of the link the click left the cursor in.
TEST(WebViewLocalPage, ARefusedLinkIsToldInPlainText)
{
    LocalPages pages;
    platform::webview::PageTexts texts;
    texts.notRead = QStringLiteral("W-notread");
    pages.local.view.SetTexts(texts);
    Write(pages.sibling + "secret.html", "<p>Secret words</p>");
    Write(pages.folder + "index.html",
        "<p style=\"font-size:40px\"><a href=\"../pages2/secret.html\">Go there</a></p>");
    ASSERT_TRUE(pages.Show("index.html"));
    pages.local.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages.local.view));
    QTextCursor link(pages.local.view.document());
    link.setPosition(3);
    const QPoint at = pages.local.view.cursorRect(link).center();
    QTest::mouseClick(pages.local.view.viewport(), Qt::LeftButton, {}, at);

    ASSERT_TRUE(pages.local.view.toPlainText().startsWith(QStringLiteral("W-notread ")));
    const QTextCharFormat shown = pages.local.view.document()->begin().begin().fragment().charFormat();
    EXPECT_FALSE(shown.isAnchor());
    EXPECT_FALSE(shown.fontUnderline());
    const QImage image = pages.local.view.grab().toImage();
    EXPECT_EQ(CountPixels(image, Blue), 0);
    EXPECT_GT(CountPixels(image, [](QColor c) { return c.lightness() < 100; }), 20);
}

// A folder beside the page's whose name starts with the folder's own is outside
// it, whatever names it; and a style sheet swapped for a link leading there,
// after it was judged, is not read.
TEST(WebViewLocalPage, AFolderBesideWhoseNameStartsTheSameIsOutside)
{
    LocalPages pages;
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(pages.sibling + "red.png", "PNG"));
    Write(pages.sibling + "secret.html", "<p>Secret words</p>");
    Write(pages.sibling + "secret.css", "p{color:#ff0000}");
    Write(pages.folder + "style.css", "p{color:#000000}");
    ASSERT_TRUE(QFile::link(pages.sibling + "red.png", pages.folder + "link.png"));
    testsupport::FileOpenWatch files;
    // The swapped-in sheet is opened (a regular file, as judged) but never read.
    for (const char* name : { "red.png", "secret.html" })
        ASSERT_TRUE(files.Watch(pages.sibling + name));
    Write(pages.folder + "index.html",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"../pages2/secret.css\"><link rel=\"stylesheet\" "
        "type=\"text/css\" href=\"style.css\"></head><body><p style=\"font-size:40px\">Local words</p>"
        "<img src=\"../pages2/red.png\"><img src=\"link.png\"><img src=\""
            + QFile::encodeName(pages.sibling) + "red.png\"></body></html>");

    testsupport::swapPath = pages.folder + "style.css";
    testsupport::swapTarget = pages.sibling + "secret.css";
    platform::files::SetAfterCheckForTests(testsupport::SwapInLink);
    const bool shown = pages.Show("index.html");
    platform::files::SetAfterCheckForTests(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(QFileInfo(testsupport::swapPath).isSymLink());
    EXPECT_EQ(CountPixels(pages.local.view.grab().toImage(), Red), 0);
    const QUrl page = pages.local.view.Address();
    emit pages.local.view.anchorClicked(QUrl(QStringLiteral("../pages2/secret.html")));
    EXPECT_EQ(pages.local.view.Address(), page);
    EXPECT_FALSE(pages.local.view.toPlainText().contains(QStringLiteral("Secret words")));
    ASSERT_TRUE(pages.Show("index.html"));
    EXPECT_EQ(CountPixels(pages.local.view.grab().toImage(), Red), 0);
    EXPECT_EQ(files.Opened().join(u',').toStdString(), "");
}

} // namespace
