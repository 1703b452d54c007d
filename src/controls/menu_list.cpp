// MenuList layout, focus looks and choosing.
#include "controls/menu_list.h"

#include "controls/readable_colours.h"
#include "platform/forms/key_codes.h"

#include <cmath>

namespace controls {

using namespace platform::forms;

namespace {
// Item height and arrow gap are in twips. MinimumGap pads MinimumLength, while the suggested width
// adds 24 pixels, converted with Tpp.
constexpr double ItemHeight = 330;
constexpr double ArrowRightGap = 75;
constexpr double MinimumGap = 150;
constexpr int SuggestedGapPixels = 24;
constexpr int SubmenuArrowGlyph = 3;
}

MenuList::MenuList(const ControlContext& context, QWidget* parent)
    : SkinnedControl(context, parent)
    , MuLHotSpot(AddLabel(QStringLiteral("MuLHotSpot")))
    , MuLArrow(AddImage(QStringLiteral("MuLArrow")))
    , MuLCaption(AddLabel(QStringLiteral("MuLCaption")))
    , MuLImage(AddImage(QStringLiteral("MuLImage")))
    , MuLShader(AddLabel(QStringLiteral("MuLShader")))
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(design::Back);
    MuLHotSpot.Move(0, 0, 2500, ItemHeight);
    MuLArrow.Move(2300, 90, 120, 135);
    MuLArrow.SetVisible(false);
    MuLCaption.SetAutoSize(true);
    MuLCaption.SetTakesMouse(false);
    MuLCaption.SetForeColor(design::Text);
    MuLCaption.Move(460, 75);
    MuLImage.SetStretch(true);
    MuLImage.Move(75, 60, 240, 240);
    // The shader covers the icon column (390 twips) in the theme shade; it hides while the item is
    // focused.
    MuLShader.Move(0, 0, 390, 360);
    MuLShader.SetBackColor(design::Face);
    MuLShader.SetTakesMouse(false);
}

void MenuList::Dont_Stay_Open()
{
    // Releasing the hold first lets LostFocusLook restore the plain look, which it skips while the
    // item is held open.
    heldOpen = false;
    LostFocusLook();
}

void MenuList::Loose_Focus()
{
    LostFocusLook();
}

int MenuList::MinimumLength() const
{
    // For example, a 1200-twip caption at left 460 gives 1200 + 460 + 150 = 1810.
    return int(std::lround(MuLCaption.Width() + MuLCaption.Left() + MinimumGap));
}

void MenuList::SetMenuIcon(int PicLdrValue)
{
    // The icon list is chosen from the enabled state at call time, and SetEnabled does not refresh
    // the icon. Setup_Menu therefore sets enabled before the icon.
    const int list = enabled ? appearance::ColourIcons : appearance::GreyIcons;
    MuLImage.SetPicture(Context().pictures.Picture(list, PicLdrValue));
}

void MenuList::SetCaption(const QString& CaptionValue)
{
    MuLCaption.SetCaption(CaptionValue);
}

void MenuList::SetIsParent(bool ParentValue)
{
    MuLArrow.SetVisible(ParentValue);
}

QString MenuList::SuggestedWidth() const
{
    return QString::number(MuLCaption.Width() + MuLCaption.Left() + SuggestedGapPixels * Tpp());
}

void MenuList::SetEnabled(bool EnabledValue)
{
    enabled = EnabledValue;
    const auto& theme = Theme();
    MuLCaption.SetForeColor(Color(EnabledValue ? theme.theme_pitch : theme.theme_dark));
}

void MenuList::ResetControl()
{
    const auto& theme = Theme();
    // The height goes back to 330 twips; the width stays as Align_MenuItems left it.
    ResizeTwips(ScaleWidth(), ItemHeight);
    MuLHotSpot.SetHeight(ItemHeight);
    MuLArrow.SetPicture(Context().pictures.Picture(appearance::ThemeGlyphs, SubmenuArrowGlyph));
    SetBackColor(Color(theme.theme_light));
    MuLShader.SetBackColor(Color(theme.theme_shade));
    MuLCaption.SetFont(theme.theme_text);
    OnResize();
}

void MenuList::OnResize()
{
    MuLHotSpot.SetWidth(ScaleWidth());
    // The arrow is right-aligned: with a 2500-twip item and a 120-twip arrow its left is 2500 -
    // 120 - 75 = 2305.
    MuLArrow.SetLeft(ScaleWidth() - MuLArrow.Width() - ArrowRightGap);
}

void MenuList::OnMouseMove(Primitive* target, const MouseArgs& args)
{
    if (target != &MuLHotSpot)
        return;
    // Every hover reports the command for the tooltip. The first hover that takes focus records
    // where the pointer entered, which decides the click type.
    emit MouseMoved(commandId);
    if (!hasFocus()) {
        entryPosition = int(std::lround(args.x));
        setFocus(Qt::MouseFocusReason);
    }
}

void MenuList::OnClick(Primitive* target)
{
    if (target == &MuLHotSpot)
        ProcessMenuClick(entryPosition < MuLShader.Width() ? 1 : 0);
}

void MenuList::OnKeyUp(int keyCode, int)
{
    // Choosing happens on key release; KeyPress is raised for every key, Return and Space
    // included.
    if (keyCode == KeyReturn || keyCode == KeySpace)
        ProcessMenuClick(0);
    emit KeyPress(keyCode);
}

void MenuList::ProcessMenuClick(int clickType)
{
    if (!enabled)
        return;
    // A stay-open or parent item closes the other items but keeps the menu up, and only a parent
    // stays held open. Any other item asks the menu to close, since MenuBox turns ForceLooseFocus
    // into HideMe, before Click is raised.
    if (stayOpen || IsParent()) {
        emit CleanOthers();
        heldOpen = IsParent();
    } else {
        emit ForceLooseFocus();
    }
    if (!IsParent())
        clickType = 0;
    emit Click(clickType, commandId);
}

void MenuList::OnGotFocus()
{
    hasFocusFlag = true;
    const auto& theme = Theme();
    // The selected row's text is black or white, whichever reads better on the
    // bar: a theme's light colour that passes on paper reads at less in small
    // antialiased text, whose strokes keep few pixels at their full colour.
    MuLCaption.SetForeColor(enabled ? ReadableOn(Color(theme.theme_high)) : Color(theme.theme_dark));
    // A disabled item still shows the focus bar, in theme_color with a dark caption.
    SetBackColor(Color(enabled ? theme.theme_high : theme.theme_color));
    MuLShader.SetVisible(false);
}

void MenuList::OnLostFocus()
{
    LostFocusLook();
}

void MenuList::hideEvent(QHideEvent* event)
{
    SkinnedControl::hideEvent(event);
    // Hiding drops the focused look unless the item is held open.
    LostFocusLook();
}

void MenuList::LostFocusLook()
{
    // A held-open item keeps its highlighted look until Dont_Stay_Open releases it.
    if (heldOpen)
        return;
    const auto& theme = Theme();
    SetBackColor(Color(theme.theme_light));
    MuLShader.SetVisible(true);
    // A disabled caption keeps the dark colour SetEnabled gave it.
    if (enabled)
        MuLCaption.SetForeColor(Color(theme.theme_pitch));
    hasFocusFlag = false;
}

} // namespace controls
