// Label text sizes in twips.
#include "platform/text/text_measurer.h"

#include "platform/text/paragraph_layout.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace platform::text {

namespace {
thread_local qint64 spanned = 0;
}

qint64 LineSpanCharacters() { return spanned; }

std::vector<LineSpan> LabelLineSpans(QStringView text)
{
    // CR LF, CR or LF each end a line. Each kind of break is looked for with the
    // string's own fast search rather than character by character: a chat log's
    // column holds hundreds of thousands of characters. No regular expression: it
    // would load and compile the pattern engine for the first caption at start.
    spanned += text.size();
    std::vector<LineSpan> lines;
    qsizetype start = 0;
    qsizetype cr = text.indexOf(u'\r');
    qsizetype lf = text.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        const bool atCr = cr >= 0 && (lf < 0 || cr < lf);
        const qsizetype end = atCr ? cr : lf;
        lines.push_back({ start, end - start });
        start = atCr && lf == cr + 1 ? end + 2 : end + 1;
        if (cr >= 0 && cr < start)
            cr = text.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = text.indexOf(u'\n', start);
    }
    lines.push_back({ start, text.size() - start });
    return lines;
}

QStringList LabelLines(const QString& text)
{
    QStringList lines;
    for (const LineSpan& line : LabelLineSpans(text))
        lines.append(text.mid(line.start, line.length));
    return lines;
}

TextMeasurer::TextMeasurer(double twipsPerPixel)
    : tpp(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
    , measuringFont(LabelFont(QString(), LabelPointSize, false))
{
}

QString InstalledFamily(const QString& fontName)
{
    // A label whose font is not chosen yet, and the small bitmap font of the start-up
    // window, which is nowhere here, draw in the program's own face rather than in
    // whatever family the desktop picks: one family less to open.
    if (fontName.isEmpty() || fontName.compare(QLatin1String("Small Fonts"), Qt::CaseInsensitive) == 0)
        return InstalledFamily(ProgramFamily);
    // Arial is installed as its metric twin: named as such, the font is found at once
    // rather than after the system is asked what stands in for it.
    if (fontName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return fontName;
}

QFont TextMeasurer::LabelFont(const QString& fontName, double pointSize, bool bold) const
{
    const int pixels = std::max(1, int(std::lround(pointSize * 20.0 / tpp)));
    // Every label of one font shares one QFont: each keeps its font engine found, and
    // the thousands of labels hold no copy of their own.
    const FontKey key { fontName, pixels, bold };
    if (const auto found = fonts.constFind(key); found != fonts.constEnd())
        return found.value();
    QFont font;
    font.setFamily(InstalledFamily(fontName));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    fonts.insert(key, font);
    return font;
}

QSize TextMeasurer::LabelSize(const QString& text, const QFont& font) const
{
    const QFontMetrics metrics(font);
    const std::vector<LineSpan> lines = LabelLineSpans(text);
    int widest = 0;
    if (!text.trimmed().isEmpty()) { // a caption of blanks only measures 0
        CountLaidOut(text.size());
        for (const LineSpan& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(line.start, line.length)));
    }
    const int lineCount = std::max<int>(1, int(lines.size()));
    return QSize(int(std::lround(widest * tpp)), int(std::lround(lineCount * metrics.height() * tpp)));
}

int TextMeasurer::LineHeight(const QFont& font) const
{
    return int(std::lround(QFontMetrics(font).height() * tpp));
}

void TextMeasurer::SetFont(const QString& fontName, bool bold)
{
    measuringFont = LabelFont(fontName, LabelPointSize, bold);
}

int TextMeasurer::CaptionWidth(const QString& caption) const
{
    return LabelSize(caption, measuringFont).width();
}

int TextMeasurer::CaptionLineHeight() const { return LineHeight(measuringFont); }

} // namespace platform::text
