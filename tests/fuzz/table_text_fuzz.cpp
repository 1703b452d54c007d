// Fuzz target: the TableText readers on arbitrary text (peer messages and
// results files carry tables in this form).
#include "core/string_tables.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    QString tableText = text;
    core::TextTable table;
    const bool ok = core::SplitTable(tableText, table, 1000);
    if (!tableText.isEmpty() || !table.IsSized() || table.Columns() > 10 || table.Rows() > 1000)
        std::abort();
    if (ok) {
        // A table read whole writes back to a text that reads to the same table.
        QString again = core::JoinTable(table);
        core::TextTable reread;
        if (!core::SplitTable(again, reread, 1001) || !(reread == table))
            std::abort();
    }

    QString listText = text;
    core::TextList list;
    core::SplitList(listText, list, 1000);
    if (list.isEmpty() || list.size() > 1000)
        std::abort();
    return 0;
}
