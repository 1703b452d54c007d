// The submenu box of the main window opened where its command was clicked, and
// the theme and language folders the commands offer.
#include "mainwindow/manager.h"

#include <algorithm>

namespace mainwindow {

namespace {

const appearance::FolderList& NoFolders()
{
    static const appearance::FolderList none;
    return none;
}

} // namespace

const appearance::FolderList& Manager::ThemeList() const
{
    return themes ? themes->ThemeList() : NoFolders();
}

const appearance::FolderList& Manager::LanguageList() const
{
    return languages ? languages->LanguageList() : NoFolders();
}

void Manager::ShowMenu(int n, int kind)
{
    if (kind < 2 || kind > 5) {
        ClearHighlights(0);
        return;
    }
    controls::MenuBox& box = *MenuBox[1];
    box.Align_MenuItems();
    QPoint at = mapFromGlobal(CursorPos());
    switch (kind) {
    case 2: {
        controls::MenuBox& main = *MenuBox[0];
        if (main.isVisible() && n >= 0 && n < controls::MenuBox::ItemCount)
            at = QPoint(main.geometry().right() + 1, main.Item(n).mapTo(this, QPoint(0, 0)).y());
        break;
    }
    case 3:
        if (controls::ToolButton* button = Element(OtherTool, n))
            at = button->mapTo(this, QPoint(0, 0));
        break;
    case 4:
        if (controls::ExplorerButton* button = Element(ExplorerButton, n))
            at = button->mapTo(this, QPoint(button->width(), 0));
        break;
    default:
        break;
    }
    // The box stays inside the window.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - box.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - box.height())));
    box.move(at);
    box.SetTag(QString::number(n));
    box.show();
    box.raise();
}

} // namespace mainwindow
