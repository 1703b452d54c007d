// The mouse-over highlight of the main window's control families: at most one
// element of a family is highlighted, the lists, chat box and scroll bars are
// switched off from here, and the pop-ups (the shared drop-down list and the two
// menu boxes) are closed. The window hands over its members through
// HighlightWindow; HoverAdapter wraps any control with ImHigh.
#pragma once

#include "appearance/picture_loader.h"
#include "appearance/theme_settings.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <span>

namespace appearance {

// One member of a family: a control with a hover flag.
class HoverTarget {
public:
    virtual bool ImHigh() const = 0;
    virtual void SetImHigh(bool value) = 0;
    virtual bool IsVisible() const = 0;
    // Scroll bars drop their highlight this way; others simply switch it off.
    virtual void ForceLooseFocus() { SetImHigh(false); }

protected:
    ~HoverTarget() = default;
};

// A caption-bar button: a plain image whose Tag ("1" or "0") holds its state.
class CaptionButtonTarget {
public:
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString& tag) = 0;
    virtual void SetPicture(const QPixmap& picture) = 0;

protected:
    ~CaptionButtonTarget() = default;
};

// A menu box: its Tag holds the index of the menu bar button whose menu is open
// (negative for none; kept on menu box 0).
class MenuBoxTarget {
public:
    virtual bool IsVisible() const = 0;
    virtual QString Tag() const = 0;
    virtual void HideMenu() = 0;
    virtual void HideFocus() = 0;

protected:
    ~MenuBoxTarget() = default;
};

// The shared drop-down list of the text fields.
class PopupListTarget {
public:
    virtual bool IsVisible() const = 0;
    virtual void Hide() = 0;

protected:
    ~PopupListTarget() = default;
};

// A label whose Tag chooses its text colour ("¡" inverted, "False" greyed).
class LightLabelTarget {
public:
    virtual QString Tag() const = 0;
    virtual void SetForeColor(const QColor& colour) = 0;

protected:
    ~LightLabelTarget() = default;
};

enum class HoverFamily {
    ExplorerButton,
    MenuButton,
    ExplorerFrame,
    ToolButton,
    OtherTool,
    CommandButton,
    FrameButton,
    OptionBox,
    ResultList, // the ComplexList of every test
    FrameList, // the lists of the dialogs and the chat user list
    PlatformList,
    ChatBox,
    ScrollBar, // the window's own VScrollButtons
};

// What the routines need of the main window. A null member is skipped.
class HighlightWindow {
public:
    virtual std::span<HoverTarget* const> Family(HoverFamily family) = 0;
    virtual std::span<CaptionButtonTarget* const> CaptionButtons() = 0;
    virtual std::span<LightLabelTarget* const> LightLabels() = 0;
    // Menu box 0 (the main menu) or 1 (the submenu); null when the window has none.
    virtual MenuBoxTarget* MenuBox(int index) = 0;
    virtual PopupListTarget* DropDownList() = 0;
    // Hides the tooltip box (a tooltip request with tip number 0).
    virtual void HideToolTip() = 0;

protected:
    ~HighlightWindow() = default;
};

// The hover members of a control that has ImHigh, SetImHigh and isVisible.
template <typename Control> class HoverAdapter : public HoverTarget {
public:
    explicit HoverAdapter(Control& control)
        : control(control)
    {
    }
    virtual ~HoverAdapter() = default;
    bool ImHigh() const override { return control.ImHigh(); }
    void SetImHigh(bool value) override { control.SetImHigh(value); }
    bool IsVisible() const override { return control.isVisible(); }

protected:
    Control& control;
};

// The same for a scroll bar, which lets go of its highlight with ForceLooseFocus.
template <typename Control> class ScrollBarHoverAdapter : public HoverAdapter<Control> {
public:
    using HoverAdapter<Control>::HoverAdapter;
    void ForceLooseFocus() override { this->control.ForceLooseFocus(); }
};

// What ClearHighlights leaves alone.
enum KeepKind : int {
    KeepNothing = 0,
    KeepLists = 1, // result and frame lists
    KeepPlatformList = 2,
    KeepChatBox = 3,
    KeepToolTip = 4,
    KeepMenuItem = 5, // the item highlight of the open menu
};

class Highlighter {
public:
    Highlighter(HighlightWindow& window, const ThemeSettings& theme, const PictureLoader& pictures,
        const bool& startingUp);

    // The exclusive rule: element index of the family on, every other one off; -1 or
    // an index that names no element switches the family off. Only changes are written.
    void SetExplorerButtonHighlight(int index) { SetFamilyHighlight(HoverFamily::ExplorerButton, index); }
    void SetExplorerFrameHighlight(int index) { SetFamilyHighlight(HoverFamily::ExplorerFrame, index); }
    void SetFormControlHighlight(int index);
    // The button whose menu is open keeps its highlight.
    void SetMenuButtonHighlight(int index);
    void SetToolButtonHighlight(int index) { SetFamilyHighlight(HoverFamily::ToolButton, index); }
    void SetOtherToolHighlight(int index) { SetFamilyHighlight(HoverFamily::OtherTool, index); }
    void SetCommandButtonHighlight(int index) { SetFamilyHighlight(HoverFamily::CommandButton, index); }
    void SetFrameButtonHighlight(int index) { SetFamilyHighlight(HoverFamily::FrameButton, index); }
    void SetOptionBoxHighlight(int index) { SetFamilyHighlight(HoverFamily::OptionBox, index); }
    // Any of the eight ImHigh families (not the lists, chat box or scroll bars).
    void SetFamilyHighlight(HoverFamily family, int index);

    void ClearResultListHighlights() { ClearVisible(HoverFamily::ResultList); }
    void ClearFrameListHighlights() { ClearVisible(HoverFamily::FrameList); }
    void ClearPlatformListHighlight() { ClearVisible(HoverFamily::PlatformList); }
    void ClearChatHighlights() { ClearVisible(HoverFamily::ChatBox); }
    void ClearScrollBarHighlights();

    // Every highlight off but the kind kept; nothing while the program starts up.
    void ClearHighlights(int keepKind);
    void ClosePopups();
    // Switches off the item highlight of the innermost open menu.
    void HideMenuFocus();
    // Each light label's text colour from its Tag.
    void RecolorLightLabels();

private:
    void ClearVisible(HoverFamily family);

    HighlightWindow& window;
    const ThemeSettings& theme;
    const PictureLoader& pictures;
    const bool& startingUp;
};

} // namespace appearance
