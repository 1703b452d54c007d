// Language folders and the reading of a language file: the key grammar (a family
// word and a number), the text tables the file fills, and the captions of the
// main window's controls that it names, kept in file order for the window to set.
#pragma once

#include "appearance/folder_list.h"
#include "appearance/text_tables.h"
#include "core/key_value.h"

#include <QString>
#include <vector>

namespace appearance {

inline const QString LanguageFileName = QStringLiteral("config0.dat");

// ProgramFolder + "data/languages/": each language is a folder directly below it.
QString LanguagesRoot(const QString& programFolder);

enum class LanguageFamily {
    None, // a key that names nothing: ignored
    Lang, // LanguageTexts
    Short, // ShortTexts
    LightLabel, // lighl: LightLabel captions
    FrameLabel, // frmlb: FrameLabel captions
    LinkLabel, // lnklb: LinkLabel captions
    MenuButton, // menub: menu bar titles
    ExplorerFrame, // expfr: the page digits of an explorer frame (its Tag)
    OptionBox, // optbx: option box captions
    CommandButton, // cmdbt: dialog button captions
    ToolTip, // tltpa: ToolTipTexts by command
    TestName, // benaa: TestTexts band 0
    TestFirstWord, // benab: band 1
    TestSecondWord, // benac: band 2
    TestUnit, // benad: band 3
    Tip, // prgtip: one more tip of the day
};

// Elements of the main window's arrays that language keys can name.
inline constexpr int LightLabelCount = 13;
inline constexpr int FrameLabelCount = 66;
inline constexpr int LinkLabelCount = 1;
inline constexpr int MenuButtonCount = 8;
inline constexpr int ExplorerFrameCount = 9;
inline constexpr int OptionBoxCount = 24;
inline constexpr int CommandButtonCount = 65;
inline constexpr int ToolTipCount = 201;

struct LanguageKey {
    LanguageFamily family = LanguageFamily::None;
    int number = 0;
};

// The number is the key's decimal digits read as a 16-bit number; the family is the
// key with every occurrence of that number (no leading zeros) removed, lower-cased.
// So lang12 and LANG12 are lang 12, and lang012 is family lang0, which names nothing.
// A key without digits (other than prgtip), with a number beyond 16 bits, or with a
// number that names no element of its family's target, names nothing.
LanguageKey ParseLanguageKey(const QString& key);

// A caption (or explorer-frame Tag) of the main window that the file names.
struct CaptionSetting {
    LanguageFamily family;
    int index;
    QString value; // as read, line breaks as CR
};

// Why a language file that is there was not used.
enum class LanguageRefusal {
    None,
    TooLarge, // above the key-value reader's cap
    NoText, // no line names a text or caption: damaged, or not a language file
};

struct RefusedLanguageFile {
    QString file;
    LanguageRefusal refusal = LanguageRefusal::None;
};

struct LanguageReadResult {
    // The chosen language could not be read and another one was read instead.
    bool fellBack = false;
    // The files that were there but refused, in the order they were tried: the
    // chosen language's first, then any that would have stood in for it.
    std::vector<RefusedLanguageFile> refused;
    // A switch to a language that cannot be read: nothing was read, the tables
    // hold what they held, the window keeps what it shows, and the language shown
    // before stays chosen.
    bool keptPrevious = false;
    // At start, the language the user chose was refused: another one is shown
    // (shownInstead) while the choice itself is kept, so the setting still names it.
    bool choiceKept = false;
    // The shown name of the language read in place of a refused one; empty when
    // none could be read.
    QString shownInstead;
    // How the file that was read in the end read.
    core::KeyValueFileStatus file = core::KeyValueFileStatus::MissingOrEmpty;
    // In file order: a later setting of the same element wins.
    std::vector<CaptionSetting> captions;
};

// A text of the language file is cut to this many characters when it is read: the
// longest message needs a few hundred, and every caption is measured again each
// time it is laid out.
inline constexpr qsizetype MaxLanguageTextLength = 1024;

// Applies one row of a language file to the tables (the value cut to
// MaxLanguageTextLength); a caption key is added to
// captions. Keys that name nothing are ignored.
void ApplyLanguageRow(
    const QString& key, const QString& fullValue, TextTables& tables, std::vector<CaptionSetting>& captions);

class LanguageReader {
public:
    // currentLanguageName is CurrentLanguageName (the chosen language's shown name and
    // "/"), kept by the caller with the other settings.
    LanguageReader(QString programFolder, QString& currentLanguageName, TextTables& tables);

    // Lists the language folders again; with pickFirst the first becomes the chosen one.
    void RebuildLanguageList(bool pickFirst);
    const FolderList& LanguageList() const { return languageList; }
    // Makes the language menu's entry (0 to 9) the chosen language, to be read next;
    // false for no such entry.
    bool ChooseLanguage(int menuIndex);

    // The reading phase of applying a language: lists the folders, reads the chosen
    // language's file, empties the language texts, short texts and tips (the caller
    // empties the short texts again once it has applied them, TextTables::EndLanguage)
    // and fills the tables. The first language's file is read instead when the chosen
    // one has none with data; a refused file (the chosen one at start, or one that would
    // stand in) is passed over for the next language that can be read. A switch to a
    // refused file reads nothing and leaves the tables as they are (keptPrevious).
    // Tooltips and test texts the file does not name keep what they held.
    LanguageReadResult ReadLanguage();

    // The chosen language's folder, ending in "/"; empty when it is not listed.
    QString LanguageFolder() const;

private:
    QString languagesRoot;
    QString& currentLanguageName;
    TextTables& tables;
    FolderList languageList;
    // Reads one listed language's file into rows; false, with the file added to
    // result.refused, when the file is there but refused.
    bool ReadListedLanguage(const QString& name, QList<core::KeyValuePair>& rows, LanguageReadResult& result);

    // The language whose texts the last reading gave (empty before the first or
    // when none could be read), and what was chosen then.
    QString shownLanguage;
    QString shownChoice;
};

} // namespace appearance
