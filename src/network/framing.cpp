// Escaping, end marks and cutting of peer messages.
#include "network/framing.h"

#include "core/text_helpers.h"

namespace network {

namespace {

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

std::vector<Frame> MessageCutter::AppendFrames(const QByteArray& bytes, FrameCut cut)
{
    std::vector<Frame> messages;
    if (overflowed)
        return messages;
    // Code 31 never occurs inside a UTF-8 sequence, so the bytes can be cut before decoding.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(EndMark, start);
        if (end < 0)
            break;
        if (refusing) {
            refusing = false;
        } else if (buffer.size() + (end - start) > limit) {
            if (!PastLimit())
                return messages;
            refusing = false; // this one ends here
        } else {
            const QByteArrayView piece(bytes.constData() + start, end - start);
            if (buffer.isEmpty()) {
                messages.push_back({ cut ? cut(piece) : piece.toByteArray(), piece.size(), end + 1 });
            } else {
                buffer.append(piece);
                messages.push_back({ cut ? cut(buffer) : buffer, buffer.size(), end + 1 });
            }
        }
        buffer = QByteArray();
        start = end + 1;
    }
    if (refusing)
        return messages;
    if (buffer.size() + (bytes.size() - start) > limit) {
        PastLimit();
        return messages;
    }
    buffer.append(bytes.constData() + start, bytes.size() - start);
    return messages;
}

bool MessageCutter::PastLimit()
{
    buffer.clear();
    if (tooLong == TooLong::Overflow) {
        overflowed = true;
        return false;
    }
    refusing = true;
    ++refused;
    return true;
}

int MessageCutter::TakeRefused()
{
    const int count = refused;
    refused = 0;
    return count;
}

void MessageCutter::Clear()
{
    buffer.clear();
    overflowed = false;
    refusing = false;
    refused = 0;
}

} // namespace network
