// The system print dialog.
#include "platform/dialogs/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform::dialogs {

bool QtPrintDialog::Choose(QPrinter& printer)
{
    // The dialog is modal over parent and edits the given printer in place.
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies);
    // The print range is reset before the dialog opens, so each print covers all pages.
    printer.setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::dialogs
