// Escaping as Qt's INI reader undoes it: keys as %XX / %UXXXX with "/" as "\",
// values with C escapes, UTF-8 for the rest, and quotes where a "," ";" "=" or a
// blank at either end would otherwise change what is read.
#include "platform/registry/ini_text.h"

#include <vector>

namespace platform::registry {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool IsHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

void AppendKey(const QString& key, QByteArray& out)
{
    for (const QChar qch : key) {
        const char16_t ch = qch.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')
            || ch == u'_' || ch == u'-' || ch == u'.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += HexDigits[ch / 16];
            out += HexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigits[(ch >> shift) & 0xF];
        }
    }
}

void AppendValue(const QString& text, QByteArray& out)
{
    // A text starting with "@" would read as a typed value: the reader takes "@@" as "@".
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray escaped;
    QString plain; // a run of characters written as UTF-8, so surrogate pairs stay together
    const auto flush = [&] {
        escaped += plain.toUtf8();
        plain.clear();
    };
    bool quoted = false;
    // After \0 or \xNN the reader would take a following hex digit as part of the escape.
    bool escapeHexDigit = false;
    for (const QChar qch : value) {
        const char16_t ch = qch.unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            quoted = true;
        if (escapeHexDigit && IsHexDigit(ch)) {
            flush();
            escaped += "\\x" + QByteArray::number(int(ch), 16);
            continue;
        }
        escapeHexDigit = false;
        const char* escape = nullptr;
        switch (ch) {
        case u'\a': escape = "\\a"; break;
        case u'\b': escape = "\\b"; break;
        case u'\f': escape = "\\f"; break;
        case u'\n': escape = "\\n"; break;
        case u'\r': escape = "\\r"; break;
        case u'\t': escape = "\\t"; break;
        case u'\v': escape = "\\v"; break;
        case u'"': escape = "\\\""; break;
        case u'\\': escape = "\\\\"; break;
        default: break;
        }
        if (escape) {
            flush();
            escaped += escape;
        } else if (ch <= 0x1F) {
            flush();
            escaped += ch == 0 ? QByteArray("\\0") : "\\x" + QByteArray::number(int(ch), 16);
            escapeHexDigit = true;
        } else {
            plain += qch;
        }
    }
    flush();
    if (quoted || escaped.startsWith(' ') || escaped.endsWith(' '))
        out += '"' + escaped + '"';
    else
        out += escaped;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

} // namespace

bool IniTextReadsWhole(const QByteArray& text)
{
    const QByteArrayView data(text);
    const qsizetype size = data.size();
    qsizetype at = 0;
    while (true) {
        while (at < size && IsBlank(data[at]))
            ++at;
        if (at >= size)
            return true;
        qsizetype start = at;
        qsizetype equals = -1;
        bool quoted = false;
        qsizetype i = at;
        while (i < size) {
            const char ch = data[i++];
            if (ch == '=') {
                if (!quoted && equals < 0)
                    equals = i - 1;
            } else if (ch == '\n' || ch == '\r') {
                if (!quoted) {
                    --i;
                    break;
                }
            } else if (ch == '\\') {
                // The next character is taken as it is; a line end there carries the line on.
                if (i < size) {
                    const char next = data[i++];
                    if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                        ++i;
                }
            } else if (ch == '"') {
                quoted = !quoted;
            } else if (ch == ';') {
                if (i == start + 1) {
                    // A comment line: skipped, and the line read goes on after it.
                    while (i < size && data[i] != '\n' && data[i] != '\r')
                        ++i;
                    while (i < size && IsBlank(data[i]))
                        ++i;
                    start = i;
                    equals = -1;
                } else if (!quoted) {
                    --i;
                    break;
                }
            }
        }
        const QByteArrayView line = data.sliced(start, i - start);
        if (line.startsWith('[')) {
            if (!line.contains(']'))
                return false;
        } else if (!line.isEmpty() && equals < 0) {
            return false;
        }
        at = i;
    }
}

QByteArray IniText(const std::map<QString, QString>& values)
{
    // Keys without a section first, under [General], as Qt's reader expects them.
    std::map<QString, std::vector<std::pair<QString, const QString*>>> sections;
    for (const auto& [path, value] : values) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].emplace_back(path, &value);
        else
            sections[path.left(slash)].emplace_back(path.mid(slash + 1), &value);
    }
    QByteArray out;
    for (const auto& [section, rows] : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray name;
        AppendKey(section, name);
        if (name.isEmpty())
            out += "[General]\n";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%" + name + "]\n";
        else
            out += '[' + name + "]\n";
        for (const auto& [key, value] : rows) {
            AppendKey(key, out);
            out += '=';
            AppendValue(*value, out);
            out += '\n';
        }
    }
    return out;
}

} // namespace platform::registry
