// The cascade of a page's simple inline style sheets, resolved by the page views
// themselves. The text document tests every selector that names no element and no
// id against every element it reads, so a sheet of N class rules over N elements
// takes N squared tests there. A page whose sheets hold only rules of simple
// selectors (an element name, classes, an id, "*"; no combinators, pseudo-classes,
// attribute tests, !important or at-rules) has its sheets resolved here instead,
// with indexes by class, id and name, and the declarations each element matches
// are written into it as a style attribute of its own, ahead of the attributes it
// has. The order is the document's: by its weight of a rule (the rule's place in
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

// An element as the document reads it for its style.
struct CascadeElement {
    QStringView name; // lower case
    QStringView classes; // the class attribute's value; null when it has none
    QStringView id; // the id attribute's value; null when it has none
    int sheets = 0; // the page's sheets read before the element
};

class SimpleCascade {
public:
    // Takes the page's next style sheet; false when it holds anything but simple
    // rules, and then the cascade must not be used for the page.
    bool AddSheet(QStringView sheet);
    // The declarations of the rules matching the element, in the document's order,
    // ready to stand in a double-quoted attribute; false when the work bounds are passed.
    bool Resolve(const CascadeElement& element, QString& declarations);

    qint64 Tests() const { return tests; }

private:
    struct Selector {
        QString name; // lower case; empty for any element
        std::vector<QString> classes;
        QString id; // null for none
        int rule = 0;
        int index = 0; // in its rule
        int bucket = 0; // where the document keeps it: 0 any element, 1 by id, 2 by name
        uint weight = 0;
    };
    struct Rule {
        int sheet = 0;
        QString declarations; // normalized, escaped; empty for none
    };
    struct Match {
        const Selector* selector;
        int sheet;
    };

    bool ParseRule(QStringView text, qsizetype& at, int sheet, int order);
    bool ParseSelector(QStringView text, Selector& selector);
    static bool Declarations(QStringView block, QString& normalized);
    bool Matches(const Selector& selector, const CascadeElement& element, const std::vector<QStringView>& classes);
    void Candidates(const std::vector<int>& list, const CascadeElement& element,
        const std::vector<QStringView>& classes, std::vector<Match>& matches);

    std::vector<Rule> rules;
    std::vector<Selector> selectors;
    // Selectors by where they are looked up: by id, by element name, by their
    // first class, and those that need none of these. In the order written.
    QHash<QString, std::vector<int>> byId;
    QHash<QString, std::vector<int>> byName;
    QHash<QString, std::vector<int>> byClass;
    std::vector<int> anyElement;
    int sheets = 0;
    qint64 tests = 0;
    qint64 chars = 0;
};

} // namespace platform::richtext
