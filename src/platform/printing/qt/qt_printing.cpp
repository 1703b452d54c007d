// Printing and SVG pictures through Qt Print Support and Qt SVG.
#include "qt_printing.h"

#include <QBuffer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

namespace platform::printing::qt {
namespace {

// The system print dialog: any printer, printing to a PDF file included; the
// whole document always (no page ranges or selection).
bool ChooseInSystemDialog(QPrinter& printer, QWidget* parent)
{
    // The dialog edits printer in place, so the printer, copies and page size chosen stay in
    // printer after exec.
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies);
    // The options set above leave out page ranges and selection, so the range stays at all pages.
    printer.setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

class QtPrinting : public PrintingBackend {
public:
    PrintOutcome Print(const QString& docName, PrintDialog* dialog, QWidget* parent,
        const std::function<bool(QPagedPaintDevice&)>& paint) override
    {
        // HighResolution gives pages at the printer's own resolution rather than the screen's.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(docName);
        // A given dialog, as in tests, replaces the system one; a false from either returns
        // Cancelled before paint runs.
        if (!(dialog ? dialog->Choose(printer) : ChooseInSystemDialog(printer, parent)))
            return PrintOutcome::Cancelled;
        const bool painted = paint(printer);
        // Printed needs both paint's true and a printer free of error, so a device that failed to
        // open output reports Failed.
        return painted && printer.printerState() != QPrinter::Error ? PrintOutcome::Printed : PrintOutcome::Failed;
    }

    void Preview(QWidget* parent, const std::function<void(QPagedPaintDevice&)>& paint) override
    {
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer, parent);
        // The preview emits paintRequested whenever it needs pages, possibly more than once;
        // capturing paint by reference holds because exec blocks until the dialog closes.
        QObject::connect(
            &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* target) { paint(*target); });
        dialog.exec();
    }

    QByteArray PaintToSvg(QSize size, const QString& title, const std::function<void(QPainter&)>& paint) override
    {
        QByteArray svg;
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        QPainter painter(&generator);
        paint(painter);
        // Ending here makes the generator write the rest of the SVG into svg before the copy
        // below; the painter's destructor would run only after the return.
        painter.end();
        return svg;
    }
};

} // namespace

PrintingBackend& LinkedPrinting()
{
    // A single instance per process, built on first use; the module's entry point hands out its
    // address.
    static QtPrinting printing;
    return printing;
}

} // namespace platform::printing::qt
