// Waited-for downloads over QNetworkAccessManager.
#include "platform/inet/transfer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace platform::inet {

namespace {

bool WebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

bool IsNonPublicAddress(const QHostAddress& address)
{
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isSiteLocal()
        || address.isUniqueLocalUnicast() || address.isBroadcast() || address.isMulticast())
        return true;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        const auto in = [v4](quint32 net, int bits) { return (v4 >> (32 - bits)) == (net >> (32 - bits)); };
        return in(0x00000000, 8) || in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16)
            || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) || in(0xC0000000, 24);
    }
    return address == QHostAddress::AnyIPv6;
}

bool PublicTarget(const QUrl& url)
{
    QHostAddress literal;
    QList<QHostAddress> addresses;
    if (literal.setAddress(url.host()))
        addresses.append(literal);
    else
        addresses = QHostInfo::fromName(url.host()).addresses();
    if (addresses.isEmpty())
        return false;
    for (const QHostAddress& address : addresses)
        if (IsNonPublicAddress(address))
            return false;
    return true;
}

Transfer::Transfer()
    : network(new QNetworkAccessManager)
{
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

Transfer::~Transfer()
{
    delete network;
}

void Transfer::SetProxy(AccessType type, const QString& host, quint16 port)
{
    access = type;
    proxyHost = host.trimmed();
    proxyPort = port;
}

QString Transfer::ProxyText() const
{
    if (proxyHost.isEmpty())
        return {};
    return proxyHost + QLatin1Char(':') + QString::number(proxyPort);
}

bool Transfer::TargetAllowed(const QUrl& url, const TransferLimits& limits, QString& why) const
{
    if (!WebScheme(url)) {
        why = QStringLiteral("only http and https addresses are loaded");
        return false;
    }
    if (!url.userInfo().isEmpty()) {
        why = QStringLiteral("addresses with credentials are not loaded");
        return false;
    }
    if (limits.publicTargetsOnly && !PublicTarget(url)) {
        why = QStringLiteral("the address is not on the public Internet");
        return false;
    }
    return true;
}

QNetworkProxy Transfer::ProxyFor(const QUrl& url) const
{
    switch (access) {
    case AccessType::Direct:
        return QNetworkProxy::NoProxy;
    case AccessType::NamedProxy:
        return proxyHost.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy)
                                   : QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost, proxyPort);
    case AccessType::SystemDefault:
        break;
    }
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

TransferResult Transfer::Get(const QUrl& first, TransferLimits limits)
{
    if (limits.timeoutMs <= 0)
        limits.timeoutMs = timeoutMs;
    TransferResult result;
    QElapsedTimer clock;
    clock.start();
    QUrl url = first;
    for (int hop = 0;; ++hop) {
        if (!TargetAllowed(url, limits, result.error))
            return result;
        network->setProxy(ProxyFor(url));
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

        QNetworkReply* reply = network->get(request);
        QByteArray body;
        QString failure;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        const qint64 left = limits.timeoutMs - clock.elapsed();
        deadline.start(int(std::max<qint64>(1, left)));
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            failure = QStringLiteral("the transfer timed out");
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            body += reply->readAll();
            if (body.size() > limits.maxBytes) {
                failure = QStringLiteral("the reply is too large");
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limits.maxBytes) {
                failure = QStringLiteral("the reply is too large");
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        deadline.stop();
        if (failure.isEmpty())
            body += reply->readAll();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QNetworkReply::NetworkError error = reply->error();
        const QString errorText = reply->errorString();
        reply->deleteLater();

        if (!failure.isEmpty()) {
            result.error = failure;
            return result;
        }
        if (body.size() > limits.maxBytes) {
            result.error = QStringLiteral("the reply is too large");
            return result;
        }
        if (result.status >= 300 && result.status < 400 && target.isValid()) {
            if (hop >= limits.maxRedirects) {
                result.error = QStringLiteral("too many redirects");
                return result;
            }
            url = url.resolved(target);
            continue;
        }
        if (error != QNetworkReply::NoError) {
            result.error = errorText;
            return result;
        }
        if (result.status < 200 || result.status > 299) {
            result.error = QStringLiteral("the server answered %1").arg(result.status);
            return result;
        }
        result.ok = true;
        result.body = body;
        return result;
    }
}

QByteArray Transfer::FetchUrlBytes(const QString& url, qint64 maxBytes)
{
    TransferLimits limits { 0 };
    limits.maxBytes = maxBytes;
    const TransferResult result = Get(QUrl(url), limits);
    if (!result.ok || result.body.isEmpty())
        return FailureBytes();
    return result.body;
}

} // namespace platform::inet
