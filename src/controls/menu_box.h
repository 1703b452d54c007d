// MenuBox: the pop-up menu of the main window: a textured box whose frame holds
// ten MenuList items, of which a menu uses the first few. It turns its items'
// events into its own Click and HideMe, keeps at most one item held open, handles
// the keys that reach its frame and asks its window for an item's tooltip.
#pragma once

#include "controls/menu_list.h"
#include "controls/skinned_control.h"
#include "controls/window_services.h"

#include <array>
#include <vector>

namespace controls {

// What a menu box reads of and asks of the window that owns it. Its tooltips go
// through the window's one ShowToolTipAt, placed beside menu box Placement - 1.
class MenuBoxHost : public ToolTipHost {
public:
    // The current theme's folder, ending in "/": it holds the menu texture.
    virtual QString ThemeFolder() const = 0;
    // Whether test `test` (0-23) is selected; check items show it.
    virtual bool TestSelected(int test) const = 0;
    // Clears every hover highlight except those of kind KeepKind (5: the menus).
    virtual void ClearHighlights(int KeepKind) = 0;
};

// The arguments of Setup_Menu for one item.
struct MenuItemSpec {
    int Index = 0;
    int CommandID = 0;
    QString MenuCaption;
    int ImageNumber = 0; // -1: a check item for test CommandID - 120
    bool ParentLevel = false;
    int NewCategory = 0; // 1: one pixel of gap above the item
    // Indexed by command; a table with at most one entry enables every item.
    std::vector<bool> ItemEnabled;
    bool StayOpn = false;
};

class MenuBox : public SkinnedControl {
    Q_OBJECT
public:
    static constexpr int ItemCount = 10;
    static constexpr int CheckedIcon = 67;
    static constexpr int UncheckedIcon = 68;
    static constexpr int FirstCheckCommand = 120;

    // host may be null: no tooltips, no highlight clearing, no texture, nothing selected.
    explicit MenuBox(const ControlContext& context, MenuBoxHost* host = nullptr, QWidget* parent = nullptr);

    void Setup_Menu(const MenuItemSpec& item);
    void Align_MenuItems();
    void Clear_Entire_List();
    int Give_Menu_Item_Top(int Index) const;
    void Check_Selection_Value(int Index, int CommandID);
    void HideFocus();
    void Kill_StayOpenNow(int Exeption);
    void ResetControl(int Index);
    // A theme change resets the box as the menu it is now.
    void ResetControl() override { ResetControl(menuNumber); }

    // The general-purpose tag the window records the open menu in.
    void SetTag(const QString& value) { tag = value; }
    const QString& Tag() const { return tag; }
    int MenuNumber() const { return menuNumber; }
    int LastSetupIndex() const { return lastSetupIndex; }

    MenuList& Item(int index) { return *items[size_t(index)]; }

    platform::forms::Image& FrameImage;
    QWidget& MenuBoxFrame;

signals:
    void Click(int ClickIndex, int ClickType, int MenuCmdID);
    void HideMe();

protected:
    void OnGotFocus() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was one of the frame's.
    bool HandleMenuKey(int keyCode);
    void MoveBetweenItems(int from, int step);
    void ItemMouseMoved(int slot, int commandId);

    MenuBoxHost* host;
    std::array<MenuList*, ItemCount> items {};
    std::array<int, ItemCount> categories {};
    QString tag;
    int menuNumber = 0;
    int lastSetupIndex = 0;
    int lastException = 0;
};

} // namespace controls
