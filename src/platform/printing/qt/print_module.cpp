// The entry point of the loadable printing module.
#include "qt_printing.h"

#include <QtGlobal>

// Returns the platform::printing::PrintingBackend.
extern "C" Q_DECL_EXPORT void* brontal_printing_backend()
{
    return static_cast<platform::printing::PrintingBackend*>(&platform::printing::qt::LinkedPrinting());
}
