// The server directory and the server lists: the add, remove and list requests
// of the site's directory, their readers, the maker's public server list file,
// the recent servers and the picture of a listed server.
#pragma once

#include "core/shared_tables.h"
#include "core/string_tables.h"
#include "network/site_client.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace network {

inline constexpr int RecentServerCount = 8;
inline constexpr int RecentServerFields = 4; // label, host, port, "True"/"False"
// A server picture larger than this is not downloaded, and none decodes to more
// than this many megabytes of pixels.
inline constexpr qint64 MaxPictureBytes = 2 * 1024 * 1024;
inline constexpr int MaxPictureMegabytes = 64;

// What the site sends is kept within these bounds: a list longer than anyone
// scrolls is cut (the user is told), and a name or shown text longer than a list
// cell could show is cut when it is read.
inline constexpr int MaxServerRows = 1000;
inline constexpr qsizetype MaxServerTextLength = 256;
// Told when a list was cut at MaxServerRows.
inline constexpr int ServerListCutTitleNumber = 340;
inline constexpr int ServerListCutTextNumber = 341;
// Shown in a server list in place of servers: the site answered with something
// that is no server list (a maintenance page), or could not be reached.
inline constexpr int NotAServerListText = 525;
inline constexpr int ServerListUnreachableText = 526;

struct ListingRequest {
    QString name;
    QString ip;
    QString port; // digits only
    bool passwordProtected = false;
    QString country; // the region tag, lower-cased
};

// The hosted server's name as the session and the directory carry it: ";" ends a
// field of the directory's rows, so it is taken out.
QString CleanServerName(const QString& name);

// The relative request paths, every value percent-encoded as UTF-8; the name is cleaned.
QString AddRequest(const ListingRequest& request);
QString RemoveRequest(int listingId);
QString ListRequest(const QString& regionTag);

// The listing identifier in an add.php page text: the leading digits (blanks,
// tabs and line breaks skipped, leading zeros dropped), of which the first half
// is the identifier; 0 when none or when it does not fit 32 bits.
int ListingIdFromPageText(const QString& pageText);

// A port text in 1..65535, else nothing.
bool ValidPort(const QString& text);

struct ServerRows {
    int count = 0; // servers read
    bool cut = false; // more followed than MaxServerRows: those were dropped
};

// The directory's list page into foundServers (name with "*" when protected,
// kind text, address, port): one server per line, five ";"-ended fields. Short
// lines, lines with a port outside 1..65535 and second copies of an address and
// port are skipped; names are cut to MaxServerTextLength.
ServerRows ReadDirectoryList(const QString& pageText, const QString& kindText, core::TextTable& foundServers);
// The public list file into publicServers (name, shown text, port, host, picture,
// page): six ";"-ended fields per line, the same skipping and cutting rules.
ServerRows ReadServerListFile(const QString& text, core::TextTable& publicServers);
// Whether a reply has the shape of a server list: empty, or lines of at least
// minFields ";"-ended fields, and no markup (a web page is no list, whatever it says).
bool ShapedAsServerList(const QString& text, int minFields);

// Puts the server at the top of recentServers (RecentServerCount rows), dropping
// an older copy of the same host and port and the oldest row.
void RememberServer(core::TextTable& recentServers, const QString& label, const QString& host, int port,
    bool connectFlag);

// http and https addresses only.
bool WebAddress(const QString& address);
// A picture from bytes, or a null image when they are too large or not a picture
// that decodes within the allocation limit.
QImage DecodeServerPicture(const QByteArray& bytes);

class ServerDirectory {
public:
    ServerDirectory(OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site,
        core::SharedTables& tables);

    // Registers the hosted server when listPublicly is on; shows the failure
    // message when no identifier came back.
    void ListServerPublicly(bool listPublicly, const ListingRequest& request);
    void UnlistServer();
    int ListingId() const { return listingId; }
    // 0 the directory (region from the search-source list), otherwise the public list file.
    void LoadServerList(int kind);
    // Downloads and shows the picture of the selected public server; pictureFile
    // is where it is kept (empty: not kept). Returns false when nothing was shown.
    bool ShowServerPicture(const QString& pictureFile);
    // The status text after the last load.
    const QString& StatusText() const { return statusText; }

private:
    OnlineWindow& window;
    const appearance::TextTables& texts;
    SiteClient& site;
    core::SharedTables& tables;
    int listingId = 0;
    QString statusText;
};

} // namespace network
