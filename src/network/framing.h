// Peer messages on the wire: a message is its UTF-8 text with every record
// separator (code 31) written as four characters of code 30, ended by one record
// separator. The cutter takes a slot's received bytes apart again, with bounds.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace network {

inline constexpr int TagLength = 4;
inline constexpr int IdentityLength = 10;
// Bytes one message may hold before its end mark; a longer one closes the connection.
inline constexpr qsizetype MaxMessageBytes = qsizetype(1024) * 1024;
// Bytes one message a member sends its host may hold: four times the longest chat
// line in the widest characters, and room to spare. A longer one is refused
// whole, and the connection stays.
inline constexpr qsizetype MaxMemberMessageBytes = qsizetype(64) * 1024;

// One message cut into its three fields.
struct NetMessage {
    QString tag;
    QString identity;
    QString payload;
};

QByteArray EncodeNetMessage(const QString& text);
// The text of one received message (escape undone), without its end mark.
QString DecodeNetMessage(const QByteArray& bytes);
// Tag, identity and payload; none for a text shorter than tag and identity.
std::optional<NetMessage> SplitNetMessage(const QString& text);

// One received message as it came: its bytes still escaped, without the end
// mark, and where in the bytes handed to the cutter it ended.
struct Frame {
    QByteArray bytes;
    qsizetype size = 0; // its bytes as they came, before any cut
    qsizetype end = 0; // just past its end mark, in the bytes of that call
};

// What of a message's bytes a reader keeps (see CutReceivedBytes).
using FrameCut = QByteArray (*)(QByteArrayView frame);
// Whether a reader takes a received message at all, asked before its bytes are
// copied: frame as it came, end just past its end mark in the bytes of the call.
using FrameKeep = std::function<bool(QByteArrayView frame, qsizetype end)>;

// The received bytes of one connection that do not yet end in a record separator.
class MessageCutter {
public:
    // What happens to a message longer than the limit: the connection is given
    // up, or that one message is refused and the next one read.
    enum class TooLong { Overflow, Refuse };

    MessageCutter() = default;
    // A refused message that goes on past giveUpAt bytes without its end gives
    // the connection up after all.
    explicit MessageCutter(qsizetype limit, TooLong tooLong = TooLong::Overflow, qsizetype giveUpAt = MaxMessageBytes)
        : limit(limit)
        , giveUpAt(giveUpAt)
        , tooLong(tooLong)
    {
    }
    // Appends bytes and returns the messages they complete, in order. After an
    // overflow (an unfinished message longer than the limit) Overflowed() is true
    // and nothing more is returned. A refused message is left out as its bytes
    // come, without ever being held, and counted.
    std::vector<QString> Append(const QByteArray& bytes);
    // The same, each message left as its bytes, so a reader can weigh and cut it
    // before it decodes it.
    // With cut, each message is cut as it is taken from the bytes, without a
    // copy of the whole. A message keep turns down is left out, never copied.
    std::vector<Frame> AppendFrames(const QByteArray& bytes, FrameCut cut = nullptr, const FrameKeep& keep = {});
    bool Overflowed() const { return overflowed; }
    // Messages refused since the last call.
    int TakeRefused();
    // Bytes of refused messages dropped since the last call.
    qsizetype TakeDiscarded() { return std::exchange(discarded, 0); }
    void Clear();
    qsizetype Pending() const { return buffer.size(); }

private:
    // False when the connection is given up.
    bool PastLimit();

    // The bytes of a refused message so far; false once it went past giveUpAt.
    bool Refusing(qsizetype bytes);

    QByteArray buffer;
    qsizetype limit = MaxMessageBytes;
    qsizetype giveUpAt = MaxMessageBytes;
    TooLong tooLong = TooLong::Overflow;
    bool overflowed = false;
    bool refusing = false; // the rest of a refused message is still coming
    qsizetype refusedLength = 0; // of the one being refused
    int refused = 0;
    qsizetype discarded = 0;
};

} // namespace network
