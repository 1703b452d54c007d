// Kept apart from the toolkit's headers, which Xlib's macros would break.
#include "platform/forms/x_key_repeat.h"

#include <X11/XKBlib.h>

namespace platform::forms {

bool RepeatHeldKeysAsPresses(void* display)
{
    Bool supported = False;
    return display && XkbSetDetectableAutoRepeat(static_cast<Display*>(display), True, &supported)
        && supported;
}

} // namespace platform::forms
