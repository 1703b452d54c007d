// The main window's plain pieces, under the names the window's code uses.
#pragma once

#include "controls/plain_controls.h"

namespace mainwindow {

using controls::PlainImage;
using controls::PlainLabel;
using controls::PlainLine;
using controls::PlainPanel;

} // namespace mainwindow
