// The server directory and the server lists.
#include "network/server_directory.h"

#include "core/file_helpers.h"
#include "core/shared_tables.h"
#include "core/text_helpers.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <QList>
#include <QStringView>
#include <QUrl>
#include <functional>

namespace network {

namespace {

// Percent-encodes the text as UTF-8 for a query value, so characters such as "&", "=" or spaces in
// a name cannot break the query. The result is plain ASCII, so reading it back as Latin-1 loses
// nothing.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The ";"-ended fields of a line; a text after the last ";" is no field.
QList<QStringView> LineFields(QStringView line)
{
    QList<QStringView> fields = line.split(QLatin1Char(';'));
    // Splitting always gives at least one piece, even for an empty line, so dropping the last one
    // is always possible. For example, "a;b;" splits to "a", "b", "" and keeps "a", "b", while
    // "a;b" keeps only "a".
    fields.removeLast();
    return fields;
}

// Hands each line that is not empty (lines end at CR, LF or CR LF) to take, until
// take returns false: what follows a cut list is not even split into lines.
template <typename Take> void ForEachPageLine(QStringView text, Take take)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // A zero-length run, such as the LF of a CR LF pair or a blank line, is skipped without
        // calling take.
        if (end > start && !take(text.sliced(start, end - start)))
            return;
        // This steps over exactly one line-end character. With CR LF, the LF then becomes an empty
        // run on the next pass.
        start = end + 1;
    }
}

// A name or shown text from the site, cut to MaxServerTextLength.
QString SiteText(QStringView field)
{
    // Only MaxServerTextLength + 1 characters are copied out of the view, so a very long field is
    // never turned into a whole QString before CapLength sees it.
    return core::CapLength(field.left(MaxServerTextLength + 1).toString(), MaxServerTextLength);
}

} // namespace

// Every ";" is removed because the lists are read with ";" ending each field. A name that kept one
// would shift the address and port into the wrong fields.
QString CleanServerName(const QString& name)
{
    QString clean = name;
    clean.remove(QLatin1Char(';'));
    return clean;
}

QString AddRequest(const ListingRequest& request)
{
    // The name is stripped of ";" before encoding, the flag is sent as "1" or "0", and the country
    // code is lower-cased.
    return QStringLiteral("db/add.php?name=") + Encoded(CleanServerName(request.name)) + QStringLiteral("&ip=") + Encoded(request.ip)
        + QStringLiteral("&port=") + Encoded(request.port) + QStringLiteral("&protected=")
        + (request.passwordProtected ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral("&country=")
        + Encoded(request.country.toLower());
}

QString RemoveRequest(int listingId)
{
    return QStringLiteral("db/remove.php?id=") + QString::number(listingId);
}

QString ListRequest(const QString& regionTag)
{
    // With no region tag, the list is asked for without any country parameter.
    if (regionTag.isEmpty())
        return QStringLiteral("db/list.php");
    return QStringLiteral("db/list.php?country=") + Encoded(regionTag);
}

// Reads the leading run of ASCII digits, skipping spaces, tabs and line ends, and stopping at the
// first other character. Only the first half of those digits is used, with leading zeros dropped.
// For example, "00420042" gives "0042", which becomes 42, and "12345" gives "12". No digits, all
// zeros, more than 10 digits, or a value above 2147483647 all give 0.
int ListingIdFromPageText(const QString& pageText)
{
    QString digits;
    for (const QChar ch : pageText) {
        // isDigit also accepts digits from other scripts, so the check below 128 keeps only 0 to
        // 9, the only digits toLongLong reads.
        if (ch.isDigit() && ch.unicode() < 128)
            digits += ch;
        else if (ch != u' ' && ch != u'\t' && ch != u'\r' && ch != u'\n')
            break;
    }
    const QString half = digits.left(digits.size() / 2);
    qsizetype start = 0;
    while (start < half.size() && half[start] == u'0')
        ++start;
    const QString number = half.mid(start);
    // At most 10 digits always fit in qint64, so the int range can be checked after the
    // conversion.
    if (number.isEmpty() || number.size() > 10)
        return 0;
    const qint64 value = number.toLongLong();
    return value > 0x7FFFFFFF ? 0 : int(value);
}

bool ValidPort(const QString& text)
{
    bool ok = false;
    // The text is trimmed first and must be a whole base-10 number. For example, "0", "65536",
    // "80a" and "" are all rejected.
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

namespace {

// Hands add each line of text that names a server: at least minFields fields, a
// name, an address and a valid port, and not a server met before; up to
// MaxServerRows of them, the port as the number's own text.
ServerRows ForEachServerLine(const QString& text, int minFields,
    const std::function<void(const QList<QStringView>& fields, const QString& address, const QString& port)>& add)
{
    ServerRows read;
    // Every server read so far: a list of many thousand lines is checked for
    // copies in one pass, not row against row.
    QSet<std::pair<QString, QString>> seen;
    ForEachPageLine(text, [&](QStringView line) {
        const QList<QStringView> fields = LineFields(line);
        // fields[2] is read here, so minFields must be at least 3. The callers pass 5 and 6.
        if (fields.size() < minFields || fields[0].trimmed().isEmpty() || !ValidPort(fields[2].toString()))
            return true;
        const QString address = fields[1].trimmed().toString();
        // The port is rewritten from its number, so "0080" and "80" count as the same server.
        const QString port = QString::number(fields[2].trimmed().toInt());
        // Copies are matched on address and port together. The first line for a server wins and
        // later ones are skipped.
        if (address.isEmpty() || seen.contains({ address, port }))
            return true;
        // The limit is only checked when one more new server turns up. A list with exactly
        // MaxServerRows servers is therefore not marked as cut.
        if (read.count == MaxServerRows) {
            read.cut = true;
            return false;
        }
        seen.insert({ address, port });
        add(fields, address, port);
        ++read.count;
        return true;
    });
    return read;
}

} // namespace

ServerRows ReadDirectoryList(const QString& pageText, const QString& kindText, core::TextTable& foundServers)
{
    // The table is replaced before reading, so rows from an earlier list never mix with the new
    // ones.
    foundServers = core::TextTable(4, 1);
    const auto add = [&](const QList<QStringView>& fields, const QString& address, const QString& port) {
        core::AddRow(foundServers);
        const int row = foundServers.Rows() - 1;
        QString name = SiteText(fields[0]);
        // A fourth field of exactly "1" (after trimming) marks the shown name with a trailing "*".
        if (fields[3].trimmed() == u"1")
            name += QLatin1Char('*');
        foundServers.Cell(0, row) = name;
        // For example, kindText "Game" and port "7777" give "Game (7777)".
        foundServers.Cell(1, row) = kindText + QStringLiteral(" (") + port + QLatin1Char(')');
        foundServers.Cell(2, row) = address;
        foundServers.Cell(3, row) = port;
    };
    return ForEachServerLine(pageText, 5, add);
}

ServerRows ReadServerListFile(const QString& text, core::TextTable& publicServers)
{
    publicServers = core::TextTable(6, 1);
    // The six columns hold the name, the fourth field's text, the port, the host, the picture
    // address and the page address.
    const auto add = [&](const QList<QStringView>& fields, const QString& host, const QString& port) {
        core::AddRow(publicServers);
        const int row = publicServers.Rows() - 1;
        const QString picture = fields[4].trimmed().toString();
        const QString page = fields[5].trimmed().toString();
        publicServers.Cell(0, row) = SiteText(fields[0]);
        publicServers.Cell(1, row) = SiteText(fields[3]);
        publicServers.Cell(2, row) = port;
        publicServers.Cell(3, row) = host;
        // Picture and page addresses are kept only if WebAddress accepts them; anything else is
        // stored as empty.
        publicServers.Cell(4, row) = WebAddress(picture) ? picture : QString();
        publicServers.Cell(5, row) = WebAddress(page) ? page : QString();
    };
    return ForEachServerLine(text, 6, add);
}

bool ShapedAsServerList(const QString& text, int minFields)
{
    const QStringView trimmed = QStringView(text).trimmed();
    // Text that is empty or only whitespace counts as a list with no servers.
    if (trimmed.isEmpty())
        return true;
    // Text that opens with "<", with or without a leading byte-order mark, is taken as markup
    // rather than a list. trimmed does not remove the mark, so it is checked separately.
    if (trimmed.startsWith(u'<') || trimmed.startsWith(u"\uFEFF<"))
        return false;
    bool shaped = false;
    // Stops at the first line with enough fields. One such line is enough for the text to count as
    // a list.
    ForEachPageLine(text, [&](QStringView line) {
        shaped = LineFields(line).size() >= minFields;
        return !shaped;
    });
    return shaped;
}

void RememberServer(core::TextTable& recentServers, const QString& label, const QString& host, int port,
    bool connectFlag)
{
    // A table that is too small is replaced, and its earlier entries are lost.
    if (recentServers.Columns() < RecentServerFields || recentServers.Rows() < RecentServerCount)
        recentServers = core::TextTable(RecentServerFields, RecentServerCount);
    const QString portText = QString::number(port);
    // If the server is not already remembered, the last row is overwritten, which drops the oldest
    // entry.
    int last = RecentServerCount - 1;
    for (int row = 0; row < RecentServerCount; ++row) {
        // Entries are matched on host and port text only; the label is not compared.
        if (recentServers.Cell(1, row) == host && recentServers.Cell(2, row) == portText) {
            last = row;
            break;
        }
    }
    // Rows 0 to last-1 each move down one place. For example, with the server found at row 2, rows
    // 0 and 1 become rows 1 and 2, and rows below 2 stay as they are.
    for (int row = last; row > 0; --row)
        for (int column = 0; column < RecentServerFields; ++column)
            recentServers.Cell(column, row) = recentServers.Cell(column, row - 1);
    recentServers.Cell(0, 0) = label;
    recentServers.Cell(1, 0) = host;
    recentServers.Cell(2, 0) = portText;
    recentServers.Cell(3, 0) = connectFlag ? QStringLiteral("True") : QStringLiteral("False");
}

bool WebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QImage DecodeServerPicture(const QByteArray& bytes)
{
    // Empty, one-byte and oversized downloads are rejected before any decoding starts.
    if (bytes.size() <= 1 || bytes.size() > MaxPictureBytes)
        return {};
    // QBuffer needs a non-const QByteArray to work on, so a copy is made.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(MaxPictureMegabytes);
    // size() reads only the image header. Images whose size cannot be known from it are refused.
    const QSize size = reader.size();
    // The product is computed in 64 bits at 4 bytes per pixel, so it cannot overflow. For example,
    // 4000 x 3000 x 4 is 48,000,000 bytes, about 45.8 MiB.
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > qint64(MaxPictureMegabytes) * 1024 * 1024)
        return {};
    return reader.read();
}

// Only references are stored, so the window, texts, site and tables must outlive this object.
ServerDirectory::ServerDirectory(OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site,
    core::SharedTables& tables)
    : window(window)
    , texts(texts)
    , site(site)
    , tables(tables)
{
}

void ServerDirectory::ListServerPublicly(bool listPublicly, const ListingRequest& request)
{
    if (!listPublicly)
        return;
    window.ShowWebProgress(ProgressDirectory);
    site.NextSiteAddress();
    const QString page = site.FetchPageText(site.SiteAddress(AddRequest(request)));
    // When the reply is not usable, listingId keeps its earlier value. The message below appears
    // only when no id is held.
    if (core::ReplyTextUsable(page, texts.LanguageText(18)))
        listingId = ListingIdFromPageText(page);
    if (listingId == 0)
        window.ShowMessage(texts.LanguageText(51), texts.LanguageText(156) + QStringLiteral(" 100002"), 0);
    window.HideWebProgress();
}

void ServerDirectory::UnlistServer()
{
    // A server that was never listed has no id, so nothing is sent.
    if (listingId == 0)
        return;
    site.NextSiteAddress();
    window.ShowWebProgress(ProgressDirectory);
    site.FetchPageText(site.SiteAddress(RemoveRequest(listingId)));
    // The id is cleared whatever the site answers; the reply is not read.
    listingId = 0;
    window.HideWebProgress();
}

void ServerDirectory::LoadServerList(int kind)
{
    window.EnableMainWindow(false);
    window.ShowWebProgress(ProgressDirectory);
    site.NextSiteAddress();
    const QString notFound = texts.LanguageText(18);
    ServerRows read;
    QString reply;
    // A non-zero kind loads the public server file, and zero loads the directory's list for the
    // chosen region.
    if (kind != 0) {
        core::BytesToText(site.FetchUrlBytes(site.SiteAddress(QStringLiteral("brontcom.ini")), core::MaxKeyValueFileSize),
            reply);
        // The table is reset before fetching, so a failed fetch leaves no stale rows behind.
        tables.publicServers = core::TextTable(6, 1);
        if (core::ReplyTextUsable(reply, notFound))
            read = ReadServerListFile(reply, tables.publicServers);
    } else {
        reply = site.FetchPageText(site.SiteAddress(ListRequest(window.ChosenRegionTag(SearchSourceList))));
        tables.foundServers = core::TextTable(4, 1);
        if (core::ReplyTextUsable(reply, notFound))
            read = ReadDirectoryList(reply, texts.LanguageText(52), tables.foundServers);
    }
    // An empty list is an answer; a site that could not be reached, or that sent
    // an error or maintenance page, is not shown as though it had no servers.
    const bool reached = site.LastReached();
    // A reached site counts as having answered with a list if its reply is blank, or if the reply
    // is usable and has at least one line with enough fields.
    const bool aList = reached
        && (reply.trimmed().isEmpty()
            || (core::ReplyTextUsable(reply, notFound) && ShapedAsServerList(reply, kind == 0 ? 5 : 6)));
    const int list = kind == 0 ? FoundServersList : PublicServersList;
    if (read.count > 0) {
        window.ShowList(list, kind == 0 ? tables.foundServers : tables.publicServers, kind == 0 ? 1 : 2);
        statusText = texts.LanguageText(55) + QLatin1Char(' ') + QString::number(read.count) + QLatin1Char(' ')
            + texts.LanguageText(56);
    } else {
        // The reason shown is the text for an empty list, for a reply that is not a list, or for a
        // site that could not be reached.
        const int why = aList ? 53 : reached ? NotAServerListText : ServerListUnreachableText;
        // The reason is shown as the only row of a scratch table, in place of the list.
        tables.scratchTable = core::TextTable(2, 1);
        tables.scratchTable.Cell(0, 0) = texts.LanguageText(why);
        window.ShowList(list, tables.scratchTable, 1);
        statusText = texts.LanguageText(aList ? 54 : why);
    }
    window.SetSiteStatusText(statusText);
    window.EnableMainWindow(true);
    window.HideWebProgress();
    // The cut-list message comes only after the window is enabled again and the progress display
    // is hidden.
    if (read.cut)
        window.ShowMessage(
            texts.LanguageText(ServerListCutTextNumber), texts.LanguageText(ServerListCutTitleNumber), 1);
}

bool ServerDirectory::ShowServerPicture(const QString& pictureFile)
{
    const int row = window.SelectedRow(PublicServersList);
    const QString address = tables.publicServers.CellOr(4, row);
    // The stored address is checked again before any fetch.
    if (address.isEmpty() || !WebAddress(address))
        return false;
    window.EnableMainWindow(false);
    window.ShowWebProgress(ProgressPicture);
    // The download is capped at the same size that DecodeServerPicture accepts.
    const QByteArray bytes = site.FetchUrlBytes(address, MaxPictureBytes);
    const QImage picture = DecodeServerPicture(bytes);
    const bool shown = !picture.isNull();
    if (shown) {
        // The fetched bytes are saved unchanged, and only once they have decoded into an image.
        if (!pictureFile.isEmpty())
            core::SaveBytes(pictureFile, bytes);
        window.ShowServerPicture(picture);
    }
    window.EnableMainWindow(true);
    window.HideWebProgress();
    return shown;
}

} // namespace network
