// The results document: the chat log and every test's result rows, optionally
// guarded by a password, saved as one bzip2-compressed file of tagged records
// and opened again.
#pragma once

#include "appearance/text_tables.h"
#include "bench/document_ui.h"
#include "core/file_stamp.h"
#include "core/shared_tables.h"
#include "core/string_tables.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace bench {

// The program values that saving and opening read and write.
struct ResultsFileContext {
    core::TextTable3D& scoreTable; // (test, field, row)
    const core::TextTable& chatTable; // saved whole (with fileChat); opening appends through the chat log
    QString& documentFileName;
    QString& documentPassword; // lower case; empty = none
    QString& lastSavePath;
    const appearance::TextTables& texts;
    const QString& versionText;
    int blockSize = 9; // CompressionBlockSize of the Compression setting
    DocumentUi& ui;
    // The opened file's chat lines, saved with the chat log also where the log has
    // no room for them; none when not given.
    const core::FileChatLines* fileChat = nullptr;
    // The document's file as it was last opened or saved under its name; not kept when not given.
    core::FileStamp* documentStamp = nullptr;
};

// Language texts of the failures that the results file reports itself. The
// English texts below stand in when the current language lacks a number.
inline constexpr int SaveFailedTitleNumber = 300;
inline constexpr int SaveFailedTextNumber = 301;
inline constexpr int TooLargeTextNumber = 302;
inline constexpr int OpenFailedTitleNumber = 303;
inline constexpr int OpenFailedTextNumber = 304;
inline constexpr int CutTitleNumber = 305;
inline constexpr int CutTextNumber = 306;
inline constexpr int ChatCutTextNumber = 550;
inline constexpr int RowsLeftOutTextNumber = 820;
inline constexpr int RowsLeftOutAdviceNumber = 821;
inline constexpr int RowsLeftOutTitleNumber = 822;
inline constexpr int ChatOversizeTextNumber = 823;
// The word the status line gives a save that was called off: the one the run
// gives a test that a cancel stopped.
inline constexpr int SaveCancelledTextNumber = 382;

inline const QString SaveFailedTitle = QStringLiteral("Results not saved");
inline const QString SaveFailedText =
    QStringLiteral("The results file could not be written. Any file that was there before is unchanged.");
inline const QString TooLargeText = QStringLiteral(
    "The results are too large for one results file (more than 2 MiB of text). Keep fewer score rows or chat "
    "lines and save again.");
inline const QString OpenFailedTitle = QStringLiteral("Results not opened");
inline const QString OpenFailedText =
    QStringLiteral("The file cannot be read or is not a results file. Nothing was loaded.");
inline const QString CutTitle = QStringLiteral("Results file cut short");
inline const QString CutText = QStringLiteral(
    "The results file holds more than 2 MiB of text; only the records within that size were loaded. Save under a "
    "new name to keep the original file whole.");
inline const QString ChatCutText = QStringLiteral(
    "The chat of this results file holds more than 100,000 lines; only the first 100,000 were loaded. Save under "
    "a new name to keep the original file whole.");
inline const QString RowsLeftOutText = QStringLiteral(
    "Some tests of this results file hold more score rows than the results settings keep per test, so only the "
    "first rows of each were loaded. Rows left out:");
inline const QString RowsLeftOutAdvice = QStringLiteral(
    "To load them, raise \"Score rows kept per test\" in the results settings and open the file again. Save under "
    "a new name to keep the original file whole.");
inline const QString RowsLeftOutTitle = QStringLiteral("Score Rows Left Out");
inline const QString SaveCancelledText = QStringLiteral("Canceled");
inline const QString ChatOversizeText = QStringLiteral(
    "The chat of this results file holds more than 2 MB of text, so its last lines were left out; everything "
    "else in the file was loaded. Save under a new name to keep the original file whole. Chat lines left out:");

// Language text n, or the English fallback when the language lacks it.
QString ResultsMessageText(const appearance::TextTables& texts, int number, const QString& fallback);

// The block size of the Compression setting's chosen entry: entries 0 to 3 of the
// settings box are 9, 7, 4 and 1; an entry outside the box gives the first.
int CompressionBlockSize(int chosenEntry);

// The decompressed text of a results file. A text past the reader's limit keeps
// its records other than the chat whole while they fit, in their order, and the
// first lines of its chat in the room they leave, so that the results after a
// long chat are not lost with it; what was left out is counted.
struct ResultsFileText {
    enum class Status { Whole, Cut, Unreadable, NotResultsFile };
    Status status = Status::Unreadable;
    QString text;
    int64_t chatLinesLeftOut = 0; // of a chat that did not fit
    bool recordsLeftOut = false; // records other than the chat, or the end of the text, not kept
    core::FileStamp stamp; // of the file read, when it was read whole
};

// A test whose rows in the file passed the rows the score table keeps per test.
struct RowsLeftOut {
    int test = 0;
    int rows = 0; // filled rows not loaded
};

// What the records of a text held that the document did not take.
struct RecordsLeftOut {
    bool chatRows = false; // the chat held more rows than a record brings
    std::vector<RowsLeftOut> scoreRows;
};

enum class OpenOutcome { Opened, Cut, Failed, Cancelled };

// The tests whose filled rows reach past the first `rows` of the score table, and
// how many of them: what keeping only that many rows per test drops.
std::vector<RowsLeftOut> RowsPast(const core::TextTable3D& scores, int rows);
// The message that score rows were left out of the document (the rows per test,
// then the advice); its title is RowsLeftOutTitleNumber.
QString RowsLeftOutMessage(const appearance::TextTables& texts, const std::vector<RowsLeftOut>& rowsLeftOut);

// The whole document as its record text. Cells are written so that a record or
// cell separator inside them cannot split a record: a record separator becomes
// the separator escape, a code 30 of the cell's own is marked so that it comes
// back as itself, and a NUL, which a cell never holds, is dropped.
QString BuildResultsText(const ResultsFileContext& context);
// Decompresses a file's bytes within the reader's 2 MiB limit.
ResultsFileText DecodeResultsBytes(QByteArray bytes);
ResultsFileText ReadResultsFile(const QString& path);

// Writes the document and stamps the file as written. False, with a message and
// the document state unchanged, when the text is too large for the reader or the
// file cannot be written.
bool SaveResultsFile(const QString& path, ResultsFileContext& context);

// Hands the records of a results text to the score table, the chat log and the
// password check. A "pass" record is checked before any record is loaded, wherever
// it stands; Cancelled, with nothing loaded, when the prompt was cancelled; Cut when
// the chat record holds more rows than a record brings (the first of them are
// loaded), or a test holds more filled rows than the score table keeps (the first
// of them are loaded); leftOut, when given, says which. The file's version number
// is returned.
OpenOutcome LoadResultsText(const QString& text, ResultsFileContext& context, int64_t& fileVersion,
                            RecordsLeftOut* leftOut = nullptr);

// Reads the document at path into the tables. A file that cannot be read or is
// no results file is reported and changes nothing. The file's records and its
// password are taken in before anything changes, so a cancelled prompt changes
// nothing either; then startDocument (when given) runs, and the file's document
// replaces the score table and appends its chat lines. A file cut at the size
// limit, or whose chat is cut, is loaded as far as it goes and reported, and
// leaves the document without a file name (whatever name it had before), so that
// a plain save asks and cannot overwrite this file or another with the part; so
// is a file with more rows of a test than the score table keeps. A file from a
// newer version is loaded and then mentioned.
OpenOutcome OpenResultsFile(const QString& path, ResultsFileContext& context,
                            const std::function<void()>& startDocument = {});

// The digits of a text read as one whole number; 0 without digits, saturating.
int64_t VersionNumber(const QString& text);

} // namespace bench
