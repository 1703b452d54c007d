// A paragraph laid out once into lines of a given width, and the count of the
// characters the program has measured or laid out, which benches and tests read
// to see what a layout costs.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>

namespace platform::text {

class TextMeasurer;

// The lines of text wrapped at its word boundaries to widthLimit twips in font,
// without the blanks they end in, and each line's width in twips as the
// measurer's LabelSize gives it. A word wider than the limit stands alone on its
// line. An empty text is one empty line. With laidOutLines given, only that many
// lines are laid out (those that can show at once); the lines past them are
// broken where a layout would break them, from the advances of their words,
// where those add up as in a layout (Latin text), and laid out otherwise.
struct Paragraph {
    // The lines, each but the last ended by a carriage return.
    QString text;
    QList<int> widths; // one a line
    qsizetype Lines() const { return widths.size(); }
    // Adds a line of its own.
    void AddLine(QStringView line, int width);
};
Paragraph WrapParagraph(
    const TextMeasurer& measurer, const QString& text, int widthLimit, const QFont& font, int laidOutLines = -1);

// Whether the line-breaking rules let a line break nowhere inside a word of the
// Latin letters, digits and signs that stands between blanks, known without
// reading them: a word of letters and digits, with a point or comma between two
// of its digits, and signs that close a word after them (full stop, comma,
// colon, semicolon, marks, closing brackets and quotes). Other words may or may
// not break inside.
bool BreaksNowhereInside(QStringView word);

// Characters measured, laid out or read for where a line may break so far on
// this thread.
qint64 LaidOutCharacters();
void CountLaidOut(qint64 characters);

} // namespace platform::text
