// The settings: their values, the catalogue that names each registry value with
// its stored form and owning field, moving the whole set to and from the
// registry, and the defaults a first run and the dialogs' defaults buttons give.
#pragma once

#include "core/registry_access.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace core {

inline constexpr int ExplorerFrameCount = 9;

// Limits on the history sizes, so a hand-edited or typed huge value cannot exhaust memory.
inline constexpr int ScoreLinesCeiling = 1000;
inline constexpr int ChatLinesCeiling = 5000;

struct Settings {
    QString versionNumber; // VersionText
    QString exePath; // ProgramFolder
    int windowsState = 0; // 0 normal, 1 minimised, 2 maximised
    QString selectedPort; // the server-port field's text
    QString serverName;
    bool listPublicly = false;
    bool chatCatchup = false;
    bool showTips = false;
    int netWorkSpeed = 0; // chosen entry: 20, 50, 100 ms
    int compression = 0; // chosen entry: 9, 7, 4, 1
    int connectionType = 0; // 0 default, 1 direct, 2 named proxy
    QString proxyAddress;
    QString proxyPort;
    bool badWordFilter = false;
    bool alwaysConnect = false;
    bool checkForUpdates = false;
    QString maxChatLines;
    QString maxScoreLines;
    int maxGraphUsers = 0; // chosen entry: 1 to 16 users
    QString userName;
    QString userComment;
    bool quickHelp = false;
    bool threeDeeGraphs = false;
    bool lineGraphs = false;
    bool showLegend = false;
    QString lastSavePath;
    bool printChat = false;
    bool printScores = false;
    bool printGraphs = false;
    bool printHWInfo = false;
    QString currentTheme; // CurrentThemeName
    QString currentLang; // CurrentLanguageName
    QString guid; // PeerId
    std::array<bool, ExplorerFrameCount> explorerShow{};
    int ourSiteCounter = 0; // SiteIndex
    bool closeSuccess = false;

    // Not written by this program: the help program's path (QRVPath).
    QString helpProgramPath;
};

enum class StoredForm {
    Text, // as it stands
    Integer, // decimal; a text that is no whole number in range leaves the field unchanged
    Number, // the text's numeric value (0 for no number)
    TruthValue, // "True"/"False"; "1"/"0" and other numbers read too
    FixedZero, // always "0"
};

// Where the value lives while the program runs.
enum class OwnerKind {
    Global,
    MainWindowState,
    WriteBoxText,
    WriteBoxEntry, // the chosen entry of a drop-down field
    OptionBox,
    GraphThreeD, // of GraphBox(0)
    GraphLine,
    GraphLegend,
    ExplorerFrame, // ShowPanel
    None,
};

struct ExplorerSlot {
    int frame = 0;
};

using SettingsField = std::variant<std::monostate, QString Settings::*, int Settings::*, bool Settings::*, ExplorerSlot>;

struct CatalogueEntry {
    QString name;
    StoredForm form;
    SettingsField field;
    OwnerKind owner;
    int ownerIndex; // the control's index; -1 for none
    bool readBack;
    int minimum = 0; // for Integer entries: the accepted range
    int maximum = 0;
};

// Every value in the order SaveSettings writes it.
const std::vector<CatalogueEntry>& SettingsCatalogue();

// The text an entry is stored as.
QString StoredText(const CatalogueEntry& entry, const Settings& settings);
// Puts a stored text into the entry's field; false (field unchanged) when it cannot be converted.
bool ApplyStoredText(const CatalogueEntry& entry, const QString& text, Settings& settings);

// "True", "False" (any case) or a number (non-zero is true); nothing otherwise.
std::optional<bool> ParseTruthValue(const QString& text);
// A whole number in decimal, blanks around allowed, halves rounded to even.
std::optional<int> ParseInteger(const QString& text);
// The numeric value as stored: whole numbers without decimals.
QString NumberText(double value);

// The text each value held in the store when this copy of the program last read
// or wrote it, by key path + "/" + value name. Another copy may share the store:
// a save that keeps this record writes only the values this copy changed since,
// so what the other copy saved meanwhile is not overwritten with a stale value.
using StoredTexts = std::map<QString, QString>;

// Makes the record hold the texts of settings, as if the store held them: a first
// run records its defaults, so that its saves write what it changed and what the
// store still lacks, and leave what another copy saved meanwhile.
void RecordSettingsTexts(const Settings& settings, StoredTexts& seen);
// Writes the catalogue under SettingsKey (CurrentTheme also under SharedSettingsKey):
// every value without a record or missing from the store, else only those whose
// text differs from the record, and records what it wrote.
void SaveSettingsValues(Registry& registry, const Settings& settings, StoredTexts* seen = nullptr);
// Reads the catalogue back. False on a first run (FirstTimeRun missing, empty or
// "1"): nothing but helpProgramPath is read, and the caller applies the defaults.
// The record, when given, starts anew with the texts as stored (empty on a first run).
// With defaults, a value the store lacks or holds in a form that cannot be read
// takes its field from defaults instead.
bool LoadSettingsValues(
    Registry& registry, Settings& settings, StoredTexts* seen = nullptr, const Settings* defaults = nullptr);

// The server port the host and join dialogs start with.
inline const QString DefaultServerPort = QStringLiteral("27960");
inline constexpr int LastDialogPanel = 23;

// Puts the defaults of the settings shown on one dialog panel (0 to 23; 0 is the
// explorer bar) into settings; a panel without defaults changes nothing. The host
// panel's server name is the login name in proper case followed directly by
// serverNameSuffix (language text 236). Fields that are no setting (the host's
// password, the join port) are set by the window that shows them.
void ApplyPageDefaults(
    Settings& settings, int panel, const QString& loginName, const QString& serverNameSuffix);
// Every panel's defaults, from 0 to the last: what a first run starts with.
void ApplyFirstRunDefaults(Settings& settings, const QString& loginName, const QString& serverNameSuffix);

// Rows per test of ScoreTable for a MaxScoreLines text: its numeric value, at least 1
// and at most ScoreLinesCeiling.
int ScoreRowsFromText(const QString& text);
// Chat lines for a MaxChatLines text: its leading digits (0 when none), at most ChatLinesCeiling.
int ChatLinesFromText(const QString& text);

} // namespace core
