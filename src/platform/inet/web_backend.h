// What the transfers need of HTTP: one request without redirects ("a hop"),
// made by the network module (Qt Network) and reporting back through a small
// event interface, and the look-up of a host name's addresses, which never
// waits. Redirects, limits and address checks stay with the transfers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform::inet {

// How transfers reach the web: 0 as the system is set up, 1 directly, 2 through a named proxy.
enum class AccessType { SystemDefault = 0, Direct = 1, NamedProxy = 2 };

struct HopRequest {
    QUrl url;
    // The numeric address to connect to in place of the address's host, which
    // still names the site to it (the Host header, the name its certificate must
    // carry); empty: the host is looked up as the request is made.
    QString connectAddress;
    AccessType access = AccessType::SystemDefault;
    QString proxyHost; // empty: no named proxy even with NamedProxy
    quint16 proxyPort = 0;
    int stallTimeoutMs = 0; // a hop that receives nothing this long fails; 0: none
};

// How a hop ended.
struct HopEnd {
    int status = 0; // the HTTP status; 0 when none arrived
    QString contentType;
    QUrl redirectTarget; // as the reply gave it (maybe relative); invalid when none
    bool failed = false;
    QString errorText; // when failed; may be empty
};

// What one hop tells the transfer until it ends or is aborted.
class HopEvents {
public:
    virtual ~HopEvents() = default;
    // The reply's headers arrived; contentLength -1 when it names none.
    virtual void MetaData(qint64 contentLength) = 0;
    virtual void BodyBytes(const QByteArray& bytes) = 0;
    // The last of the body and how the hop ended; the hop is gone afterwards.
    virtual void Finished(const QByteArray& rest, const HopEnd& end) = 0;
};

// A hop under way. Its owner never deletes it: Abort ends it without a word.
// Allowed inside one of its own events.
class Hop {
public:
    virtual void Abort() = 0;

protected:
    ~Hop() = default;
};

// One transfer's connection to the web: sends GETs without cache, cookies,
// credentials or redirects followed.
class WebClient {
public:
    virtual ~WebClient() = default;
    virtual Hop* Get(const HopRequest& request, HopEvents& events) = 0;
};

// A name look-up under way; deleting it ends it without a word.
class HostLookup {
public:
    virtual ~HostLookup() = default;
};

class WebBackend {
public:
    virtual ~WebBackend() = default;
    virtual std::unique_ptr<WebClient> NewClient() = 0;
    // Looks up the addresses of a host name without waiting: done gets them as
    // numeric text (none when the name has none or the look-up failed) later, on
    // the calling thread, unless the look-up was deleted first.
    virtual std::unique_ptr<HostLookup> LookUpHost(
        const QString& name, std::function<void(const QStringList& addresses)> done) = 0;
};

} // namespace platform::inet
