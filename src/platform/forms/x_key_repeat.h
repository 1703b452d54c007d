// The X server's choice of how a held key repeats for one connection.
#pragma once

namespace platform::forms {

// Asks the server to repeat a held key as presses alone, with one release when
// the key goes up, for the connection of `display` (an Xlib Display) only. False
// when the server offers no such choice.
bool RepeatHeldKeysAsPresses(void* display);

} // namespace platform::forms
