// Exclusive hover highlights, switching them off, and closing the pop-ups.
#include "appearance/highlighting.h"

#include "core/text_helpers.h"

namespace appearance {

namespace {

// A Tag read as a number, as the window's Tags are compared.
double TagNumber(const QString& tag)
{
    // Tags are compared as numbers, so "1", "0" and a menu box's button index are all read through
    // the tag's leading number.
    return core::LeadingNumber(tag);
}

} // namespace

// Only references are kept, so the window, theme, pictures and flag must outlive the highlighter.
// startingUp is read on each ClearHighlights call, so a change to the caller's flag takes effect
// at once.
Highlighter::Highlighter(HighlightWindow& window, const ThemeSettings& theme, const PictureLoader& pictures,
    const bool& startingUp)
    : window(window)
    , theme(theme)
    , pictures(pictures)
    , startingUp(startingUp)
{
}

void Highlighter::SetFamilyHighlight(HoverFamily family, int index)
{
    // Index -1, or any index at or past the family's size, matches no member, so every member is
    // switched off. Only flags that differ from the wanted value are written.
    const auto members = window.Family(family);
    for (size_t i = 0; i < members.size(); ++i) {
        HoverTarget* member = members[i];
        if (!member)
            continue;
        const bool wanted = int(i) == index;
        if (member->ImHigh() != wanted)
            member->SetImHigh(wanted);
    }
}

void Highlighter::SetMenuButtonHighlight(int index)
{
    MenuBoxTarget* mainMenu = window.MenuBox(0);
    // Without a main menu box, -1 is used, which no button index equals, so nothing is spared.
    const double openButton = mainMenu ? TagNumber(mainMenu->Tag()) : -1;
    const auto members = window.Family(HoverFamily::MenuButton);
    for (size_t i = 0; i < members.size(); ++i) {
        HoverTarget* member = members[i];
        if (!member)
            continue;
        const bool wanted = int(i) == index;
        // For example, if the menu of button 2 is open and index is -1, button 2 is passed over
        // and stays highlighted while every other button goes off.
        if (!wanted && double(i) == openButton)
            continue; // the button of the open menu stays highlighted
        if (member->ImHigh() != wanted)
            member->SetImHigh(wanted);
    }
}

void Highlighter::SetFormControlHighlight(int index)
{
    const auto buttons = window.CaptionButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        CaptionButtonTarget* button = buttons[i];
        if (!button)
            continue;
        // Caption-bar button i shows picture i + 3 of the normal or highlighted list.
        const int picture = int(i) + 3;
        // The tag "1" means highlighted and "0" means normal. The picture and tag change only on a
        // transition, so a button whose tag reads as neither value is left as it is.
        const double state = TagNumber(button->Tag());
        if (int(i) == index) {
            if (state == 0) {
                button->SetPicture(pictures.Picture(HighlightedThemePictures, picture));
                button->SetTag(QStringLiteral("1"));
            }
        } else if (state == 1) {
            button->SetPicture(pictures.Picture(NormalThemePictures, picture));
            button->SetTag(QStringLiteral("0"));
        }
    }
}

void Highlighter::ClearVisible(HoverFamily family)
{
    // Only visible members are switched off; a hidden list keeps its flag.
    for (HoverTarget* member : window.Family(family))
        if (member && member->IsVisible() && member->ImHigh())
            member->SetImHigh(false);
}

void Highlighter::ClearScrollBarHighlights()
{
    // Scroll bars go through ForceLooseFocus rather than SetImHigh(false).
    for (HoverTarget* member : window.Family(HoverFamily::ScrollBar))
        if (member && member->ImHigh())
            member->ForceLooseFocus();
}

void Highlighter::ClearHighlights(int keepKind)
{
    if (startingUp)
        return;
    // Passing -1 switches each exclusive family off completely.
    SetExplorerButtonHighlight(-1);
    SetMenuButtonHighlight(-1);
    SetExplorerFrameHighlight(-1);
    SetFormControlHighlight(-1);
    SetToolButtonHighlight(-1);
    SetOtherToolHighlight(-1);
    SetCommandButtonHighlight(-1);
    SetFrameButtonHighlight(-1);
    SetOptionBoxHighlight(-1);
    ClearScrollBarHighlights();
    // keepKind spares one kind only. For example, KeepChatBox (3) still clears the lists, the
    // platform list, the tooltip and the menu focus, while KeepNothing (0) clears everything.
    if (keepKind != KeepLists) {
        ClearResultListHighlights();
        ClearFrameListHighlights();
    }
    if (keepKind != KeepPlatformList)
        ClearPlatformListHighlight();
    if (keepKind != KeepChatBox)
        ClearChatHighlights();
    if (keepKind != KeepToolTip)
        window.HideToolTip();
    if (keepKind != KeepMenuItem)
        HideMenuFocus();
}

void Highlighter::ClosePopups()
{
    // The submenu is closed before the main menu.
    if (PopupListTarget* list = window.DropDownList(); list && list->IsVisible())
        list->Hide();
    if (MenuBoxTarget* submenu = window.MenuBox(1))
        submenu->HideMenu();
    if (MenuBoxTarget* mainMenu = window.MenuBox(0))
        mainMenu->HideMenu();
}

void Highlighter::HideMenuFocus()
{
    MenuBoxTarget* mainMenu = window.MenuBox(0);
    MenuBoxTarget* submenu = window.MenuBox(1);
    // Only the innermost open menu loses its item focus. When the submenu is shown, the main
    // menu's focus is left alone.
    const bool submenuShown = submenu && submenu->IsVisible();
    if (!submenuShown && mainMenu && mainMenu->IsVisible())
        mainMenu->HideFocus();
    if (submenuShown)
        submenu->HideFocus();
}

void Highlighter::RecolorLightLabels()
{
    for (LightLabelTarget* label : window.LightLabels()) {
        if (!label)
            continue;
        const QString tag = label->Tag();
        int32_t colour = theme.theme_pitch;
        // The tag "¡" gives theme_invert and "False" gives theme_shadow. Any other tag, including
        // an empty one, gives theme_pitch.
        if (tag == QString(QChar(0x00A1))) // ¡
            colour = theme.theme_invert;
        else if (tag == QLatin1String("False"))
            colour = theme.theme_shadow;
        label->SetForeColor(ThemeColor(colour));
    }
}

} // namespace appearance
