// ExplorerFrame: header layout, panel state, highlight look, toggling and theme.
#include "controls/explorer_frame.h"

#include "controls/readable_colours.h"

#include "core/do_events.h"
#include "core/rounding.h"
#include "core/text_fitting.h"
#include "platform/forms/key_codes.h"

#include <QEvent>

namespace controls {

using namespace platform::forms;

namespace {
    // Height of the hot spot, the header picture and the header label; a collapsed frame is
    // exactly this tall.
    constexpr double HeaderHeight = 360;
    constexpr double IconSide = 240;
    // Glyph number of the header picture in ThemeGlyphs.
    constexpr int HeaderGlyph = 8;
}

ExplorerFrame::ExplorerFrame(const ControlContext& context, QWidget* parent, std::function<void()> yield)
    : SkinnedControl(context, parent)
    , EfBHotSpot(AddLabel(QStringLiteral("EfBHotSpot")))
    , EfBImage(AddImage(QStringLiteral("EfBImage")))
    , EfBCaption(AddLabel(QStringLiteral("EfBCaption")))
    , EfBUpDown(AddImage(QStringLiteral("EfBUpDown")))
    , EfBEffect { nullptr, &AddShape(QStringLiteral("EfBEffect1")) }
    , EfbHeadImage(AddImage(QStringLiteral("EfbHeadImage")))
    , EfBHeader(AddLabel(QStringLiteral("EfBHeader")))
    , yield(yield ? std::move(yield) : std::function<void()>(core::DoEvents))
{
    // The outer border lies behind everything, the header included.
    EfBEffect[0] = &AddShape(QStringLiteral("EfBEffect0"));
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(design::Back);
    EfBHotSpot.Move(0, 0, 3240, HeaderHeight);
    EfBImage.SetStretch(true);
    EfBImage.Move(60, 60, IconSide, IconSide);
    EfBCaption.SetAutoSize(true);
    EfBCaption.SetFont(QString(), true);
    EfBCaption.SetForeColor(design::Text);
    EfBCaption.SetTakesMouse(false);
    EfBCaption.Move(380, 75);
    EfBUpDown.SetStretch(true);
    EfBUpDown.Move(2940, 60, IconSide, IconSide);
    EfBEffect[1]->SetBorderStyle(BorderStyle::Dotted);
    EfBEffect[1]->SetBorderColor(design::Border);
    EfBEffect[1]->SetVisible(false);
    EfbHeadImage.SetStretch(true);
    EfbHeadImage.Move(0, 0, 3240, HeaderHeight);
    // An opaque header hides the body behind it; only the outer border, added later, lies further
    // back.
    EfBHeader.SetTransparent(false);
    EfBHeader.SetBackColor(design::Face);
    EfBHeader.SetTakesMouse(false);
    EfBHeader.Move(0, 0, 3240, HeaderHeight);
    EfBEffect[0]->SetBorderColor(design::Border);
    // Default size until SetPanelHeight or a panel state change resizes the frame.
    ResizeTwips(3240, 1815);
}

int32_t ExplorerFrame::HotSpotHeight() const { return int32_t(EfBHotSpot.Height()); }

int32_t ExplorerFrame::Width() const { return int32_t(core::RoundHalfEven(ScaleWidth())); }

void ExplorerFrame::SetWidth(int32_t WidthValue) { ResizeTwips(WidthValue, ScaleHeight()); }

void ExplorerFrame::Elipser_Check()
{
    // Room runs from the caption's left edge to px2 before the arrow. storedCaption is fitted, not
    // the drawn text, so repeated calls never stack ellipses.
    const int limit = int(core::RoundHalfEven(EfBUpDown.Left() - EfBCaption.Left() - Px().px2));
    EfBCaption.SetCaption(core::FitWithEllipsis(context.measurer, storedCaption, limit, Theme().theme_font, true,
        context.measures.EllipsisWidth));
}

void ExplorerFrame::SetPanelHeight(int32_t HeightValue)
{
    // The stored height includes the header and px8: a body of 1000 gives 1360 plus px8, rounded
    // half-even.
    expandedHeight = int32_t(core::RoundHalfEven(double(HeightValue) + HotSpotHeight() + Px().px8));
    ApplyPanelState();
}

void ExplorerFrame::SetShowPanel(bool ShowValue)
{
    showPanel = ShowValue;
    ApplyPanelState();
}

void ExplorerFrame::SetCaption(const QString& CaptionValue)
{
    EfBCaption.SetCaption(CaptionValue);
    // Stored as given; FrameProperty instead stores the caption with "</b>" replaced, and
    // Elipser_Check draws whichever was stored last.
    storedCaption = CaptionValue;
}

void ExplorerFrame::SetFrameIcon(int PicLdrValue)
{
    // Draws the arrow directly; the next ApplyFrameHighlight replaces it with the picture for
    // arrowNumber.
    EfBUpDown.SetPicture(context.pictures.Picture(appearance::NormalThemePictures, PicLdrValue));
}

void ExplorerFrame::SetFrameHighIcon(int PicLdrValue)
{
    EfBUpDown.SetPicture(context.pictures.Picture(appearance::HighlightedThemePictures, PicLdrValue));
}

void ExplorerFrame::SetImHigh(bool ImHighValue)
{
    imHigh = ImHighValue;
    ApplyFrameHighlight();
}

void ExplorerFrame::FrameProperty(const QString& CaptionValue, int PicLdrValue)
{
    EfBCaption.SetCaption(CaptionValue);
    storedCaption = QString(CaptionValue).replace(QStringLiteral("</b>"), QStringLiteral(" "));
    EfBImage.SetPicture(context.pictures.Picture(appearance::ColourIcons, PicLdrValue));
    EfbHeadImage.SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, HeaderGlyph));
}

void ExplorerFrame::ResetControl()
{
    const auto& theme = Theme();
    arrowNumber = OpenArrow;
    // A theme reset drops the body height from SetPanelHeight, so an open frame is only the header
    // plus px8 tall until SetPanelHeight is called again.
    expandedHeight = int32_t(HotSpotHeight() + Px().px8);
    SetBackColor(Color(theme.theme_shade));
    EfBEffect[0]->SetBorderColor(Color(theme.theme_high));
    EfBEffect[1]->SetBorderColor(Color(theme.theme_color));
    EfBHeader.SetBackColor(Color(theme.theme_high));
    EfBCaption.SetForeColor(ReadableOn(HeaderFace(), Color(theme.theme_color)));
    EfBCaption.SetFont(theme.theme_font, true);
    EfBUpDown.SetPicture(context.pictures.Picture(appearance::NormalThemePictures, OpenArrow));
    // Recomputes the size, arrow and caption colour from the kept showPanel and imHigh, overriding
    // the arrow and colour set just above.
    ApplyPanelState();
}

void ExplorerFrame::ApplyPanelState()
{
    if (showPanel) {
        // Resize before SelfAlign, so the window stacks the frames with the new height.
        ResizeTwips(ScaleWidth(), expandedHeight);
        arrowNumber = OpenArrow;
    } else {
        ResizeTwips(ScaleWidth(), HotSpotHeight());
        arrowNumber = ClosedArrow;
    }
    ApplyFrameHighlight();
    emit SelfAlign();
}

void ExplorerFrame::ApplyFrameHighlight()
{
    const auto& theme = Theme();
    // The caption keeps the theme's colours where they read on the header picture;
    // otherwise black or white.
    EfBCaption.SetForeColor(ReadableOn(HeaderFace(), Color(imHigh ? theme.theme_light : theme.theme_color)));
    EfBUpDown.SetPicture(context.pictures.Picture(
        imHigh ? appearance::HighlightedThemePictures : appearance::NormalThemePictures, arrowNumber));
}

QColor ExplorerFrame::HeaderFace() const
{
    // The header picture's mean colour, or the header's own colour without one.
    const QPixmap& picture = EfbHeadImage.Picture();
    if (picture.isNull())
        return Color(Theme().theme_high);
    // Smooth scaling to one pixel averages the whole picture into a single colour.
    return picture.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
}

void ExplorerFrame::TogglePanel()
{
    showPanel = !showPanel;
    ApplyPanelState();
}

void ExplorerFrame::OnMouseUp(Primitive* target, const MouseArgs& args)
{
    if (target != &EfBHotSpot)
        return;
    // A release dragged off the header toggles nothing.
    if (args.x < 0 || args.y < 0 || args.x >= EfBHotSpot.Width() || args.y >= EfBHotSpot.Height())
        return;
    TogglePanel();
    // The event queue gets one turn after the toggle and before Click; the key path calls no
    // yield.
    yield();
    emit Click();
}

void ExplorerFrame::changeEvent(QEvent* event)
{
    SkinnedControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        unsetCursor();
}

void ExplorerFrame::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target == &EfBHotSpot) {
        setCursor(Qt::PointingHandCursor);
        emit HeaderMove(args.button, args.shift, float(args.x), float(args.y));
        return;
    }
    unsetCursor();
    emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
}

void ExplorerFrame::OnKeyDown(int keyCode, int)
{
    // Key repeats are skipped, so holding Return or Space toggles the panel once.
    if ((keyCode != KeyReturn && keyCode != KeySpace) || KeyRepeating())
        return;
    TogglePanel();
    emit Click();
}

void ExplorerFrame::OnGotFocus() { EfBEffect[1]->SetVisible(true); }

void ExplorerFrame::OnLostFocus() { EfBEffect[1]->SetVisible(false); }

void ExplorerFrame::OnResize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const auto& px = Px();
    EfBEffect[0]->Move(0, 0, w, h);
    // The focus rectangle stays inside the header, one px in from each side.
    EfBEffect[1]->Move(px.px1, px.px1, w - px.px2, HotSpotHeight() - px.px2);
    EfBHeader.SetWidth(w);
    EfbHeadImage.SetWidth(w);
    EfBHotSpot.SetWidth(w);
    // The arrow keeps px4 from the right edge at every width.
    EfBUpDown.SetLeft(w - EfBUpDown.Width() - px.px4);
}

} // namespace controls
