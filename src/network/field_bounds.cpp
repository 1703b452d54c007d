// Cutting fields to their bounds at a boundary a reader sees.
#include "network/field_bounds.h"

#include "core/shared_tables.h"
#include "network/framing.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace network {

namespace {

// Enough text after a cut to tell whether a character goes on past it.
constexpr qsizetype BoundaryContext = 64;

} // namespace

bool CutField(QString& text, int limit)
{
    // Never more code points than UTF-16 units.
    if (text.size() <= limit)
        return false;
    qsizetype end = 0;
    for (int counted = 0; counted < limit && end < text.size(); ++counted)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    if (end >= text.size())
        return false;
    // Only the text around the cut decides where a character ends: a field of
    // half a million marks costs no more than a short one.
    const QString around = text.left(std::min(text.size(), end + BoundaryContext));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(end);
    if (!finder.isAtBoundary())
        end = std::max<qsizetype>(0, finder.toPreviousBoundary());
    text.truncate(end);
    return true;
}

int PayloadLength(const QString& tag)
{
    if (tag == QLatin1String("name"))
        return NameLength;
    if (tag == QLatin1String("opsy") || tag == QLatin1String("cput"))
        return SystemFieldLength;
    if (tag == QLatin1String("cpus") || tag == QLatin1String("memi"))
        return FigureFieldLength;
    if (tag == QLatin1String("come"))
        return CommentLength;
    if (tag == QLatin1String("amin"))
        return PasswordLength;
    if (tag == QLatin1String("syal") || tag == QLatin1String("syto"))
        return ChatLineLength;
    return 0;
}

int CutScoreCells(QString& payload)
{
    const QChar nul(0);
    QStringList cells = payload.split(nul);
    // The last part follows the last NUL: empty in a well-formed row.
    QString tail = cells.takeLast();
    if (cells.size() >= core::ScoreFields) {
        cells = cells.mid(0, core::ScoreFields);
        tail.clear();
    }
    int cut = 0;
    for (int cell = 0; cell < cells.size(); ++cell)
        cut += CutField(cells[cell], cell == 0 ? NameLength : ScoreCellLength) ? 1 : 0;
    cut += CutField(tail, ScoreCellLength) ? 1 : 0;
    payload.clear();
    for (const QString& cell : cells)
        payload += cell + nul;
    payload += tail;
    return cut;
}

QString BoundMessageText(const QString& text)
{
    const qsizetype head = TagLength + IdentityLength;
    if (text.size() <= head)
        return text;
    const QString tag = text.left(TagLength);
    QString payload = text.mid(head);
    if (tag.startsWith(QLatin1String("bmu"))) {
        if (payload.size() <= ScoreCellLength || CutScoreCells(payload) == 0)
            return text;
    } else {
        const int length = PayloadLength(tag);
        if (length == 0 || !CutField(payload, length))
            return text;
    }
    return text.left(head) + payload;
}

} // namespace network
