// Fuzz target: flattening a page's deep tables and lists on any markup, checked
// against the bound on what it writes: every mark of the page adds at most a
// table, a row and the closing marks of what it opened.
#include "platform/richtext/page_content.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int limit : { 1, 3 }) {
        const QString shown = platform::richtext::FlattenDeepNesting(html, limit, limit);
        if (shown.size() > 8 * html.size() + 64)
            std::abort();
    }
    return 0;
}
