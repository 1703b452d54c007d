// Small text, path and byte helpers shared by both programs: record-separator
// escaping, line marks, digits, capitalisation, path cutting, text <-> bytes,
// the reply test for downloads, and the numeric reading used by sorting.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

inline const QChar RecordSeparator = QChar(31);
inline const QString SeparatorEscape = QString(4, QChar(30));
inline const QString LineMark = QStringLiteral("</b>");
inline const QString ReportLineBreak = QStringLiteral("\r\n");
inline const QString ReportFieldGap = QString(8, QChar(' '));
// Folder texts end in this separator.
inline const QChar PathSeparator = QChar('/');

QString& EscapeRecordSeparator(QString& text);
QString& UnescapeRecordSeparator(QString& text);
QString LineMarkToSpace(const QString& text);
QString& LineMarkToCr(QString& text);
QString UnescapeAmpersand(const QString& text);
QString DigitsOnly(const QString& text);
QString ProperCase(const QString& text);
// Removes leading and trailing blanks (" " only: a tab or line break is kept).
QString TrimBlanks(const QString& text);
// The text up to its first character of code 0.
QString CutAtNul(const QString& text);
// At most maxLength UTF-16 units of the text, from its start; a character of two
// units is never cut in half.
QString CapLength(const QString& text, qsizetype maxLength);

// Path helpers; the separator is "/" (PathSeparator).
QString& AddBackslash(QString& path);
QString& RemoveBackslash(QString& path);
QString FolderOfPath(const QString& path);
QString LastPathPart(const QString& path);

// Text and bytes meet as UTF-8.
void TextToBytes(const QString& text, QByteArray& bytes);
void BytesToText(const QByteArray& bytes, QString& text);
// One character per byte (Latin-1), for bytes that are not text but travel inside one.
QString BytesToLatinText(const QByteArray& bytes);
QByteArray LatinTextToBytes(const QString& text);

constexpr int NotFlag(int flag) { return flag != -1 ? -1 : 0; }

// A downloaded reply is usable when longer than one character and neither its
// lower-cased form holds notFoundMarker (language text 18; an empty marker
// matches nothing) nor "cannot find server".
bool ReplyTextUsable(const QString& text, const QString& notFoundMarker);
bool ReplyBytesUsable(const QByteArray& bytes, const QString& notFoundMarker);

// The number a text begins with: leading blanks skipped, blanks inside ignored,
// optional sign, digits with one decimal point, optional exponent, or &H / &O for
// hexadecimal and octal; 0 when the text does not begin with a number.
double LeadingNumber(const QString& text);

} // namespace core
