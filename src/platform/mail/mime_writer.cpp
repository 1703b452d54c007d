// The message text for sendmail-compatible programs.
#include "platform/mail/mime_writer.h"

#include "platform/mail/mail_sender.h"

#include <QFileInfo>

namespace platform::mail {

namespace {

// Line length for both encodings: base64 lines hold exactly 76 characters, and quoted-printable
// lines hold at most 75 characters plus the "=" of a soft break.
constexpr int QuotedLineLimit = 76;
// Base64 of 45 bytes is 60 characters: short enough for one encoded word per line.
constexpr int EncodedWordBytes = 45;
// Plain printable ASCII values up to 70 characters go into the header as they are; longer ones are
// encoded so that they can be folded.
constexpr int PlainHeaderLimit = 70;

// Neither base64 nor quoted-printable output ever holds "=_".
const QByteArray Boundary = "=_brontal_mail_part";

// Each run of CR and LF characters becomes a single blank, and every other character is kept:
// "a\r\n\nb" becomes "a b".
QString OneLine(const QString& value)
{
    QString line;
    line.reserve(value.size());
    bool inBreak = false;
    for (const QChar ch : value) {
        const bool lineEnd = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        if (lineEnd) {
            if (!inBreak)
                line += QLatin1Char(' ');
            inBreak = true;
            continue;
        }
        inBreak = false;
        line += ch;
    }
    return line;
}

// Only characters 32 to 126 count as plain, so a tab or any non-ASCII character gives false; an
// empty string gives true.
bool IsPlainAscii(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 32 || u > 126)
            return false;
    }
    return true;
}

// Cuts the base64 text into lines of 76 characters, each ending in LF. For example, 100 bytes
// encode to 136 characters, which gives lines of 76 and 60. Empty input gives no line at all.
QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += QuotedLineLimit) {
        lines += encoded.mid(at, QuotedLineLimit);
        lines += '\n';
    }
    return lines;
}

// Uses the explicit name, or else the file name of the path. Line breaks become blanks, and quotes
// and backslashes are dropped, so the result can sit inside filename="...".
QString AttachmentName(const MailMessage& message)
{
    const QString name = message.attachmentName.isEmpty() ? QFileInfo(message.attachmentPath).fileName()
                                                          : message.attachmentName;
    QString safe = OneLine(name);
    safe.remove(QLatin1Char('"'));
    safe.remove(QLatin1Char('\\'));
    return safe;
}

} // namespace

// "=?" is kept out of plain values because a reader could take it for the start of an encoded
// word. An empty value is plain and comes back empty. Other values become words of at most 45
// UTF-8 bytes each.
QByteArray EncodeHeaderValue(const QString& value)
{
    const QString line = OneLine(value);
    if (IsPlainAscii(line) && line.size() <= PlainHeaderLimit && !line.contains(QStringLiteral("=?")))
        return line.toLatin1();
    // Whole UTF-8 characters per word: a word never splits a character.
    QByteArray result;
    QByteArray chunk;
    // Every word after the first starts on a folded continuation line, an LF followed by a blank.
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is taken as one character so that toUtf8 sees all of it; a high
        // surrogate at the very end is taken alone.
        qsizetype length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray character = line.mid(i, length).toUtf8();
        i += length - 1;
        // For example, a chunk of 44 bytes plus a 3-byte character would make 47, which is more
        // than 45, so the chunk is flushed first.
        if (chunk.size() + character.size() > EncodedWordBytes)
            flush();
        chunk += character;
    }
    flush();
    return result;
}

QByteArray QuotedPrintable(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting gives one more part than there are LFs, so a text ending in LF yields an empty
    // last part and the output ends in LF as well.
    const QList<QByteArray> lines = normal.toUtf8().split('\n');

    QByteArray out;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // A blank at the end of a line would be lost in transport.
            const bool plain
                = byte != '=' && ((byte >= 33 && byte <= 126) || ((byte == ' ' || byte == '\t') && !last));
            if (plain)
                piece = QByteArray(1, char(byte));
            else
                piece = "=" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            // An escape is never split across lines because the whole piece moves to the next
            // line. The limit of 75 leaves room for the "=" of the soft break.
            if (current.size() + piece.size() > QuotedLineLimit - 1) {
                out += current + "=\n";
                current.clear();
            }
            current += piece;
        }
        out += current;
        if (n + 1 < lines.size())
            out += '\n';
    }
    return out;
}

QByteArray MimeMessage(const MailMessage& message, const QByteArray& attachmentBytes)
{
    QByteArray text;
    text += "To: " + EncodeHeaderValue(message.recipient) + '\n';
    text += "Subject: " + EncodeHeaderValue(message.subject) + '\n';
    text += "MIME-Version: 1.0\n";

    const QByteArray bodyHeaders = "Content-Type: text/plain; charset=UTF-8\n"
                                   "Content-Transfer-Encoding: quoted-printable\n";
    // The body always ends in LF, so a boundary that follows it starts on a line of its own.
    const QByteArray body = QuotedPrintable(message.noteText) + '\n';
    if (message.attachmentPath.isEmpty()) {
        text += bodyHeaders + '\n' + body;
        return text;
    }

    const QString name = AttachmentName(message);
    // A plain ASCII name goes in as it is, whatever its length; any other name is made into
    // encoded words.
    const QByteArray quotedName = IsPlainAscii(name) ? name.toLatin1() : EncodeHeaderValue(name);
    text += "Content-Type: multipart/mixed; boundary=\"" + Boundary + "\"\n\n";
    text += "--" + Boundary + '\n' + bodyHeaders + '\n' + body;
    text += "--" + Boundary + '\n';
    text += "Content-Type: application/octet-stream\n";
    text += "Content-Transfer-Encoding: base64\n";
    text += "Content-Disposition: attachment; filename=\"" + quotedName + "\"\n\n";
    text += Base64Lines(attachmentBytes);
    // The boundary with a trailing "--" closes the multipart.
    text += "--" + Boundary + "--\n";
    return text;
}

} // namespace platform::mail
