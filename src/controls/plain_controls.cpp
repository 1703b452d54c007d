// The windows' plain labels, images, lines and panels.
#include "controls/plain_controls.h"

#include "core/text_fitting.h"

namespace controls {

using platform::forms::MouseArgs;
using platform::forms::Primitive;

PlainLabel::PlainLabel(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
    , text(AddLabel(QStringLiteral("Caption")))
{
    SetBackColor(QColor());
    text.SetTransparent(true);
}

// Clearing the caller's lines hands the breaking back to Fill, which wraps or not by wordWrap.
void PlainLabel::SetCaption(const QString& value)
{
    caption = value;
    givenLines.clear();
    Fill();
}

void PlainLabel::SetWrappedCaption(const QString& value, const QString& lines)
{
    caption = value;
    givenLines = lines;
    Fill();
}

// The font decides where the wrapped lines break, so the text is filled again.
void PlainLabel::SetFont(const QString& fontName, bool bold)
{
    text.SetFont(fontName, bold);
    Fill();
}

void PlainLabel::SetWordWrap(bool value)
{
    wordWrap = value;
    Fill();
}

// The caller's lines come first; next, with wrapping off, an empty caption or no width yet (before
// the first layout), the caption shows as given; otherwise it is wrapped to ScaleWidth in the
// label's font name and weight.
void PlainLabel::Fill()
{
    if (!givenLines.isEmpty()) {
        text.SetCaption(givenLines);
        return;
    }
    if (!wordWrap || caption.isEmpty() || width() <= 0) {
        text.SetCaption(caption);
        return;
    }
    text.SetCaption(
        core::WrapText(Measurer(), caption, int(ScaleWidth()), text.FontName(), text.Bold()).text);
}

void PlainLabel::OnResize()
{
    text.Move(0, 0, ScaleWidth(), ScaleHeight());
    // The width sets the line breaks, so only a wrapping label is filled again on resize.
    if (wordWrap)
        Fill();
}

void PlainLabel::OnClick(Primitive*)
{
    emit Click();
}

void PlainLabel::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

// Draws its picture stretched over the whole control or at the picture's own size, and reports
// every mouse event whatever primitive was hit.
PlainImage::PlainImage(platform::text::TextMeasurer& measurer, bool stretch, QWidget* parent)
    : Surface(measurer, parent)
    , hotSpot(AddLabel(QStringLiteral("HotSpot"))) // front: it takes the mouse
    , image(AddImage(QStringLiteral("Picture")))
    , stretch(stretch)
{
    SetBackColor(QColor());
    image.SetStretch(stretch);
    hotSpot.SetTransparent(true);
}

void PlainImage::SetPicture(const QPixmap& value)
{
    picture = value;
    image.SetPicture(value);
    // An unstretched image gets the pixmap's pixel size times Tpp(): with Tpp() of 15, a 32 by 32
    // pixmap gets a 480 by 480 box; a null pixmap keeps the old box.
    if (!stretch && !value.isNull())
        image.Move(0, 0, value.width() * Tpp(), value.height() * Tpp());
}

void PlainImage::OnResize()
{
    if (stretch)
        image.Move(0, 0, ScaleWidth(), ScaleHeight());
    // The hot spot always covers the whole control, so the mouse is reported even where the image
    // does not reach.
    hotSpot.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void PlainImage::OnClick(Primitive*)
{
    emit Click();
}
void PlainImage::OnDblClick(Primitive*)
{
    emit DblClick();
}

// Mouse events pass on with their coordinates as float, as the signals declare them.
void PlainImage::OnMouseDown(Primitive*, const MouseArgs& args)
{
    emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
}

void PlainImage::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void PlainImage::OnMouseUp(Primitive*, const MouseArgs& args)
{
    emit MouseUp(args.button, args.shift, float(args.x), float(args.y));
}

// The whole surface is painted in the line colour, black until SetColor; mouse events pass through
// to what lies beneath.
PlainLine::PlainLine(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
    , colour(0, 0, 0)
{
    SetBackColor(colour);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlainLine::SetColor(const QColor& value)
{
    colour = value;
    SetBackColor(value);
}

// A panel without primitives: its clicks and moves land on its own surface and are passed on.
PlainPanel::PlainPanel(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
{
}

void PlainPanel::OnClick(Primitive*)
{
    emit Click();
}

void PlainPanel::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

} // namespace controls
