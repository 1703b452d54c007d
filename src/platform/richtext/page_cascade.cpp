// Resolving a page's simple style sheets with indexes, in the document's order.
#include "platform/richtext/page_cascade.h"

#include <algorithm>

namespace platform::richtext {

namespace {

// The document weighs every rule of a page's own sheets by this much more than
// the rules it brings itself; kept so that the sums wrap as the document's do.
constexpr uint AuthorWeight = 3u * 0x100000u;

bool CssSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Past white space and comments (a comment reads as white space).
void SkipSpace(QStringView text, qsizetype& at)
{
    while (at < text.size()) {
        if (CssSpace(text[at])) {
            ++at;
        } else if (text[at] == u'/' && at + 1 < text.size() && text[at + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/", at + 2);
            at = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
}

bool NameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool NameChar(QChar c)
{
    return NameStart(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

// A name as the style reader reads one (an identifier: a letter, "_" or any
// character past ASCII first, after at most one "-"); empty when none stands at at.
QStringView Identifier(QStringView text, qsizetype& at)
{
    const qsizetype start = at;
    qsizetype i = at;
    if (i < text.size() && text[i] == u'-')
        ++i;
    if (i >= text.size() || !NameStart(text[i]))
        return {};
    while (i < text.size() && NameChar(text[i]))
        ++i;
    at = i;
    return text.mid(start, i - start);
}

// An id after "#": any run of name characters.
QStringView HashName(QStringView text, qsizetype& at)
{
    const qsizetype start = at;
    while (at < text.size() && NameChar(text[at]))
        ++at;
    return text.mid(start, at - start);
}

} // namespace

bool SimpleCascade::AddSheet(QStringView sheet)
{
    const int index = sheets++;
    // The document decodes entities in a sheet and reads escapes in it: a sheet
    // with either is left to the document.
    if (sheet.contains(u'&') || sheet.contains(u'\\'))
        return false;
    int order = 0;
    qsizetype at = 0;
    while (true) {
        SkipSpace(sheet, at);
        if (at >= sheet.size())
            return true;
        if (!ParseRule(sheet, at, index, order++))
            return false;
    }
}

bool SimpleCascade::ParseRule(QStringView text, qsizetype& at, int sheet, int order)
{
    const int rule = int(rules.size());
    const size_t firstSelector = selectors.size();
    while (true) {
        SkipSpace(text, at);
        Selector selector;
        selector.rule = rule;
        selector.index = int(selectors.size() - firstSelector);
        selector.classesFrom = classNames.size();
        const qsizetype start = at;
        if (at < text.size() && text[at] == u'*')
            ++at;
        else
            selector.name = Identifier(text, at).toString().toLower();
        while (at < text.size()) {
            if (text[at] == u'.') {
                ++at;
                const QStringView name = Identifier(text, at);
                if (name.isEmpty())
                    return false;
                classNames.push_back(name);
                ++selector.classCount;
            } else if (text[at] == u'#') {
                ++at;
                const QStringView name = HashName(text, at);
                // Two ids on one element never match, as the document reads them.
                if (name.isEmpty() || !selector.id.isNull())
                    return false;
                selector.id = name;
            } else {
                break;
            }
        }
        if (at == start)
            return false;
        SkipSpace(text, at);
        if (at >= text.size())
            return false;
        const uint specificity = (selector.id.isNull() ? 0u : 0x100u) + uint(selector.classCount) * 0x10u
            + (selector.name.isEmpty() ? 0u : 1u);
        selector.weight = uint(order) + specificity * 0x100u + AuthorWeight;
        selector.bucket = !selector.id.isNull() ? 1 : !selector.name.isEmpty() ? 2 : 0;
        selectors.push_back(std::move(selector));
        if (text[at] == u',') {
            ++at;
            continue;
        }
        if (text[at] != u'{')
            return false; // a combinator, a pseudo-class, an attribute test
        ++at;
        break;
    }
    // The declarations, to the "}" that ends them.
    const qsizetype blockStart = at;
    while (at < text.size() && text[at] != u'}') {
        const QChar c = text[at];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, at + 1);
            if (end < 0)
                return false;
            at = end + 1;
        } else if (c == u'/' && at + 1 < text.size() && text[at + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/", at + 2);
            if (end < 0)
                return false;
            at = end + 2;
        } else if (c == u'{') {
            return false;
        } else {
            ++at;
        }
    }
    if (at >= text.size())
        return false;
    Rule taken;
    taken.sheet = sheet;
    taken.declarationsFrom = declarationText.size();
    if (!Declarations(text.mid(blockStart, at - blockStart), declarationText))
        return false;
    taken.declarationsLength = declarationText.size() - taken.declarationsFrom;
    ++at;
    rules.push_back(taken);
    for (size_t i = firstSelector; i < selectors.size(); ++i) {
        const Selector& selector = selectors[i];
        if (!selector.id.isNull())
            Append(byId[selector.id], int(i));
        else if (!selector.name.isEmpty())
            Append(byName[selector.name], int(i));
        else if (selector.classCount > 0)
            Append(byClass[classNames[selector.classesFrom]], int(i));
        else
            Append(anyElement, int(i));
    }
    return true;
}

void SimpleCascade::Append(List& list, int selector)
{
    if (list.last >= 0)
        selectors[size_t(list.last)].next = selector;
    else
        list.first = selector;
    list.last = selector;
}

// The declarations of a block, each "property:value" as written (comments read
// as spaces), joined by ";" and with double quotes as entities, so that the
// document reads them alike in an attribute. Only plain ones are taken: no
// "!important", no escapes, nothing that could end the attribute or the block.
bool SimpleCascade::Declarations(QStringView block, QString& normalized)
{
    const qsizetype from = normalized.size();
    QString uncommented;
    if (block.contains(u"/*")) {
        // A comment reads as a space; "/*" within a quoted value is text.
        QChar quote;
        for (qsizetype at = 0; at < block.size(); ++at) {
            const QChar c = block[at];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'/' && at + 1 < block.size() && block[at + 1] == u'*') {
                const qsizetype end = block.indexOf(u"*/", at + 2);
                if (end < 0)
                    return false;
                uncommented += QLatin1Char(' ');
                at = end + 1;
                continue;
            }
            uncommented += c;
        }
        block = uncommented;
    }
    qsizetype start = 0;
    bool last = false;
    while (!last) {
        qsizetype end = start;
        QChar quote;
        int depth = 0;
        for (; end < block.size(); ++end) {
            const QChar c = block[end];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else if (c == u'\n' || c == u'\r' || c == u'\f')
                    return false;
                continue;
            }
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'(')
                ++depth;
            else if (c == u')' && --depth < 0)
                return false;
            else if (c == u';' && depth == 0)
                break;
            else if (c == u'{' || c == u'}' || c == u'<' || c == u'>' || c == u'&' || c == u'\\' || c == u'!'
                || c == u'@')
                return false;
        }
        if (!quote.isNull() || depth != 0)
            return false;
        last = end >= block.size();
        const QStringView declaration = block.mid(start, end - start).trimmed();
        start = end + 1;
        if (declaration.isEmpty()) {
            if (last)
                break;
            return false; // an empty declaration between two others
        }
        qsizetype at = 0;
        const QStringView property = Identifier(declaration, at);
        if (property.isEmpty())
            return false;
        SkipSpace(declaration, at);
        if (at >= declaration.size() || declaration[at] != u':')
            return false;
        const QStringView value = declaration.mid(at + 1).trimmed();
        if (value.isEmpty())
            return false;
        if (normalized.size() > from)
            normalized += QLatin1Char(';');
        normalized += property;
        normalized += QLatin1Char(':');
        if (value.contains(u'"'))
            normalized += value.toString().replace(QLatin1Char('"'), QLatin1String("&quot;"));
        else
            normalized += value;
    }
    return true;
}

bool SimpleCascade::Matches(const Selector& selector, const CascadeElement& element)
{
    ++tests;
    if (!selector.name.isEmpty() && selector.name != element.name)
        return false;
    if (!selector.id.isNull() && (element.id.isNull() || element.id != selector.id))
        return false;
    for (size_t i = 0; i < selector.classCount; ++i)
        if (!std::binary_search(
                elementClasses.begin(), elementClasses.end(), classNames[selector.classesFrom + i]))
            return false;
    return true;
}

void SimpleCascade::Candidates(int first, const CascadeElement& element)
{
    for (int index = first; index >= 0; index = selectors[size_t(index)].next) {
        const Selector& selector = selectors[size_t(index)];
        const int sheet = rules[size_t(selector.rule)].sheet;
        // Sheets after the element were not read yet when the document read it.
        if (sheet >= element.sheets || tests > MaxCascadeTests)
            return;
        if (Matches(selector, element))
            matches.push_back({ &selector, sheet });
    }
}

template <typename Key, typename List>
int First(const QHash<Key, List>& index, const Key& key)
{
    const auto found = index.constFind(key);
    return found == index.cend() ? -1 : found->first;
}

bool SimpleCascade::Resolve(const CascadeElement& element, QString& declarations)
{
    const qsizetype from = declarations.size();
    ++tests;
    // The classes of the element as the document splits them: at each space.
    elementClasses.clear();
    if (!element.classes.isNull()) {
        for (const QStringView name : element.classes.tokenize(u' ', Qt::SkipEmptyParts))
            elementClasses.push_back(name);
        std::sort(elementClasses.begin(), elementClasses.end());
        elementClasses.erase(std::unique(elementClasses.begin(), elementClasses.end()), elementClasses.end());
        tests += qint64(elementClasses.size());
    }
    matches.clear();
    Candidates(anyElement.first, element);
    if (!element.id.isNull() && !byId.isEmpty())
        Candidates(First(byId, element.id), element);
    if (!byName.isEmpty())
        Candidates(First(byName, element.name), element);
    if (!byClass.isEmpty())
        for (const QStringView name : elementClasses)
            Candidates(First(byClass, name), element);
    if (tests > MaxCascadeTests)
        return false;
    // Lighter rules first. Of equal weights, the document applies the one it took
    // later first, and so the one it took first wins: sheets in order, and in a
    // sheet first its selectors of any element in their order, then those by id
    // and those by name, each latest first.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.selector->weight != b.selector->weight)
            return a.selector->weight < b.selector->weight;
        if (a.sheet != b.sheet)
            return a.sheet > b.sheet;
        if (a.selector->bucket != b.selector->bucket)
            return a.selector->bucket > b.selector->bucket;
        const auto placeA = std::pair(a.selector->rule, a.selector->index);
        const auto placeB = std::pair(b.selector->rule, b.selector->index);
        return a.selector->bucket == 0 ? placeA > placeB : placeA < placeB;
    });
    for (const Match& match : matches) {
        const Rule& rule = rules[size_t(match.selector->rule)];
        const QStringView taken = QStringView(declarationText).mid(rule.declarationsFrom, rule.declarationsLength);
        if (taken.isEmpty())
            continue;
        if (declarations.size() > from)
            declarations += QLatin1Char(';');
        declarations += taken;
        chars += taken.size() + 1;
        if (chars > MaxCascadeChars)
            return false;
    }
    return true;
}

} // namespace platform::richtext
