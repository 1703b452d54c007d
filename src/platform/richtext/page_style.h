// How much style one page may have the text document apply. The document tests
// every selector of a page's style sheets against every element it reads (a
// class-only selector against all of them), walks up the page for each selector
// with a descendant part, and for a sibling part searches the siblings before an
// element again for each step back: a page of N class rules and N elements costs
// N squared tests, and one "a ~ b" rule over N siblings N cubed. The style a page
// may apply is therefore bounded by its length and by the selector tests
// it would take on that page; a sheet past either bound is left out whole, and the
// page says so. Style sheet files are read once a page, by the place they lie.
// Pages whose sheets are all simple have their cascade resolved before the
// document reads them (page_cascade.h), in time linear in the page.
#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <QVariant>

class QTextDocument;

namespace platform::richtext {

// The style sheet text one page may apply, inline and linked together, in the
// characters (UTF-16 units) the document parses; a file read as UTF-8 has at
// least as many bytes, so no more bytes than this are read for it.
inline constexpr qint64 MaxPageStyleChars = 1024 * 1024;
// The style sheets one page may have, inline and linked together: the document
// goes over every sheet of the page for each new sheet and for each element.
inline constexpr qint64 MaxPageStyleSheets = 64;
// The selector tests one page's style may take: each selector counts the
// elements of the page times its weight (one, plus the page's depth for a
// descendant part, plus the siblings it may search for a sibling part). About
// a second of the document's work.
inline constexpr qint64 MaxPageStyleTests = qint64(16) * 1024 * 1024;

// The shape of a page that its style's cost grows with.
struct PageShape {
    qint64 elements = 0; // every element the document reads
    qint64 depth = 0; // the deepest elements nest
};

// The selector tests a style sheet takes on a page of that shape (saturating at
// a bound far past MaxPageStyleTests). Comments, strings, declarations and
// at-rules' own preludes cost nothing; rules inside at-rules count.
qint64 StyleSheetTests(QStringView sheet, const PageShape& page);

// The style of one page shown: what it has applied, what was left out, and
// which style sheet files it has read.
class PageStyle {
public:
    PageStyle() = default;
    explicit PageStyle(const PageShape& page)
        : page(page)
    {
    }

    // Whether the sheet is applied; it is counted when it is. A sheet past any
    // bound is left out whole.
    bool Take(QStringView sheet);
    // The characters a sheet may still have to be applied.
    qint64 CharsLeft() const { return MaxPageStyleChars - chars; }
    // Marks a sheet that could not be applied as left out.
    void LeaveOut() { leftOut = true; }
    bool LeftOut() const { return leftOut; }
    // Whether the style sheet file at this place (its real path) is new to the
    // page; the page applies each file once, however many addresses name it.
    bool FirstRead(const QString& realPath);

    const PageShape& Shape() const { return page; }

private:
    PageShape page;
    qint64 chars = 0;
    qint64 sheets = 0;
    qint64 tests = 0;
    bool leftOut = false;
    QSet<QString> files;
};

// The answer to the document for the style sheet file at path, which may be read
// when it lies below folder (files::ReadFileBelow): its text when the page takes
// it, else empty text. A file the page has read already answers empty text.
QVariant StyleSheetAnswer(PageStyle& style, const QString& folder, const QString& path);

// Puts the notice, as a paragraph of plain text, at the top of the document:
// said where a page's style was left out.
void SayStyleLeftOut(QTextDocument& document, const QString& notice);

} // namespace platform::richtext
