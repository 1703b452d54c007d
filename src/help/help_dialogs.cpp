// The system's message boxes and print dialogs for the help window.
#include "help/help_services.h"

#include "platform/printing/printing.h"
#include "platform/webview/web_view.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace help {

// No is the default button, so Enter alone answers No; any result other than Yes, closing the box
// included, gives false.
bool SystemHelpDialogs::AskYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void SystemHelpDialogs::Inform(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void SystemHelpDialogs::PrintPage(platform::webview::WebView& page)
{
    QPrinter printer(QPrinter::HighResolution);
    // When a chooser was given, its answer alone decides whether the page prints; otherwise the
    // system print dialog opens over the page, and only Accepted prints.
    if (printers ? printers->Choose(printer) : QPrintDialog(&printer, &page).exec() == QDialog::Accepted)
        page.PrintOn(printer);
}

// The preview dialog asks for pages through paintRequested whenever it needs them, and each
// request prints the page onto the printer the dialog hands over; exec keeps the page alive
// throughout.
void SystemHelpDialogs::PreviewPage(platform::webview::WebView& page)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, &page);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &page,
        [&page](QPrinter* target) { page.PrintOn(*target); });
    dialog.exec();
}

} // namespace help
