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
    if (!finder.isAtBoundary()) {
        const qsizetype previous = finder.toPreviousBoundary();
        // One character longer than the bound keeps what fits of it.
        if (previous > 0)
            end = previous;
    }
    text.truncate(end);
    return true;
}

namespace {

// What one character can take on the wire: four bytes of UTF-8, or the four
// bytes of an escaped record separator.
constexpr qsizetype WidestCharacter = 4;
constexpr qsizetype HeadBytes = (TagLength + IdentityLength) * WidestCharacter;

qsizetype FieldBytes(int length)
{
    return (length + BoundaryContext) * WidestCharacter;
}

bool IsScoreFrame(QByteArrayView frame)
{
    return frame.size() >= TagLength && frame.startsWith("bmu");
}

// A score's cells each cut on their bytes; cells past the sixth go, as they go
// once it is decoded. Code 0 never occurs inside a UTF-8 sequence, so the cells
// can be told apart before decoding.
QByteArray CutScoreBytes(QByteArrayView frame)
{
    qsizetype at = std::min(frame.size(), qsizetype(TagLength + IdentityLength));
    QByteArray kept = frame.first(at).toByteArray();
    for (int cell = 0; cell < core::ScoreFields && at < frame.size(); ++cell) {
        const qsizetype nul = frame.indexOf('\0', at);
        const qsizetype end = nul < 0 ? frame.size() : nul;
        // A wide identity shifts where the first cell starts by a few bytes: the
        // widest cell's room covers it.
        kept.append(frame.sliced(at, std::min(end - at, FieldBytes(ScoreCellLength))));
        if (nul < 0)
            break;
        kept.append('\0');
        at = nul + 1;
    }
    return kept;
}

} // namespace

QByteArray CutReceivedBytes(QByteArrayView frame)
{
    if (IsScoreFrame(frame))
        return CutScoreBytes(frame);
    return frame.first(CutReceivedSize(frame)).toByteArray();
}

qsizetype CutReceivedSize(QByteArrayView frame)
{
    if (IsScoreFrame(frame))
        return CutScoreBytes(frame).size();
    qsizetype keep = HeadBytes;
    if (frame.size() >= TagLength) {
        const QString tag = QString::fromLatin1(frame.first(TagLength));
        if (const int length = PayloadLength(tag); length > 0)
            keep += FieldBytes(length);
        else if (tag == QLatin1String("guid"))
            keep += FieldBytes(IdentityLength);
    }
    return std::min(frame.size(), keep);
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
        // Cells past the sixth go whether or not a cell was cut.
        const QString whole = payload;
        CutScoreCells(payload);
        if (payload == whole)
            return text;
    } else {
        const int length = PayloadLength(tag);
        if (length == 0 || !CutField(payload, length))
            return text;
    }
    return text.left(head) + payload;
}

} // namespace network
