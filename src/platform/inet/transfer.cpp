// Downloads through the network module, with the redirects followed here.
#include "platform/inet/transfer.h"

#include "platform/netif/ip_address.h"
#include "platform/netmodule/network_module.h"

#include <QEventLoop>
#include <algorithm>
#include <vector>

namespace platform::inet {

namespace {

bool WebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

bool PublicAddressText(const QString& text)
{
    // An address that cannot be read cannot be shown to be public.
    const std::optional<netif::IpAddress> address = netif::ParseIpAddress(text);
    return address && !netif::IsNonPublicAddress(*address);
}

// --- TransferJob ---------------------------------------------------------------

TransferJob::TransferJob(Transfer& transfer, const QUrl& url, TransferLimits limits)
    : transfer(transfer)
    , first(url)
    , url(url)
    , limits(std::move(limits))
{
    // Single-shot deadline for the whole transfer, redirects included. On expiry the hop under way
    // is aborted first, so it reports nothing after End has run.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        DropReply();
        End(TransferFailure::TimedOut, QStringLiteral("the transfer took too long"));
    });
}

TransferJob::~TransferJob()
{
    // The job owns no hop outright (hops are never deleted), so destruction aborts the live one.
    // It skips End, so a deleted job emits no Finished.
    DropReply();
}

void TransferJob::Cancel()
{
    // A second Cancel, or one after a natural end, leaves the result and the signal as they were.
    if (done)
        return;
    DropReply();
    result.cancelled = true;
    End(TransferFailure::Cancelled, QStringLiteral("the transfer was cancelled"));
}

void TransferJob::DropReply()
{
    lookup.reset();
    if (!reply)
        return;
    // The pointer is cleared before Abort, so the job never holds an aborted hop, even when this
    // runs inside one of that hop's own events.
    Hop* current = reply;
    reply = nullptr;
    current->Abort();
}

void TransferJob::End(TransferFailure failure, const QString& error)
{
    // Only the first ending counts. A later deadline, Cancel or hop report cannot overwrite the
    // failure already recorded.
    if (done)
        return;
    done = true;
    deadline.stop();
    result.failure = failure;
    result.error = error;
    result.ok = failure == TransferFailure::None;
    // The body reaches the result only on success; every failure leaves TransferResult::body
    // empty.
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
        End(TransferFailure::Refused, why);
        return;
    }
    // Through a named proxy a name is the proxy's to look up: only a numeric host is judged here.
    const bool proxied = transfer.access == AccessType::NamedProxy && !transfer.proxyHost.isEmpty();
    // A host is judged when publicTargetsOnly is set, or when addressRule is set and either no
    // named proxy is used or the host is numeric. Example: named proxy "p", host "example.org",
    // only addressRule set: the hop is sent unjudged with no connect address.
    if (limits.publicTargetsOnly || (limits.addressRule && (!proxied || netif::ParseIpAddress(url.host())))) {
        JudgeHost();
        return;
    }
    SendHop(QString());
}

// Every address of the host must be public; the hop then goes to the first of
// them, so no second look-up can turn the judged name into another address.
void TransferJob::JudgeHost()
{
    const QString host = url.host();
    // A numeric host needs no look-up and is judged as a one-address list.
    if (netif::ParseIpAddress(host)) {
        Judged({ host });
        return;
    }
    QString why;
    netmodule::NetworkBackend* network = netmodule::Backend(&why);
    if (!network) {
        End(TransferFailure::NoModule, why);
        return;
    }
    // The look-up is owned by the job, so deleting the job first deletes the look-up and its
    // callback is never run.
    lookup = network->Web().LookUpHost(host, [this](const QStringList& addresses) {
        // The look-up is over; it goes once its own answer has been told.
        HostLookup* finished = lookup.release();
        // Deletion is deferred because this code runs inside the look-up's own callback.
        QTimer::singleShot(0, [finished] { delete finished; });
        Judged(addresses);
    });
}

void TransferJob::Judged(const QStringList& addresses)
{
    // An empty list (no addresses, or a failed look-up) is refused even when only addressRule is
    // set. With publicTargetsOnly, every address must pass Transfer::PublicAddress, not just the
    // one connected to.
    const bool allPublic = !addresses.isEmpty()
        && (!limits.publicTargetsOnly
            || std::all_of(addresses.begin(), addresses.end(),
                [this](const QString& address) { return transfer.PublicAddress(address); }));
    if (!allPublic) {
        End(TransferFailure::Refused, QStringLiteral("the address is not on the public Internet"));
        return;
    }
    // hop is 0 for the address asked for and 1 after the first redirect followed.
    if (limits.addressRule && !limits.addressRule(addresses, hop)) {
        End(TransferFailure::Refused, QStringLiteral("the address is not loaded here"));
        return;
    }
    SendHop(addresses.first());
}

void TransferJob::SendHop(const QString& connectAddress)
{
    QString why;
    WebClient* client = transfer.Client(why);
    if (!client) {
        End(TransferFailure::NoModule, why);
        return;
    }
    HopRequest request;
    request.url = url;
    request.connectAddress = connectAddress;
    request.access = transfer.access;
    request.proxyHost = transfer.proxyHost;
    request.proxyPort = transfer.proxyPort;
    request.stallTimeoutMs = limits.stallTimeoutMs;
    // Cleared per hop, so a redirect reply's body is never carried into the next hop's result.
    body.clear();
    reply = client->Get(request, events);
}

void TransferJob::OnBodyBytes(const QByteArray& bytes)
{
    // Counted before the size check, across all hops, so bytes of dropped and redirect replies
    // count too.
    bytesReceived += bytes.size();
    body += bytes;
    // Only a body strictly larger than maxBytes fails. With 8 MiB, a body of exactly 8388608 bytes
    // is kept.
    if (body.size() > limits.maxBytes) {
        DropReply();
        End(TransferFailure::TooLarge, QStringLiteral("the reply is too large"));
    }
}

void TransferJob::OnMetaData(qint64 contentLength)
{
    // A declared length too large ends the job before any body arrives. -1 (no length) never trips
    // this.
    if (contentLength > limits.maxBytes) {
        DropReply();
        End(TransferFailure::TooLarge, QStringLiteral("the reply is too large"));
    }
}

void TransferJob::OnHopFinished(const QByteArray& rest, const HopEnd& end)
{
    // The hop is gone once it reports Finished, so the pointer is dropped without Abort.
    reply = nullptr;
    bytesReceived += rest.size();
    body += rest;
    result.status = end.status;
    result.contentType = end.contentType;
    const QUrl& target = end.redirectTarget;

    if (body.size() > limits.maxBytes) {
        End(TransferFailure::TooLarge, QStringLiteral("the reply is too large"));
        return;
    }
    // A 3xx without a valid target is not followed. It falls through to the status check and ends
    // ServerStatus.
    if (result.status >= 300 && result.status < 400 && target.isValid()) {
        if (!limits.followRedirects) {
            body.clear();
            result.redirect = url.resolved(target);
            End(TransferFailure::None, QString());
            return;
        }
        // hop counts redirects already followed. With maxRedirects 5, five are followed and the
        // sixth ends TooManyRedirects.
        if (hop >= limits.maxRedirects) {
            End(TransferFailure::TooManyRedirects, QStringLiteral("too many redirects"));
            return;
        }
        ++hop;
        // Resolved against the current hop's address, not the first. StartHop then checks the new
        // target from scratch.
        url = url.resolved(target);
        StartHop();
        return;
    }
    const bool statusOk = result.status >= 200 && result.status <= 299;
    // A reply that came with an error status is the server's answer, not a broken connection.
    if (end.failed && (statusOk || result.status == 0)) {
        End(TransferFailure::Failed, end.errorText.isEmpty() ? QStringLiteral("the transfer failed") : end.errorText);
        return;
    }
    if (!statusOk) {
        End(TransferFailure::ServerStatus, QStringLiteral("the server answered %1").arg(result.status));
        return;
    }
    End(TransferFailure::None, QString());
}

// --- Transfer ------------------------------------------------------------------

Transfer::Transfer() = default;

// The jobs are their owners' and end before the transfer does.
Transfer::~Transfer() = default;

WebClient* Transfer::Client(QString& why)
{
    // Made once and kept for later jobs. When the module cannot be loaded, nothing is stored, so
    // the next request tries again.
    if (!client) {
        netmodule::NetworkBackend* network = netmodule::Backend(&why);
        if (!network)
            return nullptr;
        client = network->Web().NewClient();
    }
    return client.get();
}

void Transfer::SetProxy(AccessType type, const QString& host, quint16 port)
{
    access = type;
    // Stored trimmed, so ProxyText and StartHop's empty-host test see no stray spaces.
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
    if (limits.targetCheck && !limits.targetCheck(url)) {
        why = QStringLiteral("the address is not loaded here");
        return false;
    }
    return true;
}

std::unique_ptr<TransferJob> Transfer::Start(const QUrl& url, TransferLimits limits)
{
    // The default limits {0} carry timeoutMs 0, so they pick up the transfer's request time-out.
    if (limits.timeoutMs <= 0)
        limits.timeoutMs = timeoutMs;
    std::unique_ptr<TransferJob> job(new TransferJob(*this, url, std::move(limits)));
    // The deadline starts before StartHop, which may End at once and stop it. At least 1 ms, even
    // for a zero time-out.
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
            // A job already done would never emit Finished again, so the loop is entered only
            // while it can still be quit.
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
    // A 2xx reply with an empty body also yields FailureBytes.
    if (!result.ok || result.body.isEmpty())
        return FailureBytes();
    return result.body;
}

} // namespace platform::inet
