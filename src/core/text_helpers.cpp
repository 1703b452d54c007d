// Text, path and byte helpers.
#include "core/text_helpers.h"

#include <algorithm>
#include <cmath>

namespace core {

QString& EscapeRecordSeparator(QString& text)
{
    // Works in place and returns the same reference so calls can chain; each separator becomes
    // four code-30 characters.
    text.replace(RecordSeparator, SeparatorEscape);
    return text;
}

QString& UnescapeRecordSeparator(QString& text)
{
    // Every run of four code-30 characters becomes one separator.
    text.replace(SeparatorEscape, QString(RecordSeparator));
    return text;
}

QString LineMarkToSpace(const QString& text)
{
    // Each "</b>" becomes a single blank, so the text gets three characters shorter per mark.
    QString result = text;
    result.replace(LineMark, QStringLiteral(" "));
    return result;
}

QString& LineMarkToCr(QString& text)
{
    // One pass that copies each character once: long values with many marks stay linear.
    qsizetype from = text.indexOf(LineMark);
    // With no mark the text is returned untouched, with no copy made.
    if (from < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (from >= 0) {
        result.append(QStringView(text).mid(start, from - start));
        result.append(QChar('\r'));
        start = from + LineMark.size();
        from = text.indexOf(LineMark, start);
    }
    result.append(QStringView(text).mid(start));
    text = std::move(result);
    return text;
}

QString UnescapeAmpersand(const QString& text)
{
    QString result = text;
    // Pairs are replaced left to right without overlap, so "&&&" gives "&&".
    result.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return result;
}

QString DigitsOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Control characters below 32 are kept along with ASCII digits, so "12-34\r" gives
        // "1234\r".
        if (u < 32 || (u >= '0' && u <= '9'))
            result += ch;
    }
    return result;
}

QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QChar(' '))
        ++start;
    while (end > start && text[end - 1] == QChar(' '))
        --end;
    return text.mid(start, end - start);
}

QString ProperCase(const QString& text)
{
    QString result = LineMarkToSpace(text);
    // A text of blanks and line marks only gives an empty string.
    if (TrimBlanks(result).isEmpty())
        return QString();
    // Lower-cases everything first, so the loop only has to raise the first letter and each letter
    // after a blank, hyphen or CR. "NORTH-WEST</b>wing" becomes "North-West Wing".
    result = result.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0) {
            result[i] = result[i].toUpper();
            continue;
        }
        const QChar before = result[i - 1];
        if (before == QChar(' ') || before == QChar('-') || before == QChar(13))
            result[i] = result[i].toUpper();
    }
    // Trimming comes last, after the capitals are placed; a leading blank still raises the letter
    // after it.
    return TrimBlanks(result);
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString CapLength(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // A negative limit gives an empty text.
    qsizetype length = std::max<qsizetype>(0, maxLength);
    // Keeping a lone high surrogate would split a pair, so the result is one unit shorter. With a
    // limit of 3, "ab" followed by an emoji gives "ab".
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString& AddBackslash(QString& path)
{
    // An empty path becomes "/".
    if (!path.endsWith(PathSeparator))
        path += PathSeparator;
    return path;
}

QString& RemoveBackslash(QString& path)
{
    // Removes one separator only, so "a//" gives "a/".
    if (path.endsWith(PathSeparator))
        path.chop(1);
    return path;
}

QString FolderOfPath(const QString& path)
{
    const qsizetype last = path.lastIndexOf(PathSeparator);
    // The folder keeps its trailing "/": "a/b/c.txt" gives "a/b/". A path without "/" gives an
    // empty text.
    return last < 0 ? QString() : path.left(last + 1);
}

QString LastPathPart(const QString& path)
{
    QString copy = path;
    // A trailing "/" is dropped first, so "a/b/" gives "b".
    RemoveBackslash(copy);
    const qsizetype last = copy.lastIndexOf(PathSeparator);
    return last < 0 ? copy : copy.mid(last + 1);
}

void TextToBytes(const QString& text, QByteArray& bytes)
{
    bytes = text.toUtf8();
}

void BytesToText(const QByteArray& bytes, QString& text)
{
    // Appends to text rather than replacing it; callers that want only the bytes pass an empty
    // string.
    text += QString::fromUtf8(bytes);
}

QString BytesToLatinText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray LatinTextToBytes(const QString& text)
{
    // Characters above U+00FF do not survive the round trip through bytes.
    return text.toLatin1();
}

bool ReplyTextUsable(const QString& text, const QString& notFoundMarker)
{
    // An empty or one-character reply is never usable.
    if (text.size() <= 1)
        return false;
    const QString lower = text.toLower();
    // Only the reply is lower-cased, so the marker must already be lower case to match.
    if (!notFoundMarker.isEmpty() && lower.contains(notFoundMarker))
        return false;
    return !lower.contains(QStringLiteral("cannot find server"));
}

bool ReplyBytesUsable(const QByteArray& bytes, const QString& notFoundMarker)
{
    QString text;
    BytesToText(bytes, text);
    return ReplyTextUsable(text, notFoundMarker);
}

double LeadingNumber(const QString& text)
{
    // Blanks (and tabs and line feeds) anywhere in the number are ignored.
    QString s;
    s.reserve(text.size());
    for (const QChar ch : text)
        if (ch != QChar(' ') && ch != QChar('\t') && ch != QChar('\n'))
            s += ch;

    qsizetype i = 0;
    // "&HFF" gives 255 and "&o17" gives 15; any other letter after "&", or "&" alone, gives 0.
    if (s.size() >= 2 && s[0] == QChar('&')) {
        const QChar kind = s[1].toUpper();
        int base = kind == QChar('H') ? 16 : kind == QChar('O') ? 8 : 0;
        if (base == 0)
            return 0;
        double value = 0;
        for (i = 2; i < s.size(); ++i) {
            const char16_t u = s[i].unicode();
            int digit = base;
            if (u >= '0' && u <= '9')
                digit = u - '0';
            else if (u >= 'a' && u <= 'f')
                digit = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                digit = u - 'A' + 10;
            // The loop stops at the first character that is not a digit of the base, so "&O19"
            // gives 1.
            if (digit >= base)
                break;
            value = value * base + digit;
        }
        // A hex run long enough to overflow the double gives 0.
        return std::isfinite(value) ? value : 0;
    }

    QString number;
    if (i < s.size() && (s[i] == QChar('+') || s[i] == QChar('-')))
        number += s[i++];
    bool digits = false;
    bool point = false;
    while (i < s.size()) {
        const QChar ch = s[i];
        if (ch >= QChar('0') && ch <= QChar('9')) {
            // A second point ends the number, so "3.5.2" gives 3.5.
            digits = true;
        } else if (ch == QChar('.') && !point) {
            point = true;
        } else {
            break;
        }
        number += ch;
        ++i;
    }
    // A sign or point with no digit, such as "-" or ".", gives 0.
    if (!digits)
        return 0;
    // E or D starts an exponent: "1.5D3" gives 1500. An exponent with no digits, as in "2e+", is
    // dropped, giving 2.
    if (i < s.size() && (s[i].toUpper() == QChar('E') || s[i].toUpper() == QChar('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QChar('+') || s[j] == QChar('-')))
            exponent += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= QChar('0') && s[j] <= QChar('9')) {
            exponent += s[j++];
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A failed conversion or an overflowing exponent such as "1e999" gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace core
