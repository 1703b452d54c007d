// What the page views hand their text documents: page markup whose tables and
// lists nest no deeper than a small limit, and the answer for a resource the view
// refuses. The document's table layout takes about twice as long per level of
// nesting, and its markup reader walks every open element for each new one, so a
// page nested deeply enough never finishes; and a resource answered with no value
// at all is opened by the document itself, from the address the page wrote. Pages
// ready for layout also bound what the document's layout does with long words
// and large tables.
#pragma once

#include <QString>
#include <QVariant>

class QTextDocument;

namespace platform::richtext {

class PageStyle;

// Tables nest at most this deep in a page that is shown (each level doubles the
// layout's work on what the innermost cell holds), lists at most this deep.
inline constexpr int MaxPageTableNesting = 3;
inline constexpr int MaxPageListNesting = 8;
// Elements of any kind nest at most this deep; deeper ones lose their marks, not their text.
inline constexpr int MaxPageElementDepth = 256;

// The page with every table and list past those levels flattened into its text
// (rows and items as line breaks, cells as spaces) and every element past
// MaxPageElementDepth dropped, read the way the text document reads markup so that
// no mark hides from the count. Marks with names the document would read
// differently from how they look (quoted, entities) are dropped. One pass; the
// work grows with the page's length only.
QString FlattenDeepNesting(
    const QString& html, int maxTables = MaxPageTableNesting, int maxLists = MaxPageListNesting);

// Runs of text of this many code points without a break point get one (a
// zero-width space) where the next character begins: the document lays out a
// word with none in time that grows with the square of its length.
inline constexpr int MaxUnbrokenRun = 256;
// The code points one character (a letter with its marks, a joined emoji) keeps;
// the rest of it is left out. The document takes time for every mark stacked on
// one letter as it does for a whole word, and no break point can stand inside.
inline constexpr int MaxClusterCodePoints = 32;
// The table cells a page lays out, counting each table as its rows times its
// widest row (colspans included), as the document fills every row out to the
// widest. The document lays out every cell of a table before it paints any, a
// tenth of a millisecond each or more, where a page of paragraphs is painted once
// its first screen is laid out: more cells would make a page of tables take more
// than three times as long as a page of paragraphs of its size.
inline constexpr qint64 MaxPageTableCells = 250;

// The page as the views hand it to their documents: flattened as FlattenDeepNesting
// does, with break points in long runs of text and overlong characters cut (not
// in style sheets or scripts), and its tables cut where they would pass
// MaxPageTableCells: the notice (plain text) stands after the tables open there,
// the rest of their cells is left out, and later tables are kept only while they
// fit. One pass; the work grows with the page's length.
QString PageForLayout(const QString& html, const QString& cutNotice);
// The same, with the page's inline style sheets applied: a page whose sheets are
// all simple and that links none has their cascade written into its elements
// (page_cascade.h) within those bounds and the bounds of page_style.h, and its
// sheets taken out. Any other page keeps its sheets within the bounds of
// page_style.h: style starts afresh for the page's shape, takes its inline
// sheets in order and leaves out the text of those past a bound (and the style
// elements themselves past MaxPageStyleSheets). The view then
// takes the page's linked sheets through style, and says when style was left out.
QString PageForLayout(const QString& html, const QString& cutNotice, PageStyle& style);

// Plain text with break points in long runs and overlong characters cut, as
// PageForLayout gives them.
QString PlainTextForLayout(const QString& text);

// What a page view answers for a resource it does not give: an empty but valid
// picture for a picture (type QTextDocument::ImageResource), empty text for the
// rest. Never an empty value, on which the document loads the address itself.
QVariant RefusedResource(int type);

// Makes the document draw pictures only from what its view answers for them.
// The document's own picture drawer, given an answer that is no picture (a
// refused one, or a style sheet's text cached under the same address), opens the
// address the page wrote by itself. Call again whenever the document's layout is
// replaced.
void DrawPicturesFromAnswersOnly(QTextDocument& document);

} // namespace platform::richtext
