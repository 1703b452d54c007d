// The system print dialog behind a small interface, so that tests answer it with
// a fake that prints to a PDF file.
#pragma once

class QPrinter;
class QWidget;

namespace platform::dialogs {

class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Lets the user choose and set up the printer; false when the user cancels.
    virtual bool Choose(QPrinter& printer) = 0;
};

// The real dialog, modal over parent: any printer, printing to a PDF file
// included; the whole document always (no page ranges or selection).
class QtPrintDialog : public PrintDialog {
public:
    explicit QtPrintDialog(QWidget* parent = nullptr)
        : parent(parent)
    {
    }
    bool Choose(QPrinter& printer) override;

private:
    QWidget* parent;
};

} // namespace platform::dialogs
