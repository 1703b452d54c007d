// Counting what a page's style costs, and the notice where it was left out.
#include "platform/richtext/page_style.h"

#include "platform/files/local_files.h"
#include "platform/richtext/page_content.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform::richtext {

namespace {

// Far past any bound, and far from overflowing when added to or multiplied by a page's elements.
constexpr qint64 Saturated = qint64(1) << 40;

qint64 Add(qint64 a, qint64 b)
{
    return std::min(a + b, Saturated);
}

qint64 Times(qint64 a, qint64 b)
{
    if (a == 0 || b == 0)
        return 0;
    return a >= Saturated / b ? Saturated : a * b;
}

bool CssSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Past the closing character of what opens at from (a string, brackets,
// parentheses), nested parentheses included.
qsizetype SkipGroup(QStringView text, qsizetype from)
{
    const QChar open = text[from];
    if (open == u'"' || open == u'\'') {
        for (qsizetype i = from + 1; i < text.size(); ++i) {
            if (text[i] == u'\\')
                ++i;
            else if (text[i] == open)
                return i + 1;
        }
        return text.size();
    }
    const QChar close = open == u'[' ? QChar(u']') : QChar(u')');
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'"' || text[i] == u'\'') {
            i = SkipGroup(text, i) - 1;
        } else if (text[i] == open) {
            ++depth;
        } else if (text[i] == close && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// The weight of one selector on every element tested: one for each compound,
// the page's depth when a descendant part walks up the page, and for each
// sibling part the siblings searched (the document finds an element's place
// among its siblings anew at every step back, a search about a thirtieth of a
// selector test per sibling).
qint64 SelectorWeight(QStringView selector, const PageShape& page)
{
    qint64 compounds = 0;
    bool descendant = false;
    qint64 adjacent = 0;
    qint64 general = 0;
    bool inCompound = false;
    QChar pending; // the combinator before the next compound: ' ', '>', '+' or '~'
    for (qsizetype i = 0; i < selector.size();) {
        const QChar c = selector[i];
        if (CssSpace(c)) {
            if (inCompound)
                pending = u' ';
            inCompound = false;
            ++i;
            continue;
        }
        if (c == u'>' || c == u'+' || c == u'~') {
            pending = c;
            inCompound = false;
            ++i;
            continue;
        }
        if (!inCompound) {
            if (compounds > 0) {
                if (pending == u' ')
                    descendant = true;
                else if (pending == u'+')
                    ++adjacent;
                else if (pending == u'~')
                    ++general;
            }
            ++compounds;
            inCompound = true;
            pending = QChar();
        }
        i = (c == u'[' || c == u'(' || c == u'"' || c == u'\'') ? SkipGroup(selector, i) : i + 1;
    }
    const qint64 siblings = 1 + page.elements / 32;
    qint64 weight = Add(compounds, descendant ? page.depth : 0);
    weight = Add(weight, Times(adjacent, siblings));
    weight = Add(weight, Times(general, Times(siblings, page.elements)));
    return weight;
}

// The weight of a rule's selectors, separated by commas outside groups.
qint64 SelectorListWeight(QStringView prelude, const PageShape& page)
{
    qint64 weight = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= prelude.size();) {
        if (i == prelude.size() || prelude[i] == u',') {
            weight = Add(weight, SelectorWeight(prelude.mid(start, i - start), page));
            start = ++i;
        } else if (prelude[i] == u'[' || prelude[i] == u'(' || prelude[i] == u'"' || prelude[i] == u'\'') {
            i = SkipGroup(prelude, i);
        } else {
            ++i;
        }
    }
    return weight;
}

} // namespace

qint64 StyleSheetTests(QStringView sheet, const PageShape& page)
{
    qint64 weight = 0;
    qsizetype preludeStart = 0;
    QString prelude; // the text before a "{", comments taken out
    for (qsizetype i = 0; i < sheet.size();) {
        const QChar c = sheet[i];
        if (c == u'/' && i + 1 < sheet.size() && sheet[i + 1] == u'*') {
            prelude += sheet.mid(preludeStart, i - preludeStart);
            const qsizetype end = sheet.indexOf(u"*/", i + 2);
            i = end < 0 ? sheet.size() : end + 2;
            preludeStart = i;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            i = SkipGroup(sheet, i);
            continue;
        }
        if (c == u';' || c == u'}') {
            // An at-rule without a block, or the end of an at-rule's block.
            prelude.clear();
            preludeStart = ++i;
            continue;
        }
        if (c != u'{') {
            ++i;
            continue;
        }
        prelude += sheet.mid(preludeStart, i - preludeStart);
        const QStringView head = QStringView(prelude).trimmed();
        ++i;
        if (!head.startsWith(u'@')) {
            weight = Add(weight, SelectorListWeight(head, page));
            // The declarations, to the "}" that closes them.
            int depth = 1;
            while (i < sheet.size() && depth > 0) {
                const QChar d = sheet[i];
                if (d == u'"' || d == u'\'') {
                    i = SkipGroup(sheet, i);
                    continue;
                }
                if (d == u'/' && i + 1 < sheet.size() && sheet[i + 1] == u'*') {
                    const qsizetype end = sheet.indexOf(u"*/", i + 2);
                    i = end < 0 ? sheet.size() : end + 2;
                    continue;
                }
                if (d == u'{')
                    ++depth;
                else if (d == u'}')
                    --depth;
                ++i;
            }
        }
        // An at-rule's block holds rules of its own, read on from here.
        prelude.clear();
        preludeStart = i;
    }
    return Times(weight, page.elements);
}

bool PageStyle::Take(QStringView sheet)
{
    if (sheet.size() > CharsLeft() || sheets >= MaxPageStyleSheets) {
        leftOut = true;
        return false;
    }
    const qint64 cost = StyleSheetTests(sheet, page);
    if (cost > MaxPageStyleTests - tests) {
        leftOut = true;
        return false;
    }
    chars += sheet.size();
    ++sheets;
    tests += cost;
    return true;
}

bool PageStyle::FirstRead(const QString& realPath)
{
    if (files.contains(realPath))
        return false;
    files.insert(realPath);
    return true;
}

QVariant StyleSheetAnswer(PageStyle& style, const QString& folder, const QString& path)
{
    const QVariant refused = RefusedResource(QTextDocument::StyleSheetResource);
    // A file named again (under a query, "./", a link) has its rules in the page already.
    if (!style.FirstRead(QFileInfo(path).canonicalFilePath()))
        return refused;
    QByteArray bytes;
    const files::FileAccess access = files::ReadFileBelow(folder, path, style.CharsLeft(), bytes);
    if (access == files::FileAccess::TooLarge)
        style.LeaveOut();
    if (access != files::FileAccess::Allowed)
        return refused;
    const QString sheet = QString::fromUtf8(bytes);
    return style.Take(sheet) ? QVariant(sheet) : refused;
}

void SayStyleLeftOut(QTextDocument& document, const QString& notice)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // The page's first paragraph moves down whole, its look kept; the notice
    // takes the empty one left above it, in the view's own plain look.
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertText(notice, QTextCharFormat());
    cursor.endEditBlock();
}

} // namespace platform::richtext
