// Fuzz target: the peer-message intake on arbitrary bytes: the cutter (fed in
// two arrivals at a point the input chooses) and the split into tag, identity
// and payload.
#include "network/framing.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype cut = qsizetype(data[0]) * qsizetype(size) / 256;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    network::MessageCutter cutter(64);
    std::vector<QString> messages = cutter.Append(bytes.left(cut));
    for (QString& text : cutter.Append(bytes.mid(cut)))
        messages.push_back(std::move(text));
    if (cutter.Pending() > 64)
        std::abort();
    for (const QString& text : messages) {
        // A separator inside a message can only come from its escape.
        if (text.contains(QChar(31)) && !bytes.contains(QByteArray(4, char(30))))
            std::abort();
        const auto message = network::SplitNetMessage(text);
        if (message && (message->tag.size() != 4 || message->identity.size() != 10))
            std::abort();
        if (!message && text.size() >= 14)
            std::abort();
        // Any text goes out as exactly one message.
        const std::vector<QString> again = network::MessageCutter(qsizetype(1) << 30).Append(network::EncodeNetMessage(text));
        if (again.size() != 1)
            std::abort();
    }
    return 0;
}
