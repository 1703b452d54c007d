// The settings catalogue, the registry round trip of the settings values and their defaults.
#include "core/settings.h"

#include "core/text_helpers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace core {

namespace {

using S = Settings;

std::vector<CatalogueEntry> BuildCatalogue()
{
    using F = StoredForm;
    using O = OwnerKind;
    // Values are saved in this order, and the read-back pass of LoadSettingsValues loads them in
    // this order. Entries whose sixth value is false (VersionNumber, ExePath, CurrentTheme,
    // CurrentLang) are written but not loaded back. The last two numbers of an Integer entry are
    // the accepted range, so a stored WindowsState of "3" is rejected in favour of the default.
    std::vector<CatalogueEntry> c = {
        {"VersionNumber", F::Text, &S::versionNumber, O::Global, -1, false},
        {"ExePath", F::Text, &S::exePath, O::Global, -1, false},
        {"WindowsState", F::Integer, &S::windowsState, O::MainWindowState, -1, true, 0, 2},
        {"SelectedPort", F::Number, &S::selectedPort, O::WriteBoxText, 2, true},
        {"ServerName", F::Text, &S::serverName, O::WriteBoxText, 1, true},
        {"ListPublicly", F::TruthValue, &S::listPublicly, O::OptionBox, 6, true},
        {"ChatCatchup", F::TruthValue, &S::chatCatchup, O::OptionBox, 7, true},
        {"ShowTips", F::TruthValue, &S::showTips, O::OptionBox, 0, true},
        {"NetWorkSpeed", F::Integer, &S::netWorkSpeed, O::WriteBoxEntry, 16, true, 0, 2},
        {"Compression", F::Integer, &S::compression, O::WriteBoxEntry, 17, true, 0, 3},
        {"ConnectionType", F::Integer, &S::connectionType, O::WriteBoxEntry, 18, true, 0, 2},
        {"ProxyAddress", F::Text, &S::proxyAddress, O::WriteBoxText, 19, true},
        {"ProxyPort", F::Text, &S::proxyPort, O::WriteBoxText, 20, true},
        {"BadWordFilter", F::TruthValue, &S::badWordFilter, O::OptionBox, 17, true},
        {"AlwaysConnect", F::TruthValue, &S::alwaysConnect, O::OptionBox, 18, true},
        {"CheckForUpdates", F::TruthValue, &S::checkForUpdates, O::OptionBox, 19, true},
        {"MaxChatLines", F::Text, &S::maxChatLines, O::WriteBoxText, 22, true},
        {"MaxScoreLines", F::Text, &S::maxScoreLines, O::WriteBoxText, 23, true},
        {"MaxGraphUsers", F::Integer, &S::maxGraphUsers, O::WriteBoxEntry, 24, true, 0, 15},
        {"UserName", F::Text, &S::userName, O::WriteBoxText, 6, true},
        {"UserComment", F::Text, &S::userComment, O::WriteBoxText, 7, true},
        {"QuickHelp", F::TruthValue, &S::quickHelp, O::OptionBox, 14, true},
        {"ThreeDeeGraphs", F::TruthValue, &S::threeDeeGraphs, O::GraphThreeD, 0, true},
        {"LineGraphs", F::TruthValue, &S::lineGraphs, O::GraphLine, 0, true},
        {"ShowLegend", F::TruthValue, &S::showLegend, O::GraphLegend, 0, true},
        {"LastSavePath", F::Text, &S::lastSavePath, O::Global, -1, true},
        {"PrintChat", F::TruthValue, &S::printChat, O::OptionBox, 8, true},
        {"PrintScores", F::TruthValue, &S::printScores, O::OptionBox, 9, true},
        {"PrintGraphs", F::TruthValue, &S::printGraphs, O::OptionBox, 10, true},
        {"PrintHWInfo", F::TruthValue, &S::printHWInfo, O::OptionBox, 11, true},
        {"CurrentTheme", F::Text, &S::currentTheme, O::Global, -1, false},
        {"CurrentLang", F::Text, &S::currentLang, O::Global, -1, false},
        {"GUID", F::Text, &S::guid, O::Global, -1, true},
    };
    // This produces one entry for each explorer frame, from ExplorerShow0 upward, each tied to its
    // frame's slot in explorerShow.
    for (int frame = 0; frame < ExplorerFrameCount; ++frame)
        c.push_back({QStringLiteral("ExplorerShow") + QString::number(frame), F::TruthValue, ExplorerSlot{frame},
            O::ExplorerFrame, frame, true});
    // FirstTimeRun has no settings field and is always saved as "0", which LoadSettingsValues then
    // reads as a store filled by an earlier save.
    c.push_back({"FirstTimeRun", F::FixedZero, std::monostate{}, O::None, -1, false});
    c.push_back({"OurSiteCounter", F::Number, &S::ourSiteCounter, O::Global, -1, true});
    c.push_back({"CloseSuccess", F::TruthValue, &S::closeSuccess, O::OptionBox, 23, true});
    return c;
}

const QString FirstTimeRunName = QStringLiteral("FirstTimeRun");
const QString CurrentThemeName = QStringLiteral("CurrentTheme");
// QRVPath is only read, and only from the shared key; it is not part of the catalogue.
const QString QrvPathName = QStringLiteral("QRVPath");

std::optional<double> ParseDecimal(const QString& text)
{
    bool ok = false;
    // The C locale fixes '.' as the decimal point whatever the user's locale, so "1,5" is
    // rejected.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int RoundClamped(double value, int low, int high)
{
    // Halves go to the even neighbour: RoundClamped(2.5, 1, 100) gives 2, and RoundClamped(0.4, 1,
    // 100) gives 0, which is raised to 1.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= low)) // also catches NaN
        return low;
    if (rounded > high)
        return high;
    return int(rounded);
}

// The chat's reading of a line count: the leading digits of the trimmed text, 0 when
// there are none; a run of digits too long to matter reads as one above any ceiling.
int64_t LeadingDigitsValue(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype digits = 0;
    // Only ASCII digits are counted; other Unicode digits end the run. So "12abc" gives 12, while
    // "-5" and "abc" give 0.
    while (digits < t.size() && t[digits].isDigit() && t[digits].unicode() < 128)
        ++digits;
    if (digits == 0)
        return 0;
    // Counting digits first keeps a long run of them from overflowing.
    if (digits > 9)
        return int64_t(1000000000);
    return t.left(digits).toLongLong();
}

// A line-count text whose value, read the way its user reads it, is above the ceiling
// is replaced by the ceiling, so the field never shows more.
QString CappedLineText(const QString& text, double value, int ceiling)
{
    // Text at or below the ceiling is kept exactly as written, so its own wording survives.
    return value > ceiling ? QString::number(ceiling) : text;
}

QString StoredTextsKey(const QString& keyPath, const QString& valueName)
{
    // This joins the key path and value name with '/', so the same value name under SettingsKey
    // and SharedSettingsKey gets two separate record entries.
    return keyPath + QLatin1Char('/') + valueName;
}

bool HoldsValue(Registry& registry, const QString& keyPath, const QString& name)
{
    const auto key = registry.OpenKey(keyPath);
    // This tells a missing value from a stored empty text, which ReadSetting cannot do.
    return key && QueryStringValue(registry, *key, name).has_value();
}

// Writes the value unless this copy did not change it since the record was made and
// the store holds it (on a first run the record holds the defaults, which the store
// may still lack), and records it.
void WriteChanged(
    Registry& registry, const QString& keyPath, const QString& name, const QString& text, StoredTexts* seen)
{
    if (seen) {
        const auto it = seen->find(StoredTextsKey(keyPath, name));
        // The write is skipped only if all three hold: the name is recorded, the text is
        // unchanged, and the store still has the value. A value missing from the store is
        // therefore written again even when the record matches.
        if (it != seen->end() && it->second == text && HoldsValue(registry, keyPath, name))
            return;
    }
    WriteSetting(registry, keyPath, name, text);
    // The record takes the new text even though WriteSetting reports no outcome.
    if (seen)
        (*seen)[StoredTextsKey(keyPath, name)] = text;
}

} // namespace

const std::vector<CatalogueEntry>& SettingsCatalogue()
{
    // The catalogue is built once, on the first call; C++ makes that initialisation thread-safe.
    static const std::vector<CatalogueEntry> catalogue = BuildCatalogue();
    return catalogue;
}

std::optional<bool> ParseTruthValue(const QString& text)
{
    const QString t = text.trimmed();
    // "True" and "FALSE" are accepted in any case, which covers the "True"/"False" that StoredText
    // writes.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers are also accepted: "1" and "-1" read as true, and "0" and "0.0" read as false. "yes"
    // gives nothing.
    if (const auto number = ParseDecimal(t))
        return *number != 0;
    return std::nullopt;
}

std::optional<int> ParseInteger(const QString& text)
{
    const auto number = ParseDecimal(text);
    if (!number)
        return std::nullopt;
    // Halves go to even, so "2.5" gives 2 and "3.5" gives 4; a result outside the int range gives
    // nothing rather than wrapping.
    const double rounded = std::nearbyint(*number);
    if (rounded < double(std::numeric_limits<int>::min()) || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(rounded);
}

QString NumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole values below 1e15 print without a decimal point, so 8080.0 gives "8080"; other values
    // use up to 15 significant digits, so 1.5 gives "1.5".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString StoredText(const CatalogueEntry& entry, const Settings& settings)
{
    // FixedZero is tested first because its field holds nothing and the visit would give an empty
    // text.
    if (entry.form == StoredForm::FixedZero)
        return QStringLiteral("0");
    return std::visit(
        [&](const auto& field) -> QString {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, ExplorerSlot>) {
                return settings.explorerShow[size_t(field.frame)] ? QStringLiteral("True") : QStringLiteral("False");
            } else if constexpr (std::is_same_v<T, bool Settings::*>) {
                return settings.*field ? QStringLiteral("True") : QStringLiteral("False");
            } else if constexpr (std::is_same_v<T, int Settings::*>) {
                return QString::number(settings.*field);
            } else {
                // Number-form texts are normalised through LeadingNumber and NumberText, so the
                // stored text is always a plain number.
                return entry.form == StoredForm::Number ? NumberText(LeadingNumber(settings.*field)) : settings.*field;
            }
        },
        entry.field);
}

bool ApplyStoredText(const CatalogueEntry& entry, const QString& text, Settings& settings)
{
    return std::visit(
        [&](const auto& field) -> bool {
            using T = std::decay_t<decltype(field)>;
            // The FirstTimeRun entry is never applied, so a caller's fallback sees false.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, ExplorerSlot>) {
                const auto value = ParseTruthValue(text);
                if (value)
                    settings.explorerShow[size_t(field.frame)] = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<T, bool Settings::*>) {
                const auto value = ParseTruthValue(text);
                if (value)
                    settings.*field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<T, int Settings::*>) {
                if (entry.form == StoredForm::Number) {
                    // The Number form never fails: whatever LeadingNumber reads is rounded and
                    // clamped to the int range, with no catalogue range check.
                    settings.*field = RoundClamped(LeadingNumber(text), std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max());
                    return true;
                }
                const auto value = ParseInteger(text);
                // For example, Compression accepts only 0 to 3, so "4" leaves the field as it was
                // and returns false.
                if (!value || *value < entry.minimum || *value > entry.maximum)
                    return false;
                settings.*field = *value;
                return true;
            } else {
                // Text fields accept any text, including an empty one, so for them only a missing
                // value brings in the default.
                settings.*field = entry.form == StoredForm::Number ? NumberText(LeadingNumber(text)) : text;
                return true;
            }
        },
        entry.field);
}

void RecordSettingsTexts(const Settings& settings, StoredTexts& seen)
{
    // This makes the record look as though these settings had just been saved, so the next save
    // writes only what changes or is missing from the store.
    seen.clear();
    for (const CatalogueEntry& entry : SettingsCatalogue()) {
        const QString text = StoredText(entry, settings);
        seen[StoredTextsKey(SettingsKey, entry.name)] = text;
        // CurrentTheme is recorded under the shared key as well, to match the second write in
        // SaveSettingsValues.
        if (entry.name == CurrentThemeName)
            seen[StoredTextsKey(SharedSettingsKey, entry.name)] = text;
    }
}

void SaveSettingsValues(Registry& registry, const Settings& settings, StoredTexts* seen)
{
    // Opening the key first takes in what another copy saved, so the batch sees it.
    registry.OpenKey(SettingsKey);
    // The batch object lives until the function returns, so every write below falls within it.
    const Registry::WriteBatch batch(registry);
    for (const CatalogueEntry& entry : SettingsCatalogue()) {
        const QString text = StoredText(entry, settings);
        WriteChanged(registry, SettingsKey, entry.name, text, seen);
        if (entry.name == CurrentThemeName)
            WriteChanged(registry, SharedSettingsKey, entry.name, text, seen);
    }
}

bool LoadSettingsValues(Registry& registry, Settings& settings, StoredTexts* seen, const Settings* defaults)
{
    if (seen)
        seen->clear();
    const QString firstTimeRun = ReadSetting(registry, SettingsKey, FirstTimeRunName);
    // A missing or empty FirstTimeRun, or "1", means first run; the "0" written by any save means
    // the store was filled before.
    const bool firstRun = firstTimeRun.isEmpty() || firstTimeRun == QLatin1String("1");
    if (!firstRun) {
        const auto& catalogue = SettingsCatalogue();
        if (seen) {
            // Every catalogue value is recorded as the store holds it, empty when missing,
            // including entries that are not loaded back; WriteChanged compares against these
            // texts.
            for (const CatalogueEntry& entry : catalogue)
                (*seen)[StoredTextsKey(SettingsKey, entry.name)] = ReadSetting(registry, SettingsKey, entry.name);
            (*seen)[StoredTextsKey(SharedSettingsKey, CurrentThemeName)]
                = ReadSetting(registry, SharedSettingsKey, CurrentThemeName);
        }
        // A value the store does not hold (a damaged file, one from an older version)
        // or holds in a form that cannot be read takes its default when one is given.
        const auto apply = [&](const CatalogueEntry& entry) {
            // Presence is checked separately because ReadSetting returns an empty text for a
            // missing value, which text fields would accept.
            const bool held = HoldsValue(registry, SettingsKey, entry.name);
            if (!ApplyStoredText(entry, ReadSetting(registry, SettingsKey, entry.name), settings) || !held) {
                if (defaults)
                    ApplyStoredText(entry, StoredText(entry, *defaults), settings);
            }
        };
        // Explorer frames are applied in a pass of their own before the other entries.
        for (const CatalogueEntry& entry : catalogue) {
            if (std::holds_alternative<ExplorerSlot>(entry.field))
                apply(entry);
        }
        for (const CatalogueEntry& entry : catalogue) {
            if (!entry.readBack || std::holds_alternative<ExplorerSlot>(entry.field))
                continue;
            // Without defaults, texts are taken as they stand, so a missing text value reads as empty.
            apply(entry);
        }
        // Score lines are capped using LeadingNumber and chat lines using LeadingDigitsValue, the
        // same readings that ScoreRowsFromText and ChatLinesFromText use.
        settings.maxScoreLines = CappedLineText(
            settings.maxScoreLines, LeadingNumber(settings.maxScoreLines), ScoreLinesCeiling);
        settings.maxChatLines = CappedLineText(
            settings.maxChatLines, double(LeadingDigitsValue(settings.maxChatLines)), ChatLinesCeiling);
    }
    // The help program path is read on every call, including on a first run.
    settings.helpProgramPath = ReadSetting(registry, SharedSettingsKey, QrvPathName);
    return !firstRun;
}

void ApplyPageDefaults(
    Settings& settings, int panel, const QString& loginName, const QString& serverNameSuffix)
{
    // Panels with no case below leave the settings unchanged; each case sets only the fields it
    // names.
    switch (panel) {
    case 0: // the explorer bar: frames 4 and 7 keep their state
        for (const int frame : {0, 1, 2, 3, 5, 6, 8})
            settings.explorerShow[size_t(frame)] = true;
        break;
    case 1: // tip of the day
        settings.showTips = true;
        break;
    case 3: // host
        settings.selectedPort = DefaultServerPort;
        // The server name is the proper-cased login name followed by the given suffix.
        settings.serverName = ProperCase(loginName) + serverNameSuffix;
        settings.listPublicly = true;
        settings.chatCatchup = true;
        break;
    case 5: // print
        settings.printChat = true;
        settings.printScores = true;
        settings.printGraphs = true;
        settings.printHWInfo = true;
        break;
    case 9: // run progress
        settings.closeSuccess = true;
        break;
    case 14: // settings
        settings.badWordFilter = true;
        settings.checkForUpdates = true;
        break;
    case 16: // results settings
        settings.maxChatLines = QStringLiteral("100");
        settings.maxScoreLines = QStringLiteral("50");
        settings.maxGraphUsers = 9; // ten users per chart
        break;
    default:
        break;
    }
}

void ApplyFirstRunDefaults(Settings& settings, const QString& loginName, const QString& serverNameSuffix)
{
    // Every panel from 0 to LastDialogPanel is visited in turn.
    for (int panel = 0; panel <= LastDialogPanel; ++panel)
        ApplyPageDefaults(settings, panel, loginName, serverNameSuffix);
}

int ScoreRowsFromText(const QString& text)
{
    // The value is rounded with halves to even and kept between 1 and the ceiling, so a value
    // below 1 gives 1.
    return RoundClamped(LeadingNumber(text), 1, ScoreLinesCeiling);
}

int ChatLinesFromText(const QString& text)
{
    // There is no lower bound here: "abc" gives 0. A run of more than nine digits reads as
    // 1000000000 and is cut to the ceiling.
    return int(std::min(LeadingDigitsValue(text), int64_t(ChatLinesCeiling)));
}

} // namespace core
