// One QNetworkAccessManager per transfer, one reply per hop.
#include "qt_web.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace platform::netmodule::qt {

namespace {

using inet::AccessType;

// Picks the proxy for one hop from its access type. SystemDefault falls through to ask the system
// about the hop's URL.
QNetworkProxy ProxyFor(const inet::HopRequest& request)
{
    switch (request.access) {
    case AccessType::Direct:
        return QNetworkProxy::NoProxy;
    case AccessType::NamedProxy:
        // A named proxy without a host means a direct connection.
        return request.proxyHost.isEmpty()
            ? QNetworkProxy(QNetworkProxy::NoProxy)
            : QNetworkProxy(QNetworkProxy::HttpProxy, request.proxyHost, request.proxyPort);
    case AccessType::SystemDefault:
        break;
    }
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(request.url));
    // The system may answer with several proxies. Only the first is used, and an empty answer
    // means a direct connection.
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

// One reply and the events it reports to; gone once it ended or was aborted.
// The reply is the manager's, so it is only watched here.
class QtHop : public QObject, public inet::Hop {
public:
    QtHop(QNetworkReply* reply, inet::HopEvents& events)
        : reply(reply)
        , events(events)
    {
        // Body bytes are handed on as they arrive, so nothing piles up in the reply.
        connect(reply, &QNetworkReply::readyRead, this, [this] { this->events.BodyBytes(this->reply->readAll()); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = this->reply->header(QNetworkRequest::ContentLengthHeader);
            // The length is -1 when the response declares none.
            this->events.MetaData(length.isValid() ? length.toLongLong() : -1);
        });
        connect(reply, &QNetworkReply::finished, this, &QtHop::OnFinished);
    }

    void Abort() override
    {
        // The QPointer is null once the reply is gone, so Abort then only deletes this object.
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        deleteLater();
    }

private:
    void OnFinished()
    {
        QNetworkReply* current = reply;
        // Bytes that arrived after the last readyRead are taken here and handed on with the end.
        const QByteArray rest = current->readAll();
        inet::HopEnd end;
        end.status = current->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        end.contentType = current->header(QNetworkRequest::ContentTypeHeader).toString();
        // With manual redirects, a redirect ends the hop with its target given here, and the
        // transfer decides whether to follow it.
        end.redirectTarget = current->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        end.failed = current->error() != QNetworkReply::NoError;
        end.errorText = current->errorString();
        current->disconnect(this);
        current->deleteLater();
        // Both deletions are deferred, so this object and the reply still exist while Finished
        // below runs.
        deleteLater();
        // Last: the transfer may start its next hop, or end, from here.
        events.Finished(rest, end);
    }

    QPointer<QNetworkReply> reply;
    inet::HopEvents& events;
};

class QtWebClient : public inet::WebClient {
public:
    // Redirects are left to the caller, both here and again on each request.
    QtWebClient() { network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); }

    inet::Hop* Get(const inet::HopRequest& hop, inet::HopEvents& events) override
    {
        // The proxy is set on the client's single manager before each request, so each hop may use
        // a different one.
        network.setProxy(ProxyFor(hop));
        QNetworkRequest request(hop.url);
        if (!hop.connectAddress.isEmpty()) {
            // The address judged is the one connected to; the site keeps its name.
            QUrl direct = hop.url;
            direct.setHost(hop.connectAddress);
            request.setUrl(direct);
            const int port = hop.url.port();
            request.setRawHeader("Host",
                (hop.url.host(QUrl::FullyEncoded) + (port >= 0 ? QStringLiteral(":%1").arg(port) : QString())).toUtf8());
            request.setPeerVerifyName(hop.url.host());
        }
        // No cache is read or written, and cookies and stored credentials are not applied
        // automatically.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // A zero or negative stall timeout leaves Qt's default in place.
        if (hop.stallTimeoutMs > 0)
            request.setTransferTimeout(hop.stallTimeoutMs);
        // The reply belongs to the manager; the hop only watches it.
        return new QtHop(network.get(request), events);
    }

private:
    QNetworkAccessManager network;
};

} // namespace

std::unique_ptr<inet::WebClient> QtWeb::NewClient()
{
    return std::make_unique<QtWebClient>();
}

namespace {

// QHostInfo looks up on a thread of its own and answers through the context object.
class QtLookup : public inet::HostLookup {
public:
    QtLookup(const QString& name, std::function<void(const QStringList&)> done)
    {
        // The callback runs only while context lives. It receives the addresses as text, or an
        // empty list when the lookup found none.
        id = QHostInfo::lookupHost(name, &context, [done = std::move(done)](const QHostInfo& info) {
            QStringList addresses;
            for (const QHostAddress& address : info.addresses())
                addresses << address.toString();
            done(addresses);
        });
    }
    // Aborting by id keeps a lookup still running from calling done after this object is gone.
    ~QtLookup() override { QHostInfo::abortHostLookup(id); }

private:
    QObject context;
    int id = -1;
};

} // namespace

std::unique_ptr<inet::HostLookup> QtWeb::LookUpHost(
    const QString& name, std::function<void(const QStringList& addresses)> done)
{
    return std::make_unique<QtLookup>(name, std::move(done));
}

} // namespace platform::netmodule::qt
