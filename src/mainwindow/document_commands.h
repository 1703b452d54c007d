// The results document and the files around it, as the commands handle them: a
// new document, opening (the file read and checked before anything of the open
// document changes), reopening, closing, saving, saving under a new name, the
// report file and its copies for the desktop, the documents folder and mail,
// the results by mail, and the test-selection files. Also the window's side of
// what the file routines ask: messages, the password prompt, the window lock,
// the status line, the chat log and the result views.
#pragma once

#include "bench/document_ui.h"
#include "bench/results_file.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace core {
class TextTable3D;
}

namespace mainwindow {

struct BrontalState;
class FileChooser;
class Manager;

// What the results and selection files ask of the main window.
class WindowDocumentUi : public bench::DocumentUi {
public:
    explicit WindowDocumentUi(Manager& window)
        : window(window)
    {
    }
    void ShowMessage(const QString& text, const QString& title, int iconKind) override;
    std::optional<QString> PromptForText() override;
    void EnableMainWindow(bool enabled, int keepFrame, int firstIndex) override;
    void SetStatusText(int kind, const QString& path) override;
    void LayoutCurrentPage() override;
    // Appends the opened file's chat rows to the chat log, banner and system rows
    // (speaker " ") left out, each text through the bad-word filter; the log keeps
    // its banner and at most MaxChatLines - 1 lines after it, and the document
    // keeps every line of the file for the next save.
    void AddChatLines(const core::TextTable& rows) override;
    void RefreshTestViews(int test) override;

private:
    Manager& window;
};

// The document values of the window's program state, for the results file.
bench::ResultsFileContext DocumentContext(Manager& window, bench::DocumentUi& ui);

// Reads the results file at path and checks it before anything changes: a file
// that cannot be read, is no results file, or whose password prompt is
// cancelled leaves the session and the open document as they were (the first
// two are reported). Otherwise, with resetSession, the session is reset to a new
// offline one; then the document takes the file's chat and result rows, and the
// path; a file cut short leaves it without a name. False when nothing was opened.
bool OpenDocument(Manager& window, const QString& path, bool resetSession);

// A fingerprint of the result rows of a score table that does not change with
// their order (a sorted list is the same results); 0 for a table without any.
quint64 ResultsFingerprint(const core::TextTable3D& scores);
// The document's results as they stand are what its file holds (just saved or opened).
void KeepResults(BrontalState& state);
// Whether the document holds results that changed since it was last saved or opened.
bool ResultsUnsaved(const BrontalState& state);
// Before a command drops the document: while it holds unsaved results, asks
// whether to save them first, drop them, or call the command off. True when the
// command may go on (nothing unsaved, saved, or dropped on purpose); false when
// the user called it off or the save did not reach the disk.
bool UnsavedResultsMayGo(Manager& window);

// Keeps maxScoreLinesText rows per test of the score table (the results settings'
// count). Rows of a document opened from or saved to a file that no longer fit are
// said (with the rows per test, as at opening), and the document loses its name,
// so that a plain save asks rather than write the rest over the file.
void KeepScoreRows(Manager& window, const QString& maxScoreLinesText);

// A file name made from a language text: path separators and control characters
// dropped, blanks at either end trimmed; fallback when nothing is left.
QString SafeFileName(const QString& text, const QString& fallback);

class DocumentCommands {
public:
    DocumentCommands(Manager& window, FileChooser& chooser);

    // The folder of a special-folder id (16 the desktop, 5 the documents); the
    // system's own when not set.
    void SetSpecialFolders(std::function<QString(int)> lookup) { specialFolder = std::move(lookup); }
    // Writes the report to a path; true when it was written (a failure is reported
    // by the writer). The window's report writer when not set.
    void SetReportSaver(std::function<bool(const QString&)> saver) { reportSaver = std::move(saver); }

    void NewDocument(); // 10
    void OpenFile(); // 11
    void CloseDocument(); // 12
    void Reopen(); // 13
    // 14; true when the document was written. A file that someone else changed
    // since it was opened or saved here is written over only when the user says
    // so; the user may save under another name instead, or not at all.
    bool Save();
    void SaveAs(); // 15
    void ReportFile(); // 16
    // 90 the desktop (folder id 16), 92 the documents folder (5).
    void ReportToFolder(int folderId);
    void MailReport(); // 91
    void MailResults(); // 93
    void LoadSelection(); // 160
    void SaveSelection(); // 161

    bool LastSaveSucceeded() const { return lastSaveSucceeded; }

    // The file dialog's filter for language text n, in Qt's form.
    QString Filter(int textNumber) const;
    // Where the files for the mails are written: a folder of this run that only
    // the user can read, made at the first mail; empty when it cannot be made.
    QString MailFolder();
    // Removes that folder with the files in it (a mail nothing took, and at exit).
    void RemoveMailFolder() { mailFolder.reset(); }

private:
    QString Text(int n) const;
    QString BaseName() const;
    bool SaveResults(const QString& path);
    // Whether the document's file at path is as this program last opened or saved
    // it (or is gone): a plain save may write over it without asking.
    bool FileStillOurs(const QString& path) const;
    void ReportFailed();

    Manager& window;
    FileChooser& chooser;
    WindowDocumentUi ui;
    std::function<QString(int)> specialFolder;
    std::function<bool(const QString&)> reportSaver;
    bool lastSaveSucceeded = false;
    std::unique_ptr<QTemporaryDir> mailFolder;
};

} // namespace mainwindow
