// MenuBox set-up, alignment, held-open items, frame keys and item events.
#include "controls/menu_box.h"

#include "appearance/picture_loader.h"
#include "platform/forms/key_codes.h"

#include <QKeyEvent>
#include <cmath>

namespace controls {

using namespace platform::forms;

namespace {
// The frame sits 60 twips from the left and 15 from the top of the box; each item is 330 twips
// tall in the design layout.
constexpr double FrameLeft = 60;
constexpr double FrameTop = 15;
constexpr double DesignItemHeight = 330;

// Slots run from 0 to ItemCount - 1 (0-9); every public method taking an index checks it with
// this.
bool ValidSlot(int index)
{
    return index >= 0 && index < MenuBox::ItemCount;
}
}

MenuBox::MenuBox(const ControlContext& context, MenuBoxHost* host, QWidget* parent)
    : SkinnedControl(context, parent)
    , FrameImage(AddImage(QStringLiteral("FrameImage0")))
    , MenuBoxFrame(*new QWidget(this))
    , host(host)
{
    setFocusPolicy(Qt::StrongFocus);
    SetBackColor(design::Face);
    FrameImage.SetStretch(true);
    MenuBoxFrame.setObjectName(QStringLiteral("MenuBoxFrame"));
    MenuBoxFrame.setFocusPolicy(Qt::StrongFocus);
    MenuBoxFrame.setAutoFillBackground(true);
    MenuBoxFrame.installEventFilter(this);
    PlaceChild(MenuBoxFrame, FrameLeft, FrameTop, 2500, DesignItemHeight * ItemCount);
    // All ten items are created up front, stacked 330 twips apart. Each connection captures the
    // slot number i, so the box's Click and CleanOthers know which item raised them.
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = new MenuList(context, &MenuBoxFrame);
        item->setObjectName(QStringLiteral("MenuList%1").arg(i));
        item->MoveTwips(0, DesignItemHeight * i, 2500, DesignItemHeight);
        item->installEventFilter(this);
        items[size_t(i)] = item;
        connect(item, &MenuList::KeyPress, this, [this](int keyCode) {
            if (keyCode == KeyEscape)
                emit HideMe();
        });
        connect(item, &MenuList::Click, this, [this, i](int type, int cmd) { emit Click(i, type, cmd); });
        connect(item, &MenuList::ForceLooseFocus, this, &MenuBox::HideMe);
        connect(item, &MenuList::CleanOthers, this, [this, i] { Kill_StayOpenNow(i); });
        connect(item, &MenuList::MouseMoved, this, [this, i](int cmd) { ItemMouseMoved(i, cmd); });
    }
}

void MenuBox::Setup_Menu(const MenuItemSpec& spec)
{
    // An out-of-range index is ignored without any effect.
    if (!ValidSlot(spec.Index))
        return;
    MenuList& item = *items[size_t(spec.Index)];
    item.SetInUse(true);
    // An empty caption keeps whatever caption the slot already had.
    if (!spec.MenuCaption.isEmpty())
        item.SetCaption(spec.MenuCaption);
    item.SetStayOpen(spec.StayOpn);
    item.SetIsParent(spec.ParentLevel);
    item.SetCommandID(spec.CommandID);
    // A command outside the table is not available rather than a crash.
    const bool all = spec.ItemEnabled.size() <= 1;
    const bool known = spec.CommandID >= 0 && size_t(spec.CommandID) < spec.ItemEnabled.size();
    item.SetEnabled(all || (known && spec.ItemEnabled[size_t(spec.CommandID)]));
    if (spec.ImageNumber == -1)
        Check_Selection_Value(spec.Index, spec.CommandID);
    else
        item.SetMenuIcon(spec.ImageNumber);
    categories[size_t(spec.Index)] = spec.NewCategory;
    item.show();
    // Left and Up on the frame focus this slot; Clear_Entire_List puts it back to 0.
    lastSetupIndex = spec.Index;
}

void MenuBox::Align_MenuItems()
{
    const double pixel = Tpp();
    double top = 0;
    double width = 0;
    double frameHeight = 0;
    // Items are stacked from the top, each just under the bottom of the one before; category 1
    // adds one pixel. For example, with 330-twip items, 15 twips per pixel and category 1 on slot
    // 2, the tops are 0, 330 and 675.
    for (int i = 0; i < ItemCount; ++i) {
        MenuList& item = *items[size_t(i)];
        if (i > 0) {
            const MenuList& previous = *items[size_t(i - 1)];
            top = previous.TopTwips() + previous.ScaleHeight();
            if (categories[size_t(i)] == 1)
                top += pixel;
        }
        item.MoveTwips(0, top);
        width = std::max(width, item.SuggestedWidth().toDouble());
    }
    // Every item gets the widest suggested width. The frame's height ends at the bottom of the
    // last slot in use, or 0 if none is in use.
    for (MenuList* item : items) {
        item->ResizeTwips(width, item->ScaleHeight());
        if (item->InUse())
            frameHeight = item->TopTwips() + item->ScaleHeight();
    }
    PlaceChild(MenuBoxFrame, FrameLeft, FrameTop, width, frameHeight);
    // The box adds the frame's left offset plus one pixel to the width, and two pixels to the
    // height, and the texture is stretched over the result.
    ResizeTwips(width + FrameLeft + pixel, frameHeight + 2 * pixel);
    FrameImage.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void MenuBox::Clear_Entire_List()
{
    for (MenuList* item : items) {
        item->SetInUse(false);
        item->hide();
        item->Loose_Focus();
        item->SetCaption(QString());
    }
    // Captions are emptied too, so a later Setup_Menu with an empty caption leaves the slot blank.
    lastSetupIndex = 0;
}

int MenuBox::Give_Menu_Item_Top(int Index) const
{
    if (!ValidSlot(Index))
        return 0;
    // The item's top in twips, rounded to the nearest whole twip; an invalid index gives 0.
    return int(std::lround(items[size_t(Index)]->TopTwips()));
}

void MenuBox::Check_Selection_Value(int Index, int CommandID)
{
    if (!ValidSlot(Index))
        return;
    // For example, command 125 maps to test 5. Commands below 120 or above 143, or a missing host,
    // show the unchecked icon.
    const int test = CommandID - FirstCheckCommand;
    const bool selected = host && test >= 0 && test < 24 && host->TestSelected(test);
    items[size_t(Index)]->SetMenuIcon(selected ? CheckedIcon : UncheckedIcon);
}

void MenuBox::HideFocus()
{
    Kill_StayOpenNow(-1);
    MenuBoxFrame.setFocus(Qt::OtherFocusReason);
}

void MenuBox::Kill_StayOpenNow(int Exeption)
{
    // A call with the same exception as the last one is skipped until a different one comes in. -1
    // closes every held-open item; any other value spares that slot.
    if (Exeption == lastException)
        return;
    lastException = Exeption;
    for (int i = 0; i < ItemCount; ++i)
        if (i != Exeption)
            items[size_t(i)]->Dont_Stay_Open();
}

void MenuBox::ResetControl(int Index)
{
    for (MenuList* item : items)
        item->ResetControl();
    // Without the theme's texture the box's own colour shows as the border.
    QPixmap texture;
    // No theme folder yet (no theme applied): nothing to read, never a file
    // relative to the working folder.
    const QString folder = host ? host->ThemeFolder() : QString();
    if (!folder.isEmpty())
        texture = appearance::LoadPictureFile(folder + QStringLiteral("texture0.dat"));
    FrameImage.SetPicture(texture);
    const auto& theme = Theme();
    SetBackColor(Color(theme.theme_high));
    QPalette palette = MenuBoxFrame.palette();
    palette.setColor(QPalette::Window, Color(theme.theme_dark));
    MenuBoxFrame.setPalette(palette);
    // The menu number is kept for tooltip placement (menuNumber + 1) and for theme resets.
    // Clearing the list at the end hides all ten items.
    menuNumber = Index;
    tag = QStringLiteral("-2");
    Clear_Entire_List();
}

void MenuBox::OnGotFocus()
{
    // Focus goes to slot 0 whether or not it is in use.
    items[0]->setFocus(Qt::OtherFocusReason);
}

void MenuBox::ItemMouseMoved(int slot, int commandId)
{
    if (host) {
        // Every hover highlight except the menus' is cleared; a tooltip is shown only for an
        // enabled item.
        host->ClearHighlights(5);
        if (items[size_t(slot)]->Enabled())
            host->ShowToolTipAt(commandId, menuNumber + 1);
    }
}

bool MenuBox::HandleMenuKey(int keyCode)
{
    // Escape hides the menu, Left/Up focus the last item set up and Right/Down the first slot; any
    // other key is left to the frame (false).
    switch (keyCode) {
    case KeyEscape:
        emit HideMe();
        return true;
    case KeyLeft:
    case KeyUp:
        items[size_t(lastSetupIndex)]->setFocus(Qt::OtherFocusReason);
        return true;
    case KeyRight:
    case KeyDown:
        items[0]->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// Up and Down on an item move to the previous or next item in use, round the menu.
void MenuBox::MoveBetweenItems(int from, int step)
{
    for (int n = 1; n < ItemCount; ++n) {
        // Adding ItemCount keeps the value non-negative before the modulo: from 0 with step -1,
        // the first slot tried is (0 - 1 + 10) % 10 = 9. After nine tries without an item in use,
        // focus stays where it is.
        const int i = (from + step * n + ItemCount) % ItemCount;
        if (items[size_t(i)]->InUse()) {
            items[size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool MenuBox::eventFilter(QObject* watched, QEvent* event)
{
    // The frame gaining focus closes every held-open item; its keys are consumed only when
    // HandleMenuKey recognises them.
    if (watched == &MenuBoxFrame) {
        if (event->type() == QEvent::FocusIn)
            Kill_StayOpenNow(-1);
        else if (event->type() == QEvent::KeyPress)
            return HandleMenuKey(WindowsKeyCode(*static_cast<QKeyEvent*>(event)));
        return false;
    }
    // Only Up and Down on an item are consumed here; every other key still reaches the item, whose
    // KeyPress handles Escape.
    if (event->type() == QEvent::KeyPress) {
        const int code = WindowsKeyCode(*static_cast<QKeyEvent*>(event));
        for (int i = 0; i < ItemCount; ++i) {
            if (watched != items[size_t(i)] || (code != KeyUp && code != KeyDown))
                continue;
            MoveBetweenItems(i, code == KeyUp ? -1 : 1);
            return true;
        }
    }
    return false;
}

} // namespace controls
