// What the hover-highlight routines see of the main window: each control family
// as a list of hover targets, the caption buttons, the light labels, the two menu
// boxes and the shared drop-down list.
#include "mainwindow/window_hover.h"

namespace mainwindow {

namespace {
using appearance::HoverFamily;

// Lets the highlighter use a menu box by its index. Each call looks the box up in the window's
// MenuBox array again, and hiding goes through Manager::HideMenu rather than through the box
// itself.
class MenuBoxAdapter : public appearance::MenuBoxTarget {
public:
    MenuBoxAdapter(Manager& window, int index)
        : window(window)
        , index(index)
    {
    }
    virtual ~MenuBoxAdapter() = default;
    bool IsVisible() const override { return Box().isVisible(); }
    QString Tag() const override { return Box().Tag(); }
    void HideMenu() override { window.HideMenu(index); }
    void HideFocus() override { Box().HideFocus(); }

private:
    // Has no bounds check, so index must lie within MenuBox; BuildHighlighting only creates
    // adapters for 0 to counts::MenuBox - 1.
    controls::MenuBox& Box() const { return *window.MenuBox[size_t(index)]; }
    Manager& window;
    int index;
};

// Presents the window's shared WriteBoxList as a popup list; hiding it closes its popup.
class DropDownAdapter : public appearance::PopupListTarget {
public:
    explicit DropDownAdapter(controls::WriteBoxList& list)
        : list(list)
    {
    }
    virtual ~DropDownAdapter() = default;
    bool IsVisible() const override { return list.isVisible(); }
    void Hide() override { list.ClosePopup(); }

private:
    controls::WriteBoxList& list;
};
}

void Manager::BuildHighlighting()
{
    // A call replaces any earlier hover object, and the targets are registered again from the
    // window's current control arrays.
    hover = std::make_unique<WindowHover>(*this);
    WindowHover& h = *hover;
    h.AddAll(HoverFamily::ExplorerButton, ExplorerButton);
    h.AddAll(HoverFamily::MenuButton, MenuButton);
    h.AddAll(HoverFamily::ExplorerFrame, ExplorerFrame);
    h.AddAll(HoverFamily::ToolButton, ToolButton);
    h.AddAll(HoverFamily::OtherTool, OtherTool);
    h.AddAll(HoverFamily::CommandButton, CommandButton);
    h.AddAll(HoverFamily::FrameButton, FrameButton);
    h.AddAll(HoverFamily::OptionBox, OptionBox);
    h.AddAll(HoverFamily::FrameList, FrameList);
    h.AddAll(HoverFamily::PlatformList, PlatInfoCplxList);
    h.AddAll(HoverFamily::ChatBox, ChatterBox);
    // Scroll bars go in one at a time through an adapter; the other families are added whole with
    // AddAll.
    for (controls::VScrollButton* bar : VScrollButton)
        h.Add<appearance::ScrollBarHoverAdapter<controls::VScrollButton>>(HoverFamily::ScrollBar, *bar);
    for (PlainImage* button : FormControl)
        h.captionButtons.push_back(button);
    for (PlainLabel* label : LightLabel)
        h.lightLabels.push_back(label);
    for (int i = 0; i < counts::MenuBox; ++i) {
        // Each adapter is held by a shared_ptr in keep, so the raw pointers in menuBoxes and
        // dropDown stay valid for as long as the hover object lives.
        auto adapter = std::make_shared<MenuBoxAdapter>(*this, i);
        h.keep.push_back(adapter);
        h.menuBoxes.push_back(adapter.get());
    }
    auto list = std::make_shared<DropDownAdapter>(*WriteBoxList);
    h.keep.push_back(list);
    h.dropDown = list.get();
    // Built last, after every target is registered.
    highlighter
        = std::make_unique<appearance::Highlighter>(h, state.theme, state.pictures, state.core.startingUp);
}

appearance::HighlightWindow& Manager::HoverView()
{
    // hover is set by BuildHighlighting, and this dereferences it, so that must have run first.
    return *hover;
}

Manager::~Manager() = default;

} // namespace mainwindow
