// Escaping, end marks and cutting of peer messages.
#include "network/framing.h"

#include "core/text_helpers.h"

namespace network {

namespace {

// This ends every message. After escaping, it is the only code 31 in an encoded message, so a
// reader can split on it before decoding.
constexpr char EndMark = char(31);

} // namespace

QByteArray EncodeNetMessage(const QString& text)
{
    QString escaped = text;
    QByteArray bytes = core::EscapeRecordSeparator(escaped).toUtf8();
    bytes.append(EndMark);
    return bytes;
}

QString DecodeNetMessage(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    return core::UnescapeRecordSeparator(text);
}

// The tag is the first 4 characters, the identity the next 10 and the payload the rest. A
// 14-character text gives an empty payload; a 13-character one gives none.
std::optional<NetMessage> SplitNetMessage(const QString& text)
{
    if (text.size() < TagLength + IdentityLength)
        return std::nullopt;
    return NetMessage { text.left(TagLength), text.mid(TagLength, IdentityLength),
        text.mid(TagLength + IdentityLength) };
}

std::vector<QString> MessageCutter::Append(const QByteArray& bytes)
{
    std::vector<QString> messages;
    for (const Frame& frame : AppendFrames(bytes))
        messages.push_back(DecodeNetMessage(frame.bytes));
    return messages;
}

// Bytes after the last end mark wait in buffer for the next call. A message that lies wholly
// inside this call is taken as a view into bytes, so only a message split across calls is copied.
std::vector<Frame> MessageCutter::AppendFrames(const QByteArray& bytes, FrameCut cut, const FrameKeep& keep)
{
    std::vector<Frame> messages;
    if (overflowed)
        return messages;
    const auto take = [&](QByteArrayView piece, qsizetype end) {
        if (!keep || keep(piece, end))
            messages.push_back({ cut ? cut(piece) : piece.toByteArray(), piece.size(), end });
    };
    // Code 31 never occurs inside a UTF-8 sequence, so the bytes can be cut before decoding.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(EndMark, start);
        if (end < 0)
            break;
        // This is where a refused message ends: its last bytes are counted, and the next message
        // is read normally.
        if (refusing) {
            if (!Refusing(end - start))
                return messages;
            refusing = false;
        } else if (buffer.size() + (end - start) > limit) {
            if (!PastLimit() || !Refusing(buffer.size() + (end - start)))
                return messages;
            refusing = false; // this one ends here
        } else if (buffer.isEmpty()) {
            take(QByteArrayView(bytes.constData() + start, end - start), end + 1);
        } else {
            buffer.append(bytes.constData() + start, end - start);
            take(buffer, end + 1);
        }
        buffer = QByteArray();
        start = end + 1;
    }
    // With no end mark after start, every remaining byte belongs to the refused message.
    if (refusing) {
        Refusing(bytes.size() - start);
        return messages;
    }
    // An unfinished message already past limit is refused, or overflows, before its tail is
    // stored. For example, with limit 10, 4 bytes buffered and 7 more arriving, 11 > 10.
    if (buffer.size() + (bytes.size() - start) > limit) {
        if (PastLimit())
            Refusing(buffer.size() + (bytes.size() - start));
        buffer.clear();
        return messages;
    }
    buffer.append(bytes.constData() + start, bytes.size() - start);
    return messages;
}

bool MessageCutter::PastLimit()
{
    if (tooLong == TooLong::Overflow) {
        buffer.clear();
        overflowed = true;
        return false;
    }
    refusing = true;
    refusedLength = 0;
    ++refused;
    return true;
}

// Every refused byte adds to discarded. A single message past giveUpAt gives the connection up
// just as an overflow would.
bool MessageCutter::Refusing(qsizetype bytes)
{
    refusedLength += bytes;
    discarded += bytes;
    if (refusedLength <= giveUpAt)
        return true;
    buffer.clear();
    refusing = false;
    overflowed = true;
    return false;
}

int MessageCutter::TakeRefused()
{
    const int count = refused;
    refused = 0;
    return count;
}

// limit, giveUpAt and tooLong keep their constructed values.
void MessageCutter::Clear()
{
    buffer.clear();
    overflowed = false;
    refusing = false;
    refusedLength = 0;
    refused = 0;
    discarded = 0;
}

} // namespace network
