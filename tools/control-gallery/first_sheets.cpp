// Gallery sheets of the first six controls.
#include "controls/command_button.h"
#include "controls/complex_list.h"
#include "controls/option_box.h"
#include "controls/progress_box.h"
#include "controls/tooltip_box.h"
#include "controls/vscroll_button.h"

#include "gallery.h"
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace gallery {
namespace {

// Draws the gallery sheets of six controls: CommandButton, OptionBox, ToolTipBox, ProgressBox,
// VScrollButton and ComplexList. Each function builds its looks with Place or a make helper on
// fresh sheet pages. It changes their state through setters or through the mouse and focus events
// that gallery.h sends directly to the widget, adds each look to the Sheet and saves it into the
// given folder. SampleRows supplies the list's rows. All six are registered, at orders 10 to 60,
// by one chained static initializer.
bool CommandButtons(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("CommandButton"));
    auto make = [&](const QString& caption) -> controls::CommandButton& {
        auto* button = &Place<controls::CommandButton>(world, sheet.Page(), { 150, 150, 1500, 375 });
        button->SetCaption(caption);
        return *button;
    };
    sheet.Add(QStringLiteral("resting"), make(QStringLiteral("Run tests")));
    controls::CommandButton& high = make(QStringLiteral("Run tests"));
    high.SetImHigh(true);
    sheet.Add(QStringLiteral("highlighted (ImHigh)"), high);
    controls::CommandButton& pressed = make(QStringLiteral("Run tests"));
    pressed.SetImHigh(true);
    // Only a press is sent, with no release, so the button is captured while still held.
    Send(pressed, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton);
    sheet.Add(QStringLiteral("pressed (highlighted, button held)"), pressed);
    controls::CommandButton& focused = make(QStringLiteral("Run tests"));
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused"), focused);
    controls::CommandButton& disabled = make(QStringLiteral("Run tests"));
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled"), disabled);
    controls::CommandButton& wide = make(QStringLiteral("A caption much wider than its button"));
    // Same 1500-twip button as the others, so this caption is wider than the control.
    sheet.Add(QStringLiteral("long caption, centred and overhanging"), wide);
    return sheet.Save(folder);
}

bool OptionBoxes(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("OptionBox"));
    auto make = [&](bool value) -> controls::OptionBox& {
        auto* box = &Place<controls::OptionBox>(world, sheet.Page(), { 150, 150, 2400, 240 });
        box->SetCaption(QStringLiteral("Memory bandwidth"));
        box->SetValueDesc(value);
        return *box;
    };
    sheet.Add(QStringLiteral("resting, unchecked"), make(false));
    sheet.Add(QStringLiteral("resting, checked"), make(true));
    controls::OptionBox& high = make(true);
    high.SetImHigh(true);
    sheet.Add(QStringLiteral("highlighted (ImHigh)"), high);
    controls::OptionBox& pressed = make(false);
    // A press inside the box with no release, captured while held.
    Send(pressed, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    sheet.Add(QStringLiteral("pressed (button held on the box)"), pressed);
    controls::OptionBox& focused = make(true);
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused"), focused);
    controls::OptionBox& disabled = make(true);
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled, checked"), disabled);
    return sheet.Save(folder);
}

bool ToolTips(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ToolTipBox"));
    for (const QString& text : { QStringLiteral("Save the results"),
             QStringLiteral("Runs every selected test five times and shows the scores of runs two to five in "
                            "the result lists and charts."),
             QStringLiteral("Averyveryverylongsinglewordthatcannotbebrokenanywhereatall fits") }) {
        // Made directly instead of through Place: it is never moved, and it is reset before its
        // caption is set.
        auto* tip = new controls::ToolTipBox(world.Context(), &sheet.Page());
        tip->ResetControl();
        tip->SetCaption(text);
        // The label counts carriage returns in the caption as the control holds it after
        // SetCaption, plus one. A caption broken twice is labelled "3 line(s)".
        sheet.Add(QStringLiteral("caption: %1 line(s)").arg(tip->Caption().count(QChar(13)) + 1), *tip);
    }
    return sheet.Save(folder);
}

bool ProgressBars(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ProgressBox"));
    // Against a maximum of 120: 0 is empty, 24 a fifth, 60 half and 120 full. 150 shows a value
    // above the maximum.
    for (int value : { 0, 1, 24, 60, 120, 150 }) {
        auto* bar = &Place<controls::ProgressBox>(world, sheet.Page(), { 150, 150, 4500, 300 });
        bar->SetMax(120);
        bar->SetValue(value);
        sheet.Add(QStringLiteral("Max 120, Value %1").arg(value), *bar);
    }
    return sheet.Save(folder);
}

bool ScrollBars(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("VScrollButton"));
    auto make = [&](int32_t value) -> controls::VScrollButton& {
        auto* bar = &Place<controls::VScrollButton>(world, sheet.Page(), { 150, 150, 255, 3000 });
        bar->SetPlay(6000);
        bar->SetGap(2400);
        bar->SetValue(value);
        bar->Process_CoOrdinates(1);
        return *bar;
    };
    sheet.Add(QStringLiteral("resting, thumb at the top"), make(0));
    controls::VScrollButton& up = make(300);
    Send(up, QEvent::MouseMove, QPoint(8, 8));
    sheet.Add(QStringLiteral("pointer over the up button"), up);
    controls::VScrollButton& thumb = make(300);
    Send(thumb, QEvent::MouseMove, QPoint(8, 40));
    sheet.Add(QStringLiteral("pointer over the thumb"), thumb);
    // A value far beyond the 6000 given to SetPlay, for the look labelled as the end position.
    controls::VScrollButton& down = make(100000);
    // Mouse moves carry no button. The pixel points are picked per look to land on the up button,
    // the thumb or the down button.
    Send(down, QEvent::MouseMove, QPoint(8, 195));
    sheet.Add(QStringLiteral("at the end, pointer over the down button"), down);
    return sheet.Save(folder);
}

// Three columns: machine name, score and consistency. The score rises 37 per row, so row 0 reads
// "1200 MB/s" and row 3 "1311 MB/s". The consistency digit cycles through 0 to 9, so row 12 reads
// "98.2 %".
core::TextTable SampleRows(int rows)
{
    core::TextTable table(3, rows);
    for (int r = 0; r < rows; ++r) {
        table.Cell(0, r) = QStringLiteral("Workstation %1").arg(r + 1);
        table.Cell(1, r) = QStringLiteral("%1 MB/s").arg(1200 + 37 * r);
        table.Cell(2, r) = QStringLiteral("98.%1 % (normal priority run)").arg(r % 10);
    }
    return table;
}

bool Lists(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("ComplexList"));
    const core::TextTable spec
        = testing_support::ColumnSpec({ { "User", "3" }, { "Score", "2" }, { "Consistency", "3" } });
    auto make = [&](int rows) -> controls::ComplexList& {
        auto* list = &Place<controls::ComplexList>(world, sheet.Page(), { 150, 150, 5400, 2400 });
        list->Setup_Cols_Headers(spec);
        list->Submit_Data_Array(SampleRows(rows), -1, 2);
        return *list;
    };
    sheet.Add(QStringLiteral("resting, 4 rows"), make(4));
    controls::ComplexList& focused = make(4);
    focused.SetListIndex(1);
    Focus(focused, true);
    sheet.Add(QStringLiteral("focused, row 1 selected"), focused);
    controls::ComplexList& kept = make(4);
    kept.SetListIndex(2);
    // KeepFocus is set before focus goes in and then out, so the look shows the selection as it
    // stands after focus is lost.
    kept.SetKeepFocus(true);
    Focus(kept, true);
    Focus(kept, false);
    sheet.Add(QStringLiteral("focus lost with KeepFocus, row 2 selected"), kept);
    controls::ComplexList& hovered = make(4);
    Send(hovered, QEvent::MouseMove, QPoint(150, 8));
    sheet.Add(QStringLiteral("pointer over the second caption"), hovered);
    // Thirty rows against the same 2400-twip height as the four-row lists, for the look labelled
    // with a scroll bar shown.
    controls::ComplexList& scrolled = make(30);
    sheet.Add(QStringLiteral("30 rows: scroll bar shown"), scrolled);
    return sheet.Save(folder);
}

// Each registration runs only if the one before returned true. RegisterSheet always returns true,
// so all six are added.
const bool registered = RegisterSheet(10, "CommandButton", CommandButtons)
    && RegisterSheet(20, "OptionBox", OptionBoxes) && RegisterSheet(30, "ToolTipBox", ToolTips)
    && RegisterSheet(40, "ProgressBox", ProgressBars) && RegisterSheet(50, "VScrollButton", ScrollBars)
    && RegisterSheet(60, "ComplexList", Lists);

} // namespace
} // namespace gallery
