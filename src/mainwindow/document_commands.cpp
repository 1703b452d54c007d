// The document commands: opening checked before anything changes, saving,
// reports and their copies, the selection files, and the window's side of the
// file routines.
#include "mainwindow/document_commands.h"

#include "bench/test_selection_file.h"
#include "core/file_stamp.h"
#include "core/key_value.h"
#include "core/settings.h"
#include "core/shared_tables.h"
#include "core/system_facts.h"
#include "core/text_helpers.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/message_boxes.h"
#include "mainwindow/report_output.h"
#include "mainwindow/result_views.h"
#include "network/chat_log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

// The folder the results and report dialogs open in: the last one used, but not
// the program's own folder or its data folder, which the user neither owns nor
// looks in (the data folder is hidden); the user's documents folder instead, made
// when a new account has none yet, else the home folder.
QString DialogFolder(const core::CoreValues& values)
{
    const QString last = values.lastSavePath;
    const auto same = [](const QString& a, const QString& b) {
        return !b.isEmpty() && QDir(a).canonicalPath() == QDir(b).canonicalPath();
    };
    if (!last.isEmpty() && QFileInfo(last).isDir() && !same(last, values.programFolder)
        && !same(last, values.userDataFolder))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

// A name typed without an extension gets the one its dialog offers.
QString WithExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + extension;
}

constexpr int ClientJoinedCommand = 47; // available only to a member of another's session
constexpr int ReportFailedText = 161;
constexpr int ErrorTitleText = 156;
const QString ReportFailedCode = QStringLiteral("102032");
constexpr int DoneText = 251;
constexpr int DoneTitleText = 252;
const QString FallbackBaseName = QStringLiteral("Brontal");
const QString ResultsExtension = QStringLiteral(".bnt");
// The open dialog's second filter; the English text stands in when the language lacks it.
constexpr int AllFilesFilterText = 380;
const QString AllFilesFilter = QStringLiteral("All files|*");

// The question before unsaved results are dropped, and its buttons; the English
// words stand in where the language lacks them.
constexpr int UnsavedQuestionText = 520;
constexpr int UnsavedTitleText = 521;
constexpr int SaveChoiceText = 522;
constexpr int DropChoiceText = 523;
constexpr int CancelText = 10;
constexpr int QuestionIcon = 2;
constexpr int SaveResultsCommand = 14;
// The question before a plain save writes over a file that someone else changed.
constexpr int ChangedFileText = 824;
constexpr int ChangedFileTitle = 825;
constexpr int SaveAnywayText = 826;
constexpr int SaveAsChoiceText = 827;

QString TextOr(const appearance::TextTables& texts, int number, const char* english)
{
    return bench::ResultsMessageText(texts, number, QString::fromLatin1(english));
}

} // namespace

quint64 ResultsFingerprint(const core::TextTable3D& scores)
{
    // Each row is hashed on its own and the hashes are added up, so rows sorted
    // into another order give the same sum; the test's number weighs in, so a row
    // moved to another test does not.
    quint64 sum = 0;
    for (int test = 0; test < scores.Groups(); ++test)
        for (int row = 0; row < scores.Rows(); ++row) {
            quint64 hash = 0;
            bool any = false;
            for (int column = 0; column < scores.Columns(); ++column) {
                const QString& cell = scores.Cell(test, column, row);
                any = any || !cell.isEmpty();
                hash = qHash(cell, hash * 31 + quint64(column) + 1);
            }
            if (any)
                sum += (hash | 1) * (2 * quint64(test) + 1);
        }
    return sum;
}

void KeepResults(BrontalState& state)
{
    state.window.KeptResults = ResultsFingerprint(state.tables.scoreTable);
}

bool ResultsUnsaved(const BrontalState& state)
{
    const quint64 now = ResultsFingerprint(state.tables.scoreTable);
    return now != 0 && now != state.window.KeptResults;
}

bool UnsavedResultsMayGo(Manager& window)
{
    BrontalState& state = window.State();
    if (!ResultsUnsaved(state) || window.Messages().Closing())
        return true;
    const appearance::TextTables& texts = state.texts;
    const Choice choice = window.Messages().AskWithCancel(
        TextOr(texts, UnsavedQuestionText,
            "The results in this document have changed since they were last saved or opened. Save them first?"),
        TextOr(texts, UnsavedTitleText, "Unsaved Results"), QuestionIcon,
        ChoiceCaptions { TextOr(texts, SaveChoiceText, "Save"), TextOr(texts, DropChoiceText, "Don't Save"),
            TextOr(texts, CancelText, "Cancel") });
    switch (choice) {
    case Choice::Affirmative:
        // A save that was cancelled or failed keeps the document: nothing is lost.
        window.RunCommand(-1, 0, SaveResultsCommand);
        return !ResultsUnsaved(state);
    case Choice::Negative:
        return true;
    case Choice::Cancel:
        break;
    }
    return false;
}

// --- The window's side -----------------------------------------------------------

void WindowDocumentUi::ShowMessage(const QString& text, const QString& title, int iconKind)
{
    window.Messages().ShowMessage(text, title, iconKind);
}

std::optional<QString> WindowDocumentUi::PromptForText()
{
    const QString answer = window.Messages().PromptForText();
    if (answer == PromptCancelled)
        return std::nullopt;
    return answer;
}

void WindowDocumentUi::EnableMainWindow(bool enabled, int keepFrame, int firstIndex)
{
    window.Frames().EnableMainWindow(enabled, keepFrame, firstIndex);
}

void WindowDocumentUi::SetStatusText(int kind, const QString& path)
{
    window.PageSet().SetStatusText(kind, path);
}

void WindowDocumentUi::LayoutCurrentPage()
{
    window.LayoutCurrentPage();
}

void WindowDocumentUi::AddChatLines(const core::TextTable& rows)
{
    BrontalState& state = window.State();
    core::TextTable& chat = state.tables.chatTable;
    const network::ChatLogRules rules { core::ChatLinesFromText(state.settings.maxChatLines),
        &state.tables.badWordList, state.settings.badWordFilter, &state.tables.fileChat };
    network::AppendFileChatLines(chat, rows, rules);
    if (!window.ChatterBox.empty())
        window.ChatterBox[0]->Submit_Data_Array(chat);
}

void WindowDocumentUi::RefreshTestViews(int test)
{
    ShowTestResults(window, test);
}

bench::ResultsFileContext DocumentContext(Manager& window, bench::DocumentUi& ui)
{
    BrontalState& state = window.State();
    return bench::ResultsFileContext { state.tables.scoreTable, state.tables.chatTable,
        state.tables.documentFileName, state.tables.documentPassword, state.core.lastSavePath, state.texts,
        state.core.versionText, bench::CompressionBlockSize(state.settings.compression), ui,
        &state.tables.fileChat, &state.tables.documentStamp };
}

// --- Opening ----------------------------------------------------------------------

bool OpenDocument(Manager& window, const QString& path, bool resetSession)
{
    BrontalState& state = window.State();
    core::TextTable3D& scores = state.tables.scoreTable;
    if (!scores.IsSized())
        scores.Reset(core::ScoreTests, core::ScoreFields, core::ScoreRowsFromText(state.settings.maxScoreLines));
    WindowDocumentUi ui(window);
    bench::ResultsFileContext context = DocumentContext(window, ui);
    std::function<void()> startDocument;
    if (resetSession)
        startDocument = [&window] { window.Network().ResetSession(); };
    const bench::OpenOutcome outcome = bench::OpenResultsFile(path, context, startDocument);
    const bool opened = outcome == bench::OpenOutcome::Opened || outcome == bench::OpenOutcome::Cut;
    if (outcome == bench::OpenOutcome::Failed) {
        // What the status said of the last file no longer holds beside the failure.
        state.window.StatusTexts[0].clear();
        window.PageSet().RefreshStatusBar();
    }
    if (opened) {
        KeepResults(state);
        // Another document's rows: the page shows them from the top.
        window.ScrollPageToTop(state.window.CurrentPage);
        window.LayoutCurrentPage();
    }
    return opened;
}

void KeepScoreRows(Manager& window, const QString& maxScoreLinesText)
{
    BrontalState& state = window.State();
    core::SharedTables& tables = state.tables;
    const std::vector<bench::RowsLeftOut> dropped
        = bench::RowsPast(tables.scoreTable, core::ScoreRowsFromText(maxScoreLinesText));
    core::ResizeScoreTable(tables, -1, maxScoreLinesText);
    if (dropped.empty() || tables.documentFileName.isEmpty())
        return;
    // The file still holds the rows the document no longer has: a plain save must
    // not write the rest over them, so it asks where to write.
    tables.documentFileName.clear();
    tables.documentStamp = core::FileStamp();
    const appearance::TextTables& texts = state.texts;
    window.Messages().ShowMessage(bench::RowsLeftOutMessage(texts, dropped),
        bench::ResultsMessageText(texts, bench::RowsLeftOutTitleNumber, bench::RowsLeftOutTitle),
        bench::ErrorIcon);
}

QString SafeFileName(const QString& text, const QString& fallback)
{
    QString name;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    name = name.trimmed();
    // "." and ".." name folders, not files.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallback;
    return name;
}

// --- The commands -------------------------------------------------------------------

DocumentCommands::DocumentCommands(Manager& window, FileChooser& chooser)
    : window(window)
    , chooser(chooser)
    , ui(window)
    , specialFolder([](int id) { return core::SpecialFolderPath(id); })
    , reportSaver([&window](const QString& path) { return SaveReport(window, path); })
{
}

QString DocumentCommands::Text(int n) const
{
    return window.State().texts.LanguageText(n);
}

QString DocumentCommands::Filter(int textNumber) const
{
    return QtFileFilter(Text(textNumber));
}

QString DocumentCommands::BaseName() const
{
    return SafeFileName(Text(250), FallbackBaseName);
}

QString DocumentCommands::MailFolder()
{
    // The mail composer reads the attachment when the user sends the mail, after
    // the hand-over: once a mail program took it, the folder stays until the exit.
    if (!mailFolder) {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brontal-mail-XXXXXX"));
        if (!folder->isValid())
            return QString();
        mailFolder = std::move(folder);
    }
    QString path = mailFolder->path();
    return core::AddBackslash(path);
}

void DocumentCommands::NewDocument()
{
    if (!UnsavedResultsMayGo(window))
        return;
    window.Network().ResetSession();
    window.ShowPage(ChatPage);
}

void DocumentCommands::OpenFile()
{
    if (!UnsavedResultsMayGo(window))
        return;
    BrontalState& state = window.State();
    // A results file saved under another name is still found.
    const QString filter = QtFileFilter(Text(121) + QLatin1Char('|')
        + (Text(AllFilesFilterText).isEmpty() ? AllFilesFilter : Text(AllFilesFilterText)));
    const QString path = ChooseFile(chooser, ChooseOpen, Text(120), filter, DialogFolder(state.core));
    if (path.isEmpty()) {
        // Nothing chosen: reopening has nothing to reopen.
        state.window.LastOpenedFile.clear();
        return;
    }
    if (!OpenDocument(window, path, true))
        return;
    state.window.LastOpenedFile = path;
    window.ShowPage(ChatPage);
}

void DocumentCommands::CloseDocument()
{
    if (!UnsavedResultsMayGo(window))
        return;
    window.Session().ResetChatLog(0);
    window.Session().DisconnectAll();
}

void DocumentCommands::Reopen()
{
    if (!UnsavedResultsMayGo(window))
        return;
    if (OpenDocument(window, window.State().window.LastOpenedFile, true))
        window.ShowPage(ChatPage);
}

bool DocumentCommands::FileStillOurs(const QString& path) const
{
    const core::FileStamp& stamp = window.State().tables.documentStamp;
    // Without a stamp of this file (one read past the reader's limit is not
    // stamped) nothing shows what the file held: it may be another's, so the
    // user decides. A file that is gone holds nothing a save would write over.
    if (stamp.path.isEmpty() || stamp.path != path)
        return false;
    return core::FileSinceStamp(stamp) != core::FileSince::Changed;
}

bool DocumentCommands::SaveResults(const QString& path)
{
    bench::ResultsFileContext context = DocumentContext(window, ui);
    return bench::SaveResultsFile(path, context);
}

bool DocumentCommands::Save()
{
    lastSaveSucceeded = false;
    BrontalState& state = window.State();
    QString path = state.tables.documentFileName;
    bool asSaveAs = false;
    if (!path.isEmpty() && !FileStillOurs(path)) {
        const appearance::TextTables& texts = state.texts;
        const Choice choice = window.Messages().AskWithCancel(
            TextOr(texts, ChangedFileText,
                "The results file was changed by another program, or another copy of Brontal, since it was opened "
                "or saved here. Saving now writes over those changes.")
                + QStringLiteral("\n") + path,
            TextOr(texts, ChangedFileTitle, "Results File Changed"), QuestionIcon,
            // Return keeps the other's changes: the safe answer is the one with the focus.
            ChoiceCaptions { TextOr(texts, SaveAsChoiceText, "Save As"), TextOr(texts, SaveAnywayText, "Save Anyway"),
                TextOr(texts, CancelText, "Cancel") });
        if (choice == Choice::Cancel) {
            ui.SetStatusText(bench::SaveCancelledStatus, QString());
            return false;
        }
        if (choice == Choice::Affirmative) {
            path.clear();
            asSaveAs = true;
        }
    }
    if (path.isEmpty())
        path = WithExtension(ChooseFile(chooser, ChooseSave, Text(asSaveAs ? 123 : 122), Filter(121),
                                 DialogFolder(state.core)),
            ResultsExtension);
    if (path.isEmpty()) {
        ui.SetStatusText(bench::SaveCancelledStatus, QString());
        return false;
    }
    // The document takes the name only once it was written under it.
    lastSaveSucceeded = SaveResults(path);
    if (lastSaveSucceeded)
        KeepResults(state);
    return lastSaveSucceeded;
}

void DocumentCommands::SaveAs()
{
    BrontalState& state = window.State();
    const QString path = WithExtension(
        ChooseFile(chooser, ChooseSave, Text(123), Filter(121), DialogFolder(state.core)), ResultsExtension);
    if (path.isEmpty()) {
        state.tables.documentFileName.clear();
        ui.SetStatusText(bench::SaveCancelledStatus, QString());
        return;
    }
    if (SaveResults(path))
        KeepResults(state);
}

void DocumentCommands::ReportFile()
{
    const QString path = WithExtension(
        ChooseFile(chooser, ChooseSave, Text(124), Filter(125), DialogFolder(window.State().core)),
        QStringLiteral(".rtf"));
    if (!path.isEmpty())
        reportSaver(path);
}

void DocumentCommands::ReportFailed()
{
    ui.ShowMessage(
        Text(ReportFailedText), Text(ErrorTitleText) + QLatin1Char(' ') + ReportFailedCode, bench::ErrorIcon);
}

void DocumentCommands::ReportToFolder(int folderId)
{
    QString folder = specialFolder ? specialFolder(folderId) : QString();
    // Without its folder the report is not written anywhere else.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ReportFailed();
        return;
    }
    const QString path = core::AddBackslash(folder) + BaseName() + QStringLiteral(".rtf");
    if (reportSaver(path))
        ui.ShowMessage(Text(DoneText), Text(DoneTitleText), bench::InformationIcon);
}

void DocumentCommands::MailReport()
{
    const QString folder = MailFolder();
    if (folder.isEmpty()) {
        ReportFailed();
        return;
    }
    const QString path = folder + BaseName() + QStringLiteral(".rtf");
    if (!reportSaver(path)) {
        RemoveMailFolder();
        return;
    }
    if (window.Network().MailReport(path))
        ui.ShowMessage(Text(DoneText), Text(DoneTitleText), bench::InformationIcon);
    else
        RemoveMailFolder();
}

void DocumentCommands::MailResults()
{
    const QString folder = MailFolder();
    const appearance::TextTables& texts = window.State().texts;
    if (folder.isEmpty()) {
        ui.ShowMessage(bench::ResultsMessageText(texts, bench::SaveFailedTextNumber, bench::SaveFailedText),
            bench::ResultsMessageText(texts, bench::SaveFailedTitleNumber, bench::SaveFailedTitle),
            bench::ErrorIcon);
        return;
    }
    const QString path = folder + BaseName() + ResultsExtension;
    // The copy for the mail is not the document: its name and folder stay as they were.
    BrontalState& state = window.State();
    const QString documentName = state.tables.documentFileName;
    const core::FileStamp documentStamp = state.tables.documentStamp;
    const QString savePath = state.core.lastSavePath;
    const bool saved = SaveResults(path);
    state.tables.documentFileName = documentName;
    state.tables.documentStamp = documentStamp;
    state.core.lastSavePath = savePath;
    if (!saved) {
        RemoveMailFolder();
        return;
    }
    if (window.Network().MailResultFile(path))
        ui.ShowMessage(Text(DoneText), Text(DoneTitleText), bench::InformationIcon);
    else
        RemoveMailFolder();
}

namespace {

// Selection files are the user's: they are written to the user's data folder,
// and looked for there first.
QString SelectionFolder(const core::CoreValues& values, bool saving)
{
    const QString user = values.userDataFolder;
    if (!user.isEmpty() && (QFileInfo(user).isDir() || (saving && QDir().mkpath(user))))
        return user;
    return values.programFolder;
}

} // namespace

void DocumentCommands::LoadSelection()
{
    BrontalState& state = window.State();
    const QString path
        = ChooseFile(chooser, ChooseOpen, Text(145), Filter(146), SelectionFolder(state.core, false));
    if (path.isEmpty())
        return;
    const auto& enabled = state.window.CommandEnabled;
    const bool client = size_t(ClientJoinedCommand) < enabled.size() && enabled[ClientJoinedCommand];
    bench::LoadTestSelection(path, state.testSelection, client, state.texts, ui);
}

void DocumentCommands::SaveSelection()
{
    BrontalState& state = window.State();
    const QString path
        = ChooseFile(chooser, ChooseSave, Text(147), Filter(146), SelectionFolder(state.core, true));
    if (path.isEmpty())
        return;
    bench::SaveTestSelection(path, state.testSelection, state.texts, ui);
}

} // namespace mainwindow
