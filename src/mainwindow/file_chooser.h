// The file dialog of the main window behind a small interface, so that tests
// answer it with a fake. The path chosen comes back as the user chose it: file
// names are case-sensitive here, so it is never lower-cased.
#pragma once

#include <QString>

class QWidget;

namespace mainwindow {

inline constexpr int ChooseOpen = 0;
inline constexpr int ChooseSave = 1;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Shows the open (mode 0) or save (mode 1) dialog; the chosen path, or the
    // empty text when the user cancels. filter is a Qt filter such as
    // "Results (*.bnt)"; several are separated by ";;".
    virtual QString Choose(int mode, const QString& title, const QString& filter, const QString& startFolder)
        = 0;
};

// The real dialog: QFileDialog, modal over the window; saving gives a name typed
// without an extension the first filter's and asks before replacing an existing file.
class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr)
        : parent(parent)
    {
    }
    QString Choose(
        int mode, const QString& title, const QString& filter, const QString& startFolder) override;

private:
    QWidget* parent;
};

// A language file's filter, pairs of description and pattern joined by "|"
// ("Brontal results (*.bnt)|*.bnt"), in Qt's form ("Brontal results (*.bnt)"),
// several joined by ";;". A description without its pattern gets it in brackets;
// a text without "|" is taken as it stands.
QString QtFileFilter(const QString& dialogFilter);

// Mode 0 opens, 1 saves; any other mode shows nothing. Returns the chosen path
// with its case kept, or the empty text on cancel.
QString ChooseFile(
    FileChooser& chooser, int mode, const QString& title, const QString& filter, const QString& startFolder);

} // namespace mainwindow
