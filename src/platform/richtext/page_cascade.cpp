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
    std::vector<Selector> list;
    while (true) {
        SkipSpace(text, at);
        Selector selector;
        selector.rule = rule;
        selector.index = int(list.size());
        const qsizetype start = at;
        if (at < text.size() && text[at] == u'*') {
            ++at;
        } else {
            const QStringView name = Identifier(text, at);
            selector.name = name.toString().toLower();
        }
        while (at < text.size()) {
            if (text[at] == u'.') {
                ++at;
                const QStringView name = Identifier(text, at);
                if (name.isEmpty())
                    return false;
                selector.classes.push_back(name.toString());
            } else if (text[at] == u'#') {
                ++at;
                const QStringView name = HashName(text, at);
                // Two ids on one element never match, as the document reads them.
                if (name.isEmpty() || !selector.id.isNull())
                    return false;
                selector.id = name.toString();
            } else {
                break;
            }
        }
        if (at == start)
            return false;
        SkipSpace(text, at);
        if (at >= text.size())
            return false;
        list.push_back(std::move(selector));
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
    if (!Declarations(text.mid(blockStart, at - blockStart), taken.declarations))
        return false;
    ++at;
    rules.push_back(std::move(taken));
    for (Selector& selector : list) {
        const uint specificity = (selector.id.isNull() ? 0u : 0x100u) + uint(selector.classes.size()) * 0x10u
            + (selector.name.isEmpty() ? 0u : 1u);
        selector.weight = uint(order) + specificity * 0x100u + AuthorWeight;
        selector.bucket = !selector.id.isNull() ? 1 : !selector.name.isEmpty() ? 2 : 0;
        const int index = int(selectors.size());
        if (!selector.id.isNull())
            byId[selector.id].push_back(index);
        else if (!selector.name.isEmpty())
            byName[selector.name].push_back(index);
        else if (!selector.classes.empty())
            byClass[selector.classes.front()].push_back(index);
        else
            anyElement.push_back(index);
        selectors.push_back(std::move(selector));
    }
    return true;
}

// The declarations of a block, each "property: value" as written (comments read
// as spaces), joined by "; " and with double quotes as entities, so that the
// document reads them alike in an attribute. Only plain ones are taken: no
// "!important", no escapes, nothing that could end the attribute or the block.
bool SimpleCascade::Declarations(QStringView block, QString& normalized)
{
    QString text = block.toString();
    for (qsizetype at = text.indexOf(u"/*"); at >= 0; at = text.indexOf(u"/*", at)) {
        const qsizetype end = text.indexOf(u"*/", at + 2);
        text.replace(at, end + 2 - at, QLatin1Char(' '));
    }
    const QStringView all(text);
    qsizetype start = 0;
    bool last = false;
    while (!last) {
        qsizetype end = start;
        QChar quote;
        int depth = 0;
        for (; end < all.size(); ++end) {
            const QChar c = all[end];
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
        last = end >= all.size();
        const QStringView declaration = all.mid(start, end - start).trimmed();
        start = end + 1;
        if (declaration.isEmpty()) {
            if (last)
                break;
            return false; // an empty declaration between two others
        }
        qsizetype at = 0;
        if (Identifier(declaration, at).isEmpty())
            return false;
        SkipSpace(declaration, at);
        if (at >= declaration.size() || declaration[at] != u':'
            || declaration.mid(at + 1).trimmed().isEmpty())
            return false;
        if (!normalized.isEmpty())
            normalized += QLatin1String("; ");
        normalized += declaration.toString().replace(QLatin1Char('"'), QLatin1String("&quot;"));
    }
    return true;
}

bool SimpleCascade::Matches(
    const Selector& selector, const CascadeElement& element, const std::vector<QStringView>& classes)
{
    ++tests;
    if (!selector.name.isEmpty() && selector.name != element.name)
        return false;
    if (!selector.id.isNull() && (element.id.isNull() || element.id != selector.id))
        return false;
    for (const QString& name : selector.classes)
        if (!std::binary_search(classes.begin(), classes.end(), QStringView(name)))
            return false;
    return true;
}

void SimpleCascade::Candidates(const std::vector<int>& list, const CascadeElement& element,
    const std::vector<QStringView>& classes, std::vector<Match>& matches)
{
    for (const int index : list) {
        const Selector& selector = selectors[size_t(index)];
        const int sheet = rules[size_t(selector.rule)].sheet;
        // Sheets after the element were not read yet when the document read it.
        if (sheet >= element.sheets || tests > MaxCascadeTests)
            return;
        if (Matches(selector, element, classes))
            matches.push_back({ &selector, sheet });
    }
}

bool SimpleCascade::Resolve(const CascadeElement& element, QString& declarations)
{
    ++tests;
    // The classes of the element as the document splits them: at each space.
    std::vector<QStringView> classes;
    if (!element.classes.isNull()) {
        for (const QStringView name : element.classes.tokenize(u' ', Qt::SkipEmptyParts))
            classes.push_back(name);
        std::sort(classes.begin(), classes.end());
        classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
        tests += qint64(classes.size());
    }
    std::vector<Match> matches;
    Candidates(anyElement, element, classes, matches);
    if (!element.id.isNull())
        if (const auto found = byId.constFind(element.id.toString()); found != byId.cend())
            Candidates(*found, element, classes, matches);
    if (const auto found = byName.constFind(element.name.toString()); found != byName.cend())
        Candidates(*found, element, classes, matches);
    for (const QStringView name : classes)
        if (const auto found = byClass.constFind(name.toString()); found != byClass.cend())
            Candidates(*found, element, classes, matches);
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
        const QString& taken = rules[size_t(match.selector->rule)].declarations;
        if (taken.isEmpty())
            continue;
        if (!declarations.isEmpty())
            declarations += QLatin1String("; ");
        declarations += taken;
        chars += taken.size() + 2;
        if (chars > MaxCascadeChars)
            return false;
    }
    return true;
}

} // namespace platform::richtext
