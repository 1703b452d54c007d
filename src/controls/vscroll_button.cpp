// VScrollButton arithmetic, auto-repeat, drag and looks.
#include "controls/vscroll_button.h"

#include "core/rounding.h"

#include <cmath>

namespace controls {

using namespace platform::forms;

namespace {
    // Every frame, hot spot and effect is this wide, and OnResize holds the whole bar to it.
    constexpr double BarWidth = 255;
    // An interval of 0 means the timer is stopped, which is how StopRepeat turns the repeat off.
    constexpr int RepeatInterval = 10;

    struct FrameDesign {
        double top;
        double height;
        QRectF arrow;
    };
    // Up button, down button, thumb.
    const FrameDesign Designs[3] = {
        { 0, 255, QRectF(60, 60, 135, 120) },
        { 1440, 255, QRectF(60, 75, 135, 120) },
        { 255, 375, QRectF(60, 105, 135, 165) },
    };
}

VScrollButton::VScrollButton(const ControlContext& context, QWidget* parent, std::unique_ptr<Timer> timer)
    : SkinnedControl(context, parent)
    , scrollTimer(timer ? std::move(timer) : std::make_unique<Timer>())
{
    setFocusPolicy(Qt::NoFocus);
    SetBackColor(design::Face);
    // Front to back: down button, up button, thumb.
    for (int part : { 1, 0, 2 }) {
        Frame& frame = AddFrame(QStringLiteral("ScbFrame%1").arg(part));
        const FrameDesign& d = Designs[part];
        // The down button's top of 1440 is provisional; OnResize moves it to the bottom of the
        // bar.
        frame.Move(0, d.top, BarWidth, d.height);
        Label& hot = frame.AddLabel(QStringLiteral("ScBHotSpot%1").arg(part));
        hot.Move(0, 0, BarWidth, d.height);
        Image& arrow = frame.AddImage(QStringLiteral("ScBArrow%1").arg(part));
        arrow.SetStretch(true);
        arrow.Move(d.arrow.left(), d.arrow.top(), d.arrow.width(), d.arrow.height());
        Shape& effect = frame.AddShape(QStringLiteral("ScBEffect%1").arg(part));
        effect.Move(0, 0, BarWidth, d.height);
        effect.SetFillColor(design::Dark);
        effect.SetBorderColor(design::Face);
        ScbFrame[size_t(part)] = &frame;
        ScBHotSpot[size_t(part)] = &hot;
        ScBArrow[size_t(part)] = &arrow;
        ScBEffect[size_t(part)] = &effect;
    }
    scrollTimer->SetInterval(0);
    connect(scrollTimer.get(), &Timer::Tick, this, &VScrollButton::RepeatTick);
}

int32_t VScrollButton::NowValue() const
{
    // ScaleHeight less track is the height of the two buttons, so the divisor is the visible
    // extent without them.
    const double divisor = gap - (ScaleHeight() - track);
    if (divisor <= 0)
        return 0;
    // Example: play 1000, divisor 1490 and value 100 give 1000/1490 × 100 = 67.1, so 67 is
    // reported.
    return int32_t(core::RoundHalfEven(play / divisor * value));
}

void VScrollButton::Process_CoOrdinates(int ProcessType)
{
    Frame& thumb = *ScbFrame[2];
    const double upHeight = ScbFrame[0]->Height();
    // With play or gap at zero, the thumb is neither sized nor clamped, but it is still placed at
    // the value below.
    if (play > 0 && gap > 0) {
        // Computed in 32 bits: bars taller than 2184 pixels overflow 16-bit twips.
        track = int32_t(core::RoundHalfEven(ScaleHeight() - upHeight - ScbFrame[1]->Height()));
        if (track >= 0) {
            // Example: gap 500, play 2000 and track 1490 give a thumb of 372.5; its end is 1117.5,
            // which rounds to 1118.
            thumb.SetHeight(double(gap) / play * track);
            // The value is clamped to 0 first, so if the thumb is longer than the track, the end
            // clamp leaves the value negative.
            if (value < 0)
                value = 0;
            const int32_t end = int32_t(core::RoundHalfEven(track - thumb.Height()));
            if (value > end)
                value = end;
            // A nonzero ProcessType reports even an unchanged value; 0 reports only a change since
            // the last report.
            if (ProcessType != 0 || value != lastReported) {
                lastReported = value;
                update();
                emit SliderDrag(NowValue());
            }
        }
    }
    // The thumb's pieces are moved only when its top or height is out of date.
    if (thumb.Top() != upHeight + value || ScBEffect[2]->Height() != thumb.Height()) {
        thumb.SetTop(upHeight + value);
        ScBEffect[2]->SetHeight(thumb.Height());
        ScBHotSpot[2]->SetHeight(thumb.Height());
        ScBArrow[2]->SetTop((thumb.Height() - ScBArrow[2]->Height()) / 2);
    }
}

// All three parts go back to their resting fill colours and the highlight is cleared.
void VScrollButton::ForceLooseFocus()
{
    const auto& theme = Theme();
    ScBEffect[0]->SetFillColor(Color(theme.theme_dark));
    ScBEffect[1]->SetFillColor(Color(theme.theme_dark));
    ScBEffect[2]->SetFillColor(Color(theme.theme_color));
    imHigh = false;
}

void VScrollButton::ResetControl()
{
    ForceLooseFocus();
    const auto& theme = Theme();
    for (Shape* effect : ScBEffect)
        effect->SetBorderColor(Color(theme.theme_shade));
    SetBackColor(Color(theme.theme_shade));
    ScBArrow[0]->SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, 5));
    ScBArrow[1]->SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, 4));
    ScBArrow[2]->SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, 6));
}

void VScrollButton::Submit_New_Coord(int32_t NewCoord)
{
    // This is the inverse of NowValue: 67 with play 1000 and a divisor of 1490 gives 99.8, rounded
    // to 100.
    const double divisor = gap - (ScaleHeight() - track);
    // Outside a shown bar there is no content offset to map; the thumb goes to the top.
    if (play == 0 || divisor <= 0)
        value = 0;
    else
        value = int32_t(core::RoundHalfEven(NewCoord / (double(play) / divisor)));
    // ProcessType 1 makes the new position report even if it matches the last one.
    Process_CoOrdinates(1);
}

void VScrollButton::RecomputeStep()
{
    // The step keeps its old value while gap or play is zero; otherwise it is px8 scaled by gap
    // over play and floored.
    if (gap != 0 && play != 0)
        step = int32_t(std::floor(double(Px().px8) * gap / play));
}

void VScrollButton::SetGap(int32_t GapValue)
{
    gap = GapValue;
    RecomputeStep();
}

void VScrollButton::SetPlay(int32_t PlayValue)
{
    play = PlayValue;
    RecomputeStep();
}

bool VScrollButton::VeryBottom() const
{
    const Frame& thumb = *ScbFrame[2];
    return thumb.Top() + thumb.Height() + Px().px6 > ScbFrame[1]->Top();
}

void VScrollButton::OnResize()
{
    // A bar at the wrong width is only resized here; the layout waits for a resize at BarWidth.
    if (width() != ToPixels(BarWidth)) {
        ResizeTwips(BarWidth, ScaleHeight());
        return;
    }
    ScbFrame[1]->SetTop(ScaleHeight() - ScbFrame[1]->Height());
    Process_CoOrdinates(0);
}

void VScrollButton::Arm(int32_t repeatBy)
{
    repeatStep = repeatBy;
    scrollTimer->SetInterval(RepeatInterval);
}

void VScrollButton::StopRepeat() { scrollTimer->SetInterval(0); }

void VScrollButton::RepeatTick()
{
    // The value is taken from where the thumb is drawn now, so a positive repeat step moves the
    // thumb up and a negative one moves it down.
    value = int32_t(std::floor(ScbFrame[2]->Top() - ScbFrame[0]->Height() - repeatStep));
    Process_CoOrdinates(0);
}

bool VScrollButton::StepBy(int steps)
{
    if (isHidden() || play <= 0 || gap <= 0)
        return false;
    if (steps != 0) {
        value = int32_t(std::floor(ScbFrame[2]->Top() - ScbFrame[0]->Height() - double(step) * steps));
        Process_CoOrdinates(0);
    }
    return true;
}

void VScrollButton::ArmTrack(double y)
{
    // A press at or below the thumb's top pages down by two steps; a press above it pages up.
    Arm(y >= ScbFrame[2]->Top() ? -2 * step : 2 * step);
}

int VScrollButton::PartOf(const Primitive* target) const
{
    for (int part = 0; part < 3; ++part)
        if (target == ScBHotSpot[size_t(part)])
            return part;
    return -1;
}

// A press on a button repeats its step, on the track repeats a page towards the
// pointer; only a mouse-down on the thumb starts a drag.
int VScrollButton::Press(Primitive* target, double y)
{
    // A null target is the bare track. Other primitives that are not hot spots are ignored and
    // give -1.
    const int part = PartOf(target);
    if (part < 0) {
        if (target == nullptr)
            ArmTrack(y);
        return part;
    }
    // Pressing a part drops the highlight until the release sets it again.
    imHigh = false;
    if (part == 0)
        Arm(step);
    else if (part == 1)
        Arm(-step);
    return part;
}

void VScrollButton::OnMouseDown(Primitive* target, const MouseArgs& args)
{
    // Only a press on the thumb records the y where a drag starts.
    if (Press(target, args.y) == 2)
        dragAnchor = int32_t(core::RoundHalfEven(args.y));
}

void VScrollButton::OnDblClick(Primitive* target)
{
    // A double-click carries no position, so a track double-click pages towards the last y seen
    // over the track.
    Press(target, lastY);
}

void VScrollButton::OnMouseUp(Primitive* target, const MouseArgs&)
{
    const int part = PartOf(target);
    if (part < 0) {
        if (target == nullptr)
            StopRepeat();
        return;
    }
    // Releasing the thumb ends a drag; releasing a button stops its repeat.
    if (part == 2)
        dragAnchor = -1;
    else
        StopRepeat();
    imHigh = true;
}

void VScrollButton::OnCaptureLost()
{
    // A press that loses its release must not leave the bar repeating or dragging.
    StopRepeat();
    dragAnchor = -1;
}

void VScrollButton::HoverLook(int part)
{
    const auto& theme = Theme();
    for (int other = 0; other < 3; ++other) {
        // The hovered part turns theme_high, and the others return to their resting fills.
        const int32_t colour = other == part ? theme.theme_high : other == 2 ? theme.theme_color : theme.theme_dark;
        ScBEffect[size_t(other)]->SetFillColor(Color(colour));
    }
}

void VScrollButton::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    const int part = PartOf(target);
    if (part < 0) {
        if (target != nullptr)
            return;
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
        ForceLooseFocus();
        lastX = args.x;
        lastY = args.y;
        return;
    }
    // The flag lives in the shared context and is cleared after each pass, so a move is not
    // handled again while one is being handled.
    bool& busy = context.scrollBarBusy;
    if (busy)
        return;
    busy = true;
    // The thumb drags only while a button is held and after a mouse-down on the thumb set the
    // anchor; otherwise the part just shows hover.
    if (part == 2 && args.button != 0 && dragAnchor != -1) {
        value = int32_t(core::RoundHalfEven(ScbFrame[2]->Top() - ScbFrame[0]->Height() - dragAnchor + args.y));
        Process_CoOrdinates(0);
    } else {
        HoverLook(part);
        emit MouseMove(args.button, args.shift, float(args.x), float(args.y));
        imHigh = true;
    }
    busy = false;
}

} // namespace controls
