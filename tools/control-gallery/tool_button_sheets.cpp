// Gallery sheet of ToolButton: every look on a strip of the tool bar's texture,
// and a row of buttons side by side as the tool bar lines them up.
#include "controls/tool_button.h"

#include "gallery.h"

#include <algorithm>

namespace gallery {
namespace {

bool ToolButtons(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ToolButton"));
    // Each call puts one button on its own 160 by 41 strip at 30,30 twips, 1215 by 555, and resets
    // it. ToolProperty then sets index 40, the caption, the icon, the clickable flag and the
    // group.
    auto make = [&](const QString& caption, int icon, int group, bool clickable = true,
                    bool help = false) -> controls::ToolButton& {
        QWidget& strip = sheet.HeaderStrip(160, 41);
        // The help flag reaches the button only through Options in the constructor, so it is fixed
        // before anything else is set.
        auto* button = new controls::ToolButton(
            world.Context(), controls::ToolButton::Options { help, nullptr }, &strip);
        button->MoveTwips(30, 30, 1215, 555);
        button->ResetControl();
        button->ToolProperty(40, caption, icon, clickable, group);
        // ToolProperty can make the button wider than the strip. The strip then grows to the
        // button's width plus 20 px, so a long caption is not clipped.
        strip.resize(std::max(strip.width(), button->width() + 20), strip.height());
        return *button;
    };
    // add hands the sheet the button's parent strip rather than the button, so every look is drawn
    // on the tool bar's texture.
    auto add
        = [&](const QString& name, controls::ToolButton& button) { sheet.Add(name, *button.parentWidget()); };
    const QString open = QStringLiteral("Open");

    add(QStringLiteral("resting: flat on the tool bar"), make(open, 3, 0));
    controls::ToolButton& high = make(open, 3, 0);
    high.SetImHigh(true);
    add(QStringLiteral("highlighted (ImHigh): face and both rings"), high);
    controls::ToolButton& pressed = make(open, 3, 0);
    pressed.SetImHigh(true);
    // The press goes to 20,18 inside the button while the highlight is already on; flatPressed
    // below gets the same press without it.
    Send(pressed, QEvent::MouseButtonPress, QPoint(20, 18), Qt::LeftButton);
    add(QStringLiteral("pressed (highlighted, button held): caption and icon sink"), pressed);
    controls::ToolButton& flatPressed = make(open, 3, 0);
    Send(flatPressed, QEvent::MouseButtonPress, QPoint(20, 18), Qt::LeftButton);
    add(QStringLiteral("pressed without the highlight: only caption and icon change"), flatPressed);
    controls::ToolButton& sunken = make(QStringLiteral("Graphs"), 8, 0);
    sunken.SetSunken(true);
    add(QStringLiteral("sunken (the current page's tab)"), sunken);
    controls::ToolButton& sunkenHigh = make(QStringLiteral("Graphs"), 8, 0);
    sunkenHigh.SetSunken(true);
    sunkenHigh.SetImHigh(true);
    add(QStringLiteral("sunken and highlighted"), sunkenHigh);
    controls::ToolButton& unlatched = make(QStringLiteral("Graphs"), 8, 0);
    unlatched.SetImHigh(true);
    // Order matters here: the highlight comes first and Sunken is then cleared, unlike the two
    // sunken entries above.
    unlatched.SetSunken(false);
    add(QStringLiteral("highlighted, then Sunken set false: rings without a face"), unlatched);
    controls::ToolButton& disabled = make(open, 3, 0);
    disabled.SetEnabled(false);
    add(QStringLiteral("disabled: grey icon, dark caption"), disabled);
    controls::ToolButton& reset = make(open, 3, 0);
    reset.SetEnabled(false);
    // ResetControl runs after SetEnabled(false) to show that a second reset keeps the disabled
    // state.
    reset.ResetControl();
    add(QStringLiteral("disabled, after a second ResetControl (theme change): still disabled"), reset);
    add(QStringLiteral("first of a group: separator at the left"), make(QStringLiteral("Save"), 4, 1));
    controls::ToolButton& groupHigh = make(QStringLiteral("Save"), 4, 1);
    groupHigh.SetImHigh(true);
    add(QStringLiteral("first of a group, highlighted"), groupHigh);
    // An empty caption gives an icon-only button; group 0 here and group 1 below give the two
    // paddings the captions compare.
    controls::ToolButton& iconOnly = make(QString(), 5, 0);
    iconOnly.SetImHigh(true);
    add(QStringLiteral("icon only, highlighted: 8 px before the icon, 9 px after"), iconOnly);
    controls::ToolButton& groupIconOnly = make(QString(), 5, 1);
    groupIconOnly.SetImHigh(true);
    add(QStringLiteral("icon only, first of a group, highlighted: 9 px before, 8 px after"), groupIconOnly);
    // The fourth argument, false, is the clickable flag; the button is still highlighted and
    // pressed so that its look can be compared.
    controls::ToolButton& notClickable = make(open, 3, 0, false);
    notClickable.SetImHigh(true);
    Send(notClickable, QEvent::MouseButtonPress, QPoint(20, 18), Qt::LeftButton);
    add(QStringLiteral("not clickable, pressed: the look without the command"), notClickable);
    controls::ToolButton& helpPressed = make(QStringLiteral("Pages"), 4, 0, true, true);
    helpPressed.SetImHigh(true);
    Send(helpPressed, QEvent::MouseButtonPress, QPoint(20, 18), Qt::LeftButton);
    add(QStringLiteral("help program, pressed: the icon sinks by 1 px and 1 twip"), helpPressed);
    add(QStringLiteral("caption with markup and \"&\": drawn as it stands"),
        make(QStringLiteral("<b>Save</b> && &Exit"), 3, 0));

    // A tool bar: the buttons edge to edge, each at the right edge of the one before.
    QWidget& bar = sheet.HeaderStrip(520, 41);
    struct Spec {
        const char* caption;
        int icon;
        int group;
    };
    // The fourth entry has an empty caption and group 1, so it starts a group as an icon-only
    // button. Chat is also group 1.
    const Spec specs[] = { { "New", 2, 0 }, { "Open", 3, 0 }, { "Save", 4, 0 }, { "", 7, 1 },
        { "Chat", 8, 1 }, { "Scores", 9, 0 }, { "Graphs", 10, 0 } };
    // left adds up each placed button's ScaleWidth, so each button starts at the right edge of the
    // one before it.
    double left = 0;
    int index = 0;
    for (const Spec& spec : specs) {
        auto* button = &Place<controls::ToolButton>(world, bar, { left, 30, 1215, 555 });
        // The ToolProperty index is 10 plus the position, giving 10 to 16 across the row.
        button->ToolProperty(10 + index, QString::fromUtf8(spec.caption), spec.icon, true, spec.group);
        // Positions 2, 1 and 6 are Save, Open and Graphs, matching the sheet's caption for the
        // bar.
        if (index == 2)
            button->SetEnabled(false);
        if (index == 1)
            button->SetImHigh(true);
        if (index == 6)
            button->SetSunken(true);
        // ScaleWidth is read after ToolProperty has set the caption and icon, so the next button's
        // left depends on this caption's width.
        left += button->ScaleWidth();
        ++index;
    }
    sheet.Add(QStringLiteral("a tool bar: Open highlighted, Save disabled, Graphs the current page"), bar);
    return sheet.Save(folder);
}

// The order 70 places this sheet before the StatusLabel sheet (80).
const bool registered = RegisterSheet(70, "ToolButton", ToolButtons);

} // namespace
} // namespace gallery
