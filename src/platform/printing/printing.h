// Printing, the print preview and SVG pictures. Qt Print Support and Qt SVG,
// which they need, live in a module loaded the first time one is used, not at
// the program's start.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace platform::printing {

// Where the user chooses and sets up the printer, so that tests answer with a
// fake that prints to a PDF file.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // False when the user cancels.
    virtual bool Choose(QPrinter& printer) = 0;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

class PrintingBackend {
public:
    virtual ~PrintingBackend() = default;
    // A high-resolution printer named docName, chosen in dialog (the system's
    // print dialog over parent when null: any printer, a PDF file included, the
    // whole document always), on which paint draws the pages; paint returns
    // false when it could not.
    virtual PrintOutcome Print(const QString& docName, PrintDialog* dialog, QWidget* parent,
        const std::function<bool(QPagedPaintDevice&)>& paint) = 0;
    // The system's print preview over parent, of the pages paint draws.
    virtual void Preview(QWidget* parent, const std::function<void(QPagedPaintDevice&)>& paint) = 0;
    // An SVG picture of size, titled title, of what paint draws.
    virtual QByteArray PaintToSvg(QSize size, const QString& title, const std::function<void(QPainter&)>& paint) = 0;
};

// The module's file name and the function it exports, which returns its backend.
inline constexpr char BackendModuleName[] = "libbrontal-print.so";
inline constexpr char BackendEntry[] = "brontal_printing_backend";

// Loads a printing module file; null with the reason in error when it cannot.
PrintingBackend* LoadBackendModule(const QString& path, QString& error);
// Where Backend looks for the module: the installation's lib/brontal/ by
// default; the program sets it from its installation prefix.
QString BackendModulePath();
void SetBackendModulePath(const QString& path);
// The backend, loading the module on the first call. Null, with the reason in
// error, when the module cannot be loaded; it is not tried again.
PrintingBackend* Backend(QString* error = nullptr);
// A backend linked into the program (tests): later Backend calls return it.
void UseBackend(PrintingBackend* backend);

} // namespace platform::printing
