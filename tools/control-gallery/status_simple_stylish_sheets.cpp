// Gallery sheets of StatusLabel (on the status bar's texture), SimpleBox and
// StylishLabel.
#include "controls/command_button.h"
#include "controls/simple_box.h"
#include "controls/status_label.h"
#include "controls/stylish_label.h"

#include "gallery.h"

namespace gallery {
namespace {

bool StatusLabels(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("StatusLabel"));
    // Each call adds a fresh 220 by 18 strip holding one StatusLabel, 3000 twips wide unless told
    // otherwise. It returns the strip rather than the cell, so the sheet shows the cell on the
    // strip's texture.
    auto make = [&](const QString& caption, bool separator, double width = 3000) -> QWidget& {
        QWidget& strip = sheet.HeaderStrip(220, 18);
        auto* cell = &Place<controls::StatusLabel>(world, strip, { 0, 0, width, 270 });
        // The separator flag is set before the caption, in the same order as for the status bar's
        // cells below.
        cell->SetNewCategory(separator);
        cell->SetCaption(caption);
        return strip;
    };
    sheet.Add(QStringLiteral("resting"), make(QStringLiteral("Ready"), false));
    sheet.Add(QStringLiteral("NewCategory: the separator at its left"), make(QStringLiteral("Online"), true));
    // This text is far longer than the default 3000-twip cell, so the shortening is bound to show.
    sheet.Add(QStringLiteral("a long text shortened to the cell (the whole text is its tooltip)"),
        make(QStringLiteral("Listening for members of the session on port 6112 of every address"), false));
    sheet.Add(QStringLiteral("markup and \"&\": drawn as they stand"),
        make(QStringLiteral("<b>Host</b> && &Co joined"), true));
    // The status bar: cell 2 is 20 x 8 px wide, 3 x 8 px from the right; cell 1 is
    // 12 x 8 px before it; cell 0 takes the rest. Cells 1 and 2 show separators.
    QWidget& bar = sheet.HeaderStrip(560, 18);
    // The bar is 560 px wide; at 15 twips per pixel that gives 8400 twips, the unit Place takes.
    const double width = 560 * 15;
    // Cell widths count in 8-pixel steps: 8 px times 15 twips is 120. Cell 2 is therefore 20 times
    // 120, which is 2400 twips.
    const double w2 = 20 * 120;
    // left2 is 8400 − 2400 − 360, which is 5640, leaving 3 steps free at the bar's right.
    const double left2 = width - w2 - 3 * 120;
    const double w1 = 12 * 120;
    // left1 is 5640 − 1440, which is 4200. Cell 0 then spans 0 to 4200, so the three cells meet
    // edge to edge.
    const double left1 = left2 - w1;
    const struct {
        double left;
        double width;
        bool separator;
        const char* text;
    } cells[] = { { 0, left1, false, "Results file saved to the documents folder" },
        { left1, w1, true, "Not connected" }, { left2, w2, true, "Hosting a session with three members" } };
    for (const auto& spec : cells) {
        // All three cells are placed on the one shared bar, each at its own left, instead of on
        // strips of their own.
        auto* cell = &Place<controls::StatusLabel>(world, bar, { spec.left, 0, spec.width, 270 });
        cell->SetNewCategory(spec.separator);
        cell->SetCaption(QString::fromUtf8(spec.text));
    }
    sheet.Add(QStringLiteral("the status bar's three cells"), bar);
    return sheet.Save(folder);
}

bool SimpleBoxes(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("SimpleBox"));
    // The reset flag decides whether the box gets ResetControl, so the third entry can show the
    // design colour. The button on it is always reset.
    auto make = [&](bool reset) -> controls::SimpleBox& {
        // The box is created and moved directly, so that whether ResetControl runs is left to the
        // reset flag.
        auto* box = new controls::SimpleBox(world.Context(), &sheet.Page());
        box->MoveTwips(0, 0, 4500, 1500);
        if (reset)
            box->ResetControl();
        // The button is a child of the box, so disabling the box below also disables the button,
        // as Qt does for children.
        auto* button = new controls::CommandButton(world.Context(), box);
        box->PlaceChild(*button, 300, 300, 1500, 375);
        button->ResetControl();
        button->SetCaption(QStringLiteral("Run"));
        return *box;
    };
    sheet.Add(
        QStringLiteral("resting: theme_light (this sheet's own colour), a button placed on it"), make(true));
    controls::SimpleBox& disabled = make(true);
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled: its look stays, the button on it is disabled"), disabled);
    sheet.Add(QStringLiteral("before its first ResetControl: design colour"), make(false));
    return sheet.Save(folder);
}

bool StylishLabels(ControlWorld& world, const QString& folder)
{
    Sheet sheet(world, QStringLiteral("StylishLabel"));
    // Each call places a 6000 by 300 StylishLabel and passes both captions and the icon number to
    // LabelProperty in one call.
    auto make = [&](const QString& caption, const QString& alt, int icon) -> controls::StylishLabel& {
        auto* title = &Place<controls::StylishLabel>(world, sheet.Page(), { 0, 0, 6000, 300 });
        title->LabelProperty(caption, alt, icon);
        return *title;
    };
    sheet.Add(QStringLiteral("a test title: the second caption follows the first"),
        make(
            QStringLiteral("Memory bandwidth"), QStringLiteral("Copies blocks of memory of every size"), 10));
    sheet.Add(QStringLiteral("the first caption wider: the second keeps its design place"),
        make(QStringLiteral("Memory bandwidth and latency"), QStringLiteral("Blocks"), 10));
    sheet.Add(QStringLiteral("markup and \"&\": drawn as they stand"),
        make(QStringLiteral("<b>Disk</b> &Read"), QStringLiteral("<i>Reads</i> && writes a scratch file"),
            11));
    return sheet.Save(folder);
}

// The registrations are chained with &&, so a later one runs only if the one before it returned
// true. The orders 80, 85 and 90 put these sheets after ToolButton (70) and before WriteBox (100).
const bool registered = RegisterSheet(80, "StatusLabel", StatusLabels)
    && RegisterSheet(85, "SimpleBox", SimpleBoxes) && RegisterSheet(90, "StylishLabel", StylishLabels);

} // namespace
} // namespace gallery
