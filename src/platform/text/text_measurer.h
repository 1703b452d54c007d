// The one text measurer of the program: sizes of single-line label texts in
// twips, shared by the text-fitting operations and by the forms layer's labels so
// that what is measured is what is drawn.
#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace platform::text {

// The point size of every measuring and of most control labels.
inline constexpr double LabelPointSize = 8.25;

// The program's own face: the start-up window's and the web page's, and the one the
// shipped themes draw in.
inline const QString ProgramFamily = QStringLiteral("Arial");

// The family drawn for a font name: the name itself; the program's face for no name;
// for a font that exists only on other systems, the installed family that stands in
// for it.
QString InstalledFamily(const QString& fontName);

class TextMeasurer {
public:
    explicit TextMeasurer(double twipsPerPixel = 15.0);

    double TwipsPerPixel() const { return tpp; }

    // The font a label of that name, size and weight draws with. The size is set in
    // pixels from the twips factor (20 twips a point) so that drawing and measuring
    // agree on every screen and image.
    QFont LabelFont(const QString& fontName, double pointSize, bool bold) const;

    // Size in twips of an auto-sized label holding text: the widest line by the
    // number of lines (lines break at CR, LF or CR LF). A text that is empty or all
    // blanks is 0 wide; the height is never less than one line.
    QSize LabelSize(const QString& text, const QFont& font) const;
    int LineHeight(const QFont& font) const;

    // The measuring label: font name and bold flag stay until changed; size 8.25 pt.
    void SetFont(const QString& fontName, bool bold);
    int CaptionWidth(const QString& caption) const;
    int CaptionLineHeight() const;

private:
    struct FontKey {
        QString name;
        int pixels = 0;
        bool bold = false;
        bool operator==(const FontKey&) const = default;
    };
    friend size_t qHash(const FontKey& key, size_t seed = 0) { return qHashMulti(seed, key.name, key.pixels, key.bold); }

    double tpp;
    mutable QHash<FontKey, QFont> fonts;
    QFont measuringFont;
};

// Where each line of a label text starts and how long it is, the lines ending
// at CR LF, CR or LF: a long text is read in place rather than copied line by line.
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};
std::vector<LineSpan> LabelLineSpans(QStringView text);
// Characters read for line breaks so far on this thread.
qint64 LineSpanCharacters();
// The same lines as texts of their own.
QStringList LabelLines(const QString& text);

} // namespace platform::text
