// The help window's page view: a QTextBrowser that loads pages and pictures only
// through the help folder's rules (help_files.h). Whatever a page points to, a
// device, a pipe or a file elsewhere on the disk is never opened: a refused
// resource ends its load with an empty answer of its kind. Pictures of one page
// share one memory budget, and a file is decoded once however often a page names it.
// Long words get break points and tables past a bound are cut (page_content.h).
#pragma once

#include "appearance/picture_loader.h"
#include "help/help_files.h"
#include "platform/richtext/page_style.h"

#include <QHash>
#include <QPixmap>
#include <QTextBrowser>

namespace help {

// The pixels all pictures of one help page may hold once decoded (about 128 MiB
// at four bytes a pixel); pictures past it are shown empty.
inline constexpr qint64 MaxPagePicturePixels = qint64(32) * 1024 * 1024;

class HelpPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPageView(QWidget* parent = nullptr);

    // The folder whose files may be shown, ending in "/".
    void SetHelpFolder(const QString& folder) { helpFolder = folder; }
    // What loading the address (relative ones against the page shown) would meet;
    // any address that is not a local file is refused.
    HelpFileAccess Access(const QUrl& address) const;

    // A page as text laid out within bounds (PageForLayout), or a page saying it
    // is too large; a picture as a pixmap (empty when refused, unreadable or past
    // the page's budget); a style sheet within the page's style bounds
    // (page_style.h); other files as bytes; empty text for anything refused.
    QVariant loadResource(int type, const QUrl& name) override;

    // The pixels decoded for the pictures of the page shown.
    qint64 PicturePixelsDecoded() const { return MaxPagePicturePixels - pictureBudget.pixelsLeft; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QUrl Resolved(const QUrl& address) const;
    QPixmap Picture(const QString& path);

    QString helpFolder;
    appearance::PictureBudget pictureBudget { MaxPagePicturePixels };
    QHash<QString, QPixmap> pictures; // by the file's canonical path
    platform::richtext::PageStyle style; // of the page shown
};

} // namespace help
