// The windowless drawing primitives a skinned control is made of: labels, shapes,
// images, lines and frames (nested containers). Places are in twips relative to
// the holding container; a container lists its primitives front to back, paints
// them back to front and hit-tests them front to back.
#pragma once

#include "platform/text/text_measurer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform::forms {

class Surface;
class Label;
class Shape;
class Image;
class Line;
class Frame;

// How a primitive's colours meet what lies under it.
enum class RasterMode : std::uint8_t {
    CopyPen,
    MaskPen, // pen AND background
    NotXorPen, // NOT (pen XOR background)
};

class Primitive {
public:
    explicit Primitive(Surface& owner, QString name);
    virtual ~Primitive() = default;
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;

    const QString& Name() const { return name; }

    double Left() const { return place.left(); }
    double Top() const { return place.top(); }
    double Width() const { return place.width(); }
    double Height() const { return place.height(); }
    QRectF Place() const { return place; }
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    void SetLeft(double left) { Move(left, place.top()); }
    void SetTop(double top) { Move(place.left(), top); }
    void SetWidth(double width);
    void SetHeight(double height);

    bool Visible() const { return visible; }
    void SetVisible(bool value);

    // Labels and frames take the mouse unless told otherwise; shapes, images and
    // lines never do.
    bool TakesMouse() const { return takesMouse; }
    void SetTakesMouse(bool value) { takesMouse = value; }

    // Pixel rectangle relative to the holding container.
    QRect PixelRect() const;

    virtual void Paint(QPainter& painter) const = 0;
    // Front-most primitive at a pixel point relative to the holding container that
    // takes the mouse; nullptr when none does.
    virtual Primitive* HitTest(QPoint point);

    Frame* Parent() const { return parent; }
    // Offset in pixels of this primitive's top-left corner from the surface's.
    QPoint SurfaceOffset() const;

protected:
    void Changed();
    double Tpp() const;

    Surface& owner;
    QRectF place;
    bool visible = true;
    bool takesMouse = false;

private:
    friend class PrimitiveContainer;
    QString name;
    Frame* parent = nullptr;
};

// A list of primitives, front to back.
class PrimitiveContainer {
public:
    explicit PrimitiveContainer(Surface& owner, Frame* self = nullptr);

    // Each call places the new primitive behind those added before it, so adding
    // in the listed order (front first) gives the listed stacking.
    Label& AddLabel(const QString& name);
    Shape& AddShape(const QString& name);
    Image& AddImage(const QString& name);
    Line& AddLine(const QString& name);
    Frame& AddFrame(const QString& name);

    const std::vector<std::unique_ptr<Primitive>>& Items() const { return items; }
    void PaintItems(QPainter& painter) const;
    Primitive* HitTestItems(QPoint point);

private:
    template <class P> P& Append(std::unique_ptr<P> item);
    Surface& containerOwner;
    Frame* self;
    std::vector<std::unique_ptr<Primitive>> items;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

class Label : public Primitive {
public:
    Label(Surface& owner, QString name);

    const QString& Caption() const { return caption; }
    void SetCaption(const QString& text);
    // The caption with a line break and `lines` after it: a long caption (a chat
    // log) gains its new lines without its earlier ones being read again.
    void AppendLines(const QString& lines);
    // The caption without `count` of its lines from line `first` on; only lines
    // with a line after them are removed, and nothing when there is none.
    void RemoveLines(int first, int count);
    // Line `index` of the caption, the lines ending at CR LF, CR or LF, found from
    // where the drawn lines lie rather than by reading the caption up to it;
    // nothing past the last line.
    std::optional<QString> CaptionLine(qsizetype index) const;
    void SetFont(const QString& fontName, bool bold = false, double pointSize = platform::text::LabelPointSize);
    const QString& FontName() const { return fontName; }
    bool Bold() const { return bold; }
    // An underline changes no measure of the text.
    void SetUnderline(bool value);
    bool Underline() const { return underline; }
    void SetForeColor(const QColor& color);
    QColor ForeColor() const { return QColor::fromRgba(foreColor); }
    // A label is transparent unless given a back colour.
    void SetBackColor(const QColor& color);
    void SetTransparent(bool value);
    // An auto-sized label takes the size of its text (one line per line break).
    void SetAutoSize(bool value);
    bool AutoSize() const { return autoSize; }
    void SetAlignment(TextAlign value);
    // With mnemonics on, "&" marks the access-key character and is not drawn ("&&" draws "&").
    void SetUseMnemonic(bool value);
    // With the access-key mark on, only the caption's first "&" counts: it is not
    // drawn and the character after it is underlined; every later "&" is drawn as
    // it stands, so a caption from outside never gains a second access key.
    void SetAccessKeyMark(bool value);

    // The size that auto-sizing gives, in twips.
    QSizeF TextSize() const;
    // The size auto-sizing would give this label for another caption, in its font:
    // owners that size a long label themselves measure its parts with it.
    QSizeF MeasureText(const QString& text) const;

    void Paint(QPainter& painter) const override;

private:
    void FitToText();
    QString DrawnText(const QString& text) const;
    // Whether the caption is drawn as it stands, so that its kept lines can follow
    // an edit of it.
    bool DrawnAsCaption() const;
    // Where the lines of the drawn caption lie. Lines leave from between others
    // without those on the longer side being moved or renumbered: starts are kept
    // from an origin that moves when the text before them shrinks.
    class LinePlaces {
    public:
        void Assign(const std::vector<platform::text::LineSpan>& lines);
        size_t Size() const { return spans.size(); }
        platform::text::LineSpan At(size_t line) const { return { spans[line].start - origin, spans[line].length }; }
        void Append(platform::text::LineSpan line) { spans.push_back({ line.start + origin, line.length }); }
        // `count` lines from `first` on leave, and `characters` of the text with them.
        void Remove(size_t first, size_t count, qsizetype characters);

    private:
        std::deque<platform::text::LineSpan> spans;
        qsizetype origin = 0;
    };
    // Where the drawn caption's lines lie, found once from one paint to the next:
    // a long caption (a list column, a chat log) is read in place, not cut up.
    const LinePlaces& DrawnLines() const;
    // Position in the drawn caption of the underlined access key; -1 when none.
    qsizetype AccessKeyIndex() const;
    QFont DrawFont() const;

    // Kept small: a window holds thousands of labels.
    QString caption;
    QString fontName;
    double pointSize = platform::text::LabelPointSize;
    QRgb foreColor = qRgb(0, 0, 0);
    QRgb backColor = qRgb(255, 255, 255);
    bool bold = false;
    bool underline = false;
    bool transparent = true;
    bool autoSize = false;
    bool useMnemonic = false;
    bool accessKeyMark = false;
    TextAlign align = TextAlign::Left;
    mutable bool linesStale = true;
    // What one paint keeps for the next, made at the first paint: the many labels
    // of lists and dialogs that have not shown yet carry none of it.
    struct PaintCache {
        QString drawnText;
        LinePlaces drawnLines;
        // The lines the last paint drew, laid out, by their text: a list of
        // thousands of rows is shaped only where it shows, and a line that stays
        // in view (a long one above all) is laid out once, however the caption
        // around it changes.
        QHash<QString, QStaticText> laidOutLines;
        QFont laidOutFont;
    };
    mutable std::unique_ptr<PaintCache> paintCache;
};

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, RoundedSquare };
enum class BorderStyle : std::uint8_t { None, Solid, Dotted, InsideSolid };

class Shape : public Primitive {
public:
    Shape(Surface& owner, QString name);

    void SetKind(ShapeKind value);
    void SetBorderStyle(BorderStyle value);
    BorderStyle GetBorderStyle() const { return border; }
    void SetBorderColor(const QColor& color);
    QColor BorderColor() const { return QColor::fromRgba(borderColor); }
    // Border width in pixels; a wider border grows inwards from the box's edge.
    void SetBorderWidth(int pixels);
    int BorderWidth() const { return borderWidth; }
    // A solid fill; FillTransparent removes it.
    void SetFillColor(const QColor& color);
    void SetFillTransparent(bool value);
    bool FillTransparent() const { return fillTransparent; }
    QColor FillColor() const { return QColor::fromRgba(fillColor); }
    void SetRasterMode(RasterMode value);

    void Paint(QPainter& painter) const override;

private:
    // Kept small: a window holds thousands of shapes.
    ShapeKind kind = ShapeKind::Rectangle;
    BorderStyle border = BorderStyle::Solid;
    RasterMode rasterMode = RasterMode::CopyPen;
    bool fillTransparent = true;
    int borderWidth = 1;
    QRgb borderColor = qRgb(0, 0, 0);
    QRgb fillColor = qRgb(255, 255, 255);
};

class Image : public Primitive {
public:
    Image(Surface& owner, QString name);

    // Without stretching the image takes the picture's size.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture; }
    void SetStretch(bool value);

    void Paint(QPainter& painter) const override;

private:
    QPixmap picture;
    bool stretch = false;
};

class Line : public Primitive {
public:
    Line(Surface& owner, QString name);

    // End points in twips relative to the holding container.
    void SetEnds(double x1, double y1, double x2, double y2);
    QPointF Start() const { return start; }
    QPointF End() const { return end; }
    void SetColor(const QColor& color);
    QColor Color() const { return color; }

    void Paint(QPainter& painter) const override;

private:
    QPointF start;
    QPointF end;
    QColor color = QColor(0, 0, 0);
};

// A nested container: its primitives are placed relative to its top-left corner
// and clipped to its box. Its bare area takes the mouse.
class Frame : public Primitive, public PrimitiveContainer {
public:
    Frame(Surface& owner, QString name);

    void SetBackColor(const QColor& color);
    QColor BackColor() const { return backColor; }

    void Paint(QPainter& painter) const override;
    Primitive* HitTest(QPoint point) override;

private:
    QColor backColor = QColor(255, 255, 255);
};

} // namespace platform::forms
