// The captions the language applier will give the main window, set meanwhile
// from the chosen language file (English by default) so the window shows words.
// The language applier replaces this stand-in.
#pragma once

namespace mainwindow {

class Manager;

// Reads the chosen language into the window's text tables and sets the window's
// captions, explorer-frame and tool-bar properties from it.
void ApplyStandInCaptions(Manager& window);

} // namespace mainwindow
