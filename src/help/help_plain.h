// The help window's plain pieces: labels, images, separator lines and header
// strips, the same plain controls the main window uses.
#pragma once

#include "controls/plain_controls.h"

namespace help {

using HelpImage = controls::PlainImage;
using HelpLabel = controls::PlainLabel;
using HelpLine = controls::PlainLine;
using HelpPanel = controls::PlainPanel;

} // namespace help
