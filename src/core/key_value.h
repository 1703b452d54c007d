// Key-value files (CPU database, bad-word list, theme and language config0.dat,
// the site file): the line format, its two readers, the key dispatcher with the
// keys each source may set, and the bad-word list with its chat filter.
#pragma once

#include "core/string_tables.h"
#include "core/update_record.h"

#include <QString>
#include <optional>
#include <functional>

namespace core {

// One used line of a key-value text: key trimmed (case kept), value trimmed with
// every "</b>" turned into CR. Lines end in CR LF, LF or CR; a last line without
// a line end is read too.
struct KeyValuePair {
    QString key;
    QString value;
};

// Splits a key-value text into its used lines, in file order.
QList<KeyValuePair> ParseKeyValueLines(const QString& text);

// A key-value file larger than this is refused: the files we ship are a few KiB, and
// a larger one (damaged or planted) would only cost memory and time.
inline constexpr qint64 MaxKeyValueFileSize = 4 * 1024 * 1024;

enum class KeyValueFileStatus {
    Read,
    MissingOrEmpty,
    TooLarge, // above MaxKeyValueFileSize; nothing was read
};

// The whole file as text, or the empty text with the reason it was not read.
KeyValueFileStatus ReadKeyValueText(const QString& path, QString& text);

// Reads the file into 2 columns (key, value), one row per used line (AddRow rule).
// False with the table untouched when the file is missing, empty or too large;
// status, when given, says which.
bool ReadKeyValueFile(const QString& path, TextTable& table, KeyValueFileStatus* status = nullptr);

// Hands each used line, key lower-cased, to apply; the text is consumed.
void ParseKeyValueText(QString& text, const std::function<void(const QString& key, const QString& value)>& apply);

// Where a key-value text came from; each source may set only its own keys.
enum class ConfigSource {
    SiteFile, // new_ver, new_cpu, new_bwf, add_www, bwf
    BadWordFile, // bwf
    ThemeFile, // theme_*
};

// The country selectors of the found-servers and host dialogs, filled by site keys.
class CountrySelectors {
public:
    virtual ~CountrySelectors() = default;
    // A new version was announced: add the entry (language text 224, empty tag) to the
    // found-servers selector and select its entry 1.
    virtual void AddNewVersionEntry() = 0;
    // An "add_www" entry for both selectors.
    virtual void AddCountryEntry(const QString& shownText, const QString& tag) = 0;
};

// Takes the theme_* keys of a theme file; the appearance layer owns what they set.
class ThemeKeySink {
public:
    virtual ~ThemeKeySink() = default;
    virtual void ApplyThemeKey(const QString& key, const QString& value) = 0;
};

// A decimal whole number, optionally signed, or &H followed by up to eight
// hexadecimal digits (read as a 32-bit pattern); nothing for anything else.
std::optional<int64_t> ParseWholeNumber(const QString& value);

// What the keys change; a target left null is not changed.
struct ConfigTargets {
    TextList* badWordList = nullptr;
    UpdateRecord* updateRecord = nullptr;
    ThemeKeySink* themeKeys = nullptr;
    CountrySelectors* countrySelectors = nullptr;
};

// Applies one key (already lower-cased) from the given source; keys that source
// may not set, and unknown keys, are ignored.
void ApplyConfigKey(ConfigSource source, const QString& key, const QString& value, ConfigTargets& targets);

// Reads the bad-word file (a missing file reads as empty) and adds its "bwf" words;
// a file above MaxKeyValueFileSize adds nothing.
KeyValueFileStatus LoadBadWords(const QString& path, TextList& badWordList);

// With the filter on, masks every listed word (also inside longer words): the first
// character keeps its own case, the rest become "ø". Words shorter than 2 characters
// are skipped. Returns the new text, which also replaces the argument.
QString FilterBadWords(QString& text, const TextList& badWordList, bool filterOn);

} // namespace core
