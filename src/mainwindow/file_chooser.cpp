// The file dialog on QFileDialog.
#include "mainwindow/file_chooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace mainwindow {

namespace {

// The extension of the first filter's first pattern ("Results (*.bnt)" gives "bnt"),
// empty when that pattern is no plain "*.ext".
QString FirstFilterExtension(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("^[^(;]*\\(\\*\\.([^*?. ()]+)[ )]"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString QtFileChooser::Choose(
    int mode, const QString& title, const QString& filter, const QString& startFolder)
{
    QFileDialog dialog(parent, title, startFolder, filter);
    dialog.setAcceptMode(mode == ChooseSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == ChooseSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    // A name typed without an extension gets the filter's, before the dialog asks
    // about replacing a file: the question is then about the file that is written.
    if (mode == ChooseSave)
        dialog.setDefaultSuffix(FirstFilterExtension(filter));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString QtFileFilter(const QString& dialogFilter)
{
    if (!dialogFilter.contains(QLatin1Char('|')))
        return dialogFilter;
    const QStringList parts = dialogFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns.isEmpty())
            continue;
        if (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else if (description.isEmpty())
            filters << QStringLiteral("(%1)").arg(patterns);
        else
            filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString ChooseFile(
    FileChooser& chooser, int mode, const QString& title, const QString& filter, const QString& startFolder)
{
    if (mode != ChooseOpen && mode != ChooseSave)
        return QString();
    return chooser.Choose(mode, title, filter, startFolder);
}

} // namespace mainwindow
