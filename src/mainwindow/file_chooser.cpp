// The file dialog on QFileDialog.
#include "mainwindow/file_chooser.h"

#include <QFileDialog>

namespace mainwindow {

QString QtFileChooser::Choose(
    int mode, const QString& title, const QString& filter, const QString& startFolder)
{
    QFileDialog dialog(parent, title, startFolder, filter);
    dialog.setAcceptMode(mode == ChooseSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == ChooseSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString ChooseFile(
    FileChooser& chooser, int mode, const QString& title, const QString& filter, const QString& startFolder)
{
    if (mode != ChooseOpen && mode != ChooseSave)
        return QString();
    return chooser.Choose(mode, title, filter, startFolder);
}

} // namespace mainwindow
