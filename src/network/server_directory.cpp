// The server directory and the server lists.
#include "network/server_directory.h"

#include "core/file_helpers.h"
#include "core/shared_tables.h"
#include "core/text_helpers.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <QUrl>

namespace network {

namespace {

QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The ";"-ended fields of a line; a text after the last ";" is no field.
QStringList LineFields(const QString& line)
{
    QStringList fields = line.split(QLatin1Char(';'));
    fields.removeLast();
    return fields;
}

QStringList PageLines(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    copy.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return copy.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
}

bool SeenServer(const core::TextTable& table, int addressColumn, int portColumn, const QString& address,
    const QString& port)
{
    for (int row = 0; row < table.Rows(); ++row) {
        if (!table.CellOr(0, row).isEmpty() && table.CellOr(addressColumn, row) == address
            && table.CellOr(portColumn, row) == port)
            return true;
    }
    return false;
}

} // namespace

QString CleanServerName(const QString& name)
{
    QString clean = name;
    clean.remove(QLatin1Char(';'));
    return clean;
}

QString AddRequest(const ListingRequest& request)
{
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
    if (regionTag.isEmpty())
        return QStringLiteral("db/list.php");
    return QStringLiteral("db/list.php?country=") + Encoded(regionTag);
}

int ListingIdFromPageText(const QString& pageText)
{
    QString digits;
    for (const QChar ch : pageText) {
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
    if (number.isEmpty() || number.size() > 10)
        return 0;
    const qint64 value = number.toLongLong();
    return value > 0x7FFFFFFF ? 0 : int(value);
}

bool ValidPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

int ReadDirectoryList(const QString& pageText, const QString& kindText, core::TextTable& foundServers)
{
    foundServers = core::TextTable(4, 1);
    int count = 0;
    for (const QString& line : PageLines(pageText)) {
        const QStringList fields = LineFields(line);
        if (fields.size() < 5 || fields[0].trimmed().isEmpty() || !ValidPort(fields[2]))
            continue;
        const QString address = fields[1].trimmed();
        const QString port = QString::number(fields[2].trimmed().toInt());
        if (address.isEmpty() || SeenServer(foundServers, 2, 3, address, port))
            continue;
        core::AddRow(foundServers);
        const int row = foundServers.Rows() - 1;
        QString name = fields[0];
        if (fields[3].trimmed() == QLatin1String("1"))
            name += QLatin1Char('*');
        foundServers.Cell(0, row) = name;
        foundServers.Cell(1, row) = kindText + QStringLiteral(" (") + port + QLatin1Char(')');
        foundServers.Cell(2, row) = address;
        foundServers.Cell(3, row) = port;
        ++count;
    }
    return count;
}

int ReadServerListFile(const QString& text, core::TextTable& publicServers)
{
    publicServers = core::TextTable(6, 1);
    int count = 0;
    for (const QString& line : PageLines(text)) {
        const QStringList fields = LineFields(line);
        if (fields.size() < 6 || fields[0].trimmed().isEmpty() || !ValidPort(fields[2]))
            continue;
        const QString host = fields[1].trimmed();
        const QString port = QString::number(fields[2].trimmed().toInt());
        if (host.isEmpty() || SeenServer(publicServers, 3, 2, host, port))
            continue;
        core::AddRow(publicServers);
        const int row = publicServers.Rows() - 1;
        publicServers.Cell(0, row) = fields[0];
        publicServers.Cell(1, row) = fields[3];
        publicServers.Cell(2, row) = port;
        publicServers.Cell(3, row) = host;
        publicServers.Cell(4, row) = WebAddress(fields[4].trimmed()) ? fields[4].trimmed() : QString();
        publicServers.Cell(5, row) = WebAddress(fields[5].trimmed()) ? fields[5].trimmed() : QString();
        ++count;
    }
    return count;
}

void RememberServer(core::TextTable& recentServers, const QString& label, const QString& host, int port,
    bool connectFlag)
{
    if (recentServers.Columns() < RecentServerFields || recentServers.Rows() < RecentServerCount)
        recentServers = core::TextTable(RecentServerFields, RecentServerCount);
    const QString portText = QString::number(port);
    int last = RecentServerCount - 1;
    for (int row = 0; row < RecentServerCount; ++row) {
        if (recentServers.Cell(1, row) == host && recentServers.Cell(2, row) == portText) {
            last = row;
            break;
        }
    }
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
    if (bytes.size() <= 1 || bytes.size() > MaxPictureBytes)
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(MaxPictureMegabytes);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > qint64(MaxPictureMegabytes) * 1024 * 1024)
        return {};
    return reader.read();
}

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
    if (core::ReplyTextUsable(page, texts.LanguageText(18)))
        listingId = ListingIdFromPageText(page);
    if (listingId == 0)
        window.ShowMessage(texts.LanguageText(51), texts.LanguageText(156) + QStringLiteral(" 100002"), 0);
    window.HideWebProgress();
}

void ServerDirectory::UnlistServer()
{
    if (listingId == 0)
        return;
    site.NextSiteAddress();
    window.ShowWebProgress(ProgressDirectory);
    site.FetchPageText(site.SiteAddress(RemoveRequest(listingId)));
    listingId = 0;
    window.HideWebProgress();
}

void ServerDirectory::LoadServerList(int kind)
{
    window.EnableMainWindow(false);
    window.ShowWebProgress(ProgressDirectory);
    site.NextSiteAddress();
    const QString notFound = texts.LanguageText(18);
    int count = 0;
    if (kind != 0) {
        QString reply;
        core::BytesToText(site.FetchUrlBytes(site.SiteAddress(QStringLiteral("brontcom.ini")), core::MaxKeyValueFileSize),
            reply);
        if (core::ReplyTextUsable(reply, notFound))
            count = ReadServerListFile(reply, tables.publicServers);
        else
            tables.publicServers = core::TextTable(6, 1);
    } else {
        const QString page = site.FetchPageText(site.SiteAddress(ListRequest(window.ChosenRegionTag(SearchSourceList))));
        if (core::ReplyTextUsable(page, notFound))
            count = ReadDirectoryList(page, texts.LanguageText(52), tables.foundServers);
        else
            tables.foundServers = core::TextTable(4, 1);
    }
    const int list = kind == 0 ? FoundServersList : PublicServersList;
    if (count > 0) {
        window.ShowList(list, kind == 0 ? tables.foundServers : tables.publicServers, kind == 0 ? 1 : 2);
        statusText = texts.LanguageText(55) + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ')
            + texts.LanguageText(56);
    } else {
        tables.scratchTable = core::TextTable(2, 1);
        tables.scratchTable.Cell(0, 0) = texts.LanguageText(53);
        window.ShowList(list, tables.scratchTable, 1);
        statusText = texts.LanguageText(54);
    }
    window.SetSiteStatusText(statusText);
    window.EnableMainWindow(true);
    window.HideWebProgress();
}

bool ServerDirectory::ShowServerPicture(const QString& pictureFile)
{
    const int row = window.SelectedRow(PublicServersList);
    const QString address = tables.publicServers.CellOr(4, row);
    if (address.isEmpty() || !WebAddress(address))
        return false;
    window.EnableMainWindow(false);
    window.ShowWebProgress(ProgressPicture);
    const QByteArray bytes = site.FetchUrlBytes(address, MaxPictureBytes);
    const QImage picture = DecodeServerPicture(bytes);
    const bool shown = !picture.isNull();
    if (shown) {
        if (!pictureFile.isEmpty())
            core::SaveBytes(pictureFile, bytes);
        window.ShowServerPicture(picture);
    }
    window.EnableMainWindow(true);
    window.HideWebProgress();
    return shown;
}

} // namespace network
