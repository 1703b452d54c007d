// Which files the page view, the index and the search may read: regular files
// below the help folder, links judged by where they lead, each within the cap.
#include "help/help_files.h"

#include "help_pages.h"
#include "support/process_usage.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace help;
using help_test::HelpPages;

namespace {

// A help folder with one of each kind of file a page may point to.
class HelpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.Page("index.html", "Start");
        pages.Write("pictures/logo.png", "not really a picture");
        outside.Write("secret.html", "outside the help folder");
        ASSERT_TRUE(QFile::link(outside.Path("secret.html"), pages.Path("linked-out.html")));
        ASSERT_TRUE(QFile::link(pages.Path("index.html"), pages.Path("linked-in.html")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pages.Path("zero.png")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pages.Path("pipe.png")).constData(), 0600), 0);
        QFile huge(pages.Path("huge.html"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(200 * 1024 * 1024)); // sparse: no disk space used
    }
    HelpPages pages;
    HelpPages outside;
};

TEST_F(HelpFiles, OnlyRegularFilesBelowTheFolderWithinTheCap)
{
    const struct {
        QString path;
        HelpFileAccess access;
    } cases[] = {
        { pages.Path("index.html"), HelpFileAccess::Allowed },
        { pages.Path("pictures/logo.png"), HelpFileAccess::Allowed },
        { pages.Path("linked-in.html"), HelpFileAccess::Allowed },
        { pages.Path("gone.html"), HelpFileAccess::Missing },
        { pages.Path("linked-out.html"), HelpFileAccess::Refused },
        { pages.Path("../") + QDir(outside.Folder()).dirName() + "/secret.html", HelpFileAccess::Refused },
        { outside.Path("secret.html"), HelpFileAccess::Refused },
        { pages.Path("zero.png"), HelpFileAccess::Refused },
        { QStringLiteral("/dev/zero"), HelpFileAccess::Refused },
        { pages.Path("pipe.png"), HelpFileAccess::Refused },
        { pages.Path("pictures"), HelpFileAccess::Refused },
        { pages.Path("huge.html"), HelpFileAccess::TooLarge },
        { QStringLiteral("/etc/../nowhere.html"), HelpFileAccess::Refused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckHelpFile(pages.Folder(), c.path), c.access) << c.path.toStdString();
}

// None of the hostile files is opened: together they cost no more than the one page read.
TEST_F(HelpFiles, ReadingRefusedFilesReadsNothing)
{
    const qint64 before = testsupport::BytesReadSoFar();
    for (const char* name : { "zero.png", "pipe.png", "huge.html", "linked-out.html" }) {
        QByteArray bytes("kept");
        EXPECT_NE(ReadHelpFile(pages.Folder(), pages.Path(name), bytes), HelpFileAccess::Allowed) << name;
        EXPECT_EQ(bytes, "kept");
    }
    QByteArray page;
    EXPECT_EQ(ReadHelpFile(pages.Folder(), pages.Path("index.html"), page), HelpFileAccess::Allowed);
    EXPECT_TRUE(page.contains("<o:subject>Start</o:subject>"));
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 64 * 1024);
}

// A folder beside the help folder whose name starts with the help folder's own
// is outside it, named directly, through "..", or by a link inside.
TEST_F(HelpFiles, AFolderWhoseNameStartsWithTheHelpFoldersIsOutside)
{
    const QString sibling = QDir::cleanPath(pages.Folder()) + "2/";
    ASSERT_TRUE(QDir().mkpath(sibling));
    QFile secret(sibling + "secret.html");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("<p>secret</p>") > 0);
    secret.close();
    ASSERT_TRUE(QFile::link(sibling + "secret.html", pages.Path("sibling.html")));
    const QString up = pages.Path("../") + QDir(sibling).dirName() + "/secret.html";
    for (const QString& path : { sibling + "secret.html", up, pages.Path("sibling.html") }) {
        QByteArray bytes("kept");
        EXPECT_EQ(CheckHelpFile(pages.Folder(), path), HelpFileAccess::Refused) << path.toStdString();
        EXPECT_EQ(ReadHelpFile(pages.Folder(), path, bytes), HelpFileAccess::Refused) << path.toStdString();
        EXPECT_EQ(bytes, "kept");
    }
    QDir(sibling).removeRecursively();
}

} // namespace
