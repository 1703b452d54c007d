// The cells a text document holds in all its tables, nested ones included: each
// table as its rows times its columns, as the document keeps and lays them out.
#pragma once

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace testsupport {

inline qint64 TableCellsLaidOut(QTextDocument& document)
{
    qint64 cells = 0;
    QList<QTextFrame*> frames { document.rootFrame() };
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        if (auto* table = qobject_cast<QTextTable*>(frame))
            cells += qint64(table->rows()) * table->columns();
        frames += frame->childFrames();
    }
    return cells;
}

} // namespace testsupport
