// ExplorerHolder: the drag strip's width arithmetic, the background and the theme.
#include "controls/explorer_holder.h"

#include "appearance/picture_loader.h"
#include "core/rounding.h"
#include "platform/forms/key_codes.h"

#include <QEvent>

namespace controls {

using namespace platform::forms;

namespace {
    // Width of the drag strip in twips: the constructor puts the strip in the rightmost 75 twips
    // and gives the background everything to its left.
    constexpr double StripWidth = 75;
    // The limits are tested this far left of the pointer; the new width uses 2 px.
    constexpr double LimitSlack = 30;
    const QString TextureFile = QStringLiteral("texture1.dat");
}

ExplorerHolder::ExplorerHolder(
    const ControlContext& context, const core::ScreenExtent& screen, const ExplorerHolderHost& host, QWidget* parent)
    : ExplorerHolder(context, screen, host, Options {}, parent)
{
}

ExplorerHolder::ExplorerHolder(const ControlContext& context, const core::ScreenExtent& screen,
    const ExplorerHolderHost& host, Options options, QWidget* parent)
    : SkinnedControl(context, parent)
    , DragSlider(AddLabel(QStringLiteral("DragSlider")))
    , BackGround(AddImage(QStringLiteral("BackGround")))
    , screen(screen)
    , host(host)
    , options(options)
{
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(design::Face);
    DragSlider.SetTransparent(false);
    DragSlider.SetBackColor(design::Dark);
    BackGround.SetStretch(true);
    // Design size in twips; the strip and background below are laid out against it until
    // ResetControl sizes them for the screen.
    ResizeTwips(3465, 5295);
    DragSlider.Move(ScaleWidth() - StripWidth, 0, StripWidth, ScaleHeight());
    BackGround.Move(0, 0, ScaleWidth() - StripWidth, ScaleHeight());
}

void ExplorerHolder::ResetControl()
{
    const auto& theme = Theme();
    const auto& px = Px();
    DragSlider.SetHeight(screen.height);
    // The background is as wide as the panel can ever grow, less four pixels, and runs from the
    // host's content top to the screen bottom, so a drag only uncovers more of it; DragStep and
    // OnResize never move or resize it.
    const double widest = options.helpProgram ? HelpMaxWidth : MaxWidth;
    BackGround.Move(0, 0, widest - px.px4, double(screen.height) - host.ContentTop());
    SetBackColor(Color(theme.theme_shade));
    DragSlider.SetBackColor(Color(theme.theme_dark));
    // A theme folder without the texture leaves the panel in its plain colour.
    BackGround.SetPicture(options.helpProgram
            ? context.pictures.Picture(appearance::NormalThemePictures, 1)
            : appearance::LoadPictureFile(host.CurrentThemeFolder() + TextureFile));
    emit SelfAlign();
    // The strip is re-anchored to the right edge after the first alignment, and the window then
    // aligns again against that position.
    DragSlider.SetLeft(ScaleWidth() - DragSlider.Width());
    emit SelfAlign();
}

// Width to the left of the strip, rounded half to even: with the design width 3465 and a 75-twip
// strip this gives 3390.
int32_t ExplorerHolder::UseableArea() const { return int32_t(core::RoundHalfEven(ScaleWidth() - DragSlider.Width())); }

void ExplorerHolder::DragStep(const MouseArgs& args)
{
    dragBusy = true;
    const double width = ScaleWidth();
    // The limits are tested on reach, but the new width comes from next. For example, at width
    // 4980 with args.x 60, reach is 5010, which is at least 5000, so the normal panel snaps to
    // exactly 5000.
    const double reach = width + args.x - LimitSlack;
    double next = width + args.x - Px().px2;
    if (reach >= MaximumWidth())
        next = MaximumWidth();
    else if (reach <= MinimumWidth())
        next = MinimumWidth();
    ResizeTwips(next, ScaleHeight());
    // Only a real width change re-anchors the strip and realigns the window; lastWidth holds the
    // last width rounded to whole twips.
    if (ScaleWidth() != lastWidth) {
        DragSlider.SetLeft(ScaleWidth() - DragSlider.Width());
        emit SelfAlign();
        lastWidth = int32_t(core::RoundHalfEven(ScaleWidth()));
    }
    dragBusy = false;
}

void ExplorerHolder::changeEvent(QEvent* event)
{
    SkinnedControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        unsetCursor();
}

void ExplorerHolder::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    // The sizing cursor stays while a button is held, even if the pointer leaves the strip, but
    // only moves over the strip resize the panel.
    if (target == &DragSlider) {
        setCursor(Qt::SizeHorCursor);
        if (args.button == LeftButton) {
            if (dragBusy)
                return;
            DragStep(args);
        }
    } else if (!MouseHeld()) {
        unsetCursor();
    }
    // Moves dropped while a drag step is busy return early and are not re-emitted.
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void ExplorerHolder::OnClick(Primitive* target)
{
    // A click with no target primitive, or on the strip, raises Click; a click on the background
    // image does not.
    if (target == nullptr || target == &DragSlider)
        emit Click();
}

void ExplorerHolder::OnResize()
{
    // The strip stays at the right edge whoever sets the width.
    DragSlider.SetLeft(ScaleWidth() - DragSlider.Width());
}

} // namespace controls
