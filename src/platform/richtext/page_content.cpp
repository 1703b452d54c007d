// Flattening deep pages and the refused-resource answer.
#include "platform/richtext/page_content.h"

#include "platform/richtext/page_cascade.h"
#include "platform/richtext/page_style.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform::richtext {

namespace {

// The columns and rows a table cell takes (colspan, rowspan).
struct CellSpan {
    qint64 columns = 1;
    qint64 rows = 1;
};

// One mark as the document's markup reader delimits it: a comment or
// declaration, an opening mark or a closing mark, from its "<" to past its ">".
struct Mark {
    enum Kind { Comment, Open, Close } kind = Comment;
    qsizetype end = 0;
    QString name; // lower case; empty when the name is not a plain one
    bool selfClosed = false;
    CellSpan span;
    // What the page's own cascade needs of an opening mark: its class and id as
    // the reader takes them (the first of each with a value; null for none), and
    // whether they read as written (no entity in them or in a name).
    QStringView classes;
    QStringView id;
    bool plainForStyle = true;
};

bool Space(QChar c)
{
    return c.isSpace();
}

class MarkReader {
public:
    explicit MarkReader(const QString& text)
        : text(text)
        , len(text.size())
    {
    }

    // The mark whose "<" is at start.
    Mark Read(qsizetype start)
    {
        Mark mark;
        pos = start + 1;
        EatSpace();
        if (At('!')) {
            ++pos;
            if (At('-') && At('-', 1)) {
                pos += 2;
                const qsizetype close = text.indexOf(QLatin1String("-->"), pos);
                pos = close >= 0 ? close + 3 : len;
            } else {
                SkipPast('>');
            }
            mark.end = pos;
            return mark;
        }
        if (At('/')) {
            ++pos;
            mark.kind = Mark::Close;
            mark.name = PlainName(Word());
            SkipPast('>');
            mark.end = pos;
            return mark;
        }
        mark.kind = Mark::Open;
        mark.name = PlainName(Word());
        if (pos < len && Space(text[pos]))
            mark.span = Attributes(mark);
        while (pos < len && text[pos] != QLatin1Char('>')) {
            if (text[pos] == QLatin1Char('/'))
                mark.selfClosed = true;
            ++pos;
        }
        mark.end = std::min(pos + 1, len);
        return mark;
    }

private:
    struct WordSpan {
        qsizetype begin = 0;
        qsizetype end = 0;
        bool quoted = false;
    };

    bool At(char c, qsizetype ahead = 0) const
    {
        return pos + ahead < len && text[pos + ahead] == QLatin1Char(c);
    }

    void EatSpace()
    {
        while (pos < len && Space(text[pos]) && text[pos] != QChar::ParagraphSeparator)
            ++pos;
    }

    void SkipPast(char c)
    {
        while (pos < len)
            if (text[pos++] == QLatin1Char(c))
                break;
    }

    // A word ends where the reader ends it; an entity never hides one of the
    // characters that end a word, so entities need not be decoded to find the end.
    WordSpan Word()
    {
        WordSpan word;
        if (At('"')) {
            word.quoted = true;
            word.begin = ++pos;
            while (pos < len && text[pos] != QLatin1Char('"'))
                ++pos;
            word.end = pos;
            if (pos < len)
                ++pos;
        } else if (At('\'')) {
            word.quoted = true;
            word.begin = ++pos;
            word.end = len;
            while (pos < len) {
                const QChar c = text[pos++];
                // A quote after a backslash does not end the word.
                if (c == QLatin1Char('\'') && text[pos - 2] != QLatin1Char('\\')) {
                    word.end = pos - 1;
                    break;
                }
            }
        } else {
            word.begin = pos;
            while (pos < len) {
                const QChar c = text[pos];
                if (c == QLatin1Char('>') || (c == QLatin1Char('/') && At('>', 1)) || c == QLatin1Char('<')
                    || c == QLatin1Char('=') || Space(c))
                    break;
                ++pos;
            }
            word.end = pos;
        }
        return word;
    }

    // Reads the attributes into the mark's class and id; returns the span they
    // ask for, were the mark a cell.
    CellSpan Attributes(Mark& mark)
    {
        CellSpan span;
        while (pos < len) {
            EatSpace();
            if (At('>') || At('/'))
                break;
            const WordSpan key = Word();
            if (key.end == key.begin)
                break;
            const QStringView name = QStringView(text).mid(key.begin, key.end - key.begin);
            QStringView written = u"1"; // a name alone reads as "1"
            EatSpace();
            if (At('=')) {
                ++pos;
                EatSpace();
                const WordSpan value = Word();
                written = QStringView(text).mid(value.begin, value.end - value.begin);
                if (name.compare(u"colspan", Qt::CaseInsensitive) == 0)
                    span.columns = Span(written);
                else if (name.compare(u"rowspan", Qt::CaseInsensitive) == 0)
                    span.rows = Span(written);
            }
            if (name.contains(u'&'))
                mark.plainForStyle = false;
            // The reader keeps no attribute without a value.
            if (written.isEmpty())
                continue;
            for (QStringView* kept : { &mark.classes, &mark.id }) {
                if (!kept->isNull() || name.compare(kept == &mark.classes ? u"class" : u"id", Qt::CaseInsensitive) != 0)
                    continue;
                *kept = written;
                if (written.contains(u'&'))
                    mark.plainForStyle = false;
            }
        }
        return span;
    }

    // A value the reader may decode into another number counts as the most it could ask.
    static qint64 Span(QStringView value)
    {
        bool number = false;
        const qint64 span = value.trimmed().toLongLong(&number);
        if (number)
            return std::clamp<qint64>(span, 1, MaxPageTableCells + 1);
        return value.contains(u'&') ? MaxPageTableCells + 1 : 1;
    }

    // Only names of letters, digits and "-_:." are taken; anything else could
    // read as another name once the reader decodes it.
    QString PlainName(const WordSpan& word) const
    {
        if (word.quoted || word.end <= word.begin)
            return QString();
        for (qsizetype i = word.begin; i < word.end; ++i) {
            const char16_t c = text[i].unicode();
            const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' || c == u'.';
            if (!plain)
                return QString();
        }
        return text.mid(word.begin, word.end - word.begin).toLower();
    }

    const QString& text;
    const qsizetype len;
    qsizetype pos = 0;
};

enum class Role { Plain, Table, Section, Caption, Row, Cell, List, Item };

Role RoleOf(const QString& name)
{
    static const QHash<QString, Role> roles {
        { QStringLiteral("table"), Role::Table },
        { QStringLiteral("thead"), Role::Section },
        { QStringLiteral("tbody"), Role::Section },
        { QStringLiteral("tfoot"), Role::Section },
        { QStringLiteral("caption"), Role::Caption },
        { QStringLiteral("tr"), Role::Row },
        { QStringLiteral("td"), Role::Cell },
        { QStringLiteral("th"), Role::Cell },
        { QStringLiteral("ul"), Role::List },
        { QStringLiteral("ol"), Role::List },
        { QStringLiteral("li"), Role::Item },
    };
    return roles.value(name, Role::Plain);
}

// The marks the reader never gives children.
bool Empty(const QString& name)
{
    return name == u"br" || name == u"img" || name == u"hr" || name == u"meta";
}

// What a page view asks of the flattening beyond the nesting limits: break
// points in long runs of text, and a bound on the cells of the page's tables.
struct LayoutBounds {
    bool breakRuns = false;
    qint64 maxTableCells = 0; // 0: tables unbounded
    QString cutNotice; // shown where the tables are cut
    PageStyle* style = nullptr; // given the page's shape; its inline style sheets kept within it
};

// The number an entity's name ("#123", "#x7B") gives, as the reader takes it.
std::optional<uint> EntityNumber(QStringView name)
{
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    bool number = false;
    const uint code = name.mid(hex ? 2 : 1).toUInt(&number, hex ? 16 : 10);
    return number ? std::optional<uint>(code) : std::nullopt;
}

// An entity as the reader takes it at an "&": up to eight characters up to a
// ";", or up to nine that the end of the text closes, none of them a space.
// No entity holds an "&": the reader takes the first as itself and reads on
// after it, so the next may begin one. Empty where there is no entity.
struct EntityAt {
    QStringView name;
    qsizetype end = 0; // after the ";"
    bool closedByTheEnd = false;
};

std::optional<EntityAt> ReadEntity(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && end - at <= 9 && !text[end].isSpace() && text[end] != u';')
        ++end;
    if (end == at + 1 || (end < text.size() && (end - at > 9 || text[end] != u';')))
        return std::nullopt;
    const QStringView name = text.mid(at + 1, end - at - 1);
    if (name.contains(u'&'))
        return std::nullopt;
    const bool closedByTheEnd = end >= text.size();
    return EntityAt { name, closedByTheEnd ? end : end + 1, closedByTheEnd };
}

// Written for an entity that names no character: a half of a surrogate pair
// without its other half beside it, zero, or a number past the last code point.
// The reader would put it into the text as it is, and a half alone makes the
// page's text, and what is copied from it, invalid.
constexpr QLatin1StringView ReplacementEntity("&#xFFFD;");

// The page with every entity that names no character replaced. This goes over
// the page as it is handed on, marks and all: an entity can also come together
// where a mark between two pieces of text was left out, or be closed by the end
// of the page.
QString ReplaceEntitiesNamingNoCharacter(QString page)
{
    // The number an entity at an "&" names, and where the entity ends.
    struct Numbered {
        uint code = 0;
        qsizetype end = 0;
    };
    auto numberedAt = [&page](qsizetype at) -> std::optional<Numbered> {
        const std::optional<EntityAt> entity = ReadEntity(page, at);
        const std::optional<uint> code = entity ? EntityNumber(entity->name) : std::nullopt;
        return code ? std::optional<Numbered>(Numbered { *code, entity->end }) : std::nullopt;
    };
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = page.indexOf(QLatin1Char('&')); at >= 0; at = page.indexOf(QLatin1Char('&'), at + 1)) {
        const std::optional<Numbered> entity = numberedAt(at);
        if (!entity)
            continue;
        if (QChar::isHighSurrogate(entity->code) && entity->end < page.size() && page[entity->end] == u'&') {
            const std::optional<Numbered> low = numberedAt(entity->end);
            if (low && QChar::isLowSurrogate(low->code)) {
                at = low->end - 1; // the two make one character
                continue;
            }
        }
        if (entity->code != 0 && entity->code <= QChar::LastValidCodePoint && !QChar::isSurrogate(entity->code))
            continue;
        out += QStringView(page).mid(copied, at - copied);
        out += ReplacementEntity;
        copied = entity->end;
        at = entity->end - 1;
    }
    if (copied == 0)
        return page;
    out += QStringView(page).mid(copied);
    return out;
}

// Writes text with a break point (a zero-width space) once a run without one
// holds MaxUnbrokenRun code points, and keeps at most MaxClusterCodePoints code
// points of any one character; the count goes on across the marks between
// pieces of one word. Breaks stand only between characters as the document
// segments them (grapheme clusters): never inside a surrogate pair, between a
// letter and its marks, in a flag or in a joined emoji; an entity the reader
// decodes is one code point, never split. A break that falls due inside a
// character waits for its end, so it may land in the next piece of text.
class RunBreaker {
public:
    explicit RunBreaker(bool entities)
        : entities(entities)
    {
    }

    void Append(QString& out, QStringView text)
    {
        qsizetype from = 0;
        qsizetype at = 0;
        while (at < text.size()) {
            const Token token = Next(text, at);
            const bool space = token.size == 1 && Space(token.units[0]);
            if (cluster.size == 0 || StartsCharacter(token)) {
                if (breakDue && !space) {
                    out += text.mid(from, at - from);
                    out += QChar(ZeroWidthSpace);
                    from = at;
                    run = 0;
                }
                breakDue = false;
                cluster.size = 0;
                clusterPoints = 0;
            }
            if (clusterPoints >= MaxClusterCodePoints) {
                // The rest of an overlong character is left out.
                out += text.mid(from, at - from);
                from = token.end;
                at = token.end;
                continue;
            }
            for (int i = 0; i < token.size; ++i)
                cluster.units[cluster.size++] = token.units[i];
            ++clusterPoints;
            run = space ? 0 : run + 1;
            breakDue = run >= MaxUnbrokenRun;
            at = token.end;
        }
        out += text.mid(from);
    }

private:
    static constexpr char16_t ZeroWidthSpace = 0x200B;

    // One code point of the text as the reader takes it: a character, a
    // surrogate pair or a decoded entity (up to two UTF-16 units), ending at end.
    struct Token {
        char16_t units[2] = {};
        int size = 0;
        qsizetype end = 0;
    };

    static bool Space(char16_t c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == ZeroWidthSpace;
    }

    Token Next(QStringView text, qsizetype at) const
    {
        Token token;
        const char16_t c = text[at].unicode();
        token.units[0] = c;
        token.size = 1;
        token.end = at + 1;
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            token.units[1] = text[at + 1].unicode();
            token.size = 2;
            token.end = at + 2;
        } else if (entities && c == u'&') {
            Entity(text, at, token);
        }
        return token;
    }

    // An entity the reader takes (ReadEntity; one the end of this piece of text
    // would close is left to the next piece, which may follow it in the page);
    // what it does not know stays as written.
    static void Entity(QStringView text, qsizetype at, Token& token)
    {
        const std::optional<EntityAt> entity = ReadEntity(text, at);
        if (!entity || entity->closedByTheEnd)
            return;
        const QStringView name = entity->name;
        token.end = entity->end;
        // Only what can join or part characters matters here; any other entity
        // reads as a plain letter.
        token.units[0] = u'a';
        if (const std::optional<uint> code = EntityNumber(name)) {
            if (*code >= 0x80 && *code < 0xA0)
                return; // read as a letter of the Windows Latin page
            if (QChar::requiresSurrogates(*code)) {
                token.units[0] = char16_t(QChar::highSurrogate(*code));
                token.units[1] = char16_t(QChar::lowSurrogate(*code));
                token.size = 2;
            } else {
                token.units[0] = char16_t(*code);
            }
            return;
        }
        static const QHash<QString, char16_t> joiners { { QStringLiteral("zwj"), 0x200D },
            { QStringLiteral("zwnj"), 0x200C }, { QStringLiteral("lrm"), 0x200E }, { QStringLiteral("rlm"), 0x200F },
            { QStringLiteral("copy"), 0xA9 }, { QStringLiteral("reg"), 0xAE } };
        token.units[0] = joiners.value(name.toString(), u'a');
    }

    // Whether the token begins a new character after the one written so far.
    bool StartsCharacter(const Token& token)
    {
        const char16_t last = cluster.units[cluster.size - 1];
        // Below U+0300 no code point joins another, but a line feed after a return.
        if (last < 0x300 && token.units[0] < 0x300)
            return !(last == u'\r' && token.units[0] == u'\n');
        for (int i = 0; i < token.size; ++i)
            cluster.units[cluster.size + i] = token.units[i];
        // Room for the finder's notes on every unit (a byte each), so that it allocates nothing.
        unsigned char work[4 * (sizeof cluster.units / sizeof(char16_t) + 1)];
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
            reinterpret_cast<const QChar*>(cluster.units), cluster.size + token.size, work, sizeof work);
        finder.setPosition(cluster.size);
        return finder.isAtBoundary();
    }

    const bool entities;
    // The character written last, up to MaxClusterCodePoints code points.
    struct {
        char16_t units[2 * MaxClusterCodePoints + 2] = {};
        int size = 0;
    } cluster;
    int clusterPoints = 0;
    qsizetype run = 0; // code points since the last break point
    bool breakDue = false;
};

// Writes the page again while keeping the open elements the way they will be
// read. Only marks it writes itself reach the document: a table row, cell or
// list item is written only inside its own table or list (the reader would
// otherwise make a table of its own, or keep an older one open), every element
// is closed by a mark of its own, and elements past the limits become ghosts:
// kept here so that their closing marks find them, never written.
class Flattener {
public:
    Flattener(const QString& html, int maxTables, int maxLists, const LayoutBounds& bounds = {})
        : html(html)
        , maxTables(maxTables)
        , maxLists(maxLists)
        , bounds(bounds)
    {
    }

    QString Run()
    {
        out.reserve(html.size());
        MarkReader reader(html);
        qsizetype at = 0;
        while (at < html.size()) {
            const qsizetype start = html.indexOf(QLatin1Char('<'), at);
            if (start < 0) {
                Text(QStringView(html).mid(at));
                break;
            }
            Text(QStringView(html).mid(at, start - at));
            const Mark mark = reader.Read(start);
            Take(mark, QStringView(html).mid(start, mark.end - start));
            at = mark.end;
        }
        if (bounds.style)
            KeepStyleWithin(*bounds.style);
        if (bounds.breakRuns)
            return ReplaceEntitiesNamingNoCharacter(std::move(out));
        return out;
    }

private:
    struct Entry {
        QString name;
        Role role;
        bool ghost;
    };

    // A table's size as the document lays it out: every row filled out to the
    // widest, the columns that cells above reach down into (rowspan) counted in each.
    class TableSize {
    public:
        qint64 Cells() const { return std::max<qint64>(rows, 1) * std::max<qint64>(width, 1); }
        // Its cells once a row starts (newRow) and a cell of that many columns follows.
        qint64 CellsWith(bool newRow, qint64 columns) const
        {
            const qint64 rowsThen = rows + (newRow ? 1 : 0);
            const qint64 rowThen = (newRow ? reaching - spanEnds.value(rowsThen) : rowWidth) + columns;
            return std::max<qint64>(rowsThen, 1) * std::max({ width, rowThen, qint64(1) });
        }
        void NewRow()
        {
            ++rows;
            reaching -= spanEnds.take(rows);
            rowWidth = reaching;
            width = std::max(width, rowWidth);
        }
        void AddCell(const CellSpan& span)
        {
            rowWidth += span.columns;
            width = std::max(width, rowWidth);
            if (span.rows > 1) {
                reaching += span.columns;
                spanEnds[rows + span.rows] += span.columns;
            }
        }

    private:
        qint64 rows = 0;
        qint64 width = 0;
        qint64 rowWidth = 0;
        qint64 reaching = 0; // columns of the row now taken by cells of rows above
        QHash<qint64, qint64> spanEnds; // by row: the columns whose cells above end before it
    };

    void Text(QStringView text)
    {
        if (Dropping())
            return;
        const qsizetype styleAt = Nearest(QStringLiteral("style"));
        const bool sheet = styleAt >= 0;
        if (sheet && bounds.style && stack[size_t(styleAt)].ghost)
            return; // a style sheet left out, or one the document would not read as such
        if (!sheet && bounds.breakRuns && LooseInTable() && !InCaption() && Nearest(QStringLiteral("script")) < 0
            && std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); })) {
            // The document drops words standing in a table outside its cells: they get a cell of their own.
            Mark cell;
            cell.kind = Mark::Open;
            cell.name = QStringLiteral("td");
            Take(cell, u"<td>");
            if (Dropping())
                return;
        }
        if (sheet && bounds.style)
            sheets.push_back({ out.size(), text.size() });
        // Style sheets and scripts keep their text as written.
        if (!bounds.breakRuns || sheet || Nearest(QStringLiteral("script")) >= 0)
            out += text;
        else
            breaker.Append(out, text);
    }

    // Whether what is read now lies in a part of a table that was cut away.
    bool Dropping()
    {
        if (dropping && qsizetype(stack.size()) <= dropBase)
            dropping = false;
        return dropping;
    }

    // Whether the page's tables stay within the bound when the innermost one (or a
    // new one) gets a new row (newRow) and a cell of that many columns.
    bool TablesFit(bool newTable, bool newRow, qint64 columns) const
    {
        if (bounds.maxTableCells <= 0)
            return true;
        qint64 cells = finishedCells;
        const size_t kept = newTable ? tables.size() : tables.size() - 1;
        for (size_t i = 0; i < kept; ++i)
            cells += tables[i].Cells();
        cells += (newTable ? TableSize {} : tables.back()).CellsWith(newRow, columns);
        return cells <= bounds.maxTableCells;
    }

    // The page's tables are full: every open table ends here with the notice after
    // it (said once a page), and the rest of their rows and cells is left out.
    void Cut(const Mark& mark, Role role)
    {
        qsizetype base = qsizetype(stack.size());
        for (qsizetype i = 0; i < qsizetype(stack.size()); ++i)
            if (!stack[size_t(i)].ghost && stack[size_t(i)].role == Role::Table) {
                base = i;
                break;
            }
        const std::vector<Entry> closed(stack.begin() + base, stack.end());
        PopTo(base);
        if (!cutSaid) {
            Styled(u"<p>", QStringLiteral("p"));
            out += QLatin1String("<p>") + bounds.cutNotice.toHtmlEscaped() + QLatin1String("</p>");
            cutSaid = true;
        }
        // Kept as ghosts so that their closing marks find them.
        for (const Entry& entry : closed)
            Push(entry.name, entry.role, true);
        Push(mark.name, role, true);
        dropping = true;
        dropBase = base;
    }

    void Take(const Mark& mark, QStringView raw)
    {
        if (Dropping()) {
            if (mark.kind == Mark::Close)
                Close(mark);
            else if (mark.kind == Mark::Open && !mark.name.isEmpty() && !Empty(mark.name) && !mark.selfClosed)
                Push(mark.name, RoleOf(mark.name), true);
            return;
        }
        if (bounds.style && InStyle() && !(mark.kind == Mark::Close && mark.name == u"style"))
            cascade = false; // the document would read the sheet up to this mark
        if (mark.kind == Mark::Open && mark.name == u"link")
            cascade = false; // a linked sheet takes its place among the page's own
        if (mark.kind == Mark::Comment) {
            out += raw;
            return;
        }
        if (mark.name.isEmpty())
            return; // a name read differently than it looks: the mark goes
        const Role role = RoleOf(mark.name);
        if (mark.kind == Mark::Close) {
            Close(mark);
            return;
        }
        if (Empty(mark.name) || (mark.selfClosed && role == Role::Plain)) {
            Styled(raw, mark.name, &mark);
            out += raw;
            ++shape.elements;
            return;
        }
        if (mark.selfClosed)
            return; // an empty table part: nothing to show
        const qsizetype nest = InnermostNest();
        const bool inGhost = nest >= 0 && stack[size_t(nest)].ghost;
        const bool inTable = nest >= 0 && !inGhost && stack[size_t(nest)].role == Role::Table;
        const bool inList = nest >= 0 && !inGhost && stack[size_t(nest)].role == Role::List;
        switch (role) {
        case Role::Table:
        case Role::List:
            // The document does not keep tables or lists where they stand in a
            // caption or in a table outside its cells.
            if ((role == Role::Table ? realTables >= maxTables : realLists >= maxLists) || InCaption()
                || LooseInTable() || realElements >= MaxPageElementDepth)
                Push(mark.name, role, true);
            else if (role == Role::Table && !TablesFit(true, false, 0))
                Cut(mark, role);
            else
                Write(raw, mark.name, role, {}, &mark);
            return;
        case Role::Section:
        case Role::Caption:
            if (inTable) {
                PopTo(nest + 1);
                Write(raw, mark.name, role, {}, &mark);
            }
            return;
        case Role::Row:
            if ((inTable || CanStartTable(1)) && !TablesFit(!inTable, true, 0)) {
                Cut(mark, role);
            } else if (inTable) {
                PopTo(RowPlace(nest) + 1);
                Write(raw, mark.name, role, {}, &mark);
            } else if (!inGhost && StartTable(1)) {
                Write(raw, mark.name, role, {}, &mark);
            } else {
                Styled(u"<br>", QStringLiteral("br"));
                out += QLatin1String("<br>");
            }
            return;
        case Role::Cell:
            if (inTable) {
                const qsizetype row = NearestAbove(QStringLiteral("tr"), nest);
                if (!TablesFit(false, row < 0, mark.span.columns)) {
                    Cut(mark, role);
                    return;
                }
                if (row >= 0) {
                    PopTo(row + 1);
                } else {
                    PopTo(RowPlace(nest) + 1);
                    WriteOwn(QStringLiteral("tr"), Role::Row);
                }
                Write(raw, mark.name, role, mark.span, &mark);
            } else if (CanStartTable(2) && !TablesFit(true, true, mark.span.columns)) {
                Cut(mark, role);
            } else if (!inGhost && StartTable(2)) {
                WriteOwn(QStringLiteral("tr"), Role::Row);
                Write(raw, mark.name, role, mark.span, &mark);
            } else {
                out += QLatin1Char(' ');
            }
            return;
        case Role::Item:
            if (inList) {
                PopTo(nest + 1);
                Write(raw, mark.name, role, {}, &mark);
            } else {
                Styled(u"<br>", QStringLiteral("br"));
                out += QLatin1String("<br>");
            }
            return;
        case Role::Plain:
            break;
        }
        // The document goes over all sheets for each one it reads and for each element.
        if (bounds.style && mark.name == u"style" && ++styleElements > MaxPageStyleSheets) {
            styleCut = true;
            Push(mark.name, role, true);
            return;
        }
        if (realElements >= MaxPageElementDepth) {
            Push(mark.name, role, true);
            return;
        }
        // A paragraph ends the one it would otherwise sit in.
        // The reader puts a definition term or description only under its own
        // list (a description also under a term), closing every element up to
        // it, or else up to the page: in a table without one it would end the
        // table there, and the cells after it would make another table of their
        // own beside the ones counted. There the mark goes and its text stays.
        if (inTable && (mark.name == u"dt" || mark.name == u"dd") && !DefinitionParentInside(mark.name, nest)) {
            Push(mark.name, role, true);
            return;
        }
        if (mark.name == u"p" && !stack.empty() && !stack.back().ghost && stack.back().name == u"p")
            PopTo(qsizetype(stack.size()) - 1);
        Write(raw, mark.name, role, {}, &mark);
    }

    bool DefinitionParentInside(const QString& name, qsizetype table) const
    {
        for (const QString& parent : { QStringLiteral("dl"), QStringLiteral("dt") }) {
            if (parent == u"dt" && name != u"dd")
                continue;
            const qsizetype at = NearestAbove(parent, table);
            if (at >= 0 && !stack[size_t(at)].ghost)
                return true;
        }
        return false;
    }

    // A table the page left out around a row or cell, when one more table may
    // open and the elements it needs fit.
    bool StartTable(int parts)
    {
        if (!CanStartTable(parts))
            return false;
        WriteOwn(QStringLiteral("table"), Role::Table);
        return true;
    }

    bool CanStartTable(int parts) const
    {
        const qsizetype nest = InnermostNest();
        return (nest < 0 || !stack[size_t(nest)].ghost) && realTables < maxTables && !InCaption()
            && realElements + 1 + parts <= MaxPageElementDepth;
    }

    void Close(const Mark& mark)
    {
        const Role role = RoleOf(mark.name);
        const qsizetype index = Nearest(mark.name);
        // A row, cell or item closes only inside its own table or list.
        const bool part = role != Role::Plain && role != Role::Table && role != Role::List;
        if (index >= 0 && (!part || index > InnermostNest()))
            PopTo(index);
    }

    // Where a row of the table at index table goes: its open section, else the table.
    qsizetype RowPlace(qsizetype table) const
    {
        qsizetype place = table;
        for (const char* section : { "thead", "tbody", "tfoot" })
            place = std::max(place, NearestAbove(QString::fromLatin1(section), table));
        return place;
    }

    void Write(QStringView raw, const QString& name, Role role, const CellSpan& span = {}, const Mark* mark = nullptr)
    {
        Styled(raw, name, mark);
        out += raw;
        Push(name, role, false, span);
        if (name == u"style")
            styleOpenedAt = sheets.size();
    }

    void WriteOwn(const QString& name, Role role)
    {
        const QString raw = QLatin1Char('<') + name + QLatin1Char('>');
        Styled(raw, name);
        out += raw;
        Push(name, role, false);
    }

    // Notes an element about to be written at the end of the page, for the page's
    // own cascade: where the attribute giving its style goes (after its name), its
    // class and id, and the sheets read before it.
    void Styled(QStringView raw, const QString& name, const Mark* mark = nullptr)
    {
        if (!bounds.style || !cascade)
            return;
        if (mark && !mark->plainForStyle) {
            cascade = false;
            return;
        }
        qsizetype at = 1;
        while (at < raw.size() && Space(raw[at]) && raw[at] != QChar::ParagraphSeparator)
            ++at;
        at += name.size();
        // An attribute may stand only where the reader looks for attributes.
        if (at >= raw.size() || !(Space(raw[at]) || raw[at] == u'>' || raw[at] == u'/')) {
            cascade = false;
            return;
        }
        styled.push_back({ out.size() + at, name, mark ? mark->classes : QStringView(),
            mark ? mark->id : QStringView(), int(sheetTexts.size()) });
    }

    bool InStyle() const
    {
        const qsizetype at = Nearest(QStringLiteral("style"));
        return at >= 0 && !stack[size_t(at)].ghost;
    }

    void Push(const QString& name, Role role, bool ghost, const CellSpan& span = {})
    {
        const qsizetype index = qsizetype(stack.size());
        stack.push_back({ name, role, ghost });
        if (!ghost && role == Role::Table)
            tables.emplace_back();
        if (!ghost && role == Role::Row && !tables.empty())
            tables.back().NewRow();
        if (!ghost && role == Role::Cell && !tables.empty())
            tables.back().AddCell(span);
        byName[name].push_back(index);
        if (role == Role::Table || role == Role::List) {
            nests.push_back(index);
            if (!ghost) {
                realNestPositions.push_back(index);
                ++(role == Role::Table ? realTables : realLists);
            }
        }
        if (!ghost) {
            ++realElements;
            ++shape.elements;
            shape.depth = std::max<qint64>(shape.depth, realElements);
        }
    }

    // Closes the elements from index up, innermost first, each with its own mark.
    void PopTo(qsizetype index)
    {
        while (qsizetype(stack.size()) > index) {
            const Entry& entry = stack.back();
            if (!entry.ghost) {
                out += QLatin1String("</") + entry.name + QLatin1Char('>');
                --realElements;
                if (entry.name == u"style" && bounds.style) {
                    // The document reads the sheet at its closing mark, for the elements after it.
                    const size_t pieces = sheets.size() - styleOpenedAt;
                    if (pieces > 1)
                        cascade = false;
                    sheetTexts.push_back(pieces == 1 ? sheets.back() : Piece { out.size(), 0 });
                }
            }
            byName[entry.name].pop_back();
            if (entry.role == Role::Table || entry.role == Role::List) {
                nests.pop_back();
                if (!entry.ghost) {
                    realNestPositions.pop_back();
                    --(entry.role == Role::Table ? realTables : realLists);
                }
                if (!entry.ghost && entry.role == Role::Table) {
                    finishedCells += tables.back().Cells();
                    tables.pop_back();
                }
            }
            stack.pop_back();
        }
    }

    qsizetype Nearest(const QString& name) const
    {
        const auto found = byName.constFind(name);
        return found == byName.cend() || found->empty() ? -1 : found->back();
    }

    // The innermost open element of that name inside the element at index floor; -1 for none.
    qsizetype NearestAbove(const QString& name, qsizetype floor) const
    {
        const qsizetype index = Nearest(name);
        return index > floor ? index : -1;
    }

    qsizetype InnermostNest() const { return nests.empty() ? -1 : nests.back(); }

    // Whether what opens now would stand in a table outside its cells, ghosts
    // being invisible to the document.
    bool LooseInTable() const
    {
        if (realNestPositions.empty())
            return false;
        const qsizetype nest = realNestPositions.back();
        return stack[size_t(nest)].role == Role::Table && NearestAbove(QStringLiteral("td"), nest) < 0
            && NearestAbove(QStringLiteral("th"), nest) < 0;
    }

    bool InCaption() const { return Nearest(QStringLiteral("caption")) >= 0; }

    const QString& html;
    const int maxTables;
    const int maxLists;
    const LayoutBounds bounds;
    RunBreaker breaker { true };
    std::vector<TableSize> tables; // the real tables open, outermost first
    qint64 finishedCells = 0;
    bool cutSaid = false;
    bool dropping = false;
    qsizetype dropBase = 0; // dropping ends when the stack is this short again
    QString out;
    std::vector<Entry> stack;
    QHash<QString, std::vector<qsizetype>> byName;
    std::vector<qsizetype> nests;
    std::vector<qsizetype> realNestPositions;
    int realTables = 0;
    int realLists = 0;
    int realElements = 0;
    PageShape shape; // of the page as written
    struct Piece {
        qsizetype at;
        qsizetype length;
    };
    std::vector<Piece> sheets; // the text of the page's style sheets, where it stands in out
    qint64 styleElements = 0;
    bool styleCut = false; // style elements past MaxPageStyleSheets were left out
    // The page's own cascade: whether the page may have it, its sheets in the
    // order the document reads them, and its elements in the order written.
    bool cascade = true;
    size_t styleOpenedAt = 0; // the pieces of sheet text before the style element open
    std::vector<Piece> sheetTexts;
    struct StyledElement {
        qsizetype at; // in out, where its style attribute goes
        QString name;
        QStringView classes;
        QStringView id;
        int sheets;
    };
    std::vector<StyledElement> styled;

    // Now that the page's shape is known, its style sheets are applied in order
    // while they fit its style bounds; the text of the rest is taken out.
    void KeepStyleWithin(PageStyle& style)
    {
        style = PageStyle(shape);
        if (cascade && !styleCut && !sheetTexts.empty() && ApplyCascade())
            return;
        if (styleCut)
            style.LeaveOut();
        QString kept;
        qsizetype from = 0;
        for (const Piece& piece : sheets) {
            if (style.Take(QStringView(out).mid(piece.at, piece.length)))
                continue;
            if (kept.isNull())
                kept.reserve(out.size());
            kept += QStringView(out).mid(from, piece.at - from);
            from = piece.at + piece.length;
        }
        if (!kept.isNull()) {
            kept += QStringView(out).mid(from);
            out = std::move(kept);
        }
    }

    // A page whose sheets are all simple, within the bounds of the style a page
    // may have, gets their cascade written into its elements, and its sheets'
    // text is taken out: the document then tests its elements against no sheet
    // of the page's, only against the few rules of the cascade's own sheet put
    // first in the page. False, with the page as it was, when anything is outside that.
    bool ApplyCascade()
    {
        qint64 chars = 0;
        for (const Piece& piece : sheetTexts)
            chars += piece.length;
        if (chars > MaxPageStyleChars || qint64(sheetTexts.size()) > MaxPageStyleSheets)
            return false;
        SimpleCascade resolved;
        for (const Piece& piece : sheetTexts)
            if (!resolved.AddSheet(QStringView(out).mid(piece.at, piece.length)))
                return false;
        // Every element's declarations, one after another in one text.
        QString lists;
        std::vector<Piece> listOf(styled.size());
        for (size_t i = 0; i < styled.size(); ++i) {
            const StyledElement& element = styled[i];
            const qsizetype from = lists.size();
            if (!resolved.Resolve({ element.name, element.classes, element.id, element.sheets }, lists))
                return false;
            listOf[i] = { from, lists.size() - from };
        }
        QHash<QStringView, int> shared = SharedLists(lists, listOf);
        const QString sharedClass = shared.isEmpty() ? QString() : FreeName();
        if (sharedClass.isEmpty())
            shared.clear();
        QString kept;
        kept.reserve(out.size() + lists.size() + 16 * qsizetype(styled.size()));
        if (!sharedClass.isEmpty()) {
            std::vector<QStringView> rules(size_t(shared.size()));
            for (auto it = shared.cbegin(); it != shared.cend(); ++it)
                rules[size_t(it.value())] = it.key();
            kept += QLatin1String("<style>");
            for (size_t i = 0; i < rules.size(); ++i) {
                kept += QLatin1Char('.') + sharedClass + QString::number(i) + QLatin1Char('{');
                kept += rules[i];
                kept += QLatin1Char('}');
            }
            kept += QLatin1String("</style>");
        }
        qsizetype from = 0;
        size_t sheet = 0;
        const auto leaveOutSheetsBefore = [&](qsizetype at) {
            for (; sheet < sheets.size() && sheets[sheet].at < at; ++sheet) {
                kept += QStringView(out).mid(from, sheets[sheet].at - from);
                from = sheets[sheet].at + sheets[sheet].length;
            }
        };
        for (size_t i = 0; i < styled.size(); ++i) {
            const QStringView list = QStringView(lists).mid(listOf[i].at, listOf[i].length);
            if (list.isEmpty())
                continue;
            leaveOutSheetsBefore(styled[i].at);
            kept += QStringView(out).mid(from, styled[i].at - from);
            from = styled[i].at;
            // The document takes the first class an element names, and applies a
            // sheet's rules before the element's attributes, as it did the page's sheets.
            const auto rule = shared.constFind(list);
            if (rule != shared.cend()) {
                kept += QLatin1String(" class=\"") + sharedClass + QString::number(*rule) + QLatin1Char('"');
            } else {
                kept += QLatin1String(" style=\"");
                kept += list;
                kept += QLatin1Char('"');
            }
        }
        leaveOutSheetsBefore(out.size() + 1);
        kept += QStringView(out).mid(from);
        out = std::move(kept);
        return true;
    }

    // The lists of declarations most elements share (each by two or more), up to
    // MaxSharedCascadeRules of them, each with its place in the cascade's sheet.
    static QHash<QStringView, int> SharedLists(const QString& lists, const std::vector<Piece>& listOf)
    {
        QHash<QStringView, qsizetype> uses;
        for (const Piece& piece : listOf)
            if (piece.length > 0)
                ++uses[QStringView(lists).mid(piece.at, piece.length)];
        std::vector<std::pair<qsizetype, QStringView>> common;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it)
            if (it.value() >= 2)
                common.emplace_back(it.value(), it.key());
        const size_t taken = std::min(common.size(), size_t(MaxSharedCascadeRules));
        std::partial_sort(common.begin(), common.begin() + qsizetype(taken), common.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        QHash<QStringView, int> shared;
        for (size_t i = 0; i < taken; ++i)
            shared.insert(common[i].second, int(i));
        return shared;
    }

    // A class name that stands nowhere in the page, so that no class the page
    // names matches a rule of the cascade's own sheet; empty when none is found.
    QString FreeName() const
    {
        QString name = QStringLiteral("shared-");
        for (int tries = 0; tries < 8; ++tries, name.prepend(QLatin1Char('x')))
            if (!out.contains(name))
                return name;
        return QString();
    }
};

// Pictures sized and drawn from the document's resources alone: an answer
// that is no picture draws nothing.
class AnswerPictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        QSizeF size(image.width(), image.height());
        if (!hasWidth || !hasHeight) {
            const QSizeF natural = Picture(document, image).deviceIndependentSize();
            if (natural.isEmpty())
                return QSizeF(hasWidth ? size.width() : 0, hasHeight ? size.height() : 0);
            if (!hasWidth)
                size.setWidth(
                    hasHeight ? size.height() * natural.width() / natural.height() : natural.width());
            if (!hasHeight)
                size.setHeight(
                    hasWidth ? size.width() * natural.height() / natural.width() : natural.height());
        }
        if (const QPaintDevice* device = document->documentLayout()->paintDevice())
            size *= device->logicalDpiY() / 96.0;
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
        const QTextFormat& format) override
    {
        const QPixmap picture = Picture(document, format.toImageFormat());
        if (!picture.isNull())
            painter->drawPixmap(rect, picture, picture.rect());
    }

private:
    static QPixmap Picture(QTextDocument* document, const QTextImageFormat& image)
    {
        QString name = image.name();
        if (name.startsWith(QLatin1String(":/")))
            name.prepend(QLatin1String("qrc"));
        const QVariant answer = document->resource(QTextDocument::ImageResource, QUrl(name));
        if (answer.userType() == QMetaType::QPixmap || answer.userType() == QMetaType::QImage)
            return qvariant_cast<QPixmap>(answer);
        QPixmap picture;
        if (answer.userType() == QMetaType::QByteArray)
            picture.loadFromData(answer.toByteArray());
        return picture;
    }
};

QString Flatten(const QString& html, int maxTables, int maxLists, const LayoutBounds& bounds)
{
    // The document keeps only what lies between these two comments when the page
    // has them, which can turn an attribute's value into marks: cut the page the
    // same way first, and leave no such comment for the document to cut by again.
    const QLatin1String start("<!--StartFragment-->");
    const QLatin1String end("<!--EndFragment-->");
    const QLatin1String oldHeader("<meta name=\"qrichtext\" content=\"1\" />");
    QString page = html;
    const qsizetype from = page.indexOf(start);
    if (from >= 0) {
        const bool header = page.contains(oldHeader);
        const qsizetype to = page.indexOf(end);
        page = from < to ? page.mid(from, to - from) : page.mid(from);
        if (header)
            page.prepend(oldHeader);
    }
    return Flattener(page, maxTables, maxLists, bounds)
        .Run()
        .replace(start, QLatin1String("<!--StartFragment -->"));
}

} // namespace

void DrawPicturesFromAnswersOnly(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->registerHandler(QTextFormat::ImageObject, new AnswerPictures(layout));
}

QString FlattenDeepNesting(const QString& html, int maxTables, int maxLists)
{
    return Flatten(html, maxTables, maxLists, LayoutBounds {});
}

QString PageForLayout(const QString& html, const QString& cutNotice)
{
    PageStyle style;
    return PageForLayout(html, cutNotice, style);
}

QString PageForLayout(const QString& html, const QString& cutNotice, PageStyle& style)
{
    return Flatten(html, MaxPageTableNesting, MaxPageListNesting,
        LayoutBounds { true, MaxPageTableCells, cutNotice, &style });
}

QString PlainTextForLayout(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / MaxUnbrokenRun);
    RunBreaker(false).Append(out, text);
    return out;
}

QVariant RefusedResource(int type)
{
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QByteArray("");
}

} // namespace platform::richtext

#include "page_content.moc"
