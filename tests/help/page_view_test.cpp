// The help page view on the browser engine: every help page we ship is drawn
// with its words; a page's pictures and sheets come only from regular files of
// the help folder (a device, a pipe, a link out of the folder are never read),
// a folder beside whose name starts the same is outside, and a link clicked in
// a page is the program's to follow: the view reports it and stays.
#include "help/page_view.h"

#include "support/process_usage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using help::HelpPageView;

constexpr int LoadsMs = 120000;

struct PageWorld {
    explicit PageWorld(const QString& helpFolder)
    {
        view.SetHelpFolder(helpFolder);
        // No help page is stopped for time here: however busy the machine, each
        // loads to its end (a page's bound is the web view's own tests' to judge).
        view.SetPageTimeoutMs(LoadsMs);
        view.resize(640, 480);
        view.show();
    }

    // Shows the page and waits for its end.
    bool Show(const QString& path)
    {
        QSignalSpy complete(&view, &HelpPageView::NavigateComplete);
        view.Show(QUrl::fromLocalFile(path));
        return complete.count() > 0 || complete.wait(LoadsMs + 30000);
    }

    HelpPageView view;
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(HelpPageView, EveryShippedHelpPageIsDrawnWithItsWords)
{
    const QString folder = QStringLiteral(BRONTAL_FIXTURES_DIR "/../../data/program/data/languages/english/");
    const QStringList pages = QDir(folder).entryList({ QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files);
    EXPECT_EQ(pages.size(), 81);
    PageWorld world(QDir(folder).canonicalPath() + QLatin1Char('/'));
    for (const QString& page : pages) {
        ASSERT_TRUE(world.Show(QDir(folder).canonicalPath() + QLatin1Char('/') + page)) << page.toStdString();
        EXPECT_TRUE(world.view.Notice().isEmpty()) << page.toStdString() << ": " << world.view.Notice().toStdString();
        EXPECT_FALSE(world.view.PageText().trimmed().isEmpty()) << page.toStdString();
    }
    // The last page is painted: not one colour all over.
    QImage drawn;
    const bool painted = QTest::qWaitFor([&] {
        drawn = world.view.EngineWidget()->grab().toImage();
        for (int y = 0; y < drawn.height(); y += 4)
            for (int x = 0; x < drawn.width(); x += 4)
                if (drawn.pixel(x, y) != drawn.pixel(0, 0))
                    return true;
        return false;
    }, 10000);
    EXPECT_TRUE(painted);
}

TEST(HelpPageView, APageReadsOnlyRegularFilesOfTheHelpFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/help/");
    const QString beside = root.path() + QStringLiteral("/help-other/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(beside));
    Write(beside + "beside.css", "html{background:#ff0000}");
    Write(root.path() + "/outside.css", "html{background:#ff0000}");
    ASSERT_TRUE(QFile::link(root.path() + "/outside.css", folder + "link.css"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "pipe.css").constData(), 0600), 0);
    Write(folder + "own.css", "body{background:#0000ff}");
    Write(folder + "page.html",
        "<html><head><link rel=stylesheet href=own.css><link rel=stylesheet href=pipe.css>"
        "<link rel=stylesheet href=link.css><link rel=stylesheet href='../help-other/beside.css'>"
        "<link rel=stylesheet href='file:///dev/zero'></head><body><a href='next.html'>next</a></body></html>");
    PageWorld world(folder);
    EXPECT_EQ(world.view.Access(QUrl::fromLocalFile(beside + "beside.css")), help::HelpFileAccess::Refused);
    const qint64 before = testsupport::BytesReadSoFar();
    ASSERT_TRUE(world.Show(folder + "page.html"));
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 1024 * 1024);
    EXPECT_EQ(world.view.PageText().trimmed(), QStringLiteral("next"));
    QImage drawn;
    const bool blue = QTest::qWaitFor([&] {
        drawn = world.view.EngineWidget()->grab().toImage();
        return drawn.pixel(320, 400) == qRgb(0, 0, 255);
    }, 10000);
    EXPECT_TRUE(blue);

    // A click on the link is told, with the address it leads to; the view stays.
    QSignalSpy clicked(&world.view, &HelpPageView::LinkClicked);
    QWidget* input = world.view.EngineWidget()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(15, 15));
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(10000));
    EXPECT_EQ(clicked.first().first().toUrl(), QUrl::fromLocalFile(folder + "next.html"));
    EXPECT_EQ(world.view.Address(), QUrl::fromLocalFile(folder + "page.html"));
}

} // namespace
