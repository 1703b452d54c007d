// Painting, placing and hit-testing the windowless primitives.
#include "platform/forms/primitives.h"

#include "platform/forms/surface.h"
#include "platform/forms/units.h"
#include "platform/text/paragraph_layout.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace platform::forms {

namespace {

    // CopyPen and any value not listed fall through to ordinary source-over painting. The mode
    // stays set on the painter only until PaintItems restores the painter after this primitive.
    QPainter::CompositionMode ModeOf(RasterMode mode)
    {
        switch (mode) {
        case RasterMode::MaskPen: return QPainter::RasterOp_SourceAndDestination;
        case RasterMode::NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
        case RasterMode::CopyPen: break;
        }
        return QPainter::CompositionMode_SourceOver;
    }

    // Fonts that only exist as symbol sets elsewhere are drawn with the Unicode
    // character that shows the same glyph.
    struct SymbolGlyph {
        const char* fontName;
        QChar symbolChar;
        QChar unicodeChar;
        const char* family;
        double scale; // the replacement glyph is larger than the symbol it stands for
    };
    const SymbolGlyph SymbolGlyphs[] = {
        { "Wingdings 2", QChar('P'), QChar(0x2714), "DejaVu Sans", 0.75 },
    };

    // Returns the first entry whose font name matches regardless of case, or nullptr. A non-null
    // result makes a label draw through the replacement family and stops it being drawn as its
    // caption stands.
    const SymbolGlyph* SymbolFor(const QString& fontName)
    {
        for (const SymbolGlyph& glyph : SymbolGlyphs)
            if (fontName.compare(QLatin1String(glyph.fontName), Qt::CaseInsensitive) == 0)
                return &glyph;
        return nullptr;
    }

    // A box with rounded corners laid out in whole pixels. Every corner is cut by
    // the same profile, so the shape is the same from each side, and the border is
    // the outermost pixel of the fill, so border and fill meet without gaps. Each
    // pixel is painted once per stage, as raster operations need.
    class BoxOutline {
    public:
        BoxOutline(const QRect& box, double radius)
            : box(box)
        {
            // Each corner row takes the horizontal inset where the circle crosses the row's pixel
            // centre, rounded to a whole pixel. For radius 4: row 0 gives dy 3.5 and inset 2, row
            // 1 gives dy 2.5 and inset 1, and row 2 rounds to 0 and ends the loop, so insets is
            // {2, 1}. A radius of 0 leaves insets empty, which gives a plain rectangle.
            for (int row = 0; row < int(std::ceil(radius)); ++row) {
                const double dy = radius - (row + 0.5);
                const double dx = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
                const int inset = int(std::floor(dx + 0.5));
                if (inset <= 0)
                    break;
                insets.push_back(inset);
            }
            // Corner rows are capped at half the height, rounded up, so the top and bottom corner
            // runs together never paint more rows than the box has.
            cornerRows = std::min(int(insets.size()), (box.height() + 1) / 2);
        }

        void Fill(QPainter& painter, const QColor& color) const
        {
            const int h = box.height();
            // With the cap above, a 3-pixel-high box with two corner rows fills rows 0 and 1 here,
            // skips the straight middle, and fills only row 2 below, because the max starts there.
            // No row is painted twice, which matters under MaskPen and NotXorPen.
            for (int y = 0; y < cornerRows; ++y)
                Run(painter, color, Inset(y), box.width() - 1 - Inset(y), y, false);
            if (h - 2 * cornerRows > 0) {
                const QRect straight(box.left(), box.top() + cornerRows, box.width(), h - 2 * cornerRows);
                painter.fillRect(straight, color);
            }
            for (int y = std::max(cornerRows, h - cornerRows); y < h; ++y)
                Run(painter, color, Inset(y), box.width() - 1 - Inset(y), y, false);
        }

        void Stroke(QPainter& painter, const QColor& color, bool dotted) const
        {
            const int w = box.width();
            const int h = box.height();
            // Rows near the top and bottom follow the corners; the rows between are
            // straight and need only their two end pixels.
            const int straightFrom = cornerRows + 1;
            // Rows from straightFrom to straightTo have straight rows on both sides, so only their
            // end pixels belong to the border. When the corners meet, the range is empty and every
            // row goes through the per-row cases below.
            const int straightTo = h - 2 - cornerRows;
            for (int y = 0; y < h; ++y) {
                if (y == straightFrom && straightTo >= straightFrom) {
                    Column(painter, color, 0, straightFrom, straightTo, dotted);
                    if (w > 1)
                        Column(painter, color, w - 1, straightFrom, straightTo, dotted);
                    y = straightTo;
                    continue;
                }
                const int a = Inset(y);
                const int b = w - 1 - a;
                if (y == 0 || y == h - 1) {
                    Run(painter, color, a, b, y, dotted);
                    continue;
                }
                // The pixels of this row that the rows above and below do not cover.
                const int outer = std::max(Inset(y - 1), Inset(y + 1));
                const int leftEnd = std::max(a, outer - 1);
                const int rightStart = std::min(b, w - outer);
                if (leftEnd + 1 >= rightStart) {
                    Run(painter, color, a, b, y, dotted);
                } else {
                    Run(painter, color, a, leftEnd, y, dotted);
                    Run(painter, color, rightStart, b, y, dotted);
                }
            }
        }

    private:
        // Takes the larger of the insets counted from the top and from the bottom. A box shorter
        // than two corners therefore narrows from both ends. Rows outside both corners get 0.
        int Inset(int row) const
        {
            int inset = 0;
            if (row < int(insets.size()))
                inset = insets[size_t(row)];
            const int fromBottom = box.height() - 1 - row;
            if (fromBottom < int(insets.size()))
                inset = std::max(inset, insets[size_t(fromBottom)]);
            return inset;
        }

        // Dotted borders draw every other pixel, counted from the box's corner.
        void Run(QPainter& painter, const QColor& color, int x0, int x1, int y, bool dotted) const
        {
            if (x1 < x0)
                return;
            if (!dotted) {
                painter.fillRect(QRect(box.left() + x0, box.top() + y, x1 - x0 + 1, 1), color);
                return;
            }
            for (int x = x0; x <= x1; ++x)
                if ((x + y) % 2 == 0)
                    painter.fillRect(QRect(box.left() + x, box.top() + y, 1, 1), color);
        }

        // Uses the same parity as Run, so the dots of columns and rows line up at the corners.
        void Column(QPainter& painter, const QColor& color, int x, int y0, int y1, bool dotted) const
        {
            if (!dotted) {
                painter.fillRect(QRect(box.left() + x, box.top() + y0, 1, y1 - y0 + 1), color);
                return;
            }
            for (int y = y0; y <= y1; ++y)
                if ((x + y) % 2 == 0)
                    painter.fillRect(QRect(box.left() + x, box.top() + y, 1, 1), color);
        }

        QRect box;
        std::vector<int> insets;
        int cornerRows = 0;
    };

    // A single "&" is dropped and "&&" becomes one "&"; a trailing lone "&" is also dropped. For
    // example, "Save && &Exit" gives "Save & Exit".
    QString WithoutMnemonics(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QChar('&')) {
                if (i + 1 < text.size() && text.at(i + 1) == QChar('&')) {
                    out += QChar('&');
                    ++i;
                }
                continue;
            }
            out += text.at(i);
        }
        return out;
    }

} // namespace

// ---- Primitive ----

Primitive::Primitive(Surface& owner, QString name)
    : owner(owner)
    , name(std::move(name))
{
}

// Every setter that changes what shows ends here and calls the owning surface's update.
void Primitive::Changed() { owner.update(); }

double Primitive::Tpp() const { return owner.Tpp(); }

void Primitive::Move(double left, double top)
{
    // An unchanged place returns early, so setting the same position again triggers no update.
    if (left == place.left() && top == place.top())
        return;
    place.moveTo(left, top);
    Changed();
}

void Primitive::Move(double left, double top, double width, double height)
{
    // Negative sizes are clamped to zero before comparing, so a negative width and a zero width
    // count as the same place.
    const QRectF next(left, top, std::max(0.0, width), std::max(0.0, height));
    if (next == place)
        return;
    place = next;
    Changed();
}

void Primitive::SetWidth(double width) { Move(place.left(), place.top(), width, place.height()); }

void Primitive::SetHeight(double height) { Move(place.left(), place.top(), place.width(), height); }

void Primitive::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Changed();
}

QRect Primitive::PixelRect() const { return TwipsRectToPixels(place, Tpp()); }

Primitive* Primitive::HitTest(QPoint point)
{
    // An invisible primitive, or one that does not take the mouse, is never hit, even when the
    // point lies in its box.
    if (!visible || !takesMouse)
        return nullptr;
    return PixelRect().contains(point) ? this : nullptr;
}

QPoint Primitive::SurfaceOffset() const
{
    QPoint offset = PixelRect().topLeft();
    // Each place is relative to its container, so the offset adds every enclosing frame's corner.
    // A label at (3, 4) in a frame at (10, 20), inside a frame at (100, 0), gives (113, 24).
    for (const Frame* frame = parent; frame; frame = frame->Parent())
        offset += frame->PixelRect().topLeft();
    return offset;
}

// ---- PrimitiveContainer ----

PrimitiveContainer::PrimitiveContainer(Surface& owner, Frame* self)
    : containerOwner(owner)
    , self(self)
{
}

template <class P> P& PrimitiveContainer::Append(std::unique_ptr<P> item)
{
    P& ref = *item;
    // A top-level container passes a null self, so its primitives have no Parent. A frame passes
    // itself.
    ref.parent = self;
    // New items go to the back of the front-to-back list, so each addition lies behind all earlier
    // ones.
    items.push_back(std::move(item));
    containerOwner.update();
    return ref;
}

Label& PrimitiveContainer::AddLabel(const QString& name)
{
    return Append(std::make_unique<Label>(containerOwner, name));
}

Shape& PrimitiveContainer::AddShape(const QString& name)
{
    return Append(std::make_unique<Shape>(containerOwner, name));
}

Image& PrimitiveContainer::AddImage(const QString& name)
{
    return Append(std::make_unique<Image>(containerOwner, name));
}

Line& PrimitiveContainer::AddLine(const QString& name) { return Append(std::make_unique<Line>(containerOwner, name)); }

Frame& PrimitiveContainer::AddFrame(const QString& name)
{
    return Append(std::make_unique<Frame>(containerOwner, name));
}

void PrimitiveContainer::PaintItems(QPainter& painter) const
{
    // Reverse order paints the back-most item first, so items nearer the front cover it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!(*it)->Visible())
            continue;
        // Clip, translation, pen and composition mode set by one primitive's Paint are undone
        // before the next one paints.
        painter.save();
        (*it)->Paint(painter);
        painter.restore();
    }
}

Primitive* PrimitiveContainer::HitTestItems(QPoint point)
{
    // Forward order returns the front-most hit. Points are in the container's own pixel
    // coordinates.
    for (const auto& item : items)
        if (Primitive* hit = item->HitTest(point))
            return hit;
    return nullptr;
}

// ---- Label ----

Label::Label(Surface& owner, QString name)
    : Primitive(owner, std::move(name))
{
    takesMouse = true;
}

void Label::SetCaption(const QString& text)
{
    if (text == caption)
        return;
    caption = text;
    // Marking the lines stale makes the next DrawnLines call rebuild the drawn text and its spans
    // from the new caption.
    linesStale = true;
    FitToText();
    Changed();
}

void Label::AppendLines(const QString& lines)
{
    // Position where the appended text will start: after the old caption and the carriage return
    // added below.
    const qsizetype at = caption.size() + 1;
    // A line feed at the join would make one break with the carriage return before it.
    const bool keepLines = !linesStale && DrawnAsCaption() && !lines.startsWith(QChar(10));
    if (keepLines)
        paintCache->drawnText = QString(); // the caption is then changed in place
    caption += QChar(13);
    caption += lines;
    if (keepLines) {
        paintCache->drawnText = caption;
        // Spans of the new text are measured within it and shifted by at. The old last line keeps
        // its span, since the carriage return ends it.
        for (const platform::text::LineSpan& line : platform::text::LabelLineSpans(lines))
            paintCache->drawnLines.Append({ at + line.start, line.length });
    } else {
        linesStale = true;
    }
    FitToText();
    Changed();
}

namespace {
// The text without `length` characters at `from`, the shorter side of them moved:
// the lines after a short head of a long text (a chat log's banner) stay where
// they lie in memory, since a string loses its front without moving the rest.
void RemoveText(QString& text, qsizetype from, qsizetype length)
{
    // For a short head, the head is copied over the removed span and the front is then dropped, so
    // only the head moves. For example, with from 2 and length 3, the two head characters land
    // where the removed three ended.
    if (from > 0 && from < text.size() - from - length) {
        QChar* data = text.data();
        std::memmove(static_cast<void*>(data + length), data, size_t(from) * sizeof(QChar));
        text.remove(0, length);
    } else {
        text.remove(from, length);
    }
}
}

void Label::LinePlaces::Assign(const std::vector<platform::text::LineSpan>& lines)
{
    spans.assign(lines.begin(), lines.end());
    origin = 0;
}

void Label::LinePlaces::Remove(size_t first, size_t count, qsizetype characters)
{
    const auto at = spans.begin() + qsizetype(first);
    // Needs first + count no greater than the number of spans; RemoveLines guarantees one more
    // line than that. Whichever side is shorter is rewritten.
    if (first < spans.size() - first - count) {
        // The lines after come forward as the origin moves; those before keep their places.
        origin += characters;
        for (auto line = spans.begin(); line != at; ++line)
            line->start += characters;
    } else {
        for (auto line = at + qsizetype(count); line != spans.end(); ++line)
            line->start -= characters;
    }
    spans.erase(at, at + qsizetype(count));
}

void Label::RemoveLines(int first, int count)
{
    if (first < 0 || count <= 0)
        return;
    qsizetype from = 0;
    qsizetype removed = 0;
    if (!DrawnAsCaption()) {
        const std::vector<platform::text::LineSpan> lines = platform::text::LabelLineSpans(caption);
        if (size_t(first) + size_t(count) >= lines.size())
            return;
        from = lines[size_t(first)].start;
        removed = lines[size_t(first + count)].start - from;
        RemoveText(caption, from, removed);
        // Here the drawn text differs from the caption, so the spans come from the caption itself,
        // and the drawn lines are rebuilt at the next paint.
        linesStale = true;
    } else {
        // Drawn text equals the caption here, so the kept spans index the caption directly and are
        // adjusted in place instead of being rebuilt.
        const LinePlaces& lines = DrawnLines();
        if (size_t(first) + size_t(count) >= lines.Size())
            return;
        from = lines.At(size_t(first)).start;
        removed = lines.At(size_t(first + count)).start - from;
        paintCache->drawnText = QString(); // the caption is then changed in place
        RemoveText(caption, from, removed);
        paintCache->drawnText = caption;
        paintCache->drawnLines.Remove(size_t(first), size_t(count), removed);
    }
    FitToText();
    Changed();
}

std::optional<QString> Label::CaptionLine(qsizetype index) const
{
    if (index < 0)
        return std::nullopt;
    // With mnemonics, access-key marks or a symbol font, the drawn text differs from the caption,
    // so the kept spans cannot index it. The slower path splits the caption itself.
    if (DrawnAsCaption()) {
        const LinePlaces& lines = DrawnLines();
        if (size_t(index) >= lines.Size())
            return std::nullopt;
        const platform::text::LineSpan line = lines.At(size_t(index));
        return caption.mid(line.start, line.length);
    }
    const std::vector<platform::text::LineSpan> lines = platform::text::LabelLineSpans(caption);
    if (size_t(index) >= lines.size())
        return std::nullopt;
    return caption.mid(lines[size_t(index)].start, lines[size_t(index)].length);
}

void Label::SetFont(const QString& name, bool isBold, double size)
{
    if (name == fontName && isBold == bold && size == pointSize)
        return;
    fontName = name;
    bold = isBold;
    pointSize = size;
    // It also changes whether the label is drawn as its caption stands, and so whether the kept
    // spans may be used.
    linesStale = true; // a symbol font draws other characters
    FitToText();
    Changed();
}

void Label::SetUnderline(bool value)
{
    if (value == underline)
        return;
    underline = value;
    Changed();
}

void Label::SetForeColor(const QColor& color)
{
    // Colours are compared by their RGBA value, so two QColor objects with the same value count as
    // no change.
    if (color.rgba() == foreColor)
        return;
    foreColor = color.rgba();
    Changed();
}

void Label::SetBackColor(const QColor& color)
{
    // A back colour always ends transparency; SetTransparent(true) brings it back.
    backColor = color.rgba();
    transparent = false;
    Changed();
}

void Label::SetTransparent(bool value)
{
    transparent = value;
    Changed();
}

void Label::SetAutoSize(bool value)
{
    // Turning auto-size off keeps the size last fitted. Turning it on fits the label to its text
    // at once.
    autoSize = value;
    FitToText();
    Changed();
}

void Label::SetAlignment(TextAlign value)
{
    align = value;
    Changed();
}

void Label::SetUseMnemonic(bool value)
{
    useMnemonic = value;
    linesStale = true;
    FitToText();
    Changed();
}

QFont Label::DrawFont() const
{
    const SymbolGlyph* symbol = SymbolFor(fontName);
    // The replacement glyph carries its own weight: it is drawn from the regular face,
    // so a bold symbol font opens no second face of the replacement family.
    QFont font = symbol ? owner.Measurer().LabelFont(QLatin1String(symbol->family), pointSize * symbol->scale, false)
                        : owner.Measurer().LabelFont(fontName, pointSize, bold);
    // The underline is set after the font is looked up, so it does not change the measured size.
    if (underline)
        font.setUnderline(true);
    return font;
}

void Label::SetAccessKeyMark(bool value)
{
    accessKeyMark = value;
    linesStale = true;
    FitToText();
    Changed();
}

qsizetype Label::AccessKeyIndex() const
{
    if (!accessKeyMark)
        return -1;
    // The drawn text removes exactly this "&", so the marked character takes the same index there.
    // "&File" gives 0, pointing at "F", while "A&" gives -1 because nothing follows the mark.
    const qsizetype mark = caption.indexOf(QChar('&'));
    return mark >= 0 && mark + 1 < caption.size() ? mark : -1;
}

bool Label::DrawnAsCaption() const
{
    // True only when DrawnText would return the caption unchanged.
    return !accessKeyMark && !useMnemonic && SymbolFor(fontName) == nullptr;
}

QString Label::DrawnText(const QString& text) const
{
    QString drawn = text;
    // The access-key mark takes precedence over mnemonics; with both on, only the first "&" is
    // removed.
    if (accessKeyMark) {
        const qsizetype mark = text.indexOf(QChar('&'));
        if (mark >= 0)
            drawn.remove(mark, 1);
    } else if (useMnemonic) {
        drawn = WithoutMnemonics(text);
    }
    if (const SymbolGlyph* symbol = SymbolFor(fontName))
        drawn.replace(symbol->symbolChar, symbol->unicodeChar);
    return drawn;
}

const Label::LinePlaces& Label::DrawnLines() const
{
    // The cache is made lazily, through mutable members, the first time lines are needed. This
    // happens at a paint or a line lookup.
    if (!paintCache)
        paintCache = std::make_unique<PaintCache>();
    if (linesStale) {
        paintCache->drawnText = DrawnText(caption);
        paintCache->drawnLines.Assign(platform::text::LabelLineSpans(paintCache->drawnText));
        linesStale = false;
    }
    return paintCache->drawnLines;
}

QSizeF Label::TextSize() const { return MeasureText(caption); }

QSizeF Label::MeasureText(const QString& text) const
{
    return owner.Measurer().LabelSize(DrawnText(text), DrawFont());
}

void Label::FitToText()
{
    if (!autoSize)
        return;
    const QSizeF size = TextSize();
    // Keeps the top-left corner and takes the measured size in twips.
    place.setSize(size);
}

// Characters of a line that are laid out whole whatever shows of them.
constexpr qsizetype LongLine = 256;

void Label::Paint(QPainter& painter) const
{
    const QRect box = PixelRect();
    if (box.isEmpty())
        return;
    if (!transparent)
        painter.fillRect(box, QColor::fromRgba(backColor));
    // A label without a caption (a hot spot, an empty field) draws no text: it needs
    // no font, so none is looked up for it.
    if (caption.isEmpty())
        return;
    const LinePlaces& lines = DrawnLines();
    const QString& drawn = paintCache->drawnText;
    auto& laidOutFont = paintCache->laidOutFont;
    // Layouts depend on the font, so a changed font discards every kept layout before any is
    // reused.
    if (const QFont drawFont = DrawFont(); laidOutFont != drawFont) {
        paintCache->laidOutLines.clear();
        laidOutFont = drawFont;
    }
    // The kept font has found its font engine at an earlier paint; the one just
    // made would look it up again for every label on every paint.
    const QFont& font = laidOutFont;
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(foreColor));
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    painter.setClipRect(box, Qt::IntersectClip);
    // Only the lines that can show are drawn: a long label (a chat log) mostly lies
    // outside its control.
    const QRectF shown = painter.clipBoundingRect().intersected(
        painter.worldTransform().inverted().mapRect(QRectF(painter.window())));
    if (shown.isEmpty() || lineHeight <= 0)
        return;
    // With box top 100, line height 16 and visible top 140, the first line is floor(40 / 16) = 2.
    // The last line is clamped to the final line and to the box's bottom.
    const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor((shown.top() - box.top()) / lineHeight)));
    const qsizetype last = std::min<qsizetype>(qsizetype(lines.Size()) - 1,
        qsizetype(std::floor((std::min(shown.bottom(), box.bottom() + 1.0) - box.top()) / lineHeight)));
    // The lines this paint draws, laid out, found in what the last paints kept.
    QHash<QString, QStaticText> kept;
    // The access key can only stand in the first line.
    const qsizetype accessKey = AccessKeyIndex();
    for (qsizetype i = first; i <= last; ++i) {
        const int y = box.top() + int(i) * lineHeight;
        const QRect lineBox(box.left(), y, box.width(), lineHeight);
        const platform::text::LineSpan span = lines.At(size_t(i));
        const QString line = drawn.mid(span.start, span.length);
        if (!line.isEmpty()) {
            auto laidOut = kept.find(line);
            if (laidOut == kept.end()) {
                const auto known = paintCache->laidOutLines.constFind(line);
                if (known != paintCache->laidOutLines.constEnd())
                    laidOut = kept.insert(line, *known);
            }
            // A line wider than the box (a flooder's chat line) is laid out and
            // drawn as far as it can show, when it starts at the left edge.
            const qreal room = shown.right() + 1 - lineBox.left();
            // A kept layout may hold only a prefix of its line. It is redone when that prefix no
            // longer reaches the right edge of what shows.
            const bool part = laidOut != kept.end() && laidOut->text().size() < line.size();
            if (laidOut == kept.end() || (part && laidOut->size().width() < room)) {
                qsizetype length = line.size();
                // Only long left-aligned lines start from a prefix; other lines are always laid
                // out whole, so centring and right alignment use their full width. With room 400
                // and average width 8, the prefix is 256 + 100 = 356 characters.
                if (align == TextAlign::Left && line.size() > LongLine)
                    length = std::min(line.size(), LongLine + 2 * qsizetype(room / std::max(1, metrics.averageCharWidth())));
                QStaticText text;
                text.setTextFormat(Qt::PlainText);
                for (;;) {
                    text.setText(line.left(length));
                    text.prepare(painter.worldTransform(), font);
                    platform::text::CountLaidOut(length);
                    if (length == line.size() || text.size().width() >= room)
                        break;
                    // The prefix doubles until it is the whole line or reaches the visible right
                    // edge.
                    length = std::min(line.size(), 2 * length);
                }
                laidOut = kept.insert(line, text);
            }
            // Placed as a one-line text box places it: at the top, and across the
            // box by the line's own width.
            qreal x = lineBox.left();
            if (align == TextAlign::Center)
                x += (lineBox.width() - laidOut->size().width()) / 2;
            else if (align == TextAlign::Right)
                x += lineBox.width() - laidOut->size().width();
            painter.drawStaticText(QPointF(x, y), *laidOut);
        }
        // The underline position comes from font metrics, not from the static layout: the start is
        // aligned by the whole line's advance, moved by the advance of the characters before the
        // key. Its thickness is at least one pixel.
        if (i == 0 && accessKey >= 0 && accessKey < line.size()) {
            const int lineWidth = metrics.horizontalAdvance(line);
            int x = lineBox.left();
            if (align == TextAlign::Center)
                x += (lineBox.width() - lineWidth) / 2;
            else if (align == TextAlign::Right)
                x += lineBox.width() - lineWidth;
            x += metrics.horizontalAdvance(line.left(accessKey));
            const int width = metrics.horizontalAdvance(line.mid(accessKey, 1));
            const int underline = y + metrics.ascent() + std::max(1, metrics.underlinePos());
            painter.fillRect(QRect(x, underline, std::max(1, width), std::max(1, metrics.lineWidth())), QColor::fromRgba(foreColor));
        }
    }
    // A paint of part of the label (a row brought up to date) keeps what the
    // last whole paint laid out, within a bound.
    const qsizetype bound = std::max<qsizetype>(256, 4 * (last - first + 1));
    // After the lines drawn now, earlier layouts are added until the bound is reached, at least
    // 256 or four per drawn line. The swap then makes this the cache for the next paint.
    for (auto old = paintCache->laidOutLines.cbegin();
         old != paintCache->laidOutLines.cend() && kept.size() < bound; ++old)
        kept.insert(old.key(), old.value());
    paintCache->laidOutLines.swap(kept);
}

// ---- Shape ----

Shape::Shape(Surface& owner, QString name)
    : Primitive(owner, std::move(name))
{
}

void Shape::SetKind(ShapeKind value)
{
    kind = value;
    Changed();
}

void Shape::SetBorderStyle(BorderStyle value)
{
    if (border == value)
        return;
    border = value;
    Changed();
}

void Shape::SetBorderColor(const QColor& color)
{
    if (borderColor == color.rgba())
        return;
    borderColor = color.rgba();
    Changed();
}

void Shape::SetBorderWidth(int pixels)
{
    // Widths below 1 are raised to 1, so a border always has at least one ring.
    pixels = std::max(1, pixels);
    if (borderWidth == pixels)
        return;
    borderWidth = pixels;
    Changed();
}

void Shape::SetFillColor(const QColor& color)
{
    if (fillColor == color.rgba() && !fillTransparent)
        return;
    fillColor = color.rgba();
    fillTransparent = false;
    Changed();
}

void Shape::SetFillTransparent(bool value)
{
    fillTransparent = value;
    Changed();
}

void Shape::SetRasterMode(RasterMode value)
{
    rasterMode = value;
    Changed();
}

void Shape::Paint(QPainter& painter) const
{
    QRect box = PixelRect();
    // A rounded square is centred in the place, with the shorter side as its size.
    if (kind == ShapeKind::RoundedSquare) {
        const int side = std::min(box.width(), box.height());
        box = QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
    }
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // Antialiasing is off so every pixel is either painted or not, as the raster modes and
    // BoxOutline's one-paint-per-pixel rule require.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(ModeOf(rasterMode));
    // Corners are rounded by an eighth of the shorter side, as the skin's panels are.
    const double radius = kind == ShapeKind::Rectangle ? 0.0 : std::min(box.width(), box.height()) / 8.0;
    const BoxOutline outline(box, radius);
    if (!fillTransparent)
        outline.Fill(painter, QColor::fromRgba(fillColor));
    if (border == BorderStyle::None)
        return;
    const QColor borderPen = QColor::fromRgba(borderColor);
    outline.Stroke(painter, borderPen, border == BorderStyle::Dotted);
    // Each extra ring is the box inset by ring pixels with a radius reduced by the same amount.
    // Rings stop once the inset box would have no inside, so a wide border on a small box draws
    // fewer rings.
    for (int ring = 1; ring < borderWidth && box.width() > 2 * ring && box.height() > 2 * ring; ++ring)
        BoxOutline(box.adjusted(ring, ring, -ring, -ring), std::max(0.0, radius - ring))
            .Stroke(painter, borderPen, border == BorderStyle::Dotted);
}

// ---- Image ----

Image::Image(Surface& owner, QString name)
    : Primitive(owner, std::move(name))
{
}

void Image::SetPicture(const QPixmap& value)
{
    picture = value;
    // With stretch off, the place takes the picture's pixel size times Tpp. A null picture or
    // stretch keeps the current place.
    if (!stretch && !picture.isNull())
        place.setSize(QSizeF(picture.width() * Tpp(), picture.height() * Tpp()));
    Changed();
}

void Image::SetStretch(bool value)
{
    stretch = value;
    Changed();
}

void Image::Paint(QPainter& painter) const
{
    if (picture.isNull())
        return;
    const QRect box = PixelRect();
    if (stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(box, picture);
    } else {
        // Unstretched pictures are drawn at their natural size from the top-left corner.
        painter.drawPixmap(box.topLeft(), picture);
    }
}

// ---- Line ----

Line::Line(Surface& owner, QString name)
    : Primitive(owner, std::move(name))
{
}

void Line::SetEnds(double x1, double y1, double x2, double y2)
{
    start = QPointF(x1, y1);
    end = QPointF(x2, y2);
    // The place is the normalized bounding box of the ends, so the ends may be given in either
    // order.
    place = QRectF(start, end).normalized();
    Changed();
}

void Line::SetColor(const QColor& value)
{
    color = value;
    Changed();
}

void Line::Paint(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color);
    // A zero-width pen draws one-pixel lines. Each end is converted to pixels separately, relative
    // to the container.
    pen.setWidth(0);
    painter.setPen(pen);
    painter.drawLine(QPoint(TwipsToPixels(start.x(), Tpp()), TwipsToPixels(start.y(), Tpp())),
        QPoint(TwipsToPixels(end.x(), Tpp()), TwipsToPixels(end.y(), Tpp())));
}

// ---- Frame ----

Frame::Frame(Surface& owner, QString name)
    : Primitive(owner, std::move(name))
    , PrimitiveContainer(owner, this)
{
    // Passing this as the container's self makes every child report this frame as its Parent.
    takesMouse = true;
}

void Frame::SetBackColor(const QColor& color)
{
    backColor = color;
    Changed();
}

void Frame::Paint(QPainter& painter) const
{
    const QRect box = PixelRect();
    if (box.isEmpty())
        return;
    // Clipping to the box and translating to its corner let children paint from container-relative
    // rects. PaintItems in the holding container undoes both afterwards.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillRect(box, backColor);
    painter.translate(box.topLeft());
    PaintItems(painter);
}

Primitive* Frame::HitTest(QPoint point)
{
    if (!visible)
        return nullptr;
    const QRect box = PixelRect();
    if (!box.contains(point))
        return nullptr;
    // Children are tested in the frame's own coordinates and may take the mouse even when the
    // frame does not; a visible child wins over the frame's bare area.
    if (Primitive* hit = HitTestItems(point - box.topLeft()))
        return hit;
    return takesMouse ? this : nullptr;
}

} // namespace platform::forms
