// The main window's menus: the items of the window menu and of the eight menu-bar
// menus as data, the main menu box filled from them, both menu boxes opened at
// their places and closed again, and the window's key chords (Alt+F4, Alt+F3 and
// Alt with the first letter of a menu title). A key preview on the window sees
// every key-down before the control that has the focus.
#pragma once

#include "appearance/text_tables.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <span>
#include <vector>

namespace mainwindow {

class Manager;

// Menu numbers: the window menu of the title-bar icon, then menu-bar menus 0-7.
inline constexpr int WindowMenu = -1;
inline constexpr int LastTopMenu = 7;

// Where ShowMenu places a box.
enum MenuPlacement : int {
    TopMenuPlacement = 1, // menu box 0 under its menu title or the window icon
    BesideMenuItem = 2, // menu box 1 right of item Item of the open menu
    OnOtherTool = 3, // menu box 1 over second tool-bar button Item
    BesideExplorerButton = 4, // menu box 1 beside explorer button Item
    AtPointer = 5, // menu box 1 with its bottom-right corner at the pointer
};

// Window key codes the chords use.
inline constexpr int AltKeyCode = 18;
inline constexpr int F3KeyCode = 114;
inline constexpr int F4KeyCode = 115;

// One item of a top-level menu.
struct TopMenuRow {
    enum Source { LanguageText, TestText };
    int menu; // -1 to 7
    int slot; // 0 to 9
    int command; // the item's CommandId
    Source source; // where the caption comes from
    int text; // the language text number, or the entry of TestTexts
    int picture; // colour icon number
    bool submenu; // opens a submenu: the arrow shows
    bool gap; // one pixel of gap above the item
    bool stayOpen; // the menu stays open after the item is clicked
};

// Every row of every top-level menu, menu by menu and slot by slot.
std::span<const TopMenuRow> TopMenuTable();
// The rows of one menu in slot order; none for a number outside -1 to 7.
std::vector<TopMenuRow> TopMenuRows(int menu);
QString TopMenuCaption(const TopMenuRow& row, const appearance::TextTables& texts);

class Menus : public QObject {
public:
    explicit Menus(Manager& window);
    ~Menus() override;
    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    // Fills menu box 0 with the items of top-level menu Menu, enabled from the
    // window's CommandEnabled; any other number leaves the box empty.
    void BuildTopMenu(int Menu);
    // Kind 1 opens top-level menu Item in menu box 0; kinds 2-5 open menu box 1,
    // which the caller filled, placed by Kind (Item names the menu item, tool
    // button, explorer button or chat button it belongs to). Any other Kind opens
    // nothing. Every kind clears the hover highlights but the tooltip's.
    void ShowMenu(int Item, int Kind);
    // Closes menu box Box (0 or 1); closing the main menu gives the focus back to
    // the menu title that opened it.
    void HideMenu(int Box);
    // Every key-down of the window: Alt then F4 asks the exit question, Alt then F3
    // hides the window to its task-bar button.
    void HandleAltKeys(int KeyCode);
    // Alt held with the first letter of a menu title opens that menu; pressed again
    // it opens the next title with the same letter. True when a menu opened.
    bool AccessKey(QChar letter);
    // The key code of the previous key-down the window saw; 0 at first.
    int LastKeyCode() const { return lastKeyCode; }

    // A click on menu title n.
    void MenuButtonClicked(int n);
    // Menu box n asked to close (Esc, or an item that closes the menu was chosen).
    void BoxHideRequest(int n);
    // Both boxes close before a theme resets them (the reset would empty them).
    void CloseForTheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceInWindow(QWidget& box, double left, double top, int Kind);

    Manager& window;
    int lastKeyCode = 0;
};

} // namespace mainwindow
