// Fuzz target: the page-text rule on any HTML and any reply, checked against the
// shape of its result: lines without line feeds, none empty, each ended by CR,
// and never longer than the page it came from.
#include "platform/inet/page_fetch.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString html = QString::fromUtf8(bytes);
    const QString text = platform::inet::HtmlToText(html);
    if (!text.isEmpty()) {
        if (!text.endsWith(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
            || text.contains(QLatin1String("\r\r")) || text.startsWith(QLatin1Char('\r')))
            std::abort();
        // Tags become one CR each and entities shrink; only the last CR may be new.
        if (text.size() > html.size() + 1)
            std::abort();
    }
    for (const char* type : { "text/html; charset=iso-8859-1", "text/plain", "" })
        platform::inet::ReplyBodyText(bytes, QString::fromLatin1(type));
    return 0;
}
