// The message text that a sendmail-compatible program reads with "-t": headers
// that cannot be broken by what the user typed, a UTF-8 body in quoted-printable
// and, when there is one, the attachment in base64. Lines end in LF, as local
// submission expects.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::mail {

struct MailMessage;

// A header value on one line: CR and LF runs become one blank; non-ASCII or
// long values become RFC 2047 encoded words, folded.
QByteArray EncodeHeaderValue(const QString& value);
// UTF-8 quoted-printable with LF line ends; CR LF and lone CR count as line ends too.
QByteArray QuotedPrintable(const QString& text);

// The whole message; attachmentBytes are used only when the message names an attachment.
QByteArray MimeMessage(const MailMessage& message, const QByteArray& attachmentBytes);

} // namespace platform::mail
