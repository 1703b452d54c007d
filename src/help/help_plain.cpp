// The help window's plain labels, images, lines and panels.
#include "help/help_plain.h"

#include "core/text_fitting.h"

namespace help {

using platform::forms::MouseArgs;
using platform::forms::Primitive;

// The label is given an empty QColor as its back colour, and its caption part is transparent.
HelpLabel::HelpLabel(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
    , text(AddLabel(QStringLiteral("Caption")))
{
    SetBackColor(QColor());
    text.SetTransparent(true);
}

// Each setter stores its value and then runs Fill again, so the shown text always follows the
// latest caption, font and wrap setting together.
void HelpLabel::SetCaption(const QString& value)
{
    caption = value;
    Fill();
}

void HelpLabel::SetFont(const QString& fontName, bool bold)
{
    text.SetFont(fontName, bold);
    Fill();
}

void HelpLabel::SetWordWrap(bool value)
{
    wordWrap = value;
    Fill();
}

// Wrapping needs wrap on, a non-empty caption and a positive width; otherwise the caption is shown
// as it stands. It wraps at ScaleWidth with the caption part's own font and weight.
void HelpLabel::Fill()
{
    if (!wordWrap || caption.isEmpty() || width() <= 0) {
        text.SetCaption(caption);
        return;
    }
    text.SetCaption(
        core::WrapText(Measurer(), caption, int(ScaleWidth()), text.FontName(), text.Bold()).text);
}

// The caption part always covers the whole label. A width change moves the line breaks, so a
// wrapped caption is filled again; an unwrapped one does not depend on the width.
void HelpLabel::OnResize()
{
    text.Move(0, 0, ScaleWidth(), ScaleHeight());
    if (wordWrap)
        Fill();
}

void HelpLabel::OnClick(Primitive*)
{
    emit Click();
}

void HelpLabel::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

// The hot spot is added before the picture.
HelpImage::HelpImage(platform::text::TextMeasurer& measurer, bool stretch, QWidget* parent)
    : Surface(measurer, parent)
    , hotSpot(AddLabel(QStringLiteral("HotSpot"))) // front: it takes the mouse
    , image(AddImage(QStringLiteral("Picture")))
    , stretch(stretch)
{
    SetBackColor(QColor());
    image.SetStretch(stretch);
    hotSpot.SetTransparent(true);
}

// An unstretched picture gets its pixel size scaled by Tpp(): with Tpp() at 15, a picture 32
// pixels wide gets a width of 480. A null picture leaves the image's place as it was.
void HelpImage::SetPicture(const QPixmap& value)
{
    picture = value;
    image.SetPicture(value);
    if (!stretch && !value.isNull())
        image.Move(0, 0, value.width() * Tpp(), value.height() * Tpp());
}

// The hot spot always covers the whole surface, so a click anywhere on the image reaches it,
// stretched or not.
void HelpImage::OnResize()
{
    if (stretch)
        image.Move(0, 0, ScaleWidth(), ScaleHeight());
    hotSpot.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void HelpImage::OnClick(Primitive*)
{
    emit Click();
}
void HelpImage::OnDblClick(Primitive*)
{
    emit DblClick();
}

// Mouse events are passed on with the button, the shift state and the coordinates turned into
// float.
void HelpImage::OnMouseDown(Primitive*, const MouseArgs& args)
{
    emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
}

void HelpImage::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void HelpImage::OnMouseUp(Primitive*, const MouseArgs& args)
{
    emit MouseUp(args.button, args.shift, float(args.x), float(args.y));
}

// The line starts black and lets mouse events pass through to whatever lies below it.
HelpLine::HelpLine(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
    , colour(0, 0, 0)
{
    SetBackColor(colour);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The colour is kept in the field and painted as the back colour.
void HelpLine::SetColor(const QColor& value)
{
    colour = value;
    SetBackColor(value);
}

// The panel adds nothing to the surface but passing on click and mouse-move events.
HelpPanel::HelpPanel(platform::text::TextMeasurer& measurer, QWidget* parent)
    : Surface(measurer, parent)
{
}

void HelpPanel::OnClick(Primitive*)
{
    emit Click();
}

void HelpPanel::OnMouseMove(Primitive*, const MouseArgs& args)
{
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

} // namespace help
