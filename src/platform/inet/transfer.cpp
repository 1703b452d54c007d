// Downloads over QNetworkAccessManager, with the redirects followed here.
#include "platform/inet/transfer.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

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

// --- TransferJob ---------------------------------------------------------------

TransferJob::TransferJob(Transfer& transfer, const QUrl& url, TransferLimits limits)
    : transfer(transfer)
    , first(url)
    , url(url)
    , limits(std::move(limits))
{
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        DropReply();
        End(QStringLiteral("the transfer took too long"));
    });
}

TransferJob::~TransferJob()
{
    DropReply();
}

void TransferJob::Cancel()
{
    if (done)
        return;
    DropReply();
    result.cancelled = true;
    End(QStringLiteral("the transfer was cancelled"));
}

void TransferJob::DropReply()
{
    if (!reply)
        return;
    QNetworkReply* current = reply;
    reply = nullptr;
    current->disconnect(this);
    current->abort();
    current->deleteLater();
}

void TransferJob::End(const QString& error)
{
    if (done)
        return;
    done = true;
    deadline.stop();
    result.error = error;
    result.ok = error.isEmpty();
    if (result.ok)
        result.body = body;
    body.clear();
    // Last: a listener may delete the job once it has been told.
    emit Finished();
}

void TransferJob::StartHop()
{
    QString why;
    // Checked before the request exists: a refused hop is sent nothing at all.
    if (!transfer.TargetAllowed(url, limits, why)) {
        End(why);
        return;
    }
    transfer.network->setProxy(transfer.ProxyFor(url));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (limits.stallTimeoutMs > 0)
        request.setTransferTimeout(limits.stallTimeoutMs);
    body.clear();
    reply = transfer.network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, &TransferJob::OnReadyRead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &TransferJob::OnMetaData);
    connect(reply, &QNetworkReply::finished, this, &TransferJob::OnReplyFinished);
}

void TransferJob::OnReadyRead()
{
    const QByteArray bytes = reply->readAll();
    bytesReceived += bytes.size();
    body += bytes;
    if (body.size() > limits.maxBytes) {
        DropReply();
        End(QStringLiteral("the reply is too large"));
    }
}

void TransferJob::OnMetaData()
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits.maxBytes) {
        DropReply();
        End(QStringLiteral("the reply is too large"));
    }
}

void TransferJob::OnReplyFinished()
{
    QNetworkReply* current = reply;
    const QByteArray rest = current->readAll();
    bytesReceived += rest.size();
    body += rest;
    result.status = current->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = current->header(QNetworkRequest::ContentTypeHeader).toString();
    const QUrl target = current->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    const QNetworkReply::NetworkError error = current->error();
    const QString errorText = current->errorString();
    reply = nullptr;
    current->disconnect(this);
    current->deleteLater();

    if (body.size() > limits.maxBytes) {
        End(QStringLiteral("the reply is too large"));
        return;
    }
    if (result.status >= 300 && result.status < 400 && target.isValid()) {
        if (hop >= limits.maxRedirects) {
            End(QStringLiteral("too many redirects"));
            return;
        }
        ++hop;
        url = url.resolved(target);
        StartHop();
        return;
    }
    if (error != QNetworkReply::NoError) {
        End(errorText.isEmpty() ? QStringLiteral("the transfer failed") : errorText);
        return;
    }
    if (result.status < 200 || result.status > 299) {
        End(QStringLiteral("the server answered %1").arg(result.status));
        return;
    }
    End(QString());
}

// --- Transfer ------------------------------------------------------------------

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
    if (limits.publicTargetsOnly && !PublicAddress(url)) {
        why = QStringLiteral("the address is not on the public Internet");
        return false;
    }
    if (limits.targetCheck && !limits.targetCheck(url)) {
        why = QStringLiteral("the address is not loaded here");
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

std::unique_ptr<TransferJob> Transfer::Start(const QUrl& url, TransferLimits limits)
{
    if (limits.timeoutMs <= 0)
        limits.timeoutMs = timeoutMs;
    std::unique_ptr<TransferJob> job(new TransferJob(*this, url, std::move(limits)));
    job->deadline.start(std::max(1, job->limits.timeoutMs));
    job->StartHop();
    return job;
}

TransferResult Transfer::Get(const QUrl& url, TransferLimits limits)
{
    const std::unique_ptr<TransferJob> job = Start(url, std::move(limits));
    if (!job->Done()) {
        if (wait) {
            wait->Wait(*job);
        } else {
            QEventLoop loop;
            QObject::connect(job.get(), &TransferJob::Finished, &loop, &QEventLoop::quit);
            if (!job->Done())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // A wait that returned early (the program closing) ends the transfer here.
    job->Cancel();
    return job->Result();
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
