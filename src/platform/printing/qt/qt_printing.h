// Printing and SVG pictures through Qt Print Support and Qt SVG.
#pragma once

#include "platform/printing/printing.h"

namespace platform::printing::qt {

// The backend, one for the process.
PrintingBackend& LinkedPrinting();

} // namespace platform::printing::qt
