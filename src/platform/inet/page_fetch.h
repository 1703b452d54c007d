// Web pages fetched as text for the program's own use: http and https only,
// never from or into a cache, with a size and a time limit, and HTML reduced to
// the text of its elements. Nothing of a page is run or shown.
#pragma once

#include "platform/inet/transfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform::inet {

// A page larger than this is dropped: the fetch ends without text.
inline constexpr qint64 MaxPageBytes = 8 * 1024 * 1024;
// A transfer that stalls this long ends without text.
inline constexpr int PageTimeoutMs = 25000;
// A load that has not ended this long after it started ends without text, however
// steadily bytes arrive.
inline constexpr int PageDeadlineMs = 60000;
// Redirects followed before a load ends without text.
inline constexpr int MaxRedirects = 5;

// True for an absolute http or https address with a host.
bool FetchableAddress(const QString& address);
// The text of an HTML document: comments, scripts and styles left out, every tag
// ending a line (CR), entities decoded, lines without text dropped. One pass: a
// comment, script or style that is never closed hides the rest of the page.
QString HtmlToText(const QString& html);
// A reply's body as text: the charset the content type names (UTF-8 when it
// names none or one not known here); an HTML body reduced with HtmlToText. Only
// the first MaxPageBytes of the body are read.
QString ReplyBodyText(const QByteArray& body, const QString& contentType);
// Whether a reply of this content type is text (an empty type counts as text).
bool IsTextContent(const QString& contentType);

// A page load that runs on its own, through the transfers of the program (their
// proxy, their redirect handling and their address checks).
class PageFetch : public QObject {
    Q_OBJECT
public:
    explicit PageFetch(Transfer& transfer, QObject* parent = nullptr);
    ~PageFetch() override;

    // Starts loading the address; a load under way is abandoned first. An address
    // that FetchableAddress refuses ends at once, without text.
    void Navigate(const QString& address);
    // A load is under way.
    bool Busy() const { return job && !job->Done(); }
    // The text of the last page loaded; empty when it failed, was not text or was too large.
    const QString& PageText() const { return pageText; }
    // Why the last load gave no text; empty after a page that loaded.
    const QString& ErrorText() const { return errorText; }
    // Ends a load under way without text.
    void Abort();
    // Later loads and their redirects go only to addresses check accepts (none: every http or https address).
    void SetTargetCheck(std::function<bool(const QUrl&)> check);
    // Asked as each load starts: whether it and its redirects may reach public
    // addresses only (TransferLimits::publicTargetsOnly); none: every address.
    void SetPublicTargetsOnly(std::function<bool()> when) { publicOnly = std::move(when); }
    // The stall time-out and the overall deadline of later loads; 0 or less keeps the default.
    void SetTimeouts(int stallTimeoutMs, int overallDeadlineMs);
    // Body bytes taken from the network by the last load, whether kept or not.
    qint64 BytesReceived() const { return job ? job->BytesReceived() : 0; }

signals:
    // The load ended, with text or without.
    void Finished();

private:
    void OnFinished();
    void End(const QString& error);

    Transfer& transfer;
    std::function<bool(const QUrl&)> targetCheck;
    std::function<bool()> publicOnly;
    std::unique_ptr<TransferJob> job;
    int stallMs = PageTimeoutMs;
    int deadlineMs = PageDeadlineMs;
    QString pageText;
    QString errorText;
};

} // namespace platform::inet
