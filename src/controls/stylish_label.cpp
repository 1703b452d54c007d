// StylishLabel: colours, pictures and the layout of the two captions.
#include "controls/stylish_label.h"

namespace controls {

using namespace platform::forms;

namespace {
constexpr double RowHeight = 300;
}

StylishLabel::StylishLabel(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , StLCaption1(AddLabel(QStringLiteral("StLCaption1")))
    , StLCaption0(AddLabel(QStringLiteral("StLCaption0")))
    , StLImage(AddImage(QStringLiteral("StLImage")))
    , StIcon(AddImage(QStringLiteral("StIcon")))
{
    setFocusPolicy(Qt::NoFocus);
    // The page shows around the title.
    SetBackColor(QColor());
    // Test names and sentences come from language files: drawn as they stand.
    for (Label* caption : { &StLCaption1, &StLCaption0 }) {
        caption->SetAutoSize(true);
        caption->SetUseMnemonic(false);
        caption->SetForeColor(design::Text);
    }
    StLCaption1.Move(1200, 30);
    StLCaption0.SetFont(QString(), true);
    StLCaption0.Move(395, 30);
    StLImage.SetStretch(true);
    StLImage.Move(0, 280, 3840, 15);
    // The underline takes a click like the captions; the icon does not.
    StLImage.SetTakesMouse(true);
    StIcon.Move(60, 0);
}

void StylishLabel::ResetControl()
{
    const auto& theme = Theme();
    ResizeTwips(ScaleWidth(), RowHeight);
    StLCaption0.SetForeColor(Color(theme.theme_pitch));
    StLCaption1.SetForeColor(Color(theme.theme_pitch));
    StLCaption0.SetFont(theme.theme_text, true);
    StLCaption1.SetFont(theme.theme_text, false);
    StLImage.SetPicture(context.pictures.Picture(appearance::ThemeGlyphs, 7));
}

void StylishLabel::LabelProperty(const QString& CaptionValue, const QString& AltCaptionValue, int PicLdrValue)
{
    StIcon.SetPicture(context.pictures.Picture(appearance::ColourIcons, PicLdrValue));
    StLCaption0.SetCaption(CaptionValue);
    StLCaption1.SetCaption(AltCaptionValue);
    if (StLCaption0.Width() >= StLCaption1.Width())
        return;
    StLCaption1.SetLeft(StLCaption0.Left() + StLCaption0.Width() + Px().px6);
    ResizeTwips(StLCaption1.Left() + StLCaption1.Width() + 9 * Px().px8, ScaleHeight());
    // The width as the control took it, in whole pixels.
    StLImage.SetWidth(ScaleWidth());
}

void StylishLabel::OnClick(Primitive* target)
{
    if (target == &StLCaption0 || target == &StLCaption1 || target == &StLImage)
        emit Click();
}

} // namespace controls
