// Gallery sheet of ControllerBox: the dialog panel with its own icon or the
// program's, after a theme change, before its first reset and disabled.
#include "controls/command_button.h"
#include "controls/controller_box.h"

#include "gallery.h"

namespace gallery {
namespace {

// Draws the ControllerBox sheet. A program-icon source that hands out the test support's drawn
// icon goes into each box's options. The make helper builds each box at 5175 by 2250 twips and
// sets its caption and icon number. It places an OK button inside and can skip ResetControl on
// both. Each look is added to the sheet as it stands, and the sheet is saved into the given
// folder. ControllerBoxes is registered under order 75 during static initialisation.
struct GalleryProgramIcon : controls::ProgramIconSource {
    QPixmap ProgramIcon() const override { return testing_support::DrawnProgramIcon(); }
};

bool ControllerBoxes(ControlWorld& world, const QString& folder)
{
    // Static, so the address handed to every box's options stays valid however long the boxes
    // last.
    static const GalleryProgramIcon programIcon;
    Sheet sheet(world, QStringLiteral("ControllerBox"));
    // ResetControl runs before ControllerProperty and SetCaption. With reset false, neither box
    // nor button is ever reset.
    auto make = [&](const QString& caption, int icon, bool reset = true) -> controls::ControllerBox& {
        auto* box = new controls::ControllerBox(
            world.Context(), controls::ControllerBox::Options { &programIcon }, &sheet.Page());
        box->MoveTwips(0, 0, 5175, 2250);
        if (reset)
            box->ResetControl();
        box->ControllerProperty(caption, icon);
        auto* ok = new controls::CommandButton(world.Context(), box);
        // Leaves a 240-twip margin to the right and bottom edges: 5175 - 1500 - 240 = 3435 across,
        // 2250 - 375 - 240 = 1635 down.
        box->PlaceChild(*ok, 5175 - 1500 - 240, 2250 - 375 - 240, 1500, 375);
        if (reset)
            ok->ResetControl();
        ok->SetCaption(QStringLiteral("OK"));
        return *box;
    };
    sheet.Add(QStringLiteral("resting: its own icon (number 11), a button placed on it"),
        make(QStringLiteral("Test options"), 11));
    sheet.Add(QStringLiteral("icon number 0: the program's own icon"), make(QStringLiteral("About"), 0));
    controls::ControllerBox& again = make(QStringLiteral("Test options"), 11);
    // A second reset, after the caption and icon are set, stands in for the reset a theme change
    // brings.
    again.ResetControl();
    sheet.Add(QStringLiteral("after a second ResetControl (theme change): keeps its own icon"), again);
    controls::ControllerBox& wide = make(QStringLiteral("Results settings"), 9);
    // Widened after make, so the OK button stays at 3435 twips while the box grows from 5175 to
    // 7500.
    wide.MoveTwips(0, 0, 7500, 2250);
    sheet.Add(QStringLiteral("wider: icon and rules follow the right edge"), wide);
    controls::ControllerBox& disabled = make(QStringLiteral("Test options"), 11);
    disabled.SetEnabled(false);
    sheet.Add(QStringLiteral("disabled: the same look, nothing on it reacts"), disabled);
    sheet.Add(QStringLiteral("caption with markup and \"&\": drawn as it stands"),
        make(QStringLiteral("<i>Peer</i> && &Co"), 11));
    sheet.Add(QStringLiteral("before its first ResetControl: design colours"),
        make(QStringLiteral("Test options"), 11, false));
    return sheet.Save(folder);
}

const bool registered = RegisterSheet(75, "ControllerBox", ControllerBoxes);

} // namespace
} // namespace gallery
