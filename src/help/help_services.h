// What the help window asks of the system besides its mail: the message boxes and
// the print dialogs of the page view, with a real implementation and a stand-in
// for tests.
#pragma once

#include <QString>

namespace platform::printing {
class PrintDialog;
}
namespace platform::webview {
class WebView;
}
class QWidget;

namespace help {

// The system's message boxes and the print dialogs of the page view.
class HelpDialogs {
public:
    virtual ~HelpDialogs() = default;
    // Yes and No buttons; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
    // The information icon and an OK button.
    virtual void Inform(QWidget* parent, const QString& text, const QString& title) = 0;
    // Asks for a printer and prints the page shown; a cancelled dialog prints nothing.
    virtual void PrintPage(platform::webview::WebView& page) = 0;
    virtual void PreviewPage(platform::webview::WebView& page) = 0;
};

// QMessageBox, QPrintDialog and QPrintPreviewDialog.
class SystemHelpDialogs final : public HelpDialogs {
public:
    // printers: where the printer is chosen; none: the system's print dialog.
    explicit SystemHelpDialogs(platform::printing::PrintDialog* printers = nullptr)
        : printers(printers)
    {
    }
    bool AskYesNo(QWidget* parent, const QString& text, const QString& title) override;
    void Inform(QWidget* parent, const QString& text, const QString& title) override;
    void PrintPage(platform::webview::WebView& page) override;
    void PreviewPage(platform::webview::WebView& page) override;

private:
    platform::printing::PrintDialog* printers;
};

} // namespace help
