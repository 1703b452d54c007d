// The window's own tooltip: the text of the command under the pointer, placed by
// where the pointer is and what it points at, while the QuickHelp switch is on.
#include "mainwindow/manager.h"

#include <QCoreApplication>

namespace mainwindow {

void Manager::ShowToolTipAt(int TipNumber, int Placement)
{
    auto& window = state.window;
    if (!OptionBox[14]->Value() || window.ExplorerAlignBusy)
        return;
    window.ExplorerAlignBusy = true;
    controls::ToolTipBox& box = *ToolTipBox;
    if (TipNumber == 0) {
        box.hide();
        window.ExplorerAlignBusy = false;
        return;
    }
    const QString text = state.texts.ToolTipText(TipNumber);
    if (text != window.LastTipText) {
        box.SetCaption(text);
        window.LastTipText = text;
    }
    if (box.Caption().isEmpty()) {
        box.hide();
        window.ExplorerAlignBusy = false;
        return;
    }
    // The pointer in the window's own coordinates, in twips.
    const QPoint local = mapFromGlobal(CursorPos());
    const double tpp = Tpp();
    const int32_t x = int32_t(std::lround(local.x() * tpp));
    const int32_t y = int32_t(std::lround(local.y() * tpp));
    const auto& px = state.core.pixelTwips;
    const QRect r = Twips(box);
    int32_t left = r.x();
    int32_t top = r.y();
    switch (Placement) {
    case 0:
        left = x;
        if (left + r.width() > ScaleWidthTwips())
            left = x - r.width();
        top = y + 4 * px.px8;
        break;
    case 1:
    case 2: {
        const QRect menu = Twips(*MenuBox[size_t(Placement - 1)]);
        left = menu.x() + menu.width() + px.px8;
        top = y;
        break;
    }
    case 3:
        left = x + 4 * px.px8;
        top = y;
        break;
    default:
        break;
    }
    Place(box, left, top, r.width(), r.height());
    if (box.isHidden()) {
        box.show();
        box.raise();
    }
    QCoreApplication::processEvents();
    window.ExplorerAlignBusy = false;
}

} // namespace mainwindow
