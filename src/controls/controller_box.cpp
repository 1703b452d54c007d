// ControllerBox layout, colours, pictures and mouse.
#include "controls/controller_box.h"

#include "platform/forms/key_codes.h"

#include <QMouseEvent>

namespace controls {

using namespace platform::forms;

namespace {
// Starting size of both caption layers; FitCaption steps down from it by CaptionPointStep, so a
// long caption tries 20.25, 19.5 and so on down to 12.
constexpr double CaptionPoints = 20.25;
// A caption too long for its place is drawn smaller, down to this size, before it is cut.
constexpr double SmallestCaptionPoints = 12;
// Eleven steps of 0.75 lead exactly from 20.25 to 12: at 12.75 the loop still steps to 12, and at
// 12 it stops because 11.25 is below the smallest size.
constexpr double CaptionPointStep = 0.75;
// Right end of both rules until the first OnResize, which moves them to end at the icon's right
// edge.
constexpr double RuleRight = 5040;
}

// No program icon source: a panel with picture number 0 then shows an empty picture.
ControllerBox::ControllerBox(const ControlContext& context, QWidget* parent)
    : ControllerBox(context, Options {}, parent)
{
}

// Members are built in their declaration order, so the Add calls run in the header's front-to-back
// order; reordering those declarations changes which primitive lies on top and which one gets the
// mouse.
ControllerBox::ControllerBox(const ControlContext& context, Options options, QWidget* parent)
    : ContainerControl(context, parent)
    , ClBHotSpot(AddLabel(QStringLiteral("ClBHotSpot")))
    , NormLine1(AddLine(QStringLiteral("NormLine1")))
    , NormLine0(AddLine(QStringLiteral("NormLine0")))
    , ClBCaption0(AddLabel(QStringLiteral("ClBCaption0")))
    , ClBImage0(AddImage(QStringLiteral("ClBImage0")))
    , ClBCaption1(AddLabel(QStringLiteral("ClBCaption1")))
    , ClBEffect0(AddShape(QStringLiteral("ClBEffect0")))
    , ClBEffect1(AddShape(QStringLiteral("ClBEffect1")))
    , ClBEffect2(AddShape(QStringLiteral("ClBEffect2")))
    , ClBHolder0(AddImage(QStringLiteral("ClBHolder0")))
    , ClBBackGround(AddImage(QStringLiteral("ClBBackGround")))
    , options(options)
{
    // The panel is never a keyboard target; the controls placed on it take the focus.
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(design::Face);
    // Two rules 15 twips apart, a dark one over one in the back colour; ResetControl moves both to
    // sit under the caption.
    NormLine1.SetEnds(375, 510, RuleRight, 510);
    NormLine1.SetColor(design::Back);
    NormLine0.SetEnds(375, 495, RuleRight, 495);
    NormLine0.SetColor(design::Dark);
    // Captions come from language files and callers: drawn as they stand.
    for (Label* caption : { &ClBCaption0, &ClBCaption1 }) {
        caption->SetAutoSize(true);
        caption->SetUseMnemonic(false);
        caption->SetTakesMouse(false);
        caption->SetFont(QString(), true, CaptionPoints);
    }
    // The second layer sits 15 twips right and 15 down, behind the first and darker, so it reads
    // as the caption's shadow.
    ClBCaption0.Move(360, 0);
    ClBCaption0.SetForeColor(design::Text);
    ClBCaption1.Move(375, 15);
    ClBCaption1.SetForeColor(design::Dark);
    ClBImage0.SetStretch(true);
    // The 240-twip icon ends at 5040, the same as RuleRight, until OnResize moves it.
    ClBImage0.Move(4800, 135, 240, 240);
    for (Shape* border : { &ClBEffect0, &ClBEffect1, &ClBEffect2 }) {
        border->SetKind(ShapeKind::Rectangle);
        border->SetBorderStyle(BorderStyle::Solid);
        border->SetFillTransparent(true);
        border->SetBorderColor(design::Border);
    }
    ClBHolder0.SetStretch(true);
    // Only the strip's width of 315 holds here; OnResize sets its height and places the background
    // beside it using that width.
    ClBHolder0.Move(0, 0, 315, 0);
    ClBBackGround.SetStretch(true);
    ClBBackGround.Move(315, 0, 0, 0);
}

void ControllerBox::SetCaption(const QString& CaptionValue)
{
    fullCaption = CaptionValue;
    FitCaption();
}

// Layout order matters: room depends on the icon's left edge, so callers move the icon first and
// call this afterwards.
void ControllerBox::FitCaption()
{
    // The caption ends before the icon at the top right, in every theme's font: a
    // long one is drawn smaller and, at the smallest size, cut with "...".
    const QString font = Theme().theme_text;
    // Room runs from the shadow layer's left edge, the farther right of the two, to px8 before the
    // icon; with the icon at 4800 and the shadow at 375, that is 4425 less px8.
    const double room = ClBImage0.Left() - Px().px8 - ClBCaption1.Left();
    double points = CaptionPoints;
    // Each test leaves ClBCaption0 in the font just measured, so after both loops it already holds
    // the final size; ClBCaption1 is given the same size below.
    auto fits = [&](const QString& text) {
        ClBCaption0.SetFont(font, true, points);
        return ClBCaption0.MeasureText(text).width() <= room;
    };
    while (!fits(fullCaption) && points - CaptionPointStep >= SmallestCaptionPoints)
        points -= CaptionPointStep;
    QString shown = fullCaption;
    // When the room is zero or negative, nothing is cut and the whole caption is drawn. Otherwise
    // characters are dropped one at a time until the text plus "..." fits, and an emptied caption
    // leaves "..." alone.
    if (room > 0 && !fits(shown)) {
        const QString dots = QStringLiteral("...");
        while (!shown.isEmpty() && !fits(shown + dots))
            shown.chop(1);
        shown = shown.trimmed() + dots;
    }
    ClBCaption1.SetFont(font, true, points);
    ClBCaption0.SetCaption(shown);
    ClBCaption1.SetCaption(shown);
    // The tooltip is set only when the caption was cut; an uncut caption clears it.
    setToolTip(shown == fullCaption ? QString() : fullCaption);
}

void ControllerBox::ControllerProperty(const QString& CaptionValue, int PicLdrValue)
{
    SetCaption(CaptionValue);
    // The number is kept so that ShowIcon can read it again after every theme change.
    pictureNumber = PicLdrValue;
    ShowIcon();
}

void ControllerBox::ShowIcon()
{
    // Picture number 0 means the panel has no icon of its own; the program icon is used, or an
    // empty picture without an icon source.
    if (pictureNumber != 0)
        ClBImage0.SetPicture(context.pictures.Picture(appearance::ColourIcons, pictureNumber));
    else
        ClBImage0.SetPicture(options.programIcon ? options.programIcon->ProgramIcon() : QPixmap());
}

void ControllerBox::ResetControl()
{
    const auto& theme = Theme();
    // One lookup serves two uses: the back colour choice and the background image.
    const QPixmap background = context.pictures.Picture(appearance::NormalThemePictures, 1);
    // A theme whose background picture was refused leaves the back colour behind the
    // panel's texts, which are written for the theme's light ground: that ground then.
    SetBackColor(Color(background.isNull() ? theme.theme_light : theme.theme_color));
    ClBEffect0.SetBorderColor(Color(theme.theme_pitch));
    ClBEffect1.SetBorderColor(Color(theme.theme_dark));
    ClBEffect2.SetBorderColor(Color(theme.theme_pitch));
    ClBHolder0.SetPicture(context.pictures.Picture(appearance::HighlightedThemePictures, 2));
    ClBBackGround.SetPicture(background);
    // The panel's own icon, read again from the new theme's lists, stays its own.
    ShowIcon();
    ClBCaption0.SetForeColor(Color(theme.theme_shadow));
    ClBCaption1.SetForeColor(Color(theme.theme_vague));
    // The caption is refitted in the new theme's font before the rules are placed, because the
    // rules' height comes from ClBCaption0's autosized height.
    FitCaption();
    const auto& px = Px();
    // The first rule lies one px under the caption and the second one px lower; both keep their x
    // ends.
    const double rule = ClBCaption0.Top() + ClBCaption0.Height() + px.px1;
    NormLine0.SetEnds(NormLine0.Start().x(), rule, NormLine0.End().x(), rule);
    NormLine1.SetEnds(NormLine1.Start().x(), rule + px.px1, NormLine1.End().x(), rule + px.px1);
    NormLine0.SetColor(Color(theme.theme_dark));
    NormLine1.SetColor(Color(theme.theme_shade));
}

void ControllerBox::OnResize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const auto& px = Px();
    ClBHotSpot.Move(0, 0, w, h);
    // ClBEffect2 covers the whole panel, ClBEffect0 is one px smaller at the right and bottom, and
    // ClBEffect1 sits one px in from the top left, two px in from the right and bottom, giving a
    // layered border.
    ClBEffect0.Move(0, 0, w - px.px1, h - px.px1);
    ClBEffect1.Move(px.px1, px.px1, w - px.px3, h - px.px3);
    ClBEffect2.Move(0, 0, w, h);
    ClBHolder0.SetHeight(h - px.px1);
    const double strip = ClBHolder0.Width();
    ClBBackGround.Move(strip, px.px1, w - px.px1 - strip, h - px.px1);
    // Icon and rules end together at px1 plus px8 from the right edge; FitCaption runs last
    // because its room depends on the icon's new left edge.
    ClBImage0.SetLeft(w - px.px1 - ClBImage0.Width() - px.px8);
    const double right = w - px.px1 - px.px8;
    NormLine0.SetEnds(NormLine0.Start().x(), NormLine0.Start().y(), right, NormLine0.End().y());
    NormLine1.SetEnds(NormLine1.Start().x(), NormLine1.Start().y(), right, NormLine1.End().y());
    FitCaption();
}

void ControllerBox::OnMouseDown(Primitive* target, const MouseArgs& args)
{
    // Only presses on the hot spot count, so presses on the captions, icon or borders are not
    // reported; each counted press raises Click before MouseDown.
    if (target != &ClBHotSpot)
        return;
    emit Click();
    emit MouseDown(args.button, args.shift, float(args.x), float(args.y));
}

void ControllerBox::OnMouseUp(Primitive* target, const MouseArgs& args)
{
    if (target == &ClBHotSpot)
        emit MouseUp(args.button, args.shift, float(args.x), float(args.y));
}

void ControllerBox::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target == &ClBHotSpot)
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

// The second press of a double-click is a button down like any other, so the
// window can start a drag with it.
void ControllerBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    ContainerControl::mouseDoubleClickEvent(event);
    // The base ignores a double-click over a placed control; the press must also have been
    // captured by the hot spot before Click and MouseDown are raised.
    if (!event->isAccepted() || Captured() != &ClBHotSpot)
        return;
    emit Click();
    const QPointF at = event->position();
    emit MouseDown(ButtonBitOf(event->button()), ShiftBitsOf(event->modifiers()), float(at.x() * Tpp()),
        float(at.y() * Tpp()));
}

} // namespace controls
