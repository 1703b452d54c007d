// Page loads through the transfers and the reduction of a page to its text.
#include "platform/inet/page_fetch.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace platform::inet {

namespace {

bool HttpScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// The value of a named parameter of a content type ("text/html; charset=utf-8").
QString ContentTypeParameter(const QString& contentType, const QString& name)
{
    const QStringList parts = contentType.split(QLatin1Char(';'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals > 0 && part.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            QString value = part.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

QString MediaType(const QString& contentType)
{
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

QString DecodeEntity(const QString& name)
{
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
            ? name.mid(2).toUInt(&ok, 16)
            : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString(QChar::ReplacementCharacter);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    static const QHash<QString, QString> named {
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QString(QChar(0xA0)) },
    };
    const auto it = named.find(name.toLower());
    return it == named.end() ? QLatin1Char('&') + name + QLatin1Char(';') : *it;
}

QString DecodeEntities(const QString& text)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += DecodeEntity(match.captured(1));
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// "script" or "style" when an element of that name opens at position at; empty otherwise.
QStringView HiddenElementAt(QStringView text, qsizetype at)
{
    for (const QStringView name : { QStringView(u"script"), QStringView(u"style") }) {
        const qsizetype after = at + 1 + name.size();
        if (after > text.size()
            || text.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (after == text.size() || !(text[after].isLetterOrNumber() || text[after] == u'_'))
            return name;
    }
    return {};
}

// The position after the "</name>" that ends a hidden element's content starting
// at from (blanks may stand before the ">"); the end of the text when there is none.
qsizetype HiddenElementEnd(QStringView text, qsizetype from, QStringView name)
{
    const QString close = QStringLiteral("</") + name.toString();
    for (qsizetype at = text.indexOf(close, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(close, at + close.size(), Qt::CaseInsensitive)) {
        qsizetype after = at + close.size();
        while (after < text.size() && text[after].isSpace())
            ++after;
        if (after < text.size() && text[after] == u'>')
            return after + 1;
    }
    return text.size();
}

} // namespace

bool FetchableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && HttpScheme(url) && !url.host().isEmpty();
}

QString HtmlToText(const QString& html)
{
    // One pass from left to right: every search below starts where the last one
    // ended, so a page without its closing marks costs no more than a whole one.
    const QStringView text(html);
    const qsizetype size = text.size();
    QStringList lines;
    QString line;
    const auto endLine = [&] {
        const QString decoded = DecodeEntities(line).simplified();
        if (!decoded.isEmpty())
            lines.append(decoded);
        line.clear();
    };
    // Once a "<" has no ">" after it, no tag can follow: every "<" from there on is text.
    bool tagsEnded = false;
    qsizetype at = 0;
    while (at < size) {
        const QChar ch = text[at];
        if (ch == u'\r' || ch == u'\n') {
            endLine();
            ++at;
            continue;
        }
        if (ch != u'<' || tagsEnded) {
            line += ch;
            ++at;
            continue;
        }
        // A comment, script or style without its end hides the rest of the page, as a browser does.
        if (text.mid(at, 4) == u"<!--") {
            const qsizetype close = text.indexOf(u"-->", at + 4);
            at = close < 0 ? size : close + 3;
            continue;
        }
        const qsizetype tagEnd = text.indexOf(u'>', at + 1);
        if (tagEnd < 0) {
            tagsEnded = true;
            continue;
        }
        const QStringView hidden = HiddenElementAt(text, at);
        if (!hidden.isEmpty()) {
            at = HiddenElementEnd(text, tagEnd + 1, hidden);
            continue;
        }
        endLine();
        at = tagEnd + 1;
    }
    endLine();
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\r')) + QLatin1Char('\r');
}

bool IsTextContent(const QString& contentType)
{
    const QString type = MediaType(contentType);
    return type.isEmpty() || type.startsWith(QLatin1String("text/")) || type == u"application/xhtml+xml"
        || type == u"application/xml";
}

QString ReplyBodyText(const QByteArray& body, const QString& contentType)
{
    const QString charset = ContentTypeParameter(contentType, QStringLiteral("charset"));
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    // The reduction never sees more than a page may hold, whoever calls it.
    const QString text = decoder.decode(QByteArrayView(body).first(qMin(body.size(), MaxPageBytes)));
    const QString type = MediaType(contentType);
    const bool html = type == u"text/html" || type == u"application/xhtml+xml"
        || (type.isEmpty() && text.left(512).contains(QLatin1String("<html"), Qt::CaseInsensitive));
    return html ? HtmlToText(text) : text;
}

PageFetch::PageFetch(Transfer& transfer, QObject* parent)
    : QObject(parent)
    , transfer(transfer)
{
}

PageFetch::~PageFetch()
{
    if (job)
        job->disconnect(this);
}

void PageFetch::Navigate(const QString& address)
{
    Abort();
    // The old load may be the one whose end is being told right now.
    if (job)
        job.release()->deleteLater();
    pageText.clear();
    errorText.clear();
    if (!FetchableAddress(address)) {
        End(QStringLiteral("only http and https addresses are loaded"));
        return;
    }
    TransferLimits limits;
    limits.timeoutMs = deadlineMs; // the stall time-out restarts with every byte; this one does not
    limits.stallTimeoutMs = stallMs;
    limits.maxBytes = MaxPageBytes;
    limits.maxRedirects = MaxRedirects;
    limits.targetCheck = targetCheck;
    limits.publicTargetsOnly = publicOnly && publicOnly();
    job = transfer.Start(QUrl(address), std::move(limits));
    if (job->Done()) {
        OnFinished();
        return;
    }
    connect(job.get(), &TransferJob::Finished, this, &PageFetch::OnFinished);
}

void PageFetch::SetTargetCheck(std::function<bool(const QUrl&)> check)
{
    targetCheck = std::move(check);
}

void PageFetch::SetTimeouts(int stallTimeoutMs, int overallDeadlineMs)
{
    stallMs = stallTimeoutMs > 0 ? stallTimeoutMs : PageTimeoutMs;
    deadlineMs = overallDeadlineMs > 0 ? overallDeadlineMs : PageDeadlineMs;
}

void PageFetch::Abort()
{
    if (job)
        job->disconnect(this);
    if (!Busy())
        return;
    job->Cancel();
    errorText = QStringLiteral("the load was abandoned");
}

void PageFetch::OnFinished()
{
    const TransferResult& result = job->Result();
    QString error = result.error;
    if (error.isEmpty() && !IsTextContent(result.contentType))
        error = QStringLiteral("the page is not text");
    if (error.isEmpty())
        pageText = ReplyBodyText(result.body, result.contentType);
    End(error);
}

void PageFetch::End(const QString& error)
{
    errorText = error;
    if (!error.isEmpty())
        pageText.clear();
    emit Finished();
}

} // namespace platform::inet
