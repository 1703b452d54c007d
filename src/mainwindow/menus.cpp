// The top-level menu table, filling and placing the two menu boxes, closing them,
// and the window's key preview with its chords.
#include "mainwindow/menus.h"
#include "mainwindow/manager.h"

#include "platform/forms/key_codes.h"
#include "platform/forms/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {

using Row = TopMenuRow;
constexpr Row::Source LT = Row::LanguageText;
constexpr Row::Source TT = Row::TestText;
constexpr bool S = true; // opens a submenu
constexpr bool G = true; // gap above
constexpr bool O = true; // stays open
constexpr bool no = false;

// clang-format off
constexpr Row Table[] = {
    // The window menu: theme submenu, help, restore, maximise, to the task bar, exit.
    { -1, 0, 1, LT, 69, 11, S, no, no },
    { -1, 1, 2, LT, 70, 2, no, no, no },
    { -1, 2, 3, LT, 71, 1, no, G, no },
    { -1, 3, 4, LT, 72, 45, no, no, no },
    { -1, 4, 5, LT, 73, 46, no, no, no },
    { -1, 5, 6, LT, 74, 1, no, G, no },
    // The results document, ending with exit.
    { 0, 0, 10, LT, 75, 3, no, no, no },
    { 0, 1, 11, LT, 76, 4, no, no, no },
    { 0, 2, 12, LT, 77, 1, no, no, no },
    { 0, 3, 14, LT, 78, 5, no, G, no },
    { 0, 4, 15, LT, 79, 1, no, no, no },
    { 0, 5, 16, LT, 80, 1, no, no, no },
    { 0, 6, 13, LT, 81, 6, no, no, no },
    { 0, 7, 17, LT, 82, 7, no, G, no },
    { 0, 8, 18, LT, 83, 1, S, no, no },
    { 0, 9, 6, LT, 84, 1, no, G, no },
    // Chart switches (they stay open), user details, theme and language.
    { 1, 0, 20, LT, 85, 8, no, no, O },
    { 1, 1, 21, LT, 86, 9, no, no, O },
    { 1, 2, 22, LT, 87, 1, no, no, O },
    { 1, 3, 23, LT, 88, 10, no, G, no },
    { 1, 4, 24, LT, 89, 11, S, no, no },
    { 1, 5, 25, LT, 90, 1, S, no, no },
    { 1, 6, 26, LT, 91, 12, no, G, no },
    { 1, 7, 27, LT, 92, 1, no, no, no },
    // The network session.
    { 2, 0, 30, LT, 93, 30, no, no, no },
    { 2, 1, 31, LT, 94, 14, S, G, no },
    { 2, 2, 32, LT, 95, 15, no, no, no },
    { 2, 3, 33, LT, 96, 1, no, G, no },
    { 2, 4, 34, LT, 97, 16, S, no, no },
    { 2, 5, 36, LT, 99, 17, no, G, no },
    // The test groups, named by the second word of their first test, then the
    // selection files.
    { 3, 0, 40, TT, 48, 18, S, no, O },
    { 3, 1, 41, TT, 50, 19, S, no, O },
    { 3, 2, 42, TT, 52, 20, S, no, O },
    { 3, 3, 43, TT, 55, 21, S, no, O },
    { 3, 4, 44, TT, 59, 22, S, no, O },
    { 3, 5, 45, TT, 61, 23, S, no, O },
    { 3, 6, 46, TT, 64, 24, S, no, O },
    { 3, 7, 47, TT, 65, 25, S, no, O },
    { 3, 8, 48, TT, 68, 26, S, no, O },
    { 3, 9, 49, LT, 100, 27, S, G, O },
    // Running the tests.
    { 4, 0, 50, LT, 101, 28, no, no, no },
    { 4, 1, 51, LT, 102, 1, no, no, no },
    { 4, 2, 52, LT, 103, 29, no, no, no },
    { 4, 3, 53, LT, 104, 13, no, G, no },
    { 4, 4, 54, LT, 105, 31, no, no, no },
    // Tools and settings.
    { 5, 0, 60, LT, 106, 32, no, no, no },
    { 5, 1, 61, LT, 107, 1, no, G, no },
    { 5, 2, 62, LT, 108, 33, no, no, no },
    { 5, 3, 63, LT, 109, 34, no, no, no },
    { 5, 4, 64, LT, 110, 35, no, no, no },
    { 5, 5, 65, LT, 111, 36, no, G, no },
    // Centre the open dialog, then pages 0 to 5.
    { 6, 0, 70, LT, 112, 37, no, no, no },
    { 6, 1, 71, LT, 1, 38, no, G, no },
    { 6, 2, 72, LT, 2, 39, no, no, no },
    { 6, 3, 73, LT, 3, 40, no, no, no },
    { 6, 4, 74, LT, 4, 41, no, no, no },
    { 6, 5, 75, LT, 5, 57, no, no, no },
    { 6, 6, 76, LT, 6, 71, no, G, no },
    // Help.
    { 7, 0, 80, LT, 113, 2, no, no, no },
    { 7, 1, 81, LT, 114, 1, no, no, no },
    { 7, 2, 82, LT, 115, 42, no, no, no },
    { 7, 3, 83, LT, 116, 56, no, G, no },
    { 7, 4, 84, LT, 117, 43, S, no, no },
    { 7, 5, 85, LT, 118, 44, no, G, no },
    { 7, 6, 86, LT, 119, 1, no, no, no },
};
// clang-format on

constexpr int SubmenuBox = 1;
constexpr int MainMenuBox = 0;
constexpr int MenuTitleFocus = 1;
constexpr int KeepToolTip = 4;
constexpr int ClosedTag = -1;

// A control's place in the window's own coordinates, in twips.
QRectF InWindow(const QWidget& control, const Manager& window)
{
    const double tpp = window.Tpp();
    const QPoint at = control.mapTo(&window, QPoint(0, 0));
    return QRectF(at.x() * tpp, at.y() * tpp, control.width() * tpp, control.height() * tpp);
}

// The letter a key stands for; null for keys that are not letters or digits.
QChar KeyLetter(const QKeyEvent& event)
{
    const int key = event.key();
    if (key <= 0 || key > 0xffff)
        return QChar();
    const QChar letter { char16_t(key) };
    return letter.isLetterOrNumber() ? letter : QChar();
}

} // namespace

std::span<const TopMenuRow> TopMenuTable()
{
    return Table;
}

std::vector<TopMenuRow> TopMenuRows(int menu)
{
    std::vector<TopMenuRow> rows;
    for (const TopMenuRow& row : Table)
        if (row.menu == menu)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.slot < b.slot; });
    return rows;
}

QString TopMenuCaption(const TopMenuRow& row, const appearance::TextTables& texts)
{
    if (row.source == Row::TestText)
        return row.text >= 0 && row.text < int(texts.testTexts.size()) ? texts.testTexts[size_t(row.text)]
                                                                       : QString();
    return texts.LanguageText(row.text);
}

Menus::Menus(Manager& window)
    : window(window)
{
    // Each box knows its own number: its item tooltips go beside it.
    for (int i = 0; i < int(window.MenuBox.size()); ++i) {
        window.MenuBox[size_t(i)]->ResetControl(i);
        window.MenuBox[size_t(i)]->SetTag(QString::number(ClosedTag));
    }
    // The key preview: every key-down reaches the window before its controls.
    qApp->installEventFilter(this);
}

Menus::~Menus()
{
    qApp->removeEventFilter(this);
}

void Menus::BuildTopMenu(int Menu)
{
    controls::MenuBox& box = *window.MenuBox[MainMenuBox];
    box.Clear_Entire_List();
    const std::vector<bool>& enabled = window.State().window.CommandEnabled;
    for (const TopMenuRow& row : TopMenuRows(Menu)) {
        controls::MenuItemSpec item;
        item.Index = row.slot;
        item.CommandID = row.command;
        item.MenuCaption = TopMenuCaption(row, window.State().texts);
        item.ImageNumber = row.picture;
        item.ParentLevel = row.submenu;
        item.NewCategory = row.gap ? 1 : 0;
        item.ItemEnabled = enabled;
        item.StayOpn = row.stayOpen;
        box.Setup_Menu(item);
    }
}

void Menus::ShowMenu(int Item, int Kind)
{
    const auto& px = window.State().core.pixelTwips;
    controls::MenuBox* box = nullptr;
    double left = 0;
    double top = 0;
    if (Kind == TopMenuPlacement && (Item < WindowMenu || Item > LastTopMenu)) {
        // No such menu: the box is emptied and stays closed rather than showing bare.
        BuildTopMenu(Item);
    } else if (Kind == TopMenuPlacement) {
        box = window.MenuBox[MainMenuBox];
        BuildTopMenu(Item);
        box->Align_MenuItems();
        HideMenu(SubmenuBox);
        box->SetTag(QString::number(Item));
        if (Item == WindowMenu) {
            const QRectF icon = InWindow(*window.FormIcon, window);
            left = icon.left();
            top = icon.top() + icon.height();
        } else if (controls::MenuButton* title = Element(window.MenuButton, Item)) {
            // The box overlaps the title's bottom edge by one pixel.
            const QRectF button = InWindow(*title, window);
            left = button.left();
            top = button.top() + button.height() - px.px1;
        }
    } else if (Kind >= BesideMenuItem && Kind <= AtPointer) {
        box = window.MenuBox[SubmenuBox];
        box->Align_MenuItems();
        box->SetTag(QString::number(Item));
        const QRectF size = InWindow(*box, window);
        switch (Kind) {
        case BesideMenuItem: {
            const controls::MenuBox& menu = *window.MenuBox[MainMenuBox];
            const QRectF open = InWindow(menu, window);
            left = open.left() + open.width();
            top = open.top() + menu.Give_Menu_Item_Top(Item);
            break;
        }
        case OnOtherTool:
            if (controls::ToolButton* tool = Element(window.OtherTool, Item)) {
                const QRectF button = InWindow(*tool, window);
                left = button.left();
                top = button.top();
            }
            break;
        case BesideExplorerButton:
            if (controls::ExplorerButton* button = Element(window.ExplorerButton, Item)) {
                const int frameIndex = ExplorerButtonFrame(Item);
                if (controls::ExplorerFrame* frame = Element(window.ExplorerFrame, frameIndex)) {
                    const QRectF holder = InWindow(*frame, window);
                    left = holder.left() + holder.width();
                }
                top = InWindow(*button, window).top();
            }
            break;
        case AtPointer: {
            const double tpp = window.Tpp();
            const QPoint pointer = window.mapFromGlobal(window.CursorPos());
            left = pointer.x() * tpp - size.width();
            top = pointer.y() * tpp - size.height();
            break;
        }
        default:
            break;
        }
    }
    if (box) {
        PlaceInWindow(*box, left, top, Kind);
        box->show();
        box->raise();
        box->setFocus(Qt::OtherFocusReason);
    }
    window.ClearHighlights(KeepToolTip);
}

// A box that would reach past the window's edge is moved back inside, so every
// item can be seen and clicked; a submenu that does not fit right of its menu
// opens on the menu's left instead.
void Menus::PlaceInWindow(QWidget& box, double left, double top, int Kind)
{
    const double tpp = window.Tpp();
    const double width = box.width() * tpp;
    const double height = box.height() * tpp;
    const double windowWidth = window.ScaleWidth();
    const double windowHeight = window.ScaleHeight();
    if (Kind == BesideMenuItem && left + width > windowWidth) {
        const QRectF open = InWindow(*window.MenuBox[MainMenuBox], window);
        left = open.left() - width;
    }
    left = std::max(0.0, std::min(left, windowWidth - width));
    top = std::max(0.0, std::min(top, windowHeight - height));
    box.move(platform::forms::TwipsToPixels(left, tpp), platform::forms::TwipsToPixels(top, tpp));
}

void Menus::HideMenu(int Box)
{
    controls::MenuBox* box = Element(window.MenuBox, Box);
    if (!box)
        return;
    if (Box == MainMenuBox) {
        bool isNumber = false;
        const int opener = box->Tag().toInt(&isNumber);
        if (isNumber && opener >= 0 && opener <= LastTopMenu)
            window.FocusControl(MenuTitleFocus, opener);
    }
    const bool wasOpen = box->isVisible();
    box->SetTag(QString::number(ClosedTag));
    box->hide();
    // The title of a menu that closed keeps the focus but not the open-menu look;
    // the pointer, if it still rests there, lights it again on its next move.
    if (Box == MainMenuBox && wasOpen)
        window.SetMenuButtonHighlight(-1);
}

void Menus::HandleAltKeys(int KeyCode)
{
    // Remembered first: the window command may let other events run.
    const int previous = lastKeyCode;
    lastKeyCode = KeyCode;
    if (previous != AltKeyCode)
        return;
    if (KeyCode == F4KeyCode)
        window.WindowCommand(4);
    else if (KeyCode == F3KeyCode)
        window.WindowCommand(2);
}

bool Menus::AccessKey(QChar letter)
{
    if (letter.isNull())
        return false;
    const QChar wanted = letter.toUpper();
    std::vector<int> matches;
    for (int n = 0; n < int(window.MenuButton.size()); ++n) {
        const controls::MenuButton& title = *window.MenuButton[size_t(n)];
        // The title shows "&" and then its caption.
        const QString caption = title.MuBLabel.Caption().mid(1);
        if (!caption.isEmpty() && caption.at(0).toUpper() == wanted && title.isVisible() && title.isEnabled())
            matches.push_back(n);
    }
    if (matches.empty())
        return false;
    int chosen = matches.front();
    const controls::MenuBox& mainMenu = *window.MenuBox[MainMenuBox];
    if (mainMenu.isVisible()) {
        const auto open = std::find(matches.begin(), matches.end(), mainMenu.Tag().toInt());
        if (open != matches.end() && open + 1 != matches.end())
            chosen = *(open + 1);
    }
    MenuButtonClicked(chosen);
    return true;
}

void Menus::MenuButtonClicked(int n)
{
    window.ClosePopups();
    window.SetMenuButtonHighlight(n);
    ShowMenu(n, TopMenuPlacement);
}

void Menus::BoxHideRequest(int n)
{
    // A submenu never stays open without its menu.
    if (n == MainMenuBox)
        HideMenu(SubmenuBox);
    HideMenu(n);
    if (n > 0)
        if (controls::MenuBox* below = Element(window.MenuBox, n - 1); below && below->isVisible())
            below->HideFocus();
}

void Menus::CloseForTheme()
{
    HideMenu(SubmenuBox);
    HideMenu(MainMenuBox);
}

bool Menus::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window first and its focused control after; the window's
    // own turn is the preview.
    if (event->type() != QEvent::KeyPress || watched != window.windowHandle())
        return false;
    // A question holds the keyboard: no menu opens behind it.
    if (window.Frames().KeyboardHolder() >= 0)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    HandleAltKeys(platform::forms::WindowsKeyCode(key));
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return AccessKey(KeyLetter(key));
    return false;
}

} // namespace mainwindow
