// The page view of the main window with remote pages from a loopback server: a
// page's pictures, backgrounds and style sheets never make it open a file of this
// machine (absolute and relative paths, a FIFO, a device), the page is painted all
// the same, and a page of tables nested 26 deep, a word of a million letters (as
// a page and as plain text) and a 4 MB table are shown within bounded work. A
// local page opens only regular files below its folder: no device, pipe or file
// elsewhere, whether as a picture, a style sheet, a link or the page itself.
#include "platform/webview/web_view.h"

#include "platform/richtext/page_content.h"

#include "support/open_watch.h"
#include "support/pixel_probe.h"
#include "support/process_usage.h"
#include "support/staged_modules.h"
#include "support/table_cells.h"
#include "support/whole_characters.h"
#include "support/working_folder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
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

} // namespace
