// A print dialog that prints to a PDF file without asking, for the tests that
// read back what a page printed.
#pragma once

#include "platform/printing/printing.h"

#include <QPrinter>
#include <QString>

namespace testsupport {

class PdfPrintDialog : public platform::printing::PrintDialog {
public:
    explicit PdfPrintDialog(QString path)
        : path(std::move(path))
    {
    }
    bool Choose(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QString path;
};

} // namespace testsupport
