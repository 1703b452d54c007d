// The server directory and the server lists: the requests, the exact readers of
// the replies, the recent servers, the server picture, and every directory
// request against the stand-in site.
#include "network/server_directory.h"

#include "core/shared_tables.h"
#include "recording_online_window.h"
#include "support/process_usage.h"
#include "support/site_standin.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// The name is percent-encoded (a space to %20, & to %26), the protection flag becomes 1 or 0 and
// the region is lowercased.
TEST(OnlineServerDirectory, AddRequestEncodesEveryValue)
{
    network::ListingRequest request { "Fast & furious", "10.0.0.1", "27960", true, "EU" };
    EXPECT_EQ(network::AddRequest(request),
        "db/add.php?name=Fast%20%26%20furious&ip=10.0.0.1&port=27960&protected=1&country=eu");
    request.passwordProtected = false;
    EXPECT_TRUE(network::AddRequest(request).contains("&protected=0&"));
    // An empty region leaves the query out, asking for every region.
    EXPECT_EQ(network::ListRequest(""), "db/list.php");
    EXPECT_EQ(network::ListRequest("na"), "db/list.php?country=na");
    EXPECT_EQ(network::RemoveRequest(4711), "db/remove.php?id=4711");
}

TEST(OnlineServerDirectory, ListingIdIsTheFirstHalfOfTheLeadingDigits)
{
    struct Case {
        QString page;
        int id;
    };
    // As the cases show, a page with the id twice yields it after trimming blanks and leading
    // zeros; a lone number, text before the digits, or a value past 2147483647 yields 0.
    const std::vector<Case> cases {
        { "4711\r4711\r", 4711 },
        { "  0042 \n0042\r", 42 },
        { "7", 0 },
        { "", 0 },
        { "error 12\r", 0 },
        { "99999999999\r99999999999\r", 0 }, // does not fit 32 bits
        { "2147483647\r2147483647\r", 2147483647 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(network::ListingIdFromPageText(c.page), c.id) << c.page.toStdString();
}

TEST(OnlineServerDirectory, DirectoryListReaderKeepsOneRowPerAddressAndPort)
{
    // Rows are keyed by address and port: the repeated Alpha line is dropped while Beta, on the
    // same address with another port, is kept.
    const QString page = "Alpha;10.0.0.1;27960;1;eu;\r\n"
                         "Alpha;10.0.0.1;27960;1;eu;\r\n" // the second copy of a line
                         "Beta;10.0.0.1;27961;0;eu;\r\n" // same address, other port
                         "Short;10.0.0.2;\r\n" // too few fields
                         "Zero;10.0.0.3;0;0;eu;\r\n" // port outside 1..65535
                         "Big;10.0.0.3;70000;0;eu;\r\n"
                         "no separators here\r\n"
                         "Gamma;10.0.0.4;27960;x;na;"; // last line without a line end
    core::TextTable found;
    // "Internet" is the label written before the port in each row's second column.
    const network::ServerRows read = network::ReadDirectoryList(page, "Internet", found);
    EXPECT_EQ(read.count, 3);
    EXPECT_FALSE(read.cut);
    ASSERT_EQ(found.Rows(), 3);
    // Cell takes column then row; a protection flag of 1 marks the name with a star, while Gamma's
    // "x" flag adds none and its last line is read without a line end.
    EXPECT_EQ(found.Cell(0, 0), "Alpha*");
    EXPECT_EQ(found.Cell(1, 0), "Internet (27960)");
    EXPECT_EQ(found.Cell(2, 0), "10.0.0.1");
    EXPECT_EQ(found.Cell(3, 0), "27960");
    EXPECT_EQ(found.Cell(0, 1), "Beta");
    EXPECT_EQ(found.Cell(3, 1), "27961");
    EXPECT_EQ(found.Cell(0, 2), "Gamma");
}

TEST(OnlineServerDirectory, ServerListFileReaderTakesSixFieldsAndOnlyWebAddresses)
{
    // Six fields are name, host, port, description, picture and page, stored as name, description,
    // port, host, picture, page; only http and https addresses are kept, and the empty line adds
    // no row.
    const QString text = "One;host.one;27960;First server;http://x/one.png;https://x/one.html;\r\n"
                         "Two;host.two;27961;Second;file:///etc/passwd;javascript:alert(1);\r\n"
                         "Three;host.three;27962;Third;;;\r\n"
                         "\r\n";
    core::TextTable servers;
    EXPECT_EQ(network::ReadServerListFile(text, servers).count, 3);
    ASSERT_EQ(servers.Rows(), 3);
    EXPECT_EQ(servers.Cell(0, 0), "One");
    EXPECT_EQ(servers.Cell(1, 0), "First server");
    EXPECT_EQ(servers.Cell(2, 0), "27960");
    EXPECT_EQ(servers.Cell(3, 0), "host.one");
    EXPECT_EQ(servers.Cell(4, 0), "http://x/one.png");
    EXPECT_EQ(servers.Cell(5, 0), "https://x/one.html");
    EXPECT_EQ(servers.Cell(4, 1), "");
    EXPECT_EQ(servers.Cell(5, 1), "");
}

// n directory lines for distinct servers, each sent twice as the directory's page
// text carries it, with names of the given length.
QString DirectoryPage(int servers, int nameLength = 12)
{
    QString page;
    page.reserve(qsizetype(servers) * (2 * nameLength + 64));
    const QString name(nameLength, QChar('n'));
    for (int i = 0; i < servers; ++i) {
        const QString line = name + QStringLiteral(";10.%1.%2.%3;%4;0;eu;\r\n")
                                        .arg(i >> 16)
                                        .arg((i >> 8) & 255)
                                        .arg(i & 255)
                                        .arg(1 + i % 60000);
        page += line;
        page += line;
    }
    return page;
}

struct ListSizeCase {
    const char* name;
    int servers;
    int shown;
    bool cut;
};

class DirectoryListSizes : public ::testing::TestWithParam<ListSizeCase> { };

TEST_P(DirectoryListSizes, ListsAreCutAtTheirCapAndCopiesDoNotCount)
{
    const ListSizeCase& c = GetParam();
    core::TextTable found;
    const network::ServerRows read = network::ReadDirectoryList(DirectoryPage(c.servers), "Internet", found);
    EXPECT_EQ(read.count, c.shown);
    EXPECT_EQ(read.cut, c.cut);
    // The table still has one row when nothing is shown.
    EXPECT_EQ(found.Rows(), std::max(1, c.shown));
    // The last row is server shown-1, so a cut keeps the first servers in page order and drops the
    // later ones.
    EXPECT_EQ(found.CellOr(2, c.shown - 1), QStringLiteral("10.0.%1.%2").arg((c.shown - 1) >> 8).arg((c.shown - 1) & 255));
}

// The cap itself is not a cut; one server more is both cut and flagged.
INSTANTIATE_TEST_SUITE_P(OnlineServerDirectory, DirectoryListSizes,
    ::testing::Values(ListSizeCase { "one", 1, 1, false },
        ListSizeCase { "exactly_the_cap", network::MaxServerRows, network::MaxServerRows, false },
        ListSizeCase { "one_over_the_cap", network::MaxServerRows + 1, network::MaxServerRows, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The site's page may hold 8 MiB: about 250,000 servers, or one name of millions
// of characters. Reading either costs little more than reading the bytes.
TEST(OnlineServerDirectory, AHugeListAndAHugeNameAreReadWithinABoundOfProcessorTime)
{
    const QString manyServers = DirectoryPage(125000); // 250,000 lines
    // Server 0 with a 100000-character name, then servers 0 to 2 with short names; the second copy
    // of server 0 is dropped as a repeat.
    const QString longName = DirectoryPage(1, 100000) + DirectoryPage(3);
    // The second line's name and description both exceed the text cap, the first line's fit.
    const QString listFile = QStringLiteral("Server;host.short;27960;shown;;;\r\n") + QString(100000, QChar('s')) + QStringLiteral(";host.long;27960;") + QString(100000, QChar('t'))
        + QStringLiteral(";;;\r\n");
    core::TextTable table;
    // Processor time is measured, so time spent waiting does not count towards the bound.
    const double before = testsupport::ProcessorSeconds();

    network::ServerRows read = network::ReadDirectoryList(manyServers, "Internet", table);
    EXPECT_EQ(read.count, network::MaxServerRows);
    EXPECT_TRUE(read.cut);

    read = network::ReadDirectoryList(longName, "Internet", table);
    EXPECT_EQ(read.count, 3); // the long name's server is listed once more among the three
    // The first copy of a server is the one kept, with its name cut to MaxServerTextLength.
    EXPECT_EQ(table.Cell(0, 0), QString(network::MaxServerTextLength, QChar('n')));

    read = network::ReadServerListFile(listFile, table);
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(table.Cell(0, 1), QString(network::MaxServerTextLength, QChar('s')));
    EXPECT_EQ(table.Cell(1, 1), QString(network::MaxServerTextLength, QChar('t')));

    // Row against row, the 250,000 lines took minutes.
    EXPECT_LT(testsupport::ProcessorSeconds() - before, 1.0);
}

TEST(OnlineServerDirectory, RecentServersKeepTheLastEightNewestFirst)
{
    core::TextTable recent;
    // i % 2 gives odd-numbered servers a protected flag, so S9 is stored with "True".
    for (int i = 1; i <= 9; ++i)
        network::RememberServer(recent, QStringLiteral("S%1").arg(i), QStringLiteral("10.0.0.%1").arg(i), 27960, i % 2);
    ASSERT_EQ(recent.Rows(), network::RecentServerCount);
    EXPECT_EQ(recent.Cell(0, 0), "S9");
    EXPECT_EQ(recent.Cell(3, 0), "True");
    EXPECT_EQ(recent.Cell(0, 7), "S2");
    network::RememberServer(recent, "S5 again", "10.0.0.5", 27960, false);
    EXPECT_EQ(recent.Cell(0, 0), "S5 again");
    EXPECT_EQ(recent.Cell(0, 7), "S2"); // the older copy went, nothing else fell off
    for (int row = 1; row < recent.Rows(); ++row)
        EXPECT_NE(recent.Cell(1, row), "10.0.0.5");
}

TEST(OnlineServerDirectory, PicturesAreCappedInBytesAndPixels)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    EXPECT_EQ(network::DecodeServerPicture(png).size(), QSize(16, 16));
    EXPECT_TRUE(network::DecodeServerPicture(QByteArray(1, '\0')).isNull());
    EXPECT_TRUE(network::DecodeServerPicture("not a picture").isNull());
    EXPECT_TRUE(network::DecodeServerPicture(QByteArray(network::MaxPictureBytes + 1, 'x')).isNull());
    // A tiny file that claims a huge picture.
    QImage wide(30000, 30000, QImage::Format_Mono);
    wide.fill(0);
    QByteArray huge;
    QBuffer hugeBuffer(&huge);
    hugeBuffer.open(QIODevice::WriteOnly);
    wide.save(&hugeBuffer, "PNG");
    // Below the byte cap, so only the pixel cap can reject it.
    ASSERT_LT(huge.size(), network::MaxPictureBytes);
    EXPECT_TRUE(network::DecodeServerPicture(huge).isNull());
}

// Members are constructed in declaration order, so site and directory come after everything they
// are given.
struct DirectoryWorld {
    explicit DirectoryWorld(SiteStandIn& standIn)
        : site(window, texts, transfer, siteIndex, siteBase, badWords)
        , directory(window, texts, site, tables)
    {
        // All four mirrors lead to the same running site.
        site.SetMirrors({ standIn.Base(0), standIn.Base(1), standIn.Base(2), standIn.Base(3) });
        // Shared tables start from a full reset before any list is loaded.
        core::ResetSharedTables(tables, core::FullReset);
    }
    RecordingOnlineWindow window;
    appearance::TextTables texts = NumberedTexts();
    platform::inet::Transfer transfer;
    int siteIndex = 0;
    QString siteBase;
    core::TextList badWords;
    core::SharedTables tables;
    network::SiteClient site;
    network::ServerDirectory directory;
};

TEST(OnlineServerDirectory, ListSearchAndUnlistAgainstTheDirectory)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    DirectoryWorld w(standIn);

    // A listing that is turned off sends no request and shows no progress.
    w.directory.ListServerPublicly(false, { "Off", "10.0.0.9", "1", false, "eu" });
    EXPECT_TRUE(standIn.Listings().isEmpty());
    EXPECT_TRUE(w.window.log.isEmpty()); // no progress panel either

    // The site stores the name decoded and the region lowercased, with the listing id first.
    w.directory.ListServerPublicly(true, { "Fast & furious", "10.0.0.1", "27960", true, "EU" });
    EXPECT_NE(w.directory.ListingId(), 0);
    EXPECT_TRUE(w.window.messages.isEmpty());
    ASSERT_EQ(standIn.Listings().size(), 1);
    EXPECT_EQ(standIn.Listings()[0],
        QString::number(w.directory.ListingId()) + ";Fast & furious;10.0.0.1;27960;1;eu;");

    // A second world on the same site lists another server in another region.
    DirectoryWorld other(standIn);
    other.directory.ListServerPublicly(true, { "Elsewhere", "10.0.0.2", "27961", false, "na" });

    w.window.chosenTags[network::SearchSourceList] = "Eu"; // the region without regard to case
    w.directory.LoadServerList(0);
    ASSERT_EQ(w.tables.foundServers.Rows(), 1);
    EXPECT_EQ(w.tables.foundServers.Cell(0, 0), "Fast & furious*");
    EXPECT_EQ(w.tables.foundServers.Cell(1, 0), "T52 (27960)");
    EXPECT_EQ(w.directory.StatusText(), "T55 1 T56");

    // An empty tag asks for every region, bringing in both listings.
    w.window.chosenTags[network::SearchSourceList] = "";
    w.directory.LoadServerList(0);
    EXPECT_EQ(w.tables.foundServers.Rows(), 2);
    EXPECT_EQ(w.window.shownLists[network::FoundServersList].Rows(), 2);

    // Unlisting removes only this world's listing, by its id, and sets the id back to 0.
    w.directory.UnlistServer();
    EXPECT_EQ(w.directory.ListingId(), 0);
    ASSERT_EQ(standIn.Listings().size(), 1);
    EXPECT_TRUE(standIn.Listings()[0].contains("Elsewhere"));
}

// A ";" ends a field of the directory's rows: the name is listed as the session
// carries it, and the list shows the one server at its real address.
TEST(OnlineServerDirectory, ASemicolonInTheNameForgesNoRow)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    DirectoryWorld w(standIn);
    const QString typed = "Alice & Co; 127.0.0.1; 1; x";
    // The semicolon is not encoded in the request, so the name must be cleaned before it is sent.
    EXPECT_FALSE(network::AddRequest({ typed, "10.0.0.1", "27960", false, "eu" }).contains("%3B"));
    w.directory.ListServerPublicly(true, { typed, "10.0.0.1", "27960", false, "eu" });
    ASSERT_EQ(standIn.Listings().size(), 1);
    EXPECT_EQ(standIn.Listings()[0],
        QString::number(w.directory.ListingId()) + ";" + network::CleanServerName(typed) + ";10.0.0.1;27960;0;eu;");
    w.directory.LoadServerList(0);
    ASSERT_EQ(w.tables.foundServers.Rows(), 1);
    // Cleaning drops each semicolon: "Co; 127" becomes "Co 127".
    EXPECT_EQ(w.tables.foundServers.Cell(0, 0), "Alice & Co 127.0.0.1 1 x");
    // Address and port come from the listing's own fields, not from text in the name.
    EXPECT_EQ(w.tables.foundServers.Cell(2, 0), "10.0.0.1");
    EXPECT_EQ(w.tables.foundServers.Cell(3, 0), "27960");
}

// The site answers every request with its maintenance page (an HTML page, status
// 200): the directory cannot list the server, and no list says the site has no
// servers; it says the site's answer was not a server list.
TEST(OnlineServerDirectory, AMaintenancePageIsNotAServerList)
{
    // The site answers every request with its error page.
    SiteStandIn standIn(QString(), "errorpage");
    ASSERT_TRUE(standIn.Running());
    // Both with and without the language's error page marker set, the reply must be rejected.
    for (const bool marked : { false, true }) {
        DirectoryWorld w(standIn);
        w.texts.SetLanguageText(network::NotAServerListText, "T525");
        w.texts.SetLanguageText(network::ServerListUnreachableText, "T526");
        if (marked)
            w.texts.SetLanguageText(18, "maintenance"); // the language's marker of an error page
        w.directory.ListServerPublicly(true, { "Host", "10.0.0.1", "27960", false, "eu" });
        EXPECT_EQ(w.directory.ListingId(), 0);
        ASSERT_EQ(w.window.messages.size(), 1);
        EXPECT_EQ(w.window.messages[0], "T51|T156 100002|0");
        // Both the found list and the public list show NotAServerListText in their first cell and
        // in the status.
        for (const int kind : { 0, 1 }) {
            w.directory.LoadServerList(kind);
            const int list = kind == 0 ? network::FoundServersList : network::PublicServersList;
            EXPECT_EQ(w.window.shownLists[list].Cell(0, 0), "T525") << kind << marked;
            EXPECT_EQ(w.directory.StatusText(), "T525") << kind << marked;
        }
    }
}

TEST(OnlineServerDirectory, ASiteThatCannotBeReachedIsNotAnEmptyList)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    DirectoryWorld w(standIn);
    w.texts.SetLanguageText(network::NotAServerListText, "T525");
    w.texts.SetLanguageText(network::ServerListUnreachableText, "T526");
    // Reached, with no server listed: the empty list.
    w.directory.LoadServerList(0);
    EXPECT_EQ(w.window.shownLists[network::FoundServersList].Cell(0, 0), "T53");
    EXPECT_EQ(w.directory.StatusText(), "T54");

    // Listening and then closing yields a local port with nothing behind it, so every connection
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    // All four mirrors lead there, so trying another mirror reaches no site.
    w.site.SetMirrors({ nobody, nobody, nobody, nobody });
    for (const int kind : { 0, 1 }) {
        w.directory.LoadServerList(kind);
        const int list = kind == 0 ? network::FoundServersList : network::PublicServersList;
        EXPECT_EQ(w.window.shownLists[list].Cell(0, 0), "T526") << kind;
        EXPECT_EQ(w.directory.StatusText(), "T526") << kind;
    }
}

TEST(OnlineServerDirectory, AReplyIsShapedAsAListByItsFieldsAndNeverWhenItIsAPage)
{
    struct Case {
        const char* text;
        int fields;
        bool list;
    };
    // Empty and blank replies and a row with an unusable port still count as lists; five fields do
    // not fill a six-field row; markup, markup after a byte order mark or blanks, and plain prose
    // are rejected even with enough semicolons.
    const Case cases[] = {
        { "", 5, true },
        { " \r\n", 5, true },
        { "Alpha;10.0.0.1;27960;1;eu;\r\n", 5, true },
        { "Bad;10.0.0.1;0;1;eu;\r\n", 5, true }, // a list whose one row is unusable
        { "One;host.one;27960;First;;;\r\n", 6, true },
        { "Alpha;10.0.0.1;27960;1;eu;\r\n", 6, false }, // too few fields for the public list
        { "<html><body><h1>The site is down for maintenance</h1></body></html>", 5, false },
        { "\xEF\xBB\xBF<!DOCTYPE html><p>a;b;c;d;e;f;</p>", 5, false },
        { "  <p>Back&nbsp;soon;&nbsp;at&nbsp;noon;x;y;z;</p>", 5, false },
        { "Down for maintenance, back soon.", 5, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(network::ShapedAsServerList(QString::fromUtf8(c.text), c.fields), c.list) << c.text;
}

TEST(OnlineServerDirectory, AListCutAtItsCapIsShownWithANote)
{
    QTemporaryDir root;
    QFile file(root.filePath("brontcom.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes MaxServerRows + 1 lines, one more than the cap.
    for (int i = 0; i <= network::MaxServerRows; ++i)
        file.write(QStringLiteral("Server %1;host%1.example;27960;Shown;;;\r\n").arg(i).toUtf8());
    file.close();
    SiteStandIn standIn(root.path());
    ASSERT_TRUE(standIn.Running());
    DirectoryWorld w(standIn);
    w.texts.SetLanguageText(network::ServerListCutTitleNumber, "T340");
    w.texts.SetLanguageText(network::ServerListCutTextNumber, "T341");

    // Kind 1 loads the public list from the file written above.
    w.directory.LoadServerList(1);
    EXPECT_EQ(w.window.shownLists[network::PublicServersList].Rows(), network::MaxServerRows);
    EXPECT_EQ(w.directory.StatusText(), QStringLiteral("T55 %1 T56").arg(network::MaxServerRows));
    ASSERT_EQ(w.window.messages.size(), 1);
    // The cut is reported by a single message built from the two cut texts.
    EXPECT_EQ(w.window.messages[0], "T341|T340|1");
}

TEST(OnlineServerDirectory, PublicListAndItsPicture)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    DirectoryWorld w(standIn);
    w.directory.LoadServerList(1);
    ASSERT_EQ(w.tables.publicServers.Rows(), 2);
    EXPECT_EQ(w.tables.publicServers.Cell(0, 0), "Velmori Europe");
    EXPECT_EQ(w.tables.publicServers.Cell(4, 0), standIn.Base() + "server.png");
    EXPECT_EQ(w.directory.StatusText(), "T55 2 T56");

    QTemporaryDir folder;
    const QString pictureFile = folder.filePath("WWWPhoto.dat");
    w.window.selectedRows[network::PublicServersList] = 0;
    // Row 0's picture is fetched, shown at its size and saved to the given file.
    EXPECT_TRUE(w.directory.ShowServerPicture(pictureFile));
    EXPECT_EQ(w.window.picture.size(), QSize(160, 120));
    EXPECT_TRUE(QFile::exists(pictureFile));

    // A picture address that is not a picture leaves the old picture.
    w.tables.publicServers.Cell(4, 1) = standIn.Base() + "index.html";
    w.window.selectedRows[network::PublicServersList] = 1;
    EXPECT_FALSE(w.directory.ShowServerPicture(pictureFile));
    EXPECT_EQ(w.window.picture.size(), QSize(160, 120));
}

} // namespace
