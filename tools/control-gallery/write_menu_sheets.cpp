// Gallery sheets of the text box with its shared drop-down list, the menu-bar
// button, the menu item and the pop-up menu.
#include "controls/menu_box.h"
#include "controls/menu_button.h"
#include "controls/menu_list.h"
#include "controls/write_box.h"
#include "controls/write_box_list.h"
#include "gallery.h"

#include <QKeyEvent>

namespace gallery {
namespace {

// Every text box takes the same rectangle, 150,150 by 3600 by 270. The code string and the locked
// flag go to WriteProperty, with the third and fourth flags off.
controls::WriteBox& MakeWriteBox(ControlWorld& world, QWidget& parent, const QString& code, bool locked)
{
    auto* box = &Place<controls::WriteBox>(world, parent, { 150, 150, 3600, 270 });
    box->WriteProperty(code, locked, false, false);
    return *box;
}

bool WriteBoxes(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("WriteBox"));
    controls::WriteBox& plain = MakeWriteBox(world, sheet.Page(), QString(), false);
    plain.SetText(QStringLiteral("Workstation 7"));
    sheet.Add(QStringLiteral("plain box (no drop-down parent)"), plain);
    // Each entry is added with the second string "9"; only the caption on the sheet tells this box
    // apart from the plain one.
    controls::WriteBox& list = MakeWriteBox(world, sheet.Page(), QStringLiteral("cb14"), true);
    for (const char* entry : { "Compression: best", "Compression: fast", "No compression" })
        list.DDList_Add(QString::fromUtf8(entry), QStringLiteral("9"));
    sheet.Add(QStringLiteral("drop-down list (read-only field, arrow)"), list);
    controls::WriteBox& combo = MakeWriteBox(world, sheet.Page(), QStringLiteral("fh2"), false);
    combo.DDList_Add(QStringLiteral("Results page"), QStringLiteral("1"));
    combo.SetText(QStringLiteral("http://www.example.invalid/"));
    sheet.Add(QStringLiteral("combo box with typed text"), combo);
    controls::WriteBox& password = MakeWriteBox(world, sheet.Page(), QString(), false);
    // WriteProperty is called a second time with the fourth flag on, after MakeWriteBox has
    // already set it up, to get the password mask.
    password.WriteProperty(QString(), false, false, true);
    password.SetText(QStringLiteral("secret"));
    sheet.Add(QStringLiteral("password mask"), password);
    controls::WriteBox& bold = MakeWriteBox(world, sheet.Page(), QString(), true);
    // The third flag is turned on together with the locked flag, giving the bold read-only box.
    bold.WriteProperty(QString(), true, true, false);
    bold.SetText(QStringLiteral("Bold, read-only"));
    sheet.Add(QStringLiteral("bold"), bold);
    controls::WriteBox& disabled = MakeWriteBox(world, sheet.Page(), QStringLiteral("cb14"), true);
    disabled.DDList_Add(QStringLiteral("Disabled entry"), QStringLiteral("0"));
    // The box is disabled after its entry is added, so the disabled look is shown with a value
    // present.
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled"), disabled);
    controls::WriteBox& markup = MakeWriteBox(world, sheet.Page(), QString(), false);
    // The entry's text carries markup and doubled and single ampersands, and an empty second
    // string.
    markup.DDList_Add(QStringLiteral("<b>Peer</b> R&&D & co"), QString());
    sheet.Add(QStringLiteral("entry text from outside, shown as it stands"), markup);
    return sheet.Save(folder);
}

bool DropDowns(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("WriteBoxList"));
    // Each call builds a 270 by 130 area with the page's palette. The list has room to drop below
    // the box, and its background matches the page.
    auto open = [&](int entries, int selected, const QString& name) {
        auto* area = new QWidget(&sheet.Page());
        area->setAutoFillBackground(true);
        area->setPalette(sheet.Page().palette());
        area->resize(270, 130);
        controls::WriteBox& box = MakeWriteBox(world, *area, QStringLiteral("cb2"), true);
        for (int i = 0; i < entries; ++i)
            box.DDList_Add(QStringLiteral("%1 users per chart").arg(i + 1), QString::number(i + 1));
        // The entry is selected before the list is served, so the open list shows that entry as
        // selected.
        box.SwitchToIndex(selected);
        // The list is created with a null second argument and the area as its parent, so it is
        // drawn inside the area. Serve then ties it to this box with 24.
        auto* list = new controls::WriteBoxList(world.Context(), nullptr, area);
        list->ResetControl();
        list->Serve(box, 24);
        // The box's own DropClick signal is emitted with its list and current index. It comes
        // after Serve, so the list already serves this box when the signal arrives.
        emit box.DropClick(box.DropDownList(), box.ListIndex());
        sheet.Add(name, *area);
    };
    open(5, 2, QStringLiteral("open under its box, entry 2 selected"));
    // Twelve entries do not fit in the 130 px area, so the list is cut at the bottom, as the
    // caption says.
    open(12, 0, QStringLiteral("long list cut at the window's bottom (scrolls)"));
    return sheet.Save(folder);
}

bool MenuButtons(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("MenuButton"));
    auto make = [&](const QString& caption) -> controls::MenuButton& {
        auto* button = &Place<controls::MenuButton>(world, sheet.Page(), { 150, 150, 600, 330 });
        button->SetCaption(caption);
        return *button;
    };
    // fresh is made with new and MoveTwips instead of make and never reset, to show the design
    // colour.
    auto* fresh = new controls::MenuButton(world.Context(), &sheet.Page());
    fresh->MoveTwips(150, 150, 600, 330);
    fresh->SetCaption(QStringLiteral("File"));
    sheet.Add(QStringLiteral("before its first ResetControl: design colour"), *fresh);
    controls::MenuButton& resting = make(QStringLiteral("Benchmark"));
    // ImHigh is set false explicitly on each resting button, to tell it apart from the highlighted
    // one below.
    resting.SetImHigh(false);
    sheet.Add(QStringLiteral("resting"), resting);
    controls::MenuButton& high = make(QStringLiteral("Benchmark"));
    high.SetImHigh(true);
    sheet.Add(QStringLiteral("highlighted (ImHigh)"), high);
    controls::MenuButton& focused = make(QStringLiteral("Tools"));
    focused.SetImHigh(false);
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused"), focused);
    controls::MenuButton& outside = make(QStringLiteral("R&D <b>lab</b>"));
    outside.SetImHigh(false);
    sheet.Add(QStringLiteral("caption with \"&\" and markup: one access key, rest plain"), outside);
    return sheet.Save(folder);
}

bool MenuItems(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("MenuList"));
    // Each item gets the same caption and icon 5; only the enabled and submenu flags vary between
    // calls.
    auto make = [&](bool enabled, bool parent) -> controls::MenuList& {
        auto* item = &Place<controls::MenuList>(world, sheet.Page(), { 150, 150, 3300, 330 });
        item->SetCaption(QStringLiteral("Save results as..."));
        item->SetEnabled(enabled);
        item->SetIsParent(parent);
        item->SetMenuIcon(5);
        return *item;
    };
    sheet.Add(QStringLiteral("resting"), make(true, false));
    controls::MenuList& high = make(true, false);
    Focus(high, true);
    sheet.Add(QStringLiteral("highlighted (focused)"), high);
    sheet.Add(QStringLiteral("disabled (grey icon)"), make(false, false));
    controls::MenuList& disabledHigh = make(false, false);
    Focus(disabledHigh, true);
    sheet.Add(QStringLiteral("disabled, highlighted"), disabledHigh);
    sheet.Add(QStringLiteral("opens a submenu (arrow)"), make(true, true));
    return sheet.Save(folder);
}

// This host is what the menu boxes query. It reports the folder taken from ThemeFolder(), marks
// every even test number as selected, and ignores highlight clearing and tooltips.
class GalleryWindow : public controls::MenuBoxHost {
public:
    QString folder;
    QString ThemeFolder() const override { return folder; }
    // Even numbers count as selected, so of the four check items below, tests 0 and 2 show as
    // checked.
    bool TestSelected(int test) const override { return test % 2 == 0; }
    void ClearHighlights(int) override { }
    void ShowToolTipAt(int, int) override { }
};

bool MenuBoxes(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("MenuBox"));
    GalleryWindow host;
    host.folder = ThemeFolder();
    // With an empty theme folder, the sheet reports failure without saving, and DrawSheets counts
    // that as a failure.
    if (host.folder.isEmpty())
        return false;
    // The table has 201 flags, all on except entries 13 and 16. These are the command IDs of Print
    // and Mail results, the two entries the caption calls disabled.
    std::vector<bool> available(201, true);
    available[13] = false;
    available[16] = false;
    auto item = [&](int index, int command, const char* caption, int image, int group, bool parent = false) {
        controls::MenuItemSpec spec;
        spec.Index = index;
        spec.CommandID = command;
        spec.MenuCaption = QString::fromUtf8(caption);
        spec.ImageNumber = image;
        spec.NewCategory = group;
        spec.ParentLevel = parent;
        // Every spec gets a copy of the whole table, not one flag.
        spec.ItemEnabled = available;
        return spec;
    };
    auto make = [&]() -> controls::MenuBox& {
        auto* box = new controls::MenuBox(world.Context(), &host, &sheet.Page());
        box->move(10, 10);
        box->ResetControl(0);
        const controls::MenuItemSpec items[] = { item(0, 10, "New results", 3, 0),
            item(1, 11, "Open results...", 4, 0), item(2, 14, "Save results", 5, 1),
            item(3, 16, "Mail results", 1, 0), item(4, 13, "Print...", 6, 0),
            item(5, 18, "Recent files", 1, 1, true), item(6, 6, "Exit", 1, 1) };
        for (const auto& spec : items)
            box->Setup_Menu(spec);
        // Align_MenuItems runs only after every Setup_Menu call, so it lines up the full set of
        // seven items.
        box->Align_MenuItems();
        return *box;
    };
    sheet.Add(QStringLiteral("resting: groups, disabled entries (16, 13), submenu arrow"), make());
    controls::MenuBox& high = make();
    Focus(high.Item(1), true);
    sheet.Add(QStringLiteral("open, entry 1 highlighted"), high);
    controls::MenuBox& disabledHigh = make();
    // Item 3 is Mail results, command 16, which the table above turns off.
    Focus(disabledHigh.Item(3), true);
    sheet.Add(QStringLiteral("disabled entry highlighted"), disabledHigh);
    controls::MenuBox& held = make();
    Focus(held.Item(5), true);
    // Item 5 is Recent files, the only item built with the parent flag. A Return key release is
    // sent to it while it has focus, and focus is taken away afterwards.
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&held.Item(5), &enter);
    Focus(held.Item(5), false);
    sheet.Add(QStringLiteral("submenu entry held open while its submenu has the focus"), held);

    auto* checks = new controls::MenuBox(world.Context(), &host, &sheet.Page());
    checks->ResetControl(1);
    const char* tests[] = { "Memory copy", "Memory fill", "Integer arithmetic", "Floating point" };
    for (int i = 0; i < 4; ++i) {
        // Check items get image −1 and command IDs 120 to 123. StayOpn is set on the spec after
        // item() builds it.
        controls::MenuItemSpec spec = item(i, 120 + i, tests[i], -1, 0);
        spec.StayOpn = true;
        checks->Setup_Menu(spec);
    }
    checks->Align_MenuItems();
    sheet.Add(QStringLiteral("check items (tests 0 and 2 selected)"), *checks);
    return sheet.Save(folder);
}

// The orders 100 to 120 run these five sheets in steps of 5, after StylishLabel (90) and before
// GraphBox (160).
const bool registered = RegisterSheet(100, "WriteBox", WriteBoxes)
    && RegisterSheet(105, "WriteBoxList", DropDowns) && RegisterSheet(110, "MenuButton", MenuButtons)
    && RegisterSheet(115, "MenuList", MenuItems) && RegisterSheet(120, "MenuBox", MenuBoxes);

} // namespace
} // namespace gallery
