// What a skinned control asks of the window it lives in. Each program's main
// window implements these; a control given none simply goes without.
#pragma once

#include <QPixmap>

namespace controls {

// The window's one tooltip: shows the tooltip of command TipNumber, placed by
// Placement (0 below the pointer, as for a tool button; 1 and 2 beside menu box
// Placement - 1; 3 right of the pointer); TipNumber 0 hides the tooltip. Tool
// buttons and menu boxes both ask through it.
class ToolTipHost {
public:
    virtual ~ToolTipHost() = default;
    virtual void ShowToolTipAt(int TipNumber, int Placement) = 0;
};

// The program's own window icon (that of its task-bar window), which a dialog
// panel shows when it has no icon of its own.
class ProgramIconSource {
public:
    virtual ~ProgramIconSource() = default;
    virtual QPixmap ProgramIcon() const = 0;
};

} // namespace controls
