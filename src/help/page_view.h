// The help window's page view: a QTextBrowser that loads pages and pictures only
// through the help folder's rules (help_files.h). Whatever a page points to, a
// device, a pipe or a file elsewhere on the disk is never opened.
#pragma once

#include "help/help_files.h"

#include <QTextBrowser>

namespace help {

class HelpPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPageView(QWidget* parent = nullptr);

    // The folder whose files may be shown, ending in "/".
    void SetHelpFolder(const QString& folder) { helpFolder = folder; }
    // What loading the address (relative ones against the page shown) would meet;
    // any address that is not a local file is refused.
    HelpFileAccess Access(const QUrl& address) const;

    // The file's bytes, or no bytes at all for anything refused.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl Resolved(const QUrl& address) const;

    QString helpFolder;
};

} // namespace help
