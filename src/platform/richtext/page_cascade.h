// The cascade of a page's simple inline style sheets, resolved by the page views
// themselves. The text document tests every selector that names no element and no
// id against every element it reads, so a sheet of N class rules over N elements
// takes N squared tests there. A page whose sheets hold only rules of simple
// selectors (an element name, classes, an id, "*"; no combinators, pseudo-classes,
// attribute tests, !important, escapes, entities or at-rules) has its sheets
// resolved here instead, with indexes by class, id and name. Each element is given
// the declarations it matches ahead of its own attributes: the lists of
// declarations most elements share as rules of a small sheet of the cascade's own,
// named by a class of the cascade's own, the rest as a style attribute. The order
// of declarations is the document's: by the weight it gives a rule (its place in
// its sheet plus 256 times the selector's specificity), equal weights in the order
// the document would take them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace platform::richtext {

// The selector tests the cascade of one page may take (one rule's selector against
// one element, one class of an element looked up): past it the page's style goes
// the document's way, within that way's bounds.
inline constexpr qint64 MaxCascadeTests = qint64(4) * 1024 * 1024;
// The characters of declarations the cascade may write into one page's elements:
// the document reads each again as the element's style; past it the page's style
// goes the document's way, within that way's bounds.
inline constexpr qint64 MaxCascadeChars = qint64(4) * 1024 * 1024;
// The lists of declarations shared by several elements that become rules of the
// cascade's own sheet: the document reads such a rule once for all elements, where
// it reads a style attribute anew for each, but tests every such rule against
// every element.
inline constexpr int MaxSharedCascadeRules = 8;

// An element as the document reads it for its style.
struct CascadeElement {
    QString name; // lower case
    QStringView classes; // the class attribute's value; null when it has none
    QStringView id; // the id attribute's value; null when it has none
    int sheets = 0; // the page's sheets read before the element
};

// The sheets given to a cascade must outlive it: it keeps views of their text.
class SimpleCascade {
public:
    // Takes the page's next style sheet; false when it holds anything but simple
    // rules, and then the cascade must not be used for the page.
    bool AddSheet(QStringView sheet);
    // Appends the declarations of the rules matching the element, in the
    // document's order, separated by ";" and ready to stand in a double-quoted
    // attribute or in a sheet; false when the work bounds are passed.
    bool Resolve(const CascadeElement& element, QString& declarations);

    qint64 Tests() const { return tests; }

private:
    struct Selector {
        QString name; // lower case; empty for any element
        QStringView id; // null for none
        size_t classesFrom = 0; // its classes in classNames
        size_t classCount = 0;
        int rule = 0;
        int index = 0; // in its rule
        int bucket = 0; // where the document keeps it: 0 any element, 1 by id, 2 by name
        uint weight = 0;
        int next = -1; // the next selector looked up under the same key
    };
    struct Rule {
        int sheet = 0;
        // Its declarations in declarationText, as they go into an attribute.
        qsizetype declarationsFrom = 0;
        qsizetype declarationsLength = 0;
    };
    // The selectors looked up under one key, as a list through Selector::next.
    struct List {
        int first = -1;
        int last = -1;
    };
    struct Match {
        const Selector* selector;
        int sheet;
    };

    bool ParseRule(QStringView text, qsizetype& at, int sheet, int order);
    static bool Declarations(QStringView block, QString& normalized);
    bool Matches(const Selector& selector, const CascadeElement& element);
    void Candidates(int first, const CascadeElement& element);
    void Append(List& list, int selector);

    std::vector<Rule> rules;
    std::vector<Selector> selectors;
    std::vector<QStringView> classNames;
    // Selectors by where they are looked up: by id, by element name, by their
    // first class, and those that need none of these. In the order written.
    QHash<QStringView, List> byId;
    QHash<QString, List> byName;
    QHash<QStringView, List> byClass;
    List anyElement;
    QString declarationText;
    int sheets = 0;
    qint64 tests = 0;
    qint64 chars = 0;
    // Kept from one element to the next, so that resolving allocates nothing.
    std::vector<QStringView> elementClasses;
    std::vector<Match> matches;
};

} // namespace platform::richtext
